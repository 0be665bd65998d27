#include "common/causa.h"

#include <cerrno>
#include <new>

#include "common/messaggi.h"
#include "common/sessione.h"

namespace Causa {

namespace {

// The system's failures that have words of their own, each with its words
// and whether it is the folder's.
struct CausaDelSistema {
    int errore;
    int stringa;
    bool dellaCartella = true;
};

// A write's causes.
constexpr CausaDelSistema Cause[] = {
    {ENOSPC, Messaggi::DiscoPieno},               // the disk is full
    {EDQUOT, Messaggi::DiscoPieno},               // the user's quota is full
    {EFBIG, Messaggi::FileTroppoGrande},          // larger than the file system takes
    {EIO, Messaggi::ErroreDisco},                 // the disk fails
    {EACCES, Messaggi::NonScrivibile},            // the folder's permissions
    {EROFS, Messaggi::NonScrivibile},             // a file system mounted read-only
    {EPERM, Messaggi::NonScrivibile},             // a file or folder that may not change
    {ENOENT, Messaggi::CartellaAssente},          // removed meanwhile
    {ENOTDIR, Messaggi::CartellaAssente},         // a file where the folder goes
    {EEXIST, Messaggi::NomiPresi},                // every name the file may take is another's
    {ENOMEM, Messaggi::Memoria, false},           // memory that ran out: no folder's
    {EMFILE, Messaggi::TroppiFileAperti, false},  // the process's limit of open files
    {ENFILE, Messaggi::TroppiFileAperti, false},  // the system's
};

// A read's causes where they are not a write's: a file or folder that
// refuses access (its own permissions, or a folder's on its path), and a
// file that is not there.
constexpr CausaDelSistema CauseDellaLettura[] = {
    {EACCES, Messaggi::SenzaPermesso},
    {EPERM, Messaggi::SenzaPermesso},
    {ENOENT, Messaggi::FileAssente},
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

// The words of `stringa`, followed by `aggiunta` where there is one.
std::string ConAggiunta(int stringa, const std::string& aggiunta) {
    std::string testo = Messaggi::Testo(stringa);
    if (!aggiunta.empty()) testo += (testo.empty() ? "" : " ") + aggiunta;
    return testo;
}

// The number that follows the words of the system's answer.
std::string NumeroDi(const std::error_code& ec, int parole) {
    return parole == Messaggi::RispostaDelSistema ? std::to_string(ec.value()) : std::string();
}

}  // namespace

bool DellaCartella(const std::error_code& ec, Operazione operazione) {
    const CausaDelSistema* c = Trova(ec, operazione);
    return c && c->dellaCartella;
}

int ParoleDi(const std::error_code& ec, Operazione operazione) {
    const CausaDelSistema* c = Trova(ec, operazione);
    return c ? c->stringa : Messaggi::RispostaDelSistema;
}

std::string Di(const std::error_code& ec, Operazione operazione) {
    const int parole = ParoleDi(ec, operazione);
    return ConAggiunta(parole, NumeroDi(ec, parole));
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

std::string Frase(int cosa, const std::filesystem::path& dove, const std::string& causa) {
    if (cosa == 0) return dove.empty() ? causa : dove.string() + ": " + causa;
    std::string frase = Messaggi::Testo(cosa);
    if (!dove.empty()) frase += " " + dove.string();
    if (!causa.empty()) frase += ":\n" + causa;
    return frase + ".";
}

// ---------------------------------------------------------------- Fallimento

Fallimento::Fallimento(int cosa, std::filesystem::path dove, Operazione operazione, std::error_code sistema)
    : cosa_(cosa),
      dove_(std::move(dove)),
      operazione_(operazione),
      sistema_(sistema),
      parole_(ParoleDi(sistema, operazione)),
      aggiunta_(NumeroDi(sistema, parole_)) {
    Componi();
}

Fallimento::Fallimento(int cosa, std::filesystem::path dove, Operazione operazione, int parole,
                       std::string aggiunta)
    : cosa_(cosa),
      dove_(std::move(dove)),
      operazione_(operazione),
      parole_(parole),
      aggiunta_(std::move(aggiunta)) {
    Componi();
}

Fallimento::Fallimento(int cosa, std::filesystem::path dove, Operazione operazione, std::error_code sistema,
                       int parole, std::string aggiunta)
    : cosa_(cosa),
      dove_(std::move(dove)),
      operazione_(operazione),
      sistema_(sistema),
      parole_(parole),
      aggiunta_(std::move(aggiunta)) {
    Componi();
}

Fallimento::Fallimento(int cosa, int parole, std::string aggiunta)
    : cosa_(cosa), parole_(parole), aggiunta_(std::move(aggiunta)) {
    Componi();
}

Fallimento::Fallimento(int cosa, std::filesystem::path dove, const Fallimento& causa)
    : cosa_(cosa),
      dove_(std::move(dove)),
      operazione_(causa.operazione_),
      sistema_(causa.sistema_),
      parole_(causa.parole_),
      aggiunta_(causa.aggiunta_),
      numero_(causa.numero_),
      dettaglio_(causa.dettaglio_) {
    Componi();
}

std::string Fallimento::TestoCausa() const {
    return parole_ == 0 ? aggiunta_ : ConAggiunta(parole_, aggiunta_);
}

void Fallimento::Componi() {
    frase_ = Frase(cosa_, dove_, TestoCausa());
}

Fallimento Fallimento::Memoria() {
    return Fallimento(0, Messaggi::Memoria);
}

Fallimento Corrente() {
    try {
        throw;
    } catch (const Fallimento& f) {
        return f;
    } catch (const std::bad_alloc&) {
        return Fallimento::Memoria();
    } catch (const std::exception& e) {
        return Fallimento(Messaggi::ErroreInterno).ConDettaglio(e.what());
    } catch (...) {
        return Fallimento(Messaggi::ErroreInterno);
    }
}

std::string Messaggio(const Fallimento& f, int interruzione) {
    const Messaggi::Voce* testa = Messaggi::Di(f.Cosa());
    const bool clausola = f.Cosa() == 0 || (testa && testa->genere == Messaggi::Genere::Clausola);
    if (!clausola || interruzione == 0) return f.what();
    return Messaggi::Testo(interruzione) + ": " + f.what();
}

SessioneNonFatta::SessioneNonFatta(const std::filesystem::filesystem_error& e)
    : Fallimento(Messaggi::SessioneNonFatta, e.path1(), Operazione::Scrittura, e.code()) {}

std::filesystem::path CartellaDiSessione() {
    try {
        return Sessione::Cartella();
    } catch (const std::filesystem::filesystem_error& e) {
        throw SessioneNonFatta(e);
    }
}

}  // namespace Causa
