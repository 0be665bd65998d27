// The remote condenser: its reader and its capacity law.
#include <gtest/gtest.h>

#include "common/DatiCondRemoto.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoCiclo.h"
#include "common/registry.h"
#include "common/windows_interface.h"
#include "components/cond_remoto.h"
#include "data/connessioni.h"
#include "probe/probe.h"
#include "tests/strings_support.h"
#include "tests/support.h"

namespace {

// Checks the remote condenser code: CalcolaCondRemoto sets StatoCiclo.Pot_cond to (B + A × (Tc −
// Tsa)) × 950 from the coefficients in DatiCondRemoto, and LeggiCondRemoto loads those
// coefficients from Cond_Remoti by key, without regard to case. A missing record, or one with an
// empty coefficient, keeps the coefficients already loaded, shows one OK-only message and writes
// one row to tbl_ERRORI. The last test drives the same two calls through the probe's text
// commands.
struct CasoLegge {
    double a, b, tc, tsa, atteso;
    const char* perche;
};

TEST(CondensatoreRemoto, CapacityLaw) {
    const CasoLegge casi[] = {
        {2.5, 1, 50, 35, 36575, "1000 (1 + 2.5 x 15) = 38500 W, less 5 %"},
        {2.5, 1, 35, 35, 950, "Tc equal to the air: 950 B"},
        {3.7, 0.5, 48.5, 35, 3.7 * 13.5 * 950 + 475, "a sample condenser"},
        {2.5, 1, 30, 35, -10925, "Tc below the air: no limit, negative"},
    };
    // Case 1 traced: Tc − Tsa = 50 − 35 = 15, so (1 + 2.5 × 15) × 950 = 38.5 × 950 = 36575.
    for (auto& c : casi) {
        // Reset before each case, so no case starts from the cycle state the previous one left.
        Stato::Azzera();
        DatiCondRemoto.A_cn_rem = c.a;
        DatiCondRemoto.B_cn_rem = c.b;
        // The 40.0 passed as the second argument appears in none of the expected values.
        Mod_main::CalcolaCondRemoto(c.tsa, 40.0, c.tc);
        EXPECT_NEAR(StatoCiclo.Pot_cond, c.atteso, 0.01) << c.perche;
    }
}

TEST(CondensatoreRemoto, ReadsTheCoefficients) {
    Prova::CartellaTemporanea cartella;
    Mod_main::LeggiCondRemoto("CRA-055");
    EXPECT_FLOAT_EQ(DatiCondRemoto.A_cn_rem, 3.7f);
    EXPECT_FLOAT_EQ(DatiCondRemoto.B_cn_rem, 0.5f);
    Mod_main::LeggiCondRemoto("cra-030");  // keys compare without regard to case
    EXPECT_FLOAT_EQ(DatiCondRemoto.A_cn_rem, 2.1f);
    EXPECT_TRUE(Ui::FinestreDiProva().TakeEvents().empty());
    // Reads that succeed write no rows to the error table.
    EXPECT_EQ(Connessioni::ApriStampa().OpenRecordset("SELECT * FROM tbl_ERRORI").RecordCount(), 0u);
}

TEST(CondensatoreRemoto, MissingRecordKeepsTheFirstCondenserAndFailsTheModel) {
    Prova::CartellaTemporanea cartella;
    Prova::StringheDiProva();
    SelezioneCorrente.IdFamiglia = "QXDCL";
    SelezioneCorrente.ModelloCorrente = "QXDCL 40";
    Mod_main::LeggiCondRemoto("CRA-055");
    // The key is not in the table, so this read fails and leaves CRA-055's coefficients loaded.
    Mod_main::LeggiCondRemoto("CRA-999");
    auto ev = Ui::FinestreDiProva().TakeEvents();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].Msg.Testo, "Errore lettura Condensatore Remoto CRA-999");
    EXPECT_EQ(ev[0].Msg.Stile, Ui::vbOKOnly);
    Mod_main::CalcolaCondRemoto(35.0, 40.0, 50.0);
    // 15 × 3.7 = 55.5; adding 0.5 gives 56, and 56 × 950 = 53200.
    EXPECT_NEAR(StatoCiclo.Pot_cond, (0.5 + 3.7 * 15) * 950, 0.01);  // the first condenser's law
    auto rs = Connessioni::ApriStampa().OpenRecordset("SELECT * FROM tbl_ERRORI");
    ASSERT_EQ(rs.RecordCount(), 1u);
    EXPECT_EQ(rs.Field("NomeFunzione").AsText(), "LeggiCondRemoto");
    EXPECT_EQ(rs.Field("NomeModello").AsText(), "QXDCL 40");
    EXPECT_EQ(rs.Field("CodiceErrore").AsText(), "006");
    EXPECT_EQ(rs.Field("Descrizione").AsText(), "S900-Errore lettura Condensatore Remoto CRA-999");
}

TEST(CondensatoreRemoto, EmptyCoefficientCountsAsMissing) {
    Prova::CartellaTemporanea cartella;
    // The record sets A_cn_rem but not B_cn_rem, and one empty coefficient is enough for the read
    // to fail.
    Connessioni::Dati().AddNew("Cond_Remoti", {{"ID_Cn_Rem", "CRA-NULL"}, {"A_cn_rem", 2.0}});
    Mod_main::LeggiCondRemoto("CRA-055");
    Mod_main::LeggiCondRemoto("CRA-NULL");
    EXPECT_FLOAT_EQ(DatiCondRemoto.A_cn_rem, 3.7f);
    EXPECT_EQ(Ui::FinestreDiProva().TakeEvents().size(), 1u);
    EXPECT_EQ(Connessioni::ApriStampa().OpenRecordset("SELECT * FROM tbl_ERRORI").RecordCount(), 1u);
}

TEST(CondensatoreRemoto, ThroughTheProbe) {
    Prova::CartellaTemporanea cartella;
    Sonda::Sonda s;
    EXPECT_EQ(s.Esegui("call Mod_main.LeggiCondRemoto \"CRA-090\""), "ok");
    EXPECT_EQ(s.Esegui("set CondizioniCalcolo.Tsa_cn 35"), "ok");
    EXPECT_EQ(s.Esegui("set StatoCiclo.Tc_calc 50"), "ok");
    EXPECT_EQ(s.Esegui("call Mod_main.CalcolaCondRemoto CondizioniCalcolo.Tsa_cn CondizioniCalcolo.Ur_cn "
                       "StatoCiclo.Tc_calc"),
              "ok");
    EXPECT_EQ(s.Esegui("get StatoCiclo.Pot_cond"), "87685");  // (0.8 + 6.1 x 15) x 950
}

}  // namespace
