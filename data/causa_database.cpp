#include "data/causa_database.h"

#include <system_error>

#include "common/causa.h"
#include "common/stringhe.h"

namespace CausaDatabase {

namespace {

// The words of a cause, empty for a cause without words (or before the
// language's texts are read). The system's error beneath SQLite's, where it
// is the folder's, says the cause that SQLite's own code hides ("disk I/O
// error" for a full disk).
std::string Parole(const Db::Error& e) {
    if (e.DiscoPieno()) return Stringa(Causa::StringaDiscoPieno);
    if (e.Sistema != 0) {
        const std::string parole = Causa::Parole(std::error_code(e.Sistema, std::generic_category()));
        if (!parole.empty()) return parole;
    }
    if (e.NonScrivibile()) return Stringa(Causa::StringaNonScrivibile);
    if (e.InUso()) return Stringa(StringaInUso);
    if (e.Mancante()) return Stringa(StringaMancante);
    return {};
}

}  // namespace

std::string Di(const Db::Error& e) {
    const std::string parole = Parole(e);
    return parole.empty() ? e.what() : parole;
}

std::string Messaggio(const Db::Error& e) {
    const std::string parole = Parole(e);
    if (parole.empty() || e.File.empty()) return e.what();
    return e.File + ": " + parole;
}

Rt::Error ErroreApplicazione(const Db::Error& e) {
    return Rt::Error(e.Codice, Messaggio(e));
}

}  // namespace CausaDatabase
