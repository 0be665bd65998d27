// A print database that another connection holds locked (a write transaction
// of another process) while "Calcola" rates a family whose models fail: the
// error log cannot be written (nor emptied, after a run that left rows in
// it), so the run stops with one message instead of one per model after a
// wait each; the window is usable again and the next run, the lock gone,
// lists the family.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/ElencoFamiglie.h"
#include "common/ElencoModelli.h"
#include "common/SelezioneCorrente.h"
#include "common/causa.h"
#include "common/controlli.h"
#include "common/messaggi.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "data/error_log.h"
#include "tests/support.h"

namespace {

// Counts the results windows shown and closes each with "Precedente".
struct Gestore : Ui::GestoreFinestre {
    int mostrati = 0;
    int righe = 0;
    void EseguiModale(Ui::Modulo& m) override {
        if (m.Nome() != "frmDettaglio") return;
        ++mostrati;
        righe = m("grdResult").Rows();
        m("cmdPreced").Premi();
    }
    void Termina(int) override {}
};

TEST(RegistroBloccato, ALockedLogStopsTheRunWithOneMessageAndTheNextRunWorks) {
    Prova::CartellaTemporanea cartella;
    setenv("XDG_CONFIG_HOME", cartella.Path().c_str(), 1);
    Gestore gestore;
    Ui::ImpostaGestore(&gestore);
    auto& f = Ui::Forms("frminput");
    f.Show();
    f("optTipoMac", 0).Premi();
    f("optTipoVer", 0).Premi();
    for (int i = 0; i < f("lstFam").ListCount(); ++i)
        if (ElencoFamiglie.IdFamiglie(i + 1) == "QXA") f("lstFam").SceltaUtente(i);
    ASSERT_EQ(SelezioneCorrente.IdFamiglia, "QXA");
    // Water at 60/55 degC in cooling: no model balances inside its envelope.
    f("txtUtTw1C").SetText("60");
    f("txtUtTw2C").SetText("55");
    Prova::TestiMostrati();
    // "Calcola" while another connection holds the lock: one message, the
    // same whether the log is empty (the first report fails) or holds the
    // rows of an earlier run (emptying it fails).
    auto bloccato = [&] {
        const int mostrati = gestore.mostrati;
        Db::Database altro = Connessioni::ApriStampa();
        altro.Execute("BEGIN IMMEDIATE");
        f("cmdCalcola").Premi();
        const auto testi = Prova::TestiMostrati();
        ASSERT_EQ(testi.size(), 1u);
        // The cause in the run's language, not SQLite's text.
        EXPECT_EQ(testi[0],
                  "Calcolo interrotto: " +
                      Causa::Frase(Messaggi::DatiNonScritti, "vantix_stampa.db", Stringa(Messaggi::InUso)));
        EXPECT_EQ(gestore.mostrati, mostrati);
        EXPECT_TRUE(f("cmdCalcola").Enabled());
        EXPECT_TRUE(f("lstFam").Enabled());
        EXPECT_EQ(Ui::Finestre().MousePointer(), Ui::vbDefault);
        altro.Execute("ROLLBACK");
    };
    bloccato();
    // The lock gone: the next run lists every model of the family, each failed.
    f("cmdCalcola").Premi();
    EXPECT_EQ(gestore.mostrati, 1);
    EXPECT_EQ(gestore.righe, ElencoModelli.NumModelli + 2);
    for (const auto& t : Prova::TestiMostrati()) EXPECT_EQ(t.find(Stringa(Messaggi::InUso)), std::string::npos) << t;
    ASSERT_FALSE(Prova::Log().empty());
    bloccato();
    // A report outside a run that cannot be written: the application error
    // box names the file and the cause in the run's language.
    {
        Db::Database altro = Connessioni::ApriStampa();
        altro.Execute("BEGIN IMMEDIATE");
        int nuovo = 1;
        Mod_main::MyMsgBox("CHILLER", "QXA", "QXA 1", "002", "Temperatura fuori campo", nuovo, 48, "");
        const auto testi = Prova::TestiMostrati();
        ASSERT_EQ(testi.size(), 1u);
        EXPECT_EQ(testi[0],
                  "APPLICATION: MyMsgBox --- Function: CHILLER --- Error: (0--" +
                      Causa::Frase(Messaggi::DatiNonScritti, "vantix_stampa.db", Stringa(Messaggi::InUso)) +
                      ")");
        altro.Execute("ROLLBACK");
    }
    Ui::ImpostaGestore(nullptr);
}

}  // namespace
