// The end asked by a signal: SIGTERM, SIGINT and SIGHUP are each read from
// the pipe the program watches, and the process goes on meanwhile; a process
// that does not end after a signal is ended by the guard, which first runs
// what it was given; a signal that comes while the desktop's opener starts
// keeps its program from running until it is loaded. Each case in a process
// of its own (the handlers are installed once for a process), waited for
// within a bound against a hang: a child that does not end by then is
// killed and the test fails.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <list>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "common/processi.h"
#include "common/segnali.h"
#include "tests/avanzi_support.h"
#include "tests/processi_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// How long a child of these tests may take, and a step of it may wait for
// another process: bounds against a hang, far past what a loaded machine
// needs (a child here ends within a second on an idle one), never a
// judgement of the time.
constexpr auto AttesaDelFiglio = 5min;
constexpr auto AttesaDiUnPasso = 1min;

// Runs `corpo` in a child process; its exit status (an exception leaving
// `corpo` is exit code 99), or nothing when it has not ended within
// AttesaDelFiglio: it is then killed and collected.
std::optional<int> InUnFiglio(const std::function<int()>& corpo) {
    const pid_t pid = fork();
    if (pid < 0) throw std::system_error(errno, std::generic_category(), "fork");
    if (pid == 0) {
        int codice = 99;
        try {
            codice = corpo();
        } catch (...) {
        }
        _exit(codice);
    }
    int stato = 0;
    const auto fine = std::chrono::steady_clock::now() + AttesaDelFiglio;
    for (;;) {
        const pid_t r = waitpid(pid, &stato, WNOHANG);
        if (r == pid) return stato;
        if (r < 0 && errno != EINTR) throw std::system_error(errno, std::generic_category(), "waitpid");
        if (std::chrono::steady_clock::now() >= fine) break;
        std::this_thread::sleep_for(1ms);
    }
    kill(pid, SIGKILL);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return std::nullopt;
}

// Whether `vero` holds within AttesaDiUnPasso, asked again and again.
template <class F>
bool Entro(F&& vero) {
    for (const auto fine = std::chrono::steady_clock::now() + AttesaDiUnPasso;;) {
        if (vero()) return true;
        if (std::chrono::steady_clock::now() >= fine) return false;
        std::this_thread::sleep_for(1ms);
    }
}

fs::path g_segno;
void Lascia() {
    std::ofstream(g_segno) << "ultima";
}

}  // namespace

TEST(Segnali, EachSignalIsReadFromThePipeAndTheProcessGoesOn) {
    const auto stato = InUnFiglio([] {
        const int fd = Segnali::Installa(60s, nullptr);
        if (fd < 0) return 1;
        if (Segnali::Installa(1ms, nullptr) != fd) return 2;  // once
        for (int s : Segnali::Catturati) {
            if (kill(getpid(), s) != 0) return 3;
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 5000) != 1) return 4;
            if (Segnali::Leggi() != s) return 5;
            if (Segnali::Leggi() != 0) return 6;
        }
        return 0;
    });
    ASSERT_TRUE(stato) << "the process did not end";
    ASSERT_TRUE(WIFEXITED(*stato)) << "a signal ended the process";
    EXPECT_EQ(WEXITSTATUS(*stato), 0);
}

TEST(Segnali, TheGuardEndsAProcessThatDoesNotEnd) {
    g_segno = fs::temp_directory_path() / ("vantix-segnali-" + std::to_string(getpid()));
    struct Via {
        ~Via() {
            std::error_code ec;
            fs::remove(g_segno, ec);
        }
    } via;
    const auto inizio = std::chrono::steady_clock::now();
    const auto stato = InUnFiglio([] {
        if (Segnali::Installa(200ms, Lascia) < 0) return 2;
        kill(getpid(), SIGTERM);
        for (;;) pause();  // stuck, the pipe never read: only the guard ends it
    });
    const auto durata = std::chrono::steady_clock::now() - inizio;
    ASSERT_TRUE(stato) << "the guard did not end the process within "
                       << std::chrono::duration_cast<std::chrono::seconds>(AttesaDelFiglio).count()
                       << " s of its 200 ms";
    // The guard's code and its last step, not before its bound.
    ASSERT_TRUE(WIFEXITED(*stato));
    EXPECT_EQ(WEXITSTATUS(*stato), 1);
    EXPECT_GE(durata, 200ms);
    std::ifstream f(g_segno);
    std::string testo;
    f >> testo;
    EXPECT_EQ(testo, "ultima");
}

namespace {

// The start of the desktop's opener (a start that gives way to the end),
// held at a point of its own while the end is asked, each time in a process
// of its own with the handlers installed; the stand-in opener records that
// it ran.
enum class Momento {
    PrimaDelNome,  // its child forked, the start not yet naming it
    DopoIlVia,     // its child named and given its go, stopped before its program
};
// How a try ended: the opener's program did not run, or did; else the step
// that failed.
constexpr int Rispettata = 0, NonGiudicata = 20, Eseguito = 21;

// The opener's start held at `momento`, then the end asked (in a child of
// the test: it ends with the code of how it ended). The start is held by
// every place of the starts named at once being taken (each by a child of
// this process that only waits and ends with it): the start forks its child,
// then waits for a place to name it, and gives no go meanwhile; its child,
// in a session of its own, waits for its go. Once the end is asked there,
// the start, given a place, reads the end and gives its child up. Or its
// child is stopped, the start given a place: it names the child, gives it
// its go and waits for its program to be loaded, which cannot happen while
// the child is stopped; the end asked then ends the child (were it not
// ended, it would run its program once it goes on).
int PartenzaTrattenuta(Momento momento, const fs::path& apritore, const fs::path& segno) {
    // The guard ends this process only past any bound of the test.
    if (Segnali::Installa(std::chrono::hours(1), nullptr) < 0) return 2;
    std::vector<pid_t> attese;
    std::list<Segnali::Partenza> posti;
    const pid_t io = getpid();
    for (int i = 0; i < Segnali::PartenzeInsieme; ++i) {
        const pid_t pid = fork();
        if (pid < 0) return 3;
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != io) _exit(0);
            for (;;) pause();
        }
        attese.push_back(pid);
        posti.emplace_back(pid, -1);
    }
    // A step that fails ends the try at once: the children that wait end
    // with it, and the opener's child, once its start has gone, reads the
    // end of its go's pipe and ends.
    auto fallisce = [](int passo) { _exit(passo); };
    std::atomic<pid_t> avviatore{0};
    Processi::Esito esito;
    std::thread avvio([&] {
        avviatore = gettid();
        esito = Processi::AvviaEAttendi(apritore.string(), {segno.string()}, 2000ms,
                                        Processi::AmbienteFigli(), Processi::AllaFine::Cede);
    });
    if (!Entro([&] { return avviatore.load() != 0; })) fallisce(4);
    const std::string filo = "task/" + std::to_string(avviatore.load());
    // The opener's child, forked and waiting for its go in its session.
    pid_t figlio = 0;
    if (!Entro([&] {
            std::istringstream(Prova::Proc(0, filo + "/children").value_or("")) >> figlio;
            const Prova::Processo p = Prova::DiProc(figlio);
            return figlio > 0 && p.gruppo == figlio && p.stato == 'S';
        }))
        fallisce(5);
    const fs::path programma = Prova::Collegamento(0, "exe");
    auto fermo = [&] { return std::string("Tt").find(Prova::DiProc(figlio).stato) != std::string::npos; };
    if (momento == Momento::DopoIlVia) {
        if (kill(figlio, SIGSTOP) != 0 || !Entro(fermo)) fallisce(6);
        posti.clear();
        // The start has named the child and given its go: it waits for the
        // child's program (a read of the pipe its loading closes).
        if (!Entro([&] {
                long numero = -1;
                std::istringstream(Prova::Proc(0, filo + "/syscall").value_or("")) >> numero;
                return numero == SYS_read;
            }))
            fallisce(7);
        if (!fermo() || Prova::Collegamento(figlio, "exe") != programma) fallisce(8);
    }
    // The handler runs on this thread before raise returns.
    ::raise(SIGTERM);
    if (momento == Momento::PrimaDelNome) {
        if (Prova::Collegamento(figlio, "exe") != programma) fallisce(8);
        posti.clear();
    } else if (!Entro([&] { return !fermo(); })) {
        // Not ended: it goes on, as a user's machine would let it.
        kill(figlio, SIGCONT);
    }
    avvio.join();
    for (const pid_t pid : attese) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    // The child ended and collected (by the start, or by the collector).
    if (!Entro([] { return Prova::Figli().empty(); })) fallisce(9);
    if (fs::exists(segno)) return Eseguito;
    // Given up where it waited for its go.
    if (momento == Momento::PrimaDelNome && esito.stato != Processi::Esito::Rinunciato) fallisce(10);
    return Rispettata;
}

}  // namespace

// An end asked while the desktop's opener is being started: once the end is
// asked before the opener's child has loaded its program, the program never
// runs. The start held where its child is forked and not yet named, and
// where its child is named, given its go and stopped before its program:
// each time the end comes before the program is loaded. Then a hundred
// starts left to run, the signal coming on another thread a moment after
// the child is forked, before or after its go, reaching the moments no hold
// reaches (between the naming and the go); judged where the end came before
// the child had loaded the program. Where the child had loaded it by then
// (the handler ends the child from the start's naming it until its program
// is loaded), the program may still run a moment after the end, and nothing
// is judged.
TEST(Segnali, NoOpenerRunsOnceTheEndIsAskedBeforeItsProgramIsLoaded) {
    struct Cartella {
        fs::path p = fs::temp_directory_path() / ("vantix-segnali-" + std::to_string(getpid()));
        ~Cartella() { fs::remove_all(p); }
    } cartella;
    fs::create_directories(cartella.p);
    const fs::path apritore = cartella.p / "apritore";
    std::ofstream(apritore) << "#!/bin/sh\n: > \"$1\"\n";
    fs::permissions(apritore, fs::perms::owner_all);
    const struct {
        Momento momento;
        const char* dove;
    } trattenute[] = {
        {Momento::PrimaDelNome, "before its start names the child"},
        {Momento::DopoIlVia, "after the child's go, the child stopped before its program"},
    };
    for (const auto& t : trattenute) {
        const fs::path segno = cartella.p / "eseguito";
        const auto stato = InUnFiglio([&] { return PartenzaTrattenuta(t.momento, apritore, segno); });
        ASSERT_TRUE(stato) << "the try held " << t.dove << " did not end";
        ASSERT_TRUE(WIFEXITED(*stato)) << "a signal ended the try held " << t.dove;
        const int codice = WEXITSTATUS(*stato);
        EXPECT_EQ(codice, Rispettata) << "the end asked " << t.dove << " (" << Eseguito
                                      << ": the opener's program ran; 2-10: the step that failed)";
        fs::remove(segno);
    }
    constexpr int Prove = 100;
    int giudicate = 0, eseguiti = 0;
    for (int prova = 0; prova < Prove; ++prova) {
        const fs::path segno = cartella.p / ("eseguito-" + std::to_string(prova));
        const auto ritardo = std::chrono::microseconds(prova % 10 * 25);
        const auto stato = InUnFiglio([&]() -> int {
            if (Segnali::Installa(60s, nullptr) < 0) return 2;
            pid_t figlio = 0;
            bool caricato = true;
            // The children of this process's main thread, read without
            // allocating: as soon as the child is forked.
            const std::string elenco =
                Prova::CartellaProc(0) + "/task/" + std::to_string(getpid()) + "/children";
            std::thread segnale([&] {
                // The opener's child, forked.
                for (const auto fine = std::chrono::steady_clock::now() + 10s;
                     figlio == 0 && std::chrono::steady_clock::now() < fine;) {
                    char testo[32] = {};
                    size_t letti = 0;
                    Prova::LeggiProc(elenco.c_str(), [&](const char* d, size_t n) {
                        for (size_t i = 0; i < n && letti < sizeof testo - 1; ++i) testo[letti++] = d[i];
                    });
                    figlio = std::atoi(testo);
                }
                if (figlio == 0) return;
                std::this_thread::sleep_for(ritardo);
                // The handler runs on this thread before raise returns; the
                // child's program read after it.
                ::raise(SIGTERM);
                const fs::path programma = Prova::Collegamento(figlio, "exe");
                caricato = programma.empty() || programma != Prova::Collegamento(0, "exe");
            });
            Processi::AvviaEAttendi(apritore.string(), {segno.string()}, 2000ms, Processi::AmbienteFigli(),
                                    Processi::AllaFine::Cede);
            segnale.join();
            // The child ended and collected (by the start, or by the collector).
            for (const auto fine = std::chrono::steady_clock::now() + 10s;
                 !Prova::Figli().empty() && std::chrono::steady_clock::now() < fine;)
                std::this_thread::sleep_for(1ms);
            if (caricato || figlio == 0) return NonGiudicata;
            return fs::exists(segno) ? Eseguito : Rispettata;
        });
        ASSERT_TRUE(stato) << "the try " << prova << " did not end";
        ASSERT_TRUE(WIFEXITED(*stato)) << "a signal ended the try " << prova;
        const int codice = WEXITSTATUS(*stato);
        ASSERT_TRUE(codice == Rispettata || codice == NonGiudicata || codice == Eseguito)
            << "the try " << prova << " ended with " << codice << " (2: no handlers, 99: an exception)";
        if (codice == NonGiudicata) continue;
        ++giudicate;
        if (codice == Eseguito) ++eseguiti;
    }
    EXPECT_EQ(eseguiti, 0) << "of " << giudicate
                           << " tries where the end came before the opener's program was loaded";
}
