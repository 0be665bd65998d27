#pragma once
// What the tests of the clean-up make as killed sessions and earlier builds
// leave it: a process that has ended, a socket file left behind, files
// unchanged for two days, an ended session's folder; the folders where
// session folders are looked for, and what inotify tells of them (what /proc
// tells of a process: tests/proc_support.h). Header only: the engine tests,
// the window tests and the benchmarks use it.
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "common/sessione.h"
#include "tests/proc_support.h"

namespace Prova {

// A socket bound at `p` (listening while the object lives); its file stays
// when it goes, as a killed process leaves it. A path longer than a
// socket's address holds (107 bytes: a build folder deep enough puts the
// tests' temporary folder past it) is bound through a short name of its
// folder: the folder opened, the socket bound at "/proc/self/fd/<n>/<name>",
// whatever the process's working folder and from any thread. A name that
// even so does not fit, or a bind that fails, throws, naming the path:
// never a socket at a cut name.
class Presa {
  public:
    explicit Presa(const std::filesystem::path& p) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        if (fd_ < 0) Errore(p, errno);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::string indirizzo = p.string();
        int cartella = -1;
        if (indirizzo.size() >= sizeof a.sun_path) {
            cartella = ::open(p.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (cartella < 0) Errore(p, errno);
            indirizzo = "/proc/self/fd/" + std::to_string(cartella) + "/" + p.filename().string();
        }
        int errore = indirizzo.size() < sizeof a.sun_path ? 0 : ENAMETOOLONG;
        if (errore == 0) {
            indirizzo.copy(a.sun_path, indirizzo.size());
            if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 1) != 0) errore = errno;
        }
        if (cartella >= 0) ::close(cartella);
        if (errore != 0) Errore(p, errore);
    }
    ~Presa() { ::close(fd_); }
    Presa(const Presa&) = delete;
    Presa& operator=(const Presa&) = delete;

  private:
    [[noreturn]] void Errore(const std::filesystem::path& p, int errore) {
        if (fd_ >= 0) ::close(fd_);
        throw std::system_error(errore, std::generic_category(), "no socket can be bound at " + p.string());
    }
    int fd_;
};

// A socket file at `p`, left as a killed process leaves it.
inline void PresaLasciata(const std::filesystem::path& p) {
    Presa lasciata(p);
}

// The pid of a process that ran and has ended.
inline pid_t PidFinito() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// Sets the last change of `p` (and of everything under it; links not
// followed) two days back.
inline void Invecchia(const std::filesystem::path& p) {
    namespace fs = std::filesystem;
    const timespec prima{std::time(nullptr) - 2 * 24 * 60 * 60, 0};
    const timespec t[2] = {prima, prima};
    if (fs::is_directory(fs::symlink_status(p)))
        for (const auto& e : fs::recursive_directory_iterator(p))
            ::utimensat(AT_FDCWD, e.path().c_str(), t, AT_SYMLINK_NOFOLLOW);
    ::utimensat(AT_FDCWD, p.c_str(), t, AT_SYMLINK_NOFOLLOW);
}

// A session folder as a killed process leaves it: what it worked with, its
// lock file no longer locked.
inline std::filesystem::path SessioneFinita(const std::filesystem::path& cartella) {
    std::filesystem::create_directories(cartella / "libreoffice" / "user");
    std::ofstream(cartella / "libreoffice" / "user" / "registrymodifications.xcu") << "x";
    std::ofstream(cartella / Sessione::FileBlocco);
    return cartella;
}

// Hands `ogni` each event of one read of the inotify descriptor `avvisi`,
// with the name it names (empty: the watched file itself); false when there
// was nothing to read.
template <class F>
bool Avvisi(int avvisi, F&& ogni) {
    alignas(inotify_event) char buf[8192];
    const ssize_t n = ::read(avvisi, buf, sizeof buf);
    for (ssize_t i = 0; i < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buf + i);
        i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        ogni(*e, e->len == 0 ? std::string() : std::string(e->name));
    }
    return n > 0;
}

// Session folders made and looked for in `run` (as the runtime folder) and
// `tmp` (as the temporary folder) for the life of the object.
class CartelleDiSessione {
  public:
    CartelleDiSessione(const std::filesystem::path& run, const std::filesystem::path& tmp) {
        for (auto& [v, prima] : ambiente_) {
            if (const char* x = std::getenv(v)) prima = x;
            ::setenv(v, (std::string(v) == "TMPDIR" ? tmp : run).c_str(), 1);
        }
    }
    ~CartelleDiSessione() {
        for (const auto& [v, prima] : ambiente_)
            if (prima)
                ::setenv(v, prima->c_str(), 1);
            else
                ::unsetenv(v);
    }
    CartelleDiSessione(const CartelleDiSessione&) = delete;
    CartelleDiSessione& operator=(const CartelleDiSessione&) = delete;

  private:
    std::pair<const char*, std::optional<std::string>> ambiente_[2] = {{"XDG_RUNTIME_DIR", {}}, {"TMPDIR", {}}};
};

}  // namespace Prova
