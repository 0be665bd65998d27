#include "print/archivio_zip.h"

#include <zip.h>

#include <memory>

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

Zip Apri(const std::filesystem::path& file) {
    int codice = 0;
    return Zip(zip_open(file.c_str(), ZIP_RDONLY, &codice));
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
    const Zip z = Apri(file);
    if (!z) return std::nullopt;
    std::vector<Voce> voci;
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i)
        if (auto v = VoceDi(z.get(), static_cast<zip_uint64_t>(i))) voci.push_back(std::move(*v));
    return voci;
}

bool Leggi(const std::filesystem::path& file,
           const std::function<void(const std::string& nome, std::string& dati)>& parte) {
    const Zip z = Apri(file);
    if (!z) return false;
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const auto v = VoceDi(z.get(), static_cast<zip_uint64_t>(i));
        if (!v) continue;
        const VoceAperta f(zip_fopen_index(z.get(), static_cast<zip_uint64_t>(i), 0));
        if (!f) return false;
        std::string dati(v->byte, '\0');
        // Read to its end, where libzip compares the CRC.
        const zip_int64_t letti = v->byte ? zip_fread(f.get(), dati.data(), v->byte) : 0;
        char oltre;
        const zip_int64_t fine = zip_fread(f.get(), &oltre, 1);
        if (letti != static_cast<zip_int64_t>(v->byte) || fine != 0) return false;
        parte(v->nome, dati);
    }
    return true;
}

}  // namespace ArchivioZip
