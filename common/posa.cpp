#include "common/posa.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "common/avanzi.h"
#include "common/causa.h"
#include "common/messaggi.h"

namespace Posa {

namespace fs = std::filesystem;

namespace {

// More documents of one name than anyone writes in a second: past this the
// folder is taken to refuse them.
constexpr int NumeriMassimi = 100000;

}  // namespace

NonScritto::NonScritto(const fs::path& cartella, const std::error_code& causa)
    : Causa::Fallimento(Messaggi::DocumentoNonScritto, cartella, Causa::Operazione::Scrittura, causa) {
    // Path/File access error: a failure that is the document's own.
    if (!Causa::DellaCartella(causa, Causa::Operazione::Scrittura)) ConNumero(75);
}

fs::path Provvisorio(const fs::path& documento) {
    const fs::path sessione = Causa::CartellaDiSessione();
    std::error_code errore;
    fs::path provvisorio = Avanzi::Provvisorio(documento, sessione, errore);
    if (errore)
        throw Causa::Fallimento(Messaggi::SessioneNonScritta, sessione, Causa::Operazione::Scrittura, errore);
    return provvisorio;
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
                throw NonScritto(documento.parent_path(), std::error_code(errno, std::generic_category()));
        }
        if (collega) {
            if (::link(provvisorio.c_str(), nome.c_str()) == 0) {
                // The document is in place; a partial file whose removal
                // fails stays under the session's name, which the next start
                // removes once the session has ended.
                ::unlink(provvisorio.c_str());
                return nome;
            }
            if (errno != EEXIST)
                throw NonScritto(documento.parent_path(), std::error_code(errno, std::generic_category()));
        }
    }
    // Every name taken: the folder refuses the document, in words.
    throw NonScritto(documento.parent_path(), std::make_error_code(std::errc::file_exists));
}

}  // namespace Posa
