// Rating one model: a database that cannot answer ends that model only.
#include <gtest/gtest.h>

#include "data/connessioni.h"
#include "probe/probe.h"
#include "tests/support.h"

TEST(ValutaModello, DatabaseFailureInsideACalculationFailsTheModelOnly) {
    Prova::CartellaTemporanea cartella;
    Sonda::CaricaTestiItaliani();
    Sonda::Sonda s;
    for (const char* c : {"set SelezioneCorrente.TipoMacchina AW", "set SelezioneCorrente.IdFamiglia QXA",
                          "set SelezioneCorrente.Refrigerante R410A", "set CondizioniCalcolo.Tw_in_ev 12",
                          "set CondizioniCalcolo.Tw_out_ev 7", "set CondizioniCalcolo.Tsa_cn 35",
                          "set CondizioniCalcolo.Ur_cn 40"})
        ASSERT_EQ(s.Esegui(c), "ok") << c;
    ASSERT_EQ(s.Esegui("rate \"QXA 50\" \"Raffreddamento\""), "ok");
    // The coil table disappears: the next rating fails with a logged "006"
    // instead of ending the whole run.
    Connessioni::Dati().Execute("DROP TABLE Batterie");
    EXPECT_EQ(s.Esegui("rate \"QXA 80\" \"Raffreddamento\""), "failed");
    std::string log = s.Esegui("log");
    EXPECT_NE(log.find("QXA 80\t006\t"), std::string::npos) << log;
    EXPECT_NE(log.find("Batterie"), std::string::npos) << log;
}

// A machine record that the database fails to give (its table gone) after
// another model was rated: the model is rated as one without a record, its
// failure logged, and the workbook's table gets no row of it, which would
// otherwise be written from the machine's members as the model before left
// them.
TEST(ValutaModello, ARecordThatCannotBeReadIsNoRecordAndWritesNoRow) {
    Prova::CartellaTemporanea cartella;
    Sonda::CaricaTestiItaliani();
    Sonda::Sonda s;
    for (const char* comando : {"set SelezioneCorrente.TipoMacchina AW", "set SelezioneCorrente.IdFamiglia QXA",
                                "set SelezioneCorrente.Refrigerante R410A", "call Mod_main.LeggiFamiglia",
                                "call Mod_main.CaricaDefaultModi \"QXA\""})
        ASSERT_EQ(s.Esegui(comando), "ok") << comando;
    ASSERT_EQ(s.Esegui("call Mod_main.RicalcolaStampaXL \"QXA 50\" \"Raffreddamento\""), "ok");
    Connessioni::Dati().Execute("DROP TABLE Macchine");
    EXPECT_EQ(s.Esegui("call Mod_main.RicalcolaStampaXL \"QXA 80\" \"Raffreddamento\""), "ok");
    const std::string log = s.Esegui("log");
    EXPECT_NE(log.find("QXA 80\t006\t"), std::string::npos) << log;
    auto righe = [](const char* modello) {
        return Connessioni::ApriStampaXL()
            .OpenRecordset("SELECT COUNT(*) AS n FROM T_OUTPUT_0 WHERE Macchina = ?", {modello})
            .Field("n")
            .AsLong();
    };
    EXPECT_GT(righe("QXA 50"), 0);
    EXPECT_EQ(righe("QXA 80"), 0);
}
