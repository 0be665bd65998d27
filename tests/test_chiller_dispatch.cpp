// The chiller dispatchers on the sample models: the branch each arrangement
// takes, the records each reads, the remote-condenser families, the screw
// paths, the correction coefficients and the two water sides.
#include <gtest/gtest.h>

#include <cmath>

#include "common/CondizioniBatteriaAcqua.h"
#include "common/ControlloCalcolo.h"
#include "common/DatiBatteria.h"
#include "common/DatiCompressore.h"
#include "common/DatiCondRemoto.h"
#include "common/DatiPiastra.h"
#include "common/ParzialiCompressori.h"
#include "components/circuito_acqua.h"
#include "components/coils.h"
#include "components/cond_remoto.h"
#include "data/coil_plate_records.h"
#include "data/compressor_records.h"
#include "solvers/calcola_chiller.h"
#include "solvers/chiller.h"
#include "tests/chiller_support.h"
#include "tests/strings_support.h"
#include "tests/support.h"

namespace {

using Prova::Lette;
using Prova::PreparaModello;
using Prova::Registro;
using Prova::SelezioneChiller;
using Prova::Valuta;

struct Fissa {
    Prova::CartellaTemporanea cartella;
    Fissa() { Prova::StringheDiProva(); }
};

// Values no sample record holds, to tell a record that was not read.
void Sentinelle() {
    for (auto* p : {&Piastra, &PiastraEvapNuova, &PiastraCondNuova}) p->Area_Pias = 123.25;
    BatteriaCondensatore.Lunghezza = 123.25;
    DatiCondRemoto.A_cn_rem = 123.25;
}

// The exchangers and compressors of one pair of circuits, read as the
// dispatcher reads them (newer plate data, finned-coil condenser).
void LeggiCoppia(const std::string& evaporatore, const std::string& condensatore, const std::string& c1,
                 const std::string& c2) {
    Mod_main::LeggiPiastreEvap(evaporatore);
    Mod_main::LeggiPiastreCond(evaporatore);
    Mod_main::LeggiBatteriaCondensatore(condensatore);
    Mod_main::LeggiCompressore1(c1);
    Mod_main::LeggiCompressore2(c2);
}

void EseguiA(bool seconda, Single& piastre) {
    const auto& a = Compressore1;
    const auto& b = Compressore2;
    (seconda ? Mod_main::CHILLER_A2 : Mod_main::CHILLER_A)(
        1, a.TC_Min, a.TC_Max, a.TE_Min, a.TE_Max, a.TcNominale, a.SottorafNominale, a.PtFr, a.PtAs, a.PolInt,
        b.TcNominale, b.SottorafNominale, b.PtFr, b.PtAs, b.PolInt, a.CrAs, b.CrAs, piastre);
}

void EseguiChiller(const TDatiCompressore& c, Single& piastre) {
    Mod_main::CHILLER(1, c.TC_Min, c.TC_Max, c.TE_Min, c.TE_Max, c.TcNominale, c.SottorafNominale, c.PtFr,
                      c.PtAs, c.CrAs, c.PolInt, piastre);
}

}  // namespace

// What each arrangement leaves in the machine record and the partial
// results: A one compressor model, B four circuits, C two evaporators each
// with its compressor model, D one evaporator with two.
TEST(ChillerDispatch, EachArrangementTakesItsBranch) {
    struct Caso {
        const char* famiglia;
        const char* modello;
        char ramo;
        double evaporatori, compressori, condensatoriCircuito, ariaDopo;
        bool parziali;
    } casi[] = {
        {"QXA", "QXA 20", 'A', 1, 1, 1, 7800, false},
        {"QXA", "QXA 150", 'B', 2, 4, 2, 29000 + 29000, true},
        {"QXB", "QXB 95", 'C', 2, 1, 1, 43000, false},
        {"QXA", "QXA 50", 'D', 1, 2, 1, 19500, true},
    };
    for (const auto& c : casi) {
        Fissa f;
        SelezioneChiller(c.famiglia);
        ASSERT_EQ(Valuta(c.modello), "ok") << c.modello;
        EXPECT_TRUE(Registro().empty()) << c.modello;
        const auto& m = DatiMacchina;
        EXPECT_EQ(double(m.Num_Evaporatori), c.evaporatori) << c.ramo;
        EXPECT_EQ(double(m.N_compressori), c.compressori) << c.ramo;
        EXPECT_EQ(double(m.NumCondensatoriCircuito), c.condensatoriCircuito) << c.ramo;
        EXPECT_EQ(double(m.Portata_aria_cn), c.ariaDopo) << c.ramo;
        EXPECT_EQ(ParzialiCompressori.Pot_frig_1 != 0, c.parziali) << c.ramo;
        EXPECT_EQ(double(CondizioniBatteriaAcqua.Num_batterie), double(m.Num_Condensatori));
    }
}

// Four circuits: two solves on the two pairs, each with its own evaporator,
// condenser and compressors; the sums, and Tc and Te of the second pair.
TEST(ChillerDispatch, FourCircuitsSumTheTwoPairs) {
    Fissa f;
    SelezioneChiller("QXA");
    ASSERT_EQ(Valuta("QXA 150"), "ok");
    auto unita = Lette();
    double corrente = RisultatiUnita.Corrente_compr;

    PreparaModello("QXA 150");
    auto& m = DatiMacchina;
    LeggiCoppia(m.Id_Evaporatore1, m.Id_Condensatore, m.Id_Compr1, m.Id_Compr2);
    EseguiA(false, m.Num_Piastre1);
    auto prima = Lette();
    double corrente1 = RisultatiUnita.Corrente_compr;
    LeggiCoppia(m.Id_Evaporatore2, m.Id_Condensatore_02, m.Id_Compr3, m.Id_Compr4);
    EseguiA(true, m.Num_Piastre2);
    auto seconda = Lette();

    EXPECT_EQ(unita.tc, seconda.tc);
    EXPECT_EQ(unita.te, seconda.te);
    EXPECT_FLOAT_EQ(unita.frigo, float(Single(prima.frigo + seconda.frigo)) * float(m.Coeff_Pot_frig));
    EXPECT_FLOAT_EQ(unita.assorbita,
                    float(Single(prima.assorbita + seconda.assorbita)) * float(m.Coeff_Pot_ass));
    EXPECT_FLOAT_EQ(float(corrente), float(corrente1 + RisultatiUnita.Corrente_compr));
    // The second pair starts its condensing bracket at TC_Min, not at the air.
    EXPECT_GT(seconda.tc, 25.0);
}

// Two evaporators with a compressor model each: two solves with half the
// compressors and half the condensers, the second with compressor 2.
TEST(ChillerDispatch, TwoEvaporatorsAreSolvedAsTwoHalves) {
    Fissa f;
    SelezioneChiller("QXB");
    ASSERT_EQ(Valuta("QXB 95"), "ok");
    auto unita = Lette();

    PreparaModello("QXB 95");
    auto& m = DatiMacchina;
    m.Num_Evaporatori = 1;
    m.N_compressori = 1;
    m.Portata_aria_cn = m.Portata_aria_cn / 2;
    m.NumCondensatoriCircuito = 1;
    Mod_main::LeggiPiastreEvap(m.Id_Evaporatore1);
    Mod_main::LeggiPiastreCond(m.Id_Evaporatore1);
    Mod_main::LeggiBatteriaCondensatore(m.Id_Condensatore);
    Mod_main::LeggiCompressore1(m.Id_Compr1);
    EseguiChiller(Compressore1, m.Num_Piastre1);
    auto prima = Lette();
    Mod_main::LeggiPiastreEvap(m.Id_Evaporatore2);
    Mod_main::LeggiPiastreCond(m.Id_Evaporatore2);
    Mod_main::LeggiCompressore2(m.Id_Compr2);
    EseguiChiller(Compressore2, m.Num_Piastre2);
    auto seconda = Lette();

    EXPECT_EQ(unita.tc, seconda.tc);
    EXPECT_EQ(unita.te, seconda.te);
    EXPECT_FLOAT_EQ(unita.frigo, float(Single(prima.frigo + seconda.frigo)) * float(m.Coeff_Pot_frig));
    EXPECT_GT(seconda.frigo, prima.frigo);  // the larger compressor of the second half
}

// Which plate readers each evaporator takes: none for a shell-and-tube
// evaporator, both newer readers for the newer plate data, the older reader
// for the screw family whatever its data.
TEST(ChillerDispatch, PlateRecordsByEvaporator) {
    struct Caso {
        const char* famiglia;
        const char* modello;
        bool vecchia, evapNuova, condNuova;
    } casi[] = {
        {"QXA", "QXA 20", false, true, true},
        {"QXV", "QXV 350", false, false, false},
        {"QXV", "QXV 180", true, false, false},
    };
    for (const auto& c : casi) {
        Fissa f;
        SelezioneChiller(c.famiglia);
        Sentinelle();
        ASSERT_EQ(Valuta(c.modello), "ok") << c.modello;
        EXPECT_EQ(Piastra.Area_Pias != Single(123.25), c.vecchia) << c.modello;
        EXPECT_EQ(PiastraEvapNuova.Area_Pias != Single(123.25), c.evapNuova) << c.modello;
        EXPECT_EQ(PiastraCondNuova.Area_Pias != Single(123.25), c.condNuova) << c.modello;
        EXPECT_NE(BatteriaCondensatore.Lunghezza, Single(123.25)) << c.modello;
    }
    // The air-cooled dispatcher with a shell-and-tube evaporator reads no
    // plate either.
    Fissa f;
    SelezioneChiller("QXA");
    PreparaModello("QXV 350");
    Sentinelle();
    Mod_main::CalcolaChiller("QXV 350");
    EXPECT_TRUE(Registro().empty());
    for (auto* p : {&Piastra, &PiastraEvapNuova, &PiastraCondNuova}) EXPECT_EQ(p->Area_Pias, Single(123.25));
    EXPECT_GT(double(RisultatiUnita.Pot_frig), 300000.0);
}

// The remote-condenser families read the remote condenser of Id_Condensatore
// and no coil; the condenser capacity is the remote condenser's law, scaled
// by the condensers of the circuit.
TEST(ChillerDispatch, RemoteCondenserFamilies) {
    struct Caso {
        const char* modello;
        double a, b;
    } casi[] = {{"QXDCL 20", 2.1, 0.3}, {"QXDCL 40", 3.7, 0.5}, {"QXDCL 65", 6.1, 0.8}};
    for (const auto& c : casi) {
        Fissa f;
        SelezioneChiller("QXDCL");
        Sentinelle();
        ASSERT_EQ(Valuta(c.modello), "ok") << c.modello;
        EXPECT_FLOAT_EQ(DatiCondRemoto.A_cn_rem, float(c.a));
        EXPECT_FLOAT_EQ(DatiCondRemoto.B_cn_rem, float(c.b));
        EXPECT_EQ(BatteriaCondensatore.Lunghezza, Single(123.25));
        // One remote condenser per unit: its law at the solution balances the
        // heat of the whole unit.
        Single q = 1000 * (c.b + c.a * (StatoCiclo.Tc_calc - 35.0));
        double legge = double(q) - double(q) / 100 * 5;
        EXPECT_NEAR(double(StatoCiclo.Pot_cond), legge, legge * 1e-6) << c.modello;
        double termica = double(RisultatiUnita.Pot_frig) + 0.95 * double(RisultatiUnita.Pot_ass);
        EXPECT_LE(std::fabs(legge - termica) / termica, 0.011) << c.modello;
    }
}

// The screw dispatcher: the evaporator kind, no envelope check and no water
// side before the coefficients; a plate model with a second compressor model
// is not computed and is shown as failed.
TEST(ChillerDispatch, ScrewPaths) {
    struct Caso {
        const char* modello;
        int fascio;
    } casi[] = {{"QXV 350", -1}, {"QXV 420", -1}, {"QXV 180", 0}};
    for (const auto& c : casi) {
        Fissa f;
        SelezioneChiller("QXV");
        RisultatiIdraulici.Portata_reale_ev = 12.5;
        RisultatiIdraulici.DP_reale_ev = 12.5;
        ASSERT_EQ(Valuta(c.modello), "ok") << c.modello;
        EXPECT_EQ(ControlloCalcolo.EvaporatoreFascio, c.fascio);
        EXPECT_EQ(double(RisultatiIdraulici.Portata_reale_ev), 12.5);
        EXPECT_EQ(double(RisultatiIdraulici.DP_reale_ev), 12.5);
        EXPECT_GT(double(RisultatiIdraulici.Portata_acqua_ev), 5.0);
        EXPECT_EQ(double(CondizioniBatteriaAcqua.Num_batterie), double(DatiMacchina.Num_Condensatori));
    }

    {
        // A shell-and-tube unit does not use a second compressor model.
        Fissa f;
        SelezioneChiller("QXV");
        PreparaModello("QXV 350");
        Mod_main::CalcolaChillerVite("QXV 350");
        auto uno = Lette();
        PreparaModello("QXV 350");
        DatiMacchina.Id_Compr2 = "SVW-090";
        Mod_main::CalcolaChillerVite("QXV 350");
        auto due = Lette();
        EXPECT_EQ(uno.frigo, due.frigo);
        EXPECT_EQ(uno.tc, due.tc);
        EXPECT_TRUE(Registro().empty());
    }

    Fissa f;
    SelezioneChiller("QXV");
    PreparaModello("QXV 180");
    DatiMacchina.Id_Compr2 = "SVW-175";
    auto& r = RisultatiUnita;
    r.Pot_frig = r.Pot_ass = r.Pot_term = r.Pot_ass_input = r.Corrente_compr = 5000;
    Mod_main::CalcolaChillerVite("QXV 180");
    for (double v : {double(r.Pot_frig), double(r.Pot_ass), double(r.Pot_term), double(r.Pot_ass_input),
                     double(r.Corrente_compr)})
        EXPECT_EQ(v, 0.0);
    auto righe = Registro();
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].funzione, "CalcolaChillerVite");
    EXPECT_EQ(righe[0].codice, "006");
    EXPECT_EQ(righe[0].descrizione.rfind("S900-", 0), 0u);
    EXPECT_EQ(double(CondizioniBatteriaAcqua.Num_batterie), 2.0);
}

// The water flow and drop of the duty the solver found come before the
// catalogue coefficients, those of the corrected duty after them; the
// electrical input follows the compressor's input factor.
TEST(ChillerDispatch, CorrectionCoefficientsAndBothWaterSides) {
    struct Caso {
        const char* famiglia;
        const char* modello;
        double frigo, ass;
    } casi[] = {{"QXA", "QXA 35", 0.9, 1.1}, {"QXAI", "QXAI 30", 1.0, 1.0}, {"QXA", "QXA 150", 0.95, 1.05}};
    for (const auto& c : casi) {
        Fissa f;
        SelezioneChiller(c.famiglia);
        SelezioneCorrente.FrequenzaLavoro = 50;
        PreparaModello(c.modello);
        Mod_main::CalcolaChiller(c.modello);
        auto base = Lette();
        PreparaModello(c.modello);
        DatiMacchina.Coeff_Pot_frig = c.frigo;
        DatiMacchina.Coeff_Pot_ass = c.ass;
        Mod_main::CalcolaChiller(c.modello);
        auto p = Lette();
        EXPECT_TRUE(Registro().empty()) << c.modello;
        EXPECT_FLOAT_EQ(float(p.frigo), float(Single(base.frigo * c.frigo)));
        EXPECT_FLOAT_EQ(float(p.assorbita), float(Single(base.assorbita * c.ass)));
        EXPECT_FLOAT_EQ(float(p.termica), float(Single(p.frigo + 0.95 * p.assorbita)));
        EXPECT_FLOAT_EQ(float(p.input), float(Single(p.assorbita * DatiCompressoreComuni.Coeff_Input)));
        // Uncorrected water side: the flow and drop of the solver's duty.
        EXPECT_FLOAT_EQ(float(p.portataReale), float(base.portataReale));
        EXPECT_FLOAT_EQ(float(p.dpReale), float(base.dpReale));
        // Corrected water side: the flow scales with the coefficient, the
        // drop with its power 1.8.
        EXPECT_NEAR(p.portata / p.portataReale, c.frigo, 1e-5);
        EXPECT_NEAR(p.dp / p.dpReale, std::pow(c.frigo, 1.8), 1e-4);
        EXPECT_FLOAT_EQ(float(p.portataReale), float(Mod_main::PortataAcquaEvap(Single(base.frigo))));
    }
}

// The probe's "rate" from a script: a model rated with the selection and the
// conditions set before it, "failed" when the error log holds a blocking
// report for it, and the next command going on.
TEST(ChillerDispatch, ProbeRateCommand) {
    Prova::CartellaTemporanea cartella(false);
    std::string out = Prova::EseguiSonda(cartella.Path(),
                                         "set SelezioneCorrente.TipoMacchina AW\n"
                                         "set SelezioneCorrente.IdFamiglia QXA\n"
                                         "set SelezioneCorrente.Refrigerante R410A\n"
                                         "set CondizioniCalcolo.Tw_in_ev 12\n"
                                         "set CondizioniCalcolo.Tw_out_ev 7\n"
                                         "set CondizioniCalcolo.Tsa_cn 35\n"
                                         "set CondizioniCalcolo.Ur_cn 40\n"
                                         "rate \"QXA 20\" \"Raffreddamento\"\n"
                                         "get SelezioneCorrente.ModelloCorrente\n"
                                         "get SelezioneCorrente.ModoFunzionamento\n"
                                         "log\n"
                                         "set CondizioniCalcolo.Tw_in_ev 7\n"
                                         "rate \"QXA 35\" Raffreddamento\n"
                                         "log\n"
                                         "set CondizioniCalcolo.Tw_in_ev 12\n"
                                         "rate \"QXA 50\" \"Raffreddamento\"\n");
    std::vector<std::string> righe;
    for (size_t a = 0, b; a < out.size(); a = b + 1) {
        b = out.find('\n', a);
        righe.push_back(out.substr(a, b - a));
    }
    ASSERT_EQ(righe.size(), 17u) << out;
    EXPECT_EQ(righe[7], "ok");
    EXPECT_EQ(righe[8], "QXA 20");
    EXPECT_EQ(righe[9], "Raffreddamento");
    EXPECT_EQ(righe[10], "0");
    EXPECT_EQ(righe[12], "failed");  // equal water temperatures
    EXPECT_EQ(righe[13], "1");
    EXPECT_EQ(righe[14].rfind("CalcolaEvaporatorePiastre\tQXA\tQXA 35\t006\t", 0), 0u) << righe[14];
    EXPECT_EQ(righe[16], "ok");
}

// In "Freecool" the unit is rated as a chiller and then its free-cooling
// coils take the evaporator water: once for the whole unit, or twice, on the
// two pairs' air flows, for a four-circuit unit.
TEST(ChillerDispatch, FreeCoolingCoilsAfterTheChiller) {
    struct Caso {
        const char* modello;
        double aria;
        double minimo, massimo;  // kW
    } casi[] = {{"QXAF 20", -5, 20, 30},
                {"QXAF 50", -5, 50, 75},
                {"QXAF 110", -5, 75, 100},
                {"QXAF 150", -5, 95, 135},
                {"QXAF 50", 5, 25, 37}};
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.modello) + " " + std::to_string(c.aria));
        Fissa f;
        Prova::Condizioni k;
        k.twIn = 15;
        k.twOut = 10;
        k.glic = 30;
        SelezioneChiller("QXAF", k);
        SelezioneCorrente.FlagFRC = -1;
        ASSERT_EQ(Valuta(c.modello, "Raffreddamento"), "ok");
        auto raffreddamento = Lette();
        auto& b = CondizioniBatteriaAcqua;
        b.Tsa_batt = c.aria;
        b.Tw_in_batt = 15;
        ASSERT_EQ(Valuta(c.modello, "Freecool"), "ok");
        auto p = Lette();
        // The chiller part is the cooling calculation of the same model.
        EXPECT_EQ(p.frigo, raffreddamento.frigo);
        EXPECT_EQ(p.portata, raffreddamento.portata);
        const double fc = RisultatiUnita.Pot_batt_acqua;
        EXPECT_GE(fc / 1000, c.minimo);
        EXPECT_LE(fc / 1000, c.massimo);
        EXPECT_FLOAT_EQ(b.Portata_acqua_batt, RisultatiIdraulici.Portata_acqua_ev);  // back to the whole flow
        const auto& m = DatiMacchina;
        EXPECT_EQ(double(b.Num_batterie), double(m.Num_Condensatori));
        const bool quattro = double(m.Circuiti) == 4;
        // The air flow is left as that of one coil of the last call.
        EXPECT_FLOAT_EQ(b.Portata_aria_batt,
                        float((quattro ? m.Portata_aria_cn_02 : Single(m.Portata_aria_cn)) / b.Num_batterie));
        if (quattro) {
            // Two calls on half the water each, the second on the second pair's air.
            const Single acqua = RisultatiIdraulici.Portata_acqua_ev / (2 * double(b.Num_batterie));
            double somma = 0;
            for (Single aria : {Single(m.Portata_aria_cn - m.Portata_aria_cn_02), m.Portata_aria_cn_02}) {
                b.Portata_aria_batt = aria;
                b.Portata_acqua_batt = acqua;
                Mod_main::CalcolaBatteriaFreecooling();
                somma += RisultatiUnita.Pot_batt_acqua;
            }
            EXPECT_NEAR(fc, somma, 1.0);
        }
        EXPECT_TRUE(Registro().empty());
    }
}

// The branches run with the solvers a copy of the dispatcher gives them. A
// copy that leaves a unit split over two evaporators split (one evaporator
// left in the record) goes on into the one-evaporator branch; a solver that
// could not go on ends the branches.
TEST(ChillerDispatch, BranchesWithTheSolversOfACopy) {
    struct Caso {
        const char* famiglia;
        const char* modello;
        bool riunisce;
        int uno, due;
        double evaporatori;
    } casi[] = {
        {"QXA", "QXA 20", true, 1, 0, 1},  {"QXA", "QXA 50", true, 0, 1, 1},
        {"QXA", "QXA 150", true, 0, 2, 2}, {"QXB", "QXB 95", true, 2, 0, 2},
        {"QXB", "QXB 95", false, 2, 1, 1},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.modello) + (c.riunisce ? "" : " split"));
        Fissa f;
        SelezioneChiller(c.famiglia);
        PreparaModello(c.modello);
        int uno = 0, due = 0;
        Mod_main::RamiChillerVariante v;
        v.UnModello = [&](const TDatiCompressore&, Single&) { return ++uno, true; };
        v.DueModelli = [&](bool, Single&) { return ++due, true; };
        v.RiunisceDueEvaporatori = c.riunisce;
        EXPECT_TRUE(Mod_main::RamiChiller(v));
        EXPECT_EQ(uno, c.uno);
        EXPECT_EQ(due, c.due);
        EXPECT_EQ(double(DatiMacchina.Num_Evaporatori), c.evaporatori);
    }
    Fissa f;
    SelezioneChiller("QXA");
    PreparaModello("QXA 150");
    int due = 0;
    Mod_main::RamiChillerVariante v;
    v.UnModello = [](const TDatiCompressore&, Single&) { return true; };
    v.DueModelli = [&](bool, Single&) { return ++due, false; };
    EXPECT_FALSE(Mod_main::RamiChiller(v));
    EXPECT_EQ(due, 1);  // the second pair is not solved
}
