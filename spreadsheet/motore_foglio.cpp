#include "spreadsheet/motore_foglio.h"

#include <dlfcn.h>

#include <fstream>
#include <map>
#include <system_error>

#include "common/avanzi.h"
#include "common/causa.h"
#include "common/copia_intera.h"
#include "common/program_folder.h"
#include "common/sessione.h"
#include "common/settings.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"

#ifndef VANTIX_CALC_MODULE
#define VANTIX_CALC_MODULE ""
#endif
#ifndef VANTIX_LO_PROGRAM
#define VANTIX_LO_PROGRAM "/usr/lib/libreoffice/program"
#endif

namespace MotoreFoglio {

namespace fs = std::filesystem;

namespace {

class Indisponibile_ final : public Motore {
  public:
    explicit Indisponibile_(std::string motivo) : motivo_(std::move(motivo)) {}
    std::string Nome() const override { return "unavailable"; }
    std::unique_ptr<CartellaLavoro> Apri(const fs::path&, const std::string&) override { Manca(); }
    std::unique_ptr<CartellaLavoro> Nuova(const std::string&) override { Manca(); }

  private:
    [[noreturn]] void Manca() const { throw Errore(Causa::MotoreAssente, motivo_); }
    std::string motivo_;
};

using Fabbrica = Motore* (*)(const char* cartellaSessione, char* errore, unsigned long dimensione);

// What the engine makes in the session folder: LibreOffice's profile, its
// log and temporary folder, the working copies of the workbooks; with the
// pipes the folder lists, they go when the engine ends (the folder itself
// goes with the process).
constexpr const char* FileDelMotore[] = {"libreoffice", "libreoffice.log", "tmp", "cartelle"};

// "Il foglio di calcolo non si può copiare in"
constexpr int StringaCopiaNonFatta = 338;
// "Il foglio di calcolo non si può aprire in"
constexpr int StringaCopiaNonAperta = 355;
// "il file di blocco del foglio di calcolo non si è potuto scrivere"
constexpr int StringaBloccoNonScritto = 358;
// "LibreOffice non si può avviare"
constexpr int StringaNonAvviato = 352;
// "LibreOffice non si può avviare finché il programma non viene avviato di nuovo"
constexpr int StringaDaRiavviare = 353;
// "Il foglio di calcolo non si può leggere da"
constexpr int StringaNonLetto = 354;

// LibreOffice's profile in the session folder, seeded; one that the folder
// cannot take is said as a working copy that cannot be opened there: the
// session folder and the cause in the run's language.
void ProfiloDellaSessione() {
    const fs::path sessione = CartellaSessione();
    try {
        SeminaProfiloLibreOffice(sessione / "libreoffice", VANTIX_LO_PROGRAM);
    } catch (const Errore& e) {
        if (Stringa(StringaCopiaNonAperta).empty()) throw;
        throw Errore(e.CausaErrore(),
                     ::Causa::Frase(StringaCopiaNonAperta, sessione, ::Causa::Di(e.Sistema())), e.Sistema());
    }
}

// LibreOffice's engine lives in a module of its own, so that the program
// starts (with the unavailable engine) where LibreOffice is missing.
std::unique_ptr<Motore> CaricaLibreOffice() {
    std::vector<fs::path> candidati = {fs::path(Cartella::Programma()) / "libvantix_calc_lo.so"};
    if (*VANTIX_CALC_MODULE) candidati.emplace_back(VANTIX_CALC_MODULE);
    std::string perche = "the LibreOffice module of the program is missing";
    for (const auto& c : candidati) {
        std::error_code ec;
        if (!fs::exists(c, ec)) continue;
        void* h = dlopen(c.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            const char* e = dlerror();
            perche = std::string("LibreOffice is not installed (") + (e ? e : "?") + ")";
            continue;
        }
        auto f = reinterpret_cast<Fabbrica>(dlsym(h, "vantix_motore_libreoffice"));
        if (!f) continue;
        char errore[512] = {};
        ProfiloDellaSessione();
        Motore* m = f(CartellaSessione().c_str(), errore, sizeof errore);
        if (m) return std::unique_ptr<Motore>(m);
        perche = errore;
    }
    return Indisponibile("The spreadsheet engine is not available: " + perche + ".");
}

// A session copy open in the engine, with what it was opened from.
struct CopiaAperta {
    std::unique_ptr<CartellaLavoro> cartella;
    std::string impronta;  // of the installed file when it was copied
    std::string password;
};

// A session copy made for Prepara: what it was copied from.
struct CopiaPreparata {
    std::string impronta, password;
};

struct Stato {
    std::unique_ptr<Motore> motore;
    std::map<std::string, CopiaAperta> copie;         // by workbook name
    std::map<std::string, CopiaPreparata> preparate;  // by workbook name
    bool anticipato = false;
    ~Stato() { Chiudi(); }
    // The open copies go before their engine.
    void CambiaMotore(std::unique_ptr<Motore> m) {
        copie.clear();
        preparate.clear();
        motore = std::move(m);
        if (motore && !motore->Attesa) motore->Attesa = Attendi;
    }
    void Chiudi() {
        CambiaMotore(nullptr);
        const fs::path sessione = Sessione::Fatta();
        if (sessione.empty()) return;
        Avanzi::RimuoviPipe(sessione);
        for (const char* f : FileDelMotore) {
            std::error_code ec;
            fs::remove_all(sessione / f, ec);
        }
    }
    // While the engine waits, the windows repaint; the user's input waits.
    static void Attendi() {
        Ui::InputSospeso sospeso;
        Ui::Finestre().DoEvents();
    }
};

Stato& S() {
    static Stato s;
    return s;
}

}  // namespace

std::unique_ptr<Motore> Indisponibile(std::string motivo) {
    return std::make_unique<Indisponibile_>(std::move(motivo));
}

Motore& Corrente() {
    auto& s = S();
    if (!s.motore) s.CambiaMotore(CaricaLibreOffice());
    return *s.motore;
}

void Imposta(std::unique_ptr<Motore> motore) {
    S().CambiaMotore(std::move(motore));
}

void AvvioAnticipato(bool si) {
    S().anticipato = si;
}

namespace {

fs::path Installato(const std::string& nome) {
    return fs::path(Cartella::Programma()) / nome;
}
fs::path Copia(const std::string& nome) {
    return CartellaSessione() / "cartelle" / nome;
}

// The cause of the engine's failure `e` in the working copies' folder, in
// the run's language: the folder's failure that the system's error beneath
// names (the disk is full, the folder cannot be written), else a lock file
// that the engine could not write beside a copy; empty for any other (and
// before the language's texts are read).
std::string CausaNellaCartella(const Errore& e) {
    const std::string parole = ::Causa::Parole(e.Sistema());
    if (!parole.empty() || e.CausaErrore() != Causa::FileDiBlocco) return parole;
    return Stringa(StringaBloccoNonScritto);
}

// Runs `f`, the engine's work on the working copies' folder `cartella`. A
// failure there with a cause in words (CausaNellaCartella) names the folder
// and the cause in the run's language (string `stringa`, what could not be
// done), as a document that Report/ cannot take does; any other keeps the
// engine's text.
template <class F>
void NellaCartellaDelleCopie(int stringa, const fs::path& cartella, F&& f) {
    try {
        f();
    } catch (const Errore& e) {
        const std::string parole = CausaNellaCartella(e);
        if (parole.empty() || Stringa(stringa).empty()) throw;
        throw Errore(e.CausaErrore(), ::Causa::Frase(stringa, cartella, parole), e.Sistema());
    }
}

// The session's working copy of the installed workbook `nome`, made by the
// engine `m`. A failure of the system is said with its cause in the run's
// language: naming the installed file where it could not be opened or read
// (the program folder's file, not the copies' folder), the cause in a
// read's words, else the copies' folder.
void FaiCopia(Motore& m, const std::string& nome) {
    const fs::path cartella = Copia(nome).parent_path();
    try {
        std::error_code ec;
        fs::create_directories(cartella, ec);
        if (ec)
            throw Errore(Causa::Salvataggio, "Cannot make " + cartella.string() + ": " + ec.message(), ec);
        m.Copia(Installato(nome), Copia(nome));
    } catch (const Errore& e) {
        const bool lettura = e.CausaErrore() == Causa::Lettura;
        const int stringa = lettura ? StringaNonLetto : StringaCopiaNonFatta;
        if (!e.Sistema() || Stringa(stringa).empty()) throw;
        const auto operazione = lettura ? ::Causa::Operazione::Lettura : ::Causa::Operazione::Scrittura;
        throw Errore(e.CausaErrore(),
                     ::Causa::Frase(stringa, lettura ? Installato(nome) : cartella,
                                    ::Causa::Di(e.Sistema(), operazione)),
                     e.Sistema());
    }
}

// Prepara with the engine `m`: the copies made and handed to the engine.
void PreparaCon(Motore& m, const std::vector<std::string>& cartelle) {
    auto& s = S();
    const std::string password = PasswordCartelle();
    std::vector<fs::path> file;
    for (const auto& nome : cartelle) {
        const std::string impronta = m.Impronta(Installato(nome));
        if (impronta.empty()) continue;
        auto aperta = s.copie.find(nome);
        if (aperta != s.copie.end() && aperta->second.impronta == impronta &&
            aperta->second.password == password)
            continue;
        auto preparata = s.preparate.find(nome);
        if (preparata != s.preparate.end() && preparata->second.impronta == impronta &&
            preparata->second.password == password)
            continue;
        try {
            if (aperta != s.copie.end()) s.copie.erase(aperta);
            FaiCopia(m, nome);
        } catch (const Errore&) {
            continue;  // the run that needs it will say why
        }
        s.preparate[nome] = {impronta, password};
        file.push_back(Copia(nome));
    }
    m.Prepara(file, password);
}

}  // namespace

void Prepara(const std::vector<std::string>& cartelle) {
    if (!S().anticipato) return;
    // An engine that cannot be had or started is said by the run that needs it.
    try {
        PreparaCon(Corrente(), cartelle);
    } catch (const Errore&) {
    }
}

Errore InParole(const Errore& e) {
    const int stringa = e.CausaErrore() == Causa::Avvio     ? StringaNonAvviato
                        : e.CausaErrore() == Causa::Runtime ? StringaDaRiavviare
                                                            : 0;
    if (stringa == 0 || !e.Dettaglio().empty() || Stringa(stringa).empty()) return e;
    return Errore(e.CausaErrore(), Stringa(stringa) + ".", e.Sistema(), e.what());
}

void Termina() {
    S().Chiudi();
}

fs::path CartellaSessione() {
    return ::Causa::CartellaDiSessione();
}

CartellaLavoro& CopiaDiSessione(const std::string& nome, const std::string& password) {
    auto& s = S();
    Motore& m = Corrente();
    const std::string impronta = m.Impronta(Installato(nome));
    if (impronta.empty()) {
        s.copie.erase(nome);
        throw Errore(Causa::CartellaAssente, "The workbook " + Installato(nome).string() + " is missing.");
    }
    auto it = s.copie.find(nome);
    if (it != s.copie.end() && it->second.impronta == impronta && it->second.password == password)
        return *it->second.cartella;
    if (it != s.copie.end()) s.copie.erase(it);
    // The copy Prepara made and had opened, when it is still the installed
    // file with this password; any other that the engine holds goes.
    auto preparata = s.preparate.find(nome);
    const bool pronta = preparata != s.preparate.end() && preparata->second.impronta == impronta &&
                        preparata->second.password == password;
    if (preparata != s.preparate.end()) s.preparate.erase(preparata);
    std::unique_ptr<CartellaLavoro> cartella = m.Precaricata(Copia(nome), password);
    if (!pronta) cartella.reset();
    if (!cartella) {
        FaiCopia(m, nome);
        // The engine writes beside the copy as it opens it (LibreOffice its
        // lock file): a folder that cannot take that, or a lock file that
        // could not be written there, is said as for the copy.
        NellaCartellaDelleCopie(StringaCopiaNonAperta, Copia(nome).parent_path(),
                                [&] { cartella = m.Apri(Copia(nome), password); });
    }
    CopiaAperta aperta{std::move(cartella), impronta, password};
    return *s.copie.insert_or_assign(nome, std::move(aperta)).first->second.cartella;
}

void ChiudiCopiaDiSessione(const std::string& nome) {
    S().copie.erase(nome);
    S().preparate.erase(nome);
}

void SeminaProfiloLibreOffice(const fs::path& profilo, const fs::path& programma) {
    auto valore = [](const fs::path& file, const std::string& chiave) {
        std::ifstream f(file);
        std::string riga;
        while (std::getline(f, riga))
            if (riga.rfind(chiave + "=", 0) == 0) return riga.substr(chiave.size() + 1);
        return std::string();
    };
    const std::string build = valore(programma / "versionrc", "buildid");
    const std::string prodotto = valore(programma / "bootstraprc", "ProductKey");  // "LibreOffice 7.4"
    const std::string versione = prodotto.substr(prodotto.find_last_of(' ') + 1);
    std::string registro =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
        "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n";
    auto voce = [&registro](const char* percorso, const char* nome, const std::string& v) {
        registro += std::string("<item oor:path=\"") + percorso + "\"><prop oor:name=\"" + nome +
                    "\" oor:op=\"fuse\"><value>" + v + "</value></prop></item>\n";
    };
    voce("/org.openoffice.Setup/Office", "LastCompatibilityCheckID", build);
    voce("/org.openoffice.Setup/Office", "ooSetupInstCompleted", "true");
    voce("/org.openoffice.Setup/Product", "ooSetupLastVersion", versione);
    voce("/org.openoffice.Office.Common/Misc", "FirstRun", "false");
    voce("/org.openoffice.Office.Common/Misc", "ShowTipOfTheDay", "false");
    registro += "</oor:items>\n";
    const fs::path utente = profilo / "user";
    std::error_code ec;
    fs::create_directories(utente / "extensions", ec);
    if (!ec) ec = CopiaIntera::ScriviIntero(utente / "registrymodifications.xcu", registro);
    // The extension cache recorded as made by this version: an instance that
    // finds none cleans it and asks to be started again (exit code 81).
    if (!ec) ec = CopiaIntera::ScriviIntero(utente / "extensions" / "buildid", build);
    if (ec)
        throw Errore(Causa::Profilo,
                     "Cannot make LibreOffice's profile " + profilo.string() + ": " + ec.message(), ec);
}

std::string PasswordCartelle() {
    return Settings::Get(Settings::PasswordCartelle);
}

}  // namespace MotoreFoglio

// LibreOffice's UNO runtime, loaded with the engine's module, keeps its type
// library, service manager and bridges until the process ends: not leaks of
// ours, so the leak checker of a sanitized build does not report them.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libuno_cppu.so\nleak:libuno_cppuhelpergcc3.so\nleak:libuno_sal.so\n"
           "leak:libuno_salhelpergcc3.so\nleak:libunoidllo.so\nleak:libbinaryurplo.so\nleak:libgcc3_uno.so\n"
           "leak:libreflectionlo.so\nleak:libstocserviceslo.so\nleak:libbootstraplo.so\n"
           "leak:libuuresolverlo.so\nleak:libconnectorlo.so\nleak:libvantix_calc_lo.so\n";
}

// The same runtime holds thread-local data in libraries loaded after the
// start (libuno_cppu: 48 bytes a thread), which the C library allocates with
// malloc at first use. The address sanitizer's hook on __tls_get_addr (in
// GCC 12's runtime) takes such a block that happens to start 16 bytes past a
// page boundary for one of a C library older than 2.25 and records as its
// range the two words before it, the allocator's own chunk header; the leak
// check at the end of the process scans that range and dies ("Tracer caught
// signal 11"), now and then, whichever threads are alive. Every other block
// it records with an empty range, which is not scanned: with the hook off
// the leak check scans what it scanned before, never the false range
// (tests/test_controllo_perdite.cpp).
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
