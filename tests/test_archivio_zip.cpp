// The zip reader (ArchivioZip::Leggi) on zips made here byte by byte, whose
// one entry declares in the central directory a size that its buffer may
// not take: past any string's size (std::length_error), more than a
// bounded address space holds (std::bad_alloc), more than the entry's data
// (not read whole), and its own size (read). However the read ends, every
// entry libzip opened for it is closed: the test program's own definitions
// of zip_fopen_index and zip_fclose count the calls and hand each on to
// libzip's.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>

#include "print/archivio_zip.h"
#include "tests/figlio.h"
#include "tests/proc_support.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;

// The entries that libzip opened and closed while a test counts them;
// nullptr the rest of the time (every other test of this program).
struct Conto {
    int aperte = 0, chiuse = 0;
};
Conto* g_conto = nullptr;

// libzip's own definition of `nome`: the next one after this program's in
// the order of the dynamic symbols (libzip is linked as a shared library).
template <class Funzione>
Funzione DiLibzip(const char* nome) {
    return reinterpret_cast<Funzione>(dlsym(RTLD_NEXT, nome));
}

}  // namespace

// Every call of these two functions from the program (the engine is linked
// into it) reaches these definitions, which hand it on to libzip and count
// it while a test counts.
extern "C" zip_file_t* zip_fopen_index(zip_t* z, zip_uint64_t indice, zip_flags_t flag) {
    static const auto propria =
        DiLibzip<zip_file_t* (*)(zip_t*, zip_uint64_t, zip_flags_t)>("zip_fopen_index");
    zip_file_t* voce = propria(z, indice, flag);
    if (voce && g_conto) ++g_conto->aperte;
    return voce;
}

extern "C" int zip_fclose(zip_file_t* voce) {
    static const auto propria = DiLibzip<int (*)(zip_file_t*)>("zip_fclose");
    if (voce && g_conto) ++g_conto->chiuse;
    return propria(voce);
}

namespace {

// `n` as `byte` bytes, least significant first, as a zip writes its fields.
void Campo(std::string& s, uint64_t n, int byte) {
    for (int i = 0; i < byte; ++i) s += static_cast<char>((n >> (8 * i)) & 0xFF);
}

// The CRC-32 of `dati`, as a zip records it.
uint32_t Crc32(const std::string& dati) {
    uint32_t crc = 0xFFFFFFFF;
    for (const unsigned char c : dati) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A zip of one stored entry `nome` holding `dati`, whose central directory
// declares `dichiarati` bytes once read (in a zip64 field from 4 GB up).
std::string Zip(const std::string& nome, const std::string& dati, uint64_t dichiarati) {
    const uint32_t crc = Crc32(dati);
    std::string s;
    // The local header and the data.
    Campo(s, 0x04034b50, 4);
    Campo(s, 45, 2);    // version needed: zip64
    Campo(s, 0, 2);     // flags
    Campo(s, 0, 2);     // stored
    Campo(s, 0, 2);     // time
    Campo(s, 0x21, 2);  // date: 1 January 1980
    Campo(s, crc, 4);
    Campo(s, dati.size(), 4);
    Campo(s, dati.size(), 4);
    Campo(s, nome.size(), 2);
    Campo(s, 0, 2);
    s += nome + dati;
    // The central directory.
    const size_t directory = s.size();
    const bool zip64 = dichiarati >= 0xFFFFFFFF;
    Campo(s, 0x02014b50, 4);
    Campo(s, 45, 2);  // made by
    Campo(s, 45, 2);  // needed
    Campo(s, 0, 2);
    Campo(s, 0, 2);
    Campo(s, 0, 2);
    Campo(s, 0x21, 2);
    Campo(s, crc, 4);
    Campo(s, dati.size(), 4);
    Campo(s, zip64 ? 0xFFFFFFFF : dichiarati, 4);
    Campo(s, nome.size(), 2);
    Campo(s, zip64 ? 12 : 0, 2);  // extra field
    Campo(s, 0, 2);               // comment
    Campo(s, 0, 2);               // disk
    Campo(s, 0, 2);               // internal attributes
    Campo(s, 0, 4);               // external attributes
    Campo(s, 0, 4);               // the local header's offset
    s += nome;
    if (zip64) {
        Campo(s, 0x0001, 2);
        Campo(s, 8, 2);
        Campo(s, dichiarati, 8);
    }
    // Its end.
    const size_t fine = s.size();
    Campo(s, 0x06054b50, 4);
    Campo(s, 0, 2);
    Campo(s, 0, 2);
    Campo(s, 1, 2);
    Campo(s, 1, 2);
    Campo(s, fine - directory, 4);
    Campo(s, directory, 4);
    Campo(s, 0, 2);
    return s;
}

// The address space of this process, in bytes.
uintmax_t SpazioIndirizzi() {
    uintmax_t pagine = 0;
    std::istringstream(Prova::Proc(0, "statm").value_or("")) >> pagine;
    return pagine * uintmax_t(sysconf(_SC_PAGESIZE));
}

// Reads the zip `file` in a child, its address space bounded to 64 MB
// beyond what it holds when `limitato`: how the read ended ("read", "not
// read", or the exception), and how many entries were opened and closed.
std::string LeggiNelFiglio(const fs::path& file, bool limitato) {
    return Prova::RispostaDelFiglio([&](int) -> std::string {
        if (limitato) {
            rlimit limite{};
            getrlimit(RLIMIT_AS, &limite);
            limite.rlim_cur = rlim_t(SpazioIndirizzi() + (64 << 20));
            if (setrlimit(RLIMIT_AS, &limite) != 0) return "no bound on the address space";
        }
        Conto conto;
        g_conto = &conto;
        std::string esito;
        try {
            esito = ArchivioZip::Leggi(file, [](const std::string&, std::string&) {}) ? "read" : "not read";
        } catch (const std::length_error&) {
            esito = "length_error";
        } catch (const std::bad_alloc&) {
            esito = "bad_alloc";
        }
        g_conto = nullptr;
        return esito + ", " + std::to_string(conto.aperte) + " opened, " + std::to_string(conto.chiuse) +
               " closed";
    });
}

TEST(ArchivioZip, EveryEntryOpenedIsClosedHoweverItsReadEnds) {
    Prova::CartellaTemporanea cartella(false);
    const std::string dati = "<a/>";
    const struct {
        const char* caso;
        uint64_t dichiarati;
        bool limitato;
        const char* esito;
    } casi[] = {
        {"its own size", dati.size(), false, "read"},
        {"more than its data", 1 << 20, false, "not read"},
        {"past any string's size", uint64_t(std::string().max_size()) + 1, false, "length_error"},
        {"more than the bounded address space holds", uint64_t(1) << 30, true, "bad_alloc"},
    };
    for (const auto& c : casi) {
        if (c.limitato && !Prova::ConLimiti) continue;
        SCOPED_TRACE(c.caso);
        const fs::path file = cartella.Path() / "parte.zip";
        std::ofstream(file, std::ios::binary) << Zip("parte.xml", dati, c.dichiarati);
        EXPECT_EQ(LeggiNelFiglio(file, c.limitato), std::string(c.esito) + ", 1 opened, 1 closed");
    }
}

}  // namespace
