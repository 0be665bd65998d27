// The report layouts: their data (groups in order, rows in Indice order,
// read from the print database of the program folder), their creation
// (header labels from the detail window and the print-data dialog), their
// pages, the release of their rows, the requery failure message and the one
// procedure that shows the pump layout.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "common/DatiAzienda.h"
#include "common/controlli.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "print/report_designer.h"
#include "probe/probe.h"
#include "tests/stampa_support.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;
using namespace ReportDesigner;

// Gathers the text of every Testo element, page by page and in element order, so the tests can
// check both whether a string was printed and where it falls relative to others; pictures and
// other element kinds are skipped.
std::vector<std::string> TestiDi(const Stampa::Documento& d) {
    std::vector<std::string> out;
    for (auto& p : d.Pagine)
        for (auto& e : p.Elementi)
            if (auto* t = std::get_if<Stampa::Testo>(&e)) out.push_back(t->Testo);
    return out;
}

// Whole-string match only: a text that merely contains s does not count.
bool Contiene(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// Index of the first text equal to s. When s is absent, the failure is recorded and v.size() is
// returned, so any ordering comparison built on it fails as well.
size_t Posizione(const std::vector<std::string>& v, const std::string& s) {
    auto it = std::find(v.begin(), v.end(), s);
    EXPECT_NE(it, v.end()) << s;
    return static_cast<size_t>(it - v.begin());
}

// Each test gets the same state: module, window and print-service state is reset, the fixture rows
// are written into the print database, and the detail window is filled.
class Report : public ::testing::Test {
  protected:
    Report() : cartella_(false) {
        Ui::AzzeraModuli();
        Ui::FinestreDiProva().Reset();
        AzzeraDataEnvironment1();
        Stampa::ImpostaServizio(nullptr);
        // Both lists are emptied so that back() and size() in a test see only that test's own
        // previews and printouts.
        Stampa::ServizioDiProva().Anteprime.clear();
        Stampa::ServizioDiProva().Stampati.clear();
        DatiAzienda.Azienda = "Quarneti";
        DatiAzienda.TestataAzienda = "HeadQuarneti";
        auto db = Connessioni::ApriStampa();
        // Every group and row the tests expect comes from the rows written here.
        ProvaStampa::ScriviReport(db);
        ProvaStampa::RiempiDettaglio();
        auto& d = Ui::Forms("frmDettaglio1");
        // The picture path and the two mode captions are what the layouts are expected to copy:
        // the header picture and the pump layout's column captions.
        d("imgChiller").SetPicture("/cartella/Immagini/NRA.png");
        d("lbloptModo", 0).SetCaption("Raffreddamento");
        d("lbloptModo", 1).SetCaption("Riscaldamento");
    }
    Prova::CartellaTemporanea cartella_;
};

// The groups come back in ascending group number with 2 and 3 absent. Within a group, rows keep
// Indice order, so the inlet row precedes the outlet row.
TEST_F(Report, GroupsInOrderRowsInIndiceOrderUncaptionedGroupLeftOut) {
    auto g = LeggiGruppi();
    ASSERT_EQ(g.size(), 4u);
    const std::pair<int, const char*> attesi[] = {{0, "Dati di ingresso utenza"},
                                                  {1, "Dati di ingresso sorgente"},
                                                  {4, "Prestazioni"},
                                                  {5, "Dati unit\u00e0"}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(g[i].Gruppo, attesi[i].first);
        EXPECT_EQ(g[i].NomeGruppo, attesi[i].second);
    }
    ASSERT_EQ(g[0].Righe.size(), 2u);
    EXPECT_EQ(g[0].Righe[0].Descrizione, "Temperatura acqua ingresso");
    EXPECT_EQ(g[0].Righe[0].ValoreMin, "12");
    EXPECT_EQ(g[0].Righe[0].ValoreMax, "40");
    EXPECT_EQ(g[0].Righe[1].Descrizione, "Temperatura acqua uscita");
    EXPECT_EQ(g[2].Righe[0].Descrizione, "Potenza frigorifera");
    // The second description and unit of a row are read here, although only the pump layout prints
    // them.
    EXPECT_EQ(g[2].Righe[0].Descrizione1, "Potenza frigorifera recuperata");
    EXPECT_EQ(g[2].Righe[0].UnitaMis1, "kW");
    EXPECT_EQ(g[2].Righe[1].Descrizione, "Potenza assorbita");
}

TEST_F(Report, TheDataComeFromTheProgramFolderWhateverTheCurrentFolder) {
    auto prima = fs::current_path();
    // The process id in the folder name keeps concurrent runs from sharing a folder.
    auto altrove = fs::temp_directory_path() / ("vantix-altrove-" + std::to_string(getpid()));
    fs::create_directories(altrove);
    fs::current_path(altrove);
    Mod_main::MyRequeryCommand(DataEnvironment1(), "qualunque nome");
    // The original folder is restored before the temporary one is removed, so the folder being
    // deleted is not the current one.
    fs::current_path(prima);
    fs::remove_all(altrove);
    EXPECT_TRUE(Ui::FinestreDiProva().TakeEvents().empty());
    auto& cmd = DataEnvironment1().QuarnetiEcho_Raggruppam;
    EXPECT_TRUE(cmd.Aperto);
    EXPECT_EQ(cmd.Gruppi.size(), 4u);
    // Even when run from an unrelated current folder, the connection must name the print database
    // of the program folder.
    EXPECT_NE(DataEnvironment1().Connection1.ConnectionString.find(Connessioni::PercorsoStampa()),
              std::string::npos);
    // Nothing was created in the current folder.
    EXPECT_FALSE(fs::exists(altrove / "vantix_stampa.db"));
}

TEST_F(Report, RequeryFailureShowsTheApplicationErrorAndCreationGoesOn) {
    {
        // The scope closes this connection before creation starts. The dropped groups table makes
        // the requery inside Crea fail.
        auto db = Connessioni::ApriStampa();
        db.Execute("DROP TABLE T_OUTPUT_GRUPPI");
    }
    // The hourglass is set first so the test can show that the failed creation still returns the
    // pointer to default.
    Ui::FinestreDiProva().SetMousePointer(Ui::vbHourglass);
    Layout r = Crea("QuarnetiEchoRpt");
    auto ev = Ui::FinestreDiProva().TakeEvents();
    ASSERT_EQ(ev.size(), 1u);
    // rfind with position 0 is a starts-with check: the message must open with the application,
    // function and error prefix.
    EXPECT_EQ(ev[0].Msg.Testo.rfind("APPLICATION: FunzGen --- Function: MyRequeryCommand --- Error: (", 0),
              0u)
        << ev[0].Msg.Testo;
    EXPECT_NE(ev[0].Msg.Testo.find("T_OUTPUT_GRUPPI"), std::string::npos);
    EXPECT_EQ(ev[0].Msg.Titolo, "APPLICATION ERROR");
    EXPECT_EQ(Ui::FinestreDiProva().MousePointer(), Ui::vbDefault);
    // Creation continues past the failed requery, and the header label is still filled from the
    // detail window.
    EXPECT_EQ(r.Sections(1)("Label4").Caption, "Modello selezionato  :  NRA 045");
}

TEST_F(Report, EchoLayoutWithAnEmptyDialogShowsNoHeaderLines) {
    // Only the offer number is typed, so every header label below and both footer labels stay
    // hidden.
    ProvaStampa::RiempiDatiStampa("", "", "OFF-2026-117", "", "");
    Layout r = Crea("QuarnetiEchoRpt");
    auto& h = r.Sections(1);
    EXPECT_TRUE(h("Label3").Visible);
    EXPECT_EQ(h("Label3").Caption, "Vantix Selection program");
    EXPECT_EQ(h("Label4").Caption, "Modello selezionato  :  NRA 045");
    EXPECT_EQ(h("Label6").Caption, "Vantix - Rel. 0.8");
    EXPECT_EQ(h("Image5").Picture, "/cartella/Immagini/NRA.png");
    for (const char* n : {"Label5", "Label9", "Label7", "Label10", "Label8", "Label11"})
        EXPECT_FALSE(h(n).Visible) << n;
    EXPECT_FALSE(r.Sections(6)("Label12").Visible);
    EXPECT_FALSE(r.Sections(6)("Label13").Visible);
    Mostra(r);
    auto t = TestiDi(Stampa::ServizioDiProva().Anteprime.back());
    // The offer number is typed yet absent from the preview, because this layout never prints it.
    for (const char* assente : {"Data", "Cliente/Progetto", "Riferimento", "Note", "OFF-2026-117"})
        EXPECT_FALSE(Contiene(t, assente)) << assente;
}

TEST_F(Report, EchoLayoutShowsTheTypedPrintDataButNeverTheOfferNumber) {
    ProvaStampa::RiempiDatiStampa("13/12/2026", "Ospedale civile", "OFF-2026-117", "Centrale frigorifera",
                                  "Unit\u00e0 con kit idronico");
    Layout r = Crea("QuarnetiEchoRpt");
    Mostra(r);
    auto& d = Stampa::ServizioDiProva().Anteprime.back();
    auto t = TestiDi(d);
    for (const char* presente : {"Data", "13/12/2026", "Cliente/Progetto", "Ospedale civile", "Riferimento",
                                 "Centrale frigorifera", "Note", "Unit\u00e0 con kit idronico"})
        EXPECT_TRUE(Contiene(t, presente)) << presente;
    EXPECT_FALSE(Contiene(t, "OFF-2026-117"));
    // Header, then the groups with their rows; the left value is ValoreMin.
    EXPECT_LT(Posizione(t, "Vantix Selection program"), Posizione(t, "Dati di ingresso utenza"));
    EXPECT_LT(Posizione(t, "Dati di ingresso utenza"), Posizione(t, "Temperatura acqua ingresso"));
    EXPECT_LT(Posizione(t, "Temperatura acqua ingresso"), Posizione(t, "Temperatura acqua uscita"));
    EXPECT_LT(Posizione(t, "Temperatura acqua uscita"), Posizione(t, "Dati di ingresso sorgente"));
    EXPECT_LT(Posizione(t, "Prestazioni"), Posizione(t, "Dati unit\u00e0"));
    // Each printed row lists its description, then the unit, then the two values, so the next
    // three texts follow from this index.
    size_t i = Posizione(t, "Potenza frigorifera");
    EXPECT_EQ(t[i + 1], "kW");
    EXPECT_EQ(t[i + 2], "44.6");
    EXPECT_EQ(t[i + 3], "42.1");
    EXPECT_FALSE(Contiene(t, "Riga senza gruppo"));
    EXPECT_FALSE(Contiene(t, "Potenza frigorifera recuperata"));  // only the pump layout shows the second set
    // The maker's lines in the page footer; the brand's header picture.
    auto m = Marchio();
    EXPECT_TRUE(Contiene(t, m.Indirizzo));
    EXPECT_TRUE(Contiene(t, m.Web));
    bool testata = false;
    for (auto& e : d.Pagine[0].Elementi)
        if (auto* f = std::get_if<Stampa::Immagine>(&e)) testata = testata || f->Figura == ":/HEADQUARNETI";
    EXPECT_TRUE(testata);
    // The echo preview adds no buttons, unlike the pump layout with its Pdf button.
    EXPECT_TRUE(d.Pulsanti.empty());
}

TEST_F(Report, PumpLayoutCaptionsItsColumnsWithTheModesAndAddsThePdfButton) {
    ProvaStampa::RiempiDatiStampa("13/12/2026", "", "", "", "Note della pompa");
    Layout r = Crea("QuarnetiEchoPmpRpt");
    EXPECT_EQ(r.Sections(3)("Label14").Caption, "Raffreddamento");
    EXPECT_EQ(r.Sections(3)("Label15").Caption, "Riscaldamento");
    EXPECT_EQ(r.Pulsanti, std::vector<std::string>{"Pdf"});
    // The notes in the page footer, as in the echo layout.
    EXPECT_TRUE(r.Sections(6)("Label13").Visible);
    Mostra(r);
    auto t = TestiDi(Stampa::ServizioDiProva().Anteprime.back());
    EXPECT_TRUE(Contiene(t, "Note della pompa"));
    size_t i = Posizione(t, "Potenza frigorifera");
    // In the pump layout a row continues with the second description, its unit and its value after
    // the first value.
    const char* riga[] = {"kW", "44.6", "Potenza frigorifera recuperata", "kW", "42.1"};
    for (size_t k = 0; k < 5; ++k) EXPECT_EQ(t[i + 1 + k], riga[k]);
    // English captions follow the language of the detail window.
    Ui::Forms("frmDettaglio1")("lbloptModo", 0).SetCaption("Cooling");
    EXPECT_EQ(Crea("QuarnetiEchoPmpRpt").Sections(3)("Label14").Caption, "Cooling");
}

TEST_F(Report, FirstLayoutCaptionsControl17AndReadsItsOwnCommand) {
    Layout r = Crea("QuarnetiRpt");
    EXPECT_EQ(r.Sections(1)(17).Nome, "Label14");
    EXPECT_EQ(r.Sections(1)(17).Caption, "Dimensioni");
    EXPECT_EQ(r.Sections(1)(15).Nome, "Image1");
    EXPECT_EQ(r.Sections(1).Controls.size(), 19u);
    // Crea leaves the echo command open even for this layout. The layout's own command opens only
    // when it is shown, and Termina closes it again.
    EXPECT_TRUE(DataEnvironment1().QuarnetiEcho_Raggruppam.Aperto);
    Mostra(r);
    EXPECT_TRUE(DataEnvironment1().Command1_Raggruppam.Aperto);
    auto t = TestiDi(Stampa::ServizioDiProva().Anteprime.back());
    EXPECT_TRUE(Contiene(t, "Dimensioni"));
    EXPECT_LT(Posizione(t, "Dati di ingresso utenza"), Posizione(t, "Prestazioni"));
    Termina(r);
    EXPECT_FALSE(DataEnvironment1().Command1_Raggruppam.Aperto);
}

TEST_F(Report, ClosingALayoutReleasesTheRowsItReadAndOpeningAgainReadsThemAfresh) {
    Layout r = Crea("QuarnetiEchoRpt");
    EXPECT_TRUE(DataEnvironment1().QuarnetiEcho_Raggruppam.Aperto);
    long prima = Ui::FinestreDiProva().EventiProcessati;
    Termina(r);
    EXPECT_FALSE(DataEnvironment1().QuarnetiEcho_Raggruppam.Aperto);
    // Closing the layout processes exactly two window events.
    EXPECT_EQ(Ui::FinestreDiProva().EventiProcessati, prima + 2);
    {
        auto db = Connessioni::ApriStampa();
        // Deleting group 4 between two creations shows that the second creation reads the rows
        // again instead of reusing the first ones.
        db.Execute("DELETE FROM T_OUTPUT WHERE Gruppo = 4");
    }
    Layout s = Crea("QuarnetiEchoRpt");
    Mostra(s);
    auto t = TestiDi(Stampa::ServizioDiProva().Anteprime.back());
    EXPECT_FALSE(Contiene(t, "Prestazioni"));
    EXPECT_TRUE(Contiene(t, "Dati unit\u00e0"));
}

TEST_F(Report, ManyRowsRunOverPagesEachWithItsFooterAndNoRowLost) {
    {
        auto db = Connessioni::ApriStampa();
        // 150 rows in group 5, with Indice values from 11 upward, are enough to overflow one page.
        for (int i = 1; i <= 150; ++i)
            db.AddNew("T_OUTPUT", {{"Descrizione", "Voce " + std::to_string(i)},
                                   {"UnitaMis", std::string("kW")},
                                   {"ValoreMin", std::to_string(i)},
                                   {"ValoreMax", std::to_string(i + 1)},
                                   {"Indice", i + 10},
                                   {"Gruppo", 5}});
    }
    Layout r = Crea("QuarnetiEchoRpt");
    Mostra(r);
    auto& d = Stampa::ServizioDiProva().Anteprime.back();
    ASSERT_GE(d.Pagine.size(), 2u);
    auto t = TestiDi(d);
    for (int i = 1; i <= 150; ++i) EXPECT_TRUE(Contiene(t, "Voce " + std::to_string(i))) << i;
    // The top of the footer in millimetres: 16838 minus the bottom margin and the footer section
    // height, all in twips, scaled by MmPerTwip.
    const double piede = (16838 - r.BottomMargin - r.Sections(6).Height) * Stampa::MmPerTwip;
    auto m = Marchio();
    // Every page must carry the address line exactly once, so the footer repeats on each page. No
    // "Voce" row may end below the footer top; the 1e-9 allows for floating-point rounding.
    for (auto& p : d.Pagine) {
        int indirizzi = 0;
        for (auto& e : p.Elementi)
            if (auto* x = std::get_if<Stampa::Testo>(&e)) {
                if (x->Testo == m.Indirizzo) ++indirizzi;
                if (x->Testo.rfind("Voce ", 0) == 0) {
                    EXPECT_LE(x->Y + x->Altezza, piede + 1e-9) << x->Testo;
                }
            }
        EXPECT_EQ(indirizzi, 1);
    }
}

TEST_F(Report, PumpPreviewOfTheMainWindowShowsTheLayoutAndReleasesItsRows) {
    // The main-window procedure creates, shows and closes the pump layout in one call. It leaves
    // the connection open and the command closed, and raises no message.
    frminput::AnteprimaReportPompe();
    ASSERT_EQ(Stampa::ServizioDiProva().Anteprime.size(), 1u);
    EXPECT_EQ(Stampa::ServizioDiProva().Anteprime[0].Titolo, "QuarnetiEchoPmpRpt");
    EXPECT_EQ(Stampa::ServizioDiProva().Anteprime[0].Pulsanti, std::vector<std::string>{"Pdf"});
    EXPECT_TRUE(DataEnvironment1().Connection1.Aperta);
    EXPECT_FALSE(DataEnvironment1().QuarnetiEcho_Raggruppam.Aperto);
    EXPECT_GE(Ui::FinestreDiProva().EventiProcessati, 6);
    EXPECT_TRUE(Ui::FinestreDiProva().TakeEvents().empty());
}

TEST_F(Report, PumpPreviewWithoutThePrintDatabaseSaysSoAndLeavesNothingOpen) {
    // Without the print database file, the preview reports one application error, shows nothing,
    // and does not create the file again.
    fs::remove(Connessioni::PercorsoStampa());
    frminput::AnteprimaReportPompe();
    EXPECT_TRUE(Stampa::ServizioDiProva().Anteprime.empty());
    auto ev = Ui::FinestreDiProva().TakeEvents();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].Msg.Titolo, "APPLICATION ERROR");
    EXPECT_EQ(ev[0].Msg.Testo.rfind("APPLICATION: frminput --- Function: AnteprimaReportPompe", 0), 0u);
    EXPECT_FALSE(fs::exists(Connessioni::PercorsoStampa()));
}

TEST_F(Report, TheReportRowsAreOnlyRead) {
    auto prima = LeggiGruppi();
    Layout r = Crea("QuarnetiEchoPmpRpt");
    Mostra(r);
    Termina(r);
    auto dopo = LeggiGruppi();
    ASSERT_EQ(prima.size(), dopo.size());
    // Matching row counts per group before and after a full create, show and close cycle show that
    // the layouts neither add nor remove rows.
    for (size_t i = 0; i < prima.size(); ++i) EXPECT_EQ(prima[i].Righe.size(), dopo[i].Righe.size());
}

TEST_F(Report, TheProbeReachesTheRequeryThePreviewAndThePrintout) {
    Sonda::Sonda s;
    // Each probe command names a procedure, returns "ok", and has the same effect as the direct
    // call: four groups, one preview, one printout.
    EXPECT_EQ(s.Esegui("call Mod_main.MyRequeryCommand \"DataEnvironment1\" \"Command1\""), "ok");
    EXPECT_EQ(DataEnvironment1().QuarnetiEcho_Raggruppam.Gruppi.size(), 4u);
    EXPECT_EQ(s.Esegui("call frminput.AnteprimaReportPompe"), "ok");
    EXPECT_EQ(Stampa::ServizioDiProva().Anteprime.size(), 1u);
    EXPECT_EQ(s.Esegui("call frmDettaglio1.cmdStampaOld_Click"), "ok");
    EXPECT_EQ(Stampa::ServizioDiProva().Stampati.size(), 1u);
}

}  // namespace
