#pragma once
// A child process of a test that answers with a text: for the steps that
// must run where the test's own process cannot (under a seccomp filter
// that makes the system refuse a call, in a user and mount namespace of
// its own with a small disk) and leave the test's process as it was.
// Header only, for the engine tests.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace Prova {

// Whether a child may run under bounds of its resources (its address space,
// its descriptors): not in a build with the sanitizers, where the address
// sanitizer maps far more than such a bound allows and its allocator ends
// the process where memory runs out instead of failing the allocation, and
// the check of an object's type reads its memory through a pipe, which no
// descriptor left makes it take for a fault.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool ConLimiti = false;
#else
inline constexpr bool ConLimiti = true;
#endif

// Runs `corpo` in a child process and returns what it answered: the text it
// returned (`corpo` is given the descriptor the answer is written into,
// which a filter of the child's system calls must let write), or
// "exception: " and the text of one it raised; followed by " [the child
// ended with <status>]" where it did not end with 0. The child ends with
// _exit: nothing of the test's process is destroyed there.
inline std::string RispostaDelFiglio(const std::function<std::string(int risposta)>& corpo) {
    int canale[2];
    if (pipe(canale) != 0) return "no pipe for the child's answer";
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return "no child";
    if (pid == 0) {
        close(canale[0]);
        std::string testo;
        try {
            testo = corpo(canale[1]);
        } catch (const std::exception& e) {
            testo = std::string("exception: ") + e.what();
        }
        if (write(canale[1], testo.data(), testo.size()) < 0) _exit(2);
        _exit(0);
    }
    close(canale[1]);
    std::string testo;
    char buf[4096];
    for (ssize_t n; (n = read(canale[0], buf, sizeof buf)) > 0;) testo.append(buf, static_cast<size_t>(n));
    close(canale[0]);
    int stato = 0;
    if (waitpid(pid, &stato, 0) != pid || !WIFEXITED(stato) || WEXITSTATUS(stato) != 0)
        testo += " [the child ended with " + std::to_string(stato) + "]";
    return testo;
}

// The parts of a child's answer that joins several with '\x1f' (a
// character no part holds), in order.
inline std::vector<std::string> Parti(const std::string& risposta) {
    std::vector<std::string> parti;
    for (size_t i = 0;;) {
        const size_t j = risposta.find('\x1f', i);
        parti.push_back(risposta.substr(i, j == std::string::npos ? std::string::npos : j - i));
        if (j == std::string::npos) return parti;
        i = j + 1;
    }
}

}  // namespace Prova
