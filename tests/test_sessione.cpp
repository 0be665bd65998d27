// The session folder of a process: made once, named for the process,
// readable by the user alone, locked by the process for its life and by no
// child it starts; the lock free once the process has ended, however it
// ended; the folder gone when the process exits; never seen unlocked by
// another process while it is being made; and where the workbook writer's
// files go.
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/inotify.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "common/avanzi.h"
#include "common/processi.h"
#include "common/sessione.h"
#include "spreadsheet/esportazione.h"
#include "spreadsheet/motore_foglio.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A runtime folder of the test's own, where session folders are made.
class Base {
  public:
    Base() {
        std::string nome = (fs::temp_directory_path() / "vantix-prova-sessione-XXXXXX").string();
        EXPECT_NE(mkdtemp(nome.data()), nullptr);
        cartella_ = nome;
        if (const char* x = std::getenv("XDG_RUNTIME_DIR")) prima_ = x;
        setenv("XDG_RUNTIME_DIR", cartella_.c_str(), 1);
    }
    ~Base() {
        if (prima_.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", prima_.c_str(), 1);
        std::error_code ec;
        fs::remove_all(cartella_, ec);
    }
    const fs::path& Cartella() const { return cartella_; }

  private:
    fs::path cartella_;
    std::string prima_;
};

// A line a child writes into a pipe, read within 10 seconds.
std::string Riga(int fd) {
    std::string r;
    char c = 0;
    for (auto fine = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < fine;) {
        const ssize_t n = read(fd, &c, 1);
        if (n == 1 && c == '\n') return r;
        if (n == 1) r += c;
        if (n == 0) return r;
    }
    return r;
}

// How a process that made its session folder ends.
enum class Fine { Esce, Ucciso, UccisoConUnFiglio };

struct Caso {
    const char* nome;
    Fine fine;
    bool cartellaResta;
};

}  // namespace

// In a process of its own (a forked child makes its own folder): the first
// call makes it, wherever this test process made its own before.
TEST(Sessione, TheFolderIsMadeOnceNamedForTheProcessReadableByTheUserAloneAndLocked) {
    Base base;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const fs::path cartella = Sessione::Cartella();
        EXPECT_EQ(cartella.parent_path(), base.Cartella());
        EXPECT_EQ(Avanzi::PidDiSessione(cartella.filename().string()), getpid());
        EXPECT_EQ(Sessione::Cartella(), cartella);
        EXPECT_EQ(Sessione::Fatta(), cartella);
        EXPECT_EQ(MotoreFoglio::CartellaSessione(), cartella);
        struct stat st {};
        EXPECT_EQ(lstat(cartella.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        // Its lock file, which this process holds locked: another open of
        // it cannot take the lock, even in this process.
        const Sessione::Blocco b(cartella);
        EXPECT_TRUE(b.HaFile());
        EXPECT_FALSE(b.Preso());
        // Nothing else was made beside it (no folder under another name).
        int cartelle = 0;
        for (const auto& e : fs::directory_iterator(base.Cartella())) ++cartelle, (void)e;
        EXPECT_EQ(cartelle, 1);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int stato = 0;
    ASSERT_EQ(waitpid(pid, &stato, 0), pid);
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << "the checks above failed in the child";
}

TEST(Sessione, TheLockGoesWithTheProcessHoweverItEndsAndNoChildKeepsIt) {
    const Caso casi[] = {
        {"it exits", Fine::Esce, false},
        {"it is killed", Fine::Ucciso, true},
        {"it is killed, a program it started still running", Fine::UccisoConUnFiglio, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Base base;
        const fs::path pidFiglio = base.Cartella() / "figlio";
        int p[2];
        ASSERT_EQ(pipe(p), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(p[0]);
            const std::string cartella = Sessione::Cartella().string() + "\n";
            if (c.fine == Fine::UccisoConUnFiglio &&
                !Processi::Avvia("/bin/sh", {"-c", "echo $$ > \"$1.tmp\" && mv \"$1.tmp\" \"$1\" && exec sleep 60",
                                             "sh", pidFiglio.string()}))
                _exit(3);
            if (write(p[1], cartella.data(), cartella.size()) != static_cast<ssize_t>(cartella.size())) _exit(2);
            if (c.fine == Fine::Esce) std::exit(0);
            for (;;) pause();
        }
        close(p[1]);
        const fs::path cartella = Riga(p[0]);
        close(p[0]);
        ASSERT_FALSE(cartella.empty());
        pid_t figlio = 0;
        if (c.fine == Fine::UccisoConUnFiglio) {
            for (auto fine = std::chrono::steady_clock::now() + 10s;
                 !fs::exists(pidFiglio) && std::chrono::steady_clock::now() < fine;)
                std::this_thread::sleep_for(5ms);
            std::ifstream(pidFiglio) >> figlio;
            ASSERT_GT(figlio, 0);
        }
        if (c.fine != Fine::Esce) {
            // Running: its lock held.
            const Sessione::Blocco b(cartella);
            EXPECT_TRUE(b.HaFile());
            EXPECT_FALSE(b.Preso());
            kill(pid, SIGKILL);
        }
        int stato = 0;
        ASSERT_EQ(waitpid(pid, &stato, 0), pid);
        EXPECT_EQ(fs::exists(cartella), c.cartellaResta);
        if (c.cartellaResta) {
            // Ended: the lock is free, whatever the program started.
            const Sessione::Blocco b(cartella);
            EXPECT_TRUE(b.HaFile());
            EXPECT_TRUE(b.Preso());
        }
        if (figlio > 0) {
            EXPECT_EQ(kill(figlio, 0), 0) << "the program it started should still run";
            kill(figlio, SIGKILL);
        }
    }
}

// Another process watches the folder where a process makes session folders
// one after the other (keeping each locked): every one it finds under a
// session's name is already locked. The watcher is woken by each name that
// appears and runs at once (both on one processor, the watcher's priority
// above the maker's), before the maker goes on.
TEST(Sessione, NoFolderIsEverSeenUnlockedWhileItIsMade) {
    Base base;
    constexpr int Cartelle = 50;
    int via[2], fatte[2];
    ASSERT_EQ(pipe(via), 0);
    ASSERT_EQ(pipe(fatte), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(via[1]);
        close(fatte[0]);
        char c = 0;
        if (read(via[0], &c, 1) != 1) _exit(2);
        for (int i = 0; i < Cartelle; ++i) Sessione::Crea(base.Cartella());
        if (write(fatte[1], "x", 1) != 1) _exit(2);
        for (;;) pause();
    }
    close(via[0]);
    close(fatte[1]);
    struct Priorita {
        cpu_set_t prima;
        bool fissata = false;
        ~Priorita() {
            const sched_param normale{};
            if (fissata) sched_setscheduler(0, SCHED_OTHER, &normale);
            sched_setaffinity(0, sizeof prima, &prima);
        }
    } priorita;
    ASSERT_EQ(sched_getaffinity(0, sizeof priorita.prima, &priorita.prima), 0);
    cpu_set_t uno;
    CPU_ZERO(&uno);
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &priorita.prima)) {
            CPU_SET(c, &uno);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof uno, &uno), 0);
    ASSERT_EQ(sched_setaffinity(pid, sizeof uno, &uno), 0);
    const sched_param alta{1};
    priorita.fissata = sched_setscheduler(0, SCHED_FIFO, &alta) == 0;
    const int avvisi = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(avvisi, 0);
    ASSERT_GE(inotify_add_watch(avvisi, base.Cartella().c_str(), IN_CREATE | IN_MOVED_TO), 0);
    int viste = 0, sbloccate = 0;
    if (priorita.fissata) {
        ASSERT_EQ(write(via[1], "x", 1), 1);
        pollfd attese[2] = {{avvisi, POLLIN, 0}, {fatte[0], POLLIN, 0}};
        for (bool finito = false; !finito && poll(attese, 2, 30000) > 0;) {
            finito = attese[1].revents != 0;
            alignas(inotify_event) char buf[4096];
            const ssize_t n = attese[0].revents != 0 ? read(avvisi, buf, sizeof buf) : 0;
            for (ssize_t i = 0; i < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + i);
                i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                if (e->len == 0 || Avanzi::PidDiSessione(e->name) != pid) continue;
                ++viste;
                const Sessione::Blocco b(base.Cartella() / e->name);
                if (!b.HaFile() || b.Preso()) ++sbloccate;
            }
        }
    }
    close(avvisi);
    close(via[1]);
    close(fatte[0]);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    if (!priorita.fissata) GTEST_SKIP() << "this machine does not let the test raise its priority";
    EXPECT_EQ(viste, Cartelle);
    EXPECT_EQ(sbloccate, 0);
}

// A workbook written by the export: its partial file beside it is named
// after the session, and the workbook library's own temporary files are made
// in the session folder (which goes with the session however it ends), none
// in the temporary folder.
TEST(Sessione, TheWorkbookWritersFilesAreTheSessions) {
    Base base;
    const fs::path temporanea = base.Cartella() / "tmp", documenti = base.Cartella() / "Report";
    fs::create_directories(temporanea);
    fs::create_directories(documenti);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("TMPDIR", temporanea.c_str(), 1);
        const fs::path sessione = Sessione::Cartella();
        const int avvisi = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        std::map<int, fs::path> cartelle;
        for (const fs::path& c : {temporanea, sessione, documenti})
            cartelle[inotify_add_watch(avvisi, c.c_str(), IN_CREATE)] = c;
        Esportazione::Foglio f;
        f.nome = "Raffreddamento";
        f.modelli = {"QXA 20"};
        f.falliti = {false};
        f.righe.push_back({1, "Potenza frigorifera", "kW", {std::string("19.5")}});
        Esportazione::ScriviCartella({f}, (documenti / "QXA.xlsx").string());
        std::map<fs::path, std::vector<std::string>> fatti;
        alignas(inotify_event) char buf[8192];
        for (ssize_t n; (n = read(avvisi, buf, sizeof buf)) > 0;)
            for (ssize_t i = 0; i < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + i);
                i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                if (e->len > 0) fatti[cartelle[e->wd]].push_back(e->name);
            }
        EXPECT_EQ(fatti[temporanea], std::vector<std::string>{});
        EXPECT_FALSE(fatti[sessione].empty());
        // The library's files, and the list of the folders the session
        // writes partial documents into.
        for (const auto& n : fatti[sessione]) EXPECT_TRUE(n.rfind("tmp.", 0) == 0 || n == "documenti") << n;
        EXPECT_EQ(fatti[documenti], (std::vector<std::string>{".QXA.xlsx." + sessione.filename().string() + ".tmp"}));
        EXPECT_TRUE(fs::exists(documenti / "QXA.xlsx"));
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int stato = 0;
    ASSERT_EQ(waitpid(pid, &stato, 0), pid);
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << "the checks above failed in the child";
}
