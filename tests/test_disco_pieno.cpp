// A nearly full disk under each step of the program that writes its
// session's files there, on a small disk of the test's own (a tmpfs of a
// child process's user and mount namespace, its runtime and temporary
// folder, where its session folder is made): the print databases' result
// tables emptied and written and the error log written, the session's
// copies made at start-up of a file whose log is read from a copy, the
// working copy of a close-control workbook. The free space is stepped across
// the sizes where SQLite says "database or disk is full" and where the
// standard library's copy says "Input/output error" for it: every message
// names the folder where the disk is full and says so in the run's language
// (Italian and English), and none names a table or a file the user never
// sees. The session's print databases, whose transactions are written only
// into the file, need no room where the file does not grow: the print run
// does its work on a full disk, and says in words that their folder cannot
// be written where it is read-only, as the export does. A print run whose
// session print database is gone says so in words, and names no table
// either; the probe's report, which only reads its database, is made on a
// full disk.
// Where the tests run as the system's root, the steps that write the
// session's print databases are stepped too, kilobyte by kilobyte, on a disk
// of 1 KB blocks (a file system on a loop device), where a file that SQLite
// maps into memory and grows by writing the last byte of each 4 KB page
// (the index of a write-ahead log) holds blocks it never allocated, whose
// first touch on a full disk ends the program with SIGBUS: no step ends the
// program, each either does its work or says that the disk is full, and
// the print databases stay whole, so the step done again with room works.
// The working copy that LibreOffice opens, where the disk has room for the
// copy and not for the lock file LibreOffice writes beside it, says its
// folder, and so does one whose lock file cannot be written where the
// folder takes other files, with that cause in the run's language; a wrong
// password still says the password. A session folder
// that cannot be made (the disk has no room for another file) is said in
// words at the program's start and at the probe's first document or
// workbook. The probe on a program folder whose disk is full answers every
// command on the lines its protocol gives it, a failure said over two lines
// on one.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/DatiLingua.h"
#include "common/DatiMacchina.h"
#include "common/StatoForm.h"
#include "common/causa.h"
#include "common/messaggi.h"
#include "common/program_folder.h"
#include "common/sessione.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "data/db.h"
#include "print/stampa.h"
#include "probe/probe.h"
#include "selection/selezione.h"
#include "shell/shell.h"
#include "spreadsheet/foglio_ccac.h"
#include "spreadsheet/motore_foglio.h"
#include "tests/altro_programma.h"
#include "tests/disco_piccolo.h"
#include "tests/esportazione_support.h"
#include "tests/figlio.h"
#include "tests/libreoffice.h"
#include "tests/support.h"
#include "tests/tabelle_support.h"

namespace {

namespace fs = std::filesystem;

// The session's copies of the print databases, made at start-up.
std::string CopieDiAvvio() {
    try {
        Avvio::UsaCopieDiStampa(true);
        Avvio::CopieDiStampa();
        return "copied";
    } catch (const Causa::Fallimento& e) {
        return e.what();
    }
}

// The detail window of a multi-purpose unit whose water is `ingresso`/`uscita`
// degC in cooling (60/55: no balance, the mode fails and is logged), its
// modes `modi` enabled.
void Dettaglio(const char* ingresso, const char* uscita, std::vector<int> modi = {0, 1, 3, 4, 5}) {
    ProvaTabelle::Scegli({"PA", "QYA", 0, 0, -1, std::move(modi)});
    SelezioneCorrente.ModoFunzionamento = "Raffreddamento";
    auto& d = Ui::Forms("frmDettaglio1");
    d("lblModello").SetCaption("QYA 50");
    for (auto [c, t] : {std::pair{"txtUtTw1C", ingresso},
                        {"txtUtTw2C", uscita},
                        {"txtDSTsaC", "30"},
                        {"txtUtGlic", "0"},
                        {"txtdsGlic", "0"}})
        d(c).SetText(t);
}

std::string StampaDelDettaglio() {
    frmDettaglio1::cmdStampa_Click();
    return Prova::Mostrati();
}

// "&Excel" on the results window, as the user presses it.
std::string Esporta() {
    auto& b = Ui::Forms("frmDettaglio")("cmdExcel");
    b.SetVisible(true);
    b.SetEnabled(true);
    b.Click = frmDettaglio::cmdExcel_Click;
    b.Premi();
    return Prova::Mostrati();
}

// The folder a small disk is mounted over, beside the program folder
// `programma` (outside it), made for the life of the object.
class PuntoDiMontaggio {
  public:
    explicit PuntoDiMontaggio(const fs::path& programma) : cartella_(programma.string() + "-disco") {
        fs::create_directories(cartella_);
    }
    ~PuntoDiMontaggio() {
        std::error_code ec;
        fs::remove_all(cartella_, ec);
    }
    PuntoDiMontaggio(const PuntoDiMontaggio&) = delete;
    PuntoDiMontaggio& operator=(const PuntoDiMontaggio&) = delete;
    const fs::path& Cartella() const { return cartella_; }

  private:
    fs::path cartella_;
};

// A file, or a folder with all it holds, removed when the object goes.
struct TogliAllaFine {
    fs::path percorso;
    ~TogliAllaFine() {
        std::error_code ec;
        fs::remove_all(percorso, ec);
    }
};

// What a step showed and what was expected of it.
struct Visto {
    std::string visto, atteso;
};

// In a child, a disk of its own mounted over `disco`: `disco` its runtime
// and temporary folder (where its session folder is made), the engineering
// database opened, the language `lingua` loaded, the documents it opens
// only counted.
void NelFiglio(const fs::path& disco, const char* lingua) {
    setenv("XDG_RUNTIME_DIR", disco.c_str(), 1);
    setenv("TMPDIR", disco.c_str(), 1);
    Connessioni::ApriDatabaseDati();
    DatiLingua.LinguaColonna = lingua;
    mic1::CaricaStringhe();
    ProvaEsportazione::RegistraAperture();
    Ui::FinestreDiProva().TakeEvents();
}

// Runs `passo` in a child process with a small disk of `byte` bytes (of at
// most `nomi` files, 0: as many as the bytes take) mounted over `disco`, its
// runtime and temporary folder (where its session folder is made), the
// engineering database open and the language `lingua` loaded, and expects
// what it showed to be what it expected; the session folder is written
// "<sessione>" in both. The engineering database is open again after it.
void SulDiscoPiccolo(const fs::path& disco, const char* lingua, uintmax_t byte, uintmax_t nomi,
                     const std::function<Visto(Prova::DiscoPiccolo&)>& passo) {
    // Each child opens the engineering database for itself.
    Connessioni::ChiudiDatabaseDati();
    const std::string esito = Prova::InSpazioProprio([&]() -> std::string {
        Prova::DiscoPiccolo piccolo(disco, byte, nomi);
        if (!piccolo.Ok()) return "no small disk";
        NelFiglio(disco, lingua);
        Visto v = passo(piccolo);
        const std::string sessione = Sessione::Fatta().string();
        return Prova::Sostituisci(v.visto, sessione, "<sessione>") + '\x1f' +
               Prova::Sostituisci(v.atteso, sessione, "<sessione>");
    });
    Connessioni::ApriDatabaseDati();
    const size_t fine = esito.find('\x1f');
    ASSERT_NE(fine, std::string::npos) << esito;
    const std::string atteso = esito.substr(fine + 1);
    EXPECT_EQ(esito.substr(0, fine), atteso);
}

// Whether the tests may have a small disk of their own.
bool SenzaDiscoPiccolo() {
    return std::system("unshare --user --map-root-user --mount true 2>/dev/null") != 0;
}

// What a step is given instead of a number of kilobytes left free: the
// session's report database removed, the session's print databases' folder
// made read-only.
constexpr int Tolto = -1;
constexpr int SolaLettura = -2;

// A step of the program on the small disk.
struct Passo {
    const char* nome;
    // In the test's process: the selection the step works on.
    std::function<void(const fs::path& programma)> scegli;
    // The session's print databases copied and opened once (as a session
    // has them after its first run) before the disk is filled.
    bool copie;
    std::function<std::string()> esegui;  // the messages the step shows
    // The message expected with `kb` kilobytes free (or Tolto, SolaLettura),
    // in the language loaded (the session folder written "<sessione>").
    std::function<std::string(int kb)> atteso;
    std::vector<int> liberi;  // the kilobytes left free, or Tolto, SolaLettura
    // What the step shows when it does its work, where a disk of 1 KB blocks
    // steps it too (nullptr: not there).
    const char* riuscito = nullptr;
};

// "<run stopped>: the data cannot be written into <session>/stampa:\n<the
// folder's cause>.": the disk is full, or, read-only, the folder cannot be
// written.
std::string Interrotta(int stringa, int kb) {
    return Stringa(stringa) + ": " + Stringa(Messaggi::DatiNonScritti) + " <sessione>/stampa:\n" +
           Stringa(kb == SolaLettura ? Messaggi::NonScrivibile : Messaggi::DiscoPieno) + ".";
}

// A print run that needs no room on the disk, the session's report database
// rewritten in place: it does its work on a full disk, and stops where the
// folder is read-only.
std::string StampaSenzaSpazio(int kb) {
    return kb == SolaLettura ? Interrotta(Messaggi::StampaInterrotta, kb) : std::string();
}

// The copies' folder named with a full disk.
std::string CopieNonFatte(int) {
    return Stringa(Messaggi::CopieNonFatte) + " <sessione>/stampa:\n" + Stringa(Messaggi::DiscoPieno) + ".";
}

const Passo Passi[] = {
    // The workbook export of six models: its tables emptied and written,
    // the file grown (0-8 KB: the disk full; the folder read-only).
    {"TheExport",
     [](const fs::path&) {
         ProvaEsportazione::Scegli({"",
                                    {"AW", "QXA", 0, 0, 0, {0}},
                                    0,
                                    {"QXA 20", "QXA 35", "QXA 50", "QXA 80", "QXA 110", "QXA 150"}});
     },
     true,
     Esporta,
     [](int kb) { return Interrotta(Messaggi::EsportazioneInterrotta, kb); },
     {0, 4, 8, SolaLettura},
     ""},
    // "Stampa" on the detail window: the report database's result tables
    // written, in the pages the file has.
    {"TheDetailWindowsPrintRun",
     [](const fs::path&) { Dettaglio("13", "8"); },
     true,
     StampaDelDettaglio,
     StampaSenzaSpazio,
     {0, 8, SolaLettura},
     ""},
    // The same with a mode that fails: its report into the error log is the
    // run's first write.
    {"TheErrorLog",
     [](const fs::path&) { Dettaglio("60", "55"); },
     true,
     StampaDelDettaglio,
     StampaSenzaSpazio,
     {0, 8, SolaLettura},
     ""},
    // The same in a mode the unit has no case for (free cooling on a
    // multi-purpose unit): its result table emptied is the run's first
    // write.
    {"TheResultTableOfAModeWithoutACase",
     [](const fs::path&) { Dettaglio("13", "8", {2}); },
     true,
     StampaDelDettaglio,
     StampaSenzaSpazio,
     {0, SolaLettura}},
    // The same with the session's report database gone.
    {"TheDetailWindowsPrintRunWithoutItsDatabase",
     [](const fs::path&) { Dettaglio("13", "8"); },
     true,
     StampaDelDettaglio,
     [](int) {
         return Stringa(Messaggi::StampaInterrotta) + ": " +
                Causa::Frase(Messaggi::DatiNonScritti, "vantix_stampa.db", Stringa(Messaggi::FileAssente));
     },
     {Tolto}},
    // The probe's report: its database only read, which takes no room.
    {"TheProbesReport",
     [](const fs::path&) {},
     true,
     [] {
         Sonda::Sonda s;
         return s.Esegui("call Mod_main.StampaWord");
     },
     // Without room, the session folder that cannot list the report's
     // partial file (a session killed while it is written would leave it
     // where no later start looks): no report.
     [](int kb) {
         return kb == 0
                    ? "error: " + Causa::InUnaRiga(Causa::Frase(Messaggi::SessioneNonScritta, "<sessione>",
                                                                Stringa(Messaggi::DiscoPieno)))
                    : std::string("ok");
     },
     {0, 8, 16},
     "ok"},
    // The session's copies made at start-up, where the program folder's
    // report database holds a row only in its log, whose index is gone: the
    // file and its log copied into the session folder to be read there
    // (0-48 KB: the copy cannot be written; 64-100 KB: the log cannot be
    // taken into the copy, which names the session's folder too, not the
    // program folder's file).
    {"TheCopiesAtStartUpOfAFileReadFromACopy",
     [](const fs::path& programma) {
         const std::string percorso = (programma / "vantix_stampa.db").string();
         ASSERT_TRUE(Prova::RigaSoloNelLog(percorso, [](Db::Database& db) {
             db.AddNew("tbl_ERRORI", {{"NomeModello", "QXS 17"}});
         }));
         fs::remove(percorso + "-shm");
     },
     false,
     CopieDiAvvio,
     CopieNonFatte,
     {0, 16, 32, 48, 64, 80, 96, 100},
     "copied"},
    // The working copy of a close-control workbook (DATIPDAN.xls, 164 KB)
    // in the session folder, made by the engine's copy (the one LibreOffice's
    // engine makes it with too).
    {"TheWorkingCopyOfAWorkbook",
     [](const fs::path&) {},
     false,
     [] {
         MotoreFoglio::Imposta(MotoreFoglio::Indisponibile(
             MotoreFoglio::Errore(MotoreFoglio::Causa::MotoreAssente, "LibreOffice is not installed")));
         DatiMacchina.CodiceModello = "PCDR0025";
         Mod_main::FoglioDatiCCAC();
         return Prova::Mostrati();
     },
     [](int) {
         return "Error 1004: " + Stringa(Messaggi::CopiaNonFatta) + " <sessione>/cartelle:\n" +
                Stringa(Messaggi::DiscoPieno) + ".";
     },
     {0, 16, 64, 128, 160}},
};

// The session's copies of the print databases made at start-up and opened
// once, as a session has them after its first run: an empty text, or what
// stopped it.
std::string CopieAperte() {
    const std::string copie = CopieDiAvvio();
    if (copie != "copied") return copie;
    Connessioni::ApriStampa().OpenRecordset("SELECT 1");
    Connessioni::ApriStampaXL().OpenRecordset("SELECT 1");
    Ui::FinestreDiProva().TakeEvents();
    return {};
}

class DiscoPieno : public ::testing::TestWithParam<const Passo*> {};

TEST_P(DiscoPieno, SaysTheFoldersCauseInWordsAndNamesNoTable) {
    if (SenzaDiscoPiccolo()) GTEST_SKIP() << "user and mount namespaces are not permitted here: no small disk";
    const Passo& p = *GetParam();
    Prova::CartellaTemporanea cartella;
    Sonda::CaricaTestiItaliani();
    p.scegli(cartella.Path());
    const PuntoDiMontaggio punto(cartella.Path());
    for (const char* lingua : {"ITALIANO", "INGLESE"}) {
        for (int kb : p.liberi) {
            SCOPED_TRACE(std::string(lingua) + ", " +
                         (kb == Tolto         ? std::string("database gone")
                          : kb == SolaLettura ? std::string("folder read-only")
                                              : std::to_string(kb) + " KB free"));
            SulDiscoPiccolo(punto.Cartella(), lingua, 1 << 20, 0, [&](Prova::DiscoPiccolo& piccolo) -> Visto {
                if (p.copie)
                    if (const std::string fermo = CopieAperte(); !fermo.empty()) return {fermo, "copied"};
                const std::string stampa = fs::path(Connessioni::PercorsoStampa()).parent_path().string();
                if (kb == Tolto) {
                    fs::remove(Connessioni::PercorsoStampa());
                } else if (kb == SolaLettura) {
                    if (mount(stampa.c_str(), stampa.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
                        mount(nullptr, stampa.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                        return {"the folder cannot be made read-only", "read-only"};
                } else if (!piccolo.LasciaLiberi(uintmax_t(kb) * 1024)) {
                    return {"the disk cannot be filled", "filled"};
                }
                return {p.esegui(), p.atteso(kb)};
            });
        }
    }
}


INSTANTIATE_TEST_SUITE_P(Passi, DiscoPieno, ::testing::ValuesIn([] {
                             std::vector<const Passo*> v;
                             for (const auto& p : Passi) v.push_back(&p);
                             return v;
                         }()),
                         [](const auto& i) { return std::string(i.param->nome); });

// A session folder that cannot be made, the disk taking no other file
// whatever room it has: the program's start (the copies of its print
// databases are the first thing it makes there), the probe's first document
// and first workbook (its session folder is made at its first need) and
// "&Excel" say it alike, the folder it was to be made in and the cause in
// the run's language.
TEST(DiscoPieno, ASessionFolderThatCannotBeMadeIsSaidInWords) {
    if (SenzaDiscoPiccolo()) GTEST_SKIP() << "user and mount namespaces are not permitted here: no small disk";
    Prova::CartellaTemporanea cartella;
    Sonda::CaricaTestiItaliani();
    ProvaEsportazione::Scegli({"", {"AW", "QXA", 0, 0, 0, {0}}, 0, {"QXA 50"}});
    const PuntoDiMontaggio punto(cartella.Path());
    const auto sonda = [](std::vector<std::string> comandi) {
        return [comandi] {
            Sonda::Sonda s;
            std::string risposta;
            for (const auto& c : comandi) risposta = s.Esegui(c);
            return risposta;
        };
    };
    const struct {
        const char* caso;
        std::function<std::string()> esegui;
        bool sonda;  // answered on one line, as an error
    } casi[] = {
        {"the program's start", CopieDiAvvio, false},
        {"the probe's report", sonda({"call Mod_main.StampaWord"}), true},
        // The close-control workbook's run says its failure in its box.
        {"the probe's workbook",
         [] {
             Sonda::Sonda s;
             s.Esegui("set DatiMacchina.CodiceModello \"PCDR0025\"");
             s.Esegui("call Mod_main.FoglioDatiCCAC");
             for (const auto& e : Ui::FinestreDiProva().TakeEvents())
                 if (e.IsMessage) return e.Msg.Testo;
             return std::string("no box");
         },
         false},
        {"the export", Esporta, false},
    };
    for (const char* lingua : {"ITALIANO", "INGLESE"}) {
        for (const auto& c : casi) {
            SCOPED_TRACE(std::string(lingua) + ", " + c.caso);
            SulDiscoPiccolo(punto.Cartella(), lingua, 64 << 10, 8, [&](Prova::DiscoPiccolo& piccolo) -> Visto {
                if (!piccolo.SenzaNomiLiberi()) return {"the disk takes more files", "none"};
                const std::string parole =
                    Causa::Frase(Messaggi::SessioneNonFatta, punto.Cartella(), Stringa(Messaggi::DiscoPieno));
                return {c.esegui(), c.sonda ? "error: " + Prova::Sostituisci(parole, "\n", " ") : parole};
            });
        }
    }
}

// The probe on a program folder whose disk is full or nearly, its session
// folder on the same disk: "Stampa" on the detail window and the report,
// "&Excel" and the workbook export, a close-control data sheet, in Italian
// and English. A failure says the folder and the cause on lines of their
// own, which the probe answers on one line: every answer keeps to the lines
// the probe gives it (one; a count and that many for the messages), and the
// answer to the next command is the next line.
TEST(DiscoPienoSonda, EveryAnswerKeepsToItsLines) {
    if (SenzaDiscoPiccolo()) GTEST_SKIP() << "user and mount namespaces are not permitted here: no small disk";
    Prova::CartellaTemporanea cartella;
    Sonda::CaricaTestiItaliani();
    // The program folder's files, put back on the small disk mounted over it.
    const fs::path programma = cartella.Path(), copia = programma.string() + "-copia";
    fs::copy(programma, copia, fs::copy_options::recursive);
    const TogliAllaFine copiaTolta{copia};
    const struct {
        const char* caso;
        std::function<void()> scegli;
        std::vector<std::string> comandi;
    } passi[] = {
        {"Stampa",
         [] { Dettaglio("13", "8"); },
         {"call frmDettaglio1.cmdStampa_Click", "messages", "call Mod_main.StampaWord"}},
        {"&Excel",
         [] {
             ProvaEsportazione::Scegli({"", {"AW", "QXA", 0, 0, 0, {0}}, 0, {"QXA 20", "QXA 35", "QXA 50"}});
         },
         {"call frmDettaglio.cmdExcel_Click", "messages", "call Mod_main.EsportaExcel"}},
        {"the data sheet",
         [] {
             MotoreFoglio::Imposta(MotoreFoglio::Indisponibile(
                 MotoreFoglio::Errore(MotoreFoglio::Causa::MotoreAssente, "LibreOffice is not installed")));
         },
         {"set DatiMacchina.CodiceModello \"PCDR0025\"", "call Mod_main.FoglioDatiCCAC", "messages"}},
    };
    Connessioni::ChiudiDatabaseDati();
    for (const char* lingua : {"ITALIANO", "INGLESE"}) {
        SCOPED_TRACE(lingua);
        const std::string esito = Prova::InSpazioProprio([&]() -> std::string {
            Prova::DiscoPiccolo piccolo(programma, 4 << 20);
            if (!piccolo.Ok()) return "no small disk";
            fs::copy(copia, programma, fs::copy_options::recursive);
            fs::create_directories(programma / "sessioni");
            NelFiglio(programma / "sessioni", lingua);
            const std::string pieno = Stringa(Messaggi::DiscoPieno);
            std::string rotte, detti;
            for (int kb : {0, 4, 8, 16, 32, 64}) {
                if (!piccolo.LasciaLiberi(uintmax_t(kb) * 1024)) return "the disk cannot be filled";
                for (const auto& p : passi) {
                    p.scegli();
                    Sonda::Sonda s;
                    for (const std::string& c : p.comandi) {
                        const std::string risposta = s.Esegui(c);
                        const auto righe = std::count(risposta.begin(), risposta.end(), '\n') + 1;
                        const long attese = c == "messages" ? std::atol(risposta.c_str()) + 1 : 1;
                        if (righe != attese)
                            rotte += std::to_string(kb) + " KB, " + p.caso + ", " + c + ": " + risposta + "\n";
                        if (kb == 0 && risposta.find(pieno) != std::string::npos) detti += p.caso + std::string(" ");
                    }
                }
                fs::remove_all(programma / "riempimento");
            }
            // Each step said the full disk with nothing free, so the answers
            // checked held its failures.
            return rotte.empty() ? detti : rotte;
        });
        EXPECT_EQ(esito, "Stampa Stampa &Excel &Excel the data sheet ");
    }
    Connessioni::ApriDatabaseDati();
}

// The working copy of a close-control workbook (DATIPDAN.xls) that
// LibreOffice opens, on the small disk, its instance started and its
// profile made before the disk is filled (as the program starts it once a
// close-control family is chosen). With room for less than the copy, the
// copy names its folder and the cause; with room for the copy alone, and
// none for the lock file LibreOffice writes beside it before it reads it,
// the opening names them alike, where it said that the password was
// refused; with a page more the run goes through. With room, where a folder
// stands at the lock file's place (LibreOffice cannot write the lock file,
// the folder takes other files), the opening names the folder and says that
// the lock file could not be written, in the run's language. A wrong
// password, with room, is still said as the password.
TEST(DiscoPienoLibreOffice, AWorkingCopyThatCannotBeOpenedNamesItsFolderAndAWrongPasswordThePassword) {
    if (!Prova::LibreOffice::Installato()) GTEST_SKIP() << "LibreOffice is not installed";
    if (SenzaDiscoPiccolo()) GTEST_SKIP() << "user and mount namespaces are not permitted here: no small disk";
    Prova::CartellaTemporanea cartella;
    Sonda::CaricaTestiItaliani();
    const PuntoDiMontaggio punto(cartella.Path());
    // The copy's room on the small disk: its size in whole pages.
    const auto pagina = static_cast<uintmax_t>(sysconf(_SC_PAGESIZE));
    const uintmax_t copia = (fs::file_size(Cartella::File("DATIPDAN.xls")) + pagina - 1) / pagina * pagina;
    const auto nellaCartella = [](int stringa, int causa) {
        return [stringa, causa] {
            return "Error 1004: " + Causa::Frase(stringa, "<sessione>/cartelle", Stringa(causa));
        };
    };
    const struct {
        const char* caso;
        int pagine;            // free beyond the copy's room
        const char* password;  // the workbooks' password, when not theirs
        bool bloccoOccupato;   // a folder where LibreOffice writes the lock file
        std::function<std::string()> atteso;
    } casi[] = {
        // "Il foglio di calcolo non si può copiare in"
        {"room for less than the copy", -1, nullptr, false,
         nellaCartella(Messaggi::CopiaNonFatta, Messaggi::DiscoPieno)},
        // "Il foglio di calcolo non si può aprire in"
        {"room for the copy alone", 0, nullptr, false,
         nellaCartella(Messaggi::CopiaNonAperta, Messaggi::DiscoPieno)},
        {"a page more", 1, nullptr, false, [] { return std::string(); }},
        // "il file di blocco del foglio di calcolo non si è potuto scrivere"
        {"a folder at the lock file's place", 64, nullptr, true,
         nellaCartella(Messaggi::CopiaNonAperta, Messaggi::BloccoNonScritto)},
        {"a wrong password", 64, "sbagliata", false,
         [] {
             return "Error 1004: " + Causa::Frase(Messaggi::CartellaNonAperta, Cartella::File("DATIPDAN.xls"),
                                                  Stringa(Messaggi::PasswordErrata));
         }},
    };
    for (const char* lingua : {"ITALIANO", "INGLESE"}) {
        for (const auto& c : casi) {
            SCOPED_TRACE(std::string(lingua) + ", " + c.caso);
            SulDiscoPiccolo(punto.Cartella(), lingua, 4 << 20, 0, [&](Prova::DiscoPiccolo& piccolo) -> Visto {
                // The instance ends with the child, its pipes removed.
                struct Fine {
                    ~Fine() { MotoreFoglio::Termina(); }
                } fine;
                Ui::Carica("frmDettaglio1");
                StatoForm.DirezioneFlusso = "D";
                DatiMacchina.CodiceModello = "KADC0025";
                Mod_main::FoglioDatiCCAC();
                if (const std::string m = Prova::Mostrati(); !m.empty())
                    return {"the instance's first run: " + m, ""};
                const intmax_t liberi = static_cast<intmax_t>(copia) + c.pagine * static_cast<intmax_t>(pagina);
                if (!piccolo.LasciaLiberi(static_cast<uintmax_t>(liberi)))
                    return {"the disk cannot be filled", "filled"};
                if (c.password) setenv("VANTIX_CALC_WORKBOOK_PASSWORD", c.password, 1);
                if (c.bloccoOccupato)
                    fs::create_directories(MotoreFoglio::CartellaSessione() / "cartelle" / ".~lock.DATIPDAN.xls#");
                DatiMacchina.CodiceModello = "PCDR0025";
                Mod_main::FoglioDatiCCAC();
                return {Prova::Mostrati(), c.atteso()};
            });
        }
    }
}

class DiscoABlocchiPiccoli : public ::testing::TestWithParam<const Passo*> {};

TEST_P(DiscoABlocchiPiccoli, NoStepEndsTheProgramAtAnyFreeSpaceAndNothingIsBroken) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "a loop device needs the system's root: no disk of 1 KB blocks";
    }
    const Passo& p = *GetParam();
    Prova::CartellaTemporanea cartella;
    Sonda::CaricaTestiItaliani();
    p.scegli(cartella.Path());
    const PuntoDiMontaggio punto(cartella.Path());
    const fs::path immagine = cartella.Path().string() + "-disco.img";
    const TogliAllaFine immagineTolta{immagine};
    Connessioni::ChiudiDatabaseDati();
    for (int kb = 0; kb <= 160; kb += 2) {
        SCOPED_TRACE(std::to_string(kb) + " KB free");
        const std::string esito = Prova::SulDiscoABlocchiPiccoli(
            punto.Cartella(), immagine, 1 << 20, [&](Prova::DiscoABlocchiPiccoli& disco) -> std::string {
                NelFiglio(punto.Cartella(), "ITALIANO");
                if (p.copie)
                    if (const std::string fermo = CopieAperte(); !fermo.empty()) return fermo;
                if (!disco.LasciaLiberi(uintmax_t(kb) * 1024)) return "the disk cannot be filled";
                std::string visto = p.esegui();
                if (visto == p.riuscito) visto = "done";
                // The print databases whole after it, once the disk has room, and
                // the step done again.
                fs::remove_all(punto.Cartella() / "riempimento");
                std::string integri;
                for (auto apri : {&Connessioni::ApriStampa, &Connessioni::ApriStampaXL}) {
                    try {
                        integri +=
                            apri().OpenRecordset("PRAGMA integrity_check").Field("integrity_check").AsText() +
                            " ";
                    } catch (const Db::Error& e) {
                        integri += std::string(e.what()) + " ";
                    }
                }
                const std::string ancora = p.esegui();
                return visto + '\x1f' + Stringa(Messaggi::DiscoPieno) + '\x1f' + integri + '\x1f' + ancora;
            });
        if (esito.rfind(Prova::SenzaDisco, 0) == 0) {
            GTEST_SKIP() << esito;
        }
        const std::vector<std::string> parti = Prova::Parti(esito);
        if (parti.size() != 4) {
            ADD_FAILURE() << "the step ended the program, or stopped before it ran: " << esito;
            continue;
        }
        // Done, or a message that says the disk is full in words.
        if (parti[0] != "done") {
            EXPECT_NE(parti[0].find(parti[1]), std::string::npos) << parti[0];
        }
        EXPECT_EQ(parti[2], "ok ok ");
        EXPECT_EQ(parti[3], p.riuscito);
    }
    Connessioni::ApriDatabaseDati();
    EXPECT_TRUE(Prova::DispositiviAndati(immagine));
}

INSTANTIATE_TEST_SUITE_P(Passi, DiscoABlocchiPiccoli, ::testing::ValuesIn([] {
                             std::vector<const Passo*> v;
                             for (const auto& p : Passi)
                                 if (p.riuscito) v.push_back(&p);
                             return v;
                         }()),
                         [](const auto& i) { return std::string(i.param->nome); });

}  // namespace
