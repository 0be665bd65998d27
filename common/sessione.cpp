#include "common/sessione.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>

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

[[noreturn]] void Errore(const std::string& cosa, const fs::path& p, int e) {
    throw fs::filesystem_error(cosa, p, std::error_code(e, std::generic_category()));
}

// The folder goes when the process that made it exits. An object of this
// file, made before the program starts: it goes after every function-local
// static that the program made once running, so after the spreadsheet
// engine has ended the instance that works in the folder.
struct AllaFine {
    ~AllaFine() { Rimuovi(); }
} g_allaFine;

}  // namespace

Nuova Crea(const fs::path& base) {
    // Made under a hidden name that no clean-up takes ...
    std::string nome = (base / (".vantix-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (!::mkdtemp(nome.data())) Errore("Cannot make the session folder", base, errno);
    const fs::path provvisoria(nome);
    int fd = -1;
    auto lascia = [&](const char* cosa) {
        const int e = errno;
        if (fd >= 0) ::close(fd);
        std::error_code ec;
        fs::remove_all(provvisoria, ec);
        Errore(cosa, provvisoria, e);
    };
    fd = ::open((provvisoria / FileBlocco).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) lascia("Cannot make the lock of the session folder");
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) lascia("Cannot lock the session folder");
    // ... then, locked, given its name. A name already taken is never
    // replaced (a session folder always holds its lock file): another.
    for (int tentativo = 0;; ++tentativo) {
        const fs::path cartella = base / Avanzi::NomeDiSessione();
        if (::rename(provvisoria.c_str(), cartella.c_str()) == 0) return {cartella, fd};
        if ((errno != EEXIST && errno != ENOTEMPTY && errno != ENOTDIR) || tentativo >= 100)
            lascia("Cannot name the session folder");
    }
}

fs::path Cartella() {
    std::lock_guard<std::mutex> l(g_mutex);
    if (Fatta().empty()) {
        const Nuova n = Crea(Avanzi::CartelleDiSessione().front());
        const std::string p = n.cartella.string();
        if (p.size() >= sizeof g_percorso) {
            std::error_code ec;
            fs::remove_all(n.cartella, ec);
            ::close(n.blocco);
            Errore("Cannot make the session folder", n.cartella, ENAMETOOLONG);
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
    const int fd = ::open((cartella / FileBlocco).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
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
