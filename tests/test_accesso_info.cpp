// The access dialog, the about box and the document opener, on the model of
// the windows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/AccessoTecnico.h"
#include "common/DatiAzienda.h"
#include "common/DatiLingua.h"
#include "common/SelezioneCorrente.h"
#include "common/controlli.h"
#include "common/program_folder.h"
#include "data/connessioni.h"
#include "shell/shell.h"
#include "tests/front_support.h"

namespace {

namespace fs = std::filesystem;

using ProvaFront::Messaggio;
using ProvaFront::Mostrati;

// The fixture installs this as the window manager, and its Termina does nothing with the code it
// is given.
struct Fine : Ui::GestoreFinestre {
    void Termina(int) override {}
};

// This reads the first row's minimum for txtUtTw2C from the data database, without checking for an
// empty result. The tests expect -8 under the family's limits and -10 under the technical ones, so
// the value shows which limit set is loaded.
double MinimoUscitaUtenza() {
    auto rs = Connessioni::Dati().OpenRecordset(
        "SELECT \"minimo\" FROM \"LimitiTemp\" WHERE \"campo\" = 'txtUtTw2C'");
    return rs.Field("minimo").AsDouble();
}

class Accesso : public ::testing::Test {
  protected:
    // The fixture members are built before this body runs. The Mostrati call takes the messages
    // shown while the main window opened, so each test sees only its own. The destructor unsets
    // VANTIX_TECHNICAL_CODE, so the setting from TheCodesAreSettings does not reach later tests.
    Accesso() {
        Ui::ImpostaGestore(&fine_);
        Ui::Forms("frminput").Show();
        Mostrati();
    }
    ~Accesso() override {
        Ui::ImpostaGestore(nullptr);
        unsetenv("VANTIX_TECHNICAL_CODE");
    }
    // Types a code into the dialog and presses OK.
    static void Digita(const std::string& codice) {
        // Each call loads the dialog, types the code and presses OK, so every code goes through
        // the dialog's own OK handling.
        auto& f = Ui::Carica("PSWD");
        f("pass").SetText(codice);
        f("OK").Premi();
    }
    static std::string Etichetta(const char* finestra) {
        return Ui::Forms(finestra)("lblTecnico2").Caption();
    }
    ProvaFront::Base base_;
    Fine fine_;
};

// This is the style of every message the password dialog shows: an OK button with an exclamation
// icon.
constexpr int Avviso = Ui::vbOKOnly | Ui::vbExclamation;

TEST_F(Accesso, TheTechnicalCodeSwitchesTheModeOnAndOff) {
    EXPECT_EQ(MinimoUscitaUtenza(), -8);  // the family's own limits
    // The upper-case form switches technical mode on and the lower-case form, at 813, switches it
    // off. Each switch shows one warning titled "Password".
    Digita("BRAVENT");
    EXPECT_EQ(Mostrati(),
              (std::vector<Messaggio>{
                  {"ATTENZIONE: Abilitati limiti estesi e visualizzazione di Tc e Te", Avviso, "Password"}}));
    EXPECT_EQ(AccessoTecnico.ModoTecnico, 1);
    EXPECT_EQ(double(AccessoTecnico.ModoTecnicoCalcolo), 1.0);
    for (const char* w : {"frminput", "frmDettaglio", "frmDettaglio1"})
        EXPECT_EQ(Etichetta(w), "Technical Version") << w;
    // After an accepted code, the stored code is emptied and the dialog is unloaded.
    EXPECT_EQ(AccessoTecnico.CodiceAccesso, "");
    EXPECT_FALSE(Ui::Forms("PSWD").Caricato());
    EXPECT_EQ(MinimoUscitaUtenza(), -10);  // the technical limits
    // The title carries the build from the next language load on.
    mic1::CaricaLingua();
    EXPECT_EQ(Ui::Forms("frminput").Caption(), Stringa(60) + " 0.8.8C- 20130412-00");
    // The dialog opens afresh, empty; the lower-case form switches back.
    EXPECT_EQ(Ui::Carica("PSWD")("pass").Text(), "");
    Digita("bravent");
    EXPECT_EQ(Mostrati(),
              (std::vector<Messaggio>{{"ATTENZIONE: Disabilitati limiti estesi e visualizzazione di Tc e Te",
                                       Avviso, "Password"}}));
    EXPECT_EQ(AccessoTecnico.ModoTecnico, 0);
    EXPECT_EQ(double(AccessoTecnico.ModoTecnicoCalcolo), 0.0);
    for (const char* w : {"frminput", "frmDettaglio", "frmDettaglio1"}) EXPECT_EQ(Etichetta(w), "") << w;
    EXPECT_EQ(MinimoUscitaUtenza(), -8);
    mic1::CaricaLingua();
    EXPECT_EQ(Ui::Forms("frminput").Caption(), Stringa(60) + " 0.8.8C");
}

TEST_F(Accesso, TheWorkbookCodeShowsAndHidesTheExportButtonOnly) {
    auto& excel = Ui::Forms("frmDettaglio")("cmdExcel");
    EXPECT_FALSE(excel.Visible());
    // The lower-case form enables the workbook export and the upper-case form, at 835, disables
    // it. The technical mode is left untouched throughout.
    Digita("quond");
    EXPECT_EQ(
        Mostrati(),
        (std::vector<Messaggio>{{"ATTENZIONE: Abilitata la stampa su foglio Excel", Avviso, "Password"}}));
    EXPECT_TRUE(excel.Visible());
    EXPECT_EQ(AccessoTecnico.StampaExcelAbilitata, -1);
    EXPECT_EQ(AccessoTecnico.ModoTecnico, 0);
    Digita("QUOND");
    EXPECT_EQ(
        Mostrati(),
        (std::vector<Messaggio>{{"ATTENZIONE: Disabilitata la stampa su foglio Excel", Avviso, "Password"}}));
    EXPECT_FALSE(excel.Visible());
    EXPECT_EQ(AccessoTecnico.StampaExcelAbilitata, 0);
}

TEST_F(Accesso, AnyOtherFormIsAWrongCodeAndTheDialogStaysOpen) {
    // The match is exact and case-sensitive, so the empty code, mixed case and leading or trailing
    // spaces are all rejected. Each rejection shows one prompt, keeps the dialog open, clears the
    // box and changes none of the three flags.
    for (const char* codice : {"", "Bravent", " BRAVENT", "BRAVENT ", "Quond", "bRAVENT", "qem5831"}) {
        Digita(codice);
        EXPECT_EQ(Mostrati(), (std::vector<Messaggio>{{"Enter password", Avviso, "Password"}})) << codice;
        EXPECT_TRUE(Ui::Forms("PSWD").Caricato()) << codice;
        EXPECT_EQ(Ui::Forms("PSWD")("pass").Text(), "") << codice;
        EXPECT_EQ(AccessoTecnico.CodiceAccesso, "") << codice;
        EXPECT_EQ(AccessoTecnico.ModoTecnico, 0) << codice;
        EXPECT_EQ(AccessoTecnico.StampaExcelAbilitata, 0) << codice;
    }
}

TEST_F(Accesso, TheCodesAreSettings) {
    // Once the setting is present, BRAVENT no longer works. The upper and lower-case forms of the
    // setting's value switch the mode on and off, and the value as written ("Altro") is itself one
    // of the rejected forms.
    setenv("VANTIX_TECHNICAL_CODE", "Altro", 1);
    Digita("BRAVENT");
    EXPECT_EQ(AccessoTecnico.ModoTecnico, 0);
    Digita("ALTRO");
    EXPECT_EQ(AccessoTecnico.ModoTecnico, 1);
    Digita("altro");
    EXPECT_EQ(AccessoTecnico.ModoTecnico, 0);
    Mostrati();
    // No message ever names a code.
    Digita("Altro");
    for (auto& m : Mostrati()) EXPECT_EQ(m.testo.find("ltro"), std::string::npos);
}

TEST_F(Accesso, TheLabelOfEveryWindowOpensTheDialogWhichTakesTheBrandLook) {
    for (const char* w : {"frminput", "frmDettaglio", "frmDettaglio1"}) {
        // Unloading first makes each label press open the dialog afresh, so the checks at 874 to
        // 876 belong to the window just pressed.
        Ui::Forms("PSWD").Unload();
        Ui::Carica(w)("lblTecnico2").Premi();
        auto& d = Ui::Forms("PSWD");
        EXPECT_TRUE(d.Caricato()) << w;
        EXPECT_EQ(d.Icon(), ":/ICOQUARNETI") << w;
        EXPECT_EQ(d.BackColor(), 0xF8E4D8) << w;
    }
}

TEST_F(Accesso, TheAboutBoxShowsTheVersionsTheStatementsAndTheLogo) {
    Ui::Forms("frminput")("Informazioni").Premi();
    auto& f = Ui::Forms("Info");
    EXPECT_EQ(f("lblVersione").Caption(), "0.8.8C- 20130412-00");
    EXPECT_TRUE(f("lblVersione").Visible());
    EXPECT_EQ(f("lblDBver").Caption(), "1.0");
    EXPECT_EQ(f("Text1").Text(), Stringa(151) + " " + Stringa(241));
    EXPECT_EQ(f("Text2").Text(), Stringa(152));
    EXPECT_EQ(f.BackColor(), 0xF8E4D8);
    // The build constant in technical mode too.
    AccessoTecnico.ModoTecnico = 1;
    Info::Apri();
    EXPECT_EQ(f("lblVersione").Caption(), "0.8.8C- 20130412-00");
    // The logo's right edge on the right edge of Text3, for every logo size.
    for (const char* marchio : {"Zirel", "Quarneti", "Palvin", "Orba", "Epra", "Morvalinda", "Bexara"}) {
        // Each brand is selected and the box reactivated, so the logo is laid out again for that
        // brand's picture before its right edge is compared with Text3's.
        frminput::SELEZIONE_AZIENDA(marchio);
        Info::Activate();
        auto& logo = f("LogoImage");
        EXPECT_EQ(logo.Left() + logo.Width(), f("Text3").Left() + f("Text3").Width()) << marchio;
        EXPECT_TRUE(logo.Visible()) << marchio;
    }
    f("OK").Premi();
    EXPECT_FALSE(f.Caricato());
}

TEST_F(Accesso, TheAboutBoxSpeaksTheCurrentLanguage) {
    // The language is chosen as a user would, through item 5 of the list. The box opened
    // afterwards takes its statement text and font from that language.
    Ui::Forms("frminput")("cboLingue").SceltaUtente(5);
    Info::Apri();
    auto& f = Ui::Forms("Info");
    EXPECT_EQ(f("Text2").Text(),
              "\u0412\u0441\u0435 \u043f\u0440\u0430\u0432\u0430 "
              "\u0437\u0430\u0449\u0438\u0449\u0435\u043d\u044b.");
    EXPECT_EQ(f("Text2").Font().Charset, 204);
    EXPECT_EQ(f("Text2").Font().Nome, "Arial");
}

// The document opener: the path by kind, the reasons by result.
class Apertura : public ::testing::Test {
  protected:
    // The constructor drains earlier messages. The destructor removes the opener, because the
    // tests' openers capture locals that end with the test.
    Apertura() { Mostrati(); }
    ~Apertura() override { Mod_main::ImpostaApritore(nullptr); }
    ProvaFront::Base base_;
};

TEST_F(Apertura, ReasonsByResult) {
    const std::pair<int, const char*> casi[] = {
        {2, "File not found"},
        {3, "Path not found"},
        {5, "Access denied"},
        {8, "Out of memory"},
        {11, "Invalid EXE file or error in EXE image"},
        {26, "A sharing violation occurred"},
        {27, "Incomplete or invalid file association"},
        {28, "DDE Time out"},
        {29, "DDE transaction failed"},
        {30, "DDE busy"},
        {31, "No association for file extension"},
        {32, "DLL not found"},
        {0, "Unknown error"},
        {1, "Unknown error"},
        {12, "Unknown error"},
        {-1, "Unknown error"},
    };
    // Only the listed codes have their own reason. Any other code, such as 0, 1, 12 or -1, falls
    // to "Unknown error".
    for (auto& [codice, motivo] : casi) EXPECT_EQ(Mod_main::MotivoApertura(codice), motivo) << codice;
}

TEST_F(Apertura, MissingFilesAndFoldersAreNamedWithTheirPath) {
    std::string cartella = Cartella::Programma();
    std::vector<std::string> aperti;
    // 42 is a result the next test shows to produce no message. Here it stays unused, because no
    // missing path reaches the opener.
    Mod_main::ImpostaApritore([&](const std::string& p) {
        aperti.push_back(p);
        return 42;
    });
    // With kind "D" the name is taken under the program folder. An absent folder gives "Path not
    // found" and an absent file "File not found", each reported with the full path.
    Mod_main::ApriDocumento("Nessuna/manca.pdf", "D");
    Mod_main::ApriDocumento("manca.pdf", "D");
    Mod_main::ApriDocumento("manca.pdf", "d");  // not kind "D": the name is the path
    Mod_main::ApriDocumento("/non/esiste/x.pdf", "");
    EXPECT_EQ(Mostrati(),
              (std::vector<Messaggio>{
                  {"Path not found on " + cartella + "/Nessuna/manca.pdf", Ui::vbOKOnly, "Vantix"},
                  {"File not found on " + cartella + "/manca.pdf", Ui::vbOKOnly, "Vantix"},
                  {"File not found on manca.pdf", Ui::vbOKOnly, "Vantix"},
                  {"Path not found on /non/esiste/x.pdf", Ui::vbOKOnly, "Vantix"},
              }));
    EXPECT_TRUE(aperti.empty());
}

TEST_F(Apertura, AnExistingDocumentGoesToTheDesktopWhoseFailureIsReported) {
    std::string file = Cartella::File("scheda.pdf");
    std::ofstream(file) << "%PDF";
    std::vector<std::string> aperti;
    int esito = 42;
    Mod_main::ImpostaApritore([&](const std::string& p) {
        aperti.push_back(p);
        return esito;
    });
    Mod_main::ApriDocumento("scheda.pdf", "D");
    EXPECT_TRUE(Mostrati().empty());
    EXPECT_EQ(aperti, std::vector<std::string>{file});
    // Result 0 reports "Unknown error" and result 31 reports its reason. Kinds "" and "X" take the
    // path as given.
    esito = 0;
    Mod_main::ApriDocumento(file, "");
    esito = 31;
    Mod_main::ApriDocumento(file, "X");
    EXPECT_EQ(Mostrati(), (std::vector<Messaggio>{
                              {"Unknown error on " + file, Ui::vbOKOnly, "Vantix"},
                              {"No association for file extension on " + file, Ui::vbOKOnly, "Vantix"},
                          }));
    // Without a desktop nothing can open it.
    Mod_main::ImpostaApritore(nullptr);
    // With no opener installed, the document is reported with the reason for code 31.
    Mod_main::ApriDocumento("scheda.pdf", "D");
    EXPECT_EQ(
        Mostrati(),
        (std::vector<Messaggio>{{"No association for file extension on " + file, Ui::vbOKOnly, "Vantix"}}));
}

TEST_F(Apertura, TheHelpKeyOpensTheHelpFileOfTheLanguage) {
    std::vector<std::string> aperti;
    Mod_main::ImpostaApritore([&](const std::string& p) {
        aperti.push_back(p);
        return 42;
    });
    // The help file is created first, so the path reaches the opener unchanged rather than being
    // reported as missing.
    DatiLingua.FileGuida = Cartella::File("chiller110.html");
    std::ofstream(DatiLingua.FileGuida) << "<html></html>";
    Mod_main::ApriGuida();
    EXPECT_EQ(aperti, std::vector<std::string>{Cartella::File("chiller110.html")});
}

}  // namespace
