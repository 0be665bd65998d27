// A call that fails once as the workbook library writes a part of the
// workbook: for each part, each of the calls the library writes, flushes
// and closes a part with (fwrite, fputs, fputc, fprintf, fflush, fclose),
// the first and the last of that call on that part fail as a disk, the
// memory or a fault injector fail them: nothing written, or half of it
// (fwrite); the stream's buffer kept, or lost (fflush); the stream left
// open (fclose); the stream's error flag set as the C library sets it, or
// kept beside the stream as a fault injector keeps it and answered through
// ferror. The library checks none of those calls. Where the program keeps
// the parts in memory, the export then says that a part kept in memory
// could not be written whole; where the parts go through the library's own
// temporary files, whose streams the program never sees, that a part the
// temporary files could not hold whole, or, where the call that failed
// lost nothing, the workbook is whole. Either way nothing is left in
// Report/ or in the session folder, and the next export is whole.
//
// The calls fail in definitions of this test program that every call of
// the process reaches ahead of the C library's, and that hand each on to
// it while no export is watched: the program's in-memory parts are known as
// it opens them (fopencookie), the library's own temporary files as the
// library opens them (fdopen, tmpfile); other streams (the zip, the
// workbook read back) are opened for reading or with fopen, and pass.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdio_ext.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/causa.h"
#include "common/messaggi.h"
#include "common/stringhe.h"
#include "probe/probe.h"
#include "spreadsheet/esportazione.h"
#include "tests/esportazione_support.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;

// The calls on a part that are made to fail, in the order of their counts.
enum Chiamata { Fwrite, Fputs, Fputc, Fprintf, Fflush, Fclose, Chiamate };
constexpr const char* NomiChiamate[Chiamate] = {"fwrite", "fputs", "fputc", "fprintf", "fflush", "fclose"};

// The one call that fails: the `ennesima` call `chiamata` (from 1) on the
// part opened `parte`-th (from 0) in the export.
struct Guasto {
    size_t parte = 0;
    Chiamata chiamata = Fwrite;
    int ennesima = 1;
    bool meta = false;          // fwrite: half of it written; fflush: the buffer lost
    bool segnoProprio = true;  // the stream's own error flag, else one kept beside the stream
};

// What the definitions below watch while an export is watched: the parts
// opened in order, the calls of each kind on each, the call to fail,
// whether it failed and the bytes it did not write; at any time, the
// streams whose error flag is kept beside them, and those whose close
// failed and that no one has closed since.
struct Osservazione {
    std::mutex m;
    std::map<FILE*, size_t> parti;
    std::vector<std::array<int, Chiamate>> conti;
    std::optional<Guasto> guasto;
    bool fallita = false;
    size_t persi = 0;
    std::set<FILE*> segnati;
    std::vector<FILE*> lasciate;
};
Osservazione g_o;
std::atomic<bool> g_osserva{false};
std::atomic<bool> g_segnati{false};

template <class Funzione>
Funzione DellaLibreriaC(const char* nome) {
    return reinterpret_cast<Funzione>(dlsym(RTLD_NEXT, nome));
}

// A stream opened: a part when it is opened for writing while an export is
// watched.
void Aperto(FILE* f, const char* modo) {
    if (!f || !g_osserva.load() || modo[0] != 'w') return;
    const std::lock_guard l(g_o.m);
    g_o.parti[f] = g_o.conti.size();
    g_o.conti.push_back({});
}

// The call `c` on `f`, counted where `f` is a part: the failure to make
// where it is the call to fail.
const Guasto* Fallisce(FILE* f, Chiamata c) {
    if (!g_osserva.load()) return nullptr;
    const std::lock_guard l(g_o.m);
    const auto it = g_o.parti.find(f);
    if (it == g_o.parti.end()) return nullptr;
    const int n = ++g_o.conti[it->second][c];
    const auto& g = g_o.guasto;
    if (!g || g->parte != it->second || g->chiamata != c || g->ennesima != n) return nullptr;
    g_o.fallita = true;
    return &*g;
}

// A call on `f` that failed, `persi` bytes not written: its error number
// and the stream's error flag.
void Segna(FILE* f, const Guasto& g, size_t persi) {
    const std::lock_guard l(g_o.m);
    g_o.persi = persi;
    if (g.segnoProprio) {
        f->_flags |= _IO_ERR_SEEN;
    } else {
        g_o.segnati.insert(f);
        g_segnati = true;
    }
    errno = EIO;
}

// A formatted write of `formato` on `f`: failed where it is the call to
// fail, else handed on to `scrivi`.
template <class Scrivi>
int Formattata(FILE* f, const char* formato, va_list argomenti, Scrivi scrivi) {
    const Guasto* g = Fallisce(f, Fprintf);
    if (!g) return scrivi(argomenti);
    Segna(f, *g, static_cast<size_t>(std::vsnprintf(nullptr, 0, formato, argomenti)));
    return -1;
}

// A stream closed: nothing of it kept any more.
void Chiuso(FILE* f) {
    if (!g_osserva.load() && !g_segnati.load()) return;
    const std::lock_guard l(g_o.m);
    g_o.segnati.erase(f);
    g_o.parti.erase(f);
    std::erase(g_o.lasciate, f);
}

}  // namespace

extern "C" {

int __fprintf_chk(FILE* f, int livello, const char* formato, ...);
int __vfprintf_chk(FILE* f, int livello, const char* formato, va_list argomenti);

FILE* fopencookie(void* cookie, const char* modo, cookie_io_functions_t funzioni) noexcept {
    static const auto propria = DellaLibreriaC<FILE* (*)(void*, const char*, cookie_io_functions_t)>("fopencookie");
    FILE* f = propria(cookie, modo, funzioni);
    Aperto(f, modo);
    return f;
}

FILE* fdopen(int fd, const char* modo) noexcept {
    static const auto propria = DellaLibreriaC<FILE* (*)(int, const char*)>("fdopen");
    FILE* f = propria(fd, modo);
    Aperto(f, modo);
    return f;
}

FILE* tmpfile() {
    static const auto propria = DellaLibreriaC<FILE* (*)()>("tmpfile");
    FILE* f = propria();
    Aperto(f, "w+");
    return f;
}

size_t fwrite(const void* dati, size_t dimensione, size_t n, FILE* f) {
    static const auto propria = DellaLibreriaC<size_t (*)(const void*, size_t, size_t, FILE*)>("fwrite");
    const Guasto* g = Fallisce(f, Fwrite);
    if (!g) return propria(dati, dimensione, n, f);
    const size_t scritti = g->meta ? propria(dati, dimensione, n / 2, f) : 0;
    Segna(f, *g, (n - scritti) * dimensione);
    return scritti;
}

int fputs(const char* testo, FILE* f) {
    static const auto propria = DellaLibreriaC<int (*)(const char*, FILE*)>("fputs");
    const Guasto* g = Fallisce(f, Fputs);
    if (!g) return propria(testo, f);
    Segna(f, *g, std::strlen(testo));
    return EOF;
}

int fputc(int c, FILE* f) {
    static const auto propria = DellaLibreriaC<int (*)(int, FILE*)>("fputc");
    const Guasto* g = Fallisce(f, Fputc);
    if (!g) return propria(c, f);
    Segna(f, *g, 1);
    return EOF;
}

int fprintf(FILE* f, const char* formato, ...) {
    static const auto propria = DellaLibreriaC<int (*)(FILE*, const char*, va_list)>("vfprintf");
    va_list argomenti;
    va_start(argomenti, formato);
    const int r = Formattata(f, formato, argomenti, [&](va_list a) { return propria(f, formato, a); });
    va_end(argomenti);
    return r;
}

int __fprintf_chk(FILE* f, int livello, const char* formato, ...) {
    va_list argomenti;
    va_start(argomenti, formato);
    const int r =
        Formattata(f, formato, argomenti, [&](va_list a) { return __vfprintf_chk(f, livello, formato, a); });
    va_end(argomenti);
    return r;
}

int fflush(FILE* f) {
    static const auto propria = DellaLibreriaC<int (*)(FILE*)>("fflush");
    const Guasto* g = f ? Fallisce(f, Fflush) : nullptr;
    if (!g) return propria(f);
    // Its buffer lost, as where the disk failed the write: else kept, and
    // written with the next write or rewind.
    const size_t persi = g->meta ? __fpending(f) : 0;
    if (g->meta) __fpurge(f);
    Segna(f, *g, persi);
    return EOF;
}

int fclose(FILE* f) {
    static const auto propria = DellaLibreriaC<int (*)(FILE*)>("fclose");
    if (Fallisce(f, Fclose)) {
        // Left open, as a fault injector leaves a stream whose close it fails.
        const std::lock_guard l(g_o.m);
        g_o.persi = 0;
        g_o.lasciate.push_back(f);
        errno = EIO;
        return EOF;
    }
    Chiuso(f);
    return propria(f);
}

int ferror(FILE* f) noexcept {
    static const auto propria = DellaLibreriaC<int (*)(FILE*)>("ferror");
    if (g_segnati.load()) {
        const std::lock_guard l(g_o.m);
        if (g_o.segnati.count(f)) return 1;
    }
    return propria(f);
}

void clearerr(FILE* f) noexcept {
    static const auto propria = DellaLibreriaC<void (*)(FILE*)>("clearerr");
    if (g_segnati.load()) {
        const std::lock_guard l(g_o.m);
        g_o.segnati.erase(f);
    }
    propria(f);
}

}  // extern "C"

namespace {

// Watches the export that follows, `guasto` to fail if given.
void Osserva(const std::optional<Guasto>& guasto) {
    const std::lock_guard l(g_o.m);
    g_o.parti.clear();
    g_o.conti.clear();
    g_o.guasto = guasto;
    g_o.fallita = false;
    g_o.persi = 0;
    g_osserva = true;
}

// What the watched export did: the calls on each part, whether the call to
// fail failed, and the bytes it did not write.
struct Osservata {
    std::vector<std::array<int, Chiamate>> conti;
    bool fallita = false;
    size_t persi = 0;
};

// Ends the watch: the streams whose close failed and that no one closed
// since (the library's own) are closed, no error flag is kept any more.
Osservata Ferma() {
    g_osserva = false;
    Osservata o;
    std::vector<FILE*> lasciate;
    {
        const std::lock_guard l(g_o.m);
        o = {g_o.conti, g_o.fallita, g_o.persi};
        lasciate.swap(g_o.lasciate);
        g_o.parti.clear();
        g_o.guasto.reset();
    }
    for (FILE* f : lasciate) std::fclose(f);
    const std::lock_guard l(g_o.m);
    g_o.segnati.clear();
    g_segnati = false;
    return o;
}

// A sheet of a few models: texts, numbers, a failed model.
std::vector<Esportazione::Foglio> Fogli() {
    Esportazione::Foglio f;
    f.nome = "Raffreddamento";
    f.modelli = {"QXA 50", "QXA 150", "QXA 250"};
    f.falliti = {false, true, false};
    f.righe.push_back({4, "Potenza frigorifera", "kW", {"12.5", "", "41.25"}});
    f.righe.push_back({4, "Perdita di carico", "kPa", {"<5", std::nullopt, "7"}});
    f.righe.push_back({5, "Dimensioni", "mm", {"2500 x 1100 x 1800", "", "3100 x 1100 x 1800"}});
    return {f};
}

// The names of the entries of a zip, in its order.
std::vector<std::string> Nomi(const fs::path& file) {
    std::vector<std::string> nomi;
    int codice = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_RDONLY, &codice);
    if (!z) return nomi;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        nomi.push_back(zip_get_name(z, static_cast<zip_uint64_t>(i), 0));
    zip_discard(z);
    return nomi;
}

// The names in a folder.
std::set<std::string> Contenuto(const fs::path& cartella) {
    std::set<std::string> nomi;
    for (const auto& e : fs::directory_iterator(cartella)) nomi.insert(e.path().filename().string());
    return nomi;
}

// An export of Fogli() as `file`: "intero" (the workbook whole, every part
// as `attese`), "rotto" and its parts, else the failure's text; then
// "lasciato …" for each file it left in Report/ or in the session folder.
std::string Esito(const fs::path& file, const std::map<std::string, long long>& attese) {
    const fs::path sessione = Causa::CartellaDiSessione();
    const std::set<std::string> prima = Contenuto(sessione);
    std::string testo;
    fs::path scritto;
    try {
        scritto = Esportazione::ScriviCartella(Fogli(), file.string());
        const auto parti = ProvaEsportazione::Parti(scritto);
        testo = parti == attese ? "intero" : "rotto";
        if (parti != attese)
            for (const auto& [nome, byte] : parti) testo += " " + nome + ":" + std::to_string(byte);
    } catch (const std::exception& e) {
        testo = e.what();
    }
    for (const auto& nome : Contenuto(file.parent_path()))
        if (nome != scritto.filename()) testo += "\nlasciato " + nome;
    for (const auto& nome : Contenuto(sessione))
        if (!prima.count(nome)) testo += "\nlasciato nella sessione " + nome;
    if (!scritto.empty()) fs::remove(scritto);
    return testo;
}

// Every call to fail in an export whose parts (in their order) saw `conti`
// calls of each kind: the first and the last of each kind on each part,
// each way it fails.
std::vector<Guasto> Guasti(const std::vector<std::array<int, Chiamate>>& conti) {
    std::vector<Guasto> guasti;
    for (size_t k = 0; k < conti.size(); ++k)
        for (int c = 0; c < Chiamate; ++c) {
            if (conti[k][c] == 0) continue;
            for (int ennesima : std::set<int>{1, conti[k][c]})
                for (bool meta : {false, true}) {
                    if (meta && c != Fwrite && c != Fflush) continue;
                    for (bool segnoProprio : {true, false})
                        if (segnoProprio || c != Fclose) guasti.push_back({k, Chiamata(c), ennesima, meta, segnoProprio});
                }
        }
    return guasti;
}

// A call to fail in words, `n` calls of its kind on its part `parte`.
std::string Descrizione(const Guasto& g, const std::string& parte, int n) {
    std::string testo = parte + ", " + NomiChiamate[g.chiamata] + " " + std::to_string(g.ennesima) + " of " +
                        std::to_string(n);
    if (g.chiamata == Fwrite) testo += g.meta ? ", half written" : ", nothing written";
    if (g.chiamata == Fflush) testo += g.meta ? ", its buffer lost" : ", its buffer kept";
    if (g.chiamata == Fclose) return testo + ", the stream left open";
    return testo + (g.segnoProprio ? ", the stream's error flag" : ", an error flag kept beside the stream");
}

// Where the library writes the parts: where the program keeps them in
// memory, or in the library's own temporary files (as where its calls do
// not reach the program's lxw_tmpfile; Esportazione::PartiAllaLibreria).
struct Via {
    const char* nome;
    int allaLibreria;
};
constexpr Via Vie[] = {{"parts kept in memory", 0}, {"parts in the library's own temporary files", 1}};

// The parts go where the program keeps them once the test is over.
struct PartiInMemoriaAllaFine {
    ~PartiInMemoriaAllaFine() { Esportazione::PartiAllaLibreria(0); }
};

TEST(CartellaParti, ACallOnAPartThatFailsOnceEndsTheExportInWordsWithNothingLeft) {
    Prova::CartellaTemporanea cartella;
    Sonda::CaricaTestiItaliani();
    const PartiInMemoriaAllaFine allaFine;
    const fs::path file = cartella.Path() / "Report" / "QXA-05-03-2013-14-07-09.xlsx";
    const fs::path sessione = Causa::CartellaDiSessione();
    const std::string inMemoria =
        Causa::Frase(Messaggi::CartellaNonScritta, file, Stringa(Messaggi::ParteInMemoria));
    const std::string neiTemporanei = Causa::Frase(
        Messaggi::CartellaNonScritta, file, Stringa(Messaggi::ParteTemporanea) + " " + sessione.string());
    ASSERT_FALSE(Stringa(Messaggi::ParteInMemoria).empty());
    for (const Via& via : Vie) {
        SCOPED_TRACE(via.nome);
        Esportazione::PartiAllaLibreria(via.allaLibreria);
        // The parts as an export with nothing failing writes them, and the
        // calls on each: each part written, flushed once and closed once;
        // where the parts are the library's own, a copy of the workbook is
        // written as well, to compare it with.
        Osserva(std::nullopt);
        const fs::path scritto = Esportazione::ScriviCartella(Fogli(), file.string());
        Osservata libera = Ferma();
        const auto attese = ProvaEsportazione::Parti(scritto);
        const auto nomi = Nomi(scritto);
        fs::remove(scritto);
        ASSERT_GE(nomi.size(), 9u);
        ASSERT_EQ(libera.conti.size(), nomi.size() * (via.allaLibreria ? 2 : 1));
        libera.conti.resize(nomi.size());
        for (size_t k = 0; k < nomi.size(); ++k) {
            const auto& c = libera.conti[k];
            EXPECT_GT(c[Fwrite] + c[Fputs] + c[Fputc] + c[Fprintf], 0) << nomi[k];
            EXPECT_EQ(c[Fflush], 1) << nomi[k];
            EXPECT_EQ(c[Fclose], 1) << nomi[k];
        }
        const auto guasti = Guasti(libera.conti);
        for (const Guasto& g : guasti) {
            SCOPED_TRACE(Descrizione(g, nomi[g.parte], libera.conti[g.parte][g.chiamata]));
            Osserva(g);
            const std::string esito = Esito(file, attese);
            const Osservata o = Ferma();
            ASSERT_TRUE(o.fallita);
            // Where the call that failed lost nothing of a part of the
            // library's own, the workbook is whole.
            EXPECT_EQ(esito, via.allaLibreria == 0 ? inMemoria
                             : o.persi > 0         ? neiTemporanei
                                                   : "intero");
            EXPECT_EQ(Esito(file, attese), "intero");
        }
        std::cout << via.nome << ": " << guasti.size() << " calls made to fail\n";
    }
}

}  // namespace
