#pragma once
// A finished document put into its folder. Every document the program writes
// into Report/ (the report, the close-control data sheets, the workbook
// export) is written whole as its partial file beside its place
// (Avanzi::Provvisorio) and then put into place here, by a rename that never
// replaces a file: two copies of the program writing a document of the same
// name at once (in the same second, on one program folder) each keep their
// own, the second under the next free name.
#include <filesystem>
#include <string>
#include <system_error>

#include "common/causa.h"

namespace Posa {

// A document that cannot be written into `cartella` because of a failure of
// the system `causa`, as every document raises it: "Il documento non si può
// scrivere in" (Messaggi::DocumentoNonScritto), the folder and the cause in
// words. A cause that is not the folder's (Causa::DellaCartella: too many
// open files, the system's other answers) is the document's own, its
// run-time error number 75 (Path/File access error), which the report's
// frame shows before the sentence.
class NonScritto : public Causa::Fallimento {
  public:
    NonScritto(const std::filesystem::path& cartella, const std::error_code& causa);
};

// The partial file of `documento` while it is written, beside it, named
// after this process's session (Avanzi::Provvisorio, the session folder
// taken as Causa::CartellaDiSessione takes it). A session folder that cannot
// list the document's folder raises a Causa::Fallimento: "Non si può
// scrivere nella cartella di questa sessione" (Messaggi::SessioneNonScritta),
// the session folder and the cause; no partial file is made then.
std::filesystem::path Provvisorio(const std::filesystem::path& documento);

// The n-th name a document `documento` may take: itself for n 1,
// "<stem>-<n><extension>" after ("QXA-05-03-2013-14-07-09-2.xlsx").
std::filesystem::path Numerato(const std::filesystem::path& documento, int n);

// Puts the whole file `provvisorio` into place as `documento`, or, when that
// name is taken, as the first Numerato name not taken: a rename that
// refuses an existing name (renameat2 with RENAME_NOREPLACE; where the file
// system does not offer it, a hard link, which refuses one too, and the
// partial file's removal), so no file is ever replaced. Both in one folder.
// Returns the name taken. When every name up to the 100000th is taken, the
// folder refuses the document: NonScritto (EEXIST, whose words say so). On
// any other failure raises NonScritto (the folder of `documento`) with the
// system's error; either way `provvisorio` is left to the caller.
std::filesystem::path Documento(const std::filesystem::path& provvisorio, const std::filesystem::path& documento);

}  // namespace Posa
