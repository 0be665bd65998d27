// The programs the program starts: each child starts with every signal at its
// default action and none blocked, whatever the program ignores or blocks
// for itself (once the spreadsheet engine runs it ignores SIGPIPE), when it
// is started by Processi::Avvia (the document opener, the configurator; the
// engine's own LibreOffice is observed in test_cartelle_libreoffice.cpp);
// and a child is collected when it
// ends, also where no thread can start to wait for it; a start that waits
// for the child's end answers how it ended within its bound, and a child
// still running then is collected when it ends; starts from several threads
// at once never wait for each other's children; a child whose starter is
// killed before its go never runs its program.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/processi.h"
#include "common/segnali.h"
#include "tests/avanzi_support.h"
#include "tests/filtro_support.h"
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

// Waits until `file` exists (a child writes it and renames it into place),
// a minute at most.
bool Atteso(const fs::path& file) {
    for (auto fine = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < fine;) {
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
    const std::string proprio = Prova::Proc(0, "status").value_or("");
    ASSERT_NE(Maschera(proprio, "SigIgn") & (uint64_t(1) << (SIGPIPE - 1)), 0u);
    ASSERT_NE(Maschera(proprio, "SigBlk") & (uint64_t(1) << (SIGUSR1 - 1)), 0u);
    for (const Avvio& a : Avvii) {
        SCOPED_TRACE(a.nome);
        const fs::path file = File("status");
        a.avvia(file);
        ASSERT_TRUE(Atteso(file));
        std::ifstream copia(file);
        const std::string status(std::istreambuf_iterator<char>(copia), {});
        EXPECT_EQ(Maschera(status, "SigIgn") & Nominabili(), 0u);
        EXPECT_EQ(Maschera(status, "SigBlk") & Nominabili(), 0u);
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
        std::istringstream(Prova::Proc(0, "statm").value_or("")) >> pagine;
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
    // A child that ends is answered as soon as it ends, long before its
    // bound: a minute, which no start of a shell takes however busy the
    // machine. One that runs on (until the test ends it) is answered at its
    // bound, never before it, while it still runs.
    constexpr std::chrono::milliseconds lungo = 60s, breve = 250ms;
    // The child writes its pid first, then does what the case says.
    const std::string pid = "echo $$ > \"$1.tmp\" && mv \"$1.tmp\" \"$1\" && ";
    const Attesa casi[] = {
        {"exits 3 at once", "/bin/sh", pid + "exit 3", Processi::Esito::Uscito, 3},
        {"exits 0 at once", "/bin/sh", pid + "exit 0", Processi::Esito::Uscito, 0},
        {"ended by a signal", "/bin/sh", pid + "kill -TERM $$", Processi::Esito::Terminato, SIGTERM},
        {"runs past the bound", "/bin/sh", pid + "exec sleep 600", Processi::Esito::InCorso, 0},
        {"cannot start", "/nonexistent/vantix-opener", "", Processi::Esito::NonAvviato, 0},
    };
    for (const Attesa& c : casi) {
        SCOPED_TRACE(c.nome);
        const fs::path file = File("attesa");
        const auto limite = c.stato == Processi::Esito::InCorso ? breve : lungo;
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
        ASSERT_TRUE(Atteso(file));
        pid_t figlio = 0;
        std::ifstream(file) >> figlio;
        fs::remove(file);
        EXPECT_NE(Prova::DiProc(figlio).stato, '-');
        EXPECT_NE(Prova::DiProc(figlio).stato, 'Z');
        // ... and collected once it ends.
        ASSERT_EQ(kill(figlio, SIGTERM), 0);
        const auto fine = std::chrono::steady_clock::now() + 60s;
        while (Prova::DiProc(figlio).stato != '-' && std::chrono::steady_clock::now() < fine)
            std::this_thread::sleep_for(5ms);
        EXPECT_EQ(Prova::DiProc(figlio).stato, '-');
    }
}

namespace {

// How a forked child says that the machine lacks what a test needs.
constexpr int NonSiPuo = 77;

// Kills every child of this process (a test's own process, about to end
// with a failure) and says how many there were.
int UccidiFigli() {
    const auto figli = Prova::Figli();
    for (pid_t f : figli) ::kill(f, SIGKILL);
    return static_cast<int>(figli.size());
}

// Crosses the starts of the threads of this process but `principale`,
// through the listener `a` of their calls to set their signal mask (a start
// blocks every signal before its fork and puts its mask back after it):
// `trattenute` starts are held before their forks, their pipes made; the
// next one forks its child, which holds copies of those pipes, and is held
// after its fork until the held ones, let go, have ended their starts and
// come back for their next ones (or a second has gone); then it goes on,
// and the next start to come is the next one to cross them. Where fewer
// starts come within 200 ms, those held go on. Until `fine`.
void Incrocia(int a, pid_t principale, size_t trattenute, const std::atomic<bool>& fine) {
    using Orologio = std::chrono::steady_clock;
    using Id = decltype(seccomp_notif::id);
    std::vector<Id> prima;          // starts held before their forks
    std::optional<Id> dopo;         // the start held after its fork
    auto quando = Orologio::now();  // of the last start held
    auto rispondi = [a](Id id) { Prova::Prosegui(a, id); };
    for (pollfd p{a, POLLIN, 0}; !fine;) {
        seccomp_notif c{};
        if (poll(&p, 1, 2) == 1 && ioctl(a, SECCOMP_IOCTL_NOTIF_RECV, &c) == 0) {
            const pid_t chi = static_cast<pid_t>(c.pid);
            const auto fili = Prova::Fili();
            const bool avvio = chi != principale && std::find(fili.begin(), fili.end(), chi) != fili.end();
            const bool primaDellaBiforcazione = c.data.args[2] != 0;  // the mask kept, to be put back
            if (avvio && primaDellaBiforcazione && prima.size() < trattenute) {
                prima.push_back(c.id);
                quando = Orologio::now();
            } else if (avvio && !primaDellaBiforcazione && !dopo && prima.size() == trattenute) {
                dopo = c.id;
                for (Id id : prima) rispondi(id);
                prima.clear();
                quando = Orologio::now();
            } else {
                rispondi(c.id);
            }
        }
        if (dopo && (prima.size() == trattenute || Orologio::now() - quando > 1s)) {
            rispondi(*dopo);
            dopo.reset();
        } else if (!dopo && !prima.empty() && Orologio::now() - quando > 200ms) {
            for (Id id : prima) rispondi(id);
            prima.clear();
        }
    }
}

// Starts from several threads at once, one more of them than the starts
// that give way to the end (the desktop's opener's kind) may have under way
// together: every start returns, its child having run. A child forked by
// one thread holds a copy of every descriptor of the process, the pipes of
// the other threads' starts among them, until it runs its program. Here,
// where the machine allows a listener of the process's system calls
// (seccomp), the starts are crossed: each time as many threads as there
// are places have made their pipes when the last thread forks its child,
// and have taken their places and given their go before it goes on;
// elsewhere they start as they come. In a process of its own, which ends
// with a failure, killing the children it leaves, once no start has
// returned for 30 seconds.
TEST(Processi, StartsFromSeveralThreadsAtOnceAllReturn) {
    constexpr int Fili = Segnali::PartenzeInsieme + 1, Avvii = 10;
    const pid_t prova = fork();
    ASSERT_GE(prova, 0);
    if (prova == 0) {
        std::atomic<int> fatti{0}, riusciti{0};
        std::thread([&fatti] {
            for (int prima = -1, ferma = 0;; std::this_thread::sleep_for(100ms)) {
                const int ora = fatti.load();
                ferma = ora == prima ? ferma + 1 : 0;
                prima = ora;
                if (ferma == 300) _exit(UccidiFigli() > 0 ? 3 : 4);
            }
        }).detach();
        std::atomic<bool> fine{false};
        std::promise<int> ascoltatore;
        // Started before the filter, so that its own calls go through.
        std::thread incrocio([&] {
            if (const int a = ascoltatore.get_future().get(); a >= 0) Incrocia(a, getpid(), Fili - 1, fine);
        });
        ascoltatore.set_value(Prova::AscoltaChiamata(__NR_rt_sigprocmask));
        std::vector<std::thread> fili;
        for (int f = 0; f < Fili; ++f)
            fili.emplace_back([&] {
                for (int i = 0; i < Avvii; ++i) {
                    const auto e = Processi::AvviaEAttendi("/bin/true", {}, 30s, Processi::AmbienteFigli(),
                                                           Processi::AllaFine::Cede);
                    if (e.stato == Processi::Esito::Uscito && e.codice == 0) ++riusciti;
                    ++fatti;
                }
            });
        for (auto& t : fili) t.join();
        fine = true;
        incrocio.join();
        _exit(riusciti == Fili * Avvii ? 0 : 2);
    }
    int stato = 0;
    ASSERT_EQ(waitpid(prova, &stato, 0), prova);
    ASSERT_TRUE(WIFEXITED(stato)) << stato;
    EXPECT_EQ(WEXITSTATUS(stato), 0)
        << "2: a child did not run /bin/true, 3: the starts stopped returning "
           "(their children were waiting for their go), 4: they stopped returning";
}

// A message of one byte that carries one descriptor through a local socket.
struct ConDescrittore {
    char dato = 0;
    alignas(cmsghdr) char spazio[CMSG_SPACE(sizeof(int))] = {};
    iovec v{&dato, 1};
    msghdr m{};
    ConDescrittore() {
        m.msg_iov = &v;
        m.msg_iovlen = 1;
        m.msg_control = spazio;
        m.msg_controllen = sizeof spazio;
    }
    ConDescrittore(const ConDescrittore&) = delete;
    ConDescrittore& operator=(const ConDescrittore&) = delete;
};

// A descriptor `fd` sent through the local socket `presa`; the copy received
// there, -1 when none came.
bool Manda(int presa, int fd) {
    ConDescrittore d;
    cmsghdr* c = CMSG_FIRSTHDR(&d.m);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(c), &fd, sizeof(int));
    return sendmsg(presa, &d.m, 0) == 1;
}
int Ricevi(int presa) {
    ConDescrittore d;
    if (recvmsg(presa, &d.m, MSG_CMSG_CLOEXEC) != 1) return -1;
    const cmsghdr* c = CMSG_FIRSTHDR(&d.m);
    if (!c || c->cmsg_type != SCM_RIGHTS) return -1;
    int fd = -1;
    std::memcpy(&fd, CMSG_DATA(c), sizeof(int));
    return fd;
}

}  // namespace

// A start whose process is killed after the fork and before the go (here
// as the starting thread puts its signal mask back after the fork, by a
// listener of its system calls, seccomp): its child never runs its
// program, and ends. In a process of its own, which collects what the
// killed process leaves (PR_SET_CHILD_SUBREAPER) and listens to its calls
// and its child's, which inherits the filter.
TEST(Processi, AStarterKilledBeforeTheGoNeverLetsItsChildRunItsProgram) {
    const pid_t prova = fork();
    ASSERT_GE(prova, 0);
    if (prova == 0) {
        int prese[2];
        if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0 ||
            socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, prese) != 0)
            _exit(NonSiPuo);
        const pid_t avviante = fork();
        if (avviante < 0) _exit(5);
        if (avviante == 0) {
            const int a = Prova::AscoltaChiamata(__NR_rt_sigprocmask);
            if (a < 0 || !Manda(prese[1], a)) _exit(NonSiPuo);
            close(a);
            Processi::AvviaEAttendi("/bin/sh", {"-c", "exit 42"}, 5s);
            _exit(6);  // the start was not held up
        }
        close(prese[1]);
        const int a = Ricevi(prese[0]);
        if (a >= 0)
            std::thread([a, avviante] {
                for (;;) {
                    seccomp_notif chiesta{};
                    if (ioctl(a, SECCOMP_IOCTL_NOTIF_RECV, &chiesta) != 0) continue;
                    // The starting thread, once it has forked: its process ends there.
                    if (static_cast<pid_t>(chiesta.pid) == avviante && !Prova::Figli(avviante).empty()) {
                        kill(avviante, SIGKILL);
                        continue;
                    }
                    Prova::Prosegui(a, chiesta.id);
                }
            }).detach();
        int stato = 0;
        if (waitpid(avviante, &stato, 0) != avviante) _exit(5);
        if (WIFEXITED(stato)) _exit(WEXITSTATUS(stato));
        if (!WIFSIGNALED(stato) || WTERMSIG(stato) != SIGKILL) _exit(5);
        // Its child, left to this process.
        for (const auto fine = std::chrono::steady_clock::now() + 30s;
             std::chrono::steady_clock::now() < fine; std::this_thread::sleep_for(5ms)) {
            const pid_t figlio = waitpid(-1, &stato, WNOHANG);
            if (figlio > 0) _exit(WIFEXITED(stato) && WEXITSTATUS(stato) == 42 ? 1 : 0);
            if (figlio < 0) _exit(7);
        }
        _exit(UccidiFigli() > 0 ? 2 : 7);
    }
    int stato = 0;
    ASSERT_EQ(waitpid(prova, &stato, 0), prova);
    ASSERT_TRUE(WIFEXITED(stato)) << stato;
    if (WEXITSTATUS(stato) == NonSiPuo)
        GTEST_SKIP() << "this machine lets no process listen to its own system calls (seccomp)";
    EXPECT_EQ(WEXITSTATUS(stato), 0) << "1: the child ran its program, 2: it did not end in 30 seconds, "
                                        "5-7: the start was not killed between the fork and the go";
}

// A child that reads its paths in the encoding of its characters' locale
// gets that locale in UTF-8: a missing or plain one is replaced for the
// characters alone (LC_ALL, which would override them, given to LANG); a
// UTF-8 one stands, whichever variable names it.
TEST(Processi, TheCharactersOfAChildsEnvironmentAreUtf8) {
    using Voci = std::vector<std::string>;
    struct Caso {
        const char* nome;
        Voci voci, attese;
    };
    const Caso casi[] = {
        {"UTF-8 already", {"PATH=/bin", "LANG=C.UTF-8"}, {"PATH=/bin", "LANG=C.UTF-8"}},
        {"the plain C locale", {"LANG=C"}, {"LANG=C", "LC_CTYPE=C.UTF-8"}},
        {"no locale at all", {"PATH=/bin"}, {"PATH=/bin", "LC_CTYPE=C.UTF-8"}},
        {"a missing locale in LC_ALL",
         {"LC_ALL=xx_XX.UTF-8", "LANG=de_DE.UTF-8", "LC_NUMERIC=C", "PATH=/bin"},
         {"PATH=/bin", "LANG=xx_XX.UTF-8", "LC_CTYPE=C.UTF-8"}},
        {"a plain LC_CTYPE over a UTF-8 LANG",
         {"LC_CTYPE=POSIX", "LANG=C.UTF-8", "LC_NUMERIC=C"},
         {"LANG=C.UTF-8", "LC_NUMERIC=C", "LC_CTYPE=C.UTF-8"}},
        {"a UTF-8 LC_ALL over a plain LC_CTYPE", {"LC_ALL=C.UTF-8", "LC_CTYPE=C"}, {"LC_ALL=C.UTF-8", "LC_CTYPE=C"}},
        {"an empty LC_ALL, as none", {"LC_ALL=", "LC_CTYPE=C.UTF-8"}, {"LC_ALL=", "LC_CTYPE=C.UTF-8"}},
    };
    for (const Caso& c : casi) EXPECT_EQ(Processi::InUtf8(c.voci), c.attese) << c.nome;
}
