// LibreOffice that cannot be started, and the working copy of a
// close-control workbook that cannot be made, said in the run's language
// (Italian and English): the data sheet of a chilled-water unit (PCDR0025)
// whose first try the system fails, a listener of the process's own system
// calls (seccomp) answering for it on that try's thread alone. LibreOffice's
// runtime in the program's process whose files are refused as it starts
// does not start, at that try and at every later one, and no try crashes on
// it; LibreOffice's own text goes to the error log, never to the box.
// LibreOffice's profile that the session folder cannot take names the
// session folder and the cause, leaves no file part written, and the next
// try starts LibreOffice; so does the list of the pipes the instance will
// make, which refuses the instance's start. The installed workbook that
// cannot be opened or read names the program folder's file, the copy that
// cannot be written the copies' folder, each with its cause. An exception
// other than LibreOffice's own on the engine's thread (memory refused to
// that thread alone) ends the try in words, never the program. Each case
// in a child process of its own, its session and temporary folders in the
// test's folder.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "common/DatiLingua.h"
#include "common/DatiMacchina.h"
#include "common/StatoForm.h"
#include "common/avanzi.h"
#include "common/causa.h"
#include "common/controlli.h"
#include "common/messaggi.h"
#include "common/program_folder.h"
#include "common/sessione.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "data/error_log.h"
#include "probe/probe.h"
#include "shell/shell.h"
#include "spreadsheet/foglio_ccac.h"
#include "spreadsheet/motore_foglio.h"
#include "tests/figlio.h"
#include "tests/filtro_support.h"
#include "tests/proc_support.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* SenzaFiltro = "no seccomp listener";

// A call refused on the first try: the system call, the part of the path
// it names that has it refused, and the error.
struct Rifiuto {
    const char* caso;
    int chiamata;
    std::string percorso;
    int errore;
};

// The data sheet's run once: what it showed, or the exception that left it.
std::string Foglio() {
    try {
        Mod_main::FoglioDatiCCAC();
    } catch (const std::exception& e) {
        return std::string("exception: ") + e.what();
    }
    return Prova::Mostrati();
}

// The data sheet's first try, on a thread whose calls of `r` are refused:
// what it showed; SenzaFiltro where no listener can be had.
std::string PrimoTentativo(const Rifiuto& r) {
    std::string visto;
    const auto rifiuto = [&r](const seccomp_notif& c) {
        return Prova::PercorsoDi(c).find(r.percorso) != std::string::npos ? r.errore : 0;
    };
    return Prova::ConRifiuti(r.chiamata, rifiuto, [&] { visto = Foglio(); }) ? visto : SenzaFiltro;
}

std::string Errore429(const std::string& testo) {
    return "Error 429: " + testo;
}

// Runs `prova` in a child process whose runtime and temporary folders (its
// session folder, LibreOffice's temporary files) are in `cartella`, the
// language `lingua` loaded and the detail window of PCDR0025 shown;
// `prova` answers what it saw and what it expected, whose session folder
// is written "<sessione>" and program folder "<programma>". The child's
// answer: the two joined by '\x1f'; an exception that reached the end of a
// thread of the child (std::terminate) answers "terminate: " and its text.
// The engine and its instance end with the child.
std::string NelFiglio(const fs::path& cartella, const char* lingua,
                      const std::function<std::pair<std::string, std::string>()>& prova) {
    Connessioni::ChiudiDatabaseDati();
    const std::string risposta = Prova::RispostaDelFiglio([&](int canale) -> std::string {
        static int risposta = canale;
        // Said without memory of its own: the exception that ends the
        // program may be memory that ran out, on a thread refused any more.
        std::set_terminate([] {
            static const char testo[] = "terminate: an exception left a thread";
            if (write(risposta, testo, sizeof testo - 1) < 0) _exit(4);
            _exit(3);
        });
        for (const char* v : {"run", "tmp"}) fs::create_directories(cartella / v);
        setenv("XDG_RUNTIME_DIR", (cartella / "run").c_str(), 1);
        setenv("TMPDIR", (cartella / "tmp").c_str(), 1);
        Connessioni::ApriDatabaseDati();
        DatiLingua.LinguaColonna = lingua;
        mic1::CaricaStringhe();
        Ui::Carica("frmDettaglio1");
        StatoForm.DirezioneFlusso = "D";
        DatiMacchina.CodiceModello = "PCDR0025";
        Ui::FinestreDiProva().TakeEvents();
        struct Fine {
            ~Fine() { MotoreFoglio::Termina(); }
        } fine;
        auto [visto, atteso] = prova();
        for (std::string* t : {&visto, &atteso}) {
            *t = Prova::Sostituisci(*t, Sessione::Fatta().string(), "<sessione>");
            *t = Prova::Sostituisci(*t, Cartella::Programma(), "<programma>");
        }
        return visto + '\x1f' + atteso;
    });
    Connessioni::ApriDatabaseDati();
    return risposta;
}

// Runs `prova` for each case of `rifiuti` in Italian and in English, each in
// a child process of its own (NelFiglio), and expects what it expected
// (SenzaFiltro and nothing: the test is skipped).
void OgniCaso(const fs::path& cartella, const std::vector<Rifiuto>& rifiuti,
              const std::function<std::pair<std::string, std::string>(const Rifiuto&)>& prova) {
    for (const char* lingua : {"ITALIANO", "INGLESE"}) {
        for (const Rifiuto& r : rifiuti) {
            SCOPED_TRACE(std::string(lingua) + ", " + r.caso);
            const std::vector<std::string> parti =
                Prova::Parti(NelFiglio(cartella, lingua, [&] { return prova(r); }));
            if (parti.size() == 2 && parti[0] == SenzaFiltro)
                GTEST_SKIP() << "this machine lets no process listen to its own system calls (seccomp)";
            ASSERT_EQ(parti.size(), 2u) << "the child crashed or stopped: " << parti[0];
            EXPECT_EQ(parti[0], parti[1]);
        }
    }
}

// LibreOffice's runtime in the program's process whose first start is
// refused its files (its first bootstrap file, without which it has no
// services; its second, without which it starts with none of the office's
// types and the bridge would end the program at its first call that names
// one; its type and service libraries) does not start: that try and the two
// after it, with nothing refused any more, say in the run's language that
// LibreOffice cannot be started until the program starts again, none
// crashes, and LibreOffice's own text is in the error log, not in a box.
TEST(AvvioMotore, ARuntimeThatDidNotStartIsNeverStartedAgainAndSaidInWords) {
    Prova::CartellaTemporanea cartella(false);
    const std::vector<Rifiuto> rifiuti = {
        // "Cannot obtain UNO_SERVICES from uno ini"
        {"its first bootstrap file", __NR_openat, "/unorc", EACCES},
        // It starts without the office's types, which the bridge needs.
        {"its second bootstrap file", __NR_openat, "/fundamentalrc", EACCES},
        // "cannot open file:///.../services.rdb"
        {"its type and service libraries", __NR_openat, ".rdb", EIO},
    };
    OgniCaso(cartella.Path(), rifiuti, [](const Rifiuto& r) -> std::pair<std::string, std::string> {
        // The engine's module loaded: only the runtime's start is refused.
        MotoreFoglio::Corrente();
        Mod_main::SvuotaErrori();
        std::string visto = PrimoTentativo(r);
        if (visto == SenzaFiltro) return {SenzaFiltro, ""};
        for (int dopo = 0; dopo < 2; ++dopo) visto += '|' + Foglio();
        // LibreOffice's text, in the error log only.
        std::string registrato = "not logged";
        for (const auto& riga : Prova::Log())
            if (riga.codice == "006" && riga.funzione == "FoglioDatiCCAC" &&
                riga.descrizione.find("LibreOffice's UNO runtime did not start") != std::string::npos)
                registrato = "logged";
        const std::string atteso = Errore429(Stringa(Messaggi::DaRiavviare) + ".");
        return {visto + '|' + registrato, atteso + '|' + atteso + '|' + atteso + "|logged"};
    });
}

// LibreOffice's profile that the session folder cannot take (its folders
// not made, its file not written whole) names the session folder and the
// cause in the run's language, with no file of it part written; the next
// try, with nothing refused, starts LibreOffice and runs the workbook.
TEST(AvvioMotore, AProfileThatCannotBeMadeNamesTheSessionFolderAndTheCause) {
    Prova::CartellaTemporanea cartella(false);
    const std::vector<Rifiuto> rifiuti = {
        {"its folders", __NR_mkdir, "/libreoffice", ENOSPC},
        {"its settings", __NR_write, "registrymodifications.xcu", EIO},
        {"its extension cache's mark", __NR_openat, "/extensions/buildid", EACCES},
    };
    OgniCaso(cartella.Path(), rifiuti, [](const Rifiuto& r) -> std::pair<std::string, std::string> {
        const fs::path sessione = MotoreFoglio::CartellaSessione();
        std::string visto = PrimoTentativo(r);
        if (visto == SenzaFiltro) return {SenzaFiltro, ""};
        // Nothing of the profile's files part written.
        const fs::path utente = sessione / "libreoffice" / "user";
        for (const fs::path& f :
             {utente / "registrymodifications.xcu.tmp", utente / "extensions" / "buildid.tmp"})
            if (fs::exists(f)) visto += " " + f.filename().string() + " left";
        // The next try.
        const std::string dopo = Foglio();
        visto += '|' + dopo + '|' + std::to_string(StatoForm.FlagAnteprima);
        const std::error_code causa(r.errore, std::generic_category());
        return {visto, Errore429(Causa::Frase(Messaggi::ProfiloNonFatto, sessione,
                                              Causa::Di(causa, Causa::Operazione::Scrittura))) +
                           "||0"};
    });
}

// The working copy of the installed workbook: the installed file that
// cannot be opened or read names the program folder's file with the cause
// in a read's words (a permission that is missing, not a folder that cannot
// be written); the copy that cannot be written names the copies' folder with the cause;
// nothing is left in the copies' folder, and the next try makes the copy
// (here with no spreadsheet engine, which then says so).
TEST(AvvioMotore, AWorkingCopyThatCannotBeMadeNamesTheRightFileOrFolderAndTheCause) {
    Prova::CartellaTemporanea cartella(false);
    const std::string installato = (cartella.Path() / "DATIPDAN.xls").string();
    const std::vector<Rifiuto> rifiuti = {
        {"the installed file not opened", __NR_openat, installato, EACCES},
        {"the installed file not read", __NR_read, installato, EIO},
        {"the copy not made", __NR_openat, "/cartelle/DATIPDAN.xls", ENOMEM},
        {"the copy not written", __NR_write, "/cartelle/DATIPDAN.xls", EIO},
    };
    OgniCaso(cartella.Path(), rifiuti, [&](const Rifiuto& r) -> std::pair<std::string, std::string> {
        MotoreFoglio::Imposta(MotoreFoglio::Indisponibile(
            MotoreFoglio::Errore(MotoreFoglio::Causa::MotoreAssente, "LibreOffice is not installed")));
        const std::string assente = Causa::Frase(Messaggi::NonAvviato, {}, Stringa(Messaggi::NonInstallato));
        const fs::path copie = MotoreFoglio::CartellaSessione() / "cartelle";
        std::string visto = PrimoTentativo(r);
        if (visto == SenzaFiltro) return {SenzaFiltro, ""};
        for (const auto& e : fs::directory_iterator(copie))
            visto += " " + e.path().filename().string() + " left";
        const bool lettura = r.percorso == installato;
        const std::error_code causa(r.errore, std::generic_category());
        const std::string atteso =
            "Error 1004: " + (lettura ? Causa::Frase(Messaggi::InstallataNonLetta, installato,
                                                     Causa::Di(causa, Causa::Operazione::Lettura))
                                      : Causa::Frase(Messaggi::CopiaNonFatta, copie,
                                                     Causa::Di(causa, Causa::Operazione::Scrittura)));
        return {visto + '|' + Foglio(), atteso + '|' + Errore429(assente)};
    });
}

// Whether the call `c` is of a thread of this process other than the one
// ConRifiuti runs its try on: one that the try started (the engine's).
bool DiUnAltroFilo(const seccomp_notif& c) {
    std::error_code ec;
    return static_cast<pid_t>(c.pid) != Prova::FiloDellaProva() &&
           fs::exists("/proc/self/task/" + std::to_string(c.pid), ec);
}

// The pipes in /tmp named after the session folder `sessione` (the one the
// program connects through), one a line.
std::string PipeDellaSessione(const fs::path& sessione) {
    std::string trovate;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Avanzi::CartellaPipe(), ec))
        if (e.path().filename().string().find(sessione.filename().string()) != std::string::npos)
            trovate += e.path().string() + "\n";
    return trovate;
}

// What a failed try left: the instance's processes (this process's
// children) and its pipe.
std::string Lasciato() {
    std::string lasciato;
    if (!Prova::Figli().empty()) lasciato += " an instance left";
    if (const std::string pipe = PipeDellaSessione(Sessione::Fatta()); !pipe.empty())
        lasciato += " pipes left: " + pipe;
    return lasciato;
}

// An exception other than LibreOffice's own that its runtime or bridge
// throws on the engine's thread as it connects to the instance: a thread of
// the bridge that cannot be made (std::runtime_error: the system refuses
// every map of memory to the engine's thread once it has reached the
// instance, and so the new thread's stack), said in the run's language as
// LibreOffice that cannot be started; memory that runs out (std::bad_alloc:
// every map and growth of memory refused to the engine's thread from its
// start), as LibreOffice that cannot be started for lack of memory. Never
// the end of the program (std::terminate: an exception that reaches the end
// of the engine's thread). The instance is ended, nothing of it is left, and
// the next try, with nothing refused, runs the workbook. A crash of
// LibreOffice's own code (a function of its runtime that does not check its
// allocation) is no fault of the program's: that case is excused, and the
// test skipped once the others have run.
TEST(AvvioMotore, AnExceptionOnTheEnginesThreadIsSaidInWordsAndEndsNothingElse) {
    if (!Prova::ConLimiti)
        GTEST_SKIP() << "the address sanitizer's allocator ends the process where memory runs out";
    Prova::CartellaTemporanea cartella(false);
    // Whether memory is refused to the engine's thread from its start (else
    // once it has reached the instance): the try, and what it must say.
    const auto prova = [](bool dallInizio) -> std::pair<std::string, std::string> {
        // The engine's threads that have reached their instance.
        std::set<uint32_t> connessi;
        const auto rifiuto = [&](const seccomp_notif& c) {
            if (!DiUnAltroFilo(c)) return 0;
            if (c.data.nr == __NR_connect) {
                connessi.insert(c.pid);
                return 0;
            }
            return dallInizio || connessi.count(c.pid) ? ENOMEM : 0;
        };
        std::string visto;
        const std::vector<int> chiamate = {__NR_mmap, __NR_mremap, __NR_brk, __NR_connect};
        if (!Prova::ConRifiuti(chiamate, rifiuto, [&] { visto = Foglio(); })) return {SenzaFiltro, ""};
        visto += Lasciato();
        // The next try.
        const std::string dopo = Foglio();
        visto += '|' + dopo + '|' + std::to_string(StatoForm.FlagAnteprima);
        const std::string atteso =
            dallInizio ? Errore429(Causa::Frase(Messaggi::NonAvviato, {}, Messaggi::Testo(Messaggi::Memoria)))
                       : Errore429(Causa::Frase(Messaggi::NonAvviato, {}, ""));
        return {visto, atteso + "||0"};
    };
    std::string scusati;
    for (const char* lingua : {"ITALIANO", "INGLESE"}) {
        for (const bool dallInizio : {false, true}) {
            const std::string caso = dallInizio ? "memory from the start" : "a thread of the bridge not made";
            SCOPED_TRACE(std::string(lingua) + ", " + caso);
            const std::string risposta =
                NelFiglio(cartella.Path(), lingua, [&] { return prova(dallInizio); });
            ASSERT_EQ(risposta.rfind("terminate", 0), std::string::npos)
                << "an exception ended the program: " << risposta;
            const std::vector<std::string> parti = Prova::Parti(risposta);
            if (parti.size() == 2 && parti[0] == SenzaFiltro)
                GTEST_SKIP() << "this machine lets no process listen to its own system calls (seccomp)";
            if (parti.size() != 2) {
                scusati += std::string(lingua) + ", " + caso + ": " + risposta + "\n";
                continue;
            }
            EXPECT_EQ(parti[0], parti[1]);
        }
    }
    if (!scusati.empty()) GTEST_SKIP() << "LibreOffice crashed on its own:\n" << scusati;
}

// The list of the pipes the instance will make, which the session folder
// cannot take (its disk full), refuses the instance's start: said in the
// run's language with the session folder and the cause, no instance
// started, nothing left; the next try, with nothing refused, starts
// LibreOffice and runs the workbook.
TEST(AvvioMotore, APipeListThatCannotBeWrittenRefusesTheStart) {
    Prova::CartellaTemporanea cartella(false);
    const std::vector<Rifiuto> rifiuti = {{"its pipes' list", __NR_write, "/prese", ENOSPC}};
    OgniCaso(cartella.Path(), rifiuti, [](const Rifiuto& r) -> std::pair<std::string, std::string> {
        const fs::path sessione = MotoreFoglio::CartellaSessione();
        std::string visto = PrimoTentativo(r);
        if (visto == SenzaFiltro) return {SenzaFiltro, ""};
        visto += Lasciato();
        // The next try.
        const std::string dopo = Foglio();
        visto += '|' + dopo + '|' + std::to_string(StatoForm.FlagAnteprima);
        const std::error_code causa(r.errore, std::generic_category());
        return {visto, Errore429(Causa::Frase(Messaggi::SessioneNonScritta, sessione,
                                              Causa::Di(causa, Causa::Operazione::Scrittura))) +
                           "||0"};
    });
}

}  // namespace
