#include "common/processi.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

extern char** environ;

namespace Processi {

namespace {

// Children whose collecting thread could not start: collected by the next
// start of a child, once they have ended.
std::mutex g_mutex;
std::vector<pid_t> g_daRaccogliere;

void RaccogliFiniti() {
    std::lock_guard<std::mutex> l(g_mutex);
    std::erase_if(g_daRaccogliere, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

// A thread that waits for the child and collects it; where no thread can
// start, the child waits for the next start of a child.
void Raccogli(pid_t pid) {
    try {
        std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
        return;
    } catch (...) {
    }
    try {
        std::lock_guard<std::mutex> l(g_mutex);
        g_daRaccogliere.push_back(pid);
    } catch (...) {
        // Without memory for one number it is collected when the program ends.
    }
}

}  // namespace

bool Riservata(const std::string& voce) { return voce.rfind("VANTIX_", 0) == 0; }

std::vector<std::string> AmbienteFigli() {
    std::vector<std::string> voci;
    for (char** e = environ; e && *e; ++e)
        if (!Riservata(*e)) voci.emplace_back(*e);
    return voci;
}

void SegnaliPredefiniti() {
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    // SIGKILL, SIGSTOP and the signals the C library keeps for itself refuse.
    for (int s = 1; s < NSIG; ++s) sigaction(s, &sa, nullptr);
    sigset_t nessuno;
    sigemptyset(&nessuno);
    sigprocmask(SIG_SETMASK, &nessuno, nullptr);
}

bool Avvia(const std::string& programma, const std::vector<std::string>& argomenti,
           const std::vector<std::string>& ambiente) {
    return AvviaEAttendi(programma, argomenti, std::chrono::milliseconds(0), ambiente).stato !=
           Esito::NonAvviato;
}

Esito AvviaEAttendi(const std::string& programma, const std::vector<std::string>& argomenti,
                    std::chrono::milliseconds attesa, const std::vector<std::string>& ambiente,
                    bool (*smetti)()) try {
    RaccogliFiniti();
    std::vector<std::string> testi;
    testi.reserve(argomenti.size() + 1);
    testi.push_back(programma);
    testi.insert(testi.end(), argomenti.begin(), argomenti.end());
    std::vector<char*> argv, envp;
    for (auto& a : testi) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> voci = ambiente;
    for (auto& v : voci) envp.push_back(v.data());
    envp.push_back(nullptr);

    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) return {};
    // Its own session: the child neither shares the program's terminal
    // signals nor ends with its process group. Every signal at its default
    // action and none blocked: what the program ignores or blocks for
    // itself (the spreadsheet engine's SIGPIPE) is not the child's.
    sigset_t tutti, nessuno;
    sigfillset(&tutti);
    sigemptyset(&nessuno);
    posix_spawnattr_setsigdefault(&attr, &tutti);
    posix_spawnattr_setsigmask(&attr, &nessuno);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    const bool cerca = programma.find('/') == std::string::npos;
    const int esito = cerca ? posix_spawnp(&pid, programma.c_str(), nullptr, &attr, argv.data(), envp.data())
                            : posix_spawn(&pid, programma.c_str(), nullptr, &attr, argv.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    if (esito != 0) return {};
    // Nothing below throws: the child is either collected here or handed to
    // the collector.
    const auto fine = std::chrono::steady_clock::now() + attesa;
    for (;;) {
        int stato = 0;
        const pid_t r = waitpid(pid, &stato, WNOHANG);
        if (r == pid) {
            if (WIFEXITED(stato)) return {Esito::Uscito, WEXITSTATUS(stato)};
            return {Esito::Terminato, WTERMSIG(stato)};
        }
        if (r < 0 && errno != EINTR) break;
        const auto resta = fine - std::chrono::steady_clock::now();
        if (resta <= std::chrono::steady_clock::duration::zero() || (smetti && smetti())) break;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(resta, std::chrono::milliseconds(5)));
    }
    Raccogli(pid);
    return {Esito::InCorso, 0};
} catch (...) {
    return {};
}

}  // namespace Processi
