#include "common/causa.h"

#include <cerrno>
#include <new>

#include "common/sessione.h"
#include "common/stringhe.h"

namespace Causa {

namespace {

// The system's failures that have words, each with its words and whether it
// is the folder's.
struct CausaDelSistema {
    int errore;
    int stringa;
    bool dellaCartella = true;
};

// A write's causes.
constexpr CausaDelSistema Cause[] = {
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
    {ENOMEM, StringaMemoria, false},    // memory that ran out: no folder's
};

// A read's causes where they are not a write's: a file or folder that
// refuses access (its own permissions, or a folder's on its path), and a
// file that is not there.
constexpr CausaDelSistema CauseDellaLettura[] = {
    {EACCES, StringaSenzaPermesso},
    {EPERM, StringaSenzaPermesso},
    {ENOENT, StringaFileAssente},
};

const CausaDelSistema* Trova(const std::error_code& ec, Operazione operazione) {
    const auto uguale = [&ec](const CausaDelSistema& c) {
        return ec == std::error_condition(c.errore, std::generic_category());
    };
    if (operazione == Operazione::Lettura)
        for (const auto& c : CauseDellaLettura)
            if (uguale(c)) return &c;
    for (const auto& c : Cause)
        if (uguale(c)) return &c;
    return nullptr;
}

}  // namespace

bool DellaCartella(const std::error_code& ec, Operazione operazione) {
    const CausaDelSistema* c = Trova(ec, operazione);
    return c && c->dellaCartella;
}

std::string Parole(const std::error_code& ec, Operazione operazione) {
    const CausaDelSistema* c = Trova(ec, operazione);
    return c ? Stringa(c->stringa) : std::string();
}

std::string Di(const std::error_code& ec, Operazione operazione) {
    const std::string parole = Parole(ec, operazione);
    return parole.empty() ? ec.message() : parole;
}

std::string DellEccezione(const std::exception& e) {
    if (dynamic_cast<const std::bad_alloc*>(&e)) {
        std::string parole = Stringa(StringaMemoria);
        if (!parole.empty()) return parole;
    }
    return e.what();
}

std::string InUnaRiga(const std::string& testo) {
    std::string riga;
    riga.reserve(testo.size());
    for (size_t i = 0; i < testo.size(); ++i) {
        if (testo[i] == '\r' && i + 1 < testo.size() && testo[i + 1] == '\n') continue;
        riga += testo[i] == '\n' || testo[i] == '\r' ? ' ' : testo[i];
    }
    return riga;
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
