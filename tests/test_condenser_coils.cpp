// Air-cooled finned-coil condensers: correlations, guards and the three
// procedures, on the R410A tables of the sample database.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/DatiBatteria.h"
#include "common/DatiBatteriaComuni.h"
#include "common/DatiMacchina.h"
#include "common/LineaMandata.h"
#include "common/RisultatiUnita.h"
#include "common/ScambiatorePiastre.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoCiclo.h"
#include "common/StatoRefrigerante.h"
#include "common/windows_interface.h"
#include "components/condenser_coils.h"
#include "data/connessioni.h"
#include "data/error_log.h"
#include "data/properties.h"
#include "data/refrigerant.h"
#include "tests/support.h"

namespace {

using Procedura = void (*)(const Single&, const Single&, const Single&, const Single&);

struct Variante {
    const char* nome;
    Procedura fn;
};
const Variante kGenerale{"CalcolaBatteriaCondensante", &Mod_main::CalcolaBatteriaCondensante};
const Variante kVite{"CalcolaBatteriaCondensanteVite", &Mod_main::CalcolaBatteriaCondensanteVite};
const Variante kSeconda{"CalcolaBatteriaCond_02", &Mod_main::CalcolaBatteriaCond_02};

class Batterie : public ::testing::Test {
  protected:
    void SetUp() override {
        Mod_main::CaricaTabelleRefrigerante(Variant("R410A"));
        SelezioneCorrente.IdFamiglia = "QXA";
        SelezioneCorrente.ModelloCorrente = "QXA 50";
        // A 3-row coil of 48 tubes a row, 2.5 m long, 3/8" tubes, 25 x 21 mm
        // pitches, 2.1 mm fins 0.11 mm thick, 12 circuits, rifled tubes.
        auto& b = BatteriaCondensatore;
        b.Diam_Tubo = 0.00952;
        b.DiamEsterno = 0.01022;
        b.Lunghezza = 2.5;
        b.Altezza = 1.2;
        b.Ranghi = 3;
        b.Tubi_Rango = 48;
        b.Circuiti = 12;
        b.PassoTubi = 0.025;
        b.PassoRanghi = 0.021;
        b.Passo_Aletta = 0.0021;
        b.TipoAletta = 2;
        b.CodiceGeometria = 3;
        DatiBatteriaComuni.Spess_Aletta = 0.00011;
        auto& m = DatiMacchina;
        m.Portata_aria_cn = 20000;
        m.Portata_aria_cn_02 = 20000;
        m.NumCondensatoriCircuito = 1;
        m.Num_Evaporatori = 1;
        m.Circuiti = 1;
        StatoCiclo.Quota_cond = 1;
        LineaMandata.Tc_mand = 50;
        RisultatiUnita.Pot_term = 65000;
        Ui::FinestreDiProva().TakeEvents();
    }

    double Esegui(const Variante& v, double n = 1, double portata = 0.35, double tsa = 35) {
        Single t = tsa, ur = 40, m = portata, nc = n;
        v.fn(t, ur, m, nc);
        return StatoCiclo.Pot_cond;
    }

    // Air outlet temperature and mean condensing temperature as the model
    // forms them for one coil.
    static double Uscita(double tsa, double n) {
        Single rho = 0, cp = 0, k = 0, mu = 0;
        Mod_main::ProprietaAria(tsa, 40, rho, cp, k, mu);
        const double dt = RisultatiUnita.Pot_term / (rho * cp * DatiMacchina.Portata_aria_cn / 3600);
        return n > DatiMacchina.Num_Evaporatori ? tsa + dt / n : tsa + dt;
    }
    static double Lmtd(double tIn, double tOut, double tm) {
        return (tOut - tIn) / std::log((tm - tIn) / (tm - tOut));
    }

    Prova::CartellaTemporanea cartella;
};

std::vector<std::string> Codici006() {
    std::vector<std::string> out;
    auto rs = Connessioni::ApriStampa().OpenRecordset("SELECT * FROM tbl_ERRORI WHERE CodiceErrore = '006'");
    for (; !rs.Fine(); rs.MoveNext()) out.push_back(rs.Field("NomeFunzione").AsText());
    return out;
}

}  // namespace

// -------------------------------------------------------------- correlations

TEST(CorrelazioniBatteria, RowsFactor) {
    struct {
        double r, fr;
    } casi[] = {{1, 0.88}, {2, 0.9502}, {3, 0.967}, {4, 0.973}, {5, 0.982}, {6, 0.979}};
    for (auto& k : casi) EXPECT_NEAR(Mod_main::FattoreRanghi(k.r), k.fr, 1e-9) << k.r;
}

TEST(CorrelazioniBatteria, AirSideCoefficientAtTwoMetresPerSecond) {
    struct {
        int codice;
        double ranghi, passo, ha;
    } casi[] = {
        {1, 1, 0.0021, 51.17}, {1, 2, 0.0021, 45.01},  {1, 4, 0.0021, 45.01},  {2, 1, 0.0021, 63.00},
        {2, 3, 0.0021, 63.81}, {5, 3, 0.0021, 66.70},  {7, 3, 0.0021, 63.81},  {8, 3, 0.0021, 66.70},
        {9, 3, 0.0021, 66.70}, {10, 3, 0.0021, 66.70}, {11, 3, 0.0021, 57.36}, {3, 3, 0.0021, 89.74},
    };
    for (auto& k : casi) {
        double ha = 0;
        ASSERT_TRUE(Mod_main::CoefficienteLatoAria(k.codice, k.ranghi, Single(k.passo), 2.0, ha)) << k.codice;
        EXPECT_NEAR(ha, k.ha, 0.006) << k.codice << " " << k.ranghi;
    }
    // No coefficient: codes outside the table, and codes 1 and 2 with a row
    // count that is neither 1 nor 2 or more.
    double ha = -1;
    for (int codice : {0, 4, 6, 12})
        EXPECT_FALSE(Mod_main::CoefficienteLatoAria(codice, 3, Single(0.0021), 2, ha));
    EXPECT_FALSE(Mod_main::CoefficienteLatoAria(1, 1.5, Single(0.0021), 2, ha));
    EXPECT_FALSE(Mod_main::CoefficienteLatoAria(2, 0, Single(0.0021), 2, ha));
    EXPECT_EQ(ha, -1);
}

TEST(CorrelazioniBatteria, WholeFinsPerInchFromASinglePrecisionPitch) {
    // At 1 m/s the velocity term is 1 and the coefficient is 14.6538 FPI^0.6:
    // 2.54 mm gives 9 fins per inch, 1.27 mm gives 19 (the quotient falls just
    // below the whole number), 2.1 mm gives 12.
    struct {
        double passo;
        int fpi;
    } casi[] = {{0.00254, 9}, {0.00127, 19}, {0.0021, 12}, {0.0025, 10}};
    for (auto& k : casi) {
        double ha = 0;
        ASSERT_TRUE(Mod_main::CoefficienteLatoAria(3, 2, Single(k.passo), 1.0, ha));
        EXPECT_NEAR(ha, 14.6538 * std::pow(k.fpi, 0.6), 1e-9) << k.passo;
    }
}

TEST(CorrelazioniBatteria, CondensingCoefficients) {
    double hr = 0;
    ASSERT_TRUE(Mod_main::CoefficienteCondensazione(1, 300, 0, hr));
    EXPECT_NEAR(hr, 2193, 1);
    ASSERT_TRUE(Mod_main::CoefficienteCondensazione(2, 0, 0.05, hr));
    EXPECT_NEAR(hr, 4302, 1);
    ASSERT_TRUE(Mod_main::CoefficienteCondensazione(3, 0, 0.05, hr));
    EXPECT_NEAR(hr, 6060, 1);
    hr = -1;
    for (int tipo : {0, 4}) EXPECT_FALSE(Mod_main::CoefficienteCondensazione(tipo, 300, 0.05, hr));
    EXPECT_EQ(hr, -1);
}

// ------------------------------------------------------------ general model

TEST_F(Batterie, NominalConditionsCondenseBetween46And54) {
    // 65 kW to reject with 35 degC air: the coil rejects less than that at
    // 46 degC and more at 54 degC, so the balance falls in between.
    LineaMandata.Tc_mand = 46;
    EXPECT_LT(Esegui(kGenerale), 65000);
    LineaMandata.Tc_mand = 54;
    EXPECT_GT(Esegui(kGenerale), 65000);
    // The model leaves the saturated state at Tc_mand: R410A dew pressure at
    // 54 degC is about 3.4 MPa.
    EXPECT_NEAR(StatoRefrigerante.T_vap, 54, 0.01);
    EXPECT_NEAR(StatoRefrigerante.P_sat, 3.37, 0.05);
    EXPECT_LT(StatoRefrigerante.T_liq, 54);
    // Capacity rises with the condensing temperature and falls with the air.
    double prima = 0;
    for (double tc : {44.0, 48.0, 52.0, 56.0, 60.0}) {
        LineaMandata.Tc_mand = tc;
        const double q = Esegui(kGenerale);
        EXPECT_GT(q, prima) << tc;
        prima = q;
    }
    LineaMandata.Tc_mand = 50;
    EXPECT_GT(Esegui(kGenerale, 1, 0.35, 25), Esegui(kGenerale, 1, 0.35, 35));
}

TEST_F(Batterie, EachProcedureLeavesTheLiquidTemperatureAtTheCondensingPressure) {
    // R410A glides a little: the bubble point at the dew pressure of 50 degC
    // lies just below 50, and every procedure leaves it in T_liq_cond.
    for (const Variante& v : {kGenerale, kVite, kSeconda}) {
        SCOPED_TRACE(v.nome);
        ScambiatorePiastre.T_liq_cond = -999;
        Esegui(v);
        EXPECT_EQ(double(ScambiatorePiastre.T_liq_cond), double(StatoRefrigerante.T_liq));
        EXPECT_NEAR(ScambiatorePiastre.T_liq_cond, 50, 0.5);
    }
}

TEST_F(Batterie, ResultMovesWithTheLogMeanDifferenceAlone) {
    // Less heat to reject heats the air less; the conductance stays, so the
    // result moves with the log-mean difference alone.
    const double a = Esegui(kGenerale);
    const double tm = (StatoRefrigerante.T_liq + 50) / 2;
    const double la = Lmtd(35, Uscita(35, 1), tm);
    RisultatiUnita.Pot_term = 40000;
    const double b = Esegui(kGenerale);
    const double lb = Lmtd(35, Uscita(35, 1), tm);
    EXPECT_NEAR(b / a, lb / la, 1e-5);
    // Three rows: the result is UA x LMTD / 0.967 less 5 %, so the conductance
    // it implies is that of the coil: some 10 kW/K for 160 m2 of fins.
    const double ua = a * 0.967 / 0.95 / la;
    EXPECT_GT(ua, 8000);
    EXPECT_LT(ua, 13000);
}

TEST_F(Batterie, OutletTemperatureSplitAmongCompressorsOnlyAboveTheEvaporatorCount) {
    const double uno = Esegui(kGenerale, 1);
    const double tm = (StatoRefrigerante.T_liq + 50) / 2;
    const double due = Esegui(kGenerale, 2);
    // Two compressors on one evaporator: each heats the air by half.
    EXPECT_NEAR(due / uno, Lmtd(35, Uscita(35, 2), tm) / Lmtd(35, Uscita(35, 1), tm), 1e-5);
    DatiMacchina.Num_Evaporatori = 2;
    EXPECT_EQ(Esegui(kGenerale, 2), uno);
}

TEST_F(Batterie, GuardsOnTheOutletAndInletTemperatures) {
    // Heat beyond what the air can take: the outlet is pulled to 1 K below the
    // mean condensing temperature, so more heat changes nothing.
    RisultatiUnita.Pot_term = 1e6;
    const double a = Esegui(kGenerale);
    const double tm = (StatoRefrigerante.T_liq + 50) / 2;
    RisultatiUnita.Pot_term = 2e6;
    EXPECT_EQ(Esegui(kGenerale), a);
    EXPECT_GT(a, 0);
    // The log-mean difference is that of an outlet at tm - 1.
    RisultatiUnita.Pot_term = 65000;
    const double normale = Esegui(kGenerale);
    const double tOut = Uscita(35, 1);
    EXPECT_NEAR(a / normale, Lmtd(35, tm - 1, tm) / Lmtd(35, tOut, tm), 1e-5);
    // Air hotter than the mean condensing temperature: the mean condensing
    // temperature becomes the inlet plus 1 K, and the result is a number.
    const double caldo = Esegui(kGenerale, 1, 0.35, 60);
    const double tIn = 60;
    EXPECT_NEAR(caldo / normale, Lmtd(tIn, tm - 1, tIn + 1) / Lmtd(35, tOut, tm), 1e-5);
    EXPECT_TRUE(std::isfinite(caldo));
}

TEST_F(Batterie, RefrigerantFlowSplitAmongTheMachineCircuits) {
    // The general model divides the mass flow by the machine's circuits (more
    // than one); the condensing coefficient then falls with the flow.
    const double uno = Esegui(kGenerale, 1, 0.35);
    DatiMacchina.Circuiti = 2;
    const double due = Esegui(kGenerale, 1, 0.35);
    EXPECT_LT(due, uno);
    DatiMacchina.Circuiti = 1;
    EXPECT_EQ(Esegui(kGenerale, 1, 0.175), due);
    // The condenser share divides it too.
    StatoCiclo.Quota_cond = 0.5;
    RisultatiUnita.Pot_term = 65000 * 0.5;  // the same air heating
    EXPECT_EQ(Esegui(kGenerale, 1, 0.175), uno);
}

TEST_F(Batterie, GeometryCodesNineAndTenScaleTheConductance) {
    BatteriaCondensatore.CodiceGeometria = 8;
    const double otto = Esegui(kGenerale);
    BatteriaCondensatore.CodiceGeometria = 9;
    EXPECT_NEAR(Esegui(kGenerale) / otto, 1.07, 1e-6);
    EXPECT_NEAR(Esegui(kSeconda) / otto, 1.07, 1e-6);
    BatteriaCondensatore.CodiceGeometria = 10;
    EXPECT_NEAR(Esegui(kGenerale) / otto, 1.11, 1e-6);
    EXPECT_NEAR(Esegui(kSeconda) / otto, 1.11, 1e-6);
    BatteriaCondensatore.CodiceGeometria = 5;
    EXPECT_EQ(Esegui(kGenerale), otto);
}

TEST_F(Batterie, EachGeometryCodeAndFinTypeGivesASensibleCapacity) {
    for (int codice : {1, 2, 3, 5, 7, 8, 9, 10, 11}) {
        for (int tipo : {1, 2, 3}) {
            BatteriaCondensatore.CodiceGeometria = codice;
            BatteriaCondensatore.TipoAletta = tipo;
            const double q = Esegui(kGenerale);
            EXPECT_GT(q, 30000) << codice << " " << tipo;
            EXPECT_LT(q, 200000) << codice << " " << tipo;
        }
    }
    EXPECT_TRUE(Codici006().empty());
}

// -------------------------------------------------------- the three variants

TEST_F(Batterie, SecondPairDiffersOnlyByItsAirFlowAndCodeEleven) {
    for (int codice : {1, 2, 3, 5, 7, 8, 9, 10}) {
        BatteriaCondensatore.CodiceGeometria = codice;
        EXPECT_EQ(Esegui(kSeconda), Esegui(kGenerale)) << codice;
    }
    BatteriaCondensatore.CodiceGeometria = 3;
    const double prima = Esegui(kGenerale);
    DatiMacchina.Portata_aria_cn_02 = 15000;
    EXPECT_LT(Esegui(kSeconda), prima);
    EXPECT_EQ(Esegui(kGenerale), prima);
    DatiMacchina.Portata_aria_cn = 15000;
    EXPECT_EQ(Esegui(kSeconda), Esegui(kGenerale));
}

TEST_F(Batterie, ScrewVariantMeanTemperatureOneKelvinLower) {
    for (int codice : {1, 2, 3, 5}) {
        BatteriaCondensatore.CodiceGeometria = codice;
        const double generale = Esegui(kGenerale);
        const double tm = (StatoRefrigerante.T_liq + 50) / 2;
        const double vite = Esegui(kVite);
        const double tOut = Uscita(35, 1);
        EXPECT_NEAR(vite / generale, Lmtd(35, tOut, tm - 1) / Lmtd(35, tOut, tm), 1e-5) << codice;
    }
}

TEST_F(Batterie, ScrewVariantSplitsTheFlowAmongCompressorsNotCircuits) {
    // Circuits make no difference to the screw variant...
    const double vite = Esegui(kVite, 1);
    DatiMacchina.Circuiti = 2;
    EXPECT_EQ(Esegui(kVite, 1), vite);
    // ...while two compressors on one evaporator split both the flow and the
    // air heating: the same as one compressor with half the flow and the
    // outlet of two.
    DatiMacchina.Circuiti = 1;
    const double dueGenerale = Esegui(kGenerale, 2, 0.175);  // half the flow, air split by 2
    const double tm = (StatoRefrigerante.T_liq + 50) / 2;
    const double dueVite = Esegui(kVite, 2, 0.35);
    const double tOut = Uscita(35, 2);
    EXPECT_NEAR(dueVite / dueGenerale, Lmtd(35, tOut, tm - 1) / Lmtd(35, tOut, tm), 1e-5);
}

TEST_F(Batterie, MissingCoefficientEndsTheCalculationWithCode006) {
    struct Caso {
        const Variante* v;
        double codice, tipo, ranghi;
    } casi[] = {
        {&kGenerale, 4, 2, 3}, {&kGenerale, 1, 2, 1.5}, {&kGenerale, 3, 0, 3}, {&kSeconda, 11, 2, 3},
        {&kVite, 7, 2, 3},     {&kVite, 8, 2, 3},       {&kVite, 9, 2, 3},     {&kVite, 10, 2, 3},
        {&kVite, 11, 2, 3},    {&kVite, 3, 4, 3},
    };
    for (auto& k : casi) {
        Mod_main::SvuotaErrori();
        BatteriaCondensatore.CodiceGeometria = k.codice;
        BatteriaCondensatore.TipoAletta = k.tipo;
        BatteriaCondensatore.Ranghi = k.ranghi;
        StatoCiclo.Pot_cond = 777;
        EXPECT_THROW(Esegui(*k.v), Mod_main::CalcoloInterrotto) << k.v->nome << " " << k.codice;
        EXPECT_EQ(StatoCiclo.Pot_cond, 777);
        EXPECT_EQ(Codici006(), std::vector<std::string>{k.v->nome}) << k.codice;
        EXPECT_TRUE(Mod_main::ModelloConErroreBloccante("QXA 50"));
    }
}

TEST_F(Batterie, NoHeatToRejectFollowsTheCheckedArithmetic) {
    // The outlet equals the inlet: the log-mean difference is 0/0.
    RisultatiUnita.Pot_term = 0;
    StatoCiclo.Pot_cond = 5;
    EXPECT_THROW(Esegui(kGenerale), Rt::Error);
    EXPECT_EQ(StatoCiclo.Pot_cond, 5);
    // No air flow.
    RisultatiUnita.Pot_term = 65000;
    DatiMacchina.Portata_aria_cn = 0;
    EXPECT_THROW(Esegui(kGenerale), Rt::Error);
}

TEST_F(Batterie, ProbeCallsTheThreeProcedures) {
    auto out = Prova::EseguiSonda(cartella.Path(),
                                  "call Mod_main.CaricaTabelleRefrigerante \"R410A\"\n"
                                  "set SelezioneCorrente.IdFamiglia QXA\n"
                                  "set BatteriaCondensatore.Diam_Tubo 0.00952\n"
                                  "set BatteriaCondensatore.DiamEsterno 0.01022\n"
                                  "set BatteriaCondensatore.Lunghezza 2.5\n"
                                  "set BatteriaCondensatore.Ranghi 3\n"
                                  "set BatteriaCondensatore.Tubi_Rango 48\n"
                                  "set BatteriaCondensatore.Circuiti 12\n"
                                  "set BatteriaCondensatore.PassoTubi 0.025\n"
                                  "set BatteriaCondensatore.PassoRanghi 0.021\n"
                                  "set BatteriaCondensatore.Passo_Aletta 0.0021\n"
                                  "set BatteriaCondensatore.TipoAletta 2\n"
                                  "set BatteriaCondensatore.CodiceGeometria 3\n"
                                  "set DatiBatteriaComuni.Spess_Aletta 0.00011\n"
                                  "set DatiMacchina.Portata_aria_cn 20000\n"
                                  "set DatiMacchina.Portata_aria_cn_02 20000\n"
                                  "set DatiMacchina.NumCondensatoriCircuito 1\n"
                                  "set DatiMacchina.Num_Evaporatori 1\n"
                                  "set StatoCiclo.Quota_cond 1\n"
                                  "set LineaMandata.Tc_mand 50\n"
                                  "set RisultatiUnita.Pot_term 65000\n"
                                  "set CondizioniCalcolo.Tsa_cn 35\n"
                                  "set CondizioniCalcolo.Ur_cn 40\n"
                                  "set RisultatiUnita.Portata_ref 0.35\n"
                                  "call Mod_main.CalcolaBatteriaCondensante CondizioniCalcolo.Tsa_cn "
                                  "CondizioniCalcolo.Ur_cn RisultatiUnita.Portata_ref 1\n"
                                  "get StatoCiclo.Pot_cond\n"
                                  "call Mod_main.CalcolaBatteriaCond_02 35 40 0.35 1\n"
                                  "get StatoCiclo.Pot_cond\n"
                                  "call Mod_main.CalcolaBatteriaCondensanteVite 35 40 0.35 1\n"
                                  "set BatteriaCondensatore.CodiceGeometria 11\n"
                                  "call Mod_main.CalcolaBatteriaCondensanteVite 35 40 0.35 1\n"
                                  "log\n");
    // Everything answers ok up to the first result.
    std::vector<std::string> righe;
    for (size_t a = 0, b; a < out.size(); a = b + 1) {
        b = out.find('\n', a);
        if (b == std::string::npos) b = out.size();
        righe.push_back(out.substr(a, b - a));
    }
    ASSERT_EQ(righe.size(), 33u) << out;
    for (int i = 0; i < 25; ++i) EXPECT_EQ(righe[i], "ok") << i;
    const double generale = std::stod(righe[25]);
    EXPECT_GT(generale, 65000);
    EXPECT_EQ(righe[26], "ok");
    EXPECT_EQ(righe[27], righe[25]);  // the second pair with the same air flow
    EXPECT_EQ(righe[28], "ok");
    EXPECT_EQ(righe[29], "ok");
    EXPECT_EQ(righe[30].rfind("error: 5 ", 0), 0u) << righe[30];
    EXPECT_EQ(righe[31], "1");
    EXPECT_EQ(righe[32].rfind("CalcolaBatteriaCondensanteVite\tQXA\t\t006\t", 0), 0u) << righe[32];
}
