#include "common/processi.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "common/segnali.h"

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

// Where the child looks for its program: the path itself, or, for a name
// without a '/', that name in each folder of PATH (the C library's default
// where it is not set; an empty folder is the current one), as the C
// library's own search does.
std::vector<std::string> Percorsi(const std::string& programma) {
    if (programma.find('/') != std::string::npos) return {programma};
    const char* path = std::getenv("PATH");
    const std::string cartelle = path ? path : "/bin:/usr/bin";
    std::vector<std::string> percorsi;
    for (size_t inizio = 0;;) {
        const size_t fine = cartelle.find(':', inizio);
        const std::string cartella = cartelle.substr(inizio, fine - inizio);
        percorsi.push_back(cartella.empty() ? programma : cartella + "/" + programma);
        if (fine == std::string::npos) break;
        inizio = fine + 1;
    }
    return percorsi;
}

// A pipe between the program and a child it starts, closed on exec; each end
// closed once, at the latest with the object.
struct Tubo {
    int lettura = -1, scrittura = -1;
    Tubo() {
        int fd[2];
        if (::pipe2(fd, O_CLOEXEC) != 0) return;
        lettura = fd[0];
        scrittura = fd[1];
    }
    ~Tubo() {
        ChiudiLettura();
        ChiudiScrittura();
    }
    Tubo(const Tubo&) = delete;
    Tubo& operator=(const Tubo&) = delete;
    bool Aperto() const { return lettura >= 0; }
    void ChiudiLettura() { Chiudi(lettura); }
    void ChiudiScrittura() { Chiudi(scrittura); }

  private:
    static void Chiudi(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

// In a forked child: closes every descriptor above the standard three but
// `a` and `b`. Only calls that are safe in the copy of a process with
// threads; where the system has no close_range, one descriptor at a time up
// to the process's limit.
void TieniSolo(int a, int b) {
    constexpr long Massimo = ~0U >> 1;
    auto chiudi = [](long da, long fino) {
        da = std::max(da, 3L);
        if (da > fino) return;
        if (::close_range(static_cast<unsigned>(da), static_cast<unsigned>(fino), 0) == 0) return;
        rlimit limite{};
        if (::getrlimit(RLIMIT_NOFILE, &limite) == 0 && limite.rlim_cur != RLIM_INFINITY)
            fino = std::min(fino, static_cast<long>(limite.rlim_cur) - 1);
        for (long fd = da; fd <= fino; ++fd) ::close(static_cast<int>(fd));
    };
    const long basso = std::min(a, b), alto = std::max(a, b);
    chiudi(0, basso - 1);
    chiudi(basso + 1, alto - 1);
    chiudi(alto + 1, Massimo);
}

}  // namespace

bool Riservata(const std::string& voce) { return voce.rfind("VANTIX_", 0) == 0; }

std::vector<std::string> AmbienteFigli() {
    std::vector<std::string> voci;
    for (char** e = environ; e && *e; ++e)
        if (!Riservata(*e)) voci.emplace_back(*e);
    return voci;
}

namespace {

// Whether the characters of the locale `nome` are UTF-8 on this machine (a
// locale it does not have is not).
bool CaratteriUtf8(const std::string& nome) {
    const locale_t l = ::newlocale(LC_CTYPE_MASK, nome.c_str(), static_cast<locale_t>(nullptr));
    if (!l) return false;
    const bool utf8 = std::string_view(::nl_langinfo_l(CODESET, l)) == "UTF-8";
    ::freelocale(l);
    return utf8;
}

}  // namespace

std::vector<std::string> InUtf8(std::vector<std::string> voci) {
    auto valore = [&](std::string_view nome) {
        std::string v;
        for (const std::string& voce : voci)
            if (voce.size() > nome.size() && voce.compare(0, nome.size(), nome) == 0 && voce[nome.size()] == '=')
                v = voce.substr(nome.size() + 1);
        return v;
    };
    // The characters' locale as a process takes it: the first of these set.
    std::string caratteri = "C";
    for (const char* nome : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (std::string v = valore(nome); !v.empty()) {
            caratteri = v;
            break;
        }
    if (CaratteriUtf8(caratteri)) return voci;
    const std::string tutto = valore("LC_ALL");
    std::erase_if(voci, [&](const std::string& v) {
        // With LC_ALL set, every other category was its; without, only the
        // characters' goes.
        return v.rfind("LC_ALL=", 0) == 0 || v.rfind("LC_CTYPE=", 0) == 0 ||
               (!tutto.empty() && (v.rfind("LANG=", 0) == 0 || v.rfind("LC_", 0) == 0));
    });
    if (!tutto.empty()) voci.push_back("LANG=" + tutto);
    voci.push_back("LC_CTYPE=C.UTF-8");
    return voci;
}

pid_t Biforca() {
    sigset_t tutti, prima;
    sigfillset(&tutti);
    pthread_sigmask(SIG_SETMASK, &tutti, &prima);
    const pid_t pid = fork();
    if (pid != 0) pthread_sigmask(SIG_SETMASK, &prima, nullptr);
    return pid;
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
                    AllaFine allaFine) try {
    RaccogliFiniti();
    const bool cede = allaFine == AllaFine::Cede;
    // Everything the child needs is made before the fork: after it, the
    // child only calls what is safe in a copy of a process with threads.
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
    const std::vector<std::string> percorsi = Percorsi(programma);
    std::vector<const char*> candidati;
    for (const auto& p : percorsi) candidati.push_back(p.c_str());
    // The child waits for its starter's go, a byte written into `via`,
    // before it runs its program: the pipe's end without it (its starter
    // gave it up, or was killed before it gave the go) ends the child there.
    // It writes into `esito` when it cannot run its program; the end of
    // `esito` (its closing on exec) says that it runs.
    Tubo via, esito;
    if (!via.Aperto() || !esito.Aperto()) return {};
    const pid_t pid = Biforca();
    if (pid == 0) {
        // First of all, no descriptor but its own ends of its two pipes: a
        // copy of another start's pipe (made by another thread as this one
        // forked) kept here would keep that start's child or its starter
        // waiting for this child, whose go may wait for that start.
        TieniSolo(via.lettura, esito.scrittura);
        // Its own session: the child neither shares the program's terminal
        // signals nor ends with its process group. Every signal at its
        // default action and none blocked: what the program ignores or
        // blocks for itself (the spreadsheet engine's SIGPIPE) is not the
        // child's.
        ::setsid();
        SegnaliPredefiniti();
        char c = 0;
        ssize_t letti;
        while ((letti = ::read(via.lettura, &c, 1)) < 0 && errno == EINTR) {
        }
        if (letti == 1)
            for (const char* p : candidati) ::execve(p, argv.data(), envp.data());
        [[maybe_unused]] ssize_t scritti = ::write(esito.scrittura, &c, 1);
        ::_exit(127);
    }
    esito.ChiudiScrittura();
    if (pid < 0) return {};
    // Nothing below throws: the child is either collected here or handed to
    // the collector.
    bool rinuncia = false, avviato = false;
    {
        std::optional<Segnali::Partenza> partenza;
        if (cede) partenza.emplace(pid, esito.lettura);
        // The request read as the last step before the go: once it is asked,
        // the go is not given and the child ends where it waits. The go is
        // written with the pipe's reading end still open here, so that it
        // never meets a pipe without a reader (a child already killed).
        rinuncia = cede && Segnali::Chiesta();
        if (!rinuncia) {
            const char go = 1;
            while (::write(via.scrittura, &go, 1) < 0 && errno == EINTR) {
            }
        }
        via.ChiudiScrittura();
        via.ChiudiLettura();
        char c = 0;
        ssize_t letti;
        while ((letti = ::read(esito.lettura, &c, 1)) < 0 && errno == EINTR) {
        }
        avviato = letti == 0 && !rinuncia;
    }
    if (!avviato) {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return {rinuncia ? Esito::Rinunciato : Esito::NonAvviato, 0};
    }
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
        if (resta <= std::chrono::steady_clock::duration::zero() || (cede && Segnali::Chiesta())) break;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(resta, std::chrono::milliseconds(5)));
    }
    Raccogli(pid);
    return {Esito::InCorso, 0};
} catch (...) {
    return {};
}

}  // namespace Processi
