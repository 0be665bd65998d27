// The water-to-water, combined-mode and heat-pump dispatchers on the sample
// models: the branch each arrangement takes, the records each reads, the
// plate counts in heating, the flow arrangement and the heating flag that
// the next calculation inherits, the heating correction by family, the
// water sides of each mode, and the arrangements that no branch computes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "common/ControlloCalcolo.h"
#include "common/DatiCompressore.h"
#include "common/DatiCompressoreComuni.h"
#include "common/DatiMacchina.h"
#include "common/DatiPiastra.h"
#include "common/ParzialiCompressori.h"
#include "common/windows_interface.h"
#include "components/circuito_acqua.h"
#include "data/coil_plate_records.h"
#include "data/compressor_records.h"
#include "data/connessioni.h"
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

struct Fissa {
    Prova::CartellaTemporanea cartella;
    Fissa() { Prova::StringheDiProva(); }
};

std::string Valuta(const std::string& modello, const std::string& modo) {
    Prova::CondizioniDelModo(modello, modo);
    return Prova::ValutaModello(modello, modo);
}

// What a caller does before a dispatcher, as "rate" does it.
void Prepara(const std::string& modello, const std::string& modo) {
    Prova::CondizioniDelModo(modello, modo);
    Prova::Seleziona(Prova::FamigliaDi(modello));
    SelezioneCorrente.ModoFunzionamento = modo;
    Prova::PreparaModello(modello);
    DatiMacchina.Portata_aria_ev = DatiMacchina.Portata_aria_cn;
    StatoCiclo.Num_Evaporatori_calc = DatiMacchina.Num_Evaporatori;
}

bool HaCodice(const std::string& funzione, const std::string& codice) {
    for (const auto& r : Registro())
        if (r.funzione == funzione && r.codice == codice) return true;
    return false;
}

}  // namespace

// The three branches of the water-to-water dispatcher and the four of the
// heat-pump dispatcher, told apart by what each leaves in the machine
// record, the working counts and the partial results of two compressor
// models on one circuit.
TEST(HeatPumpDispatch, EachArrangementTakesItsBranch) {
    struct Caso {
        const char* modello;
        const char* modo;
        const char* ramo;
        double compressori, evaporatori, evaporatoriCalc, condensatoriCircuito, ariaEv, ariaCn,
            piastreCondens;
        bool parziali;
    } casi[] = {
        {"QWA 25", "Raffreddamento", "one model", 1, 1, 1, 1, 0, 0, 44, false},
        {"QWA 70", "Raffreddamento", "two circuits", 1, 2, 1, 1, 0, 0, 60, false},
        {"QWA 55", "Raffreddamento", "two models, one circuit", 2, 1, 1, 1, 0, 0, 48, true},
        {"QXA 20 H", "Riscaldamento", "one model", 1, 1, 1, 1, 7800, 7800, 36, false},
        {"QXA 80 H", "Riscaldamento", "one model, two coils", 2, 1, 1, 2, 15500, 31000, 66, false},
        {"QXA 150 H", "Riscaldamento", "four circuits", 4, 2, 2, 2, 14500, 58000, 62, true},
        {"QKV 40 H", "Riscaldamento", "two circuits", 1, 2, 2, 1, 7800, 15600, 44, false},
        {"QXA 50 H", "Riscaldamento", "two models, one circuit", 2, 1, 1, 1, 19500, 19500, 42, true},
        {"QYA 35", "ACS", "hot water, one model", 2, 1, 1, 1, 13500, 13500, 60, false},
        {"QYA 50", "ACS", "hot water, two models", 2, 1, 1, 1, 19500, 19500, 42, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.modello) + ": " + c.ramo);
        Fissa f;
        ASSERT_EQ(Valuta(c.modello, c.modo), "ok");
        EXPECT_TRUE(Registro().empty());
        const auto& m = DatiMacchina;
        EXPECT_EQ(double(m.N_compressori), c.compressori);
        EXPECT_EQ(double(m.Num_Evaporatori), c.evaporatori);
        EXPECT_EQ(double(StatoCiclo.Num_Evaporatori_calc), c.evaporatoriCalc);
        EXPECT_EQ(double(m.NumCondensatoriCircuito), c.condensatoriCircuito);
        EXPECT_EQ(double(m.Portata_aria_ev), c.ariaEv);
        EXPECT_EQ(double(m.Portata_aria_cn), c.ariaCn);
        EXPECT_EQ(double(m.Num_piastre_Condens), c.piastreCondens);
        EXPECT_EQ(ParzialiCompressori.Pot_frig_1 != 0, c.parziali);
    }
}

// Two compressor models on two circuits: two solves one after the other,
// each with half the compressors; capacity, power, heat and current are the
// sums, the temperatures those of the second circuit.
TEST(HeatPumpDispatch, TwoCircuitsAreSolvedOneAfterTheOther) {
    struct Caso {
        const char* modello;
        const char* modo;
    } casi[] = {{"QWA 70", "Raffreddamento"}, {"QKV 40 H", "Riscaldamento"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.modello);
        Fissa f;
        ASSERT_EQ(Valuta(c.modello, c.modo), "ok");
        const auto unita = Prova::Letta();
        const double corrente = RisultatiUnita.Corrente_compr;

        // The same circuits solved by hand.
        Prepara(c.modello, c.modo);
        auto& m = DatiMacchina;
        auto& s = StatoCiclo;
        const bool acqua = std::string(c.modo) == "Raffreddamento";
        m.N_compressori = m.N_compressori / 2;
        if (acqua) {
            m.Num_Evaporatori = 1;
        } else {
            s.Num_Evaporatori_calc = 1;
            m.Portata_aria_ev = m.Portata_aria_ev / m.NumCondensatoriCircuito;
            m.NumCondensatoriCircuito = m.NumCondensatoriCircuito / 2;
        }
        double frigo = 0, assorbita = 0, termica = 0, correnti = 0;
        for (int circuito = 1; circuito <= 2; ++circuito) {
            const auto& comp = circuito == 1 ? Compressore1 : Compressore2;
            if (acqua) {
                Mod_main::LeggiPiastre(m.Id_Evaporatore1);
                Mod_main::LeggiPiastre(m.Id_Condensatore);
            } else {
                m.Num_piastre_Condens = circuito == 1 ? m.Num_Piastre1 : m.Num_Piastre2;
                const std::string piastra = circuito == 1 ? m.Id_Evaporatore1 : m.Id_Evaporatore2;
                Mod_main::LeggiPiastreEvap(piastra);
                Mod_main::LeggiPiastreCond(piastra);
                Mod_main::LeggiBatteriaEvaporatore(m.Id_Condensatore);
            }
            if (circuito == 1)
                Mod_main::LeggiCompressore1(m.Id_Compr1);
            else
                Mod_main::LeggiCompressore2(m.Id_Compr2);
            if (acqua)
                Mod_main::ACQUAACQUA(1, comp.TC_Min, comp.TC_Max, comp.TE_Min, comp.TE_Max, comp.TcNominale,
                                     comp.SottorafNominale, comp.PtFr, comp.PtAs, comp.CrAs, comp.PolInt,
                                     m.Num_Piastre1, m.Num_piastre_Condens);
            else
                Mod_main::POMPADICAL(1, comp.TC_Min, comp.TC_Max, comp.TE_Min, comp.TE_Max, comp.TcNominale,
                                     comp.SottorafNominale, comp.PtFr, comp.PtAs, comp.CrAs, comp.PolInt,
                                     m.Num_Piastre1);
            const auto& r = RisultatiUnita;
            frigo += r.Pot_frig;
            assorbita += r.Pot_ass;
            termica += r.Pot_frig + 0.95 * r.Pot_ass;
            correnti += r.Corrente_compr;
        }
        EXPECT_TRUE(Registro().empty());
        EXPECT_EQ(unita.te, s.Te_calc);
        EXPECT_EQ(unita.tc, s.Tc_calc);
        EXPECT_NEAR(corrente, correnti, 1e-4 * correnti);
        if (acqua) {  // cooling correction 1
            EXPECT_NEAR(unita.frigo, frigo, 1e-5 * frigo);
            EXPECT_NEAR(unita.assorbita, assorbita, 1e-5 * assorbita);
            EXPECT_NEAR(unita.termica, termica, 1e-5 * termica);
        } else {  // the heating correction of KQV: on the cooling capacity
            EXPECT_NEAR(unita.frigo, frigo * 0.97, 1e-5 * frigo);
            EXPECT_NEAR(unita.assorbita, assorbita * 1.02, 1e-5 * assorbita);
            EXPECT_NEAR(unita.termica, frigo * 0.97 + 0.95 * assorbita * 1.02, 1e-5 * termica);
        }
    }
}

// In heating a water-to-water unit with one compressor model exchanges the
// plate counts of its two exchangers; a unit with two models keeps them;
// the hot-water and combined dispatchers condense with the hot-water
// exchanger's count.
TEST(HeatPumpDispatch, PlateCountsOfEachMode) {
    struct Caso {
        const char* modello;
        const char* modo;
        double piastre1, piastre2, piastreCondens;
    } casi[] = {
        {"QWA 25 H", "Raffreddamento", 40, 0, 44},
        {"QWA 25 H", "Riscaldamento", 44, 40, 40},
        {"QWA 55 H", "Riscaldamento", 44, 0, 48},
        {"QWP 25", "Riscaldamento", 40, 44, 44},
        {"QWP 25", "ACS", 44, 0, 40},
        {"QWP 25", "Raffreddamento_Riscaldamento", 44, 0, 40},
        {"QWP 55", "ACS", 44, 0, 40},
        {"QYA 35", "Raffreddamento_ACS", 60, 0, 84},
        {"QYA 50", "Raffreddamento_Riscaldamento", 42, 0, 60},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.modello) + " " + c.modo);
        Fissa f;
        ASSERT_EQ(Valuta(c.modello, c.modo), "ok");
        EXPECT_EQ(double(DatiMacchina.Num_Piastre1), c.piastre1);
        EXPECT_EQ(double(DatiMacchina.Num_Piastre2), c.piastre2);
        EXPECT_EQ(double(DatiMacchina.Num_piastre_Condens), c.piastreCondens);
    }
}

// The plate records each dispatcher reads: the water-to-water dispatchers
// one record for the exchanger that evaporates and one for the one that
// condenses (the older reader keeps one record, the condenser's); the
// heat-pump dispatcher both newer records of its condenser plate; the
// hot-water heat pump only the condenser record of the hot-water exchanger.
TEST(HeatPumpDispatch, PlateRecordsEachDispatcherReads) {
    struct Caso {
        const char* modello;
        const char* modo;
        std::function<void()> dispatcher;
        const char *evaporatore, *condensatore, *scambiatore2, *note;
        double evapNuova, condNuova, vecchia;  // Area_Pias of each record afterwards
    } casi[] = {
        {"QWA 25", "Raffreddamento", [] { Mod_main::CalcolaAcquaAcqua(""); }, "PXD-30", "PXD-60", "n",
         "nuovo", 0.055, 0.115, -1},
        {"QWA 25", "Raffreddamento", [] { Mod_main::CalcolaAcquaAcqua(""); }, "PXD-30", "PXW-60", "n",
         "standard", -1, -1, 0.115},
        {"QWP 25", "ACS", [] { Mod_main::CalcolaAcquaAcquaACS(""); }, "PXD-30", "PXD-60", "PXD-30", "nuovo",
         0.115, 0.055, -1},
        {"QWP 25", "Raffreddamento_Riscaldamento", [] { Mod_main::CalcolaModoCombinato(""); }, "PXD-60",
         "PXD-30", "PXD-30", "nuovo", 0.115, 0.055, -1},
        {"QXA 20 H", "Riscaldamento", [] { Mod_main::CalcolaPompaDiCalore(""); }, "PXD-60", "CND-20",
         "PXD-30", "nuovo", 0.115, 0.115, -1},
        {"QYA 35", "ACS", [] { Mod_main::CalcolaAriaAcquaACS(""); }, "PXD-60", "CND-35", "PXD-30", "nuovo",
         -1, 0.055, -1},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.modello) + " " + c.modo + " " + c.note);
        Fissa f;
        Prepara(c.modello, c.modo);
        auto& m = DatiMacchina;
        m.Id_Evaporatore1 = c.evaporatore;
        m.Id_Condensatore = c.condensatore;
        m.Id_Scambiatore2 = c.scambiatore2;
        m.Note = c.note;
        for (auto* p : {&Piastra, &PiastraEvapNuova, &PiastraCondNuova}) p->Area_Pias = -1;
        c.dispatcher();
        EXPECT_FLOAT_EQ(PiastraEvapNuova.Area_Pias.Value(), float(c.evapNuova));
        EXPECT_FLOAT_EQ(PiastraCondNuova.Area_Pias.Value(), float(c.condNuova));
        EXPECT_FLOAT_EQ(Piastra.Area_Pias.Value(), float(c.vecchia));
    }
}

// The flow arrangement of the plates follows the version: parallel flow for
// the heat-pump version, counterflow otherwise; the heat-pump dispatchers
// leave it as they find it. The condenser of the older plate data rates 70 %
// in parallel flow, so the same unit condenses warmer.
TEST(HeatPumpDispatch, FlowArrangementFollowsTheVersion) {
    struct Caso {
        const char* modello;
        const char* modo;
        double pdc;
        const char* atteso;
    } casi[] = {
        {"QWA 70", "Raffreddamento", 0, "controcorrente"},
        {"QWA 70", "Raffreddamento", -1, "equicorrente"},
        {"QWP 25", "ACS", 0, "controcorrente"},
        {"QYA 35", "Raffreddamento_Riscaldamento", 0, "controcorrente"},
        {"QXA 20 H", "Riscaldamento", -1, "as found"},
        {"QKV 20 H", "Riscaldamento", -1, "as found"},
    };
    double tcContro = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.modello) + " " + std::to_string(c.pdc));
        Fissa f;
        ControlloCalcolo.Disposizione_flussi = "as found";
        Prova::CondizioniDelModo(c.modello, c.modo);
        Prova::Seleziona(Prova::FamigliaDi(c.modello));
        SelezioneCorrente.FlagPDC = c.pdc;
        ASSERT_EQ(Prova::Valuta(c.modello, c.modo), "ok");
        EXPECT_EQ(ControlloCalcolo.Disposizione_flussi, c.atteso);
        if (std::string(c.modello) == "QWA 70") {
            if (c.pdc == 0)
                tcContro = StatoCiclo.Tc_calc;
            else
                EXPECT_GT(StatoCiclo.Tc_calc, tcContro + 1);
        }
    }
}

// FlagRiscaldamento is set by the water-to-water dispatchers in the modes
// that have a water side and kept until the next of them: an air-source heat
// pump rated after a water-to-water heating run neither caps its condenser
// drop at 180 kPa nor reports "001"; after a cooling run it does both.
TEST(HeatPumpDispatch, HeatingFlagPersistsIntoTheNextCalculation) {
    Fissa f;
    ASSERT_EQ(Valuta("QWA 25 H", "Riscaldamento"), "ok");
    EXPECT_EQ(ControlloCalcolo.FlagRiscaldamento, -1);
    // A mode without a water side leaves it alone.
    ASSERT_EQ(Valuta("QWA 25", "Raffreddamento_ACS"), "ok");
    EXPECT_EQ(ControlloCalcolo.FlagRiscaldamento, -1);

    // A condenser water range of 1 K: five times the nominal flow.
    auto pompaDiCalore = [] {
        Prova::AriaAcqua(7, 87, 40, 41);
        return Prova::ValutaModello("QXA 20 H", "Riscaldamento");
    };
    ASSERT_EQ(pompaDiCalore(), "ok");
    EXPECT_FALSE(HaCodice("DP_WATER_CN", "001"));
    EXPECT_GT(RisultatiIdraulici.DP_acqua_cn, 180);
    EXPECT_GT(RisultatiIdraulici.DP_reale_cn, 180);

    ASSERT_EQ(Valuta("QWA 25", "Raffreddamento"), "ok");
    EXPECT_EQ(ControlloCalcolo.FlagRiscaldamento, 0);
    ASSERT_EQ(pompaDiCalore(), "ok");  // "001" is a warning only
    EXPECT_TRUE(HaCodice("DP_WATER_CN", "001"));
    EXPECT_TRUE(HaCodice("DP_WATER_REALE_CN", "001"));
    EXPECT_EQ(double(RisultatiIdraulici.DP_acqua_cn), 180.0);
    EXPECT_EQ(double(RisultatiIdraulici.DP_reale_cn), 180.0);
}

// The heating correction by family: the six families whose correction
// applies to the cooling capacity (the heat following), and every other
// family, whose correction applies to the heat (the cooling capacity
// following). Family codes are compared exactly.
TEST(HeatPumpDispatch, HeatingCorrectionByFamily) {
    struct Caso {
        const char* famiglia;
        bool frigorifera;
    } casi[] = {{"FQT", true},   {"KQV", true},  {"WOJ", true},  {"OBRU-DC", true}, {"DYQ", true},
                {"WUNKO", true}, {"QXA", false}, {"QWA", false}, {"kqv", false},    {"OBRU", false}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.famiglia);
        Fissa f;
        SelezioneCorrente.IdFamiglia = c.famiglia;
        EXPECT_EQ(Mod_main::CorrezioneSullaResaFrigorifera(c.famiglia), c.frigorifera);
        auto& r = RisultatiUnita;
        r.Pot_frig = 30000;
        r.Pot_ass = 10000;
        r.Pot_term = 39500;
        DatiMacchina.Coeff_Pot_frigH = 0.9;
        DatiMacchina.Coeff_Pot_assH = 1.1;
        Mod_main::CorrezioneRiscaldamento();
        EXPECT_FLOAT_EQ(r.Pot_ass.Value(), 11000.0f);
        if (c.frigorifera) {
            EXPECT_FLOAT_EQ(r.Pot_frig.Value(), 27000.0f);
            EXPECT_FLOAT_EQ(r.Pot_term.Value(), 27000.0f + 0.95f * 11000.0f);
        } else {
            EXPECT_FLOAT_EQ(r.Pot_term.Value(), 35550.0f);
            EXPECT_FLOAT_EQ(r.Pot_frig.Value(), 35550.0f - 0.95f * 11000.0f);
        }
    }
}

// The same through the dispatchers: the sample R407C heat pumps (KQV, a
// listed family) and the water-to-water heat pumps (QWA, unlisted), against
// the same unit rated with coefficients 1. The water flows before the
// correction are those of the uncorrected heat; the corrected water side
// follows the corrected heat.
TEST(HeatPumpDispatch, HeatingCorrectionOfTheSampleFamilies) {
    struct Caso {
        const char* modello;
        std::function<void()> dispatcher;
        double frigH, assH;
        bool frigorifera;
    } casi[] = {
        {"QKV 20 H", [] { Mod_main::CalcolaPompaDiCalore(""); }, 0.97, 1.02, true},
        {"QWA 25 H", [] { Mod_main::CalcolaAcquaAcqua(""); }, 0.98, 1.02, false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.modello);
        Fissa f;
        Prepara(c.modello, "Riscaldamento");
        EXPECT_FLOAT_EQ(DatiMacchina.Coeff_Pot_frigH.Value(), float(c.frigH));
        EXPECT_FLOAT_EQ(DatiMacchina.Coeff_Pot_assH.Value(), float(c.assH));
        DatiMacchina.Coeff_Pot_frigH = 1;
        DatiMacchina.Coeff_Pot_assH = 1;
        c.dispatcher();
        const auto grezza = Prova::Letta();

        ASSERT_EQ(Valuta(c.modello, "Riscaldamento"), "ok");
        const auto corretta = Prova::Letta();
        EXPECT_FLOAT_EQ(float(corretta.assorbita), float(grezza.assorbita * c.assH));
        if (c.frigorifera) {
            EXPECT_FLOAT_EQ(float(corretta.frigo), float(grezza.frigo * c.frigH));
            EXPECT_NEAR(corretta.termica, corretta.frigo + 0.95 * corretta.assorbita, 0.01);
        } else {
            EXPECT_FLOAT_EQ(float(corretta.termica), float(grezza.termica * c.frigH));
            EXPECT_NEAR(corretta.frigo, corretta.termica - 0.95 * corretta.assorbita, 0.01);
        }
        EXPECT_FLOAT_EQ(float(corretta.input), float(corretta.assorbita * DatiCompressoreComuni.Coeff_Input));
        EXPECT_EQ(corretta.portataRealeCn, grezza.portataRealeCn);
        EXPECT_EQ(corretta.dpRealeCn, grezza.dpRealeCn);
        EXPECT_NEAR(corretta.portataCn / grezza.portataCn, corretta.termica / grezza.termica, 1e-4);
    }
}

// The water sides of each mode: both sides from the duties found and from
// the corrected duties where the mode has them (cooling, heating, the
// combined modes, hot water); the condenser side only for the air-source
// heat pumps; none in the other modes of a water-to-water unit.
TEST(HeatPumpDispatch, WaterSidesOfEachMode) {
    struct Caso {
        const char* modello;
        const char* modo;
        bool evaporatore, condensatore;
        int flag;  // FlagRiscaldamento afterwards; 7 = as found
    } casi[] = {
        {"QWA 25", "Raffreddamento", true, true, 0},
        {"QWA 25 H", "Riscaldamento", true, true, -1},
        {"QWA 25", "ACS", false, false, 7},
        {"QWA 25", "Raffreddamento_Riscaldamento", false, false, 7},
        {"QWP 25", "ACS", true, true, -1},
        {"QWP 25", "Raffreddamento_Riscaldamento", true, true, 0},
        {"QWP 25", "Raffreddamento_ACS", true, true, 0},
        {"QYA 35", "Raffreddamento_Riscaldamento", true, true, 0},
        {"QYA 35", "ACS", false, true, 7},
        {"QXA 20 H", "Riscaldamento", false, true, 7},
    };
    const Single sentinella = 1234.5;
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.modello) + " " + c.modo);
        Fissa f;
        auto& h = RisultatiIdraulici;
        for (auto* v : {&h.Portata_reale_ev, &h.DP_reale_ev, &h.Portata_acqua_ev, &h.DP_acqua_ev,
                        &h.Portata_reale_cn, &h.DP_reale_cn, &h.Portata_acqua_cn, &h.DP_acqua_cn})
            *v = sentinella;
        RisultatiUnita.Pot_ass_input = sentinella;
        ControlloCalcolo.FlagRiscaldamento = 7;
        ASSERT_EQ(Valuta(c.modello, c.modo), "ok");
        const auto& r = RisultatiUnita;
        const auto& k = CondizioniCalcolo;
        EXPECT_EQ(ControlloCalcolo.FlagRiscaldamento, c.flag);
        // A water flow of the duty over its range, about 0.86 / 3600 l/s per W and K.
        auto circa = [](double portata, double potenza, double salto) {
            EXPECT_NEAR(portata, potenza * 0.86 / salto / 3600, 0.02 * portata);
        };
        if (c.evaporatore) {
            circa(h.Portata_acqua_ev, r.Pot_frig, k.Tw_in_ev - k.Tw_out_ev);
            // Before the correction (a few per cent for the QWA heat pumps).
            EXPECT_NEAR(h.Portata_reale_ev, h.Portata_acqua_ev, 0.05 * h.Portata_acqua_ev);
            EXPECT_GT(h.DP_acqua_ev, 5);
            EXPECT_LT(h.DP_acqua_ev, 180);
        } else {
            // (Portata_acqua_ev is the plate models' working flow.)
            EXPECT_EQ(h.Portata_reale_ev, sentinella);
            EXPECT_EQ(h.DP_reale_ev, sentinella);
            EXPECT_EQ(h.DP_acqua_ev, sentinella);
        }
        if (c.condensatore) {
            circa(h.Portata_acqua_cn, r.Pot_term, k.Tw_out_cn - k.Tw_in_cn);
            EXPECT_GT(h.DP_acqua_cn, 5);
            EXPECT_LT(h.DP_acqua_cn, 180);
            EXPECT_NEAR(h.Portata_reale_cn, h.Portata_acqua_cn, 0.05 * h.Portata_acqua_cn);
            EXPECT_FLOAT_EQ(r.Pot_ass_input.Value(), r.Pot_ass.Value() * DatiCompressoreComuni.Coeff_Input);
        } else {
            EXPECT_EQ(h.Portata_reale_cn, sentinella);
            EXPECT_EQ(h.Portata_acqua_cn, sentinella);
            EXPECT_EQ(r.Pot_ass_input, sentinella);
        }
    }
}

// Two compressor models with an evaporator count that no branch computes
// (neither 1 nor 2): the results are 0 and the model is reported as failed
// under the dispatcher's name, never shown with the figures of the model
// computed before it.
TEST(HeatPumpDispatch, AnArrangementNoBranchComputesFails) {
    struct Caso {
        const char* modello;
        const char* modo;
        const char* funzione;
        std::function<void()> dispatcher;
        std::function<void()> guasto;
    } casi[] = {
        {"QWA 55", "Raffreddamento", "CalcolaAcquaAcqua", [] { Mod_main::CalcolaAcquaAcqua(""); },
         [] { DatiMacchina.Num_Evaporatori = 3; }},
        {"QWP 55", "ACS", "CalcolaAcquaAcquaACS", [] { Mod_main::CalcolaAcquaAcquaACS(""); },
         [] { DatiMacchina.Num_Evaporatori = 0; }},
        {"QYA 50", "Raffreddamento_Riscaldamento", "CalcolaModoCombinato",
         [] { Mod_main::CalcolaModoCombinato(""); }, [] { DatiMacchina.Num_Evaporatori = 4; }},
        {"QXA 50 H", "Riscaldamento", "CalcolaPompaDiCalore", [] { Mod_main::CalcolaPompaDiCalore(""); },
         [] { StatoCiclo.Num_Evaporatori_calc = 3; }},
        {"QYA 50", "ACS", "CalcolaAriaAcquaACS", [] { Mod_main::CalcolaAriaAcquaACS(""); },
         [] { StatoCiclo.Num_Evaporatori_calc = 0; }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.funzione);
        Fissa f;
        ASSERT_EQ(Valuta(c.modello, c.modo), "ok");  // figures of a computed model first
        Mod_main::SvuotaErrori();
        Prepara(c.modello, c.modo);
        c.guasto();
        c.dispatcher();
        const auto& r = RisultatiUnita;
        for (double v : {double(r.Pot_frig), double(r.Pot_ass), double(r.Pot_term), double(r.Pot_ass_input),
                         double(r.Corrente_compr)})
            EXPECT_EQ(v, 0.0);
        const auto righe = Registro();
        ASSERT_EQ(righe.size(), 1u);
        EXPECT_EQ(righe[0].funzione, c.funzione);
        EXPECT_EQ(righe[0].codice, "006");
        EXPECT_TRUE(Mod_main::ModelloConErroreBloccante(c.modello));
    }
}

// Both compressors of a model with two compressor models go through the
// envelope check: with their condensing limit lowered below the operating
// point, each logs "003" and adds string 60 to the warnings list.
TEST(HeatPumpDispatch, BothCompressorsAreCheckedAgainstTheirEnvelope) {
    struct Caso {
        const char* modello;
        const char* modo;
    } casi[] = {{"QWA 55", "Raffreddamento"}, {"QWA 70", "Raffreddamento"}, {"QXA 50 H", "Riscaldamento"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.modello);
        Fissa f;
        auto& db = Connessioni::Dati();
        db.Execute("UPDATE Compressori SET Tc_1 = 10, Tc_2 = 30, Tc_3 = 30 WHERE ID_Compr IN (?, ?, ?, ?)",
                   {"SCR-22", "SCR-28", "SCR-40", "SCH-28"});
        db.Execute("UPDATE Compressori SET Tc_1 = 10, Tc_2 = 30, Tc_3 = 30 WHERE ID_Compr = ?", {"SCH-22"});
        EXPECT_EQ(Valuta(c.modello, c.modo), "failed");
        EXPECT_TRUE(HaCodice("CONTROLLO_CP", "003"));
        EXPECT_EQ(Ui::Finestre().ListItems("frmDettaglio.lstErrore").size(), 2u);
    }
}

// The probe's "rate" calls the dispatcher of the machine type and mode, as
// the selection run does: with the sample records changed so that no branch
// computes them (two compressor models over three evaporators), each
// dispatcher reports the model under its own name.
TEST(HeatPumpDispatch, RateChoosesTheDispatcherOfTypeAndMode) {
    struct Caso {
        const char* modello;
        const char* modo;
        const char* dispatcher;
    } casi[] = {
        {"QWA 55", "Raffreddamento", "CalcolaAcquaAcqua"},
        {"QWA 55", "Riscaldamento", "CalcolaAcquaAcqua"},
        {"QWA 55", "Raffreddamento_Riscaldamento", "CalcolaAcquaAcqua"},
        {"QWA 55", "Raffreddamento_ACS", "CalcolaAcquaAcqua"},
        {"QWA 55", "ACS", "CalcolaAcquaAcqua"},
        {"QWP 55", "Raffreddamento", "CalcolaAcquaAcqua"},
        {"QWP 55", "Riscaldamento", "CalcolaAcquaAcqua"},
        {"QWP 55", "Raffreddamento_Riscaldamento", "CalcolaModoCombinato"},
        {"QWP 55", "Raffreddamento_ACS", "CalcolaModoCombinato"},
        {"QWP 55", "ACS", "CalcolaAcquaAcquaACS"},
        {"QYA 50", "Riscaldamento", "CalcolaPompaDiCalore"},
        {"QYA 50", "Raffreddamento_Riscaldamento", "CalcolaModoCombinato"},
        {"QYA 50", "Raffreddamento_ACS", "CalcolaModoCombinato"},
        {"QYA 50", "ACS", "CalcolaAriaAcquaACS"},
        {"QKV 40 H", "Riscaldamento", "CalcolaPompaDiCalore"},
        {"QXA 50 H", "Riscaldamento", "CalcolaPompaDiCalore"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.modello) + " " + c.modo);
        Fissa f;
        Connessioni::Dati().Execute("UPDATE Macchine SET Num_Evaporatori = 3 WHERE Macchina = ?",
                                    {c.modello});
        EXPECT_EQ(Valuta(c.modello, c.modo), "failed");
        const auto righe = Registro();
        ASSERT_EQ(righe.size(), 1u);
        EXPECT_EQ(righe[0].funzione, c.dispatcher);
        EXPECT_EQ(righe[0].codice, "006");
    }
}
