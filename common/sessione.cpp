#include "common/sessione.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "common/avanzi.h"

namespace Sessione {

namespace fs = std::filesystem;

namespace {

// This process's folder: written before g_fatta says so, into storage
// that is never destroyed (the guard may read it while the process ends).
char g_percorso[PATH_MAX];
std::atomic<bool> g_fatta{false};
// The process that made it: a forked child has a folder of its own when it
// asks for one, and leaves its parent's alone.
std::atomic<pid_t> g_processo{0};
std::mutex g_mutex;

// How long a maker waits for the lock of the folder it has just made, and
// how many names it tries.
constexpr auto AttesaDelBlocco = std::chrono::seconds(10);
constexpr int TentativiDiNome = 100;

[[noreturn]] void Errore(const std::string& cosa, const fs::path& p, int e) {
    throw fs::filesystem_error(cosa, p, std::error_code(e, std::generic_category()));
}

// Removes a folder just made for a session, which holds its lock file at
// most: both by name, with no listing of the folder, which could itself fail
// where the system has just failed the folder's making.
void TogliNuova(const fs::path& cartella) {
    ::unlink((cartella / FileBlocco).c_str());
    ::rmdir(cartella.c_str());
}

// A folder that could not be made a session's: removed with its lock file,
// and the failure `cosa` thrown with the system's error `e`, naming the
// folder `base` it was made in.
[[noreturn]] void Lascia(const fs::path& base, const fs::path& provvisoria, int fd, const char* cosa, int e) {
    if (fd >= 0) ::close(fd);
    TogliNuova(provvisoria);
    Errore(cosa, base, e);
}

// The folder goes when the process that made it exits. An object of this
// file, made before the program starts: it goes after every function-local
// static that the program made once running, so after the spreadsheet
// engine has ended the instance that works in the folder.
struct AllaFine {
    ~AllaFine() { Rimuovi(); }
} g_allaFine;

}  // namespace

Nuova Crea(const fs::path& base, const std::function<std::string()>& nomi) {
    // Made under a hidden name that no clean-up takes while it is new ...
    std::string nome = (base / (".vantix-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (!::mkdtemp(nome.data())) Errore("Cannot make the session folder", base, errno);
    const fs::path provvisoria(nome);
    int fd = -1;
    // Open for writing: where flock is emulated with POSIX locks (NFS), an
    // exclusive lock needs a file open for writing.
    fd = ::open((provvisoria / FileBlocco).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) Lascia(base, provvisoria, fd, "Cannot make the lock of the session folder", errno);
    // Its lock, waited for: a clean-up of another copy may hold it for the
    // moment it looks at the folder (one of an earlier build takes the lock
    // of a folder being made before it sees that the folder is new).
    for (const auto fine = std::chrono::steady_clock::now() + AttesaDelBlocco;
         ::flock(fd, LOCK_EX | LOCK_NB) != 0;) {
        const int e = errno;
        if ((e != EWOULDBLOCK && e != EINTR) || std::chrono::steady_clock::now() > fine)
            Lascia(base, provvisoria, fd, "Cannot lock the session folder", e);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // ... then, locked, given its name. A name already taken is never
    // replaced (a session folder always holds its lock file); a name that
    // cannot be had, for whatever reason (another user's folder in a sticky
    // temporary folder gives EPERM), gives way to another, a bounded number
    // of times.
    int e = 0;
    for (int tentativo = 0; tentativo < TentativiDiNome; ++tentativo) {
        const fs::path cartella = base / nomi();
        if (::rename(provvisoria.c_str(), cartella.c_str()) == 0) return {cartella, fd};
        e = errno;
    }
    Lascia(base, provvisoria, fd, "Cannot name the session folder", e);
}

fs::path Cartella() {
    std::lock_guard<std::mutex> l(g_mutex);
    if (Fatta().empty()) {
        // The first folder where it can be made: the runtime folder may be
        // one this process cannot write (after su without a login shell, a
        // read-only mount), the temporary folder then takes it. When none
        // can, the temporary folder's failure says why.
        const std::vector<fs::path> basi = Avanzi::CartelleDiSessione();
        Nuova n;
        for (size_t i = 0; n.blocco < 0; ++i) {
            try {
                n = Crea(basi[i]);
            } catch (const fs::filesystem_error&) {
                if (i + 1 >= basi.size()) throw;
            }
        }
        const std::string p = n.cartella.string();
        if (p.size() >= sizeof g_percorso) {
            TogliNuova(n.cartella);
            ::close(n.blocco);
            Errore("Cannot make the session folder", n.cartella.parent_path(), ENAMETOOLONG);
        }
        g_fatta.store(false, std::memory_order_release);
        std::memcpy(g_percorso, p.c_str(), p.size() + 1);
        g_processo.store(::getpid(), std::memory_order_release);
        // The descriptor stays open for the life of the process: its lock is
        // the session's.
        g_fatta.store(true, std::memory_order_release);
    }
    return g_percorso;
}

fs::path Fatta() {
    return g_fatta.load(std::memory_order_acquire) && g_processo.load(std::memory_order_acquire) == ::getpid()
               ? fs::path(g_percorso)
               : fs::path();
}

void Rimuovi() {
    const fs::path p = Fatta();
    if (!p.empty()) Avanzi::RimuoviSessione(p);
}

Blocco::Blocco(const fs::path& cartella) {
    // Open for writing, as the maker opens it (NFS locks only such a file).
    const int fd = ::open((cartella / FileBlocco).c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // No lock file of this user: none there, a link, a folder, another
        // user's file. Any other failure (no descriptor left, no memory, a
        // file system mounted read-only) says nothing of whether the session
        // runs: its lock is taken as held, so that nothing of it is removed.
        haFile_ = errno != ENOENT && errno != ENOTDIR && errno != ELOOP && errno != EISDIR && errno != EACCES &&
                  errno != EPERM;
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
        ::close(fd);
        return;
    }
    haFile_ = true;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        fd_ = fd;
    else
        ::close(fd);
}

Blocco::~Blocco() {
    if (fd_ >= 0) ::close(fd_);
}

Blocco::Blocco(Blocco&& altro) noexcept : fd_(altro.fd_), haFile_(altro.haFile_) {
    altro.fd_ = -1;
}

}  // namespace Sessione
