#include "spreadsheet/motore_foglio.h"

#include <dlfcn.h>

#include <fstream>
#include <map>
#include <optional>
#include <system_error>

#include "common/avanzi.h"
#include "common/causa.h"
#include "common/copia_intera.h"
#include "common/messaggi.h"
#include "common/program_folder.h"
#include "common/sessione.h"
#include "common/settings.h"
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
    explicit Indisponibile_(Errore perche) : perche_(std::move(perche)) {}
    std::string Nome() const override { return "unavailable"; }
    std::unique_ptr<CartellaLavoro> Apri(const fs::path&, const std::string&) override { throw perche_; }
    std::unique_ptr<CartellaLavoro> Nuova(const std::string&) override { throw perche_; }

  private:
    Errore perche_;
};

using Fabbrica = Motore* (*)(const char* cartellaSessione, Causa* causa, char* errore,
                             unsigned long dimensione);

// What the engine makes in the session folder: LibreOffice's profile, its
// log and temporary folder, the working copies of the workbooks; with the
// pipes the folder lists, they go when the engine ends (the folder itself
// goes with the process).
constexpr const char* FileDelMotore[] = {"libreoffice", "libreoffice.log", "tmp", "cartelle"};

// How each cause of the engine's failures is said: what could not be done
// (the head of the sentence, a string of the catalogue), the cause where no
// call of the system failed, the operation where the engine does not say it
// (a failure of the system of a cause other than File), the run-time error
// number of the close-control boxes, and whether the engine's own account
// goes to the error log (LibreOffice's, of a start that failed).
struct Detto {
    Causa causa;
    int cosa;
    int parole;
    ::Causa::Operazione operazione;
    int numero;
    bool resoconto;
};

constexpr ::Causa::Operazione Lettura = ::Causa::Operazione::Lettura;
constexpr ::Causa::Operazione Scrittura = ::Causa::Operazione::Scrittura;

namespace M = Messaggi;

constexpr Detto Detti[] = {
    // cause, head, cause's words, operation, number, account logged
    {Causa::MotoreAssente, M::NonAvviato, M::NonInstallato, Lettura, 429, false},
    {Causa::ModuloAssente, M::FileNonLetto, M::FileAssente, Lettura, 429, false},
    {Causa::Avvio, M::NonAvviato, 0, Lettura, 429, true},
    {Causa::NonRisponde, M::NonRisponde, 0, Lettura, 429, true},
    {Causa::Runtime, M::DaRiavviare, 0, Lettura, 429, true},
    {Causa::Profilo, M::ProfiloNonFatto, M::NonScrivibile, Scrittura, 429, false},
    {Causa::Sessione, M::SessioneNonScritta, M::NonScrivibile, Scrittura, 429, false},
    {Causa::CartellaAssente, M::InstallataNonLetta, M::FileAssente, Lettura, 1004, false},
    {Causa::Password, M::CartellaNonAperta, M::PasswordErrata, Lettura, 1004, false},
    {Causa::Apertura, M::CartellaNonAperta, M::RispostaDiLibreOffice, Lettura, 1004, false},
    {Causa::NonUnFoglio, M::CartellaNonAperta, M::NonUnFoglio, Lettura, 1004, false},
    {Causa::FileDiBlocco, M::CopiaNonAperta, M::BloccoNonScritto, Scrittura, 1004, false},
    {Causa::FoglioAssente, M::CartellaNonAperta, M::MancaFoglio, Lettura, 9, false},
    {Causa::Danneggiata, M::CartellaNonAperta, M::Danneggiato, Lettura, 9, false},
    {Causa::CellaNonValida, M::CartellaNonAperta, M::RispostaDiLibreOffice, Lettura, 1004, false},
    // A workbook read (an installed one, as it is copied; written: its own
    // head, see InParole).
    {Causa::File, M::InstallataNonLetta, M::RispostaDiLibreOffice, Lettura, 1004, false},
    {Causa::Memoria, M::CartellaNonAperta, M::Memoria, Lettura, 1004, false},
};

// A cause said otherwise where it names no file: memory that ran out as
// LibreOffice started.
constexpr Detto DettiSenzaFile[] = {
    {Causa::Memoria, M::NonAvviato, M::Memoria, Lettura, 429, false},
};

const Detto& DettoDi(Causa causa, bool senzaFile) {
    if (senzaFile)
        for (const Detto& d : DettiSenzaFile)
            if (d.causa == causa) return d;
    for (const Detto& d : Detti)
        if (d.causa == causa) return d;
    return Detti[0];
}

// LibreOffice's profile in the session folder, seeded; one that the folder
// cannot take raises Errore (Profilo).
void ProfiloDellaSessione() {
    SeminaProfiloLibreOffice(CartellaSessione() / "libreoffice", VANTIX_LO_PROGRAM);
}

// LibreOffice's engine lives in a module of its own, so that the program
// starts (with the unavailable engine) where LibreOffice is missing: the
// module not there, or one that does not load (the loader cannot find
// LibreOffice's libraries it links to). A module that cannot make its
// engine for another cause (memory that ran out) raises Errore, with no
// engine taken: the next call tries again.
std::unique_ptr<Motore> CaricaLibreOffice() {
    std::vector<fs::path> candidati = {fs::path(Cartella::Programma()) / "libvantix_calc_lo.so"};
    if (*VANTIX_CALC_MODULE) candidati.emplace_back(VANTIX_CALC_MODULE);
    Errore perche(Causa::ModuloAssente, "the LibreOffice module of the program is missing",
                  candidati.front());
    for (const auto& c : candidati) {
        std::error_code ec;
        if (!fs::exists(c, ec)) continue;
        void* h = dlopen(c.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            const char* e = dlerror();
            perche = Errore(Causa::MotoreAssente,
                            std::string("LibreOffice is not installed (") + (e ? e : "?") + ")");
            continue;
        }
        auto f = reinterpret_cast<Fabbrica>(dlsym(h, "vantix_motore_libreoffice"));
        if (!f) continue;
        ProfiloDellaSessione();
        char errore[512] = {};
        Causa causa = Causa::MotoreAssente;
        Motore* m = f(CartellaSessione().c_str(), &causa, errore, sizeof errore);
        if (m) return std::unique_ptr<Motore>(m);
        if (causa != Causa::MotoreAssente) throw Errore(causa, errore);
        perche = Errore(Causa::MotoreAssente, errore);
    }
    return Indisponibile(perche);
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
    // The failure of the last run whose LibreOffice did not answer in its
    // time, as it was said, and the input of the user it came in.
    std::optional<::Causa::Fallimento> nonRisposto;
    long inputNonRisposto = 0;
    ~Stato() { Chiudi(); }
    // The open copies go before their engine; what its instance did is
    // forgotten with it.
    void CambiaMotore(std::unique_ptr<Motore> m) {
        copie.clear();
        preparate.clear();
        nonRisposto.reset();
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

std::unique_ptr<Motore> Indisponibile(Errore perche) {
    return std::make_unique<Indisponibile_>(std::move(perche));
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

// The session's working copy of the installed workbook `nome`, made by the
// engine `m`. A failure of the system is said with its cause: naming the
// installed file where it could not be opened or read ("Il foglio di
// calcolo non si può leggere da", the program folder's file, not the
// copies' folder), the cause in a read's words, else the copies' folder
// ("Il foglio di calcolo non si può copiare in").
void FaiCopia(Motore& m, const std::string& nome) {
    const fs::path cartella = Copia(nome).parent_path();
    std::error_code ec;
    fs::create_directories(cartella, ec);
    if (ec) {
        ::Causa::Fallimento f(Messaggi::CopiaNonFatta, cartella, Scrittura, ec);
        f.ConNumero(1004);
        throw f;
    }
    try {
        m.Copia(Installato(nome), Copia(nome));
    } catch (const Errore& e) {
        if (e.CausaErrore() != Causa::File || !e.Operazione() || !e.Sistema()) throw;
        const bool lettura = *e.Operazione() == Lettura;
        ::Causa::Fallimento f(lettura ? Messaggi::InstallataNonLetta : Messaggi::CopiaNonFatta,
                              lettura ? Installato(nome) : cartella, *e.Operazione(), e.Sistema());
        f.ConNumero(1004);
        throw f;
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
    // An engine that cannot be had or started, for whatever cause (memory
    // that ran out too), is said by the run that needs it.
    try {
        PreparaCon(Corrente(), cartelle);
    } catch (...) {
    }
}

::Causa::Fallimento InParole(const Errore& e, const std::string& nome) {
    if (e.Dove() != Copia(nome) && e.Dove() != fs::path(nome)) return InParole(e);
    Errore installato =
        e.Operazione() ? Errore(e.CausaErrore(), e.what(), Installato(nome), *e.Operazione(), e.Sistema())
                       : Errore(e.CausaErrore(), e.what(), Installato(nome), e.Nome());
    return InParole(installato);
}

::Causa::Fallimento InParole(const Errore& e) {
    Detto d = DettoDi(e.CausaErrore(), e.Dove().empty());
    const ::Causa::Operazione operazione = e.Operazione() ? *e.Operazione() : d.operazione;
    if (e.CausaErrore() == Causa::File && operazione == Scrittura) d.cosa = Messaggi::CartellaNonScritta;
    // A sheet is named between quotes.
    const std::string nome = e.Nome().empty() ? std::string() : "\"" + e.Nome() + "\"";
    ::Causa::Fallimento f = e.Sistema() ? ::Causa::Fallimento(d.cosa, e.Dove(), operazione, e.Sistema())
                            : e.Dove().empty()
                                ? ::Causa::Fallimento(d.cosa, d.parole, nome)
                                : ::Causa::Fallimento(d.cosa, e.Dove(), operazione, d.parole, nome);
    f.ConNumero(d.numero);
    if (d.resoconto) f.ConDettaglio(e.what());
    return f;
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
        throw Errore(Causa::CartellaAssente, "The workbook " + Installato(nome).string() + " is missing.",
                     Installato(nome));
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
        // could not be written there, is the engine's FileDiBlocco, its
        // folder named.
        cartella = m.Apri(Copia(nome), password);
    }
    CopiaAperta aperta{std::move(cartella), impronta, password};
    return *s.copie.insert_or_assign(nome, std::move(aperta)).first->second.cartella;
}

void ChiudiCopiaDiSessione(const std::string& nome) {
    S().copie.erase(nome);
    S().preparate.erase(nome);
}

// An instance that did not answer is remembered until the user's next
// input, not longer: a click sets off every run it needs at once (the
// detail window recomputes as it is activated, after the box of the click's
// own run), and each would otherwise start LibreOffice again and wait the
// bound again, to show the same box; the user's next input (another click,
// "Ricalcola") is a new request, which tries LibreOffice again.
void SuCopiaDiSessione(const std::string& nome, const std::string& password,
                       const std::function<void(CartellaLavoro&)>& f) {
    auto& s = S();
    if (s.nonRisposto && s.inputNonRisposto == Ui::InputUtente()) throw GiaDetto(*s.nonRisposto);
    s.nonRisposto.reset();
    Ui::Clessidra clessidra;
    for (int tentativo = 0;; ++tentativo) {
        try {
            f(CopiaDiSessione(nome, password));
            return;
        } catch (const Errore& e) {
            ChiudiCopiaDiSessione(nome);
            if (e.CausaErrore() == Causa::Avvio && tentativo == 0) continue;
            ::Causa::Fallimento detto = InParole(e, nome);
            if (e.CausaErrore() == Causa::NonRisponde) {
                s.nonRisposto = detto;
                s.inputNonRisposto = Ui::InputUtente();
            }
            throw detto;
        } catch (...) {
            ChiudiCopiaDiSessione(nome);
            throw;
        }
    }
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
        throw Errore(Causa::Profilo, "Cannot make LibreOffice's profile " + profilo.string(),
                     profilo.parent_path(), Scrittura, ec);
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
