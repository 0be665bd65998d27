// The chiller solvers on the sample models, called as the dispatchers call
// them: the reports of each solver, the scaling regimes, the condensing
// floor of commercial mode and the calculation failures of broken inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "common/AccessoTecnico.h"
#include "common/ControlloCalcolo.h"
#include "common/DatiCompressore.h"
#include "common/DatiFamiglia.h"
#include "common/ParzialiCompressori.h"
#include "common/windows_interface.h"
#include "data/coil_plate_records.h"
#include "data/compressor_records.h"
#include "data/compressore.h"
#include "data/error_log.h"
#include "solvers/calcola_chiller.h"
#include "solvers/chiller.h"
#include "tests/chiller_support.h"
#include "tests/strings_support.h"
#include "tests/support.h"

namespace {

using Prova::PreparaModello;
using Prova::Registro;
using Prova::SelezioneChiller;

// A model read and its components loaded as the dispatcher loads them for
// one pair of circuits; the solver is then called by the test.
struct Modello {
    Prova::CartellaTemporanea cartella;
    Modello(const std::string& famiglia, const std::string& nome, const Prova::Condizioni& c = {}) {
        Prova::StringheDiProva();
        SelezioneChiller(famiglia, c);
        PreparaModello(nome);
        const auto& m = DatiMacchina;
        if (m.Id_Evaporatore1 != "FASCIO") {
            if (m.Note == "nuovo") {
                Mod_main::LeggiPiastreEvap(m.Id_Evaporatore1);
                Mod_main::LeggiPiastreCond(m.Id_Evaporatore1);
            } else {
                Mod_main::LeggiPiastre(m.Id_Evaporatore1);
            }
        }
        ControlloCalcolo.EvaporatoreFascio = m.Id_Evaporatore1 == "FASCIO" ? -1 : 0;
        Mod_main::LeggiBatteriaCondensatore(m.Id_Condensatore);
        Mod_main::LeggiCompressore1(m.Id_Compr1);
        if (m.Id_Compr2 != "a") Mod_main::LeggiCompressore2(m.Id_Compr2);
    }
};

// The limits passed to a solver: those of Compressore1, some replaced.
struct Limiti {
    Single tcMin = Compressore1.TC_Min, tcMax = Compressore1.TC_Max, teMin = Compressore1.TE_Min,
           teMax = Compressore1.TE_Max;
};

void Chiller(const Limiti& l, Single& piastre, bool vite = false) {
    const auto& c = Compressore1;
    (vite ? Mod_main::VITE : Mod_main::CHILLER)(vite ? Variant() : Variant(1), l.tcMin, l.tcMax, l.teMin,
                                                l.teMax, c.TcNominale, c.SottorafNominale, c.PtFr, c.PtAs,
                                                c.CrAs, c.PolInt, piastre);
}

void ChillerA(const Limiti& l, Single& piastre, bool seconda) {
    const auto& a = Compressore1;
    const auto& b = Compressore2;
    (seconda ? Mod_main::CHILLER_A2 : Mod_main::CHILLER_A)(
        1, l.tcMin, l.tcMax, l.teMin, l.teMax, a.TcNominale, a.SottorafNominale, a.PtFr, a.PtAs, a.PolInt,
        b.TcNominale, b.SottorafNominale, b.PtFr, b.PtAs, b.PolInt, a.CrAs, b.CrAs, piastre);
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
    for (double v : {double(r.Pot_frig), double(r.Pot_ass), double(r.Pot_term), double(r.Pot_ass_input),
                     double(r.Portata_ref), double(r.Corrente_compr), s.Tc_calc, s.Te_calc, s.Tc_inf,
                     s.Tc_sup, s.Errore_est, s.Errore_int, double(RisultatiIdraulici.Portata_acqua_ev),
                     double(RisultatiIdraulici.DP_acqua_ev)})
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

// Every report of the four solvers: function name, description, the
// warnings list of the results window (CHILLER only), the message box of
// technical mode, once per selection; the current stays
// as an earlier calculation left it.
TEST(ChillerSolvers, ReportsOfEachSolver) {
    enum Solutore { CHILLER, CHILLER_A, CHILLER_A2, VITE };
    struct Caso {
        const char* famiglia;
        const char* modello;
        Solutore solutore;
        std::function<void(Limiti&, Single&)> guasto;
        const char *funzione, *codice, *descrizione;
        int stile;
        bool elenco;
    } casi[] = {
        {"QXA", "QXA 20", CHILLER, [](Limiti& l, Single&) { l.teMax = 2; }, "CHILLER", "002", "S274-S248", 48,
         true},
        {"QXA", "QXA 20", CHILLER, [](Limiti& l, Single&) { l.tcMin = 52; }, "CHILLER", "003", "S274-S249",
         48, true},
        {"QXA", "QXA 20", CHILLER, [](Limiti& l, Single&) { l.teMax = 2, l.tcMin = 52; }, "CHILLER", "002",
         "S274-S248", 48, true},
        {"QXA", "QXA 20", CHILLER, [](Limiti&, Single& n) { n = 2000; }, "CHILLER", "005", "S275-S276", 48,
         false},
        {"QXA", "QXA 50", CHILLER_A, [](Limiti& l, Single&) { l.teMax = 2; }, "CHILLER_A", "002", "S274-S248",
         48, false},
        {"QXA", "QXA 150", CHILLER_A2, [](Limiti& l, Single&) { l.teMax = 2; }, "CHILLER_A2", "002",
         "S274-S248", 48, false},
        {"QXV", "QXV 350", VITE, [](Limiti& l, Single&) { l.teMax = 5; }, "VITE", "002", "S98", 0, false},
        {"QXV", "QXV 350", VITE, [](Limiti&, Single&) { CondizioniCalcolo.Tsa_cn = 46; }, "VITE", "003",
         "S98", 0, false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.funzione) + " " + c.codice);
        Modello m(c.famiglia, c.modello);
        AccessoTecnico.ModoTecnico = 1;
        AccessoTecnico.ModoTecnicoCalcolo = 1;
        RisultatiUnita.Corrente_compr = 7.5;
        Limiti l;
        Single piastre = DatiMacchina.Num_Piastre1;
        c.guasto(l, piastre);
        for (int volta = 0; volta < 2; ++volta) {
            if (c.solutore == CHILLER || c.solutore == VITE)
                Chiller(l, piastre, c.solutore == VITE);
            else
                ChillerA(l, piastre, c.solutore == CHILLER_A2);
        }
        auto righe = Registro();
        ASSERT_EQ(righe.size(), 1u);
        EXPECT_EQ(righe[0].funzione, c.funzione);
        EXPECT_EQ(righe[0].codice, c.codice);
        EXPECT_EQ(righe[0].descrizione, c.descrizione);
        EXPECT_EQ(righe[0].modello, c.modello);
        auto elenco = Ui::Finestre().ListItems("frmDettaglio.lstErrore");
        if (c.elenco) {
            EXPECT_EQ(elenco, (std::vector<std::string>{c.modello, c.modello}));  // added at every report
        } else {
            EXPECT_TRUE(elenco.empty());
        }
        auto box = Mostrati();
        ASSERT_EQ(box.size(), 1u);  // the second report is already in the log
        EXPECT_EQ(box[0].Stile, c.stile);
        EXPECT_EQ(box[0].Titolo, std::string(c.modello) + "-" + c.funzione);
        EXPECT_EQ(double(RisultatiUnita.Corrente_compr), 7.5);
        EXPECT_TRUE(TuttoFinito());
    }
}

// A range report ends the solver before the end scaling: with as many
// compressors as evaporators the capacities stay those of one compressor.
TEST(ChillerSolvers, RangeReportsLeaveTheCapacitiesUnscaled) {
    for (double teMax : {12.5, 2.0}) {
        SCOPED_TRACE(teMax);
        Modello m("QXA", "QXA 35");
        DatiMacchina.Num_Evaporatori = 2;
        Limiti l;
        l.teMax = teMax;
        Chiller(l, DatiMacchina.Num_Piastre1);
        const double frigo = RisultatiUnita.Pot_frig;
        Single q, p;
        const auto& k = Compressore1;
        Mod_main::PrestazioniCompressore(StatoCiclo.Tc_calc, StatoCiclo.Te_calc, q, p, k.TcNominale,
                                         k.SottorafNominale, k.PtFr, k.PtAs, k.PolInt);
        EXPECT_NEAR(frigo, (teMax == 2.0 ? 1 : 2) * double(q), 1.0);
        EXPECT_EQ(Registro().size(), teMax == 2.0 ? 1u : 0u);
    }
}

// The screw solver's inner limit is reported with "004" like the outer one:
// an evaporator that never takes what the compressors give drives Te down
// to the bottom of its bracket, which no range check catches.
TEST(ChillerSolvers, ScrewInnerLimitIs004) {
    class EvaporatoreDebole : public Mod_main::SolutoreVite {
    public:
        using SolutoreVite::SolutoreVite;

    protected:
        double Evaporatore() override {
            StatoCiclo.Pot_evap = 0.5 * double(RisultatiUnita.Pot_frig);
            return StatoCiclo.Pot_evap;
        }
    };
    Modello m("QXV", "QXV 350");
    const auto limiti = Mod_main::LimitiDi(Compressore1);
    const auto mappa = Mod_main::MappaDi(Compressore1);
    EXPECT_TRUE(EvaporatoreDebole("VITE", limiti, mappa, DatiMacchina.Num_Piastre1).Esegui());
    auto righe = Registro();
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].funzione, "VITE");
    EXPECT_EQ(righe[0].codice, "004");
    EXPECT_EQ(righe[0].descrizione, "S98");
    EXPECT_EQ(StatoCiclo.Cont_int, 101);
    EXPECT_EQ(StatoCiclo.Cont_est, 1);
    EXPECT_NEAR(StatoCiclo.Te_calc, double(Compressore1.TE_Min) + 8, 1e-3);
}

// The condensing floor: in commercial mode the iteration stops after the
// first outer step at or below 30 degC whatever its balance error, and the
// end checks decide; in technical mode it goes on to the balance.
TEST(ChillerSolvers, CommercialFloorAtLowAirTemperature) {
    struct Caso {
        double aria, tecnico;
        int passiEsterni;  // 0: not checked
        double tc;         // 0: not checked
        bool bilanciato;
        const char* codice;
    } casi[] = {
        {15, 0, 2, 26.25, false, ""},    // 15..60: 37.5, then 26.25 stops it
        {15, 1, 0, 0, true, ""},         // goes on below 30 and back up
        {5, 0, 2, 18.75, false, "003"},  // 5..60: 32.5, 18.75: below TC_Min
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.aria + 100 * c.tecnico);
        Prova::Condizioni k;
        k.tsa = c.aria;
        Modello m("QXA", "QXA 20", k);
        AccessoTecnico.ModoTecnicoCalcolo = c.tecnico;
        Limiti l;
        Chiller(l, DatiMacchina.Num_Piastre1);
        if (c.passiEsterni) {
            EXPECT_EQ(StatoCiclo.Cont_est, c.passiEsterni);
        }
        if (c.tc != 0) {
            EXPECT_EQ(StatoCiclo.Tc_calc, c.tc);
        }
        if (c.bilanciato) {
            EXPECT_LE(StatoCiclo.Errore_est, 1.0);
            EXPECT_GT(StatoCiclo.Tc_calc, 26.25);  // past the step where commercial mode stops
            EXPECT_LT(StatoCiclo.Tc_calc, 37.5);
        } else {
            EXPECT_GT(StatoCiclo.Errore_est, 1.0);
        }
        auto righe = Registro();
        if (*c.codice) {
            ASSERT_EQ(righe.size(), 1u);
            EXPECT_EQ(righe[0].codice, c.codice);
        } else {
            EXPECT_TRUE(righe.empty());
        }
    }
}

// More compressors than evaporators: the iteration works on the group and
// the evaporator balances the group's capacity; as many: it works on one
// compressor and the end scales; fewer: nothing is scaled.
TEST(ChillerSolvers, ScalingRegimes) {
    struct Caso {
        double compressori, evaporatori, fattore, quotaEvaporatore;
    } casi[] = {{2, 1, 2, 1}, {2, 2, 2, 0.5}, {1, 2, 1, 1}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.compressori * 10 + c.evaporatori);
        Modello m("QXA", "QXA 35");
        DatiMacchina.N_compressori = c.compressori;
        DatiMacchina.Num_Evaporatori = c.evaporatori;
        Limiti l;
        Chiller(l, DatiMacchina.Num_Piastre1);
        ASSERT_TRUE(Registro().empty());
        const double frigo = RisultatiUnita.Pot_frig, ass = RisultatiUnita.Pot_ass,
                     portata = RisultatiUnita.Portata_ref;
        const double evap = StatoCiclo.Pot_evap;
        // One compressor at the solution.
        Single q, p;
        const auto& k = Compressore1;
        Mod_main::PrestazioniCompressore(StatoCiclo.Tc_calc, StatoCiclo.Te_calc, q, p, k.TcNominale,
                                         k.SottorafNominale, k.PtFr, k.PtAs, k.PolInt);
        EXPECT_NEAR(frigo, c.fattore * double(q), 1.0);
        EXPECT_NEAR(ass, c.fattore * double(p), 1.0);
        EXPECT_NEAR(portata, c.fattore * double(RisultatiUnita.Portata_ref), 1e-5);
        // What the evaporator balanced in the last inner step.
        EXPECT_LE(std::fabs(evap - frigo * c.quotaEvaporatore) / (frigo * c.quotaEvaporatore), 0.0101);
    }
}

// A nominal point converges well inside the budget of 100 inner steps.
TEST(ChillerSolvers, NominalPointsConvergeInsideTheStepBudget) {
    for (const char* nome : {"QXA 20", "QXA 35", "QXA 80", "QXA 110"}) {
        Modello m("QXA", nome);
        Limiti l;
        Chiller(l, DatiMacchina.Num_Piastre1);
        EXPECT_TRUE(Registro().empty()) << nome;
        EXPECT_LE(StatoCiclo.Cont_int, 70) << nome;
        EXPECT_LE(StatoCiclo.Errore_int, 1.0) << nome;
        EXPECT_LE(StatoCiclo.Errore_est, 1.0) << nome;
    }
}

// Deliberately broken inputs: the model ends as failed, with "006" where the
// calculation could not go on, and no result is ever a NaN or an infinity.
TEST(ChillerSolvers, BrokenInputsEndAsFailuresWithoutNaN) {
    struct Caso {
        const char* nome;
        const char* famiglia;
        const char* modello;
        std::function<void()> guasto;
        const char* funzione;  // of the "006" row, "" when another code reports it
    } casi[] = {
        {"no suction line", "QXA", "QXA 20", [] { DatiMacchina.Diam_asp = 0; }, "CHILLER"},
        {"no discharge line", "QXA", "QXA 20", [] { DatiMacchina.Diam_mand = 0; }, "CHILLER"},
        {"no compressors", "QXA", "QXA 35", [] { DatiMacchina.N_compressori = 0; }, "CHILLER"},
        {"equal water temperatures", "QXA", "QXA 20",
         [] { CondizioniCalcolo.Tw_in_ev = CondizioniCalcolo.Tw_out_ev; }, "CalcolaEvaporatorePiastre"},
        {"two plates", "QXA", "QXA 20", [] { DatiMacchina.Num_Piastre1 = 2; }, "CalcolaEvaporatorePiastre"},
        {"air beyond the tables", "QXA", "QXA 20", [] { CondizioniCalcolo.Tsa_cn = 70; }, "CHILLER"},
        {"no condenser air", "QXA", "QXA 20", [] { DatiMacchina.Portata_aria_cn = 0; }, "CHILLER"},
        {"no condenser in the circuit", "QXA", "QXA 80", [] { DatiMacchina.NumCondensatoriCircuito = 0; },
         "CHILLER"},
        {"screw without condensers", "QXV", "QXV 350", [] { DatiMacchina.Num_Condensatori = 0; }, "VITE"},
        {"four circuits without lines", "QXA", "QXA 150", [] { DatiMacchina.Diam_asp = 0; }, "CHILLER_A"},
        {"remote condenser, no compressors", "QXDCL", "QXDCL 40", [] { DatiMacchina.N_compressori = 0; },
         "CHILLER"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Prova::CartellaTemporanea cartella;
        Prova::StringheDiProva();
        SelezioneChiller(c.famiglia);
        PreparaModello(c.modello);
        c.guasto();
        if (DatiFamiglia.Cp_vite != 0)
            Mod_main::CalcolaChillerVite(c.modello);
        else
            Mod_main::CalcolaChiller(c.modello);
        EXPECT_TRUE(Mod_main::ModelloConErroreBloccante(c.modello));
        EXPECT_TRUE(TuttoFinito());
        // One "006" row, under the procedure where the calculation stopped.
        std::vector<std::string> righe006;
        for (const auto& r : Registro())
            if (r.codice == "006") righe006.push_back(r.funzione);
        EXPECT_EQ(righe006, std::vector<std::string>{c.funzione});
    }
}
