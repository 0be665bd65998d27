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

}  // namespace

Esito File(const std::filesystem::path& da, const std::filesystem::path& a) {
    const int in = ::open(da.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat stato {};
    if (in < 0 || ::fstat(in, &stato) != 0) {
        const Esito esito{DelSistema(), true};
        if (in >= 0) ::close(in);
        return esito;
    }
    const int out = ::open(a.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, stato.st_mode & 07777);
    if (out < 0) {
        const Esito esito{DelSistema(), false};
        ::close(in);
        return esito;
    }
    Esito esito;
    std::vector<char> blocco(1 << 16);
    for (;;) {
        const ssize_t letti = ::read(in, blocco.data(), blocco.size());
        if (letti < 0 && errno == EINTR) continue;
        if (letti < 0)
            esito = {DelSistema(), true};
        else if (letti > 0 && !Scrivi(out, blocco.data(), static_cast<size_t>(letti)))
            esito = {DelSistema(), false};
        if (letti <= 0 || esito.errore) break;
    }
    ::close(in);
    // A file system that writes at the end (NFS) tells a full disk here.
    if (::close(out) != 0 && !esito.errore) esito = {DelSistema(), false};
    if (esito.errore) ::unlink(a.c_str());
    return esito;
}

std::string Leggi(const std::filesystem::path& da, std::error_code& errore) {
    errore.clear();
    const int in = ::open(da.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        errore = DelSistema();
        return {};
    }
    std::string dati;
    char blocco[1 << 16];
    for (;;) {
        const ssize_t letti = ::read(in, blocco, sizeof blocco);
        if (letti < 0 && errno == EINTR) continue;
        if (letti < 0) {
            errore = DelSistema();
            dati.clear();
        } else {
            dati.append(blocco, static_cast<size_t>(letti));
        }
        if (letti <= 0) break;
    }
    ::close(in);
    return dati;
}

}  // namespace CopiaIntera
