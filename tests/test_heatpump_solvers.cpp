// The water-to-water and heat-pump solvers on the sample models, called as
// the dispatchers call them: the reports of each solver, the evaporating
// bracket and the tolerances by refrigerant and model code, the scaling
// regimes, the outdoor coil's share, condensation control, the cap of the
// evaporating temperature, the balance measures and the calculation
// failures of broken inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "common/AccessoTecnico.h"
#include "common/DatiCompressore.h"
#include "common/DatiFamiglia.h"
#include "common/DatiMacchina.h"
#include "common/ParzialiCompressori.h"
#include "common/windows_interface.h"
#include "components/coils.h"
#include "data/coil_plate_records.h"
#include "data/compressor_records.h"
#include "data/compressore.h"
#include "data/error_log.h"
#include "solvers/acquaacqua.h"
#include "solvers/calcola_acquaacqua.h"
#include "solvers/calcola_pompa_di_calore.h"
#include "solvers/pompadical.h"
#include "tests/heatpump_support.h"
#include "tests/strings_support.h"
#include "tests/support.h"

namespace {

using Prova::Registro;

// A model read and the components of its (first) circuit loaded as its
// dispatcher loads them in the mode; the solver is then called by the test.
struct Modello {
    Prova::CartellaTemporanea cartella;
    bool aria;
    Modello(const std::string& nome, const std::string& modo) {
        Prova::StringheDiProva();
        Prova::CondizioniDelModo(nome, modo);
        const auto famiglia = Prova::FamigliaDi(nome);
        Prova::Seleziona(famiglia);
        SelezioneCorrente.ModoFunzionamento = modo;
        Prova::PreparaModello(nome);
        auto& m = DatiMacchina;
        aria = std::string(famiglia.tipo) == "AW" || std::string(famiglia.tipo) == "PA";
        if (aria) {
            m.Portata_aria_ev = m.Portata_aria_cn / m.NumCondensatoriCircuito;
            m.Num_piastre_Condens = m.Num_Piastre1;
            StatoCiclo.Num_Evaporatori_calc = m.Num_Evaporatori;
            Mod_main::LeggiPiastreEvap(m.Id_Evaporatore1);
            Mod_main::LeggiPiastreCond(m.Id_Evaporatore1);
            Mod_main::LeggiBatteriaEvaporatore(m.Id_Condensatore);
        } else if (m.Note == "nuovo") {
            Mod_main::LeggiPiastreEvap(m.Id_Evaporatore1);
            Mod_main::LeggiPiastreCond(m.Id_Condensatore);
        } else {
            Mod_main::LeggiPiastre(m.Id_Evaporatore1);
            Mod_main::LeggiPiastre(m.Id_Condensatore);
        }
        Mod_main::LeggiCompressore1(m.Id_Compr1);
        if (m.Id_Compr2 != "a") Mod_main::LeggiCompressore2(m.Id_Compr2);
    }
};

// The limits passed to a solver: those of Compressore1, some replaced.
struct Limiti {
    Single tcMin = Compressore1.TC_Min, tcMax = Compressore1.TC_Max, teMin = Compressore1.TE_Min,
           teMax = Compressore1.TE_Max;
};

enum Solutore { ACQUAACQUA, ACQUAACQUA_A, POMPADICAL, POMPADICAL_A };

const char* Nome(Solutore s) {
    static const char* nomi[] = {"ACQUAACQUA", "ACQUAACQUA_A", "POMPADICAL", "POMPADICAL_A"};
    return nomi[s];
}

// The solver with the members of the compressor records, as the
// dispatchers pass them.
void Risolvi(Solutore s, const Limiti& l, Single& piastreEv, Single& piastreCn) {
    const auto& a = Compressore1;
    const auto& b = Compressore2;
    switch (s) {
        case ACQUAACQUA:
            Mod_main::ACQUAACQUA(1, l.tcMin, l.tcMax, l.teMin, l.teMax, a.TcNominale, a.SottorafNominale,
                                 a.PtFr, a.PtAs, a.CrAs, a.PolInt, piastreEv, piastreCn);
            break;
        case ACQUAACQUA_A:
            Mod_main::ACQUAACQUA_A(1, l.tcMin, l.tcMax, l.teMin, l.teMax, a.TcNominale, a.SottorafNominale,
                                   a.PtFr, a.PtAs, a.PolInt, b.TcNominale, b.SottorafNominale, b.PtFr, b.PtAs,
                                   b.PolInt, a.CrAs, b.CrAs, piastreEv, piastreCn);
            break;
        case POMPADICAL:
            Mod_main::POMPADICAL(1, l.tcMin, l.tcMax, l.teMin, l.teMax, a.TcNominale, a.SottorafNominale,
                                 a.PtFr, a.PtAs, a.CrAs, a.PolInt, piastreEv);
            break;
        case POMPADICAL_A:
            Mod_main::POMPADICAL_A(l.tcMin, l.tcMax, l.teMin, l.teMax, a.TcNominale, a.SottorafNominale,
                                   a.PtFr, a.PtAs, a.PolInt, b.TcNominale, b.SottorafNominale, b.PtFr, b.PtAs,
                                   b.PolInt, a.CrAs, b.CrAs, piastreEv);
            break;
    }
}

void Risolvi(Solutore s, const Limiti& l = {}) {
    Risolvi(s, l, DatiMacchina.Num_Piastre1, DatiMacchina.Num_piastre_Condens);
}

// One compressor of the first record at the solution.
void Mappa(Single& q, Single& p) {
    const auto& k = Compressore1;
    Mod_main::PrestazioniCompressore(StatoCiclo.Tc_calc, StatoCiclo.Te_calc, q, p, k.TcNominale,
                                     k.SottorafNominale, k.PtFr, k.PtAs, k.PolInt);
}

std::vector<Ui::FinestreRegistrate::Messaggio> Mostrati() {
    std::vector<Ui::FinestreRegistrate::Messaggio> out;
    for (auto& e : Ui::FinestreDiProva().TakeEvents())
        if (e.IsMessage) out.push_back(e.Msg);
    return out;
}

bool TuttoFinito() {
    const auto& r = RisultatiUnita;
    const auto& s = StatoCiclo;
    for (double v :
         {double(r.Pot_frig), double(r.Pot_ass), double(r.Pot_term), double(r.Pot_ass_input),
          double(r.Portata_ref), double(r.Corrente_compr), s.Tc_calc, s.Te_calc, s.Tc_inf, s.Tc_sup,
          s.Errore_est, s.Errore_int, double(s.Pot_cond), double(s.Pot_evap), double(s.Pot_batt_ev),
          double(RisultatiIdraulici.Portata_acqua_cn), double(RisultatiIdraulici.DP_acqua_cn)})
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

// Every report of the four solvers: function name, code, description, the
// message box of technical mode, once per selection; no entry in the
// warnings list of the results window; the current stays as an earlier
// calculation left it; the inner step limit counts every inner step of the
// solve (200, or 100 for ACQUAACQUA_A).
TEST(HeatPumpSolvers, ReportsOfEachSolver) {
    struct Caso {
        const char* modello;
        const char* modo;
        Solutore solutore;
        std::function<void(Limiti&)> guasto;
        const char *codice, *descrizione;
        int passiInterni;  // 0: not checked
    } casi[] = {
        // The evaporating temperature found (3.2 degC) is capped at TE_Max 1,
        // below TE_Min 2.
        {"QWA 25", "Raffreddamento", ACQUAACQUA, [](Limiti& l) { l.teMin = 2, l.teMax = 1; }, "002",
         "S274-S248", 0},
        {"QWA 25", "Raffreddamento", ACQUAACQUA, [](Limiti& l) { l.tcMin = 45; }, "003", "S274-S249", 0},
        {"QWA 25", "Raffreddamento", ACQUAACQUA, [](Limiti&) { DatiMacchina.Num_Piastre1 = 3; }, "005",
         "S275-S276", 201},
        {"QWA 55", "Raffreddamento", ACQUAACQUA_A, [](Limiti& l) { l.tcMin = 45; }, "003", "S274-S249", 0},
        {"QWA 55", "Raffreddamento", ACQUAACQUA_A, [](Limiti&) { DatiMacchina.Num_Piastre1 = 3; }, "005",
         "S275-S276", 101},
        {"QKV 20 H", "Riscaldamento", POMPADICAL, [](Limiti& l) { l.teMin = 5; }, "002", "S274-S248", 0},
        {"QXA 20 H", "Riscaldamento", POMPADICAL, [](Limiti& l) { l.tcMin = 55; }, "003", "S274-S249", 0},
        // R410A searches from TE_Min up: a balance below it is never found.
        {"QXA 20 H", "Riscaldamento", POMPADICAL, [](Limiti& l) { l.teMin = 5; }, "005", "S275-S276", 201},
        {"QXA 50 H", "Riscaldamento", POMPADICAL_A, [](Limiti& l) { l.teMin = 5; }, "002", "S274-S248", 0},
        // No outdoor coil: its duty stays 0.
        {"QXA 50 H", "Riscaldamento", POMPADICAL_A, [](Limiti&) { DatiMacchina.Num_Condensatori = 0; }, "005",
         "S275-S276", 201},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(Nome(c.solutore)) + " " + c.codice + " " + c.modello);
        Modello m(c.modello, c.modo);
        AccessoTecnico.ModoTecnico = 1;
        AccessoTecnico.ModoTecnicoCalcolo = 1;
        Limiti l;
        c.guasto(l);
        for (int volta = 0; volta < 2; ++volta) {
            RisultatiUnita.Corrente_compr = 7.5;
            StatoCiclo.Pot_batt_ev = 0;
            Risolvi(c.solutore, l);
        }
        auto righe = Registro();
        ASSERT_EQ(righe.size(), 1u);
        EXPECT_EQ(righe[0].funzione, Nome(c.solutore));
        EXPECT_EQ(righe[0].codice, c.codice);
        EXPECT_EQ(righe[0].descrizione, c.descrizione);
        EXPECT_EQ(righe[0].modello, c.modello);
        EXPECT_TRUE(Ui::Finestre().ListItems("frmDettaglio.lstErrore").empty());
        auto box = Mostrati();
        ASSERT_EQ(box.size(), 1u);  // the second report is already in the log
        EXPECT_EQ(box[0].Stile, 48);
        EXPECT_EQ(box[0].Titolo, std::string(c.modello) + "-" + Nome(c.solutore));
        EXPECT_EQ(double(RisultatiUnita.Corrente_compr), 7.5);
        if (c.passiInterni) {
            EXPECT_EQ(StatoCiclo.Cont_int, c.passiInterni);
        }
        EXPECT_TRUE(TuttoFinito());
    }
}

// The evaporating bracket of the heat-pump solvers: from TE_Min for R410A,
// from 10 K below it for other refrigerants; POMPADICAL_A opens it 10 K
// below at every outer step whatever the refrigerant. A balance between
// TE_Min - 10 and TE_Min is reported with "002" (the envelope, not the
// bracket, is the limit).
TEST(HeatPumpSolvers, EvaporatingBracketByRefrigerant) {
    struct Caso {
        const char* modello;
        Solutore solutore;
        double teMin, teMinimo;  // TE_Min passed, lowest Te the search reaches
        const char* codice;
    } casi[] = {
        {"QXA 20 H", POMPADICAL, 0, 0, "005"},      // R410A: [0, 7], the balance (-2.75) is not reached
        {"QKV 20 H", POMPADICAL, 0, -10, "002"},    // R407C: [-10, 7], balance at -0.7 below TE_Min
        {"QXA 50 H", POMPADICAL_A, 0, -10, "002"},  // R410A, two models: [-10, 7] at every outer step
        {"QXA 20 H", POMPADICAL, -25, -25, ""},     // the sample envelopes: nothing to report
        {"QKV 20 H", POMPADICAL, -25, -35, ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.modello) + " " + std::to_string(c.teMin));
        Modello m(c.modello, "Riscaldamento");
        Limiti l;
        l.teMin = c.teMin;
        Risolvi(c.solutore, l);
        EXPECT_GE(StatoCiclo.Te_calc, c.teMinimo);
        EXPECT_LE(StatoCiclo.Te_calc, 7.0);
        auto righe = Registro();
        if (*c.codice) {
            ASSERT_EQ(righe.size(), 1u);
            EXPECT_EQ(righe[0].codice, c.codice);
            if (std::string(c.codice) == "002") {
                EXPECT_LT(StatoCiclo.Te_calc, c.teMin);
            }
        } else {
            EXPECT_TRUE(righe.empty());
        }
    }
}

// The tolerances of the heat-pump solvers, in percent: POMPADICAL 2 outside
// and 3.5 inside for R410A, 1.5 inside for other refrigerants, 0.5 both for
// a model code beginning with "QYA"; POMPADICAL_A 2 and 2.6 for R410A, 1 and
// 1 otherwise, whatever the model code. Both loops end within them.
TEST(HeatPumpSolvers, TolerancesByRefrigerantAndModelCode) {
    struct Caso {
        const char* modello;
        Solutore solutore;
        const char* codice;  // replaces the model code when not empty
        double esterna, interna;
    } casi[] = {
        {"QXA 20 H", POMPADICAL, "", 2.0, 3.5},         {"QKV 20 H", POMPADICAL, "", 2.0, 1.5},
        {"QYA 35", POMPADICAL, "", 0.5, 0.5},           {"QXA 20 H", POMPADICAL, "QYA 20", 0.5, 0.5},
        {"QXA 20 H", POMPADICAL, "QY 20", 2.0, 3.5},    {"QXA 50 H", POMPADICAL_A, "", 2.0, 2.6},
        {"QYA 50", POMPADICAL_A, "", 2.0, 2.6},         {"QKV 40 H", POMPADICAL_A, "", 1.0, 1.0},
        {"QKV 40 H", POMPADICAL_A, "QYA 40", 1.0, 1.0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.modello) + " " + Nome(c.solutore) + " " + c.codice);
        Modello m(c.modello, "Riscaldamento");
        if (*c.codice) DatiMacchina.CodiceModello = c.codice;
        if (c.solutore == POMPADICAL_A) StatoCiclo.Num_Evaporatori_calc = 1;
        Risolvi(c.solutore);
        EXPECT_TRUE(Registro().empty());
        const auto& s = StatoCiclo;
        EXPECT_FLOAT_EQ(s.Toll_est.Value(), float(c.esterna));
        EXPECT_FLOAT_EQ(s.Toll_int.Value(), float(c.interna));
        EXPECT_LE(Single(s.Errore_est), s.Toll_est);
        EXPECT_LE(Single(s.Errore_int), s.Toll_int);
        EXPECT_LE(s.Cont_int, 120);
    }
}

// More compressors than evaporators: the water-to-water solver works on the
// group at every evaluation; as many: on one compressor, scaled at the end;
// fewer: nothing is scaled. The heat-pump solver scales during the search
// by Num_Evaporatori_calc and at the end by the machine's Num_Evaporatori.
TEST(HeatPumpSolvers, ScalingRegimes) {
    struct Caso {
        const char* modello;
        const char* modo;
        Solutore solutore;
        double compressori, evaporatori, evaporatoriCalc, fattore, quotaBilanciata;
    } casi[] = {
        {"QWA 40", "Raffreddamento", ACQUAACQUA, 2, 1, 1, 2, 1},
        {"QWA 40", "Raffreddamento", ACQUAACQUA, 2, 2, 2, 2, 0.5},
        {"QWA 40", "Raffreddamento", ACQUAACQUA, 1, 2, 2, 1, 1},
        {"QXA 35 H", "Riscaldamento", POMPADICAL, 2, 1, 1, 2, 1},
        {"QXA 35 H", "Riscaldamento", POMPADICAL, 2, 1, 2, 1, 1},
        {"QXA 35 H", "Riscaldamento", POMPADICAL, 2, 2, 2, 2, 0.5},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.modello) + " " +
                     std::to_string(c.compressori * 100 + c.evaporatori * 10 + c.evaporatoriCalc));
        Modello m(c.modello, c.modo);
        DatiMacchina.N_compressori = c.compressori;
        DatiMacchina.Num_Evaporatori = c.evaporatori;
        StatoCiclo.Num_Evaporatori_calc = c.evaporatoriCalc;
        Risolvi(c.solutore);
        ASSERT_TRUE(Registro().empty());
        const auto& r = RisultatiUnita;
        const double frigo = r.Pot_frig, ass = r.Pot_ass, term = r.Pot_term;
        Single q, p;
        Mappa(q, p);
        EXPECT_NEAR(frigo, c.fattore * double(q), 1.0);
        EXPECT_NEAR(ass, c.fattore * double(p), 1.0);
        EXPECT_NEAR(term, frigo + 0.95 * ass, 0.05);
        // What the evaporator (water plate or outdoor coil) balanced.
        if (c.solutore == ACQUAACQUA) {
            EXPECT_LE(std::fabs(StatoCiclo.Pot_evap - frigo * c.quotaBilanciata), 100.0);
        } else {
            const double atteso = frigo * c.quotaBilanciata;
            EXPECT_LE(std::fabs(StatoCiclo.Pot_batt_ev - atteso) / atteso * 100, 3.5);
        }
    }
}

// The outdoor coils' share: with two coils on a circuit each coil takes the
// refrigerant flow over NumCondensatoriCircuito and one coil's duty is
// scaled to the circuit: by NumCondensatoriCircuito when the solver works on
// the group (POMPADICAL with more compressors than evaporators,
// POMPADICAL_A always), by Quota_evap otherwise.
TEST(HeatPumpSolvers, OutdoorCoilShare) {
    struct Caso {
        const char* modello;
        Solutore solutore;
        double evaporatoriCalc, quota, scala;
    } casi[] = {
        {"QXA 80 H", POMPADICAL, 1, 1, 2},       // two coils, two compressors, one evaporator
        {"QXA 80 H", POMPADICAL, 2, 1, 1},       // the same, counted as two evaporators
        {"QXA 150 H", POMPADICAL_A, 2, 0.5, 2},  // a pair of a four-circuit unit
        {"QXA 20 H", POMPADICAL, 1, 1, 1},       // one coil: the whole flow
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.modello) + " " + std::to_string(c.evaporatoriCalc));
        Modello m(c.modello, "Riscaldamento");
        StatoCiclo.Num_Evaporatori_calc = c.evaporatoriCalc;
        Risolvi(c.solutore);
        ASSERT_TRUE(Registro().empty());
        auto& s = StatoCiclo;
        auto& r = RisultatiUnita;
        EXPECT_FLOAT_EQ(s.Quota_evap.Value(), float(c.quota));
        // The last inner step rated the coil at the solution's Te with the
        // flow of the outer step's evaluation at the same point, divided.
        const double duty = s.Pot_batt_ev;
        const double coil = DatiMacchina.Num_Condensatori > 1 ? double(DatiMacchina.N_compressori) : 1.0;
        r.Portata_ref = r.Portata_ref / coil;
        Mod_main::CalcolaBatteriaEvaporantePDC();
        EXPECT_NEAR(duty, c.scala * double(s.Pot_batt_ev), 1e-4 * duty);
    }
}

// Condensation control: a water-to-water unit whose condenser water would
// let it condense near 24 degC is reported at the family's control
// temperature, with the capacity, power and current of the compressors at
// that point; nothing is balanced again. Without control it stays where it
// balanced, below the compressor's TC_Min of 25 degC: "003".
TEST(HeatPumpSolvers, CondensationControlHoldsTcUp) {
    for (double controllo : {30.0, 0.0}) {
        SCOPED_TRACE(controllo);
        Modello m("QWA 25", "Raffreddamento");
        Prova::Acqua(12, 7, 15, 20);
        DatiFamiglia.TempControlloCondensazione = controllo;
        RisultatiUnita.Corrente_compr = 7.5;
        Risolvi(ACQUAACQUA);
        const auto& s = StatoCiclo;
        EXPECT_LT(s.Tc_sup, 25.0);  // where the balance was found
        if (controllo == 0) {
            auto righe = Registro();
            ASSERT_EQ(righe.size(), 1u);
            EXPECT_EQ(righe[0].codice, "003");
            EXPECT_GT(s.Tc_calc, 20.0);
            EXPECT_LT(s.Tc_calc, 25.0);
            EXPECT_EQ(double(RisultatiUnita.Corrente_compr), 7.5);
            continue;
        }
        ASSERT_TRUE(Registro().empty());
        EXPECT_EQ(s.Tc_calc, 30.0);
        Single q, p, i;
        Mappa(q, p);
        EXPECT_EQ(RisultatiUnita.Pot_frig, q);
        EXPECT_EQ(RisultatiUnita.Pot_ass, p);
        const auto& k = Compressore1;
        Mod_main::CalcolaCorrenteCompressore(s.Tc_calc, s.Te_calc, i, k.CrAs, k.PolInt);
        EXPECT_EQ(RisultatiUnita.Corrente_compr, i);
    }
}

// An evaporating temperature found above TE_Max is pulled down to TE_Max
// before the condenser balance of the outer step, and the point is rated
// there.
TEST(HeatPumpSolvers, EvaporatingTemperatureCappedAtTE_Max) {
    for (Solutore s : {ACQUAACQUA, ACQUAACQUA_A}) {
        SCOPED_TRACE(Nome(s));
        Modello m(s == ACQUAACQUA ? "QWA 25" : "QWA 55", "Raffreddamento");
        Limiti l;
        l.teMax = 2;
        Risolvi(s, l);
        EXPECT_TRUE(Registro().empty());
        EXPECT_EQ(StatoCiclo.Te_calc, 2.0);
    }
}

// The balance measures: ACQUAACQUA in W (its loops end at 100 W whatever the
// unit's size), ACQUAACQUA_A in percent; both within their tolerance of 1 at
// the end, inside the step budget at nominal conditions.
TEST(HeatPumpSolvers, BalanceMeasures) {
    struct Caso {
        const char* modello;
        const char* modo;
        Solutore solutore;
    } casi[] = {
        {"QWA 25", "Raffreddamento", ACQUAACQUA},    {"QWA 40", "Raffreddamento", ACQUAACQUA},
        {"QWA 25 H", "Riscaldamento", ACQUAACQUA},   {"QWA 55", "Raffreddamento", ACQUAACQUA_A},
        {"QWA 55 H", "Riscaldamento", ACQUAACQUA_A}, {"QWP 25", "Raffreddamento", ACQUAACQUA},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.modello) + " " + c.modo);
        Modello m(c.modello, c.modo);
        auto& d = DatiMacchina;
        if (std::string(c.modo) == "Riscaldamento" && c.solutore == ACQUAACQUA) {
            const Single evaporatore = d.Num_Piastre1;
            d.Num_Piastre1 = d.Num_piastre_Condens;
            d.Num_piastre_Condens = evaporatore;
        }
        Risolvi(c.solutore);
        ASSERT_TRUE(Registro().empty());
        const auto& s = StatoCiclo;
        const double cond = s.Pot_cond, term = RisultatiUnita.Pot_term;
        EXPECT_LE(s.Errore_est, 1.0);
        EXPECT_LE(s.Errore_int, 1.0);
        if (c.solutore == ACQUAACQUA) {
            EXPECT_NEAR(s.Errore_est, std::fabs(cond - term) / 100, 1e-9);
            EXPECT_LE(std::fabs(cond - term), 100.0);
        } else {
            EXPECT_NEAR(s.Errore_est, std::fabs(cond - term) / term * 100, 1e-9);
        }
        EXPECT_LE(s.Cont_int, c.solutore == ACQUAACQUA ? 120 : 60);
    }
}

// Deliberately broken inputs: the model ends as failed, with "006" where the
// calculation could not go on, and no result is ever a NaN or an infinity.
TEST(HeatPumpSolvers, BrokenInputsEndAsFailuresWithoutNaN) {
    struct Caso {
        const char* nome;
        const char* modello;
        const char* modo;
        std::function<void()> guasto;
        const char* funzione;  // of the "006" row
    } casi[] = {
        {"equal condenser water temperatures", "QWA 25", "Raffreddamento",
         [] { CondizioniCalcolo.Tw_in_cn = CondizioniCalcolo.Tw_out_cn; }, "ACQUAACQUA"},
        {"no suction line", "QWA 55", "Raffreddamento", [] { DatiMacchina.Diam_asp = 0; }, "ACQUAACQUA_A"},
        {"two plates", "QWA 40", "Raffreddamento", [] { DatiMacchina.Num_Piastre1 = 2; },
         "CalcolaEvaporatorePiastre"},
        {"no compressors", "QXA 80 H", "Riscaldamento", [] { DatiMacchina.N_compressori = 0; }, "POMPADICAL"},
        {"no condenser in the circuit", "QXA 150 H", "Riscaldamento",
         [] { DatiMacchina.NumCondensatoriCircuito = 0; }, "CalcolaPompaDiCalore"},
        {"air beyond the tables", "QXA 20 H", "Riscaldamento", [] { CondizioniCalcolo.Tsa_ev = 80; },
         "POMPADICAL"},
        {"no discharge line", "QKV 40 H", "Riscaldamento", [] { DatiMacchina.Diam_mand = 0; }, "POMPADICAL"},
        {"equal hot-water temperatures", "QYA 35", "ACS",
         [] { CondizioniCalcolo.Tw_in_cn = CondizioniCalcolo.Tw_out_cn; }, "POMPADICAL"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Prova::CartellaTemporanea cartella;
        Prova::StringheDiProva();
        Prova::CondizioniDelModo(c.modello, c.modo);
        Prova::Seleziona(Prova::FamigliaDi(c.modello));
        SelezioneCorrente.ModoFunzionamento = c.modo;
        // The dispatcher of the mode, as "rate" calls it, with the record broken.
        Prova::PreparaModello(c.modello);
        c.guasto();
        auto& m = DatiMacchina;
        m.Portata_aria_ev = m.Portata_aria_cn;
        StatoCiclo.Num_Evaporatori_calc = m.Num_Evaporatori;
        const std::string modo = c.modo;
        if (std::string(Prova::FamigliaDi(c.modello).tipo) == "WW")
            Mod_main::CalcolaAcquaAcqua(c.modello);
        else if (modo == "ACS")
            Mod_main::CalcolaAriaAcquaACS(c.modello);
        else
            Mod_main::CalcolaPompaDiCalore(c.modello);
        EXPECT_TRUE(Mod_main::ModelloConErroreBloccante(c.modello));
        bool trovato = false;
        for (const auto& r : Registro())
            if (r.codice == "006" && r.funzione == c.funzione) trovato = true;
        EXPECT_TRUE(trovato);
        EXPECT_TRUE(TuttoFinito());
    }
}
