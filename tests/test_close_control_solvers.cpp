// The close-control solvers on the sample models, called as their dispatchers
// call them: the reports of each solver, the inner step limit, the outer cap,
// the scaling by the compressor count, the second compressor type and the
// condensing temperature that the motor-evaporating solver keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "common/AccessoTecnico.h"
#include "common/DatiBatteria.h"
#include "common/DatiCompressore.h"
#include "common/LineaMandata.h"
#include "common/windows_interface.h"
#include "data/compressore.h"
#include "data/connessioni.h"
#include "data/refrigerant.h"
#include "solvers/close_control.h"
#include "tests/close_control_support.h"
#include "tests/strings_support.h"
#include "tests/support.h"

namespace {

using Prova::Registro;

enum Solutore { ACQUAARIA, ARIAARIA, MOTOEVAPORANTI };

// A close-control model read with the records its dispatcher reads; the
// solver is then called by the test.
struct Modello {
    Prova::CartellaTemporanea cartella;
    Modello(const std::string& nome, const Prova::CondizioniCC& c = {},
            const std::function<void()>& prima = {}) {
        Prova::StringheDiProva();
        const bool acqua = nome.rfind("CCW", 0) == 0;
        Prova::SelezioneCloseControl(acqua ? "WA" : "AA", acqua ? "CCW" : "CCA", c);
        if (prima) prima();
        Prova::PreparaModello(nome);
        Prova::LeggiComponentiCloseControl(acqua);
    }
};

// The limits passed to a solver: those of Compressore1, some replaced.
struct Limiti {
    Single tcMin = Compressore1.TC_Min, tcMax = Compressore1.TC_Max, teMin = Compressore1.TE_Min,
           teMax = Compressore1.TE_Max;
};

bool Risolvi(Solutore s, const Limiti& l, Single& piastre) {
    const auto& c = Compressore1;
    auto f = s == ACQUAARIA  ? &Mod_main::ACQUAARIA
             : s == ARIAARIA ? &Mod_main::ARIAARIA
                             : &Mod_main::MOTOEVAPORANTI;
    return f(1, l.tcMin, l.tcMax, l.teMin, l.teMax, c.TcNominale, c.SottorafNominale, c.PtFr, c.PtAs, c.CrAs,
             c.PolInt, piastre);
}

bool Risolvi(Solutore s, const Limiti& l = {}) {
    Single piastre = s == ACQUAARIA ? DatiMacchina.Num_piastre_Condens : DatiMacchina.Num_Piastre1;
    return Risolvi(s, l, piastre);
}

// The map of a compressor record at the solver's final point.
std::pair<double, double> Mappa(const TDatiCompressore& c) {
    Single q = 0, p = 0;
    Mod_main::PrestazioniCompressore(StatoCiclo.Tc_calc, StatoCiclo.Te_calc, q, p, c.TcNominale,
                                     c.SottorafNominale, c.PtFr, c.PtAs, c.PolInt);
    return {double(q), double(p)};
}

double Corrente(const TDatiCompressore& c) {
    Single i = 0;
    Mod_main::CalcolaCorrenteCompressore(StatoCiclo.Tc_calc, StatoCiclo.Te_calc, i, c.CrAs, c.PolInt);
    return i;
}

// Saturated rows of R410A above the last one of the sample table (65 degC
// dew), extended along the last interval up to 70 degC, so that a
// condensing midpoint above 66 degC can be evaluated.
void TabellaEstesa() {
    auto& db = Connessioni::Dati();
    for (int k = 1; k <= 10; ++k)
        db.Execute(
            "INSERT INTO prop_b SELECT a.refrig, a.Pressure + ? * (a.Pressure - b.Pressure), a.Temp_L + ? * "
            "(a.Temp_L - b.Temp_L), a.Temp_V + ? * (a.Temp_V - b.Temp_V), a.Density_L + ? * (a.Density_L - "
            "b.Density_L), a.Density_V + ? * (a.Density_V - b.Density_V), a.Enthalpy_L + ? * (a.Enthalpy_L - "
            "b.Enthalpy_L), a.Enthalpy_V + ? * (a.Enthalpy_V - b.Enthalpy_V), a.Entropy_L, a.Entropy_V, "
            "a.Cp_L, "
            "a.Cp_V, a.Viscosity_L, a.Viscosity_V, a.Therm_Cond_L, a.Therm_Cond_V, a.Surf_Tension FROM "
            "prop_b a "
            "JOIN prop_b b ON a.refrig = b.refrig AND b.Temp_V = 64.5 WHERE a.refrig = 'R410A' AND a.Temp_V "
            "= 65",
            {k, k, k, k, k, k, k});
    Mod_main::CaricaTabelleRefrigerante("R410A");
}

}  // namespace

// Each report of the three solvers: code, string 98 alone, no buttons, no
// model name, no entry in the results window's list; the solver ends there
// with the midpoint that failed.
TEST(CloseControlSolvers, ReportsOfEachSolver) {
    struct Caso {
        const char* modello;
        Solutore solutore;
        std::function<void(Limiti&)> guasto;
        const char *funzione, *codice;
        std::function<void()> verifica;
    } casi[] = {
        // An inner midpoint above 20 degC: the first one, (15 + 30 + 9) / 2.
        {"CCW 25", ACQUAARIA, [](Limiti& l) { l.teMin = 15, l.teMax = 30; }, "ACQUAARIA", "002",
         [] {
             EXPECT_DOUBLE_EQ(StatoCiclo.Te_calc, 27);
             EXPECT_EQ(StatoCiclo.Cont_int, 1);
         }},
        // A final evaporating temperature above 15 degC: every midpoint lies in
        // [15.2, 15.8], with room air whose dew point (18.4 degC) keeps the coil wet.
        {"CCW 25", ACQUAARIA,
         [](Limiti& l) {
             CondizioniCalcolo.Tsa_ev = 30;
             l.teMin = 15.2, l.teMax = 6.8;
         },
         "ACQUAARIA", "002",
         [] {
             EXPECT_GT(StatoCiclo.Te_calc, 15.2);
             EXPECT_LT(StatoCiclo.Te_calc, 15.8);
         }},
        // An inner midpoint above TE_Max - 0.2: (10 + 12.5 + 9) / 2 = 15.75.
        {"CCA 25", ARIAARIA, [](Limiti& l) { l.teMin = 10; }, "ARIAARIA", "002",
         [] { EXPECT_DOUBLE_EQ(StatoCiclo.Te_calc, 15.75); }},
        {"CCA 25", MOTOEVAPORANTI, [](Limiti& l) { l.teMin = 10; }, "MOTOEVAPORANTI", "002",
         [] { EXPECT_DOUBLE_EQ(StatoCiclo.Te_calc, 15.75); }},
        // An outer midpoint above 66 degC: the first one, (66.5 + 70) / 2.
        {"CCA 25", ARIAARIA,
         [](Limiti& l) {
             TabellaEstesa();
             l.tcMin = 66.5, l.tcMax = 70;
         },
         "ARIAARIA", "003",
         [] {
             EXPECT_DOUBLE_EQ(StatoCiclo.Tc_calc, 68.25);
             EXPECT_EQ(StatoCiclo.Cont_est, 1);
         }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.funzione) + " " + c.codice);
        Modello m(c.modello);
        AccessoTecnico.ModoTecnico = 1;
        StatoCiclo.Tc_calc = CondizioniCalcolo.Tc_fissa;
        RisultatiUnita.Corrente_compr = 7.5;
        Limiti l;
        c.guasto(l);
        EXPECT_TRUE(Risolvi(c.solutore, l));
        c.verifica();
        auto r = Registro();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].funzione, c.funzione);
        EXPECT_EQ(r[0].codice, c.codice);
        EXPECT_EQ(r[0].descrizione, "S98");
        EXPECT_EQ(r[0].modello, SelezioneCorrente.ModelloCorrente);
        EXPECT_EQ(RisultatiUnita.Corrente_compr, 7.5) << "the end is not reached";
        // Technical mode shows the description, with no buttons.
        auto eventi = Ui::FinestreDiProva().TakeEvents();
        int messaggi = 0;
        for (const auto& e : eventi) {
            if (!e.IsMessage) continue;
            ++messaggi;
            EXPECT_EQ(e.Msg.Testo, "S98");
            EXPECT_EQ(e.Msg.Stile, 0);
        }
        EXPECT_EQ(messaggi, 1);
        EXPECT_TRUE(Ui::Finestre().ListItems("frmDettaglio.lstErrore").empty());
    }
}

// The unit without a condenser searches the evaporating temperature only, at
// the condensing temperature the dispatcher set, with the suction line only.
TEST(CloseControlSolvers, MotoevaporantiKeepsTheCondensingTemperatureGiven) {
    Modello m("CCA 25");
    auto& s = StatoCiclo;
    s.Tc_calc = 45;
    s.Tc_inf = 11;
    s.Tc_sup = 12;
    s.Errore_est = 99;
    s.Cont_est = 3;
    LineaMandata.DP_mand = -1;
    LineaMandata.Tc_mand = -1;
    ASSERT_TRUE(Risolvi(MOTOEVAPORANTI));
    EXPECT_EQ(s.Tc_calc, 45);
    EXPECT_EQ(s.Tc_inf, 11);
    EXPECT_EQ(s.Tc_sup, 12);
    EXPECT_EQ(s.Errore_est, 99);
    EXPECT_EQ(s.Cont_est, 0);
    EXPECT_EQ(double(LineaMandata.DP_mand), -1);
    EXPECT_EQ(double(LineaMandata.Tc_mand), -1);
    EXPECT_GT(s.Te_calc, 5);
    EXPECT_LT(s.Te_calc, 10);
    EXPECT_LE(s.Errore_int, 5);
    EXPECT_TRUE(Registro().empty());
    // The figures of the map at (45, Te_calc), times one compressor, and its current.
    auto [q, p] = Mappa(Compressore1);
    EXPECT_DOUBLE_EQ(RisultatiUnita.Pot_frig, Single(q));
    EXPECT_DOUBLE_EQ(RisultatiUnita.Pot_ass, Single(p));
    EXPECT_DOUBLE_EQ(RisultatiUnita.Corrente_compr, Single(Corrente(Compressore1)));
    EXPECT_DOUBLE_EQ(RisultatiUnita.Pot_term,
                     Single(RisultatiUnita.Pot_frig + 0.95 * RisultatiUnita.Pot_ass));
}

// An inner bisection that cannot balance (a coil far too small for the
// compressor, one row of four tubes: the evaporating temperature runs down to
// TE_Min) stops after its tenth step, at the tenth midpoint, with the error
// set to 1.
TEST(CloseControlSolvers, InnerBisectionStopsAfterTenSteps) {
    for (Solutore s : {MOTOEVAPORANTI, ARIAARIA}) {
        SCOPED_TRACE(s);
        Modello m("CCA 25");
        BatteriaEvaporatore.Ranghi = 1;
        BatteriaEvaporatore.Tubi_Rango = 4;
        StatoCiclo.Tc_calc = 45;
        Limiti l;
        l.tcMax = 48;  // one outer step is enough to look at
        ASSERT_TRUE(Risolvi(s, l));
        const double teMin = Compressore1.TE_Min, larghezza = double(Compressore1.TE_Max) + 9 - teMin;
        EXPECT_EQ(StatoCiclo.Cont_int, 10);
        EXPECT_EQ(StatoCiclo.Errore_int, 1.0);
        EXPECT_NEAR(StatoCiclo.Te_calc, teMin + larghezza / 1024, 1e-4);
        EXPECT_GT(RisultatiUnita.Pot_frig, 2 * StatoCiclo.Pot_batt_ev);
    }
}

// A compressor whose evaporating range reaches 20 degC lets the search try
// a midpoint a few kelvin under cool room air (16.75 degC at 19-21 degC), where
// the evaporator coil runs dry with a first estimate three to four times its
// capacity: moving the estimate by 1 % of the capacity a pass, the dry
// iteration needs up to about 220 passes. It converges, and the unit
// balances at its usual evaporating temperature without any report.
TEST(CloseControlSolvers, DryCoilFarFromItsFirstEstimateConverges) {
    struct Caso {
        const char* modello;
        double tsa, ur;
    };
    for (const Caso& c : {Caso{"CCA 42", 19, 50}, Caso{"CCA 42", 20, 50}, Caso{"CCA 42", 21, 60},
                          Caso{"CCA 25", 20, 50}}) {
        SCOPED_TRACE(std::string(c.modello) + " " + std::to_string(c.tsa) + " " + std::to_string(c.ur));
        Prova::CondizioniCC k;
        k.tsaEv = c.tsa;
        k.urEv = c.ur;
        Modello m(c.modello, k);
        Limiti l;
        l.teMax = 20;
        ASSERT_TRUE(Risolvi(ARIAARIA, l));
        EXPECT_TRUE(Registro().empty());
        EXPECT_GT(StatoCiclo.Te_calc, 3);
        EXPECT_LT(StatoCiclo.Te_calc, 9);
        EXPECT_NEAR(RisultatiUnita.Pot_frig, StatoCiclo.Pot_batt_ev, 0.06 * RisultatiUnita.Pot_frig);
    }
}

// An outer bisection that cannot balance (the condensing range stops below
// the point where the condenser rejects the heat) is reported after 100
// steps ("004", string 98) and ends; the condensing temperature has run up to
// TC_Max.
TEST(CloseControlSolvers, OuterCapEndsABisectionThatDoesNotConverge) {
    for (Solutore s : {ACQUAARIA, ARIAARIA}) {
        SCOPED_TRACE(s);
        Modello m(s == ACQUAARIA ? "CCW 25" : "CCA 25");
        Limiti l;
        l.tcMax = s == ACQUAARIA ? 36 : 38;
        ASSERT_TRUE(Risolvi(s, l));
        EXPECT_EQ(StatoCiclo.Cont_est, Mod_main::SolutoreCloseControl::PassiEsterni);
        EXPECT_NEAR(StatoCiclo.Tc_calc, l.tcMax, 1e-6);
        EXPECT_GT(StatoCiclo.Errore_est, 5);
        auto r = Registro();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].funzione, s == ACQUAARIA ? "ACQUAARIA" : "ARIAARIA");
        EXPECT_EQ(r[0].codice, "004");
        EXPECT_EQ(r[0].descrizione, "S98");
    }
}

// Scaling by the compressor count: ACQUAARIA scales during the iteration for
// more compressors than evaporators and at the end for as many, never for
// fewer, and applies the catalogue coefficients; ARIAARIA scales once, at
// every evaluation, whatever the counts, and applies no coefficient. The
// current is always that of one compressor times the count.
TEST(CloseControlSolvers, ScalingByTheCompressorCount) {
    struct Caso {
        Solutore solutore;
        double compressori, evaporatori, fattore;
    } casi[] = {
        {ACQUAARIA, 2, 1, 2}, {ACQUAARIA, 2, 2, 2}, {ACQUAARIA, 2, 3, 1}, {ACQUAARIA, 1, 1, 1},
        {ARIAARIA, 2, 1, 2},  {ARIAARIA, 2, 2, 2},  {ARIAARIA, 2, 3, 2},  {ARIAARIA, 1, 1, 1},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::to_string(c.solutore) + " " + std::to_string(c.compressori) + "/" +
                     std::to_string(c.evaporatori));
        Modello m(c.solutore == ACQUAARIA ? "CCW 25" : "CCA 25");
        auto& d = DatiMacchina;
        d.N_compressori = c.compressori;
        d.Num_Evaporatori = c.evaporatori;
        // Exchangers for the whole group: one plate condenser share per
        // compressor, one coil with the air of all.
        d.NumCondensatoriCircuito = c.solutore == ACQUAARIA ? c.compressori : 1;
        d.Portata_aria_ev = d.Portata_aria_ev * c.compressori;
        d.Portata_aria_cn = d.Portata_aria_cn * c.compressori;
        d.Coeff_Pot_frig = 1.1;
        d.Coeff_Pot_ass = 0.9;
        ASSERT_TRUE(Risolvi(c.solutore));
        EXPECT_TRUE(Registro().empty());
        const bool coefficienti = c.solutore == ACQUAARIA;
        auto [q, p] = Mappa(Compressore1);
        const double kq = coefficienti ? 1.1 : 1, kp = coefficienti ? 0.9 : 1;
        EXPECT_NEAR(RisultatiUnita.Pot_frig, q * c.fattore * kq, 1e-3 * q);
        EXPECT_NEAR(RisultatiUnita.Pot_ass, p * c.fattore * kp, 1e-3 * p);
        EXPECT_NEAR(RisultatiUnita.Corrente_compr, Corrente(Compressore1) * c.compressori, 1e-3);
        EXPECT_NEAR(RisultatiUnita.Pot_term, RisultatiUnita.Pot_frig + 0.95 * RisultatiUnita.Pot_ass, 1e-2);
    }
}

// With a second compressor type the air-cooled and motor-evaporating solvers
// add the second map to the first (kept in the *_tipo1 members); the
// current is the first type's. The water-cooled solver has no second type.
TEST(CloseControlSolvers, SecondTypeSumsTheMapsAndKeepsTheFirstTypeCurrent) {
    for (Solutore s : {ARIAARIA, MOTOEVAPORANTI, ACQUAARIA}) {
        SCOPED_TRACE(s);
        Modello m("CCA 40");
        ASSERT_EQ(ParzialiCompressori.FlagSecondoTipo, -1.0);
        StatoCiclo.Tc_calc = 45;
        Single piastre = 14;
        if (s == ACQUAARIA) {
            Mod_main::LeggiPiastre("PXC-42");
            DatiMacchina.Note = "standard";
            CondizioniCalcolo.Tw_in_cn = 30;
            CondizioniCalcolo.Tw_out_cn = 35;
            DatiMacchina.Coeff_Pot_frig = 1;
            DatiMacchina.Coeff_Pot_ass = 1;
        }
        ASSERT_TRUE(Risolvi(s, Limiti{}, piastre));
        EXPECT_TRUE(Registro().empty());
        const auto& p = ParzialiCompressori;
        const double portata = RisultatiUnita.Portata_ref;
        auto [q1, p1] = Mappa(Compressore1);
        auto [q2, p2] = Mappa(Compressore2);
        if (s == ACQUAARIA) {
            EXPECT_NEAR(RisultatiUnita.Pot_frig, q1, 1e-3 * q1);
            continue;
        }
        EXPECT_DOUBLE_EQ(p.Pot_frig_tipo1, Single(q1));
        EXPECT_DOUBLE_EQ(p.Pot_ass_tipo1, Single(p1));
        EXPECT_NEAR(RisultatiUnita.Pot_frig, q1 + q2, 1e-3 * q1);
        EXPECT_NEAR(RisultatiUnita.Pot_ass, p1 + p2, 1e-3 * p1);
        EXPECT_GT(portata, 1.5 * double(p.Portata_ref_tipo1));
        EXPECT_NEAR(RisultatiUnita.Corrente_compr, Corrente(Compressore1), 1e-4);
    }
}

// A calculation that cannot go on (a line without a diameter) is logged as
// "006" under the solver and answered false.
TEST(CloseControlSolvers, CalculationThatCannotGoOn) {
    for (Solutore s : {ACQUAARIA, ARIAARIA, MOTOEVAPORANTI}) {
        SCOPED_TRACE(s);
        Modello m(s == ACQUAARIA ? "CCW 25" : "CCA 25");
        StatoCiclo.Tc_calc = 45;
        DatiMacchina.Diam_asp = 0;
        EXPECT_FALSE(Risolvi(s));
        auto r = Registro();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].codice, "006");
        EXPECT_EQ(r[0].funzione, s == ACQUAARIA  ? "ACQUAARIA"
                                 : s == ARIAARIA ? "ARIAARIA"
                                                 : "MOTOEVAPORANTI");
    }
}

// A midpoint that the inner check refuses ends the solver before the line
// step of that midpoint: Te_sing keeps the midpoint of the step before (the
// one that raised Te_inf to it), where the lines were last evaluated, while
// Te_calc holds the refused one. The first case is the air-cooled unit at
// room air 25.5 degC 54.6 %, outdoor air 36.5 degC 40 %: midpoints 0.75 and
// 11.125, then 16.3125 above TE_Max - 0.2.
TEST(CloseControlSolvers, RefusedInnerMidpointKeepsTheLastLineStepTemperature) {
    struct Caso {
        Solutore solutore;
        const char* modello;
        double tsaEv, urEv;
        double rifiutato, precedente;
        int passi;
    } casi[] = {
        {ARIAARIA, "CCA 40", 25.5, 54.6, 16.3125, 11.125, 3},
        {MOTOEVAPORANTI, "CCA 40", 28, 54.6, 16.3125, 11.125, 3},
        // Above 20 degC at the fifth step of the first outer step.
        {ACQUAARIA, "CCW 25", 35, 60, 20.203125, 18.90625, 5},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::to_string(c.solutore) + " " + c.modello);
        Prova::CondizioniCC k;
        k.tsaEv = c.tsaEv;
        k.urEv = c.urEv;
        k.tsaCn = 36.5;
        k.urCn = 40;
        Modello m(c.modello, k);
        StatoCiclo.Tc_calc = CondizioniCalcolo.Tc_fissa;
        EXPECT_TRUE(Risolvi(c.solutore));
        auto r = Registro();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].codice, "002");
        EXPECT_EQ(StatoCiclo.Cont_int, c.passi);
        EXPECT_DOUBLE_EQ(StatoCiclo.Te_calc, c.rifiutato);
        EXPECT_DOUBLE_EQ(StatoCiclo.Te_inf, c.precedente);
        EXPECT_DOUBLE_EQ(StatoCiclo.Te_sing, c.precedente);
    }
}
