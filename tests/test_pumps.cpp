// Available head of the built-in pumps: single and twin pumps, water and
// glycol, never negative, a pump without a row.
#include <gtest/gtest.h>

#include "data/ConnessioniDati.h"
#include "common/DatiMacchina.h"
#include "common/LetturaPompe.h"
#include "common/PrevalenzePompe.h"
#include "common/ProprietaAcquaGlicole.h"
#include "common/SelezioneCorrente.h"
#include "common/windows_interface.h"
#include "components/pompe.h"
#include "data/connessioni.h"
#include "data/machine_records.h"
#include "probe/probe.h"
#include "tests/strings_support.h"
#include "tests/support.h"

namespace {

class Pompe : public ::testing::Test {
  protected:
    Prova::CartellaTemporanea cartella;
    void SetUp() override {
        Prova::StringheDiProva();
        SelezioneCorrente.ModelloCorrente = "QXA 50";
        auto& db = Connessioni::Dati();
        db.AddNew("Pompe_Chiller", {{"Pompa", "T-FLAT"}, {"A", 0.0}, {"B", 0.0}, {"C", 100.0}});
        db.AddNew("Pompe_Chiller", {{"Pompa", "T-CURVE"}, {"A", -0.1}, {"B", 0.0}, {"C", 200.0}});
        db.AddNew("Pompe_Chiller", {{"Pompa", "T'Q"}, {"A", -0.02}, {"B", 0.5}, {"C", 150.0}});
    }
    // The -1 tells a call that left Prevalenza unwritten apart from a computed 0. Both functions
    // take the same arguments.
    static double Testa(bool doppia, const char* pompa, double portata, double perdita, double tin,
                        double tout, double glicole) {
        PrevalenzePompe.Prevalenza = -1;
        (doppia ? Mod_main::PrevalenzaUtilePompaDoppia : Mod_main::PrevalenzaUtilePompa)(
            pompa, portata, perdita, tin, tout, glicole);
        return PrevalenzePompe.Prevalenza;
    }
};

struct Caso {
    bool doppia;
    const char* pompa;
    double portata, perdita, glicole;
    double curva;  // pressure of the curve at the flow of one pump, kPa
    const char* perche;
};

TEST_F(Pompe, CurveAtTheFlowOfOnePumpLessTheInternalDrop) {
    const Caso casi[] = {
        {false, "T-FLAT", 5, 30, 0, 100, "flat curve, water"},
        {false, "T-FLAT", 5, 30, 30, 100, "flat curve, glycol: the curve is converted to the mixture"},
        {false, "T-CURVE", 10, 50, 0, 200 - 0.1 * 36 * 36, "single pump at 36 m3/h"},
        {true, "T-CURVE", 10, 50, 0, 200 - 0.1 * 18 * 18, "twin pumps, 18 m3/h each"},
        {false, "t-curve", 10, 50, 0, 200 - 0.1 * 36 * 36, "ids compare without regard to case"},
        {false, "T'Q", 4, 20, 0, 150 - 0.02 * 14.4 * 14.4 + 0.5 * 14.4, "a quote in the id is only data"},
    };
    for (auto& c : casi) {
        // The flow is multiplied by 3.6 on the curve: 10 gives 36 and 4 gives 14.4. Twin pumps
        // split it, giving 18 each.
        const double h = Testa(c.doppia, c.pompa, c.portata, c.perdita, 12, 7, c.glicole);
        const double rho = ProprietaAcquaGlicole.Rho_acqua;
        // The curve is scaled by the fluid density over 998. For T-CURVE at 36: 200 - 129.6 =
        // 70.4, less the 50 drop, gives 20.4.
        EXPECT_NEAR(h, c.curva * rho / 998.0 - c.perdita, 1e-4) << c.perche;
        // This is the mean of the inlet 12 and outlet 7 temperatures.
        EXPECT_NEAR(ProprietaAcquaGlicole.Tw_media, 9.5, 1e-6);
    }
    EXPECT_EQ(LetturaPompe.TabellaPompe, "Pompe_Chiller");
    EXPECT_FALSE(ConnessioniDati.DatabaseSecondario.IsOpen());  // the open database serves the query
    // None of the cases above writes a row to the error log.
    EXPECT_EQ(Connessioni::ApriStampa().OpenRecordset("SELECT * FROM tbl_ERRORI").RecordCount(), 0u);
}

TEST_F(Pompe, TheWorkedValues) {
    // Near 998 kg/m3 (water at about 21 degC) the curve gives the head
    // almost unchanged: 200 - 0.1 x 36^2 - 50 = 20.4 and 200 - 0.1 x 18^2 - 50 = 117.6.
    EXPECT_NEAR(Testa(false, "T-CURVE", 10, 50, 24, 18, 0), 20.4, 0.05);
    EXPECT_NEAR(Testa(true, "T-CURVE", 10, 50, 24, 18, 0), 117.6, 0.1);
    // 100 - 30 = 70, since density near 998 leaves the curve almost unchanged.
    EXPECT_NEAR(Testa(false, "T-FLAT", 10, 30, 24, 18, 0), 70.0, 0.05);
    // A glycol mixture of about 1040 kg/m3: 100 x 1040 / 998 - 30 = 74.2.
    EXPECT_NEAR(Testa(false, "T-FLAT", 10, 30, 24, 18, 25), 74.2, 0.5);
}

TEST_F(Pompe, NeverNegative) {
    // 100 - 150 is negative and is reported as 0.
    EXPECT_EQ(Testa(false, "T-FLAT", 5, 150, 12, 7, 0), 0.0);
    // The flow of 40 gives 144 on the curve: 200 - 0.1 x 144^2 is far below zero.
    EXPECT_EQ(Testa(false, "T-CURVE", 40, 10, 12, 7, 0), 0.0);  // beyond the end of the curve
    EXPECT_EQ(Testa(true, "T-CURVE", 40, 150, 12, 7, 30), 0.0);
}

TEST_F(Pompe, PumpWithoutARow) {
    // An id with no row gives a head of 0 and writes one log row per call.
    EXPECT_EQ(Testa(false, "NESSUNA", 5, 30, 12, 7, 0), 0.0);
    EXPECT_EQ(Testa(true, "NESSUNA", 5, 30, 12, 7, 0), 0.0);
    EXPECT_TRUE(Ui::FinestreDiProva().TakeEvents().empty());  // no message
    auto rs = Connessioni::ApriStampa().OpenRecordset("SELECT * FROM tbl_ERRORI ORDER BY rowid");
    // The rows are read in rowid order, so they follow the order of the calls.
    ASSERT_EQ(rs.RecordCount(), 2u);
    EXPECT_EQ(rs.Field("NomeFunzione").AsText(), "PrevalenzaUtilePompa");
    EXPECT_EQ(rs.Field("CodiceErrore").AsText(), "006");
    EXPECT_EQ(rs.Field("Descrizione").AsText(), "S900-Errore lettura pompa NESSUNA");
    rs.MoveNext();
    EXPECT_EQ(rs.Field("NomeFunzione").AsText(), "PrevalenzaUtilePompaDoppia");
}

TEST(PompeCampione, EveryPumpOfTheSampleModelsGivesAHeadAtItsDesignFlow) {
    Prova::CartellaTemporanea cartella;
    // This covers every model in the sample database. LeggiMacchina fills DatiMacchina for each
    // one.
    auto modelli = Connessioni::Dati().OpenRecordset("SELECT Macchina FROM Macchine");
    ASSERT_GT(modelli.RecordCount(), 0u);
    int pompe = 0;
    for (; !modelli.Fine(); modelli.MoveNext()) {
        const std::string nome = modelli.Field("Macchina").AsText();
        Mod_main::LeggiMacchina(nome);
        const auto& m = DatiMacchina;
        const std::pair<const std::string*, bool> campi[] = {
            {&m.Pompa_Bp_OR, false},          {&m.Pompa_Hp_OR, false},          {&m.Pompa_Bp_AND, true},
            {&m.Pompa_Hp_AND, true},          {&m.Pompa_Bp_OR_Recupero, false}, {&m.Pompa_Bp_ACS_AND, true},
            {&m.Pompa_Bp_OR_Sorgente, false}, {&m.Pompa_Hp_OR_Sorgente, false}};
        // The bool picks the twin function for the fields named AND. Fields holding "n" are
        // skipped.
        for (auto [pompa, doppia] : campi) {
            if (*pompa == "n") continue;
            ++pompe;
            PrevalenzePompe.Prevalenza = -1;
            const Single portata = m.Qwater_nom / 3600.0, perdita = m.DPwater_nom;
            (doppia ? Mod_main::PrevalenzaUtilePompaDoppia : Mod_main::PrevalenzaUtilePompa)(
                *pompa, portata, perdita, 12, 7, 0);
            EXPECT_GT(PrevalenzePompe.Prevalenza, 40) << nome << " " << *pompa;
            EXPECT_LT(PrevalenzePompe.Prevalenza, 300) << nome << " " << *pompa;
        }
    }
    // At least one pump must be checked, so the test cannot pass with an empty loop.
    EXPECT_GT(pompe, 0);
    EXPECT_EQ(Connessioni::ApriStampa().OpenRecordset("SELECT * FROM tbl_ERRORI").RecordCount(), 0u);
}

TEST_F(Pompe, ThroughTheProbe) {
    Sonda::Sonda s;
    EXPECT_EQ(s.Esegui("set RisultatiIdraulici.Portata_reale_ev 10"), "ok");
    EXPECT_EQ(s.Esegui("set RisultatiIdraulici.DP_reale_ev 50"), "ok");
    EXPECT_EQ(
        s.Esegui("call Mod_main.PrevalenzaUtilePompaDoppia \"T-CURVE\" RisultatiIdraulici.Portata_reale_ev "
                 "RisultatiIdraulici.DP_reale_ev 24 18 0"),
        "ok");
    // This matches the twin T-CURVE value of 117.6 in TheWorkedValues.
    EXPECT_NEAR(std::stod(s.Esegui("get PrevalenzePompe.Prevalenza")), 117.6, 0.1);
    EXPECT_EQ(s.Esegui("call Mod_main.PrevalenzaUtilePompa \"T-FLAT\" 5 150 12 7 0"), "ok");
    // The never-negative rule holds through the probe too.
    EXPECT_EQ(s.Esegui("get PrevalenzePompe.Prevalenza"), "0");
}

}  // namespace
