#pragma once
// What the tests of the clean-up make as killed sessions and earlier builds
// leave it: a process that has ended, a socket file left behind, files
// unchanged for two days, an ended session's folder; what /proc tells of a
// process; the folders where session folders are looked for, and what
// inotify tells of them. Header only: the engine tests, the window tests and
// the benchmarks use it.
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "common/sessione.h"

namespace Prova {

// A socket bound at `p` (listening while the object lives); its file stays
// when it goes, as a killed process leaves it.
class Presa {
  public:
    explicit Presa(const std::filesystem::path& p) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::snprintf(a.sun_path, sizeof a.sun_path, "%s", p.c_str());
        legata_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd_, 1) == 0;
    }
    ~Presa() { ::close(fd_); }
    Presa(const Presa&) = delete;
    Presa& operator=(const Presa&) = delete;
    bool Legata() const { return legata_; }

  private:
    int fd_;
    bool legata_ = false;
};

// A socket file at `p`, left as a killed process leaves it.
inline bool PresaLasciata(const std::filesystem::path& p) {
    return Presa(p).Legata();
}

// What /proc tells of process `pid`: its state letter ('R', 'S', 'T'
// stopped, 'Z' a zombie ...; '-' once it is gone, ended and collected), its
// parent and its process group (0 once it is gone).
struct Processo {
    char stato = '-';
    pid_t genitore = 0, gruppo = 0;
};
inline Processo DiProc(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    try {
        stat.assign(std::istreambuf_iterator<char>(f), {});
    } catch (const std::ios_base::failure&) {
        return {};  // gone while it was read
    }
    // The command's name, in parentheses, may hold blanks and parentheses.
    const size_t chiusa = stat.rfind(')');
    if (chiusa == std::string::npos) return {};
    std::istringstream resto(stat.substr(chiusa + 1));
    Processo p;
    long genitore = 0, gruppo = 0;
    resto >> p.stato >> genitore >> gruppo;
    if (!resto) return {};
    p.genitore = static_cast<pid_t>(genitore);
    p.gruppo = static_cast<pid_t>(gruppo);
    return p;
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
