// The session folder of a process: made once, named for the process,
// readable by the user alone, locked by the process for its life and by no
// child it starts; the lock free once the process has ended, however it
// ended; the folder gone when the process exits; never seen unlocked by
// another process while it is being made, nor its start refused by another
// copy's clean-up, even one that holds its lock for a moment; its lock file
// open for writing, and one that cannot be opened counted as held; made
// under another name when one cannot be had, nothing left where it cannot
// be made at all, and in the temporary folder when the runtime folder
// cannot be written; and where the workbook writer's files go.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/inotify.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/avanzi.h"
#include "common/processi.h"
#include "common/sessione.h"
#include "spreadsheet/esportazione.h"
#include "spreadsheet/motore_foglio.h"
#include "tests/avanzi_support.h"
#include "tests/filtro_support.h"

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

// A line a child writes into a pipe, read within a minute (a bound against a hang, not a judgement of the time).
std::string Riga(int fd) {
    std::string r;
    char c = 0;
    for (auto fine = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < fine;) {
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
            for (auto fine = std::chrono::steady_clock::now() + 60s;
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
// appears and runs at once, before the maker goes on: both on one processor,
// the maker at the idle priority that any process may take for itself, which
// yields the processor to any other process the instant that one is woken.
TEST(Sessione, NoFolderIsEverSeenUnlockedWhileItIsMade) {
    Base base;
    constexpr int Cartelle = 200;
    int via[2], fatte[2];
    ASSERT_EQ(pipe(via), 0);
    ASSERT_EQ(pipe(fatte), 0);
    struct Processore {
        cpu_set_t prima;
        ~Processore() { sched_setaffinity(0, sizeof prima, &prima); }
    } processore;
    ASSERT_EQ(sched_getaffinity(0, sizeof processore.prima, &processore.prima), 0);
    cpu_set_t uno;
    CPU_ZERO(&uno);
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &processore.prima)) {
            CPU_SET(c, &uno);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof uno, &uno), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(via[1]);
        close(fatte[0]);
        char c = 0;
        if (read(via[0], &c, 1) != 1) _exit(2);
        const sched_param nessuna{};
        if (sched_setscheduler(0, SCHED_IDLE, &nessuna) != 0) _exit(3);
        for (int i = 0; i < Cartelle; ++i) Sessione::Crea(base.Cartella());
        if (write(fatte[1], "x", 1) != 1) _exit(2);
        for (;;) pause();
    }
    close(via[0]);
    close(fatte[1]);
    const int avvisi = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(avvisi, 0);
    ASSERT_GE(inotify_add_watch(avvisi, base.Cartella().c_str(), IN_CREATE | IN_MOVED_TO), 0);
    int viste = 0, sbloccate = 0;
    ASSERT_EQ(write(via[1], "x", 1), 1);
    pollfd attese[2] = {{avvisi, POLLIN, 0}, {fatte[0], POLLIN, 0}};
    for (bool finito = false; !finito && poll(attese, 2, 30000) > 0;) {
        finito = attese[1].revents != 0;
        if (attese[0].revents == 0) continue;
        Prova::Avvisi(avvisi, [&](const inotify_event&, const std::string& nome) {
            if (Avanzi::PidDiSessione(nome) != pid) return;
            ++viste;
            const Sessione::Blocco b(base.Cartella() / nome);
            if (!b.HaFile() || b.Preso()) ++sbloccate;
        });
    }
    close(avvisi);
    close(via[1]);
    close(fatte[0]);
    int stato = 0;
    const bool finito = waitpid(pid, &stato, WNOHANG) == pid;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    ASSERT_FALSE(finito) << "the maker did not run (its idle priority refused?), status " << stato;
    EXPECT_EQ(viste, Cartelle);
    EXPECT_EQ(sbloccate, 0);
}

namespace {

// Makes this process one of an ordinary user for the folders' permissions:
// without the privileges that let root write where a folder's permissions do
// not and replace another user's file in a sticky folder. Dropped from the
// effective set only, which any process may do; for a forked child.
void ComeUnUtente() {
    __user_cap_header_struct testa{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct dati[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &testa, dati) != 0) return;
    for (int c : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        dati[c / 32].effective &= ~(1u << (c % 32));
    syscall(SYS_capset, &testa, dati);
}

// Runs `prova` in a forked child; the checks it makes fail the test.
template <class F>
void NelFiglio(F&& prova) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        try {
            prova();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "it threw: " << e.what();
        }
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int stato = 0;
    ASSERT_EQ(waitpid(pid, &stato, 0), pid);
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << "the checks above failed in the child";
}

// What a folder holds, by name.
std::vector<std::string> Contenuto(const fs::path& cartella) {
    std::vector<std::string> nomi;
    for (const auto& e : fs::directory_iterator(cartella)) nomi.push_back(e.path().filename().string());
    std::sort(nomi.begin(), nomi.end());
    return nomi;
}

}  // namespace

// A start beside another copy's start-up clean-up, many times over: the
// clean-up looks at the hidden folder each start makes its session folder
// in, and no start is refused for it (the clean-up once took the lock of a
// folder being made before it saw that the folder was new, and the maker,
// an instant later, found its own lock held).
TEST(Sessione, AStartBesideAnotherCopysCleanUpIsNeverRefused) {
    Base base;
    const fs::path tmp = base.Cartella() / "tmp";
    fs::create_directories(tmp);
    const char* primaTmp = std::getenv("TMPDIR");
    const std::string tmpPrima = primaTmp ? primaTmp : "";
    setenv("TMPDIR", tmp.c_str(), 1);
    std::atomic<bool> fine{false};
    std::atomic<int> pulizie{0};
    std::vector<std::thread> pulitori;
    for (int i = 0; i < 2; ++i)
        pulitori.emplace_back([&] {
            while (!fine) {
                Avanzi::RimuoviDiProcessiFiniti(base.Cartella() / "Report");
                ++pulizie;
            }
        });
    int fatte = 0, rifiutate = 0;
    std::string perche;
    // Five seconds, or longer on a loaded machine until both the starts and
    // the clean-ups beside them are many (at most a minute).
    const auto inizio = std::chrono::steady_clock::now();
    auto basta = [&] {
        const auto trascorso = std::chrono::steady_clock::now() - inizio;
        return fatte + rifiutate >= 20000 || trascorso >= 60s || (trascorso >= 5s && pulizie > 100 && fatte > 300);
    };
    while (!basta()) {
        try {
            const Sessione::Nuova n = Sessione::Crea(base.Cartella());
            ++fatte;
            Avanzi::RimuoviSessione(n.cartella);
            close(n.blocco);
        } catch (const std::exception& e) {
            if (rifiutate++ == 0) perche = e.what();
        }
    }
    fine = true;
    for (auto& t : pulitori) t.join();
    if (primaTmp)
        setenv("TMPDIR", tmpPrima.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_GT(pulizie, 100);
    EXPECT_GT(fatte, 300);
    EXPECT_EQ(rifiutate, 0) << "of " << fatte + rifiutate << " starts; the first: " << perche;
}

namespace {

// Answers, until `fine`, each lock its maker asks for (flock, held up by the
// listener `ascoltatore` until answered): the first time for a lock file,
// another open of it takes the lock first, as a clean-up looking at the folder
// would; once the maker has been asking for 20 ms, it lets it go. `tenute`:
// how many it took.
void TieneIBlocchi(int ascoltatore, const std::atomic<bool>& fine, int& tenute) {
    std::set<ino_t> visti;
    std::vector<std::pair<int, std::chrono::steady_clock::time_point>> tenuti;
    for (pollfd attesa{ascoltatore, POLLIN, 0}; !fine;) {
        if (poll(&attesa, 1, 10) <= 0) continue;
        seccomp_notif chiesta{};
        if (ioctl(ascoltatore, SECCOMP_IOCTL_NOTIF_RECV, &chiesta) != 0) continue;
        const auto ora = std::chrono::steady_clock::now();
        std::erase_if(tenuti, [&](const auto& t) { return ora - t.second >= 20ms && close(t.first) == 0; });
        const std::string file = "/proc/self/fd/" + std::to_string(static_cast<int>(chiesta.data.args[0]));
        struct stat st {};
        if (stat(file.c_str(), &st) == 0 && visti.insert(st.st_ino).second) {
            const int fd = open(file.c_str(), O_RDWR | O_CLOEXEC);
            if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0) {
                tenuti.emplace_back(fd, ora);
                ++tenute;
            } else if (fd >= 0) {
                close(fd);
            }
        }
        Prova::Prosegui(ascoltatore, chiesta.id);
    }
    for (const auto& t : tenuti) close(t.first);
}

// How a forked child says that the machine lacks what a test needs.
constexpr int NonSiPuo = 77;

}  // namespace

// A clean-up that takes the lock of a folder being made for a moment (one of
// an earlier build does, before it sees that the folder is new) holds up the
// start that makes it, and never refuses it: its maker waits for its own lock.
// Here, in a process of its own, each lock the maker asks for is taken first
// by another open of its lock file and let go 20 ms later: a listener of the
// maker's system calls (seccomp) holds up each of its requests for a lock
// until another thread has answered it.
TEST(Sessione, AStartWaitsForItsLockWhileAnotherCopysCleanUpHoldsIt) {
    Base base;
    constexpr int Cartelle = 10;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::atomic<bool> fine{false};
        std::promise<int> ascoltatore;
        int tenute = 0;
        // Started before the listener, so that its own locks are not held up.
        std::thread risponde([&] {
            const int a = ascoltatore.get_future().get();
            if (a >= 0) TieneIBlocchi(a, fine, tenute);
        });
        const int a = Prova::AscoltaChiamata(__NR_flock);
        ascoltatore.set_value(a);
        if (a < 0) {
            risponde.join();
            _exit(NonSiPuo);
        }
        int rifiutate = 0;
        std::string perche;
        for (int i = 0; i < Cartelle; ++i) {
            try {
                close(Sessione::Crea(base.Cartella()).blocco);
            } catch (const std::exception& e) {
                if (rifiutate++ == 0) perche = e.what();
            }
        }
        fine = true;
        risponde.join();
        EXPECT_EQ(tenute, Cartelle) << "locks taken before their maker's";
        EXPECT_EQ(rifiutate, 0) << "of " << Cartelle << " starts; the first: " << perche;
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int stato = 0;
    ASSERT_EQ(waitpid(pid, &stato, 0), pid);
    if (WIFEXITED(stato) && WEXITSTATUS(stato) == NonSiPuo)
        GTEST_SKIP() << "this machine lets no process listen to its own system calls (seccomp)";
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << "the checks above failed in the child";
}

// The lock file is open for writing wherever it is locked, by its maker and
// by a clean-up: where flock is emulated with POSIX locks (NFS), which lock
// exclusively only a file open for writing, an exclusive lock of a file open
// for reading fails, and every ended session would look alive. Here a POSIX
// write lock on the same open file shows it.
TEST(Sessione, TheLockFileIsOpenForWritingWhereverItIsLocked) {
    Base base;
    auto scrivibile = [](int fd) {
        const int modo = fcntl(fd, F_GETFL) & O_ACCMODE;
        struct flock l {};
        l.l_type = F_WRLCK;
        l.l_whence = SEEK_SET;
        const bool bloccato = fcntl(fd, F_SETLK, &l) == 0;
        l.l_type = F_UNLCK;
        fcntl(fd, F_SETLK, &l);
        return (modo == O_RDWR || modo == O_WRONLY) && bloccato;
    };
    const Sessione::Nuova n = Sessione::Crea(base.Cartella());
    EXPECT_TRUE(scrivibile(n.blocco)) << "the maker's";
    close(n.blocco);
    // The clean-up's, of the session now ended: its descriptor is the one of
    // this process open on the lock file.
    const fs::path file = n.cartella / Sessione::FileBlocco;
    const Sessione::Blocco b(n.cartella);
    ASSERT_TRUE(b.Preso());
    std::vector<int> suoi;
    for (const int fd : Prova::Descrittori())
        if (Prova::Collegamento(0, "fd/" + std::to_string(fd)) == file) suoi.push_back(fd);
    ASSERT_EQ(suoi.size(), 1u);
    EXPECT_TRUE(scrivibile(suoi[0])) << "the clean-up's";
}

// A lock file that cannot be opened for a reason that says nothing of its
// session (here: no descriptor left) counts as held, as a running session's:
// taken for "no lock file", an ended earlier build's, the session's folder
// would be removed once unchanged for a day, though it may run in another
// PID namespace. A folder without a lock file still says so.
TEST(Sessione, ALockFileThatCannotBeOpenedCountsAsHeld) {
    Base base;
    const Sessione::Nuova n = Sessione::Crea(base.Cartella());
    close(n.blocco);  // ended: its lock free
    const fs::path senza = base.Cartella() / "vantix-1-1";
    fs::create_directories(senza);
    const pid_t figlio = fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        // Every descriptor up to the highest open one in use, no other allowed.
        int alto = 2;
        for (const int fd : Prova::Descrittori()) alto = std::max(alto, fd);
        const rlimit r{static_cast<rlim_t>(alto + 1), static_cast<rlim_t>(alto + 1)};
        if (setrlimit(RLIMIT_NOFILE, &r) != 0) _exit(2);
        while (open("/dev/null", O_RDONLY | O_CLOEXEC) >= 0) {
        }
        if (errno != EMFILE) _exit(2);
        const Sessione::Blocco b(n.cartella);
        _exit(b.HaFile() && !b.Preso() ? 0 : 1);
    }
    int stato = 0;
    ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
    ASSERT_TRUE(WIFEXITED(stato));
    ASSERT_NE(WEXITSTATUS(stato), 2) << "the descriptors could not be used up";
    EXPECT_EQ(WEXITSTATUS(stato), 0) << "a lock file that could not be opened was taken for no lock file";
    const Sessione::Blocco finita(n.cartella), senzaFile(senza);
    EXPECT_TRUE(finita.Preso());
    EXPECT_FALSE(senzaFile.HaFile());
}

// A name that cannot be had, whatever the reason, gives way to the next, a
// bounded number of times: a name longer than the system allows, and another
// user's folder in a sticky temporary folder (EPERM, not "it exists"). The
// folder is made under the next name; the name in the way is left as it was.
TEST(Sessione, ANameThatCannotBeHadGivesWayToAnother) {
    struct Caso {
        const char* nome;
        bool altroUtente;
    };
    const Caso casi[] = {{"a name longer than the system allows", false},
                         {"another user's folder in a sticky temporary folder", true}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        if (c.altroUtente && getuid() != 0) {
            std::cout << "[ skipped  ] " << c.nome << ": only root can give a folder to another user\n";
            continue;
        }
        Base base;
        const fs::path temporanea = base.Cartella() / "tmp";
        fs::create_directories(temporanea);
        const std::string occupato = c.altroUtente ? "vantix-1-1" : std::string(300, 'x');
        if (c.altroUtente) {
            fs::create_directories(temporanea / occupato);
            ASSERT_EQ(chown((temporanea / occupato).c_str(), 65534, 65534), 0);
            ASSERT_EQ(chown(temporanea.c_str(), 65534, 65534), 0);
            ASSERT_EQ(chmod(temporanea.c_str(), 01777), 0);
        }
        NelFiglio([&] {
            ComeUnUtente();
            int chieste = 0;
            const Sessione::Nuova n = Sessione::Crea(temporanea, [&] {
                return ++chieste == 1 ? occupato : "vantix-" + std::to_string(getpid()) + "-2";
            });
            EXPECT_EQ(n.cartella, temporanea / ("vantix-" + std::to_string(getpid()) + "-2"));
            EXPECT_EQ(chieste, 2);
            const Sessione::Blocco b(n.cartella);
            EXPECT_TRUE(b.HaFile());
            EXPECT_FALSE(b.Preso());
        });
        if (c.altroUtente) {
            struct stat st {};
            EXPECT_EQ(lstat((temporanea / occupato).c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, 65534u);
        }
    }
    // Never a name to be had: the start fails after a hundred, leaving
    // nothing behind.
    Base base;
    int chieste = 0;
    EXPECT_THROW(Sessione::Crea(base.Cartella(), [&] { return ++chieste, std::string(300, 'x'); }),
                 fs::filesystem_error);
    EXPECT_EQ(chieste, 100);
    EXPECT_EQ(Contenuto(base.Cartella()), std::vector<std::string>{});
}

// A folder that cannot be made a session's leaves nothing behind even where
// the system fails every opening of a file, the listing of the folder that
// a removal of the folder's contents needs among them: the lock file and the
// folder go by name.
TEST(Sessione, AFolderThatCannotBeMadeASessionsLeavesNothingWhereNoFileOpens) {
    if (!Prova::FiltriPermessi()) GTEST_SKIP() << "this machine lets no process filter its own system calls";
    Base base;
    NelFiglio([&] {
        ASSERT_GE(Prova::Guasta(__NR_openat, EACCES), 0);
        EXPECT_THROW(Sessione::Crea(base.Cartella()), fs::filesystem_error);
    });
    EXPECT_EQ(Contenuto(base.Cartella()), std::vector<std::string>{});
}

// A runtime folder that this process cannot write (after su without a login
// shell, or a read-only mount) gives way to the temporary folder, where the
// session folder is made; nothing is left in the runtime folder.
TEST(Sessione, ARuntimeFolderThatCannotBeWrittenGivesWayToTheTemporaryFolder) {
    Base base;
    const fs::path run = base.Cartella() / "run", tmp = base.Cartella() / "tmp";
    fs::create_directories(run);
    fs::create_directories(tmp);
    ASSERT_EQ(chmod(run.c_str(), 0500), 0);
    NelFiglio([&] {
        ComeUnUtente();
        setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
        setenv("TMPDIR", tmp.c_str(), 1);
        const fs::path cartella = Sessione::Cartella();
        EXPECT_EQ(cartella.parent_path(), tmp);
        EXPECT_EQ(Avanzi::PidDiSessione(cartella.filename().string()), getpid());
        EXPECT_EQ(Contenuto(run), std::vector<std::string>{});
    });
    chmod(run.c_str(), 0700);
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
        while (Prova::Avvisi(avvisi, [&](const inotify_event& e, const std::string& nome) {
            if (!nome.empty()) fatti[cartelle[e.wd]].push_back(nome);
        })) {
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
