// The word-processor report: its nine stages as the operations of a
// recording cursor (titles, print data, modes, sound and notes, page 2, unit
// data, footer, protection, progress), the marks of a failed mode, the
// output name, and the failures of the whole report (the probe's among them).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/StatoStampa.h"
#include "common/causa.h"
#include "common/messaggi.h"
#include "common/runtime.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "print/documento_docx.h"
#include "print/documento_registrato.h"
#include "print/frmDatiStampa.h"
#include "print/stampa.h"
#include "print/stampa_word.h"
#include "probe/probe.h"
#include "shell/shell.h"
#include "tests/figlio.h"
#include "tests/filtro_support.h"
#include "tests/report_support.h"
#include "tests/support.h"

namespace fs = std::filesystem;
using ProvaReport::Scenario;

namespace {

// Entry n of the test string table reads "S<n>".
void Stringhe() {
    auto& s = DatiLingua.Stringhe;
    s.ReDim(0, 1000);
    for (int n = 0; n <= 1000; ++n) s(n) = "S" + std::to_string(n);
}

// The operations of one printed row.
std::string R(const char* d, const char* u, const char* v) {
    auto t = [](const char* x) { return x ? std::string("T:") + x + " | " : std::string(); };
    return t(d) + "C1 | " + t(u) + "C1 | " + t(v) + "C1";
}

class ReportWord : public ::testing::Test {
  protected:
    void SetUp() override {
        Stringhe();
        Stampa::Fallimenti::Azzera(StatoStampa.FallitiStampa);
        ProvaReport::FornitoreDaSorgenti();
        ProvaReport::Tabella(0, ProvaReport::Raffreddamento());
        ProvaReport::Tabella(2, ProvaReport::Freecool());
    }
    std::string Cammino(const Scenario& s) {
        s.Applica();
        Documento::Registrato doc;
        auto db = Connessioni::ApriStampa();
        StampaReport::Scrivi(doc, db);
        return doc.Testo();
    }
    Prova::CartellaTemporanea cartella_;
};

}  // namespace

TEST_F(ReportWord, TheNineStagesOfAnAirCooledChillerInCoolingAndFreeCooling) {
    const std::string atteso =
        "%0 | %11 | "
        // print data
        "T:S94: | C1 | T:Rossi S.p.A. | C1 | T:S93: | C1 | T:05/03/2013 | C1 | T:S270: | C1 | T:OF-17 | C1 | "
        "T:S271: | C1 | T:Ospedale nord | %22 | D1 | "
        // title and model
        "B+ | T:S263 S268-S269 | B- | C1 | D1 | B+ | I+ | U+ | T:S272 | B- | I- | U- | C3 | "
        "B+ | T:S101 | B- | C2 | B+ | T:QXA 1020 | B- | C1 | %33 | "
        // inputs: cooling stops at group 2, free cooling prints group 3 only
        "B+ | T:Raffreddamento | B- | C3 | " +
        R("Temperatura acqua ingresso", "\u00b0C", "12.0") + " | " + R("Temperatura acqua uscita", "\u00b0C", "7.0") +
        " | " + R("Glicole", "%", "0") + " | " + R("Temperatura aria esterna", "\u00b0C", "35.0") +
        " | C3 | B+ | T:Free cooling | B- | C3 | " + R("Temperatura acqua free cooling", "\u00b0C", "15.0") + " | " +
        R("Temperatura aria free cooling", "\u00b0C", "2.0") +
        " | C3 | %44 | "
        // sound parameters, no notes
        "T:S9 (m) | C2 | T:1 | C1 | T:S11 | C2 | T:2 | C4 | %56 | "
        // second page
        "PAG+ | D1 | B+ | I+ | U+ | T:S273 | B- | I- | U- | C2 | IMG:QXA.png | C1 | B+ | T:S15 | C2 | "
        "T:QXA 1020 | B- | C1 | %67 | "
        // summary and performance of each mode
        "B+ | T:Raffreddamento Acqua 12.0/7.0 \u00b0C, aria 35.0 \u00b0C | B- | C3 | " +
        R("Potenza frigorifera", "kW", "102.5") + " | " + R("Potenza assorbita", "kW", "35.1") + " | " +
        R("EER", nullptr, "2.92") +
        " | C3 | B+ | T:Free cooling Acqua 15.0/10.0 \u00b0C, aria free cooling 2.0 \u00b0C | B- | C3 | " +
        R("Potenza frigorifera free cooling", "kW", "88.0") +
        " | C3 | %78 | "
        // unit data of the lowest mode, once
        + R("Alimentazione", "V/ph/Hz", "400/3/50") + " | " + R("Peso", "kg", "1180") +
        " | %89 | "
        // header, footer without version line, protection
        "TESTA | IMG:HeadQuarneti.png | CENTRO | PIEDE | C2 | IMG:FootQuarneti.png | CENTRO | PROT: | PAG1 | %100";
    EXPECT_EQ(Cammino(Scenario{}), atteso);
}

TEST_F(ReportWord, TitleByVersionFlagsAndMachineType) {
    struct Caso {
        float pdc, frc, due, quattro;
        int tipo;
        const char* titolo;
    } casi[] = {
        {0, 0, 0, 0, 0, "S263 S268-S269"},   {-1, 0, 0, 0, 5, "S264 S268-S269"}, {0, -1, 0, 0, 1, "S265 S269-S269"},
        {0, 0, -1, 0, 6, "S266 S269-S269"},  {0, 0, 0, -1, 2, "S266 "},          {-1, -1, 0, 0, 0, "S268-S269"},
        {-1, 0, -1, 0, 3, ""},               {0, 0, 0, 0, 4, "S263 "},
    };
    for (const auto& c : casi) {
        Scenario s;
        s.pdc = c.pdc;
        s.frc = c.frc;
        s.due = c.due;
        s.quattro = c.quattro;
        s.tipo = c.tipo;
        s.Applica();
        EXPECT_EQ(StampaReport::Titolo(), c.titolo) << c.pdc << c.frc << c.due << c.quattro << " tipo " << c.tipo;
    }
}

TEST_F(ReportWord, EmptyFieldsKeepTheirCellsAndNotesAddTheirRows) {
    struct Caso {
        std::string cliente, distanza, direzione, note;
        const char* frammento;
    } casi[] = {
        // empty print data: labels typed, the same cell moves
        {"", "1", "2", "", "T:S94: | C1 | C1 | T:S93: |"},
        // empty distance: three moves and nothing typed
        {"x", "", "2", "", "%44 | C2 | C1 | T:S11 | C2 | T:2 | C4 | %56"},
        // empty directivity: six moves
        {"x", "1", "", "", "T:S9 (m) | C2 | T:1 | C1 | C2 | C4 | %56"},
        // notes: label, three cells, the notes with their label
        {"x", "1", "2", "riga 1\nriga 2",
         "C4 | B+ | T:S96: | B- | C3 | T:S96: riga 1\nriga 2 | %56"},
    };
    for (const auto& c : casi) {
        Scenario s;
        s.cliente = c.cliente;
        s.distanza = c.distanza;
        s.direzione = c.direzione;
        s.note = c.note;
        EXPECT_NE(Cammino(s).find(c.frammento), std::string::npos) << c.frammento;
    }
}

TEST_F(ReportWord, ModesFollowTheFamilyAndUnitDataComeFromTheLowestMode) {
    // Only free cooling: its group-3 inputs and its unit data.
    Scenario s;
    s.modi = {2};
    std::string t = Cammino(s);
    EXPECT_EQ(t.find("T:Raffreddamento"), std::string::npos);
    EXPECT_NE(t.find("%78 | " + R("Alimentazione", "V/ph/Hz", "400/3/50") + " | %89"), std::string::npos);
    // Modes 0 and 3: mode 3's table has no input rows, its caption and the
    // empty row follow each other; the unit data once, from mode 0.
    ProvaReport::Tabella(3, {{"Sommario 3", nullptr, nullptr, 1, 6}, {"Distanza", "m", "1", 1, 2}});
    s.modi = {0, 3};
    t = Cammino(s);
    EXPECT_NE(t.find("B+ | T:Raffreddamento + Riscaldamento | B- | C3 | C3 | %44"), std::string::npos) << t;
    EXPECT_NE(t.find("B+ | T:Raffreddamento + Riscaldamento Sommario 3 | B- | C3 | C3 | %78 | " +
                     R("Alimentazione", "V/ph/Hz", "400/3/50") + " | " + R("Peso", "kg", "1180") + " | %89"),
              std::string::npos)
        << t;
    // An enabled mode whose table is empty: heading and empty row, no failure.
    ProvaReport::Tabella(3, {});
    EXPECT_NE(Cammino(s).find("T:Raffreddamento + Riscaldamento  | B- | C3 | C3 | %78"), std::string::npos);
}

TEST_F(ReportWord, TechnicalModeTypesTheVersionLineAndLeavesTheDocumentOpen) {
    Scenario s;
    s.tecnico = 1;
    std::string t = Cammino(s);
    EXPECT_NE(t.find("PIEDE | T:S290 : 0.8.8C- 20130412-00      S291 : 2013.04 | C2 | IMG:FootQuarneti.png"),
              std::string::npos);
    EXPECT_EQ(t.find("PROT"), std::string::npos);
    // No brand pictures: nothing in their places.
    s.tecnico = 0;
    s.testata = "";
    s.piede = "";
    t = Cammino(s);
    EXPECT_NE(t.find("TESTA | PIEDE | C2 | PROT: | PAG1 | %100"), std::string::npos) << t;
}

TEST_F(ReportWord, AFailedModeIsMarkedAndHidesItsValuesInCommercialMode) {
    Stampa::Fallimenti::Segna(StatoStampa.FallitiStampa, Scenario{}.modello, 0);
    std::string t = Cammino(Scenario{});
    EXPECT_NE(t.find("T:Raffreddamento Acqua 12.0/7.0 \u00b0C, aria 35.0 \u00b0C - S900 | B- | C3 | " +
                     R("Potenza frigorifera", "kW", nullptr)),
              std::string::npos)
        << t;
    // The other mode keeps its values; in technical mode the failed mode too.
    EXPECT_NE(t.find(R("Potenza frigorifera free cooling", "kW", "88.0")), std::string::npos);
    Scenario tecnico;
    tecnico.tecnico = 1;
    EXPECT_NE(Cammino(tecnico).find("S900 | B- | C3 | " + R("Potenza frigorifera", "kW", "102.5")),
              std::string::npos);
}

TEST_F(ReportWord, AFamilyWithoutAPictureLeavesItsCellEmpty) {
    for (const char* nome : {"", "manca.png", "../vantix_data.db"}) {
        Scenario s;
        s.immagine = nome;
        EXPECT_NE(Cammino(s).find("T:S273 | B- | I- | U- | C2 | C1 | B+ | T:S15"), std::string::npos) << nome;
    }
}

TEST(ReportNome, ModelDateAndTimeMadeSafe) {
    std::tm t{};
    t.tm_mday = 5;
    t.tm_mon = 2;
    t.tm_year = 113;
    t.tm_hour = 14;
    t.tm_min = 7;
    t.tm_sec = 9;
    EXPECT_EQ(StampaReport::NomeFile("QXA 1020", t), "QXA 1020-05-03-2013-14-07-09.docx");
    EXPECT_EQ(StampaReport::NomeFile("../a/b:c*?", t), "_a_b_c__-05-03-2013-14-07-09.docx");
    EXPECT_EQ(StampaReport::NomeFile("", t), "Report-05-03-2013-14-07-09.docx");
}

TEST_F(ReportWord, FailuresLeaveNoFileAndTheDialogUsable) {
    Scenario s;
    s.Applica();
    Ui::FinestreDiProva().Reset();
    auto& dlg = Ui::Carica("frmDatiStampa");
    dlg("txtCliente").SetText("Rossi");
    // A missing template.
    fs::remove(cartella_.Path() / "Stampa" / "Modello.docx");
    frmDatiStampa::cmdStampa_Click();
    std::vector<Ui::FinestreRegistrate::Messaggio> msg;
    for (auto& e : Ui::FinestreDiProva().TakeEvents())
        if (e.IsMessage) msg.push_back(e.Msg);
    ASSERT_EQ(msg.size(), 1u);
    EXPECT_EQ(msg[0].Testo,
              "Printer error : 53 - " + Causa::Frase(Messaggi::ModelloNonLetto,
                                                     cartella_.Path() / "Stampa" / "Modello.docx",
                                                     Messaggi::Testo(Messaggi::FileAssente)));
    EXPECT_EQ(msg[0].Stile, Ui::vbExclamation);
    EXPECT_TRUE(dlg("cmdStampa").Enabled());
    EXPECT_FALSE(dlg("pgbWait").Visible());
    EXPECT_EQ(dlg("txtCliente").Text(), "Rossi");
    EXPECT_EQ(Ui::Finestre().MousePointer(), Ui::vbDefault);
    EXPECT_TRUE(fs::is_empty(cartella_.Path() / "Report"));
}

// A template that cannot be read (its file cannot be opened, or the disk
// fails its read: a seccomp filter of a child process) ends the report with
// the template and the cause in the run's language, not as a printer's
// error, leaves no file, and the dialog usable.
TEST_F(ReportWord, ATemplateThatCannotBeReadIsSaidInWords) {
    if (!Prova::FiltriPermessi()) GTEST_SKIP() << "seccomp filters are not permitted here";
    Scenario s;
    s.Applica();
    auto& dlg = Ui::Carica("frmDatiStampa");
    const fs::path modello = cartella_.Path() / "Stampa" / "Modello.docx";
    const struct {
        int chiamata, errore, causa;
    } casi[] = {
        {__NR_openat, EACCES, Messaggi::SenzaPermesso},
        {__NR_openat, ENOMEM, Messaggi::Memoria},
        {__NR_openat, EIO, Messaggi::ErroreDisco},
        {__NR_read, EIO, Messaggi::ErroreDisco},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::strerror(c.errore));
        Ui::FinestreDiProva().TakeEvents();
        const std::string visto = Prova::RispostaDelFiglio([&](int) -> std::string {
            if (Prova::Guasta(c.chiamata, c.errore) < 0)
                return "no filter";
            frmDatiStampa::cmdStampa_Click();
            std::string messaggi;
            for (auto& e : Ui::FinestreDiProva().TakeEvents())
                if (e.IsMessage) messaggi += e.Msg.Testo + "|";
            return messaggi + (dlg("cmdStampa").Enabled() ? "enabled" : "disabled");
        });
        EXPECT_EQ(visto, Causa::Frase(Messaggi::ModelloNonLetto, modello, Stringa(c.causa)) + "|enabled");
    }
    // The disk that fails a read of the template after its first, where the
    // zip library took the file for one cut short: the disk's error, not a
    // damaged file.
    const std::string visto = Prova::RispostaDelFiglio([&](int) -> std::string {
        int letture = 0;
        std::string messaggi = "no listener";
        const auto rifiuto = [&](const seccomp_notif& c) {
            if (Prova::PercorsoDi(c) != modello.string()) return 0;
            return ++letture > 1 ? EIO : 0;
        };
        Prova::ConRifiuti(__NR_read, rifiuto, [&] {
            frmDatiStampa::cmdStampa_Click();
            messaggi.clear();
            for (auto& e : Ui::FinestreDiProva().TakeEvents())
                if (e.IsMessage) messaggi += e.Msg.Testo + "|";
        });
        return messaggi;
    });
    if (visto != "no listener") {
        EXPECT_EQ(visto,
                  Causa::Frase(Messaggi::ModelloNonLetto, modello, Stringa(Messaggi::ErroreDisco)) + "|");
    }
    EXPECT_TRUE(fs::is_empty(cartella_.Path() / "Report"));
}

// The family's picture that the disk fails to give (its file reads as
// /proc/self/mem does at its start: EIO) ends the report with the picture's
// file and the cause in the run's language, where the standard library's
// own exception came in its English ("basic_filebuf::underflow error reading
// the file"), leaves no file and the dialog usable; a picture that is not
// there still leaves its cell empty.
TEST_F(ReportWord, AFamilyPictureThatCannotBeReadIsSaidInWords) {
    Scenario s;
    s.Applica();
    auto& dlg = Ui::Carica("frmDatiStampa");
    const fs::path immagine = cartella_.Path() / "Immagini" / s.immagine;
    fs::remove(immagine);
    fs::create_symlink("/proc/self/mem", immagine);
    frmDatiStampa::cmdStampa_Click();
    std::string messaggi;
    for (auto& e : Ui::FinestreDiProva().TakeEvents())
        if (e.IsMessage) messaggi += e.Msg.Testo + "|";
    EXPECT_EQ(messaggi, Causa::Frase(Messaggi::FileNonLetto, immagine, Stringa(Messaggi::ErroreDisco)) + "|");
    EXPECT_TRUE(dlg("cmdStampa").Enabled());
    EXPECT_TRUE(fs::is_empty(cartella_.Path() / "Report"));
    // A picture that is neither PNG nor JPEG: the printer's number of the
    // report's own failure, and the picture's file and the cause in words.
    fs::remove(immagine);
    std::ofstream(immagine) << "not a picture";
    frmDatiStampa::cmdStampa_Click();
    messaggi.clear();
    for (auto& e : Ui::FinestreDiProva().TakeEvents())
        if (e.IsMessage) messaggi += e.Msg.Testo + "|";
    EXPECT_EQ(messaggi, "Printer error : 5941 - " +
                            Causa::Frase(Messaggi::FileNonLetto, immagine, Stringa(Messaggi::NonUnImmagine)) +
                            "|");
    EXPECT_TRUE(fs::is_empty(cartella_.Path() / "Report"));
    fs::remove(immagine);
    frmDatiStampa::cmdStampa_Click();
    EXPECT_FALSE(fs::is_empty(cartella_.Path() / "Report"));
}

// The probe's report on a program folder that cannot be written (mounted
// read-only in a user and mount namespace of the probe's own, as an
// installation another user owns), whose report print database was left in
// the write-ahead mode, so that it cannot be opened there: the failure names
// the folder and the cause in the run's language, as every message of a
// folder's failure does, on the one line of the probe's answer, the next
// command's answer on the next.
TEST(ReportSonda, APrintDatabaseThatCannotBeOpenedIsNamedWithItsCauseInWords) {
    if (std::system("unshare --user --map-root-user --mount true 2>/dev/null") != 0)
        GTEST_SKIP() << "user and mount namespaces are not permitted here: no read-only program folder";
    Prova::CartellaTemporanea cartella;
    Sonda::CaricaTestiItaliani();
    Db::Database::Open(Connessioni::PercorsoStampa(), Db::Database::Mode::Plain).OpenRecordset("SELECT 1");
    Connessioni::ChiudiDatabaseDati();
    // The script and the answer outside the program folder.
    const fs::path fuori = cartella.Path().string() + "-fuori";
    fs::create_directories(fuori);
    std::ofstream(fuori / "script.txt") << "call Mod_main.StampaWord\ncall Mod_main.Log10 100\n";
    const std::string comando =
        "unshare --user --map-root-user --mount sh -c 'mount --bind \"$0\" \"$0\" && "
        "mount -o remount,bind,ro \"$0\" || exit 77; touch \"$0/scritto\" 2>/dev/null && exit 78; "
        "exec \"$1\" --folder \"$0\"' '" +
        cartella.Path().string() + "' '" + VANTIX_PROBE_EXE + "' < '" + (fuori / "script.txt").string() +
        "' > '" + (fuori / "risposta.txt").string() + "' 2>/dev/null";
    const int esito = std::system(comando.c_str());
    std::ifstream f(fuori / "risposta.txt");
    const std::string risposta((std::istreambuf_iterator<char>(f)), {});
    f.close();
    fs::remove_all(fuori);
    ASSERT_TRUE(WIFEXITED(esito));
    if (WEXITSTATUS(esito) == 77) GTEST_SKIP() << "no folder can be mounted read-only here";
    ASSERT_NE(WEXITSTATUS(esito), 78) << "the read-only program folder could be written";
    EXPECT_EQ(risposta, "error: " + Stringa(Messaggi::DatiNonScritti) + " " + cartella.Path().string() +
                            ": " + Stringa(Messaggi::NonScrivibile) + ".\n2\n");
}
