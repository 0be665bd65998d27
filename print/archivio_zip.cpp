#include "print/archivio_zip.h"

#include <zip.h>

#include <memory>

#include "common/copia_intera.h"

namespace ArchivioZip {

namespace {

struct Chiudi {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, Chiudi>;

// An entry open for reading, closed whatever ends its read (a buffer that
// memory cannot hold for its declared size among them).
struct ChiudiVoce {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using VoceAperta = std::unique_ptr<zip_file_t, ChiudiVoce>;

// The system's error beneath libzip's error `e`, as Leggi gives it.
std::error_code CausaDi(const zip_error_t* e) {
    switch (zip_error_code_zip(e)) {
        case ZIP_ER_MEMORY:
            return std::make_error_code(std::errc::not_enough_memory);
        case ZIP_ER_NOENT:
            return std::make_error_code(std::errc::no_such_file_or_directory);
        default:
            break;
    }
    const int sistema = zip_error_system_type(e) == ZIP_ET_SYS ? zip_error_code_system(e) : 0;
    return sistema ? std::error_code(sistema, std::generic_category()) : std::error_code();
}

// The zip of the source that `sorgente` makes (given where its failure
// goes) opened to be read; none, with why in `causa`, where it cannot be.
template <class Sorgente>
Zip ApriDa(Sorgente&& sorgente, std::error_code& causa) {
    zip_error_t errore;
    zip_error_init(&errore);
    zip_source_t* s = sorgente(&errore);
    zip_t* z = s ? zip_open_from_source(s, ZIP_RDONLY, &errore) : nullptr;
    if (!z) {
        if (s) zip_source_free(s);
        causa = CausaDi(&errore);
    }
    zip_error_fini(&errore);
    return Zip(z);
}

// The zip of the bytes `dati` (which must outlive it) opened to be read;
// none where they are no zip (`causa` cleared), or memory that libzip could
// not have (ENOMEM).
Zip ApriDati(const std::string& dati, std::error_code& causa) {
    return ApriDa(
        [&dati](zip_error_t* e) { return zip_source_buffer_create(dati.data(), dati.size(), 0, e); }, causa);
}

// The zip `file` opened to be read; none, with why in `causa`, where it
// cannot be.
Zip Apri(const std::filesystem::path& file, std::error_code& causa) {
    return ApriDa([&file](zip_error_t* e) { return zip_source_file_create(file.c_str(), 0, -1, e); }, causa);
}

// The name and size of entry `i`; nothing for a folder or an entry the
// central directory does not describe.
std::optional<Voce> VoceDi(zip_t* z, zip_uint64_t i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
        return std::nullopt;
    Voce v{st.name, st.size};
    if (!v.nome.empty() && v.nome.back() == '/') return std::nullopt;
    return v;
}

}  // namespace

std::optional<std::vector<Voce>> Voci(const std::filesystem::path& file) {
    std::error_code causa;
    const Zip z = Apri(file, causa);
    if (!z) return std::nullopt;
    std::vector<Voce> voci;
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i)
        if (auto v = VoceDi(z.get(), static_cast<zip_uint64_t>(i))) voci.push_back(std::move(*v));
    return voci;
}

bool Leggi(const std::filesystem::path& file,
           const std::function<void(const std::string& nome, std::string& dati)>& parte) {
    std::error_code causa;
    return Leggi(file, parte, causa);
}

bool Leggi(const std::filesystem::path& file,
           const std::function<void(const std::string& nome, std::string& dati)>& parte,
           std::error_code& causa) {
    causa.clear();
    // The file read whole first, each read checked: libzip tells a read of
    // the file that the system fails as an end of the file, with no error
    // of the system, which would pass for a damaged zip. What the zip then
    // finds wrong in the bytes is the file's damage (or memory that libzip
    // could not have).
    const std::string byte = CopiaIntera::Leggi(file, causa);
    if (causa) return false;
    const Zip z = ApriDati(byte, causa);
    if (!z) return false;
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const auto v = VoceDi(z.get(), static_cast<zip_uint64_t>(i));
        if (!v) continue;
        const VoceAperta f(zip_fopen_index(z.get(), static_cast<zip_uint64_t>(i), 0));
        if (!f) {
            causa = CausaDi(zip_get_error(z.get()));
            return false;
        }
        std::string dati(v->byte, '\0');
        // Read to its end, where libzip compares the CRC.
        const zip_int64_t letti = v->byte ? zip_fread(f.get(), dati.data(), v->byte) : 0;
        char oltre;
        const zip_int64_t fine = letti < 0 ? 0 : zip_fread(f.get(), &oltre, 1);
        if (letti != static_cast<zip_int64_t>(v->byte) || fine != 0) {
            causa = CausaDi(zip_file_get_error(f.get()));
            return false;
        }
        parte(v->nome, dati);
    }
    return true;
}

}  // namespace ArchivioZip
