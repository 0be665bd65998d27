// The end asked by a signal: SIGTERM, SIGINT and SIGHUP are each read from
// the pipe the program watches, and the process goes on meanwhile; a process
// that does not end after a signal is ended by the guard, which first runs
// what it was given. Each case in a process of its own (the handlers are
// installed once for a process).
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "common/segnali.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs `corpo` in a child process; its exit status.
int InUnFiglio(const std::function<int()>& corpo) {
    const pid_t pid = fork();
    if (pid == 0) _exit(corpo());
    int stato = 0;
    waitpid(pid, &stato, 0);
    return stato;
}

fs::path g_segno;
void Lascia() {
    std::ofstream(g_segno) << "ultima";
}

}  // namespace

TEST(Segnali, EachSignalIsReadFromThePipeAndTheProcessGoesOn) {
    const int stato = InUnFiglio([] {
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
    ASSERT_TRUE(WIFEXITED(stato)) << "a signal ended the process";
    EXPECT_EQ(WEXITSTATUS(stato), 0);
}

TEST(Segnali, TheGuardEndsAProcessThatDoesNotEnd) {
    g_segno = fs::temp_directory_path() / ("vantix-segnali-" + std::to_string(getpid()));
    const auto inizio = std::chrono::steady_clock::now();
    const int stato = InUnFiglio([] {
        if (Segnali::Installa(200ms, Lascia) < 0) return 2;
        kill(getpid(), SIGTERM);
        std::this_thread::sleep_for(20s);  // stuck, the pipe never read
        return 3;
    });
    const auto durata = std::chrono::steady_clock::now() - inizio;
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 1);
    EXPECT_GE(durata, 200ms);
    EXPECT_LT(durata, 5s);
    std::ifstream f(g_segno);
    std::string testo;
    f >> testo;
    EXPECT_EQ(testo, "ultima");
    fs::remove(g_segno);
}
