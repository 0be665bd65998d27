// The programs the program starts: each child starts with every signal at its
// default action and none blocked, whatever the program ignores or blocks
// for itself (once the spreadsheet engine runs it ignores SIGPIPE), when it
// is started by Processi::Avvia (the document opener, the configurator; the
// engine's own LibreOffice is observed in test_cartelle_libreoffice.cpp);
// and a child is collected when it
// ends, also where no thread can start to wait for it; a start that waits
// for the child's end answers how it ended within its bound, and a child
// still running then is collected when it ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "common/processi.h"
#include "tests/avanzi_support.h"
#include "tests/processi_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Prova::Maschera;
using Prova::Nominabili;
using Prova::SegnaliDelProgramma;

// A file of this test's own.
fs::path File(const std::string& nome) {
    return fs::temp_directory_path() / ("vantix-processi-" + std::to_string(getpid()) + "-" + nome);
}

// Waits until `file` exists (a child writes it and renames it into place).
bool Atteso(const fs::path& file) {
    for (auto fine = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < fine;) {
        if (fs::exists(file)) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

// A shell that writes its own /proc status into `file` ($1).
const char* const Riferisce = "cat /proc/self/status > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"";

// Each way the program starts a child: the child writes its status into the
// file given.
struct Avvio {
    const char* nome;
    std::function<void(const fs::path&)> avvia;
};

const Avvio Avvii[] = {
    {"Processi::Avvia",
     [](const fs::path& file) {
         EXPECT_TRUE(Processi::Avvia("/bin/sh", {"-c", Riferisce, "sh", file.string()}));
     }},
    {"Processi::AvviaEAttendi",
     [](const fs::path& file) {
         const auto e = Processi::AvviaEAttendi("/bin/sh", {"-c", Riferisce, "sh", file.string()}, 5s);
         EXPECT_EQ(e.stato, Processi::Esito::Uscito);
         EXPECT_EQ(e.codice, 0);
     }},
};

}  // namespace

TEST(Processi, ChildrenStartWithEverySignalAtItsDefaultAndNoneBlocked) {
    SegnaliDelProgramma programma;
    // The program itself as the test sets it.
    const fs::path proprio = "/proc/self/status";
    ASSERT_NE(Maschera(proprio, "SigIgn") & (uint64_t(1) << (SIGPIPE - 1)), 0u);
    ASSERT_NE(Maschera(proprio, "SigBlk") & (uint64_t(1) << (SIGUSR1 - 1)), 0u);
    for (const Avvio& a : Avvii) {
        SCOPED_TRACE(a.nome);
        const fs::path file = File("status");
        a.avvia(file);
        ASSERT_TRUE(Atteso(file));
        EXPECT_EQ(Maschera(file, "SigIgn") & Nominabili(), 0u);
        EXPECT_EQ(Maschera(file, "SigBlk") & Nominabili(), 0u);
        fs::remove(file);
    }
}

TEST(Processi, AChildIsCollectedWhereNoThreadCanStartToWaitForIt) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's process maps far more than its limit of address space allows";
#else
    const fs::path file = File("pid");
    // In a process of its own: the limit of its address space leaves no room
    // for a thread's stack.
    const pid_t prova = fork();
    if (prova == 0) {
        rlimit prima{};
        getrlimit(RLIMIT_AS, &prima);
        long pagine = 0;
        std::ifstream("/proc/self/statm") >> pagine;
        rlimit stretto = prima;
        stretto.rlim_cur =
            static_cast<rlim_t>(pagine) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (1 << 20);
        setrlimit(RLIMIT_AS, &stretto);
        try {
            std::thread([] {}).join();
            _exit(77);  // a thread still starts: nothing to show here
        } catch (const std::system_error&) {
        }
        bool avviato = false;
        try {
            avviato = Processi::Avvia(
                "/bin/sh", {"-c", "echo $$ > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"", "sh", file.string()});
        } catch (...) {
            _exit(2);  // an exception left Avvia
        }
        setrlimit(RLIMIT_AS, &prima);
        if (!avviato || !Atteso(file)) _exit(3);
        pid_t figlio = 0;
        std::ifstream(file) >> figlio;
        // Ended and not collected yet ...
        auto stato = [figlio] { return Prova::DiProc(figlio).stato; };
        // (A child already gone was collected by a thread that started after
        // all: nothing to show here either. A machine under heavy load may
        // take its time to end it.)
        for (auto fine = std::chrono::steady_clock::now() + 60s; stato() != 'Z';) {
            if (stato() == '-') _exit(77);
            if (std::chrono::steady_clock::now() > fine) _exit(4);
            std::this_thread::sleep_for(5ms);
        }
        // ... collected by the next start of a child.
        if (!Processi::Avvia("/bin/true", {})) _exit(5);
        _exit(stato() == '-' ? 0 : 6);
    }
    ASSERT_GT(prova, 0);
    int stato = 0;
    ASSERT_EQ(waitpid(prova, &stato, 0), prova);
    std::error_code ec;
    fs::remove(file, ec);
    ASSERT_TRUE(WIFEXITED(stato));
    if (WEXITSTATUS(stato) == 77) GTEST_SKIP() << "a thread starts even so";
    EXPECT_EQ(WEXITSTATUS(stato), 0) << "2: an exception left Avvia, 3: the child did not start, "
                                        "4: it did not end, 6: it was not collected";
#endif
}

namespace {

struct Attesa {
    const char* nome;
    std::string programma;
    std::string comando;  // for /bin/sh -c; $1 the file of the child's pid
    Processi::Esito::Stato stato;
    int codice;
};

}  // namespace

TEST(Processi, AStartThatWaitsAnswersHowTheChildEndedWithinItsBound) {
    constexpr auto limite = 250ms;
    // The child writes its pid first, then does what the case says.
    const std::string pid = "echo $$ > \"$1.tmp\" && mv \"$1.tmp\" \"$1\" && ";
    const Attesa casi[] = {
        {"exits 3 at once", "/bin/sh", pid + "exit 3", Processi::Esito::Uscito, 3},
        {"exits 0 at once", "/bin/sh", pid + "exit 0", Processi::Esito::Uscito, 0},
        {"ended by a signal", "/bin/sh", pid + "kill -TERM $$", Processi::Esito::Terminato, SIGTERM},
        {"runs past the bound", "/bin/sh", pid + "exec sleep 0.6", Processi::Esito::InCorso, 0},
        {"cannot start", "/nonexistent/vantix-opener", "", Processi::Esito::NonAvviato, 0},
    };
    for (const Attesa& c : casi) {
        SCOPED_TRACE(c.nome);
        const fs::path file = File("attesa");
        const auto inizio = std::chrono::steady_clock::now();
        const auto e = Processi::AvviaEAttendi(c.programma, {"-c", c.comando, "sh", file.string()}, limite);
        const auto durata = std::chrono::steady_clock::now() - inizio;
        EXPECT_EQ(e.stato, c.stato);
        EXPECT_EQ(e.codice, c.codice);
        if (c.stato != Processi::Esito::InCorso) {
            // Answered as soon as the child ended, not at the bound.
            EXPECT_LT(durata, limite);
            if (c.stato != Processi::Esito::NonAvviato) {
                // ... and collected by the answer itself.
                ASSERT_TRUE(Atteso(file));
                pid_t figlio = 0;
                std::ifstream(file) >> figlio;
                EXPECT_EQ(Prova::DiProc(figlio).stato, '-');
            }
            fs::remove(file);
            continue;
        }
        // Answered at the bound, the child still running ...
        EXPECT_GE(durata, limite);
        EXPECT_LT(durata, limite + 400ms);
        ASSERT_TRUE(Atteso(file));
        pid_t figlio = 0;
        std::ifstream(file) >> figlio;
        fs::remove(file);
        EXPECT_NE(Prova::DiProc(figlio).stato, '-');
        EXPECT_NE(Prova::DiProc(figlio).stato, 'Z');
        // ... and collected once it ends.
        const auto fine = std::chrono::steady_clock::now() + 10s;
        while (Prova::DiProc(figlio).stato != '-' && std::chrono::steady_clock::now() < fine)
            std::this_thread::sleep_for(5ms);
        EXPECT_EQ(Prova::DiProc(figlio).stato, '-');
    }
}
