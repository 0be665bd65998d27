// Refrigerant property tables: the loader against the sample database and the
// lookup's bracketing and interpolation rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/SelezioneCorrente.h"
#include "common/StatoRefrigerante.h"
#include "common/TabelleRefrigerante.h"
#include "common/settings.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "data/db.h"
#include "data/error_log.h"
#include "data/refrigerant.h"
#include "inputs/condizioni.h"
#include "probe/probe.h"
#include "shell/shell.h"
#include "tests/support.h"

namespace {

auto& S = StatoRefrigerante;
auto& Tab = TabelleRefrigerante;

struct RigaLog {
    std::string funzione, modello, codice, descrizione;
};

std::vector<RigaLog> Log() {
    std::vector<RigaLog> out;
    auto rs = Connessioni::ApriStampa().OpenRecordset("SELECT * FROM tbl_ERRORI");
    for (; !rs.Fine(); rs.MoveNext())
        out.push_back({rs.Field("NomeFunzione").AsText(), rs.Field("NomeModello").AsText(),
                       rs.Field("CodiceErrore").AsText(), rs.Field("Descrizione").AsText()});
    return out;
}

// The saturated members by column code.
std::array<Single*, 17> Saturi() {
    return {nullptr,  &S.P_sat,  &S.T_liq,  &S.T_vap,  &S.Rho_liq, &S.Rho_vap, &S.H_liq, &S.H_vap, &S.S_liq,
            &S.S_vap, &S.Cp_liq, &S.Cp_vap, &S.Mu_liq, &S.Mu_vap,  &S.K_liq,   &S.K_vap, &S.Sigma};
}

// A saturated lookup as the solvers make it: the value into the member of the
// column, the code, table mode 0.
void Saturo(int codice, double valore) {
    *Saturi()[codice] = valore;
    S.Prop_colonna = codice;
    S.Prop_tabella = 0;
    Mod_main::ProprietaRefrigerante(S.Prop_colonna, S.Prop_ingresso, S.Prop_tabella);
}

// A superheated lookup at pressure p by input kind (1 T, 2 H, 3 S).
void Surriscaldato(int ingresso, double valore, double p) {
    S.P_surr = p;
    if (ingresso == 1) S.T_surr = valore;
    if (ingresso == 2) S.H_surr = valore;
    if (ingresso == 3) S.S_surr = valore;
    S.Prop_ingresso = ingresso;
    S.Prop_tabella = 1;
    Mod_main::ProprietaRefrigerante(S.Prop_colonna, S.Prop_ingresso, S.Prop_tabella);
}

void AttendiZeriSaturi() {
    for (int k = 1; k <= 16; ++k) EXPECT_EQ(double(*Saturi()[k]), 0.0) << "column " << k;
    EXPECT_EQ(S.Glide, 0.0);
}

void AttendiZeriSurriscaldati() {
    for (const Single* m : {&S.T_surr, &S.P_surr, &S.Rho_surr, &S.H_surr, &S.S_surr, &S.Cp_surr, &S.K_surr, &S.Mu_surr})
        EXPECT_EQ(double(*m), 0.0);
}

// Adds a made-up refrigerant to the private copy of the engineering
// database: n saturated rows (Pressure 0.1 + 0.01 r, temperatures -40 + 0.5 r,
// column k = 1000 k + r otherwise) and m superheated rows (one isobar per 10
// rows).
void AggiungiRefrigerante(const std::string& nome, int n, int m, int rigaNull = 0) {
    auto& db = Connessioni::Dati();
    Db::Transaction tr(db);
    const std::array<const char*, 16> colB = {"Pressure",   "Temp_L",      "Temp_V",       "Density_L",
                                              "Density_V",  "Enthalpy_L",  "Enthalpy_V",   "Entropy_L",
                                              "Entropy_V",  "Cp_L",        "Cp_V",         "Viscosity_L",
                                              "Viscosity_V", "Therm_Cond_L", "Therm_Cond_V", "Surf_Tension"};
    for (int r = 1; r <= n; ++r) {
        std::vector<std::pair<std::string, Variant>> v{{"refrig", nome}};
        for (int k = 1; k <= 16; ++k) {
            double x = k == 1 ? 0.1 + 0.01 * r : (k == 2 || k == 3) ? -40 + 0.5 * r : 1000.0 * k + r;
            v.emplace_back(colB[k - 1], r == rigaNull && k == 5 ? Variant() : Variant(x));
        }
        db.AddNew("prop_b", v);
    }
    for (int r = 1; r <= m; ++r) {
        const int isobara = (r - 1) / 10, pos = (r - 1) % 10;
        db.AddNew("prop_s", {{"refrig", nome},
                             {"Temp", 10.0 * pos},
                             {"Pressure", 0.1 * (isobara + 1)},
                             {"Density", 30.0 - pos},
                             {"Enthalpy", 400.0 + 10 * pos},
                             {"Entropy", 1.7 + 0.01 * pos},
                             {"CP", 1.0},
                             {"Viscosity", 12.0},
                             {"Therm_Cond", 13.0}});
    }
    tr.Commit();
}

}  // namespace

// ---------------------------------------------------------------- loading

TEST(RefrigerantLoader, LoadsEachSampleRefrigerantInQueryOrder) {
    struct Caso {
        const char* fluido;
        double primaPressione, ultimaPressione;
    };
    for (const Caso& c : {Caso{"R410A", 0.1748498, 4.276347}, Caso{"R407C", 0.085674, 2.8398},
                          Caso{"R22", 0.10523, 2.7012}}) {
        Prova::CartellaTemporanea cartella;
        Mod_main::CaricaTabelleRefrigerante(std::string(c.fluido));
        EXPECT_EQ(Tab.NumRighePropB, 211) << c.fluido;
        EXPECT_EQ(Tab.NumRighePropS, 985) << c.fluido;
        EXPECT_NEAR(Tab.TabPropB(1, 1), c.primaPressione, 1e-4 * c.primaPressione) << c.fluido;
        EXPECT_NEAR(Tab.TabPropB(211, 1), c.ultimaPressione, 1e-4 * c.ultimaPressione) << c.fluido;
        EXPECT_EQ(Tab.TabPropB(1, 3), -40.0f) << c.fluido;  // Temp_V runs from -40 to 65
        EXPECT_EQ(Tab.TabPropB(211, 3), 65.0f) << c.fluido;
        for (int r = 1; r < 211; ++r) ASSERT_LT(Tab.TabPropB(r, 1), Tab.TabPropB(r + 1, 1)) << c.fluido << " " << r;
        for (int r = 1; r < 985; ++r) ASSERT_LE(Tab.TabPropS(r, 2), Tab.TabPropS(r + 1, 2)) << c.fluido << " " << r;
        for (int k = 0; k <= 16; ++k) EXPECT_EQ(Tab.TabPropB(0, k), 0.0f);  // row 0 and column 0 stay zero
        for (int r = 0; r <= 211; ++r) EXPECT_EQ(Tab.TabPropB(r, 0), 0.0f);
        // Pending window events run once per table read.
        EXPECT_EQ(Ui::FinestreDiProva().EventiProcessati, 2);
        EXPECT_TRUE(Log().empty());
    }
}

TEST(RefrigerantLoader, ValuesAreStoredAsSingles) {
    Prova::CartellaTemporanea cartella;
    Mod_main::CaricaTabelleRefrigerante(std::string("R410A"));
    // Row 81 of R410A is the dew point at 0 degC: 0.798083 MPa, bubble -0.1028705 degC.
    EXPECT_EQ(Tab.TabPropB(81, 3), 0.0f);
    EXPECT_EQ(Tab.TabPropB(81, 1).Value(), 0.798083f);
    EXPECT_EQ(Tab.TabPropB(81, 2).Value(), -0.1028705f);
    EXPECT_EQ(Tab.TabPropB(81, 16).Value(), 8.79379f);
}

TEST(RefrigerantLoader, RefrigerantWithoutRowsIsLoggedAndLoadsNothing) {
    struct Caso {
        const char* nome;
        Variant fluido;
    };
    for (const Caso& c : {Caso{"unknown", Variant("R134a")}, Caso{"quote", Variant("R'410A")},
                          Caso{"null", Variant()}}) {
        Prova::CartellaTemporanea cartella;
        SelezioneCorrente.IdFamiglia = "QXA";
        SelezioneCorrente.ModelloCorrente = "QXA 50";
        Mod_main::CaricaTabelleRefrigerante(std::string("R410A"));
        const float prima = Tab.TabPropB(10, 1).Value();
        Mod_main::CaricaTabelleRefrigerante(c.fluido);
        EXPECT_EQ(Tab.NumRighePropB, 0) << c.nome;
        EXPECT_EQ(Tab.NumRighePropS, 0) << c.nome;
        EXPECT_EQ(Tab.TabPropB(10, 1).Value(), prima) << c.nome;  // nothing overwritten
        // One row for each table: their causes differ.
        auto log = Log();
        ASSERT_EQ(log.size(), 2u) << c.nome;
        for (const auto& riga : log) {
            EXPECT_EQ(riga.funzione, "CaricaTabelleRefrigerante");
            EXPECT_EQ(riga.modello, "QXA 50");
            EXPECT_EQ(riga.codice, "006");
        }
        EXPECT_NE(log[0].descrizione.find("prop_b: no rows"), std::string::npos) << log[0].descrizione;
        EXPECT_NE(log[1].descrizione.find("prop_s: no rows"), std::string::npos) << log[1].descrizione;
        EXPECT_TRUE(Mod_main::ModelloConErroreBloccante("QXA 50"));
        // Every lookup of the empty tables gives zeros.
        Saturo(3, 5.0);
        AttendiZeriSaturi();
    }
}

TEST(RefrigerantLoader, FullArraysLoadAndOneRowMoreIsLogged) {
    struct Caso {
        const char* nome;
        int righeB, righeS;
        int attesoB, attesoS;
        const char* dettaglio;
    };
    for (const Caso& c : {Caso{"RFULL", 300, 1000, 300, 1000, nullptr},
                          Caso{"RBIGB", 301, 10, 0, 10, "prop_b: 301 rows for RBIGB, at most 300"},
                          Caso{"RBIGS", 20, 1001, 20, 0, "prop_s: 1001 rows for RBIGS, at most 1000"}}) {
        Prova::CartellaTemporanea cartella;
        AggiungiRefrigerante(c.nome, c.righeB, c.righeS);
        Mod_main::CaricaTabelleRefrigerante(std::string(c.nome));
        EXPECT_EQ(Tab.NumRighePropB, c.attesoB) << c.nome;
        EXPECT_EQ(Tab.NumRighePropS, c.attesoS) << c.nome;
        auto log = Log();
        if (!c.dettaglio) {
            EXPECT_TRUE(log.empty());
            EXPECT_EQ(Ui::FinestreDiProva().EventiProcessati, 2);
        } else {
            ASSERT_EQ(log.size(), 1u) << c.nome;
            EXPECT_EQ(log[0].codice, "006");
            EXPECT_NE(log[0].descrizione.find(c.dettaglio), std::string::npos) << log[0].descrizione;
        }
    }
    // With exactly 300 rows the last pair is searched too.
    Prova::CartellaTemporanea cartella;
    AggiungiRefrigerante("RFULL", 300, 1000);
    Mod_main::CaricaTabelleRefrigerante(std::string("RFULL"));
    Saturo(3, -40 + 0.5 * 299.5);  // between rows 299 and 300
    EXPECT_NEAR(S.P_sat, 0.1 + 0.01 * 299.5, 1e-5);
    EXPECT_NEAR(S.H_vap, 7000 + 299.5, 1e-3);
    // The last superheated isobar (rows 991..1000) is searched as well.
    Surriscaldato(1, 45, 0.1 * 99);
    EXPECT_NEAR(S.H_surr, 445, 1e-3);
}

TEST(RefrigerantLoader, ShorterRefrigerantLeavesHigherRowsUntouched) {
    Prova::CartellaTemporanea cartella;
    AggiungiRefrigerante("R250", 250, 0);
    AggiungiRefrigerante("R200", 200, 0);
    Mod_main::CaricaTabelleRefrigerante(std::string("R250"));
    EXPECT_EQ(Tab.NumRighePropB, 250);
    Mod_main::CaricaTabelleRefrigerante(std::string("R200"));
    EXPECT_EQ(Tab.NumRighePropB, 200);
    EXPECT_FLOAT_EQ(Tab.TabPropB(201, 1), 0.1 + 0.01 * 201);  // left by R250
    EXPECT_FLOAT_EQ(Tab.TabPropB(250, 7), 7250);
    // A lookup beyond row 200 finds nothing although the stale rows would bracket it.
    Saturo(3, -40 + 0.5 * 220);
    AttendiZeriSaturi();
    Saturo(3, -40 + 0.5 * 150);
    EXPECT_NEAR(S.P_sat, 0.1 + 0.01 * 150, 1e-5);
}

TEST(RefrigerantLoader, NullValueIsLoggedAndLoadsNothing) {
    Prova::CartellaTemporanea cartella;
    AggiungiRefrigerante("RNULL", 30, 20, 7);
    Mod_main::CaricaTabelleRefrigerante(std::string("RNULL"));
    EXPECT_EQ(Tab.NumRighePropB, 0);
    EXPECT_EQ(Tab.NumRighePropS, 20);
    auto log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].codice, "006");
    EXPECT_NE(log[0].descrizione.find("prop_b: RNULL row 7 Density_V Null"), std::string::npos)
        << log[0].descrizione;
}

// ------------------------------------------------- saturated lookup rules

// A small table written straight into the arrays: four rows, pressure 1..4,
// bubble 10..40, dew 11..41 (glide 1 K), vapour enthalpy 100, 200, 150, 250
// (not monotonic), every other column k = 10 k + row.
class SaturatedLookup : public ::testing::Test {
protected:
    void SetUp() override {
        for (int r = 1; r <= 4; ++r) {
            for (int k = 1; k <= 16; ++k) Tab.TabPropB(r, k) = 10.0 * k + r;
            Tab.TabPropB(r, 1) = r;
            Tab.TabPropB(r, 2) = 10.0 * r;
            Tab.TabPropB(r, 3) = 10.0 * r + 1;
        }
        Tab.TabPropB(1, 7) = 100;
        Tab.TabPropB(2, 7) = 200;
        Tab.TabPropB(3, 7) = 150;
        Tab.TabPropB(4, 7) = 250;
        Tab.NumRighePropB = 4;
    }
    Prova::CartellaTemporanea cartella{false};
};

TEST_F(SaturatedLookup, BracketingAtEverySelector) {
    struct Caso {
        int codice;
        double valore;
        double pressione;  // expected P_sat; 0 = every member zero
    };
    const Caso casi[] = {
        {1, 1.0, 1.0},     // equal to the first row: that row exactly
        {1, 2.5, 2.5},     // halfway between rows 2 and 3
        {1, 3.999, 3.999},  // just below the last row
        {1, 4.0, 0},       // equal to the last row: no bracket
        {1, 0.5, 0},       // below the table
        {1, 4.5, 0},       // above the table
        {2, 10.0, 1.0},    // by bubble temperature
        {2, 35.0, 3.5},
        {2, 40.0, 0},
        {3, 11.0, 1.0},    // by dew temperature
        {3, 26.0, 2.5},
        {3, 41.0, 0},
        {3, 5.0, 0},
        {7, 175.0, 3.25},  // brackets rows 1-2 and 3-4: the later pair wins
        {7, 120.0, 1.2},   // brackets rows 1-2 only
        {16, 162.0, 2.0},  // surface tension, row 2 exactly
        {9, 95.0, 0},      // vapour entropy above the table
    };
    for (const Caso& c : casi) {
        for (int k = 1; k <= 16; ++k) *Saturi()[k] = 999.0;  // left from an earlier lookup
        Saturo(c.codice, c.valore);
        if (c.pressione == 0) {
            AttendiZeriSaturi();
            continue;
        }
        EXPECT_NEAR(S.P_sat, c.pressione, 1e-6) << c.codice << " " << c.valore;
        // Every column is interpolated with the same pair and fraction.
        const double f = c.pressione - std::floor(c.pressione);
        const int i = static_cast<int>(std::floor(c.pressione));
        for (int k = 1; k <= 16; ++k) {
            const double a = Tab.TabPropB(i, k), b = i < 4 ? double(Tab.TabPropB(i + 1, k)) : a;
            EXPECT_NEAR(*Saturi()[k], a + (b - a) * f, 1e-4) << c.codice << " " << c.valore << " column " << k;
        }
        EXPECT_NEAR(S.Glide, 1.0, 1e-5);
    }
}

TEST_F(SaturatedLookup, CodeOutsideTheColumnsAndTableModeBelowOne) {
    // A code that names no column finds nothing.
    for (double codice : {0.0, 17.0, 2.5}) {
        S.P_sat = 2;
        Mod_main::ProprietaRefrigerante(codice, 0.0, 0.0);
        AttendiZeriSaturi();
    }
    // Any table mode below 1 is the saturated table; the arguments may be
    // literals or members, Integer or Single.
    S.T_vap = 21;
    const int codice = 3, ingresso = 0;
    const Single modo = 0.5;
    Mod_main::ProprietaRefrigerante(codice, ingresso, modo);
    EXPECT_EQ(S.P_sat, 2.0);
    EXPECT_EQ(S.T_liq, 20.0);
}

TEST_F(SaturatedLookup, FewerThanTwoRowsFindNothing) {
    for (int n : {0, 1}) {
        Tab.NumRighePropB = n;
        Saturo(1, 1.0);
        AttendiZeriSaturi();
    }
}

// ------------------------------------------ the sample refrigerant tables

TEST(RefrigerantProperties, SaturationAgainstTheSampleTables) {
    Prova::CartellaTemporanea cartella;
    struct Caso {
        const char* fluido;
        int codice;
        double valore;
        double pressione, tLiq, tVap, hLiq, hVap;  // expected, from the rows of the table
    };
    const Caso casi[] = {
        // Rows of the table: R410A dew point 0 degC, 50 degC and the first row.
        {"R410A", 3, 0.0, 0.798083, -0.1028705, 0.0, 199.8438, 421.3878},
        {"R410A", 3, 50.0, 3.062993, 49.88533, 50.0, 285.645, 421.9192},
        {"R410A", 3, -40.0, 0.1748498, -40.08169, -40.0, 142.131, 405.0799},
        // Halfway between the rows of 7 and 7.5 degC dew.
        {"R410A", 3, 7.25, (0.9917767 + 1.00685) / 2, (6.89324 + 7.392965) / 2, 7.25, (210.5899 + 211.3677) / 2,
         (423.333 + 423.4576) / 2},
        // By pressure and by bubble temperature.
        {"R410A", 1, 0.798083, 0.798083, -0.1028705, 0.0, 199.8438, 421.3878},
        {"R410A", 2, 49.88533, 3.062993, 49.88533, 50.0, 285.645, 421.9192},
        // R22, a pure fluid: bubble and dew coincide.
        {"R22", 3, 0.0, 0.4979879, 0.0, 0.0, 200.0, 405.0479},
        {"R22", 2, 0.0, 0.4979879, 0.0, 0.0, 200.0, 405.0479},
        // R407C at 0 degC dew: a glide of 6.3 K.
        {"R407C", 3, 0.0, 0.4607241, -6.269316, 0.0, 191.1732, 409.3798},
    };
    auto vicino = [](double a, double b) { return std::abs(a - b) <= 2e-6 * std::max(1.0, std::abs(b)); };
    std::string caricato;
    for (const Caso& c : casi) {
        if (caricato != c.fluido) Mod_main::CaricaTabelleRefrigerante(std::string(c.fluido));
        caricato = c.fluido;
        Saturo(c.codice, c.valore);
        EXPECT_PRED2(vicino, S.P_sat, c.pressione) << c.fluido << " " << c.codice << " " << c.valore;
        EXPECT_PRED2(vicino, S.T_liq, c.tLiq) << c.fluido << " " << c.codice << " " << c.valore;
        EXPECT_PRED2(vicino, S.T_vap, c.tVap) << c.fluido << " " << c.codice << " " << c.valore;
        EXPECT_PRED2(vicino, S.H_liq, c.hLiq) << c.fluido << " " << c.codice << " " << c.valore;
        EXPECT_PRED2(vicino, S.H_vap, c.hVap) << c.fluido << " " << c.codice << " " << c.valore;
        EXPECT_EQ(S.Glide.Value(), Single(double(S.T_vap) - double(S.T_liq)).Value());
    }
}

TEST(RefrigerantProperties, PhysicalValuesAndTheEndsOfTheTable) {
    Prova::CartellaTemporanea cartella;
    Mod_main::CaricaTabelleRefrigerante(std::string("R410A"));
    // Saturation pressures of R410A: about 0.80 MPa at 0 degC, 3.07 MPa at 50 degC.
    Saturo(3, 0.0);
    EXPECT_NEAR(S.P_sat, 0.80, 0.01);
    EXPECT_NEAR(S.Glide, 0.10, 0.03);  // a near-azeotropic blend
    EXPECT_GT(S.Rho_liq, 1100);
    EXPECT_LT(S.Rho_vap, 40);
    Saturo(3, 50.0);
    EXPECT_NEAR(S.P_sat, 3.07, 0.02);
    // The last row (65 degC dew) and anything beyond the table give zeros.
    for (double t : {65.0, 70.0, -40.5}) {
        Saturo(3, t);
        AttendiZeriSaturi();
    }
    Saturo(1, 5.0);  // MPa, above the table
    AttendiZeriSaturi();
    Saturo(3, 64.9);
    EXPECT_NEAR(S.P_sat, 4.267, 0.002);

    Mod_main::CaricaTabelleRefrigerante(std::string("R22"));
    Saturo(3, 0.0);
    EXPECT_NEAR(S.P_sat, 0.498, 0.002);  // R22 at 0 degC: 4.98 bar
    for (double t : {-12.3, 7.7, 45.2}) {  // pure fluid: bubble and dew lookups agree
        Saturo(2, t);
        const float p2 = S.P_sat.Value(), h2 = S.H_vap.Value();
        Saturo(3, t);
        EXPECT_EQ(S.P_sat.Value(), p2);
        EXPECT_EQ(S.H_vap.Value(), h2);
        EXPECT_EQ(S.Glide, 0.0);
    }
}

// ------------------------------------------------ superheated lookup

TEST(RefrigerantProperties, SuperheatedAgainstTheSampleTables) {
    Prova::CartellaTemporanea cartella;
    Mod_main::CaricaTabelleRefrigerante(std::string("R410A"));
    // At the pressure of an isobar the lookup returns that isobar's rows:
    // R410A, 0.798083 MPa (0 degC dew), 40 degC.
    Surriscaldato(1, 40.0, 0.798083);
    EXPECT_EQ(S.T_surr, 40.0);
    EXPECT_EQ(S.P_surr.Value(), 0.798083f);
    EXPECT_EQ(S.Rho_surr.Value(), 24.48016f);
    EXPECT_EQ(S.H_surr.Value(), 461.6979f);
    EXPECT_EQ(S.S_surr.Value(), 1.948549f);
    EXPECT_EQ(S.Cp_surr.Value(), 0.9551517f);
    EXPECT_EQ(S.Mu_surr.Value(), 13.79448f);
    EXPECT_EQ(S.K_surr.Value(), 15.20304f);

    // Between isobars, by temperature, then back by enthalpy and by entropy.
    Surriscaldato(1, 40.0, 1.0);
    EXPECT_NEAR(S.T_surr, 40.0, 1e-4);
    EXPECT_NEAR(S.P_surr, 1.0, 1e-6);
    EXPECT_NEAR(S.H_surr, 458.3, 0.5);  // R410A, 1 MPa, 40 degC
    const double h = S.H_surr, s = S.S_surr;
    Surriscaldato(2, h, 1.0);
    EXPECT_NEAR(S.T_surr, 40.0, 0.3);
    Surriscaldato(3, s, 1.0);
    EXPECT_NEAR(S.T_surr, 40.0, 0.3);

    struct Fuori {
        int ingresso;
        double valore, pressione;
    };
    for (const Fuori& f : {Fuori{1, 40.0, 5.0},     // above the highest isobar
                           Fuori{1, 40.0, 0.2},     // below the lowest
                           Fuori{1, 135.0, 1.0},    // hotter than every isobar
                           Fuori{1, 0.0, 0.798083},  // the dew point: the isobar above has no such row
                           Fuori{4, 40.0, 1.0}}) {  // no such input kind
        Surriscaldato(f.ingresso, f.valore, f.pressione);
        AttendiZeriSurriscaldati();
    }
}

TEST(RefrigerantProperties, SuperheatedUsesOnePointPerIsobar) {
    Prova::CartellaTemporanea cartella(false);
    // Three isobars (1, 2, 3 MPa) of three rows each: T 10, 20, 30; H rises
    // with T and with the isobar.
    int r = 0;
    for (int p = 1; p <= 3; ++p)
        for (int t = 1; t <= 3; ++t) {
            ++r;
            Tab.TabPropS(r, 1) = 10.0 * t;
            Tab.TabPropS(r, 2) = p;
            Tab.TabPropS(r, 4) = 100.0 * p + t;
            for (int k : {3, 5, 6, 7, 8}) Tab.TabPropS(r, k) = k;
        }
    Tab.NumRighePropS = r;
    Surriscaldato(1, 15.0, 1.5);
    EXPECT_NEAR(S.H_surr, 0.5 * (101.5 + 201.5), 1e-4);
    EXPECT_NEAR(S.T_surr, 15.0, 1e-5);
    Surriscaldato(1, 25.0, 2.0);  // exactly the middle isobar
    EXPECT_NEAR(S.H_surr, 202.5, 1e-4);
    Surriscaldato(2, 202.5, 2.5);  // by enthalpy: 2 MPa has it at 25 degC, 3 MPa has no such value
    AttendiZeriSurriscaldati();
    Surriscaldato(1, 25.0, 3.0);  // the top isobar has no pair above it
    AttendiZeriSurriscaldati();
}

// ---------------------------------------------------------------- probe

TEST(RefrigerantProbe, LoadAndLookUpThroughTheProbe) {
    Prova::CartellaTemporanea cartella;
    Sonda::Sonda s;
    Prova::Esegui(s, {{"call Mod_main.CaricaTabelleRefrigerante \"R410A\"", "ok"},
                      {"get TabelleRefrigerante.NumRighePropB", "211"},
                      {"get TabelleRefrigerante.NumRighePropS", "985"},
                      {"set StatoRefrigerante.T_vap 0", "ok"},
                      {"set StatoRefrigerante.Prop_colonna 3", "ok"},
                      {"call Mod_main.ProprietaRefrigerante StatoRefrigerante.Prop_colonna "
                       "StatoRefrigerante.Prop_ingresso StatoRefrigerante.Prop_tabella",
                       "ok"},
                      {"get StatoRefrigerante.P_sat", "0.798083007"},
                      {"set StatoRefrigerante.P_surr 0.798083", "ok"},
                      {"set StatoRefrigerante.T_surr 40", "ok"},
                      {"call Mod_main.ProprietaRefrigerante 0 1 1", "ok"},
                      {"get StatoRefrigerante.H_surr", "461.697906"}});
}

// ------------------------------------- tables kept per connection, halving

namespace {

// The saturated lookup by the scan of every pair, as the rule states it:
// the last bracketing pair in table order wins; no bracket gives row 0.
std::array<float, 18> RegolaLineare(int codice, double x) {
    const int n = Tab.NumRighePropB;
    int i0 = 0;
    double f = 0.0;
    for (int i = 1; i <= n - 1; ++i) {
        const double a = Tab.TabPropB(i, codice), b = Tab.TabPropB(i + 1, codice);
        if (a <= x && x < b) {
            i0 = i;
            f = (x - a) / (b - a);
        }
    }
    std::array<float, 18> out{};
    for (int k = 1; k <= 16; ++k) {
        const double a = Tab.TabPropB(i0, k), b = Tab.TabPropB(i0 + 1, k);
        out[k] = Single(a + (b - a) * f).Value();
    }
    out[17] = Single(double(out[3]) - double(out[2])).Value();
    return out;
}

std::array<float, 18> Cercato(int codice, double x) {
    Saturo(codice, x);
    std::array<float, 18> out{};
    for (int k = 1; k <= 16; ++k) out[k] = Saturi()[k]->Value();
    out[17] = S.Glide.Value();
    return out;
}

// Every row value of every column, the midpoints between rows, and values
// beyond both ends: the lookup equals the scan of every pair.
void ConfrontaConLaScansione(const std::string& fluido) {
    const int n = Tab.NumRighePropB;
    ASSERT_GT(n, 1) << fluido;
    for (int c = 1; c <= 16; ++c) {
        std::vector<double> valori;
        for (int r = 1; r <= n; ++r) {
            const double a = Tab.TabPropB(r, c);
            valori.push_back(a);
            if (r < n) valori.push_back((a + double(Tab.TabPropB(r + 1, c))) / 2);
        }
        const auto [lo, hi] = std::minmax_element(valori.begin(), valori.end());
        valori.push_back(*lo - 1);
        valori.push_back(*hi + 1);
        for (double x : valori) {
            const double q = Single(x);  // the member holds the value as a Single
            ASSERT_EQ(Cercato(c, q), RegolaLineare(c, q)) << fluido << " column " << c << " value " << q;
        }
    }
}

}  // namespace

TEST(RefrigerantHalving, EqualsTheScanOnEveryRowAndMidpointOfTheSampleRefrigerants) {
    Prova::CartellaTemporanea cartella;
    for (const char* fluido : {"R410A", "R407C", "R22"}) {
        Mod_main::CaricaTabelleRefrigerante(std::string(fluido));
        ConfrontaConLaScansione(fluido);
    }
    EXPECT_TRUE(Log().empty());
}

TEST(RefrigerantHalving, EqualRowsAndStaleRowsAboveTheCount) {
    Prova::CartellaTemporanea cartella;
    // Pressure rises by pairs of equal rows; the lookup takes the later row
    // of a pair, as the scan does.
    AggiungiRefrigerante("RLONG", 120, 10);
    AggiungiRefrigerante("RPARI", 40, 10);
    Connessioni::Dati().Execute("UPDATE prop_b SET Pressure = 0.1 + 0.02 * CAST((Density_L - 4000) / 2 AS INTEGER) "
                                "WHERE refrig = 'RPARI'");
    Mod_main::CaricaTabelleRefrigerante(std::string("RLONG"));
    Mod_main::CaricaTabelleRefrigerante(std::string("RPARI"));
    ASSERT_EQ(Tab.NumRighePropB, 40);
    ASSERT_EQ(Tab.TabPropB(3, 1), Tab.TabPropB(2, 1));
    ConfrontaConLaScansione("RPARI");
    Saturo(1, Tab.TabPropB(2, 1));
    EXPECT_EQ(S.T_liq, Tab.TabPropB(3, 2));  // rows 2 and 3 are equal: the pair that starts at row 3
    // Rows 41 to 120 still hold RLONG: a pressure only they would bracket finds nothing.
    Saturo(1, Tab.TabPropB(100, 1));
    AttendiZeriSaturi();
}

// The rows of a refrigerant are read from the database once per connection;
// a write through the connection, or a database replaced under the program
// and opened again, gives the new rows.
TEST(RefrigerantLoader, RowsKeptPerConnectionUntilWrittenOrReopened) {
    Prova::CartellaTemporanea cartella;
    auto& eventi = Ui::FinestreDiProva().EventiProcessati;
    const long prima = eventi;
    Mod_main::CaricaTabelleRefrigerante(std::string("R410A"));
    EXPECT_EQ(eventi - prima, 2);  // one yield per table read
    const float p1 = Tab.TabPropB(1, 1).Value();
    Tab.TabPropB(1, 1) = 99;  // the copy in memory is not the state's array
    Mod_main::CaricaTabelleRefrigerante(std::string("R407C"));
    Mod_main::CaricaTabelleRefrigerante(std::string("R410A"));
    EXPECT_EQ(eventi - prima, 2 * 2 + 1);  // R410A again: one yield, no read
    EXPECT_EQ(Tab.TabPropB(1, 1).Value(), p1);
    EXPECT_EQ(Tab.NumRighePropS, 985);

    // The working tables the program rewrites (limits, availability) are the
    // connection's own, not the file's: what was read stays, without a read.
    Mod_main::CreaLimitiTemp("QXA");
    mic1::AggiornaTipoVersione();
    const long riletti = eventi;
    Mod_main::CaricaTabelleRefrigerante(std::string("R410A"));
    EXPECT_EQ(eventi - riletti, 1);

    // Written through the connection: read again.
    Connessioni::Dati().Execute("UPDATE prop_b SET Pressure = Pressure * 2 WHERE refrig = 'R410A'");
    Mod_main::CaricaTabelleRefrigerante(std::string("R410A"));
    EXPECT_EQ(Tab.TabPropB(1, 1).Value(), Single(2.0 * p1).Value());

    // Replaced under the program: the open connection keeps what it read;
    // after reopening, the new file's rows.
    const auto percorso = Connessioni::PercorsoDati();
    const auto nuovo = percorso + ".nuovo";
    std::filesystem::copy_file(percorso, nuovo);
    {
        auto db = Db::Database::Open(nuovo, Db::Database::Mode::Encrypted, Settings::Get(Settings::ChiaveDatabase));
        db.Execute("UPDATE prop_b SET Pressure = Pressure * 3 WHERE refrig = 'R410A'");
        db.Execute("DELETE FROM prop_s WHERE refrig = 'R410A' AND Pressure > 2");
    }
    std::filesystem::rename(nuovo, percorso);
    Connessioni::ApriDatabaseDati();
    Mod_main::CaricaTabelleRefrigerante(std::string("R410A"));
    EXPECT_NEAR(Tab.TabPropB(1, 1), 6.0 * p1, 1e-6 * p1);
    EXPECT_LT(Tab.NumRighePropS, 985);
    EXPECT_TRUE(Log().empty());
}
