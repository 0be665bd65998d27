#pragma once
// The signals of a process as its /proc status shows them, and the program's
// own as the spreadsheet engine leaves them: for the tests that show that
// every child the program starts begins with every signal at its default
// action and none blocked (the threads and children of the test's process:
// tests/proc_support.h).
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <string>

#include "tests/proc_support.h"

namespace Prova {

// The value of a line "Nome:\t<hex>" of the text of a /proc status file.
inline uint64_t Maschera(const std::string& status, const std::string& nome) {
    const auto valore = Campo(status, nome);
    if (valore) return std::stoull(*valore, nullptr, 16);
    ADD_FAILURE() << "no " << nome << " in the status " << status;
    return ~uint64_t(0);
}

// The signals a program can name: the C library keeps those between 31 and
// SIGRTMIN for itself (it sets their actions in every program it starts).
inline uint64_t Nominabili() {
    uint64_t m = 0;
    for (int s = 1; s <= 64; ++s)
        if (s < 32 || (s >= SIGRTMIN && s <= SIGRTMAX)) m |= uint64_t(1) << (s - 1);
    return m;
}

// A real-time signal, which no program the program starts touches: the
// program ignores it in SegnaliDelProgramma.
inline int InTempoReale() {
    return SIGRTMIN + 3;
}

// The program's signals, for the life of the object: SIGPIPE and SIGHUP
// ignored (as the spreadsheet engine leaves them), InTempoReale() ignored too,
// SIGUSR1 blocked. SIGPIPE stays ignored once it goes, for the rest of the
// process, as the engine leaves it for the program's life: the threads of an
// engine started meanwhile may still write to an instance that has ended
// (its end, the process's end), which must give failed writes, not end the
// test's process.
class SegnaliDelProgramma {
  public:
    SegnaliDelProgramma() {
        for (int s : {SIGPIPE, SIGHUP, InTempoReale()}) signal(s, SIG_IGN);
        sigset_t s;
        sigemptyset(&s);
        sigaddset(&s, SIGUSR1);
        pthread_sigmask(SIG_BLOCK, &s, &prima_);
    }
    ~SegnaliDelProgramma() {
        for (int s : {SIGHUP, InTempoReale()}) signal(s, SIG_DFL);
        pthread_sigmask(SIG_SETMASK, &prima_, nullptr);
    }
    SegnaliDelProgramma(const SegnaliDelProgramma&) = delete;
    SegnaliDelProgramma& operator=(const SegnaliDelProgramma&) = delete;

  private:
    sigset_t prima_;
};

}  // namespace Prova
