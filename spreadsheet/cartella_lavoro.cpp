// The workbook of the export: one sheet per enabled mode, named after the
// mode's caption on the main window; "Nome" in A1 and "Unità di Misura" in B2;
// the rows from row 3 (caption in column A, unit in B); one centred column per
// model from C, its name in row 1, its values below: a value that reads as a
// number in the regional format is a number shown "#0.#0", any other text
// stays text, an empty value an empty cell. A model whose computation failed
// in the mode carries string 900 in row 2 and, in commercial mode, no
// performance figures.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <new>
#include <pugixml.hpp>
#include <set>
#include <system_error>
#include <tuple>
#include <utility>

#include "common/AccessoTecnico.h"
#include "common/ElencoFamiglie.h"
#include "common/ElencoModelli.h"
#include "common/SelezioneCorrente.h"
#include "common/causa.h"
#include "common/codici.h"
#include "common/controlli.h"
#include "common/copia_intera.h"
#include "common/messaggi.h"
#include "common/number_format.h"
#include "common/posa.h"
#include "common/program_folder.h"
#include "common/segnali.h"
#include "common/stringhe.h"
#include "common/testo_xml.h"
#include "data/connessioni.h"
#include "data/db.h"
#include "data/error_log.h"
#include "print/archivio_zip.h"
#include "print/stampa.h"
#include "print/stampa_word.h"
#include "shell/shell.h"
#include "spreadsheet/esportazione.h"

namespace Esportazione {

namespace fs = std::filesystem;

namespace {

// The rows of one model in one mode, by group and position.
struct RigaTabella {
    int gruppo;
    std::string descrizione, unita;
    std::optional<std::string> valore;
};

std::vector<RigaTabella> RigheModello(Db::Database& db, const char* tabella, const std::string& modello) {
    auto rs = db.OpenRecordset("SELECT * FROM " + Db::QuoteIdentifier(tabella) +
                                   " WHERE \"Macchina\" = ? ORDER BY \"Gruppo\", \"Indice\", rowid",
                               {modello});
    std::vector<RigaTabella> out;
    for (; !rs.Fine(); rs.MoveNext()) {
        const Variant& v = rs.Field("ValoreMin");
        out.push_back({static_cast<int>(rs.Field("Gruppo").AsLong()), rs.Field("Descrizione").AsText(),
                       rs.Field("UnitaMis").AsText(), v.IsNull() ? std::nullopt : std::optional(v.AsText())});
    }
    return out;
}

// The width of a text in characters (UTF-8).
size_t Caratteri(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

double Larghezza(size_t caratteri) { return std::min<double>(double(caratteri) * 1.1 + 2, 80); }

// Formats of the workbook.
struct Formati {
    lxw_format *grassetto, *nome, *testo, *numero;
    explicit Formati(lxw_workbook* wb) {
        grassetto = workbook_add_format(wb);
        format_set_bold(grassetto);
        nome = workbook_add_format(wb);
        format_set_bold(nome);
        format_set_align(nome, LXW_ALIGN_CENTER);
        testo = workbook_add_format(wb);
        format_set_align(testo, LXW_ALIGN_CENTER);
        numero = workbook_add_format(wb);
        format_set_align(numero, LXW_ALIGN_CENTER);
        format_set_num_format(numero, "#0.#0");
    }
};

// A failure of the library while the workbook is made, said by ScriviCartella.
struct ErroreLibreria {
    lxw_error codice;
};

void Controlla(lxw_error e) {
    if (e != LXW_NO_ERROR) throw ErroreLibreria{e};
}

// A workbook that cannot be written: "Impossibile scrivere il foglio di
// calcolo" (Messaggi::CartellaNonScritta), the workbook and the cause, a
// string of the catalogue and what follows it.
Causa::Fallimento NonScritta(const fs::path& file, int parole, std::string aggiunta = {}) {
    return Causa::Fallimento(Messaggi::CartellaNonScritta, file, Causa::Operazione::Scrittura, parole,
                             std::move(aggiunta));
}
// The same for a failure of the system as the workbook was written or read
// back.
Causa::Fallimento NonScritta(const fs::path& file, const std::error_code& sistema,
                             Causa::Operazione operazione) {
    return Causa::Fallimento(Messaggi::CartellaNonScritta, file, operazione, sistema);
}

// A failure of the library in words: memory, else the library's answer by
// its number, its own text kept as the detail.
Causa::Fallimento DellaLibreria(const fs::path& file, lxw_error e) {
    if (e == LXW_ERROR_MEMORY_MALLOC_FAILED) return NonScritta(file, Messaggi::Memoria);
    Causa::Fallimento f =
        NonScritta(file, Messaggi::RispostaDellaLibreria, std::to_string(static_cast<int>(e)));
    f.ConDettaglio(lxw_strerror(e));
    return f;
}

// The session folder `cartella`, which the workbook's comparison copy goes
// into, that cannot take it: its cause (a full disk).
Causa::Fallimento SessioneNonScritta(const fs::path& cartella, const std::error_code& sistema,
                                     Causa::Operazione operazione) {
    return Causa::Fallimento(Messaggi::SessioneNonScritta, cartella, operazione, sistema);
}

// Every text of a cell as XML can hold it. The library does not check the
// copy it makes of each text (lxw_get_sst_index): where memory runs out at
// that moment it reads the copy it did not get and the process ends. So
// memory for the call is had first, a block as large as the text and room
// for the library's own entries, and given back just before it; where it
// cannot be had the export ends as memory that ran out, in words.
void ScriviTesto(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, const std::string& testo,
                 lxw_format* formato) {
    const std::string valido = TestoXml::Valido(testo);
    void* spazio = std::malloc(valido.size() + 1 + 64 * 1024);
    if (!spazio) throw std::bad_alloc();
    std::free(spazio);
    Controlla(worksheet_write_string(ws, row, col, valido.c_str(), formato));
}

void ScriviFoglio(lxw_workbook* wb, const Formati& f, const Foglio& foglio) {
    const std::string nomeFoglio = TestoXml::Valido(foglio.nome);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nomeFoglio.c_str());
    if (!ws) {
        // A name the library refuses, else its memory.
        const lxw_error e = workbook_validate_sheet_name(wb, nomeFoglio.c_str());
        throw ErroreLibreria{e != LXW_NO_ERROR ? e : LXW_ERROR_MEMORY_MALLOC_FAILED};
    }
    // Printed across, one page wide.
    worksheet_set_landscape(ws);
    worksheet_fit_to_pages(ws, 1, 0);
    const std::string nome = "Nome";
    const std::string unita = "Unit\u00e0 di Misura";
    ScriviTesto(ws, 0, 0, nome, f.grassetto);
    ScriviTesto(ws, 1, 1, unita, f.grassetto);
    size_t largA = Caratteri(nome), largB = Caratteri(unita);
    for (size_t r = 0; r < foglio.righe.size(); ++r) {
        const auto& riga = foglio.righe[r];
        const lxw_row_t row = static_cast<lxw_row_t>(r + 2);
        ScriviTesto(ws, row, 0, riga.descrizione, f.grassetto);
        if (!riga.unita.empty()) ScriviTesto(ws, row, 1, riga.unita, nullptr);
        largA = std::max(largA, Caratteri(riga.descrizione));
        largB = std::max(largB, Caratteri(riga.unita));
    }
    worksheet_set_column(ws, 0, 0, Larghezza(largA), nullptr);
    worksheet_set_column(ws, 1, 1, Larghezza(largB), nullptr);
    const std::string fallito = Stringa(Mod_main::StringaCalcoloImpossibile);
    for (size_t m = 0; m < foglio.modelli.size(); ++m) {
        Segnali::FermaSeChiesta();
        const lxw_col_t col = static_cast<lxw_col_t>(m + 2);
        size_t larg = Caratteri(foglio.modelli[m]);
        ScriviTesto(ws, 0, col, foglio.modelli[m], f.nome);
        if (foglio.falliti[m]) {
            ScriviTesto(ws, 1, col, fallito, f.testo);
            larg = std::max(larg, Caratteri(fallito));
        }
        for (size_t r = 0; r < foglio.righe.size(); ++r) {
            const auto& v = foglio.righe[r].valori[m];
            if (!v || v->empty()) continue;
            const lxw_row_t row = static_cast<lxw_row_t>(r + 2);
            double numero = 0;
            if (FormatoNumeri::LeggiRegionale(*v, numero))
                Controlla(worksheet_write_number(ws, row, col, numero, f.numero));
            else
                ScriviTesto(ws, row, col, *v, f.testo);
            larg = std::max(larg, Caratteri(*v));
        }
        // The whole column centred; its cells carry their own centred formats.
        worksheet_set_column(ws, col, col, Larghezza(larg), f.testo);
    }
}

// Where the library writes the partial file: through the descriptor of the
// file made for it, held open until the workbook is closed, so that the
// file the library opens is that one even where an end has removed its name
// meanwhile (nothing is then left, whenever the library opens it); the
// file's name where the process cannot name its descriptors. A file made
// only for the program's own use (Togli) loses its name as well at the end.
class Scrittura {
  public:
    enum Fine { Tieni, Togli };
    Scrittura(int fd, const fs::path& provvisorio, Fine fine = Tieni)
        : fd_(fd), provvisorio_(fine == Togli ? provvisorio : fs::path()) {
        const std::string descrittore = "/proc/self/fd/" + std::to_string(fd);
        percorso_ = ::access(descrittore.c_str(), W_OK) == 0 ? descrittore : provvisorio.string();
    }
    ~Scrittura() {
        ::close(fd_);
        std::error_code ec;
        if (!provvisorio_.empty()) fs::remove(provvisorio_, ec);
    }
    Scrittura(const Scrittura&) = delete;
    Scrittura& operator=(const Scrittura&) = delete;
    const std::string& Percorso() const { return percorso_; }

  private:
    int fd_;
    fs::path provvisorio_;
    std::string percorso_;
};

// The parts of the workbook that the library asked of lxw_tmpfile (below)
// while it is closed on this thread: how many it asked for, the sizes of
// those the program kept once the library closed them, those it has not
// closed, whether memory could not hold one, and whether the stream of one
// failed.
struct Parte;
struct Parti {
    int chieste = 0;
    std::vector<uint64_t> tenute;
    std::vector<Parte*> aperte;
    bool senzaMemoria = false;
    bool fallita = false;
};
thread_local Parti* g_parti = nullptr;

// Every how many parts one goes to the library's own temporary files
// (PartiAllaLibreria; 0: none).
std::atomic<int> g_allaLibreria{0};

// The library's own lxw_tmpfile, a temporary file in `tmpdir`: the
// definition after the program's in the order of the dynamic symbols.
FILE* TemporaneoDellaLibreria(char* tmpdir) {
    using Funzione = FILE* (*)(char*);
    static const auto propria = reinterpret_cast<Funzione>(dlsym(RTLD_NEXT, "lxw_tmpfile"));
    return propria ? propria(tmpdir) : nullptr;
}

// One part as the library writes it and reads it back: its bytes, the
// stream's position, and whether the library has rewound it to copy it into
// the zip.
struct Parte {
    std::string dati;
    size_t posizione = 0;
    Parti* parti = nullptr;
    FILE* file = nullptr;
    bool riavvolta = false;
};

ssize_t LeggiParte(void* c, char* buf, size_t n) {
    auto& p = *static_cast<Parte*>(c);
    if (p.posizione >= p.dati.size()) return 0;
    const size_t k = std::min(n, p.dati.size() - p.posizione);
    std::memcpy(buf, p.dati.data() + p.posizione, k);
    p.posizione += k;
    return static_cast<ssize_t>(k);
}

ssize_t ScriviParte(void* c, const char* buf, size_t n) {
    auto& p = *static_cast<Parte*>(c);
    try {
        if (p.posizione + n > p.dati.size()) p.dati.resize(p.posizione + n);
    } catch (const std::bad_alloc&) {
        if (p.parti) p.parti->senzaMemoria = true;
        errno = ENOMEM;
        return -1;
    }
    std::memcpy(p.dati.data() + p.posizione, buf, n);
    p.posizione += n;
    return static_cast<ssize_t>(n);
}

int CercaParte(void* c, off64_t* dove, int da) {
    auto& p = *static_cast<Parte*>(c);
    // The library writes a part without checking a write, then rewinds it
    // to copy it into the zip, and the rewind clears the stream's error
    // flag right after this call: a write of the part that failed (in the
    // C library, which sets the flag, or before it, where the flag is kept
    // beside the stream by whatever failed it and answered through ferror's
    // ordinary call) is taken here.
    if (p.parti && std::ferror(p.file)) p.parti->fallita = true;
    const off64_t base = da == SEEK_SET ? 0 : da == SEEK_CUR ? off64_t(p.posizione) : off64_t(p.dati.size());
    if (base + *dove < 0) {
        errno = EINVAL;
        return -1;
    }
    p.posizione = static_cast<size_t>(base + *dove);
    *dove = base + *dove;
    if (p.posizione == 0) p.riavvolta = true;
    return 0;
}

int ChiudiParte(void* c) {
    const Parte* p = static_cast<Parte*>(c);
    if (p->parti) {
        std::erase(p->parti->aperte, p);
        // Closed before it was rewound, it never went into the zip whole.
        if (!p->riavvolta) p->parti->fallita = true;
        try {
            p->parti->tenute.push_back(p->dati.size());
        } catch (const std::bad_alloc&) {
            p->parti->senzaMemoria = true;
        }
    }
    delete p;
    return 0;
}

}  // namespace

}  // namespace Esportazione

// Where the library writes each part of the workbook (the sheets, the shared
// strings, the styles, the content types ...) before copying it into the
// zip: its own definition writes a temporary file and never checks those
// writes, so that a part the disk could not take went into the workbook
// empty or cut, and the close said nothing. This definition of the
// program's, which the library's calls reach ahead of its own (it calls
// the function through its dynamic symbols; the library has no way of its
// own to keep its parts in memory), keeps each part in memory instead: the
// library closes each part before it makes the next, so one part at a time
// is held, a few megabytes for thousands of models. A part memory cannot
// hold, and a part whose stream failed as the library wrote, flushed,
// rewound or closed it (none of which it checks), are told to the closing
// workbook (Chiudi). Where the library's own calls do not reach this
// definition (a library linked with its calls bound within it, or built
// with its symbols hidden), its parts go to its own temporary files, whose
// streams the program never sees: the workbook is then read back and
// written once more before it is put into place (ScriviCartella).
extern "C" FILE* lxw_tmpfile(char* tmpdir) {
    using namespace Esportazione;
    if (g_parti) {
        const int ogni = g_allaLibreria.load(std::memory_order_relaxed);
        if (ogni > 0 && ++g_parti->chieste % ogni == 0) return TemporaneoDellaLibreria(tmpdir);
    }
    Parte* p = new (std::nothrow) Parte;
    FILE* f = p ? fopencookie(p, "w+", {LeggiParte, ScriviParte, CercaParte, ChiudiParte}) : nullptr;
    if (!f) {
        delete p;
        if (g_parti) g_parti->senzaMemoria = true;
        return nullptr;
    }
    p->file = f;
    if (g_parti) {
        try {
            g_parti->aperte.push_back(p);
        } catch (const std::bad_alloc&) {
            std::fclose(f);
            g_parti->senzaMemoria = true;
            return nullptr;
        }
        p->parti = g_parti;
    }
    return f;
}

namespace Esportazione {

namespace {

// How the entries of a written workbook compare with the parts the program
// kept: each a part kept, of its size; as many as the parts kept, not all of
// their sizes (a part did not go into the zip as it was kept); others (parts
// of the library's own temporary files, or a zip whose central directory
// cannot be read).
enum class Confronto { Tenute, Diverse, Altre };

// The entries of the written workbook `file` beside the sizes of the parts
// the program kept (the zip's central directory alone is read).
Confronto Confronta(const fs::path& file, std::vector<uint64_t> tenute) {
    const auto voci = ArchivioZip::Voci(file);
    if (!voci || voci->size() > tenute.size()) return Confronto::Altre;
    std::vector<uint64_t> byte;
    for (const auto& v : *voci) byte.push_back(v.byte);
    std::sort(byte.begin(), byte.end());
    std::sort(tenute.begin(), tenute.end());
    return byte == tenute ? Confronto::Tenute : Confronto::Diverse;
}

// The library's answer on closing, with the system's error number of its
// thread, the parts it made, and how the entries of the workbook written
// compare with the parts the program kept.
struct Chiusura {
    lxw_error esito = LXW_NO_ERROR;
    int sistema = 0;
    Parti parti;
    Confronto confronto = Confronto::Altre;
};

// Closes the workbook that the library writes into `file`. The zip is
// compared with the parts on the closing thread, which has just written it
// (on the waiting one, right after, its first read took some milliseconds).
Chiusura Chiudi(lxw_workbook* wb, const std::string& file) {
    Chiusura c;
    g_parti = &c.parti;
    errno = 0;
    c.esito = workbook_close(wb);
    c.sistema = errno;
    g_parti = nullptr;
    // The parts the library left open: where it gave up the workbook, or
    // where its close of a part failed (a close that fails may leave the
    // stream open, the part then told as failed). Each is let go of this
    // closing and closed once.
    const std::vector<Parte*> aperte = std::exchange(c.parti.aperte, {});
    if (!aperte.empty() && c.esito == LXW_NO_ERROR) c.parti.fallita = true;
    for (Parte* p : aperte) {
        p->parti = nullptr;
        std::fclose(p->file);
    }
    if (c.esito == LXW_NO_ERROR && !c.parti.senzaMemoria && !c.parti.fallita)
        c.confronto = Confronta(file, c.parti.tenute);
    return c;
}

// Model columns below which a workbook is written on the calling thread:
// the library writes about 25 of them a millisecond, so such a workbook is
// written in a few tens of milliseconds at most, well within what the end allows,
// and a thread of its own would cost it more than it saves.
constexpr size_t ColonneSulPosto = 500;

// Closes the workbook, which is when the library writes the whole file: a
// workbook of `colonne` model columns from ColonneSulPosto up on a thread
// of its own while this one asks for the end every few milliseconds, so
// the end of the program does not wait for a large workbook. Where the end
// comes back, Segnali::Interrotto leaves once the writing is over (the
// future's end waits for it).
Chiusura ChiudiAttendendo(lxw_workbook* wb, const std::string& file, size_t colonne) {
    if (colonne < ColonneSulPosto) return Chiudi(wb, file);
    std::future<Chiusura> chiusura;
    try {
        chiusura = std::async(std::launch::async, Chiudi, wb, file);
    } catch (const std::system_error&) {
        return Chiudi(wb, file);
    }
    while (chiusura.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) Segnali::FermaSeChiesta();
    return chiusura.get();
}

// Whether the written workbook `file` is whole: every entry read whole and
// well-formed XML, and every part that its content types and its
// relationships name there. Memory that cannot hold a part read back
// raises std::bad_alloc; a read of the file that the system fails gives
// its error (`letturaFallita`).
bool Intera(const fs::path& file, std::error_code& letturaFallita) {
    std::set<std::string> nomi, nominate{"[Content_Types].xml", "_rels/.rels"};
    bool formate = true;
    const bool letta = ArchivioZip::Leggi(
        file,
        [&](const std::string& nome, std::string& dati) {
            nomi.insert(nome);
            pugi::xml_document d;
            const pugi::xml_parse_result letto =
                d.load_buffer_inplace(dati.data(), dati.size(), pugi::parse_minimal);
            if (letto.status == pugi::status_out_of_memory) throw std::bad_alloc();
            if (!letto) {
                formate = false;
                return;
            }
            if (nome == "[Content_Types].xml") {
                for (const auto& o : d.child("Types").children("Override"))
                    nominate.insert(fs::path(o.attribute("PartName").value()).relative_path().string());
            } else if (const fs::path p(nome);
                       nome.ends_with(".rels") && p.parent_path().filename() == "_rels") {
                // A target is relative to the folder of the part the relationships are of.
                const fs::path base = p.parent_path().parent_path();
                for (const auto& r : d.child("Relationships").children("Relationship")) {
                    if (std::string_view(r.attribute("TargetMode").value()) == "External") continue;
                    const fs::path bersaglio(r.attribute("Target").value());
                    nominate.insert((bersaglio.is_absolute() ? bersaglio.relative_path()
                                                             : (base / bersaglio).lexically_normal())
                                        .string());
                }
            }
        },
        letturaFallita);
    return letta && formate && std::includes(nomi.begin(), nomi.end(), nominate.begin(), nominate.end());
}

// A workbook a part of which the library kept in its own temporary files in
// `cartella` is not whole: "una sua parte non si è potuta scrivere per
// intero: manca spazio o il disco ha un errore nella cartella dei file
// temporanei" and the folder.
Causa::Fallimento ParteNonIntera(const fs::path& finale, const fs::path& cartella) {
    return NonScritta(finale, Messaggi::ParteTemporanea, cartella.string());
}

// Writes the sheets as a workbook into `percorso`, saying it was made at
// `creata`, and closes it: the library's answer. A failure as the workbook
// is made raises ErroreLibreria (it is given up unwritten: the library
// writes the file only when closing); an end asked while it is made or
// written raises as Segnali::FermaSeChiesta does.
Chiusura Scrivi(const std::vector<Foglio>& fogli, const std::string& percorso, lxw_workbook_options& opzioni,
                std::time_t creata) {
    lxw_workbook* wb = workbook_new_opt(percorso.c_str(), &opzioni);
    if (!wb) throw ErroreLibreria{LXW_ERROR_MEMORY_MALLOC_FAILED};
    try {
        lxw_doc_properties proprieta{};
        proprieta.created = creata;
        Controlla(workbook_set_properties(wb, &proprieta));
        Formati f(wb);
        for (const auto& foglio : fogli) ScriviFoglio(wb, f, foglio);
        // A workbook without an enabled mode still has a sheet.
        if (fogli.empty() && !workbook_add_worksheet(wb, nullptr)) throw ErroreLibreria{LXW_ERROR_MEMORY_MALLOC_FAILED};
        Segnali::FermaSeChiesta();
    } catch (...) {
        lxw_workbook_free(wb);
        throw;
    }
    size_t colonne = 0;
    for (const auto& foglio : fogli) colonne += foglio.modelli.size();
    Chiusura chiusa = ChiudiAttendendo(wb, percorso, colonne);
    // An end asked while the file is written: it is not put into place.
    Segnali::FermaSeChiesta();
    return chiusa;
}

// Raises the failure of the workbook `finale` that a closing (`chiusa`)
// tells: memory that could not hold a part (ErroreLibreria), a temporary
// file of the library's own that could not be made in `temporanea`, a
// failure of the system that is the folder's (`dellaCartella` raises it),
// any other failure of the library (ErroreLibreria), a part kept in memory
// whose stream failed or that did not go into the zip as it was kept.
void Esamina(const Chiusura& chiusa, const fs::path& finale, const fs::path& temporanea,
             const std::function<void(const std::error_code&)>& dellaCartella) {
    if (chiusa.parti.senzaMemoria) throw ErroreLibreria{LXW_ERROR_MEMORY_MALLOC_FAILED};
    // No temporary file for a part: the library's own could not be made.
    if (chiusa.esito == LXW_ERROR_CREATING_TMPFILE) throw ParteNonIntera(finale, temporanea);
    if (chiusa.esito != LXW_NO_ERROR) {
        // The folder's failure as the file was written (a full disk), else
        // the library's: the library does not say which of its failures are
        // the system's, and the system's number it leaves may be one a call
        // that went well set, so only a folder's cause is taken from it.
        const std::error_code sistema(chiusa.sistema, std::generic_category());
        if (Causa::DellaCartella(sistema, Causa::Operazione::Scrittura)) dellaCartella(sistema);
        // A cause of its own that is no folder's (memory that ran out, too
        // many open files): the workbook and that cause.
        if (Causa::ParoleDi(sistema, Causa::Operazione::Scrittura) != Messaggi::RispostaDelSistema)
            throw NonScritta(finale, sistema, Causa::Operazione::Scrittura);
        throw ErroreLibreria{chiusa.esito};
    }
    if (chiusa.parti.fallita || chiusa.confronto == Confronto::Diverse)
        throw NonScritta(finale, Messaggi::ParteInMemoria);
}

// Whether the files `a` and `b` hold the same bytes, both read whole; a read
// that the system fails gives its error (`errore`) and the file it read
// (`fallito`).
bool StessiByte(const fs::path& a, const fs::path& b, std::error_code& errore, fs::path& fallito) {
    const auto leggi = [&](const fs::path& file) {
        std::string dati = CopiaIntera::Leggi(file, errore);
        if (errore) fallito = file;
        return dati;
    };
    const std::string da = leggi(a);
    if (errore) return false;
    const std::string db = leggi(b);
    return !errore && da == db;
}

// Whether the workbook `finale` written into `percorso`, some part of which
// went through the library's own temporary files in `temporanea`, is whole.
// The library checks none of their writes, nor can the program see their
// streams: every part is read back whole and well-formed (which finds a
// part cut where a disk filled), and the file is the same, byte for byte,
// as the sheets written once more, into a copy in `temporanea` (which finds
// a write that failed once and lost a text, an element or a buffer of a
// part that still reads back well-formed: it is not lost again the same).
// A failure of the copy is raised as the workbook's (Esamina), one of its
// folder's as the session folder's that cannot take it (its cause: a full
// disk); a read that the system fails, of the workbook or of its copy, as
// the workbook's with the cause of that read. The copy goes.
bool Verificata(const std::vector<Foglio>& fogli, const fs::path& percorso, lxw_workbook_options& opzioni,
                std::time_t creata, const fs::path& finale, const fs::path& temporanea) {
    std::error_code letto;
    const bool intera = Intera(percorso, letto);
    if (letto) throw NonScritta(finale, letto, Causa::Operazione::Lettura);
    if (!intera) return false;
    static std::atomic<unsigned> copie{0};
    const fs::path copia = temporanea / ("copia-" + std::to_string(++copie) + ".xlsx");
    const auto nonTenuta = [&](const std::error_code& sistema) {
        throw SessioneNonScritta(temporanea, sistema, Causa::Operazione::Scrittura);
    };
    const int fd = ::open(copia.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) nonTenuta(std::error_code(errno, std::generic_category()));
    const Scrittura scrittura(fd, copia, Scrittura::Togli);
    Esamina(Scrivi(fogli, scrittura.Percorso(), opzioni, creata), finale, temporanea, nonTenuta);
    fs::path fallito;
    const bool stessi = StessiByte(percorso, scrittura.Percorso(), letto, fallito);
    if (letto && fallito == scrittura.Percorso())
        throw SessioneNonScritta(temporanea, letto, Causa::Operazione::Lettura);
    if (letto) throw NonScritta(finale, letto, Causa::Operazione::Lettura);
    return stessi;
}

}  // namespace

std::vector<std::string> NomiFogli(const std::vector<std::string>& didascalie, const std::vector<std::string>& modi) {
    std::vector<std::string> nomi;
    auto chiave = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return s;
    };
    // At most 31 characters, cut on a character boundary.
    auto taglia = [](const std::string& s, size_t massimo) {
        size_t n = 0, i = 0;
        for (; i < s.size(); ++i) {
            if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
                if (n == massimo) break;
                ++n;
            }
        }
        return s.substr(0, i);
    };
    for (size_t i = 0; i < didascalie.size(); ++i) {
        std::string s;
        for (char c : TestoXml::Valido(didascalie[i])) {
            if (std::string("[]:*?/\\").find(c) != std::string::npos) c = '_';
            if (c == '\r' || c == '\n' || c == '\t') c = ' ';
            s += c;
        }
        while (!s.empty() && (s.front() == ' ' || s.front() == '\'')) s.erase(0, 1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\'')) s.pop_back();
        if (s.empty()) s = i < modi.size() && !modi[i].empty() ? modi[i] : "Foglio";
        s = taglia(s, 31);
        std::string nome = s;
        for (int k = 2; std::any_of(nomi.begin(), nomi.end(), [&](const std::string& n) { return chiave(n) == chiave(nome); });
             ++k) {
            const std::string suffisso = " (" + std::to_string(k) + ")";
            nome = taglia(s, 31 - suffisso.size()) + suffisso;
        }
        nomi.push_back(nome);
    }
    return nomi;
}

std::vector<Foglio> Fogli() {
    std::vector<Foglio> fogli;
    std::vector<std::string> didascalie, modi;
    std::vector<std::string> modelli;
    for (int j = 1; j <= ElencoModelli.NumModelli; ++j) modelli.push_back(ElencoModelli.Modelli(j));
    auto& principale = Ui::Forms("frminput");
    Stampa::ConnessioneUscita connessione(UscitaFoglio());
    Db::Database& db = connessione.Db();
    const bool commerciale = AccessoTecnico.ModoTecnico != 1;
    for (int k = 0; k < Codici::NumModi; ++k) {
        if (ElencoFamiglie.ModiAbilitati(k) == 0) continue;
        Foglio foglio;
        foglio.modo = k;
        foglio.modelli = modelli;
        didascalie.push_back(principale("lbloptModo", k).Caption());
        modi.push_back(Codici::Modi[k]);
        // Rows are aligned by group, caption and occurrence: the union of the
        // models' rows in first-seen order, each model's rows in their order.
        // A row not seen before goes after the rows already there up to the
        // next row of the same model that is known (or at the end).
        using Chiave = std::tuple<int, std::string, int>;
        std::vector<Chiave> chiavi;
        for (size_t m = 0; m < modelli.size(); ++m) {
            Segnali::FermaSeChiesta();
            const bool fallito = Fallito(modelli[m], k);
            foglio.falliti.push_back(fallito);
            const auto righe = RigheModello(db, Stampa::TabellaDelModo(k), modelli[m]);
            std::vector<Chiave> proprie;
            std::map<std::pair<int, std::string>, int> occorrenze;
            for (const auto& r : righe) proprie.push_back({r.gruppo, r.descrizione, occorrenze[{r.gruppo, r.descrizione}]++});
            size_t cursore = 0;  // just after the last row of this model placed
            for (size_t i = 0; i < righe.size(); ++i) {
                const auto& r = righe[i];
                const Chiave& c = proprie[i];
                // Keys are unique; most models have the rows of the one before,
                // so the key is usually the one just after the last placed.
                auto it = cursore < chiavi.size() && chiavi[cursore] == c
                              ? chiavi.begin() + static_cast<long>(cursore)
                              : std::find(chiavi.begin(), chiavi.end(), c);
                size_t pos;
                if (it == chiavi.end()) {
                    pos = chiavi.size();
                    for (size_t j = i + 1; j < proprie.size(); ++j) {
                        auto dopo = std::find(chiavi.begin(), chiavi.end(), proprie[j]);
                        if (dopo != chiavi.end()) {
                            pos = static_cast<size_t>(dopo - chiavi.begin());
                            break;
                        }
                    }
                    pos = std::max(pos, cursore);
                    chiavi.insert(chiavi.begin() + static_cast<long>(pos), c);
                    RigaFoglio nuova{r.gruppo, r.descrizione, r.unita, {}};
                    nuova.valori.resize(modelli.size());
                    foglio.righe.insert(foglio.righe.begin() + static_cast<long>(pos), std::move(nuova));
                } else {
                    pos = static_cast<size_t>(it - chiavi.begin());
                }
                cursore = pos + 1;
                std::optional<std::string> valore = r.valore ? r.valore : std::optional<std::string>("");
                if (fallito && commerciale && r.gruppo == 4) valore = "";
                foglio.righe[pos].valori[m] = valore;
            }
        }
        fogli.push_back(std::move(foglio));
    }
    const auto nomi = NomiFogli(didascalie, modi);
    for (size_t i = 0; i < fogli.size(); ++i) fogli[i].nome = nomi[i];
    return fogli;
}

fs::path ScriviCartella(const std::vector<Foglio>& fogli, const std::string& file) {
    // Written beside its place, then put into place under a name not taken:
    // no half-written workbook, none replaced.
    const fs::path finale(file);
    const fs::path cartella = finale.parent_path();
    const fs::path provvisorio = Posa::Provvisorio(finale);
    // Where the library keeps its parts in temporary files of its own (see
    // lxw_tmpfile), they go into the session folder (the partial file's
    // listing has made it), which goes with the session however it ends.
    const fs::path temporanea = Causa::CartellaDiSessione();
    std::string tmpdir = temporanea.string();
    lxw_workbook_options opzioni{};
    opzioni.tmpdir = tmpdir.data();
    // When the workbook says it was made (the same in a copy written to
    // compare it with).
    const std::time_t creata = std::time(nullptr);
    // Whatever stops the workbook, its partial file goes.
    const auto togli = [&provvisorio] {
        std::error_code ec;
        fs::remove(provvisorio, ec);
    };
    try {
        // The partial file is made here, so that a folder that cannot take it
        // is named with its cause; the library writes over it, through this
        // descriptor while it is open (Scrittura).
        const int fd = ::open(provvisorio.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) throw Posa::NonScritto(cartella, std::error_code(errno, std::generic_category()));
        const Scrittura scrittura(fd, provvisorio);
        const Chiusura chiusa = Scrivi(fogli, scrittura.Percorso(), opzioni, creata);
        Esamina(chiusa, finale, temporanea, [&cartella](const std::error_code& sistema) {
            throw Posa::NonScritto(cartella, sistema);
        });
        // A part the program did not keep went through the library's own
        // temporary files: the workbook is put into place only once found
        // whole.
        if (chiusa.confronto != Confronto::Tenute &&
            !Verificata(fogli, scrittura.Percorso(), opzioni, creata, finale, temporanea))
            throw ParteNonIntera(finale, temporanea);
        return Posa::Documento(provvisorio, finale);
    } catch (const ErroreLibreria& e) {
        togli();
        throw DellaLibreria(finale, e.codice);
    } catch (const std::bad_alloc&) {
        // Memory that cannot hold the workbook as it is made or read back.
        togli();
        throw NonScritta(finale, Messaggi::Memoria);
    } catch (...) {
        togli();
        throw;
    }
}

void PartiAllaLibreria(int ogni) {
    g_allaLibreria.store(ogni, std::memory_order_relaxed);
}

std::string NomeFile(const std::string& famiglia, const std::tm& quando) {
    return StampaReport::NomeFile(famiglia, quando, ".xlsx");
}

}  // namespace Esportazione

namespace Mod_main {

void StampaExcel() {
    namespace fs = std::filesystem;
    const std::vector<Esportazione::Foglio> fogli = Esportazione::Fogli();
    fs::path file = StampaReport::NuovoFile(SelezioneCorrente.IdFamiglia, ".xlsx");
    file = Esportazione::ScriviCartella(fogli, file.string());
    ApriDocumento(file.string(), "");
}

}  // namespace Mod_main
