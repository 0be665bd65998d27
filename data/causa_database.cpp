#include "data/causa_database.h"

#include <system_error>

#include "common/causa.h"
#include "common/stringhe.h"

namespace CausaDatabase {

namespace {

// The words of a cause, empty for a cause without words (or before the
// language's texts are read), and whether the cause is the file's folder's.
// The system's error beneath SQLite's, where it is the folder's, says the
// cause that SQLite's own code hides ("disk I/O error" for a full disk).
struct Parole {
    std::string testo;
    bool dellaCartella = false;
};

Parole ParoleDi(const Db::Error& e) {
    if (e.DiscoPieno()) return {Stringa(Causa::StringaDiscoPieno), true};
    if (e.Sistema != 0) {
        std::string parole = Causa::Parole(std::error_code(e.Sistema, std::generic_category()));
        if (!parole.empty()) return {std::move(parole), true};
    }
    if (e.NonScrivibile()) return {Stringa(Causa::StringaNonScrivibile), true};
    if (e.InUso()) return {Stringa(StringaInUso), false};
    if (e.Mancante()) return {Stringa(StringaMancante), false};
    return {};
}

}  // namespace

std::string Di(const Db::Error& e) {
    Parole parole = ParoleDi(e);
    return parole.testo.empty() ? e.what() : std::move(parole.testo);
}

std::string DelFile(const Db::Error& e) {
    const Parole parole = ParoleDi(e);
    if (parole.testo.empty() || e.File.empty()) return e.what();
    return e.File + ": " + parole.testo;
}

std::string Messaggio(const Db::Error& e) {
    const Parole parole = ParoleDi(e);
    if (parole.testo.empty() || !parole.dellaCartella || e.Cartella.empty()) return DelFile(e);
    const bool lettura = e.InCorso == Db::Error::Operazione::Lettura;
    return Causa::Frase(lettura ? StringaNonLetti : StringaNonScritti, e.Cartella, parole.testo);
}

Rt::Error ErroreApplicazione(const Db::Error& e) {
    return Rt::Error(e.Codice, Messaggio(e));
}

}  // namespace CausaDatabase
