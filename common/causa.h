#pragma once
// Why a file could not be written, in the words of the run's language where
// the program has words for it: the disk (or the user's quota) is full, the
// folder cannot be written; else the system's own text. The messages that
// name a folder and the cause of its failure (the print databases of a
// session that cannot be made, a document that Report/ cannot take) take it
// from here.
#include <cerrno>
#include <string>
#include <system_error>

#include "common/stringhe.h"

namespace Causa {

inline constexpr int StringaDiscoPieno = 331;     // "il disco è pieno"
inline constexpr int StringaNonScrivibile = 332;  // "la cartella non si può scrivere"

// The cause alone: the words, else (also before the language's texts are
// read) the system's text.
inline std::string Di(const std::error_code& ec) {
    std::string parole;
    if (ec == std::errc::no_space_on_device || ec == std::error_condition(EDQUOT, std::generic_category()))
        parole = Stringa(StringaDiscoPieno);
    else if (ec == std::errc::permission_denied || ec == std::errc::read_only_file_system ||
             ec == std::errc::operation_not_permitted)
        parole = Stringa(StringaNonScrivibile);
    return parole.empty() ? ec.message() : parole;
}

}  // namespace Causa
