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
// try starts LibreOffice. The installed workbook that cannot be opened or
// read names the program folder's file, the copy that cannot be written
// the copies' folder, each with its cause. Each case in a child process of
// its own, its session and temporary folders in the test's folder.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "common/DatiLingua.h"
#include "common/DatiMacchina.h"
#include "common/StatoForm.h"
#include "common/causa.h"
#include "common/controlli.h"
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
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* SenzaFiltro = "no seccomp listener";

// Runs `corpo` on a thread of its own, each of whose system calls `numero`
// a listener answers: with the error `rifiuto` gives for the call (0: the
// call goes on). False where this machine lets no process listen to its
// own system calls.
bool ConRifiuti(int numero, const std::function<int(const seccomp_notif&)>& rifiuto,
                const std::function<void()>& corpo) {
    std::promise<int> ascoltatore;
    std::atomic<bool> fine{false};
    // Started before the filter, so that its own calls go through.
    std::thread ascolta([&] {
        const int a = ascoltatore.get_future().get();
        if (a < 0) return;
        for (pollfd p{a, POLLIN, 0}; !fine;) {
            seccomp_notif c{};
            if (poll(&p, 1, 10) != 1 || ioctl(a, SECCOMP_IOCTL_NOTIF_RECV, &c) != 0) continue;
            if (const int errore = rifiuto(c))
                Prova::Rifiuta(a, c.id, errore);
            else
                Prova::Prosegui(a, c.id);
        }
        // A thread the try left filtered gets a failed call from now on.
        close(a);
    });
    bool filtrato = false;
    std::thread filo([&] {
        const int a = Prova::AscoltaChiamata(numero);
        filtrato = a >= 0;
        ascoltatore.set_value(a);
        if (filtrato) corpo();
    });
    filo.join();
    fine = true;
    ascolta.join();
    return filtrato;
}

// The path a call of this process names in its first argument (open's,
// mkdir's) or, for openat, in its second; the file a call on a descriptor
// works on (read's, write's): in this process's own memory and
// descriptors. Empty for a call of another process (a child that the try
// started, which inherits the filter).
std::string PercorsoDi(const seccomp_notif& c) {
    std::error_code ec;
    if (!fs::exists("/proc/self/task/" + std::to_string(c.pid), ec)) return {};
    if (c.data.nr == __NR_openat) return reinterpret_cast<const char*>(c.data.args[1]);
    if (c.data.nr == __NR_read || c.data.nr == __NR_write)
        return fs::read_symlink("/proc/self/fd/" + std::to_string(c.data.args[0]), ec).string();
    return reinterpret_cast<const char*>(c.data.args[0]);
}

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
    return Prova::Messaggi();
}

// The data sheet's first try, on a thread whose calls of `r` are refused:
// what it showed; SenzaFiltro where no listener can be had.
std::string PrimoTentativo(const Rifiuto& r) {
    std::string visto;
    const auto rifiuto = [&r](const seccomp_notif& c) {
        return PercorsoDi(c).find(r.percorso) != std::string::npos ? r.errore : 0;
    };
    return ConRifiuti(r.chiamata, rifiuto, [&] { visto = Foglio(); }) ? visto : SenzaFiltro;
}

std::string Errore429(const std::string& testo) {
    return "Error 429: " + testo;
}

// Runs `prova` for each case of `rifiuti` in Italian and in English, each in
// a child process whose runtime and temporary folders (its session folder,
// LibreOffice's temporary files) are in `cartella`, the language loaded
// and the detail window of PCDR0025 shown; `prova` answers what it saw and
// what it expected, whose session folder is written "<sessione>" and
// program folder "<programma>" (SenzaFiltro and nothing: the test is
// skipped). The engine and its instance end with the child.
void OgniCaso(const fs::path& cartella, const std::vector<Rifiuto>& rifiuti,
              const std::function<std::pair<std::string, std::string>(const Rifiuto&)>& prova) {
    for (const char* lingua : {"ITALIANO", "INGLESE"}) {
        for (const Rifiuto& r : rifiuti) {
            SCOPED_TRACE(std::string(lingua) + ", " + r.caso);
            Connessioni::ChiudiDatabaseDati();
            const std::string risposta = Prova::RispostaDelFiglio([&](int) -> std::string {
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
                auto [visto, atteso] = prova(r);
                for (std::string* t : {&visto, &atteso}) {
                    *t = Prova::Sostituisci(*t, Sessione::Fatta().string(), "<sessione>");
                    *t = Prova::Sostituisci(*t, Cartella::Programma(), "<programma>");
                }
                return visto + '\x1f' + atteso;
            });
            Connessioni::ApriDatabaseDati();
            const std::vector<std::string> parti = Prova::Parti(risposta);
            if (parti.size() == 2 && parti[0] == SenzaFiltro)
                GTEST_SKIP() << "this machine lets no process listen to its own system calls (seccomp)";
            ASSERT_EQ(parti.size(), 2u) << "the child crashed or stopped: " << risposta;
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
        const std::string atteso = Errore429(Stringa(353) + ".");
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
        return {visto, Errore429(Causa::Frase(355, sessione, Causa::Di(causa))) + "||0"};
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
        const std::string assente = "LibreOffice is not installed";
        MotoreFoglio::Imposta(MotoreFoglio::Indisponibile(assente));
        const fs::path copie = MotoreFoglio::CartellaSessione() / "cartelle";
        std::string visto = PrimoTentativo(r);
        if (visto == SenzaFiltro) return {SenzaFiltro, ""};
        for (const auto& e : fs::directory_iterator(copie))
            visto += " " + e.path().filename().string() + " left";
        const bool lettura = r.percorso == installato;
        const std::error_code causa(r.errore, std::generic_category());
        const std::string atteso = "Error 1004: " + (lettura ? Causa::Frase(354, installato, Causa::Di(causa, Causa::Operazione::Lettura))
                                                             : Causa::Frase(338, copie, Causa::Di(causa)));
        return {visto + '|' + Foglio(), atteso + '|' + Errore429(assente)};
    });
}

}  // namespace
