// The compute action and the results window on the model of the windows:
// a family without models, a request from the main window to the detail
// window's preparation, "Precedente", the blocking-error check of
// "Calcola il modello selezionato" and the frequency rules of a model click.
#include <gtest/gtest.h>

#include "common/AccessoTecnico.h"
#include "common/DatiCompressoreComuni.h"
#include "common/ElencoModelli.h"
#include "common/SelezioneCorrente.h"
#include "common/ValoriModo.h"
#include "common/controlli.h"
#include "data/error_log.h"
#include "inputs/condizioni.h"
#include "selection/selezione.h"
#include "tests/front_support.h"

namespace {

using ProvaFront::Messaggio;

class FinestraRisultati : public ::testing::Test {
  protected:
    FinestraRisultati() {
        // The family flags that the test families leave empty.
        Connessioni::Dati().Execute(
            "UPDATE \"Famiglie\" SET \"Configuratore\" = 0, \"LRAss\" = 0, \"Cp_vite\" = 0, "
            "\"TempControlloCondensazione\" = 25, \"Condensatori\" = 0, \"Spettro\" = 0, "
            "\"TabellaESEER\" = 0");
        Ui::Forms("frminput").Show();
        ProvaFront::Mostrati();
    }
    Ui::Modulo& Principale() { return Ui::Forms("frminput"); }
    Ui::Modulo& Risultati() { return Ui::Forms("frmDettaglio"); }
    Ui::Modulo& Dettaglio() { return Ui::Forms("frmDettaglio1"); }
    void Registra(const std::string& modello, const char* codice) {
        int nuovo = 1;
        Mod_main::MyMsgBox("PROVA", "TAW", modello, codice, "prova", nuovo, Ui::vbExclamation, modello);
        ProvaFront::Mostrati();
    }
    int RigheLog() {
        auto rs = Connessioni::ApriStampa().OpenRecordset("SELECT COUNT(*) AS n FROM tbl_ERRORI");
        return static_cast<int>(rs.Field("n").AsLong());
    }
    ProvaFront::Base base_;
};

TEST_F(FinestraRisultati, AFamilyWithoutModelsShowsTheMessageOnly) {
    Registra("TAW 10", "002");
    auto& f = Principale();
    f("lstFam").SceltaUtente(1);  // TAWN: no models
    f("cmdCalcola").Premi();
    EXPECT_EQ(ProvaFront::Mostrati(), (std::vector<Messaggio>{{"Nessun apparecchio nella famiglia", 0, ""}}));
    EXPECT_EQ(RigheLog(), 1);
    EXPECT_EQ(Risultati()("grdResult").Rows(), 1);
    EXPECT_EQ(ElencoModelli.NumModelli, 0);
    EXPECT_EQ(Ui::Finestre().MousePointer(), Ui::vbDefault);
}

TEST_F(FinestraRisultati, ARequestFillsTheGridAndPreparesTheDetailWindow) {
    Registra("TAW 10", "002");
    auto& f = Principale();
    f("txtUtTw1C").SetText("13");
    Dettaglio()("txtUtTw1C").SetText("99");
    Dettaglio()("cboDirezione").AddItem("x");
    f("cmdCalcola").Premi();
    // The sample records of the test family are incomplete: every model fails
    // and shows its name only.
    auto& g = Risultati()("grdResult");
    ASSERT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.TextMatrix(2, 0), "TAW 10");
    EXPECT_EQ(g.TextMatrix(4, 0), "TAW 20");
    EXPECT_EQ(g.TextMatrix(2, 1), "");
    // The log holds only this request's reports.
    auto rs = Connessioni::ApriStampa().OpenRecordset("SELECT * FROM tbl_ERRORI WHERE CodiceErrore = '002'");
    EXPECT_TRUE(rs.Fine());
    auto& d = Dettaglio();
    EXPECT_EQ(d("txtUtTw1C").Text(), "13");
    EXPECT_EQ(d("cboDirezione").Voci(), (std::vector<std::string>{"1", "2", "4", "8"}));
    EXPECT_EQ(d("cboDirezione").Text(), "2");
    EXPECT_EQ(Ui::Forms("frmsonoro1")("cboDirezione1").Text(), "2");
    EXPECT_TRUE(d("optModo", 0).Value());
    EXPECT_FALSE(d("optModo", 1).Enabled());
    EXPECT_TRUE(d("cmdStampa").Visible());
    EXPECT_FALSE(d("Frame1").Visible());
    EXPECT_TRUE(d("frmCooling").Visible());
    EXPECT_FALSE(d("frmHeating").Visible());
    EXPECT_EQ(d("imgChiller").Picture(), f("imgChiller").Picture());
    // The activation selected the first model.
    EXPECT_EQ(d("lblModello").Caption(), "TAW 10");
    EXPECT_EQ(ValoriModo.Raffreddamento.txtUtTw1C, 13);
    EXPECT_TRUE(f("cmdCalcola").Enabled());
    EXPECT_TRUE(f("lstFam").Enabled());
    EXPECT_FALSE(f("pgbCalcola").Visible());
    EXPECT_EQ(f("pgbCalcola").ValoreBarra(), 100);
    EXPECT_EQ(Ui::Finestre().MousePointer(), Ui::vbDefault);
    auto& r = Risultati();
    EXPECT_EQ(r("cmdCalcola").Left(), g.Left());
    // The grid is too narrow for the commands and the logo: the logo stands
    // right of the technical-version label, in a window widened to hold it.
    EXPECT_GT(r("LogoImage").Left() + r("LogoImage").Width(), g.Left() + g.Width());
    EXPECT_EQ(r("LogoImage").Left(), r("lblTecnico2").Left() + r("lblTecnico2").Width() + 120);
    EXPECT_GE(r.Width(), r("LogoImage").Left() + r("LogoImage").Width() + g.Left());
    EXPECT_FALSE(r("cmdVisErrori").Visible());  // commercial mode

    // "Precedente" empties the grid for the next run.
    r.Show();
    r("cmdPreced").Premi();
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_EQ(g.FixedRows(), 0);
    EXPECT_FALSE(r.Visible());
    f("cmdCalcola").Premi();
    EXPECT_EQ(g.Rows(), 5);
}

// "Calcola il modello selezionato": a blocking report refuses the model in
// commercial mode and warns in technical mode; "001" alone never stops it.
TEST_F(FinestraRisultati, TheBlockingErrorCheckOfTheSelectedModel) {
    struct Caso {
        int tecnico;
        const char* codice;
        std::vector<int> messaggi;
        bool apre;
    };
    const Caso casi[] = {{0, "002", {100}, false}, {1, "002", {98}, true}, {0, "001", {}, true},
                         {1, "001", {}, true},     {0, nullptr, {}, true}};
    for (const auto& c : casi) {
        SCOPED_TRACE(std::to_string(c.tecnico) + " " + (c.codice ? c.codice : "-"));
        Mod_main::SvuotaErrori();
        AccessoTecnico.ModoTecnico = c.tecnico;
        ElencoModelli.Modelli.ReDimPreserve(2);
        ElencoModelli.Modelli(1) = "TAW 10";
        ElencoModelli.Modelli(2) = "TAW 15";
        ElencoModelli.NumModelli = 2;
        auto& g = Risultati()("grdResult");
        g.SetFixedRows(0);
        g.SetRows(0);
        for (const char* riga : {"M", "", "TAW 10", "TAW 15"}) g.AddItem(riga);
        g.SetFixedRows(2);
        g.SetRow(3);
        Dettaglio()("lblModello").SetCaption("TAW 15");
        Dettaglio()("cboListaMacchine").Clear();
        if (c.codice) Registra("TAW 15", c.codice);
        Risultati()("cmdCalcola").Premi();
        std::vector<Messaggio> attesi;
        for (int n : c.messaggi) attesi.push_back({Stringa(n), Ui::vbExclamation, Stringa(89)});
        // The messages of the check (the detail window's own computation of
        // the incomplete test records reports under the model's name).
        auto messaggi = ProvaFront::Mostrati();
        std::erase_if(messaggi, [](const Messaggio& m) { return m.titolo != Stringa(89); });
        EXPECT_EQ(messaggi, attesi);
        EXPECT_EQ(SelezioneCorrente.ModelloCorrente, "TAW 15");
        auto& combo = Dettaglio()("cboListaMacchine");
        EXPECT_EQ(combo.ListCount(), c.apre ? 2 : 0);
        if (c.apre) {
            EXPECT_EQ(combo.ListIndex(), 1);
        }
    }
    // No model named on the detail window: nothing happens.
    Dettaglio()("lblModello").SetCaption("");
    SelezioneCorrente.ModelloCorrente = "X";
    Risultati()("cmdCalcola").Premi();
    EXPECT_EQ(SelezioneCorrente.ModelloCorrente, "X");
}

// A model click with a variable-frequency compressor: the limits table, the
// detail window's frequency and the six per-mode frequencies.
TEST_F(FinestraRisultati, TheFrequencyRulesOfAModelClick) {
    struct Caso {
        const char* modello;
        const char* frequenza;  // typed on the main window (family range 25..120)
        int riga;
        const char* dettaglio;  // detail window's frequency afterwards
        double lavoro;          // FrequenzaLavoro afterwards (64 before)
        bool limiti;            // LimitiTemp holds the model's range
    };
    const Caso casi[] = {
        {"TAWH 10", "120", 2, "90", 90, true},  {"TAWH 10", "25", 2, "30", 30, true},
        {"TAWH 10", "50", 2, "77", 64, true},   {"TAW 10", "120", 3, "77", 64, false},
        {"TAWH 10", "120", 0, "77", 64, false}, {"NESSUNO", "120", 4, "77", 64, false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.modello) + " " + c.frequenza + " row " + std::to_string(c.riga));
        Condizioni::ScriviLimitiFrequenza(120, 25);
        auto& f = Principale();
        f("lblHzMax").SetCaption("120");
        f("lblHzMin").SetCaption("25");
        f("txtFreq").SetText(c.frequenza);
        auto& d = Dettaglio();
        d("txtFreq").SetText("77");
        d("lblModello").SetCaption("");
        SelezioneCorrente.FrequenzaLavoro = 64;
        ValoriModo.ACS.txtFreq = 1;
        ValoriModo.Raffreddamento.txtFreq = 1;
        auto& g = Risultati()("grdResult");
        g.SetFixedRows(0);
        g.SetRows(0);
        for (const char* riga : {"M", "", "TAWH 10", "TAW 10", c.modello}) g.AddItem(riga);
        g.SetFixedRows(2);
        g.SetRow(c.riga);
        g.Premi();
        EXPECT_EQ(d("txtFreq").Text(), c.dettaglio);
        EXPECT_EQ(SelezioneCorrente.FrequenzaLavoro, c.lavoro);
        EXPECT_EQ(ValoriModo.ACS.txtFreq, c.limiti ? c.lavoro : 1);
        EXPECT_EQ(ValoriModo.Raffreddamento.txtFreq, ValoriModo.ACS.txtFreq);
        EXPECT_EQ(d("lblModello").Caption(), c.riga >= 2 ? g.TextMatrix(c.riga, 0) : "");
        auto rs = Connessioni::Dati().OpenRecordset(
            "SELECT * FROM \"LimitiTemp\" WHERE \"campo\" = ?", {std::string("txtFreq")});
        EXPECT_EQ(rs.Field("massimo").AsDouble(), c.limiti ? 90 : 120);
        EXPECT_EQ(rs.Field("minimo").AsDouble(), c.limiti ? 30 : 25);
        EXPECT_EQ(rs.Field("default").AsDouble(), c.limiti ? 90 : 120);
        if (c.limiti) {
            EXPECT_EQ(d("lblHzMax").Caption(), "90");
        }
    }
    // "Precedente" puts the family's range back after a variable-frequency model.
    DatiCompressoreComuni.Frequenza = -1;
    SelezioneCorrente.IdFamiglia = "TAWH";
    Risultati()("cmdPreced").Premi();
    auto rs = Connessioni::Dati().OpenRecordset("SELECT * FROM \"LimitiTemp\" WHERE \"campo\" = ?",
                                                {std::string("txtFreq")});
    EXPECT_EQ(rs.Field("massimo").AsDouble(), 120);
    EXPECT_EQ(rs.Field("minimo").AsDouble(), 25);
}

}  // namespace
