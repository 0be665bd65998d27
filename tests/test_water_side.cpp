// Water flows and water-side pressure drops of both sides: pure water and
// glycol, the 180 kPa cap and its warning, the heating rule of the condenser
// and the failures of impossible data.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/CondizioniCalcolo.h"
#include "common/ControlloCalcolo.h"
#include "common/DatiMacchina.h"
#include "common/ProprietaAcquaGlicole.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "common/SelezioneCorrente.h"
#include "components/circuito_acqua.h"
#include "data/connessioni.h"
#include "data/error_log.h"
#include "data/machine_records.h"
#include "probe/probe.h"
#include "tests/strings_support.h"
#include "tests/support.h"

namespace {

// Water at 7 and 20 degC, and water with 30 % glycol at 20 degC, as the
// property routines give them (rounded).
constexpr double kRho7 = 999.90, kCp7 = 4198.0;
// Water at the condenser's mean of 20 degC is the reference of the glycol factor below, and its
// density and heat capacity give the expected condenser flows.
constexpr double kRho20 = 998.25, kCp20 = 4182.0, kMu20 = 1.0013e-3;
constexpr double kRhoG20 = 1043.61, kCpG20 = 3639.6, kMuG20 = 2.328e-3;

// One row of tbl_ERRORI. The defaulted equality lets EXPECT_EQ compare whole vectors of rows, so
// both the rows and their order are checked.
struct Riga {
    std::string funzione, codice, descrizione;
    bool operator==(const Riga&) const = default;
};
// gtest calls this to print a Riga in a failure message, so a mismatched log shows its function,
// code and text.
void PrintTo(const Riga& r, std::ostream* os) {
    *os << r.funzione << " " << r.codice << " " << r.descrizione;
}

std::vector<Riga> Log() {
    std::vector<Riga> out;
    // Rows come back in rowid order, that is, the order they were written, so the expected vectors
    // list the logging routines in the order of their first error.
    auto rs = Connessioni::ApriStampa().OpenRecordset("SELECT * FROM tbl_ERRORI ORDER BY rowid");
    for (; !rs.Fine(); rs.MoveNext())
        out.push_back({rs.Field("NomeFunzione").AsText(), rs.Field("CodiceErrore").AsText(),
                       rs.Field("Descrizione").AsText()});
    return out;
}

// Evaporator 9.5 -> 4.5 degC (mean 7), condenser 17.5 -> 22.5 degC (mean 20);
// nominal flows 7200 l/h (2 l/s) with 40 kPa on both sides.
class LatoAcqua : public ::testing::Test {
  protected:
    Prova::CartellaTemporanea cartella{false};
    // The temperatures give means of (9.5 + 4.5) / 2 = 7 and (17.5 + 22.5) / 2 = 20 degC, both
    // with a 5 K difference.
    void SetUp() override {
        Prova::StringheDiProva();
        SelezioneCorrente.IdFamiglia = "QXA";
        SelezioneCorrente.ModelloCorrente = "QXA 50";
        auto& c = CondizioniCalcolo;
        c.Tw_in_ev = 9.5;
        c.Tw_out_ev = 4.5;
        c.Tw_in_cn = 17.5;
        c.Tw_out_cn = 22.5;
        auto& m = DatiMacchina;
        // 7200 l/h / 3600 = 2 l/s. At 2 l/s the drop functions must return exactly the nominal 40
        // kPa.
        m.Qwater_nom = 7200;
        m.DPwater_nom = 40;
        m.Qwatercn_nom = 7200;
        m.DPwatercn_nom = 40;
    }
};

TEST_F(LatoAcqua, FlowsFromTheDutyAndTheFluid) {
    // Flow in l/s = duty / (cp * rho * dT) * 1000: 50000 / (4198 * 999.9 * 5) * 1000 = 2.382 l/s.
    // The relative tolerance of 2e-4 allows for the rounded constants.
    const double attesoEv = 50000.0 / (kCp7 * kRho7 * 5.0) * 1000.0;
    EXPECT_NEAR(Mod_main::PortataAcquaEvap(50000), attesoEv, 2e-4 * attesoEv);
    // The flow function leaves the side's mean temperature behind, and the drop functions read it
    // later.
    EXPECT_NEAR(ProprietaAcquaGlicole.Tw_media, 7.0, 1e-6);
    // 65000 / (4182 * 998.25 * 5) * 1000 = 3.114 l/s.
    const double attesoCn = 65000.0 / (kCp20 * kRho20 * 5.0) * 1000.0;
    EXPECT_NEAR(Mod_main::PortataAcquaCond(65000), attesoCn, 2e-4 * attesoCn);
    EXPECT_NEAR(ProprietaAcquaGlicole.Tw_media, 20.0, 1e-6);
    // Glycol on the condenser only. The lower heat capacity outweighs the higher density: 65000 /
    // (3639.6 * 1043.61 * 5) * 1000 = 3.423 l/s, more than the 3.114 l/s of pure water.
    CondizioniCalcolo.Glic_cn = 30;
    const double attesoG = 65000.0 / (kCpG20 * kRhoG20 * 5.0) * 1000.0;
    EXPECT_NEAR(Mod_main::PortataAcquaCond(65000), attesoG, 2e-4 * attesoG);
    EXPECT_NEAR(ProprietaAcquaGlicole.Rho_acqua, kRhoG20, 0.01);  // the side's fluid is left
    EXPECT_TRUE(Log().empty());
}

struct CasoPerdita {
    double portata, glicole, atteso;
    const char* perche;
};

TEST_F(LatoAcqua, DropsScaledFromTheNominalOnes) {
    // The drop scales as density^0.8 * viscosity^0.2: 1.0454^0.8 = 1.036 and 2.325^0.2 = 1.184, so
    // the factor is about 1.227 and the expected drop about 49.1 kPa.
    const double fattoreGlicole = std::pow(kRhoG20 / kRho20, 0.8) * std::pow(kMuG20 / kMu20, 0.2);
    // Flow enters as power 1.8 of the ratio to the 2 l/s nominal: 2^1.8 = 3.482 gives 139.3 kPa,
    // and 0.5^1.8 = 0.287 gives 11.5 kPa.
    const CasoPerdita casi[] = {
        {2, 0, 40, "nominal flow, pure water: the nominal drop"},
        {4, 0, 40 * std::pow(2.0, 1.8), "twice the flow: 3.482 times"},
        {1, 0, 40 * std::pow(0.5, 1.8), "half the flow"},
        {0, 0, 0, "no flow, no drop"},
        {2, 30, 40 * fattoreGlicole, "glycol at 20 degC: heavier and more viscous"},
    };
    for (auto& c : casi) {
        CondizioniCalcolo.Glic_cn = c.glicole;
        // The duty of 1000 W does not matter. The call must come after the glycol is set, so the
        // properties it leaves belong to the case's fluid.
        Mod_main::PortataAcquaCond(1000);  // sets the mean temperature of the side
        // The absolute 1e-6 keeps a non-zero tolerance for the zero-flow case, whose expected
        // value is 0.
        EXPECT_NEAR(Mod_main::DP_WATER_REALE_CN(c.portata), c.atteso, 1e-3 * c.atteso + 1e-6) << c.perche;
    }
    // Makes sure the glycol case differs clearly from the pure-water nominal drop, so it really
    // tests the fluid.
    EXPECT_GT(fattoreGlicole, 1.1);
    EXPECT_TRUE(Log().empty());
}

TEST_F(LatoAcqua, TheDropFunctionsUseTheMeanTemperatureLeftByTheFlowFunction) {
    CondizioniCalcolo.Glic_ev = 30;
    CondizioniCalcolo.Glic_cn = 30;
    Mod_main::PortataAcquaEvap(50000);
    const double a7 = Mod_main::DP_WATER_REALE_EV(3);
    // The condenser's flow call changes the shared mean temperature that the evaporator's drop
    // function reads next.
    Mod_main::PortataAcquaCond(50000);  // mean 20 degC
    const double a20 = Mod_main::DP_WATER_REALE_EV(3);
    EXPECT_GT(a7, a20);  // the cold mixture is more viscous
    // With the same glycol, the same nominal data and the same mean of 20, both sides' drop
    // functions agree.
    EXPECT_NEAR(a20, Mod_main::DP_WATER_REALE_CN(3), 1e-4);
}

// DP_WATER_EV and DP_WATER_CN take their duties from RisultatiUnita and store flow and drop in
// RisultatiIdraulici.
TEST_F(LatoAcqua, DutyOfTheCalculationState) {
    RisultatiUnita.Pot_frig = 50000;
    RisultatiUnita.Pot_term = 65000;
    CondizioniCalcolo.Glic_ev = 30;
    Mod_main::DP_WATER_EV();
    Mod_main::DP_WATER_CN();
    const auto& r = RisultatiIdraulici;
    // The same as the flow and drop functions of each side.
    EXPECT_FLOAT_EQ(r.Portata_acqua_cn, Mod_main::PortataAcquaCond(65000));
    EXPECT_FLOAT_EQ(r.DP_acqua_cn, Mod_main::DP_WATER_REALE_CN(r.Portata_acqua_cn));
    EXPECT_FLOAT_EQ(r.Portata_acqua_ev, Mod_main::PortataAcquaEvap(50000));
    EXPECT_NEAR(r.DP_acqua_ev, Mod_main::DP_WATER_REALE_EV(r.Portata_acqua_ev), 1e-3);
    // The evaporator routine ran last, so the mean it left, 7 degC, is the one in place.
    EXPECT_NEAR(ProprietaAcquaGlicole.Tw_media, 7.0, 1e-6);
    EXPECT_TRUE(Log().empty());
}

// A nominal drop above 180 kPa is capped at 180, and each routine that caps it logs warning
// 001/S99.
TEST_F(LatoAcqua, CapAt180WithTheWarningOnEachSide) {
    DatiMacchina.DPwater_nom = 180;  // exactly 180: kept, no warning
    DatiMacchina.DPwatercn_nom = 180;
    Mod_main::PortataAcquaEvap(1000);
    EXPECT_FLOAT_EQ(Mod_main::DP_WATER_REALE_EV(2), 180);
    EXPECT_FLOAT_EQ(Mod_main::DP_WATER_REALE_CN(2), 180);
    EXPECT_TRUE(Log().empty());

    // Just over the cap: the drop is cut to 180 and each of the two routines logs its warning.
    DatiMacchina.DPwater_nom = 180.01;
    DatiMacchina.DPwatercn_nom = 180.01;
    EXPECT_FLOAT_EQ(Mod_main::DP_WATER_REALE_EV(2), 180);
    EXPECT_FLOAT_EQ(Mod_main::DP_WATER_REALE_CN(2), 180);
    // 4 l/s against 2 l/s nominal, in the calculation state.
    RisultatiUnita.Pot_frig = float(4 * kCp7 * kRho7 * 5.0 / 1000.0);
    RisultatiUnita.Pot_term = float(4 * kCp20 * kRho20 * 5.0 / 1000.0);
    Mod_main::DP_WATER_EV();
    Mod_main::DP_WATER_CN();
    EXPECT_NEAR(RisultatiIdraulici.Portata_acqua_ev, 4, 1e-3);
    EXPECT_FLOAT_EQ(RisultatiIdraulici.DP_acqua_ev, 180);
    EXPECT_FLOAT_EQ(RisultatiIdraulici.DP_acqua_cn, 180);
    // Again: the logger keeps one row per routine.
    Mod_main::DP_WATER_EV();
    Mod_main::DP_WATER_REALE_CN(2);
    // The rows of the two drop functions come first because they capped at the start; the
    // calculation-state routines follow, each only once despite the repeated calls.
    const std::vector<Riga> attese = {{"DP_WATER_REALE_EV", "001", "S99"},
                                      {"DP_WATER_REALE_CN", "001", "S99"},
                                      {"DP_WATER_EV", "001", "S99"},
                                      {"DP_WATER_CN", "001", "S99"}};
    EXPECT_EQ(Log(), attese);
}

// With FlagRiscaldamento at -1 the condenser keeps its drop of 250 kPa with no warning, while the
// evaporator is still capped and warned.
TEST_F(LatoAcqua, HeatingLeavesTheCondenserDropUncapped) {
    ControlloCalcolo.FlagRiscaldamento = -1;
    DatiMacchina.DPwater_nom = 250;
    DatiMacchina.DPwatercn_nom = 250;
    Mod_main::PortataAcquaEvap(1000);
    EXPECT_FLOAT_EQ(Mod_main::DP_WATER_REALE_CN(2), 250);
    EXPECT_FLOAT_EQ(Mod_main::DP_WATER_REALE_EV(2), 180);
    RisultatiUnita.Pot_term = float(2 * kCp20 * kRho20 * 5.0 / 1000.0);
    Mod_main::DP_WATER_CN();
    // The duty is stored as a float, so the flow misses 2 l/s by a little, and 0.5 kPa allows for
    // that.
    EXPECT_NEAR(RisultatiIdraulici.DP_acqua_cn, 250, 0.5);
    const std::vector<Riga> attese = {{"DP_WATER_REALE_EV", "001", "S99"}};
    EXPECT_EQ(Log(), attese);
}

TEST_F(LatoAcqua, ImpossibleDataEndAsALoggedFailure) {
    // A zero temperature difference makes the flow's denominator zero: the flow is 0 and error 006
    // is logged.
    CondizioniCalcolo.Tw_out_ev = CondizioniCalcolo.Tw_in_ev;  // no temperature difference
    EXPECT_EQ(Mod_main::PortataAcquaEvap(50000), 0.0);
    RisultatiUnita.Pot_frig = 50000;
    // These non-zero values show that DP_WATER_EV clears both fields when it fails, rather than
    // leaving the old results.
    RisultatiIdraulici.Portata_acqua_ev = 5;
    RisultatiIdraulici.DP_acqua_ev = 50;
    Mod_main::DP_WATER_EV();
    EXPECT_EQ(RisultatiIdraulici.Portata_acqua_ev, 0.0);
    EXPECT_EQ(RisultatiIdraulici.DP_acqua_ev, 0.0);
    // The drop scales by the ratio to the nominal flow, so a nominal flow of zero divides by zero.
    DatiMacchina.Qwatercn_nom = 0;  // no nominal flow
    Mod_main::PortataAcquaCond(50000);
    EXPECT_EQ(Mod_main::DP_WATER_REALE_CN(2), 0.0);
    const std::string divisione = "S900-11 Division by zero";
    const std::vector<Riga> attese = {{"PortataAcquaEvap", "006", divisione},
                                      {"DP_WATER_EV", "006", divisione},
                                      {"DP_WATER_REALE_CN", "006", divisione}};
    EXPECT_EQ(Log(), attese);
    // The failures mark the model as having a blocking error.
    EXPECT_TRUE(Mod_main::ModelloConErroreBloccante("QXA 50"));
}

// The probe takes text commands: "ok" for a routine with no result, and numbers as text. 2.382 and
// 3.114 are the flows worked out above, and "40" is the nominal drop at the nominal 2 l/s.
TEST_F(LatoAcqua, ThroughTheProbe) {
    Sonda::Sonda s;
    EXPECT_EQ(s.Esegui("set RisultatiUnita.Pot_frig 50000"), "ok");
    EXPECT_EQ(s.Esegui("call Mod_main.DP_WATER_EV"), "ok");
    EXPECT_NEAR(std::stod(s.Esegui("get RisultatiIdraulici.Portata_acqua_ev")), 2.382, 1e-3);
    EXPECT_NEAR(std::stod(s.Esegui("call Mod_main.PortataAcquaEvap 50000")), 2.382, 1e-3);
    EXPECT_EQ(s.Esegui("call Mod_main.DP_WATER_REALE_EV 2"), "40");
    EXPECT_NEAR(std::stod(s.Esegui("call Mod_main.PortataAcquaCond 65000")), 3.114, 1e-3);
    EXPECT_EQ(s.Esegui("call Mod_main.DP_WATER_REALE_CN 2"), "40");
    EXPECT_EQ(s.Esegui("call Mod_main.DP_WATER_CN"), "ok");
}

}  // namespace

TEST(LatoAcquaCampione, NominalFlowOfASampleModelGivesItsNominalDrop) {
    Prova::CartellaTemporanea cartella;
    // The real sample model, with pure water on both sides. Its nominal flows, converted from l/h
    // to l/s, must give back its nominal drops.
    Mod_main::LeggiMacchina("QXA 50");
    auto& c = CondizioniCalcolo;
    c.Tw_in_ev = 12;
    c.Tw_out_ev = 7;
    c.Tw_in_cn = 30;
    c.Tw_out_cn = 35;
    const auto& m = DatiMacchina;
    Mod_main::PortataAcquaEvap(1000);
    EXPECT_NEAR(Mod_main::DP_WATER_REALE_EV(m.Qwater_nom / 3600.0), m.DPwater_nom, 1e-4 * m.DPwater_nom);
    Mod_main::PortataAcquaCond(1000);
    EXPECT_NEAR(Mod_main::DP_WATER_REALE_CN(m.Qwatercn_nom / 3600.0), m.DPwatercn_nom,
                1e-4 * m.DPwatercn_nom);
    // Its nominal flow carries about 50 kW over 5 K.
    EXPECT_NEAR(Mod_main::PortataAcquaEvap(50000) * 3600.0, m.Qwater_nom, 0.01 * m.Qwater_nom);
}
