#pragma once
// A finished document put into its folder. Every document the program writes
// into Report/ (the report, the close-control data sheets, the workbook
// export) is written whole as its partial file beside its place
// (Avanzi::Provvisorio) and then put into place here, by a rename that never
// replaces a file: two copies of the program writing a document of the same
// name at once (in the same second, on one program folder) each keep their
// own, the second under the next free name.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace Posa {

// A document that cannot be written into `cartella` because of a failure of
// the system that is the folder's (Causa::DellaCartella), or one said as the
// folder's (memory that ran out as the report is saved): what() says so in
// the run's language, naming the folder and the cause (Causa::Di).
class NonScritto : public std::runtime_error {
  public:
    NonScritto(const std::filesystem::path& cartella, const std::error_code& causa);
    const std::filesystem::path& Cartella() const { return cartella_; }
    const std::error_code& Codice() const { return causa_; }

  private:
    std::filesystem::path cartella_;
    std::error_code causa_;
};

// A failure of the system `causa` while a document is written into
// `cartella`, as every document raises it: NonScritto when it is the
// folder's (Causa::DellaCartella), else std::filesystem::filesystem_error
// (`cosa`, the folder and the system's text).
[[noreturn]] void ErroreDelSistema(const std::filesystem::path& cartella, const std::error_code& causa,
                                   const std::string& cosa);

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
// any other failure raises as ErroreDelSistema does (the folder of
// `documento`); either way `provvisorio` is left to the caller.
std::filesystem::path Documento(const std::filesystem::path& provvisorio, const std::filesystem::path& documento);

}  // namespace Posa
