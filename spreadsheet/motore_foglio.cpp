#include "spreadsheet/motore_foglio.h"

#include <dlfcn.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <system_error>

#include "common/program_folder.h"
#include "common/settings.h"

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
        SeminaProfiloLibreOffice(CartellaSessione() / "libreoffice", VANTIX_LO_PROGRAM);
        Motore* m = f(CartellaSessione().c_str(), errore, sizeof errore);
        if (m) return std::unique_ptr<Motore>(m);
        perche = errore;
    }
    return Indisponibile("The spreadsheet engine is not available: " + perche + ".");
}

struct Stato {
    std::unique_ptr<Motore> motore;
    fs::path sessione;
    ~Stato() { Chiudi(); }
    void Chiudi() {
        motore.reset();
        if (!sessione.empty()) {
            std::error_code ec;
            fs::remove_all(sessione, ec);
            sessione.clear();
        }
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
    if (!s.motore) s.motore = CaricaLibreOffice();
    return *s.motore;
}

void Imposta(std::unique_ptr<Motore> motore) {
    S().motore = std::move(motore);
}

void Termina() {
    S().Chiudi();
}

fs::path CartellaSessione() {
    auto& s = S();
    if (s.sessione.empty()) {
        std::random_device rd;
        fs::path base = fs::temp_directory_path();
        if (const char* x = std::getenv("XDG_RUNTIME_DIR"); x && *x && fs::is_directory(x)) base = x;
        s.sessione = base / ("vantix-" + std::to_string(getpid()) + "-" + std::to_string(rd() % 1000000));
        fs::create_directories(s.sessione);
        fs::permissions(s.sessione, fs::perms::owner_all, fs::perm_options::replace);
    }
    return s.sessione;
}

std::unique_ptr<CartellaLavoro> ApriCopiaDiSessione(const std::string& nome, const std::string& password) {
    Motore& m = Corrente();
    fs::path installato = fs::path(Cartella::Programma()) / nome;
    fs::path copia = CartellaSessione() / "cartelle" / nome;
    if (!m.Esiste(copia)) {
        if (!m.Esiste(installato))
            throw Errore(Causa::CartellaAssente, "The workbook " + installato.string() + " is missing.");
        std::error_code ec;
        fs::create_directories(copia.parent_path(), ec);
        m.Copia(installato, copia);
    }
    return m.Apri(copia, password);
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
    fs::create_directories(profilo / "user");
    std::ofstream f(profilo / "user" / "registrymodifications.xcu");
    auto voce = [&f](const char* percorso, const char* nome, const std::string& v) {
        f << "<item oor:path=\"" << percorso << "\"><prop oor:name=\"" << nome << "\" oor:op=\"fuse\"><value>"
          << v << "</value></prop></item>\n";
    };
    f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
         "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n";
    voce("/org.openoffice.Setup/Office", "LastCompatibilityCheckID", build);
    voce("/org.openoffice.Setup/Office", "ooSetupInstCompleted", "true");
    voce("/org.openoffice.Setup/Product", "ooSetupLastVersion", versione);
    voce("/org.openoffice.Office.Common/Misc", "FirstRun", "false");
    voce("/org.openoffice.Office.Common/Misc", "ShowTipOfTheDay", "false");
    f << "</oor:items>\n";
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
