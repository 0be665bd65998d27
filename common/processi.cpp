#include "common/processi.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace Processi {

bool Riservata(const std::string& voce) { return voce.rfind("VANTIX_", 0) == 0; }

std::vector<std::string> AmbienteFigli() {
    std::vector<std::string> voci;
    for (char** e = environ; e && *e; ++e)
        if (!Riservata(*e)) voci.emplace_back(*e);
    return voci;
}

bool Avvia(const std::string& programma, const std::vector<std::string>& argomenti,
           const std::vector<std::string>& ambiente) {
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
    if (posix_spawnattr_init(&attr) != 0) return false;
    // Its own session: the child neither shares the program's terminal
    // signals nor ends with its process group.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const bool cerca = programma.find('/') == std::string::npos;
    const int esito = cerca ? posix_spawnp(&pid, programma.c_str(), nullptr, &attr, argv.data(), envp.data())
                            : posix_spawn(&pid, programma.c_str(), nullptr, &attr, argv.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    if (esito != 0) return false;
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace Processi
