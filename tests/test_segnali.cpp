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
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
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

// How long a child of these tests may take: a bound against a hang, far
// past what a loaded machine needs (a child here ends within a second on an
// idle one), never a judgement of the time.
constexpr auto AttesaDelFiglio = 5min;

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

// An end asked while the desktop's opener is being started (a start that
// gives way to the end), many times over, each time in a process of its own
// with the handlers installed: the signal comes on another thread a moment
// after the opener's child is forked, before or after its go. Once the end
// is asked before the child has loaded the opener's program, the program
// never runs (the stand-in opener records that it ran). Where the child had
// loaded it by then (the handler ends the child from the start's naming it
// until its program is loaded), the program may still run a moment after
// the end, and nothing is judged.
TEST(Segnali, NoOpenerRunsOnceTheEndIsAskedBeforeItsProgramIsLoaded) {
    struct Cartella {
        fs::path p = fs::temp_directory_path() / ("vantix-segnali-" + std::to_string(getpid()));
        ~Cartella() { fs::remove_all(p); }
    } cartella;
    fs::create_directories(cartella.p);
    const fs::path apritore = cartella.p / "apritore";
    std::ofstream(apritore) << "#!/bin/sh\n: > \"$1\"\n";
    fs::permissions(apritore, fs::perms::owner_all);
    constexpr int Prove = 100;
    // How each try ended.
    constexpr int Rispettata = 0, NonGiudicata = 10, Eseguito = 11;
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
    EXPECT_GT(giudicate, 0) << "the end never came before the opener's program was loaded";
    EXPECT_EQ(eseguiti, 0) << "of " << giudicate
                           << " tries where the end came before the opener's program was loaded";
}
