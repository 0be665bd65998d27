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
