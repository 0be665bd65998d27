// The seasonal efficiency: the weighting of the four points, the cycling and
// interpolation formulas of a part-load point against values worked by hand,
// the capacity steps of each kind of compressor, the reader of the step
// rows, the floating evaporator inlet, the variant of the chiller solvers,
// and the sample chillers (kept as regression figures).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/ComponentiCompressore.h"
#include "common/DatiCompressore.h"
#include "common/GradiniESEER.h"
#include "common/RisultatiESEER.h"
#include "common/windows_interface.h"
#include "components/circuito_acqua.h"
#include "components/plate_exchangers.h"
#include "data/coil_plate_records.h"
#include "data/compressor_records.h"
#include "solvers/calcolo_eseer.h"
#include "tests/chiller_support.h"
#include "tests/records_support.h"
#include "tests/strings_support.h"
#include "tests/support.h"

namespace {

using Prova::Registro;

// The selection of an air-cooled chiller family and the tables of its
// refrigerant, as after a computation of one of its models.
void Prepara(const std::string& famiglia, const std::string& modello) {
    Prova::StringheDiProva();
    Prova::SelezioneChiller(famiglia);
    Prova::PreparaModello(modello);
}

std::vector<std::string> Gradini() {
    return GradiniESEER.Gradini.Data;
}

}  // namespace

// 0.03, 0.33, 0.41 and 0.23 of the EER at 100, 75, 50 and 25 % load; the
// weights sum to 1; the last product is formed in single precision.
TEST(Eseer, WeightsOfTheFourPoints) {
    struct Caso {
        double e100, e75, e50, e25, eseer;
    } casi[] = {
        {3.0, 3.8, 4.5, 4.4, 0.09 + 1.254 + 1.845 + 1.012},
        {1, 0, 0, 0, 0.03},
        {0, 1, 0, 0, 0.33},
        {0, 0, 1, 0, 0.41},
        {0, 0, 0, 1, 0.23},
        {3.7, 3.7, 3.7, 3.7, 3.7},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.eseer);
        EXPECT_NEAR(Calcolo_ESEER::Pesatura(c.e100, c.e75, c.e50, c.e25), c.eseer, 2e-6);
    }
    // The last product rounded to single precision before the sum.
    const Single e100 = 3.1f, e75 = 3.9f, e50 = 4.6f, e25 = 4.3f;
    const double atteso = 0.03 * double(e100) + 0.33 * double(e75) + 0.41 * double(e50) +
                          double(Single(double(Single(0.23)) * double(e25)));
    EXPECT_EQ(Calcolo_ESEER::Pesatura(e100, e75, e50, e25), Single(atteso));
}

// A part-load point: interpolation between the previous step and the one
// that delivers less than the target; cycling of the last step when every
// step delivers the target, with the degradation coefficient 0.9.
TEST(Eseer, CyclingAndInterpolation) {
    struct Caso {
        const char* nome;
        double obiettivo, qPrec, eerPrec, qCorr, eerCorr, eer;
    } casi[] = {
        // h = (7500 - 6000) / (10000 - 6000) = 0.375: 0.375 * 3 + 0.625 * 4.2
        {"interpolation", 7500, 10000, 3, 6000, 4.2, 3.75},
        // Step 0 already short of the target: the previous slot is empty, EERc Qt / Qc.
        {"first step short", 12000, 0, 0, 10000, 3, 3.6},
        // Equal step capacities: the current step's EER.
        {"equal steps", 9000, 8000, 3, 8000, 4, 4},
        // CR = 0.5: 4 * 0.5 / (0.45 + 0.1) = 3.6363...
        {"cycling at half", 5000, 0, 0, 10000, 4, 4 * 0.5 / 0.55},
        // CR = 0.25: 4 * 0.25 / (0.225 + 0.1)
        {"cycling at a quarter", 2500, 20000, 3, 10000, 4, 4 * 0.25 / 0.325},
        // A target equal to the capacity does not stop the stepping: CR = 1.
        {"target equal to the step", 10000, 20000, 3, 10000, 4, 4},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_NEAR(Calcolo_ESEER::EERPunto(c.obiettivo, c.qPrec, c.eerPrec, c.qCorr, c.eerCorr), c.eer,
                    1e-6);
    }
    // The cycling formula against the ratio of the capacity delivered.
    for (double cr : {0.1, 0.3, 0.5, 0.9}) {
        const Single r = cr;
        EXPECT_NEAR(Calcolo_ESEER::EERPunto(cr * 10000, 0, 0, 10000, 1), double(r) / (0.9 * double(r) + 0.1),
                    1e-6);
    }
}

// A last step without capacity cannot cycle: the point is reported and its
// EER is 0.
TEST(Eseer, CyclingOfAStepWithoutCapacity) {
    Prova::CartellaTemporanea cartella;
    Prova::StringheDiProva();
    SelezioneCorrente.ModelloCorrente = "QXT 35";
    EXPECT_EQ(Calcolo_ESEER::EERPunto(0, 0, 0, 0, 0), 0);
    auto r = Registro();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].funzione, "EER_CaricoParziale");
    EXPECT_EQ(r[0].codice, "006");
}

// The capacity steps of each kind of compressor, largest first; none for a
// model with two compressor types or an unknown kind.
TEST(Eseer, CapacityStepsOfEachKind) {
    struct Caso {
        const char* nome;
        int tipo;
        const char *c1, *c2, *v1, *v2, *secondo;
        std::vector<std::string> gradini;
    } casi[] = {
        {"one compressor", 1, "", "", "", "", "a", {"P"}},
        {"two equal components", 2, "X", "X", "V1", "V2", "a", {"P", "V1"}},
        {"two different components", 2, "X", "Y", "V1", "V2", "a", {"P", "X", "Y"}},
        {"three", 3, "X", "X", "V1", "V2", "a", {"P", "V2", "V1"}},
        {"an unknown kind", 4, "X", "Y", "V1", "V2", "a", {}},
        {"two compressor types", 1, "", "", "", "", "Q", {}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        GradiniESEER.Gradini.ReDim(0, 5);
        auto& r = ComponentiCompr1;
        r.ID_Compr = "P";
        r.TipoCompressore = c.tipo;
        r.Componente1 = c.c1;
        r.Componente2 = c.c2;
        r.Versione1 = c.v1;
        r.Versione2 = c.v2;
        DatiMacchina.Id_Compr2 = c.secondo;
        Calcolo_ESEER::GradiniCompressore();
        EXPECT_EQ(Gradini(), c.gradini);
        EXPECT_EQ(GradiniESEER.Gradini.LBound, 0);
        // Each step becomes the machine's compressor, one type only.
        for (int i = 0; i < static_cast<int>(c.gradini.size()); ++i) {
            DatiMacchina.Id_Compr1 = "P";
            Calcolo_ESEER::ImpostaGradino(i);
            EXPECT_EQ(DatiMacchina.Id_Compr1, std::string(c.secondo) == "a" ? c.gradini[size_t(i)] : "P");
        }
    }
}

// The rows of the sample compressors, a Null text field read as "", and a
// compressor without a row: the message, the record unchanged; the failure
// is logged only for the first compressor, whose row gives the steps.
TEST(Eseer, RowsOfTheStepCompressors) {
    Prova::CartellaTemporanea cartella;
    Prova::StringheDiProva();
    TComponentiCompressore r;
    ASSERT_TRUE(Calcolo_ESEER::LeggiComponentiCompressore("TSC-50", r));
    EXPECT_EQ(r.ID_Compr, "TSC-50");
    EXPECT_EQ(r.TipoCompressore, 2);
    EXPECT_EQ(r.Componente1, "SCR-28");
    EXPECT_EQ(r.Componente2, "SCR-22");
    EXPECT_EQ(r.Componente3, "");
    EXPECT_EQ(r.Versione1, "");
    ASSERT_TRUE(Calcolo_ESEER::LeggiComponentiCompressore("TRC-61", r));
    EXPECT_EQ(r.TipoCompressore, 3);
    EXPECT_EQ(r.Versione2, "TSC-41");
    const auto prima = Prova::Istantanea(r);
    EXPECT_FALSE(Calcolo_ESEER::LeggiComponentiCompressore("NESSUNO", r));
    EXPECT_EQ(Prova::Istantanea(r), prima);
    auto b = Prova::Boxes();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].testo, "Errore lettura componenti compressoreNESSUNO");
    EXPECT_TRUE(Registro().empty());

    // The machine's compressors in order; "" and "a" are not read.
    SelezioneCorrente.ModelloCorrente = "QXT 35";
    auto& m = DatiMacchina;
    m.Id_Compr1 = "TSC-35";
    m.Id_Compr2 = "a";
    m.Id_Compr3 = "";
    m.Id_Compr4 = "NESSUNO";
    Calcolo_ESEER::LeggiComponentiCompressori();
    EXPECT_EQ(ComponentiCompr1.ID_Compr, "TSC-35");
    EXPECT_EQ(Prova::Boxes().size(), 1u);
    EXPECT_TRUE(Registro().empty()) << "the fourth compressor's row gives no step";
    m.Id_Compr1 = "NESSUNO";
    Calcolo_ESEER::LeggiComponentiCompressori();
    EXPECT_EQ(ComponentiCompr1.ID_Compr, "TSC-35");
    auto righe = Registro();
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].funzione, "LeggiComponentiCompressori");
    EXPECT_EQ(righe[0].codice, "006");
}

// The plate evaporator of the seasonal-efficiency rating floats the water
// inlet so that the full-load flow carries the current capacity; with no
// full-load flow it is the plate evaporator itself.
TEST(Eseer, FloatingEvaporatorInlet) {
    Prova::CartellaTemporanea cartella;
    Prepara("QXA", "QXA 20");
    Mod_main::LeggiPiastreEvap("PXD-30");
    Mod_main::LeggiPiastreCond("PXD-30");
    auto& c = CondizioniCalcolo;
    auto& r = RisultatiUnita;
    StatoCiclo.Te_calc = 3;
    Single piastre = DatiMacchina.Num_Piastre1;

    r.Pot_frig = 20930;
    RisultatiESEER.Portata_acqua_pieno = 1;
    c.Tw_in_ev = 12;
    Calcolo_ESEER::EvaporatorePiastre_ESEER(piastre);
    EXPECT_NEAR(c.Tw_in_ev, 20930 / 1000.0 / 4.186 + 7, 1e-5);  // 12.0
    const double pieno = StatoCiclo.Pot_evap;

    r.Pot_frig = 10465;
    Calcolo_ESEER::EvaporatorePiastre_ESEER(piastre);
    EXPECT_NEAR(c.Tw_in_ev, 9.5, 1e-5);
    EXPECT_LT(StatoCiclo.Pot_evap, pieno);

    RisultatiESEER.Portata_acqua_pieno = 0;
    c.Tw_in_ev = 12;
    Calcolo_ESEER::EvaporatorePiastre_ESEER(piastre);
    EXPECT_EQ(c.Tw_in_ev, 12);
    const double senza = StatoCiclo.Pot_evap;
    Mod_main::CalcolaEvaporatorePiastre(piastre);
    EXPECT_EQ(StatoCiclo.Pot_evap, senza);
}

// The solver variants report under their own names.
TEST(Eseer, SolverVariantsReportUnderTheirNames) {
    Prova::CartellaTemporanea cartella;
    Prepara("QXA", "QXA 20");
    Mod_main::LeggiPiastreEvap("PXD-30");
    Mod_main::LeggiPiastreCond("PXD-30");
    Mod_main::LeggiBatteriaCondensatore("CND-20");
    Mod_main::LeggiCompressore1("SCR-20");
    const auto& k = Compressore1;
    const Single teMax = 2;
    Single piastre = DatiMacchina.Num_Piastre1;
    Calcolo_ESEER::CHILLER_ESEER(1, k.TC_Min, k.TC_Max, k.TE_Min, teMax, k.TcNominale, k.SottorafNominale,
                                 k.PtFr, k.PtAs, k.CrAs, k.PolInt, piastre);
    auto r = Registro();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].funzione, "CHILLER_ESEER");
    EXPECT_EQ(r[0].codice, "002");
    EXPECT_EQ(r[0].descrizione, "S274-S248");
}

// The full-load point: the unit's own compressor at 12/7 degC water and
// 35 degC air, EER over the fans and the corrected compressor power, and
// the evaporator flow of the corrected capacity for the part-load points.
TEST(Eseer, FullLoadPoint) {
    Prova::CartellaTemporanea cartella;
    Prepara("QXT", "QXT 35");
    Calcolo_ESEER::EER_PienoCarico("QXT 35", 12, 7, 35, 50, 0);
    const auto& e = RisultatiESEER;
    const auto& r = RisultatiUnita;
    EXPECT_EQ(e.Pot_frig_pieno, r.Pot_frig);
    EXPECT_FLOAT_EQ(e.EER_100, r.Pot_frig / (double(DatiMacchina.Potenza_ventilatori) + r.Pot_ass));
    EXPECT_EQ(e.Portata_acqua_pieno, RisultatiIdraulici.Portata_reale_ev);
    EXPECT_FLOAT_EQ(e.Portata_acqua_pieno, Mod_main::PortataAcquaEvap(r.Pot_frig));
    EXPECT_EQ(CondizioniCalcolo.Tw_in_ev, 12);
    EXPECT_EQ(CondizioniCalcolo.Ur_cn, 50);
    EXPECT_NEAR(r.Pot_frig, 35035, 1);
    EXPECT_TRUE(Registro().empty());
}

namespace {

struct Figure {
    const char *famiglia, *modello;
    double eseer, e100, e75, e50, e25;
    const char* ultimoGradino;
};

// ESEER and the EER of the four points; the compressor of the last step of
// the 25 % point.
const Figure kFigure[] = {
    {"QXT", "QXT 35", 4.2023, 2.9983, 3.7946, 4.4731, 4.4615, "SCR-17"},
    {"QXT", "QXT 50", 4.4560, 3.0326, 3.8445, 5.0560, 4.4495, "SCR-22"},
    {"QXT", "QXT 60", 4.3131, 3.0329, 3.8670, 4.7421, 4.3554, "SCR-20"},
    {"QXA", "QXA 20", 3.6488, 3.0489, 3.3886, 3.6287, 4.1359, "SCR-20"},
    {"QXA", "QXA 35", 3.6174, 3.0217, 3.3516, 3.6020, 4.1040, "SCR-17"},
    {"QXA", "QXA 110", 3.6404, 3.0698, 3.3984, 3.6476, 4.0491, "SCR-55"},
};

}  // namespace

// The sample chillers: a scroll unit lands at an ESEER of 3.6-4.6 with the
// EER at 75 and 50 % above the one at full load. The stored ESEER is the one
// computed.
TEST(Eseer, SampleChillers) {
    for (const auto& f : kFigure) {
        SCOPED_TRACE(f.modello);
        Prova::CartellaTemporanea cartella;
        Prepara(f.famiglia, f.modello);
        std::string nome = f.modello;
        const Single eseer = Calcolo_ESEER::CalcolaESEER(nome);
        const auto& e = RisultatiESEER;
        EXPECT_NEAR(eseer, f.eseer, 2e-4);
        EXPECT_NEAR(e.EER_100, f.e100, 2e-4);
        EXPECT_NEAR(e.EER_75, f.e75, 2e-4);
        EXPECT_NEAR(e.EER_50, f.e50, 2e-4);
        EXPECT_NEAR(e.EER_25, f.e25, 2e-4);
        EXPECT_EQ(eseer, Calcolo_ESEER::Pesatura(e.EER_100, e.EER_75, e.EER_50, e.EER_25));
        EXPECT_GE(eseer, 3.6);
        EXPECT_LE(eseer, 4.6);
        EXPECT_GT(e.EER_75, e.EER_100);
        EXPECT_GT(e.EER_50, e.EER_100);
        EXPECT_TRUE(Registro().empty());
        // The state of the last step of the 25 % point: its compressor, its
        // air and the floated water inlet (below 12 degC for a smaller step,
        // above it for the unit's own compressor in cooler air), until the
        // record is read again.
        EXPECT_EQ(DatiMacchina.Id_Compr1, f.ultimoGradino);
        EXPECT_EQ(CondizioniCalcolo.Tsa_cn, 20);
        if (std::string(f.famiglia) == "QXT") {
            EXPECT_LT(CondizioniCalcolo.Tw_in_ev, 11);
        } else {
            EXPECT_GT(CondizioniCalcolo.Tw_in_ev, 12.5);
        }
        EXPECT_NEAR(DatiMacchina.ESEER, eseer, 0.006);
        // Nothing of a calculation leaks into the next.
        EXPECT_EQ(Calcolo_ESEER::CalcolaESEER(nome), eseer);
    }
}

// A model with two compressor types has no capacity steps: its part-load
// points are reported and its ESEER is 0.
TEST(Eseer, TwoCompressorTypesHaveNoSteps) {
    Prova::CartellaTemporanea cartella;
    Prepara("QXA", "QXA 50");
    std::string nome = "QXA 50";
    EXPECT_EQ(Calcolo_ESEER::CalcolaESEER(nome), 0);
    EXPECT_GT(RisultatiESEER.EER_100, 2.5);
    EXPECT_EQ(RisultatiESEER.EER_75, 0);
    EXPECT_TRUE(Gradini().empty());
    auto r = Registro();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].funzione, "EER_CaricoParziale");
    EXPECT_EQ(r[0].codice, "006");
}

// Through the probe program: a model rated first (its refrigerant tables
// loaded), then the seasonal efficiency.
TEST(Eseer, ThroughTheProbe) {
    Prova::CartellaTemporanea cartella;
    const std::string uscita = Prova::EseguiSonda(cartella.Path(), R"(set SelezioneCorrente.TipoMacchina AW
set SelezioneCorrente.IdFamiglia QXT
set SelezioneCorrente.Refrigerante R410A
set CondizioniCalcolo.Tw_in_ev 12
set CondizioniCalcolo.Tw_out_ev 7
set CondizioniCalcolo.Tsa_cn 35
set CondizioniCalcolo.Ur_cn 40
rate "QXT 35" "Raffreddamento"
call Calcolo_ESEER.CalcolaESEER "QXT 35"
get RisultatiESEER.EER_50
call Calcolo_ESEER.EERPunto 5000 0 0 10000 4
call Calcolo_ESEER.Pesatura 1 1 1 1
)");
    std::vector<std::string> righe;
    size_t a = 0;
    for (size_t b; (b = uscita.find('\n', a)) != std::string::npos; a = b + 1)
        righe.push_back(uscita.substr(a, b - a));
    ASSERT_EQ(righe.size(), 12u) << uscita;
    EXPECT_EQ(righe[7], "ok");
    EXPECT_NEAR(std::stod(righe[8]), 4.2023, 2e-4);
    EXPECT_NEAR(std::stod(righe[9]), 4.4731, 2e-4);
    EXPECT_NEAR(std::stod(righe[10]), 4 * 0.5 / 0.55, 1e-5);
    EXPECT_NEAR(std::stod(righe[11]), 1, 1e-6);
}
