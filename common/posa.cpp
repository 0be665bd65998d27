#include "common/posa.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "common/causa.h"

namespace Posa {

namespace fs = std::filesystem;

namespace {

// "Il documento non si può scrivere in"
constexpr int StringaNonScritto = 333;

// More documents of one name than anyone writes in a second: past this the
// folder is taken to refuse them.
constexpr int NumeriMassimi = 100000;

constexpr const char* NonPosato = "Cannot put the document into place";

}  // namespace

NonScritto::NonScritto(const fs::path& cartella, const std::error_code& causa)
    : std::runtime_error(Causa::Frase(StringaNonScritto, cartella, Causa::Di(causa))),
      cartella_(cartella),
      causa_(causa) {}

void ErroreDelSistema(const fs::path& cartella, const std::error_code& causa, const std::string& cosa) {
    if (Causa::DellaCartella(causa)) throw NonScritto(cartella, causa);
    throw fs::filesystem_error(cosa, cartella, causa);
}

fs::path Numerato(const fs::path& documento, int n) {
    if (n <= 1) return documento;
    return documento.parent_path() /
           (documento.stem().string() + "-" + std::to_string(n) + documento.extension().string());
}

fs::path Documento(const fs::path& provvisorio, const fs::path& documento) {
    // Whether the file system refuses the rename's flag: then a hard link,
    // which refuses an existing name too, and the partial file's removal.
    bool collega = false;
    for (int n = 1; n <= NumeriMassimi; ++n) {
        const fs::path nome = Numerato(documento, n);
        if (!collega) {
            if (::renameat2(AT_FDCWD, provvisorio.c_str(), AT_FDCWD, nome.c_str(), RENAME_NOREPLACE) == 0) return nome;
            if (errno == EINVAL || errno == ENOSYS)
                collega = true;
            else if (errno != EEXIST)
                ErroreDelSistema(documento.parent_path(), std::error_code(errno, std::generic_category()),
                                 NonPosato);
        }
        if (collega) {
            if (::link(provvisorio.c_str(), nome.c_str()) == 0) {
                ::unlink(provvisorio.c_str());
                return nome;
            }
            if (errno != EEXIST)
                ErroreDelSistema(documento.parent_path(), std::error_code(errno, std::generic_category()),
                                 NonPosato);
        }
    }
    // Every name taken: the folder refuses the document, in words.
    throw NonScritto(documento.parent_path(), std::make_error_code(std::errc::file_exists));
}

}  // namespace Posa
