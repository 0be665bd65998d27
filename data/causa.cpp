#include "data/causa.h"

#include "common/stringhe.h"

namespace Causa {

namespace {

// The words of a cause, empty for a cause without words (or before the
// language's texts are read).
std::string Parole(const Db::Error& e) {
    if (e.DiscoPieno()) return Stringa(StringaDiscoPieno);
    if (e.NonScrivibile()) return Stringa(StringaNonScrivibile);
    if (e.InUso()) return Stringa(StringaInUso);
    return {};
}

}  // namespace

std::string Di(const Db::Error& e) {
    const std::string parole = Parole(e);
    return parole.empty() ? e.what() : parole;
}

std::string DelDatabase(const Db::Error& e) {
    const std::string parole = Parole(e);
    if (parole.empty() || e.File.empty()) return e.what();
    return e.File + ": " + parole;
}

Rt::Error ErroreApplicazione(const Db::Error& e) {
    return Rt::Error(e.Codice, DelDatabase(e));
}

}  // namespace Causa
