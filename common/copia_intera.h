#pragma once
// A file copied, read or written whole, with the system's own error when it
// cannot be: the error of the read or write that failed (a full disk says
// ENOSPC). The standard library's copy does not: once the kernel's copy has
// stopped part way (a disk filled up under it), it copies the rest through a
// stream whose failure it reports as EIO, a failing disk, whatever the cause
// was.
#include <filesystem>
#include <string>
#include <system_error>

#include "common/causa.h"

namespace CopiaIntera {

// How a copy ended: the system's error of the step that failed (empty when
// the copy is whole), and what that step did: read the original (its
// failure is the original's, not the copy's folder's) or wrote the copy.
struct Esito {
    std::error_code errore;
    Causa::Operazione operazione = Causa::Operazione::Scrittura;
    explicit operator bool() const { return !errore; }  // whole
};

// Copies the file `da` into `a` (made with `da`'s permissions, or emptied
// when it is there). On a failure what was written of `a` is removed.
Esito File(const std::filesystem::path& da, const std::filesystem::path& a);

// The bytes of the file `da`, read whole; empty with `errore` set to the
// system's error of the opening or the read that failed (a read the
// standard library's streams would raise as their own exception, or end
// short without a word).
std::string Leggi(const std::filesystem::path& da, std::error_code& errore);

// Writes `dati` whole as the file `file`: beside it first (its name and
// ".tmp", readable by the user alone), then renamed over it. The system's
// error of the step that failed, with nothing of the new file left and the
// old one as it was; none when it is in place.
std::error_code ScriviIntero(const std::filesystem::path& file, const std::string& dati);

}  // namespace CopiaIntera
