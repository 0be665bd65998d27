#include "common/causa.h"

#include <cerrno>

#include "common/sessione.h"
#include "common/stringhe.h"

namespace Causa {

namespace {

// The system's failures that are the folder's, each with its words.
struct CausaDellaCartella {
    int errore;
    int stringa;
};

constexpr CausaDellaCartella Cause[] = {
    {ENOSPC, StringaDiscoPieno},        // the disk is full
    {EDQUOT, StringaDiscoPieno},        // the user's quota is full
    {EFBIG, StringaFileTroppoGrande},   // larger than the file system takes
    {EIO, StringaErroreDisco},          // the disk fails
    {EACCES, StringaNonScrivibile},     // the folder's permissions
    {EROFS, StringaNonScrivibile},      // a file system mounted read-only
    {EPERM, StringaNonScrivibile},      // a file or folder that may not change
    {ENOENT, StringaCartellaAssente},   // removed meanwhile
    {ENOTDIR, StringaCartellaAssente},  // a file where the folder goes
    {EEXIST, StringaNomiPresi},         // every name the file may take is another's
};

const CausaDellaCartella* Trova(const std::error_code& ec) {
    for (const auto& c : Cause)
        if (ec == std::error_condition(c.errore, std::generic_category())) return &c;
    return nullptr;
}

}  // namespace

bool DellaCartella(const std::error_code& ec) {
    return Trova(ec) != nullptr;
}

std::string Parole(const std::error_code& ec) {
    const CausaDellaCartella* c = Trova(ec);
    return c ? Stringa(c->stringa) : std::string();
}

std::string Di(const std::error_code& ec) {
    const std::string parole = Parole(ec);
    return parole.empty() ? ec.message() : parole;
}

std::string Frase(int stringa, const std::filesystem::path& cartella, const std::string& causa) {
    return Stringa(stringa) + " " + cartella.string() + ":\n" + causa + ".";
}

namespace {

std::string TestoSessioneNonFatta(const std::filesystem::filesystem_error& e) {
    if (Stringa(StringaSessioneNonFatta).empty()) return e.what();
    return Frase(StringaSessioneNonFatta, e.path1(), Di(e.code()));
}

}  // namespace

SessioneNonFatta::SessioneNonFatta(const std::filesystem::filesystem_error& e)
    : std::runtime_error(TestoSessioneNonFatta(e)) {}

std::filesystem::path CartellaDiSessione() {
    try {
        return Sessione::Cartella();
    } catch (const std::filesystem::filesystem_error& e) {
        throw SessioneNonFatta(e);
    }
}

}  // namespace Causa
