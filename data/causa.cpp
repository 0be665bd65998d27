#include "data/causa.h"

#include <cerrno>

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

std::string Di(const std::error_code& ec) {
    std::string parole;
    if (ec == std::errc::no_space_on_device || ec == std::error_condition(EDQUOT, std::generic_category()))
        parole = Stringa(StringaDiscoPieno);
    else if (ec == std::errc::permission_denied || ec == std::errc::read_only_file_system ||
             ec == std::errc::operation_not_permitted)
        parole = Stringa(StringaNonScrivibile);
    return parole.empty() ? ec.message() : parole;
}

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
