#include "common/copia_intera.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace CopiaIntera {

namespace {

std::error_code DelSistema() {
    return {errno, std::generic_category()};
}

constexpr Causa::Operazione Lettura = Causa::Operazione::Lettura;
constexpr Causa::Operazione Scrittura = Causa::Operazione::Scrittura;

// A descriptor closed when it goes, whatever ends its use (memory that ran
// out as a file read is held included).
struct Descrittore {
    int fd;
    explicit Descrittore(int aperto) : fd(aperto) {}
    ~Descrittore() {
        if (fd >= 0) ::close(fd);
    }
    Descrittore(const Descrittore&) = delete;
    Descrittore& operator=(const Descrittore&) = delete;
};

// Writes the `n` bytes of `dati` whole into `fd`.
bool Scrivi(int fd, const char* dati, size_t n) {
    while (n > 0) {
        const ssize_t scritti = ::write(fd, dati, n);
        if (scritti < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        dati += scritti;
        n -= static_cast<size_t>(scritti);
    }
    return true;
}

// Reads `in` to its end, handing each block read to `ogni` (false: stop
// there). The system's error of a read that failed, else none.
template <class Ogni>
std::error_code LeggiABlocchi(int in, Ogni&& ogni) {
    std::vector<char> blocco(1 << 16);
    for (;;) {
        const ssize_t letti = ::read(in, blocco.data(), blocco.size());
        if (letti < 0 && errno == EINTR) continue;
        if (letti < 0) return DelSistema();
        if (letti == 0 || !ogni(blocco.data(), static_cast<size_t>(letti))) return {};
    }
}

}  // namespace

Esito File(const std::filesystem::path& da, const std::filesystem::path& a) {
    const Descrittore in{::open(da.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat stato {};
    if (in.fd < 0 || ::fstat(in.fd, &stato) != 0) return {DelSistema(), Lettura};
    const int out = ::open(a.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, stato.st_mode & 07777);
    if (out < 0) return {DelSistema(), Scrittura};
    Esito esito;
    try {
        if (const std::error_code letto = LeggiABlocchi(in.fd, [&](const char* dati, size_t n) {
                if (Scrivi(out, dati, n)) return true;
                esito = {DelSistema(), Scrittura};
                return false;
            }))
            esito = {letto, Lettura};
    } catch (...) {
        // Memory that ran out for the block: nothing of the copy is left.
        ::close(out);
        ::unlink(a.c_str());
        throw;
    }
    // A file system that writes at the end (NFS) tells a full disk here.
    if (::close(out) != 0 && !esito.errore) esito = {DelSistema(), Scrittura};
    if (esito.errore) ::unlink(a.c_str());
    return esito;
}

std::string Leggi(const std::filesystem::path& da, std::error_code& errore) {
    const Descrittore in{::open(da.c_str(), O_RDONLY | O_CLOEXEC)};
    if (in.fd < 0) {
        errore = DelSistema();
        return {};
    }
    std::string dati;
    errore = LeggiABlocchi(in.fd, [&dati](const char* blocco, size_t n) {
        dati.append(blocco, n);
        return true;
    });
    if (errore) dati.clear();
    return dati;
}

std::error_code ScriviIntero(const std::filesystem::path& file, const std::string& dati) {
    std::filesystem::path provvisorio = file;
    provvisorio += ".tmp";
    const int fd = ::open(provvisorio.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return DelSistema();
    std::error_code errore;
    if (!Scrivi(fd, dati.data(), dati.size())) errore = DelSistema();
    if (::close(fd) != 0 && !errore) errore = DelSistema();
    if (!errore && ::rename(provvisorio.c_str(), file.c_str()) != 0) errore = DelSistema();
    if (errore) ::unlink(provvisorio.c_str());
    return errore;
}

}  // namespace CopiaIntera
