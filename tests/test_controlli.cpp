// The model of the windows: names, own visibility, handlers on selection from
// code, modal depth, activation, lost focus, load and unload.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/controlli.h"
#include "common/runtime.h"

namespace {

using T = Ui::TipoControllo;

// A window of tests, registered once: a frame with a box, two option groups
// (one in the frame, one on the window), a list, a combo, a button and a box
// outside the frame. Every handler appends to the log.
std::vector<std::string>& Log() {
    static std::vector<std::string> l;
    return l;
}

void Definisci(Ui::Modulo& f) {
    f.SetSize(6000, 4000);
    auto& cornice = f.Aggiungi(T::Cornice, "frmDati", {0, 0, 3000, 2000});
    auto& box = f.Aggiungi(T::Testo, "txtUTTsaC", {100, 100, 900, 300}, "24", &cornice);
    box.LostFocus = [&box] {
        Log().push_back("lost " + box.Text());
        box.SetFocus();  // a handler that moves the focus back must not run itself again
    };
    box.Change = [&box] { Log().push_back("change " + box.Text()); };
    for (int i = 0; i < 3; ++i) {
        auto& o = f.Aggiungi(T::Opzione, "optA", {100, 500 + i * 300, 255, 255}, "", &cornice, i);
        o.Click = [i] { Log().push_back("A" + std::to_string(i)); };
    }
    for (int i = 0; i < 2; ++i) {
        auto& o = f.Aggiungi(T::Opzione, "optB", {3100, 500 + i * 300, 255, 255}, "", nullptr, i);
        o.Click = [i] { Log().push_back("B" + std::to_string(i)); };
    }
    auto& lista = f.Aggiungi(T::Lista, "lstX", {3100, 1200, 2000, 900});
    lista.Click = [&lista] { Log().push_back("list " + std::to_string(lista.ListIndex())); };
    auto& combo = f.Aggiungi(T::Combo, "cboX", {3100, 2200, 2000, 300});
    combo.Click = [&combo] { Log().push_back("combo " + combo.Text()); };
    auto& b = f.Aggiungi(T::Comando, "cmdOK", {3100, 2600, 1200, 400}, "OK");
    b.Click = [&b] { Log().push_back(std::string("button ") + (b.Value() ? "down" : "up")); };
    f.Aggiungi(T::Testo, "txtAltro", {100, 2200, 900, 300}, "x");
    f.Load = [] { Log().push_back("load"); };
    f.Activate = [] { Log().push_back("activate"); };
    f.Scarica = [] { Log().push_back("unload"); };
}

void DefinisciModale(Ui::Modulo& f) {
    f.Activate = [] { Log().push_back("modal activate"); };
    f.Aggiungi(T::Comando, "cmdChiudi").Click = [] { Ui::Forms("frmProvaModale").Hide(); };
}

class Controlli : public ::testing::Test {
  protected:
    void SetUp() override {
        Ui::AzzeraModuli();
        Ui::ImpostaGestore(nullptr);
        Ui::RegistraModulo("frmProva", Definisci);
        Ui::RegistraModulo("frmProvaModale", DefinisciModale);
        Log().clear();
    }
    void TearDown() override {
        Ui::ImpostaGestore(nullptr);
        Ui::AzzeraModuli();
    }
    std::vector<std::string> Prendi() {
        auto l = Log();
        Log().clear();
        return l;
    }
};

TEST_F(Controlli, NamesAreFoundWithoutRegardToCaseAndArraysByIndex) {
    auto& f = Ui::Forms("FRMPROVA");
    EXPECT_EQ(&f, &Ui::Forms("frmProva"));
    EXPECT_EQ(&f("txtUtTsaC"), &f("txtUTTsaC"));
    EXPECT_EQ(&f("TXTUTTSAC"), &f("txtUTTsaC"));
    EXPECT_EQ(f("optA", 2).Indice(), 2);
    EXPECT_EQ(f("optA", 2).NomeOggetto(), "optA(2)");
    EXPECT_EQ(f.Conta("OPTA"), 3);
    EXPECT_EQ(f.Conta("txtUTTsaC"), 0);
    EXPECT_EQ(Ui::TrovaControllo("frmprova.optB(1)"), &f("optB", 1));
    EXPECT_EQ(Ui::TrovaControllo("frmProva.nessuno"), nullptr);
    try {
        f("nessuno");
        FAIL();
    } catch (const Rt::Error& e) {
        EXPECT_EQ(e.Number, 730);
    }
    EXPECT_THROW(Ui::Forms("frmInesistente"), Rt::Error);
}

TEST_F(Controlli, OwnVisibilityIsKeptInsideAHiddenFrame) {
    auto& f = Ui::Forms("frmProva");
    f.Show();
    auto& box = f("txtUTTsaC");
    f("frmDati").SetVisible(false);
    EXPECT_TRUE(box.Visible());    // its own flag
    EXPECT_FALSE(box.Mostrato());  // not on screen
    box.SetVisible(false);
    f("frmDati").SetVisible(true);
    EXPECT_FALSE(box.Visible());
    box.SetVisible(true);
    EXPECT_TRUE(box.Mostrato());
    f.Hide();
    EXPECT_TRUE(box.Visible());
    EXPECT_FALSE(box.Mostrato());
}

TEST_F(Controlli, SelectingFromCodeRunsTheHandlerOnlyWhenTheSelectionChanges) {
    auto& f = Ui::Forms("frmProva");
    // Option groups start with none selected.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(f("optA", i).Value());
    f("optA", 1).SetValue(true);
    f("optA", 1).SetValue(true);  // already selected: nothing
    f("optA", 2).SetValue(true);
    EXPECT_FALSE(f("optA", 1).Value());
    // A group is the options of one container: optB lies on the window.
    f("optB", 0).SetValue(true);
    EXPECT_TRUE(f("optA", 2).Value());
    auto& lista = f("lstX");
    for (const char* s : {"a", "b", "c"}) lista.AddItem(s);
    lista.SetListIndex(1);
    lista.SetListIndex(1);
    auto& combo = f("cboX");
    combo.AddItem("uno");
    combo.AddItem("due");
    combo.SetListIndex(0);
    combo.SetListIndex(0);
    // The user picking the entry already selected runs a combo's handler, not a list's.
    combo.SceltaUtente(0);
    lista.SceltaUtente(1);
    EXPECT_EQ(Prendi(), (std::vector<std::string>{"A1", "A2", "B0", "list 1", "combo uno", "combo uno"}));
    lista.Clear();
    EXPECT_EQ(lista.ListIndex(), -1);
    EXPECT_TRUE(Prendi().empty());
    EXPECT_THROW(lista.SetListIndex(0), Rt::Error);
}

TEST_F(Controlli, TheUsersClickOnADisabledControlDoesNothing) {
    auto& f = Ui::Forms("frmProva");
    auto& o = f("optA", 0);
    o.SetEnabled(false);
    o.Premi();
    EXPECT_FALSE(o.Value());
    o.SetEnabled(true);
    f("frmDati").SetEnabled(false);  // the frame that holds it
    o.Premi();
    EXPECT_FALSE(o.Value());
    f("frmDati").SetEnabled(true);
    o.Premi();
    EXPECT_TRUE(o.Value());
    f("cmdOK").Premi();
    EXPECT_FALSE(f("cmdOK").Value());
    EXPECT_EQ(Prendi(), (std::vector<std::string>{"A0", "button down"}));
}

TEST_F(Controlli, ChangeRunsWhenTheTextOfABoxChanges) {
    auto& f = Ui::Forms("frmProva");
    f("txtUTTsaC").SetText("25");
    f("txtUTTsaC").SetText("25");
    EXPECT_EQ(Prendi(), (std::vector<std::string>{"change 25"}));
}

TEST_F(Controlli, LoadRunsOnceAndUnloadGoesBackToTheDesign) {
    auto& f = Ui::Forms("frmProva");
    EXPECT_FALSE(f.Caricato());
    Ui::Carica("frmProva");
    Ui::Carica("frmProva");
    f("txtUTTsaC").SetText("30");
    f("optA", 0).SetValue(true);
    f.Unload();
    EXPECT_FALSE(f.Caricato());
    EXPECT_EQ(f("txtUTTsaC").Text(), "24");
    EXPECT_FALSE(f("optA", 0).Value());
    f.Carica();
    EXPECT_EQ(Prendi(), (std::vector<std::string>{"load", "change 30", "A0", "unload", "load"}));
}

TEST_F(Controlli, AWindowUnderAModalOneIsDisabledAndActivatedAgainAfterIt) {
    auto& f = Ui::Forms("frmProva");
    f.Show();
    EXPECT_TRUE(f.Enabled());
    std::vector<std::string> visto;
    struct Gestore : Ui::GestoreFinestre {
        std::vector<std::string>* v;
        void EseguiModale(Ui::Modulo& m) override {
            auto& principale = Ui::Forms("frmProva");
            v->push_back("depth " + std::to_string(Ui::ProfonditaModale()));
            v->push_back(principale.Enabled() ? "main enabled" : "main disabled");
            v->push_back(m.Enabled() ? "modal enabled" : "modal disabled");
            m("cmdChiudi").Premi();  // the user closes it
        }
    } g;
    g.v = &visto;
    Ui::ImpostaGestore(&g);
    Ui::Forms("frmProvaModale").MostraModale();
    EXPECT_EQ(visto, (std::vector<std::string>{"depth 1", "main disabled", "modal enabled"}));
    EXPECT_EQ(Ui::ProfonditaModale(), 0);
    EXPECT_TRUE(f.Enabled());
    EXPECT_FALSE(Ui::Forms("frmProvaModale").Visible());
    EXPECT_EQ(Ui::ModuloAttivo(), &f);
    EXPECT_EQ(Prendi(), (std::vector<std::string>{"load", "activate", "modal activate", "activate"}));
}

TEST_F(Controlli, ActivateRunsOnlyWhenActivationMovesToAnotherWindow) {
    auto& f = Ui::Forms("frmProva");
    f.Show();
    Ui::Attiva(f);  // back from another application: the same window
    f.Show();
    EXPECT_EQ(Prendi(), (std::vector<std::string>{"load", "activate"}));
    Ui::Attiva(Ui::Carica("frmProvaModale"));
    Ui::Attiva(f);
    EXPECT_EQ(Prendi(), (std::vector<std::string>{"modal activate", "activate"}));
}

TEST_F(Controlli, LostFocusRunsWhenTheFocusMovesWithinTheWindowAndNotAgainWhileItRuns) {
    auto& f = Ui::Forms("frmProva");
    f.Show();
    Prendi();
    f("txtUTTsaC").SetFocus();
    f("txtUTTsaC").SetFocus();  // the same control: nothing
    f("txtAltro").SetFocus();   // the handler puts the focus back: it does not run itself again
    EXPECT_EQ(f.ControlloAttivo(), &f("txtUTTsaC"));
    Ui::ImpostaFuoco(nullptr);  // focus to another application: nothing
    // Focus on a control of another window does not take it away from this one.
    auto& m = Ui::Carica("frmProvaModale");
    Ui::ImpostaFuoco(&m("cmdChiudi"));
    EXPECT_EQ(f.ControlloAttivo(), &f("txtUTTsaC"));
    EXPECT_EQ(Prendi(), (std::vector<std::string>{"lost 24"}));
}

TEST(Twips, FifteenTwipsArePixel) {
    EXPECT_EQ(Ui::Pixel(15), 1);
    EXPECT_EQ(Ui::Pixel(12540), 836);
    EXPECT_EQ(Ui::Pixel(7), 0);
    EXPECT_EQ(Ui::Pixel(8), 1);
    EXPECT_EQ(Ui::Pixel(-15), -1);
}

}  // namespace
