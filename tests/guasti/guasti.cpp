// Each call of the system failing under each action of a user: the
// selection of a family from a fresh start, "Stampa" and its report,
// "&Excel" of a sample family (also with the workbook's parts in the
// library's own temporary files, so that it is read back and written once
// more before it is put into place) and of a family of 2000 models, the
// close-control workbook and data sheet of a chilled-water unit. A child
// process of this program runs the action with a preload (preload.c) beside
// libfiu's POSIX preload, which fails the Nth call of one kind (reads;
// writes and syncs; opens; renames and removals; maps) with one errno,
// either once or from then on (the Nth call of the kind and every later
// one, as a disk that stays full or broken), and then runs the action again
// with nothing failing. The action is first run with nothing failing, where
// it must do all it does (no step fails, nothing goes to the error log and,
// where the workbook's parts go through the library's own files, each try
// reads it back and writes it once more). Each trial is then judged:
//   - the child ends by itself, neither by a signal nor a hang;
//   - no document put into Report/ is broken: every document handed to the
//     opener in either try is there, every part of its zip read back
//     well-formed, the parts those of the document the same try made with
//     nothing failing, a workbook's sheets alike to the byte where the try
//     said nothing; the second try hands the opener as many documents as
//     with nothing failing; no partial file is left there, and the session
//     left nothing in its temporary folder (unless a removal failed);
//   - both print databases pass SQLite's integrity check;
//   - the action done again gives what it gives with nothing failing;
//   - every answer, box and row of the error log that the failure changed
//     names a folder or a file and a cause in the words of the run's
//     language, and nothing the user sees holds the system's, SQLite's, the
//     C++ library's or LibreOffice's own text;
//   - where the armed call never came (no call failed), the action gave in
//     both tries exactly what it gives with nothing failing: a wrong of its
//     own kind in the report.
// A failure of the judgement itself (an exception) is that trial's wrong,
// with its text. The sample of ./test.sh takes a seeded handful of trials
// of each action in each mode; with VANTIX_GUASTI_TUTTI=1 every call of
// every kind fails in turn with each errno of its kind, once and staying
// (see the README), VANTIX_GUASTI_SEME chooses another sample. The calls
// of LibreOffice's own libraries, whose runtime runs inside the program,
// are left out: its faults are its own.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <pugixml.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/DatiLingua.h"
#include "common/DatiMacchina.h"
#include "common/ElencoFamiglie.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoForm.h"
#include "common/avanzi.h"
#include "common/lingue.h"
#include "common/messaggi.h"
#include "common/program_folder.h"
#include "common/registry.h"
#include "common/sessione.h"
#include "common/settings.h"
#include "common/state_list.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "data/db.h"
#include "print/archivio_zip.h"
#include "print/stampa_word.h"
#include "probe/probe.h"
#include "shell/shell.h"
#include "spreadsheet/esportazione.h"
#include "spreadsheet/motore_foglio.h"
#include "tests/esportazione_support.h"
#include "tests/famiglie_catalogo.h"
#include "tests/support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- the kinds

// The kinds of calls the preload counts, in its order, each with the errnos
// its calls fail with.
struct Tipo {
    const char* nome;
    std::vector<int> errori;
};
const Tipo Tipi[] = {
    {"letture", {EIO}},
    {"scritture", {EIO, ENOSPC}},
    {"aperture", {EACCES, ENOSPC, ENOMEM}},
    {"rinomine", {EACCES, EIO, ENOSPC}},
    {"mappe", {ENOMEM, EACCES}},
};
constexpr int NumTipi = 5;

// -------------------------------------------------------------- the actions

// An action of a user: what prepares it in the child (nothing failing), the
// steps that do it (the failure armed), the steps that make it ready to be
// done again (closing the window it opened), the probe's commands whose
// answers are what it leaves to compare, and what the sample of ./test.sh
// takes: every call of a kind whose trials (its calls times its errnos) are
// at most `completo`, else `campione` of them, and `restano` trials of each
// kind whose failure stays. A step is a probe command, "premi
// <window>.<control>", the user's click on a control, or "famiglia <code>",
// the user's choice of a family. Where `rilettura`, the action's workbook
// goes partly through the library's own temporary files, and its run with
// nothing failing must show it read back and written once more to compare.
struct Azione {
    const char* nome;
    std::function<void(Sonda::Sonda&)> prepara;
    std::vector<std::string> passi;
    std::vector<std::string> risultato;
    std::vector<std::string> chiudi = {};
    bool libreOffice = false;  // the calls of LibreOffice's own libraries left out
    bool catalogo = false;     // the families of 2000 models in the program folder
    int completo = 0;          // trials of a kind the sample takes whole
    int campione = 4;          // trials of a larger kind in the sample
    int restano = 4;           // trials of each kind whose failure stays, in the sample
    bool rilettura = false;    // the workbook read back and written once more
};

// The main window's family list: the sample family `famiglia` of the
// air-cooled chillers chosen and the design conditions typed, as a user
// makes the selection.
void FamigliaScelta(const std::string& famiglia) {
    auto& f = Ui::Forms("frminput");
    const auto& elenco = ElencoFamiglie.IdFamiglie;
    for (int i = elenco.LBound; i <= elenco.UBound(); ++i)
        if (elenco(i) == famiglia) f("lstFam").SceltaUtente(i - 1);
    for (auto [c, t] : {std::pair{"txtUtTw1C", "12"}, {"txtUtTw2C", "7"}, {"txtDSTsaC", "35"}, {"txtUtGlic", "0"}})
        f(c).SetText(t);
}

// The answer to a step: "premi <window>.<control>", the user's click on a
// control, and "famiglia <code>", the user's choice of a family on the main
// window, answer "ok"; any other step is a probe command.
std::string Passo(Sonda::Sonda& s, const std::string& passo) {
    if (passo.rfind("famiglia ", 0) == 0) {
        FamigliaScelta(passo.substr(9));
        return "ok";
    }
    if (passo.rfind("premi ", 0) != 0) return s.Esegui(passo);
    const std::string nome = passo.substr(6);
    const size_t punto = nome.find('.');
    Ui::Forms(nome.substr(0, punto))(nome.substr(punto + 1)).Premi();
    return "ok";
}

// The family `famiglia` of the air-cooled chillers chosen on the main
// window with its models listed, for "&Excel".
void SceltaDaEsportare(const std::string& famiglia) {
    ProvaEsportazione::Scegli({"", {"AW", famiglia.c_str(), 0, 0, 0, {0}}, 0, {}});
    frminput::Elenco_Macchine();
}

// The family QXA chosen for "&Excel" as SceltaDaEsportare does, every 2nd
// part of its workbook going to the library's own temporary files, as where
// the library's calls do not reach the program's: the workbook is then read
// back and written once more before it is put into place. The session
// folder, where those files go, is made first, as the desktop program makes
// it at start-up, so that the child can watch what is made in it.
void EsportazioneConPartiDellaLibreria(Sonda::Sonda&) {
    SceltaDaEsportare("QXA");
    Esportazione::PartiAllaLibreria(2);
    Sessione::Cartella();
}

// A chilled-water close-control unit in the detail window.
void UnitaAcquaRefrigerata(Sonda::Sonda& s) {
    Ui::Carica("frmDettaglio1");
    StatoForm.DirezioneFlusso = "D";
    s.Esegui("set DatiMacchina.CodiceModello \"PCDR0025\"");
}

const std::vector<Azione>& Azioni() {
    static const std::vector<Azione> azioni = {
        {"Selezione",
         [](Sonda::Sonda&) { Ui::Forms("frminput").Show(); },
         {"famiglia QXA", "premi frminput.cmdCalcola", "messages"},
         {"get frmDettaglio.grdResult"},
         {"premi frmDettaglio.cmdPreced"},
         false,
         false,
         80,
         6,
         6},
        {"Stampa",
         [](Sonda::Sonda&) {
             ProvaTabelle::Scegli({"PA", "QYA", 0, 0, -1, {0, 1, 3, 4, 5}});
             SelezioneCorrente.ModoFunzionamento = "Raffreddamento";
             auto& d = Ui::Forms("frmDettaglio1");
             d("lblModello").SetCaption("QYA 50");
             for (auto [c, t] : {std::pair{"txtUtTw1C", "12"}, {"txtUtTw2C", "7"}, {"txtDSTsaC", "30"},
                                 {"txtUtGlic", "0"}, {"txtdsGlic", "0"}})
                 d(c).SetText(t);
         },
         {"call frmDettaglio1.cmdStampa_Click", "messages", "call Mod_main.StampaWord", "messages"},
         {},
         {},
         false,
         false,
         80,
         6,
         6},
        {"EsportaQXA",
         [](Sonda::Sonda&) { SceltaDaEsportare("QXA"); },
         {"call frmDettaglio.cmdExcel_Click", "messages"},
         {},
         {},
         false,
         false,
         80,
         6,
         6},
        {"EsportaQXALibreria",
         EsportazioneConPartiDellaLibreria,
         {"call frmDettaglio.cmdExcel_Click", "messages"},
         {},
         {},
         false,
         false,
         80,
         10,
         6,
         true},
        {"Esporta2000",
         [](Sonda::Sonda&) { SceltaDaEsportare("QXS2000"); },
         {"call frmDettaglio.cmdExcel_Click", "messages"},
         {},
         {},
         false,
         true,
         0,
         1,
         1},
        {"FoglioCCAC",
         UnitaAcquaRefrigerata,
         {"call Mod_main.FoglioDatiCCAC", "messages"},
         {"dump RisultatiFoglioCCAC"},
         {},
         true,
         false,
         0,
         2,
         2},
        {"SchedaCCAC",
         [](Sonda::Sonda& s) {
             UnitaAcquaRefrigerata(s);
             s.Esegui("call Mod_main.FoglioDatiCCAC");
             s.Esegui("messages");
         },
         {"call Mod_main.DocumentoWordCCAC", "messages"},
         {},
         {},
         true,
         false,
         0,
         2,
         2},
    };
    return azioni;
}

const Azione* AzioneDi(const std::string& nome) {
    for (const auto& a : Azioni())
        if (nome == a.nome) return &a;
    return nullptr;
}

// LibreOffice that cannot be started, cannot until the program starts
// again, or did not answer in time: failures without a folder or a file to
// name. The cause words of a message are every cause of the catalogue's.
const int StringheLibreOffice[] = {Messaggi::NonAvviato, Messaggi::DaRiavviare, Messaggi::NonRisponde};

// ---------------------------------------------------------------- the child

// The name of the child that removes what the sessions of the children
// before it left behind.
constexpr const char* Sgombro = "sgombra";

// What the child writes, a line each: "<tag>\t<text>", every line break of
// the text written as "\n".
std::string Riga(const std::string& tag, const std::string& testo) {
    std::string r = tag + "\t";
    for (char c : testo) r += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
    return r + "\n";
}

// The preload's functions, found where it is loaded.
struct Preload {
    void (*arma)(int) = nullptr;
    long (*conteggio)(int) = nullptr;
    long (*conteggioLo)(int) = nullptr;
    const char* (*fallita)() = nullptr;
    Preload() {
        arma = reinterpret_cast<void (*)(int)>(dlsym(RTLD_DEFAULT, "vantix_guasti_arma"));
        conteggio = reinterpret_cast<long (*)(int)>(dlsym(RTLD_DEFAULT, "vantix_guasti_conteggio"));
        conteggioLo = reinterpret_cast<long (*)(int)>(dlsym(RTLD_DEFAULT, "vantix_guasti_conteggio_lo"));
        fallita = reinterpret_cast<const char* (*)()>(dlsym(RTLD_DEFAULT, "vantix_guasti_fallita"));
    }
    bool Ok() const { return arma && conteggio && conteggioLo && fallita; }
    std::string Conteggi(long (*quanti)(int)) const {
        std::string c;
        for (int k = 0; k < NumTipi; ++k) c += (k ? " " : "") + std::to_string(quanti(k));
        return c;
    }
};

// Writes `testo` to the parent at once: a child that a signal ends has said
// how far it came.
void Scrivi(const std::string& testo) {
    std::cout << testo << std::flush;
}

// The workbooks written once more to compare with one read back: the files
// "copia-<n>.xlsx" made in the session folder while the object lives, as
// the system's notices of the folder tell them (read once the failure is
// disarmed, so that they count no call of the action's).
class Copie {
  public:
    Copie() {
        const fs::path sessione = Sessione::Fatta();
        if (sessione.empty()) return;
        fd_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (fd_ >= 0 && inotify_add_watch(fd_, sessione.c_str(), IN_CREATE) < 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~Copie() {
        if (fd_ >= 0) close(fd_);
    }
    Copie(const Copie&) = delete;
    Copie& operator=(const Copie&) = delete;
    // How many were made, or why they cannot be told.
    std::string Quante() const {
        if (fd_ < 0) return "no session folder to watch";
        long n = 0;
        alignas(inotify_event) char buf[8192];
        for (ssize_t k; (k = read(fd_, buf, sizeof buf)) > 0;)
            for (const char* e = buf; e < buf + k;) {
                const auto* evento = reinterpret_cast<const inotify_event*>(e);
                if (evento->mask & IN_Q_OVERFLOW) return "too many notices to count";
                const std::string nome = evento->len ? evento->name : "";
                if (nome.starts_with("copia-") && nome.ends_with(".xlsx")) ++n;
                e += sizeof(inotify_event) + evento->len;
            }
        return std::to_string(n);
    }

  private:
    int fd_ = -1;
};

// One try of the action, written to the parent: its answers, the error
// log's rows, what it left, the documents handed to the opener (and, where
// the workbook is read back, how many copies were written to compare); then
// the windows it opened closed, for the next try.
void Tenta(const Azione& a, Sonda::Sonda& s, const Preload* p, const std::string& quale) {
    ProvaEsportazione::Aperti().clear();
    std::vector<std::string> visti;
    std::optional<Copie> copie;
    if (a.rilettura) copie.emplace();
    if (p) p->arma(1);
    for (const auto& c : a.passi) visti.push_back(Passo(s, c));
    if (p) p->arma(0);
    std::string out;
    for (const auto& v : visti) out += Riga(quale + "visto", v);
    if (copie) out += Riga(quale + "copie", copie->Quante());
    if (p) {
        out += Riga("fallita", p->fallita());
        out += Riga("conteggi", p->Conteggi(p->conteggio));
        out += Riga("conteggi-lo", p->Conteggi(p->conteggioLo));
    }
    for (const auto& r : Prova::Log()) out += Riga(quale + "log", r.funzione + "\t" + r.codice + "\t" + r.descrizione);
    for (const auto& c : a.risultato) out += Riga(quale + "risultato", s.Esegui(c));
    for (const auto& d : ProvaEsportazione::Aperti()) out += Riga(quale + "aperto", d);
    Scrivi(out);
    s.Esegui("clearlog");
    for (const auto& c : a.chiudi) Passo(s, c);
    Ui::FinestreDiProva().TakeEvents();
}

// The run's language chosen as the user chooses it in the main window's
// list, which the settings keep.
void ScegliLingua() {
    const std::string colonna = std::getenv("VANTIX_GUASTI_LINGUA");
    for (int i = 0; i < Lingue::Numero; ++i)
        if (colonna == Lingue::Elenco[i].colonna) DatiLingua.CodiceLingua = std::to_string(i);
    mic1::CaricaLingua();
}

// The report's brand pictures by resource name, as the desktop program
// gives them from its resources, which it holds in memory: the pictures of
// the program's sources read before the action, so that giving one makes
// no call of the system.
void ImmaginiDelMarchio() {
    static std::map<std::string, std::string> immagini;
    for (const auto& e : fs::directory_iterator(fs::path(VANTIX_SOURCE_DIR) / "shell/ui/images")) {
        if (e.path().extension() != ".png") continue;
        std::ifstream f(e.path(), std::ios::binary);
        immagini[e.path().stem().string()] = std::string(std::istreambuf_iterator<char>(f), {});
    }
    StampaReport::ImpostaFornitore([](const std::string& nome) -> std::optional<std::string> {
        const auto i = immagini.find(nome);
        if (i == immagini.end()) return std::nullopt;
        return i->second;
    });
}

// The child: the action prepared, done with the failure armed, then done
// again with nothing failing.
int NelFiglio() {
    if (std::string(std::getenv("VANTIX_GUASTI_FIGLIO")) == Sgombro) {
        Avanzi::RimuoviDiProcessiFiniti(fs::path(std::getenv("VANTIX_GUASTI_CARTELLA")) / "Report");
        Scrivi(Riga("fine", ""));
        return 0;
    }
    const Azione* a = AzioneDi(std::getenv("VANTIX_GUASTI_FIGLIO"));
    if (!a) return 3;
    const Preload p;
    if (!p.Ok()) {
        Scrivi(Riga("errore", "the preload is not loaded"));
        return 3;
    }
    try {
        Cartella::ImpostaProgramma(std::getenv("VANTIX_GUASTI_CARTELLA"));
        Stato::Azzera();
        Ui::ImpostaFinestre(nullptr);
        Ui::FinestreDiProva().Reset();
        Connessioni::ApriDatabaseDati();
        ScegliLingua();
        ProvaEsportazione::RegistraAperture();
        ImmaginiDelMarchio();
        Sonda::Sonda s;
        a->prepara(s);
        // The language again, as the main window's start sets it.
        ScegliLingua();
        std::string parole;
        for (const Messaggi::Voce& v : Messaggi::Catalogo())
            if (v.genere == Messaggi::Genere::Causa) parole += Riga("parola", Stringa(v.numero));
        for (int n : StringheLibreOffice) parole += Riga("parola-lo", Stringa(n));
        Scrivi(parole);
        Ui::FinestreDiProva().TakeEvents();
        s.Esegui("clearlog");
        Tenta(*a, s, &p, "");
        Tenta(*a, s, nullptr, "ancora-");
    } catch (const std::exception& e) {
        Scrivi(Riga("eccezione", e.what()));
    }
    MotoreFoglio::Termina();
    Connessioni::ChiudiDatabaseDati();
    Scrivi(Riga("fine", ""));
    return 0;
}

// --------------------------------------------------------------- the parent

// What a child answered, by tag, in order.
struct Risposta {
    std::map<std::string, std::vector<std::string>> righe;
    std::string stato;  // empty where it ended by itself with 0
    const std::vector<std::string>& operator[](const std::string& tag) const {
        static const std::vector<std::string> nessuna;
        auto it = righe.find(tag);
        return it == righe.end() ? nessuna : it->second;
    }
};

std::string Testo(const std::string& riga) {
    std::string t;
    for (size_t i = 0; i < riga.size(); ++i) {
        if (riga[i] == '\\' && i + 1 < riga.size() && (riga[i + 1] == 'n' || riga[i + 1] == 'r')) {
            t += riga[i + 1] == 'n' ? '\n' : '\r';
            ++i;
        } else {
            t += riga[i];
        }
    }
    return t;
}

// How long a child may take before it counts as hung: far beyond what any
// action takes on a loaded machine (the export of 2000 models, LibreOffice's
// start).
constexpr auto AttesaMassima = std::chrono::minutes(10);

// The program folder of a worker: a private copy, the catalogue's families in
// it where an action needs them.
class Postazione {
  public:
    Postazione(const fs::path& base, bool catalogo) : dir_(base) {
        fs::create_directories(dir_);
        Copia();
        if (catalogo) ProvaCatalogo::GeneraFamiglie(dir_);
        fs::copy_file(dir_ / "vantix_stampa.db", dir_ / ".vantix_stampa.db.pulito");
        fs::copy_file(dir_ / "vantix_stampaXL.db", dir_ / ".vantix_stampaXL.db.pulito");
    }
    const fs::path& Path() const { return dir_; }
    fs::path Tmp() const { return dir_ / ".tmp"; }
    // The folder as before a trial: Report/ and the temporary folder empty,
    // the print databases as copied.
    void Rinnova() {
        std::error_code ec;
        fs::remove_all(dir_ / "Report", ec);
        fs::create_directories(dir_ / "Report");
        fs::remove_all(Tmp(), ec);
        fs::create_directories(Tmp());
        for (const char* db : {"vantix_stampa.db", "vantix_stampaXL.db"}) {
            for (const char* s : {"-journal", "-wal", "-shm"}) fs::remove(dir_ / (std::string(db) + s), ec);
            fs::copy_file(dir_ / ("." + std::string(db) + ".pulito"), dir_ / db, fs::copy_options::overwrite_existing);
        }
    }

  private:
    void Copia() {
        const fs::path src = VANTIX_PROGRAM_DIR;
        for (const char* f : {"vantix_data.db", "vantix_stampa.db", "vantix_stampaXL.db"})
            fs::copy_file(src / f, dir_ / f, fs::copy_options::overwrite_existing);
        for (const auto& e : fs::directory_iterator(src))
            if (e.path().extension() == ".xls")
                fs::copy_file(e.path(), dir_ / e.path().filename(), fs::copy_options::overwrite_existing);
        for (const char* d : {"Immagini", "Dimensionali", "Stampa", "Report"}) {
            if (fs::exists(src / d))
                fs::copy(src / d, dir_ / d, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
            else
                fs::create_directories(dir_ / d);
        }
    }
    fs::path dir_;
};

// A trial: the kind, the call and the errno (kind -1: nothing fails); a
// call of LibreOffice's own libraries where `lo`; where `resta`, the
// failure stays: the call and every later call of the kind fail.
// At random (`casuale`), each call fails with probability `n` per million,
// `errore` seeding the draws.
struct Tentativo {
    int tipo = -1;
    long n = 0;
    int errore = 0;
    bool lo = false;
    bool casuale = false;
    bool resta = false;
    std::string Tipo() const { return casuale ? "casuale" : std::string(lo ? "lo-" : "") + Tipi[tipo].nome; }
    std::string Nome() const {
        if (casuale) return "at random, " + std::to_string(n) + " per million, seed " + std::to_string(errore);
        return tipo < 0 ? std::string("nothing failing")
                        : Tipo() + " " + std::to_string(n) + " " + strerrorname_np(errore) +
                              (resta ? " and every later call of the kind" : " once");
    }
    bool Guasto() const { return casuale || tipo >= 0; }
    // The failure as the preload reads it from VANTIX_GUASTO.
    std::string Variabile() const {
        return Tipo() + " " + std::to_string(n) + " " + std::to_string(errore) + (resta ? " resta" : "");
    }
};

// The errnos of each kind, as the preload reads them at random.
std::string ErroriDeiTipi() {
    std::string e;
    for (int k = 0; k < NumTipi; ++k) {
        if (k) e += ";";
        for (size_t i = 0; i < Tipi[k].errori.size(); ++i) e += (i ? "," : "") + std::to_string(Tipi[k].errori[i]);
    }
    return e;
}

// Runs the child `figlio` (an action's name, or Sgombro) on `cartella` in
// `lingua`, with the failure of `prova` (the preload only for an action),
// and reads its answer.
Risposta Lancia(const Azione* azione, const Postazione& cartella, const std::string& lingua,
                const Tentativo& prova) {
    std::vector<std::string> ambiente;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("TMPDIR=", 0) == 0 || v.rfind("XDG_RUNTIME_DIR=", 0) == 0 || v.rfind("LD_PRELOAD=", 0) == 0 ||
            v.rfind("XDG_CONFIG_HOME=", 0) == 0 || (azione && v.rfind("LD_LIBRARY_PATH=", 0) == 0) ||
            v.rfind("VANTIX_GUASTI", 0) == 0 || v.rfind("VANTIX_GUASTO=", 0) == 0)
            continue;
        ambiente.push_back(v);
    }
    ambiente.push_back("TMPDIR=" + cartella.Tmp().string());
    ambiente.push_back("XDG_CONFIG_HOME=" + (cartella.Path() / ".config").string());
    if (azione) {
        // The preloads by their names, found in their folders: the loader
        // splits LD_PRELOAD at spaces, which a build folder's path may hold,
        // and LD_LIBRARY_PATH only at colons.
        const fs::path preload = VANTIX_GUASTI_PRELOAD, fiu = VANTIX_FIU_POSIX_PRELOAD;
        // The preload gives the library path back its value for the
        // program's children.
        const char* prima = std::getenv("LD_LIBRARY_PATH");
        std::string cartelle = preload.parent_path().string() + ":" + fiu.parent_path().string();
        if (prima && *prima) cartelle += std::string(":") + prima;
        ambiente.push_back("LD_LIBRARY_PATH=" + cartelle);
        ambiente.push_back(std::string("VANTIX_GUASTI_PERCORSI=") + (prima ? prima : ""));
        ambiente.push_back("LD_PRELOAD=" + preload.filename().string() + " " + fiu.filename().string());
    }
    ambiente.push_back(std::string("VANTIX_GUASTI_FIGLIO=") + (azione ? azione->nome : Sgombro));
    ambiente.push_back("VANTIX_GUASTI_CARTELLA=" + cartella.Path().string());
    ambiente.push_back("VANTIX_GUASTI_LINGUA=" + lingua);
    if (azione && azione->libreOffice) ambiente.push_back("VANTIX_GUASTI_SENZA_LO=1");
    if (prova.Guasto()) ambiente.push_back("VANTIX_GUASTO=" + prova.Variabile());
    ambiente.push_back("VANTIX_GUASTI_ERRORI=" + ErroriDeiTipi());
    const fs::path esito = cartella.Path() / ".esito";
    ambiente.push_back("VANTIX_GUASTI_ESITO=" + esito.string());
    std::vector<char*> env;
    for (auto& v : ambiente) env.push_back(v.data());
    env.push_back(nullptr);

    Risposta r;
    int canale[2];
    if (pipe2(canale, O_CLOEXEC) != 0) {
        r.stato = "no pipe";
        return r;
    }
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_adddup2(&azioni, canale[1], 1);
    posix_spawn_file_actions_addopen(&azioni, 0, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributi;
    posix_spawnattr_init(&attributi);
    // A process group of its own, so that whatever it started ends with it.
    posix_spawnattr_setflags(&attributi, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributi, 0);
    const std::string programma = fs::read_symlink("/proc/self/exe").string();
    char* argv[] = {const_cast<char*>(programma.c_str()), nullptr};
    pid_t pid = -1;
    const int e = posix_spawn(&pid, programma.c_str(), &azioni, &attributi, argv, env.data());
    posix_spawn_file_actions_destroy(&azioni);
    posix_spawnattr_destroy(&attributi);
    close(canale[1]);
    if (e != 0) {
        close(canale[0]);
        r.stato = std::string("no child: ") + std::strerror(e);
        return r;
    }
    std::string testo;
    const auto fine = std::chrono::steady_clock::now() + AttesaMassima;
    bool scaduto = false;
    for (;;) {
        const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(fine - std::chrono::steady_clock::now());
        if (resta.count() <= 0) {
            scaduto = true;
            break;
        }
        pollfd p{canale[0], POLLIN, 0};
        const int k = poll(&p, 1, static_cast<int>(std::min<long>(resta.count(), 1000)));
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) continue;
        char buf[65536];
        const ssize_t n = read(canale[0], buf, sizeof buf);
        if (n <= 0) break;
        testo.append(buf, static_cast<size_t>(n));
    }
    close(canale[0]);
    if (scaduto) kill(-pid, SIGKILL);
    int stato = 0;
    while (waitpid(pid, &stato, 0) < 0 && errno == EINTR) {
    }
    // Whatever the child started and left goes with its group.
    kill(-pid, SIGKILL);
    if (scaduto)
        r.stato = "hung: no end after " + std::to_string(AttesaMassima.count()) + " minutes";
    else if (WIFSIGNALED(stato))
        r.stato = std::string("ended by ") + sigabbrev_np(WTERMSIG(stato));
    else if (WEXITSTATUS(stato) != 0)
        r.stato = "exit " + std::to_string(WEXITSTATUS(stato));
    std::istringstream righe(testo);
    for (std::string riga; std::getline(righe, riga);) {
        const size_t tab = riga.find('\t');
        if (tab == std::string::npos) continue;
        r.righe[riga.substr(0, tab)].push_back(Testo(riga.substr(tab + 1)));
    }
    if (r.stato.empty() && r["fine"].empty()) r.stato = "no end of its answer";
    // The call that failed, as the preload wrote it when it failed, for a
    // child that ended before it said it.
    if (azione && r["fallita"].empty()) {
        std::ifstream f(esito);
        std::string riga;
        if (std::getline(f, riga)) r.righe["fallita"].push_back(riga);
    }
    std::error_code ec;
    fs::remove(esito, ec);
    return r;
}

// ------------------------------------------------------------- the judgement

// Texts of the system, SQLite, the C++ library, LibreOffice and the
// document libraries that no user may see.
const char* const TestiGrezzi[] = {
    "Input/output error",
    "No space left on device",
    "Permission denied",
    "Cannot allocate memory",
    "Read-only file system",
    "No such file or directory",
    "disk I/O error",
    "SQL error",
    "unable to open database",
    "out of memory",
    "database disk image is malformed",
    "file is not a database",
    "Cannot open database",
    "std::",
    "bad_alloc",
    "filesystem error",
    "basic_string",
    "vector::",
    ".cxx",
    "UNO_SERVICES",
    "uno ini",
    "file:///",
    "unoidl",
    "Cannot copy",
    "cannot read the document",
    "Error creating",
    "Error adding",
    "zip_",
    "Usually a",
    "wrong key",
    "refused the password",
    "is not a spreadsheet",
    "did not open",
    "The connection to LibreOffice",
    "neither PNG nor JPEG",
    "File not found: ",
    "the template has no",
    "Errore interno",
    "Internal error",
};

std::string Grezzo(const std::string& t) {
    for (const char* g : TestiGrezzi)
        if (t.find(g) != std::string::npos) return g;
    // The system's own text of any of its errors.
    for (int errore = 1; errore < 134; ++errore) {
        const char* testo = strerrordesc_np(errore);
        if (testo && std::strlen(testo) > 8 && t.find(testo) != std::string::npos) return testo;
    }
    return {};
}

// The parts of a document of Report/ by name, each read back: empty where
// the zip cannot be read.
std::map<std::string, std::string> Parti(const fs::path& file) {
    std::map<std::string, std::string> parti;
    if (!ArchivioZip::Leggi(file, [&](const std::string& nome, std::string& dati) { parti[nome] = dati; }))
        parti.clear();
    return parti;
}

// Why the document `file` is broken, or empty where it is whole: a zip read
// back, every XML part well-formed, the parts of `riferimento` (the same
// document made with nothing failing) and, where it is to be `uguale` to it,
// the sheets of a workbook alike to the byte (a document made while a
// failure was said in words may show a model as failed).
std::string Rotto(const fs::path& file, const std::map<std::string, std::string>& riferimento, bool uguale) {
    const auto parti = Parti(file);
    if (parti.empty()) return "no zip that reads back whole";
    for (const auto& [nome, dati] : parti) {
        if (!nome.ends_with(".xml") && !nome.ends_with(".rels")) continue;
        pugi::xml_document d;
        if (!d.load_buffer(dati.data(), dati.size())) return nome + " is not well-formed";
    }
    std::set<std::string> nomi, attesi;
    for (const auto& p : parti) nomi.insert(p.first);
    for (const auto& p : riferimento) attesi.insert(p.first);
    if (nomi != attesi) return "parts unlike those of the document made with nothing failing";
    if (!uguale) return {};
    for (const auto& [nome, dati] : parti)
        if (nome.rfind("xl/worksheets/", 0) == 0 || nome == "xl/sharedStrings.xml" || nome == "xl/styles.xml")
            if (dati != riferimento.at(nome)) return nome + " unlike the document made with nothing failing";
    return {};
}

// The result of SQLite's integrity check of each print database of `dir`.
std::string Integrita(const fs::path& dir) {
    std::string esito;
    for (const char* f : {"vantix_stampa.db", "vantix_stampaXL.db"}) {
        try {
            auto db = Db::Database::Open((dir / f).string(), Db::Database::Mode::Plain);
            const std::string r = db.OpenRecordset("PRAGMA integrity_check").Field("integrity_check").AsText();
            if (r != "ok") esito += std::string(f) + ": " + r + "; ";
        } catch (const std::exception& e) {
            esito += std::string(f) + ": " + e.what() + "; ";
        }
    }
    return esito;
}

// What a user sees of a try: answers and boxes, then the error log's rows.
// What a user sees of a try, a text a line: each answer's lines (the probe's
// answer to "messages" is a count, then a box a line: its text, style and
// title), then the error log's rows.
std::vector<std::string> Visto(const Risposta& r, const std::string& quale) {
    std::vector<std::string> v;
    for (const auto& risposta : r[quale + "visto"]) {
        std::istringstream righe(risposta);
        for (std::string riga; std::getline(righe, riga);) v.push_back(riga);
    }
    for (const auto& l : r[quale + "log"]) v.push_back("log: " + l);
    return v;
}

// Whether a line of an answer is a step done or a count (of boxes), which
// says nothing in words.
bool SenzaParole(const std::string& t) {
    return t == "ok" || (!t.empty() && std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); }));
}

// Whether `t` holds one of the texts `testi`.
bool Tiene(const std::string& t, const std::vector<std::string>& testi) {
    return std::any_of(testi.begin(), testi.end(),
                       [&](const std::string& p) { return !p.empty() && t.find(p) != std::string::npos; });
}

// Whether `t` says that LibreOffice cannot be started, in the run's words.
bool LibreOfficeNonAvviato(const std::string& t, const Risposta& r) {
    return Tiene(t, r["parola-lo"]);
}

// Whether `t` names a folder or a file (a path, or the name of one of the
// program's files) and says a cause in the run's words, or says that
// LibreOffice cannot be started.
bool InParole(const std::string& t, const Risposta& r) {
    if (LibreOfficeNonAvviato(t, r)) return true;
    const std::vector<std::string>& parole = r["parola"];
    static const char* const file[] = {"/", ".db", ".docx", ".xlsx", ".xls"};
    if (std::none_of(std::begin(file), std::end(file), [&](const char* f) { return t.find(f) != std::string::npos; }))
        return false;
    return std::any_of(parole.begin(), parole.end(),
                       [&](const std::string& p) { return !p.empty() && t.find(p) != std::string::npos; });
}

// The parts of the documents that the action handed to the opener with
// nothing failing, by their extension: in its first try and in its second.
struct Documenti {
    std::map<std::string, std::map<std::string, std::string>> primi, ancora;
};

// Whether no call failed in a trial: the armed call never came.
bool NessunaFallita(const Risposta& r) {
    return r["fallita"].empty() || r["fallita"][0].empty();
}

// Whether a removal of a file or a folder is among the calls that failed,
// as the preload tells them: the first, or one of those after it where the
// failure stayed (or came at random). A removal that failed may leave
// behind what it was to remove.
bool Rimozione(const Risposta& r) {
    if (r["fallita"].size() != 1) return false;
    const std::string& f = r["fallita"][0];
    const std::string punto = f.substr(0, f.find(' '));
    return punto.find("unlink") != std::string::npos || punto.find("remove") != std::string::npos ||
           punto.find("rmdir") != std::string::npos || f.find(", a remove among them") != std::string::npos;
}

// What is wrong with a trial, or empty. `documenti`: the reference's.
std::string Giudica(const Risposta& r, const Risposta& rif, const Postazione& cartella,
                    const Documenti& documenti) {
    std::string male;
    const auto aggiungi = [&](const std::string& m) { male += (male.empty() ? "" : "; ") + m; };
    const auto righe = [](const std::vector<std::string>& v) {
        std::string d;
        for (const auto& t : v) d += "\n    " + t;
        return d;
    };
    if (!r.stato.empty()) aggiungi(r.stato);
    for (const auto& e : r["eccezione"]) aggiungi("exception: " + e);
    // What the user saw, in words.
    const auto visto = Visto(r, ""), ancora = Visto(r, "ancora-"), atteso = Visto(rif, ""),
               attesoAncora = Visto(rif, "ancora-");
    const std::set<std::string> consueti(atteso.begin(), atteso.end());
    bool detto = false;
    // LibreOffice's own text of a start that failed goes to the error log,
    // after the words that say it.
    const auto grezzo = [&](const std::string& t) {
        return t.rfind("log: ", 0) == 0 && LibreOfficeNonAvviato(t, r) ? std::string() : Grezzo(t);
    };
    for (const auto& t : visto) {
        if (const std::string g = grezzo(t); !g.empty()) aggiungi("raw text \"" + g + "\" in: " + t);
        if (consueti.count(t) || SenzaParole(t)) continue;
        if (InParole(t, r))
            detto = true;
        else
            aggiungi("not in words: " + t);
    }
    for (const auto& t : ancora)
        if (const std::string g = grezzo(t); !g.empty()) aggiungi("raw text \"" + g + "\" done again: " + t);
    // Where no call failed, the action gave in both tries what it gives with
    // nothing failing: the same answers, boxes and rows of the error log, no
    // words of a failure, the same results and as many documents.
    if (NessunaFallita(r)) {
        if (visto != atteso) aggiungi("it gave:" + righe(visto));
        for (const auto& t : visto)
            if (InParole(t, r)) aggiungi("words of a failure: " + t);
        for (const auto& t : ancora)
            if (InParole(t, r)) aggiungi("words of a failure done again: " + t);
        if (r["risultato"] != rif["risultato"]) aggiungi("it left other results");
        if (r["aperto"].size() != rif["aperto"].size())
            aggiungi("it handed the opener " + std::to_string(r["aperto"].size()) +
                     " documents, with nothing failing " + std::to_string(rif["aperto"].size()));
    }
    // The action done again as with nothing failing (the windows' captions,
    // which the main window's activation writes again, in the language the
    // settings give); after LibreOffice could not be started, it may say
    // that it cannot until the program starts again.
    const bool senzaLibreOffice =
        std::any_of(visto.begin(), visto.end(), [&](const std::string& t) { return LibreOfficeNonAvviato(t, r); });
    const std::set<std::string> consuetiAncora(attesoAncora.begin(), attesoAncora.end());
    const bool ancoraSenzaLibreOffice =
        senzaLibreOffice && std::all_of(ancora.begin(), ancora.end(), [&](const std::string& t) {
            return consuetiAncora.count(t) || SenzaParole(t) || LibreOfficeNonAvviato(t, r);
        });
    if (ancora != attesoAncora && !ancoraSenzaLibreOffice) aggiungi("done again it gave:" + righe(ancora));
    if (r["ancora-risultato"] != rif["ancora-risultato"] && !ancoraSenzaLibreOffice)
        aggiungi("done again it left other results");
    // A result unlike the one of nothing failing, said in words.
    if (r["risultato"] != rif["risultato"] && !detto) aggiungi("other results without a word why");
    // The documents handed to the opener in each try: there, whole, with the
    // parts of the document that the same try made with nothing failing
    // and, where the try said nothing, a workbook's sheets alike to the byte.
    std::set<std::string> aperti;
    const auto giudicaAperti = [&](const std::string& quale, const auto& riferimenti, bool uguale,
                                   const std::string& come) {
        for (const auto& d : r[quale]) {
            aperti.insert(d);
            const fs::path file(d);
            if (!fs::exists(file)) {
                aggiungi(come + "the opener was handed " + d + ", which is not there");
                continue;
            }
            const auto parti = riferimenti.find(file.extension().string());
            if (parti == riferimenti.end()) {
                aggiungi(come + "the opener was handed " + d + ", of a kind not made with nothing failing");
                continue;
            }
            if (const std::string rotto = Rotto(file, parti->second, uguale); !rotto.empty())
                aggiungi(come + "broken document " + file.filename().string() + ": " + rotto);
        }
    };
    giudicaAperti("aperto", documenti.primi, !detto, "");
    giudicaAperti("ancora-aperto", documenti.ancora, ancora == attesoAncora, "done again, ");
    if (visto == atteso && r["aperto"].size() != rif["aperto"].size())
        aggiungi("answered as done, no document");
    if (r["ancora-aperto"].size() != rif["ancora-aperto"].size() && !ancoraSenzaLibreOffice)
        aggiungi("done again it handed the opener " + std::to_string(r["ancora-aperto"].size()) +
                 " documents, with nothing failing " + std::to_string(rif["ancora-aperto"].size()));
    // What else is in Report/: no partial file (unless a removal failed), and
    // any other document whole and alike to the one of nothing failing.
    const bool rimozione = Rimozione(r);
    for (const auto& e : fs::directory_iterator(cartella.Path() / "Report")) {
        const std::string nome = e.path().filename().string();
        if (nome.rfind('.', 0) == 0) {
            if (!rimozione) aggiungi("partial file left in Report/: " + nome);
            continue;
        }
        if (aperti.count(e.path().string())) continue;
        const auto parti = documenti.primi.find(e.path().extension().string());
        if (parti == documenti.primi.end()) {
            aggiungi("unexpected file in Report/: " + nome);
            continue;
        }
        if (const std::string rotto = Rotto(e.path(), parti->second, true); !rotto.empty())
            aggiungi("broken document " + nome + ", handed to no opener: " + rotto);
    }
    // Nothing left in the session's temporary folder (unless a removal
    // failed).
    if (!rimozione)
        for (const auto& e : fs::directory_iterator(cartella.Tmp()))
            aggiungi("left in the temporary folder: " + e.path().filename().string());
    if (const std::string i = Integrita(cartella.Path()); !i.empty()) aggiungi("print database damaged: " + i);
    if (!male.empty() && !NessunaFallita(r)) male += "\n    what failed: " + r["fallita"][0];
    return male;
}

// ------------------------------------------------------------------ the runs

bool Tutti() {
    const char* t = std::getenv("VANTIX_GUASTI_TUTTI");
    return t && std::string(t) == "1";
}

unsigned Seme() {
    const char* s = std::getenv("VANTIX_GUASTI_SEME");
    return s && *s ? static_cast<unsigned>(std::strtoul(s, nullptr, 10)) : 20261216u;
}

// Trials of a larger kind in the sample: the action's, or
// VANTIX_GUASTI_CAMPIONE.
int Campione(const Azione& a) {
    if (const char* c = std::getenv("VANTIX_GUASTI_CAMPIONE"); c && *c) return std::max(0, std::atoi(c));
    return a.campione;
}

// How many children run at once.
unsigned Operai() {
    if (const char* o = std::getenv("VANTIX_GUASTI_OPERAI"); o && *o) return std::max(1u, unsigned(std::atoi(o)));
    return std::max(1u, std::thread::hardware_concurrency() / 2);
}

// The calls of each kind that a child counted, from its line `tag`.
std::vector<long> Conteggi(const Risposta& r, const std::string& tag) {
    std::vector<long> conteggi;
    if (!r[tag].empty()) {
        std::istringstream c(r[tag][0]);
        for (long n; c >> n;) conteggi.push_back(n);
    }
    conteggi.resize(NumTipi);
    return conteggi;
}

// The trials of an action whose run with nothing failing made `conteggi`
// calls of each kind (`lo`: LibreOffice's own calls): every call with every
// errno of its kind, in the whole sweep and, in the sample, for a kind of
// few calls; else the sample's handful of the kind.
void Prove(const Azione& a, const std::vector<long>& conteggi, bool lo, std::mt19937& caso,
           std::vector<Tentativo>& prove) {
    for (int k = 0; k < NumTipi; ++k) {
        const long n = conteggi[k];
        if (n <= 0) continue;
        const auto& errori = Tipi[k].errori;
        if (Tutti() || n * static_cast<long>(errori.size()) <= a.completo) {
            for (long i = 1; i <= n; ++i)
                for (int e : errori) prove.push_back({k, i, e, lo});
            continue;
        }
        for (int j = 0; j < Campione(a); ++j) {
            const long i = std::uniform_int_distribution<long>(1, n)(caso);
            prove.push_back({k, i, errori[std::uniform_int_distribution<size_t>(0, errori.size() - 1)(caso)], lo});
        }
    }
}

// The trials whose failure stays, of an action whose run with nothing
// failing made `conteggi` calls of each kind (`lo`: LibreOffice's own
// calls): from every call on, with every errno of its kind, in the whole
// sweep; in the sample, the action's handful of each kind (every call and
// errno of a kind that has no more), no two alike.
void ProveCheRestano(const Azione& a, const std::vector<long>& conteggi, bool lo, std::mt19937& caso,
                     std::vector<Tentativo>& prove) {
    for (int k = 0; k < NumTipi; ++k) {
        const long n = conteggi[k];
        if (n <= 0) continue;
        const auto& errori = Tipi[k].errori;
        const long tutte = n * static_cast<long>(errori.size());
        if (Tutti() || tutte <= a.restano) {
            for (long i = 1; i <= n; ++i)
                for (int e : errori) prove.push_back({k, i, e, lo, false, true});
            continue;
        }
        std::set<long> prese;
        while (prese.size() < static_cast<size_t>(a.restano))
            prese.insert(std::uniform_int_distribution<long>(0, tutte - 1)(caso));
        for (long p : prese)
            prove.push_back({k, p / static_cast<long>(errori.size()) + 1, errori[size_t(p) % errori.size()],
                             lo, false, true});
    }
}

// The trials at random instead, where VANTIX_GUASTI_CASUALE gives the
// probabilities of a call's failure ("0.001,0.01"), each drawn in turn,
// VANTIX_GUASTI_CASUALI how many trials (100 by default).
std::vector<Tentativo> ProveCasuali(unsigned seme) {
    std::vector<long> probabilita;
    std::istringstream c(std::getenv("VANTIX_GUASTI_CASUALE"));
    for (std::string p; std::getline(c, p, ',');) probabilita.push_back(std::lround(std::strtod(p.c_str(), nullptr) * 1e6));
    const char* quante = std::getenv("VANTIX_GUASTI_CASUALI");
    const long n = quante && *quante ? std::atol(quante) : 100;
    std::vector<Tentativo> prove;
    for (long i = 0; i < n && !probabilita.empty(); ++i)
        prove.push_back({-1, probabilita[size_t(i) % probabilita.size()], int(seme + i), false, true});
    return prove;
}

// Whether a trial that failed one of LibreOffice's own calls ended with
// LibreOffice's own crash, in the first try: its fault, not the program's.
bool CrollatoLibreOffice(const Tentativo& t, const Risposta& r) {
    return t.lo && r.stato.rfind("ended by", 0) == 0 && r["conteggi"].empty();
}

class Guasti : public ::testing::TestWithParam<const Azione*> {};

TEST_P(Guasti, EachCallFailingInTurnEndsInWordsAndBreaksNothing) {
    const Azione& a = *GetParam();
    if (a.libreOffice && !fs::exists(fs::path(VANTIX_LO_PROGRAM) / "soffice.bin"))
        GTEST_SKIP() << "LibreOffice is not installed";
    const fs::path base = fs::temp_directory_path() / ("vantix-guasti-" + std::to_string(getpid()));
    struct Via {
        fs::path p;
        ~Via() {
            std::error_code ec;
            fs::remove_all(p, ec);
        }
    } via{base};
    const unsigned operai = Operai();
    std::vector<std::unique_ptr<Postazione>> cartelle;
    for (unsigned i = 0; i < operai; ++i)
        cartelle.push_back(std::make_unique<Postazione>(base / std::to_string(i), a.catalogo));
    for (const char* lingua : {"ITALIANO", "INGLESE"}) {
        SCOPED_TRACE(lingua);
        // The action with nothing failing: what it gives, the calls it makes
        // and the documents it writes.
        Postazione& prima = *cartelle[0];
        prima.Rinnova();
        const Risposta rif = Lancia(&a, prima, lingua, {});
        ASSERT_EQ(rif.stato, "") << "with nothing failing";
        ASSERT_TRUE(rif["eccezione"].empty()) << rif["eccezione"][0];
        ASSERT_EQ(Visto(rif, "ancora-"), Visto(rif, "")) << "with nothing failing, done again";
        // With nothing failing, no step fails and nothing goes to the error
        // log: the action does all it does.
        for (const char* quale : {"", "ancora-"}) {
            ASSERT_EQ(rif[std::string(quale) + "log"], std::vector<std::string>{}) << "with nothing failing";
            for (const auto& t : Visto(rif, quale)) {
                ASSERT_EQ(Grezzo(t), "") << t;
                ASSERT_FALSE(t.starts_with("error: ")) << "with nothing failing, a step failed: " << t;
                ASSERT_FALSE(InParole(t, rif)) << "with nothing failing, words of a failure: " << t;
            }
        }
        ASSERT_EQ(rif["ancora-aperto"].size(), rif["aperto"].size()) << "with nothing failing, done again";
        Documenti documenti;
        for (const auto& [quale, parti] :
             {std::pair{"aperto", &documenti.primi}, {"ancora-aperto", &documenti.ancora}})
            for (const auto& d : rif[quale]) {
                (*parti)[fs::path(d).extension().string()] = Parti(d);
                ASSERT_FALSE(Parti(d).empty()) << "with nothing failing, " << d << " does not read back";
            }
        // Where the workbook's parts go through the library's own temporary
        // files, each try read it back and wrote it once more to compare.
        if (a.rilettura) {
            for (const char* quale : {"copie", "ancora-copie"}) {
                ASSERT_EQ(rif[quale], std::vector<std::string>{"1"})
                    << "with nothing failing, the workbooks written once more to compare with the one read "
                       "back ("
                    << quale << ")";
            }
        }
        ASSERT_EQ(rif["conteggi"].size(), 1u);
        const auto conteggi = Conteggi(rif, "conteggi"), conteggiLo = Conteggi(rif, "conteggi-lo");
        std::vector<Tentativo> prove;
        const bool inglese = std::string(lingua) == "INGLESE";
        std::mt19937 caso(Seme() + inglese), casoResta(Seme() * 3 + inglese);
        if (std::getenv("VANTIX_GUASTI_CASUALE")) {
            prove = ProveCasuali(Seme() * 2 + inglese);
        } else {
            Prove(a, conteggi, false, caso, prove);
            if (a.libreOffice) Prove(a, conteggiLo, true, caso, prove);
            ProveCheRestano(a, conteggi, false, casoResta, prove);
            if (a.libreOffice) ProveCheRestano(a, conteggiLo, true, casoResta, prove);
        }
        std::string totali;
        for (int k = 0; k < NumTipi; ++k) totali += std::string(" ") + Tipi[k].nome + " " + std::to_string(conteggi[k]);
        if (a.libreOffice)
            for (int k = 0; k < NumTipi; ++k)
                totali += std::string(", LibreOffice's ") + Tipi[k].nome + " " + std::to_string(conteggiLo[k]);
        const auto restano =
            std::count_if(prove.begin(), prove.end(), [](const Tentativo& t) { return t.resta; });
        std::cout << a.nome << ", " << lingua << ": calls" << totali << "; " << prove.size() << " trials, "
                  << restano << " of them failures that stay" << std::endl;

        std::atomic<size_t> prossima{0}, fallite{0}, senzaGuasto{0}, senzaGuastoSbagliate{0}, crolliLo{0};
        std::mutex m;
        std::vector<std::string> esiti;
        std::vector<std::thread> fili;
        for (unsigned o = 0; o < operai; ++o)
            fili.emplace_back([&, o] {
                Postazione& c = *cartelle[o];
                for (size_t i; (i = prossima++) < prove.size();) {
                    std::string male;
                    bool senza = false;
                    Risposta r;
                    // What a session that did not end by itself left (its
                    // LibreOffice's pipes in /tmp), once it is judged.
                    const auto sgombra = [&] {
                        if (!r.stato.empty() || a.libreOffice) Lancia(nullptr, c, lingua, {});
                    };
                    // A failure of the judgement itself (a folder that cannot
                    // be renewed or listed, a child that cannot be run) is
                    // this trial's wrong, said with its text: the other
                    // trials go on.
                    const auto nonGiudicata = [&](const std::string& perche) {
                        male += std::string(male.empty() ? "" : "; ") + "the judgement failed: " + perche;
                        if (!NessunaFallita(r)) male += "\n    what failed: " + r["fallita"][0];
                        try {
                            sgombra();
                        } catch (const std::exception&) {
                        }
                    };
                    try {
                        c.Rinnova();
                        r = Lancia(&a, c, lingua, prove[i]);
                        if (CrollatoLibreOffice(prove[i], r)) {
                            ++crolliLo;
                            sgombra();
                            continue;
                        }
                        senza = NessunaFallita(r);
                        if (senza) ++senzaGuasto;
                        male = Giudica(r, rif, c, documenti);
                        sgombra();
                    } catch (const std::exception& e) {
                        nonGiudicata(e.what());
                    } catch (...) {
                        nonGiudicata("an exception without a text");
                    }
                    if (male.empty()) continue;
                    ++fallite;
                    if (senza) ++senzaGuastoSbagliate;
                    const std::lock_guard<std::mutex> l(m);
                    esiti.push_back(prove[i].Nome() +
                                    (senza ? ", no call failed, yet unlike with nothing failing: " : ": ") +
                                    male);
                }
            });
        for (auto& f : fili) f.join();
        std::sort(esiti.begin(), esiti.end());
        for (const auto& e : esiti) ADD_FAILURE() << a.nome << ", " << lingua << ", " << e;
        std::cout << a.nome << ", " << lingua << ": " << prove.size() << " trials, " << fallite << " wrong, "
                  << senzaGuasto << " without a failure (" << senzaGuastoSbagliate << " of them wrong), "
                  << crolliLo << " ended by LibreOffice's own crash under a failure of its own call"
                  << std::endl;
    }
}

INSTANTIATE_TEST_SUITE_P(Azioni, Guasti, ::testing::ValuesIn([] {
                             std::vector<const Azione*> v;
                             for (const auto& a : Azioni()) v.push_back(&a);
                             return v;
                         }()),
                         [](const auto& i) { return std::string(i.param->nome); });

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("VANTIX_GUASTI_FIGLIO")) return NelFiglio();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
