#pragma once
// What /proc tells of a process and of its threads, read through one reader.
// A process or a thread may end while a test reads it (under load, between
// the listing of /proc and the read of its files): then every question here
// answers "gone" (nothing, an empty list, the state '-'), never an error or
// an exception. Header only: the engine tests, the window tests and the
// benchmarks use it.
#include <dirent.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace Prova {

// The folder of process `pid` in /proc (0: this process).
inline std::string CartellaProc(pid_t pid) {
    return pid == 0 ? std::string("/proc/self") : "/proc/" + std::to_string(pid);
}

// Reads the file `file` of /proc whole, handing `ogni(dati, n)` each piece
// as it is read, without allocating: false once the file cannot be read
// whole (its process gone before or while it was read).
template <class F>
bool LeggiProc(const char* file, F&& ogni) {
    const int fd = ::open(file, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            return n == 0;
        }
        ogni(static_cast<const char*>(buf), static_cast<size_t>(n));
    }
}

// The text of the file `voce` of process `pid` ("stat", "status", "cmdline",
// "environ", "syscall", "task/<tid>/children" ...; 0: this process):
// nothing once it is gone.
inline std::optional<std::string> Proc(pid_t pid, const std::string& voce) {
    std::string testo;
    if (!LeggiProc((CartellaProc(pid) + "/" + voce).c_str(),
                   [&](const char* d, size_t n) { testo.append(d, n); }))
        return std::nullopt;
    return testo;
}

// The fields of such a file that are separated by NULs ("cmdline",
// "environ"): nothing once it is gone.
inline std::optional<std::vector<std::string>> Voci(pid_t pid, const std::string& voce) {
    const auto testo = Proc(pid, voce);
    if (!testo) return std::nullopt;
    std::vector<std::string> voci;
    for (size_t i = 0; i < testo->size();) {
        const size_t fine = std::min(testo->find('\0', i), testo->size());
        voci.push_back(testo->substr(i, fine - i));
        i = fine + 1;
    }
    return voci;
}

// The command line of process `pid`, its arguments separated by blanks ("" once
// it is gone).
inline std::string RigaDiComando(pid_t pid) {
    std::string riga;
    for (const std::string& a : Voci(pid, "cmdline").value_or(std::vector<std::string>{}))
        riga += (riga.empty() ? "" : " ") + a;
    return riga;
}

// The value of the line "<nome>:" of a status text (a process's "status"),
// blanks around it left out; nothing where there is no such line.
inline std::optional<std::string> Campo(const std::string& status, const std::string& nome) {
    std::istringstream righe(status);
    for (std::string riga; std::getline(righe, riga);)
        if (riga.rfind(nome + ":", 0) == 0) {
            const size_t inizio = riga.find_first_not_of(" \t", nome.size() + 1);
            return inizio == std::string::npos ? std::string() : riga.substr(inizio);
        }
    return std::nullopt;
}

// The line "<nome>:" of the status of process `pid`: nothing once it is gone.
inline std::optional<std::string> CampoDiStato(pid_t pid, const std::string& nome) {
    const auto status = Proc(pid, "status");
    return status ? Campo(*status, nome) : std::nullopt;
}

// The numbers that name entries of the folder `cartella` of /proc (the
// processes of /proc itself, the threads of a process's "task", the
// descriptors of its "fd"), as the folder is read: none once it is gone.
inline std::vector<int> Numeri(const std::string& cartella) {
    std::vector<int> numeri;
    DIR* d = ::opendir(cartella.c_str());
    if (!d) return numeri;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view nome(e->d_name);
        int n = 0;
        const auto [fine, ec] = std::from_chars(nome.data(), nome.data() + nome.size(), n);
        if (ec == std::errc() && fine == nome.data() + nome.size() && n >= 0) numeri.push_back(n);
    }
    ::closedir(d);
    return numeri;
}

// Every process of the machine that /proc lists now.
inline std::vector<pid_t> ProcessiInCorso() {
    return Numeri("/proc");
}

// The threads of process `pid` (0: this process).
inline std::vector<pid_t> Fili(pid_t pid = 0) {
    return Numeri(CartellaProc(pid) + "/task");
}

// The children of process `pid` (0: this process), forked by any of its
// threads and not yet collected.
inline std::vector<pid_t> Figli(pid_t pid = 0) {
    std::vector<pid_t> figli;
    for (const pid_t t : Fili(pid)) {
        std::istringstream f(Proc(pid, "task/" + std::to_string(t) + "/children").value_or(""));
        for (pid_t figlio = 0; f >> figlio;) figli.push_back(figlio);
    }
    return figli;
}

// The descriptors process `pid` holds open (0: this process).
inline std::vector<int> Descrittori(pid_t pid = 0) {
    return Numeri(CartellaProc(pid) + "/fd");
}

// What the link `voce` of process `pid` names ("exe", "fd/<n>"; 0: this
// process): empty once it is gone.
inline std::filesystem::path Collegamento(pid_t pid, const std::string& voce) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::read_symlink(CartellaProc(pid) + "/" + voce, ec);
    return ec ? std::filesystem::path() : p;
}

// What /proc tells of process `pid` (0: this process), or of its thread
// `filo`: its state letter ('R', 'S', 'T' stopped, 'Z' a zombie ...; '-'
// once it is gone, ended and collected), its parent and its process group
// (0 once it is gone), and whether it is ending (the kernel runs its exit:
// it runs no more code of its own).
struct Processo {
    char stato = '-';
    pid_t genitore = 0, gruppo = 0;
    bool finisce = false;
};
inline Processo DiProc(pid_t pid, pid_t filo = 0) {
    const auto stat = Proc(pid, filo == 0 ? "stat" : "task/" + std::to_string(filo) + "/stat");
    if (!stat) return {};
    // The command's name, in parentheses, may hold blanks and parentheses.
    const size_t chiusa = stat->rfind(')');
    if (chiusa == std::string::npos) return {};
    std::istringstream resto(stat->substr(chiusa + 1));
    Processo p;
    long genitore = 0, gruppo = 0, sessione = 0, terminale = 0, gruppoTerminale = 0;
    unsigned long bandiere = 0;
    resto >> p.stato >> genitore >> gruppo >> sessione >> terminale >> gruppoTerminale >> bandiere;
    if (!resto) return {};
    p.genitore = static_cast<pid_t>(genitore);
    p.gruppo = static_cast<pid_t>(gruppo);
    constexpr unsigned long InUscita = 0x4;  // the kernel's PF_EXITING
    p.finisce = (bandiere & InUscita) != 0;
    return p;
}

}  // namespace Prova
