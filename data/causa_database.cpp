#include "data/causa_database.h"

#include <system_error>

#include "common/causa.h"
#include "common/stringhe.h"

namespace CausaDatabase {

namespace {

// The words of a cause, empty for a cause without words (or before the
// language's texts are read), and whether the cause is the file's folder's.
// The system's error beneath SQLite's says the cause that SQLite's own code
// hides ("disk I/O error" for a full disk, a read the disk fails, memory
// that ran out as the log's index was mapped), in the words of what failed,
// a write or a read (Db::Error::InCorso).
struct Parole {
    std::string testo;
    bool dellaCartella = false;
};

Parole ParoleDi(const Db::Error& e) {
    if (e.DiscoPieno()) return {Stringa(Causa::StringaDiscoPieno), true};
    if (e.Memoria()) return {Stringa(Causa::StringaMemoria), false};
    if (e.Sistema != 0) {
        const std::error_code causa(e.Sistema, std::generic_category());
        std::string parole = Causa::Parole(causa, e.InCorso);
        if (!parole.empty()) return {std::move(parole), Causa::DellaCartella(causa, e.InCorso)};
    }
    // SQLite's own "disk I/O error" where the system's error has no words.
    if (e.DiscoGuasto()) return {Stringa(Causa::StringaErroreDisco), true};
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
