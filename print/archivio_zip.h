#pragma once
// Reading a zip file (libzip), for the documents of the program that are
// zips of parts: the word-processor templates the report opens, the workbook
// the export checks before it is put into place.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace ArchivioZip {

// An entry of a zip: its name and its size once read.
struct Voce {
    std::string nome;
    uint64_t byte = 0;
};

// The entries of the zip `file` but its folders, in the zip's order, from
// its central directory alone; nothing where the file is no zip.
std::optional<std::vector<Voce>> Voci(const std::filesystem::path& file);

// Reads every entry of the zip `file` but its folders, one at a time in the
// zip's order, each whole (its size and CRC as the zip records them), and
// hands it to `parte` with its name (`parte` may take or change the text):
// false where the file is no zip or an entry cannot be read whole. An entry
// whose declared size memory cannot hold raises as std::string does
// (std::bad_alloc; std::length_error past any string's size), as does
// whatever `parte` raises; every entry opened and the zip are closed then.
bool Leggi(const std::filesystem::path& file,
           const std::function<void(const std::string& nome, std::string& dati)>& parte);

// The same, with why the file could not be read in `causa`: the system's
// error of the call that failed where the file cannot be opened or read
// (EACCES, EIO ...; ENOENT for a file that is not there, ENOMEM for memory
// that libzip could not have), cleared where the file is there and read but
// is no zip or an entry of it is not whole. The file is read whole before
// its entries, so that a read the system fails is never taken for damage.
bool Leggi(const std::filesystem::path& file,
           const std::function<void(const std::string& nome, std::string& dati)>& parte,
           std::error_code& causa);

}  // namespace ArchivioZip
