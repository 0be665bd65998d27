// The workbook written with the session folder on a nearly full disk (a
// small disk of a child's own), and Report/ on another disk or on the same
// one, at every free space from none to past the largest part and the zip:
// where the program keeps every part of the workbook, with Report/ on
// another disk the workbook is whole (every part as on a disk with room),
// the session folder's disk takes none of it; with Report/ on the small disk
// it is whole, or there is none and the failure names Report/ and the cause
// in words. Where some or every part goes through the library's own
// temporary files in the session folder (handed there by the test, or by a
// library whose calls never reach the program's lxw_tmpfile: one linked
// with -Bsymbolic-functions, seen making files in the session folder), the
// workbook is whole, or there is none and the failure says in words which
// folder could not hold a part. The export's own failures (memory that
// cannot hold a part as it is kept or read back, a partial file the system
// refuses for a cause not the folder's) are said in the run's language.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/DatiLingua.h"
#include "common/avanzi.h"
#include "common/causa.h"
#include "common/messaggi.h"
#include "common/posa.h"
#include "common/sessione.h"
#include "common/stringhe.h"
#include "probe/probe.h"
#include "shell/shell.h"
#include "spreadsheet/esportazione.h"
#include "tests/disco_piccolo.h"
#include "tests/esportazione_support.h"
#include "tests/figlio.h"
#include "tests/filtro_support.h"
#include "tests/proc_support.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;

using ProvaEsportazione::Parti;

// A workbook of one sheet of some tens of kilobytes.
std::vector<Esportazione::Foglio> Fogli() {
    Esportazione::Foglio f;
    f.nome = "Raffreddamento";
    for (int m = 1; m <= 40; ++m) {
        f.modelli.push_back("QXA " + std::to_string(m * 5));
        f.falliti.push_back(false);
    }
    for (int r = 1; r <= 40; ++r) {
        Esportazione::RigaFoglio riga{1 + r / 10, "Riga " + std::to_string(r), "kW", {}};
        for (int m = 1; m <= 40; ++m) riga.valori.push_back(std::to_string(r * 100 + m) + ".5");
        f.righe.push_back(std::move(riga));
    }
    return {f};
}

// Which parts of the workbook go to the library's own temporary files (in
// the session folder), untold to the program
// (Esportazione::PartiAllaLibreria): none, as where the library's calls
// reach the program's lxw_tmpfile; every one, as where they never do (a
// library linked with its calls bound within it); every other one, as where
// some do and some not.
struct Via {
    const char* nome;
    int allaLibreria;
};
constexpr Via Vie[] = {
    {"the program keeps every part", 0},
    {"every part in the library's temporary files", 1},
    {"every other part in the library's temporary files", 2},
};

// The workbook's name in Report/.
constexpr const char* NomeCartella = "QXA-05-03-2013-14-07-09.xlsx";

// An export's answer: "intero" (the workbook whole in Report/), "rotto …"
// (a workbook there with a part not as it should be), "cartella: " and the
// failure that names a folder, "altro: " and any other failure; then
// "lasciato …" for each file left in Report/ but the workbook. The session
// folder, which each child has of its own, is named "<sessione>".
std::string Esito(const fs::path& report, const std::function<fs::path()>& scrivi,
                  const std::map<std::string, long long>& attese) {
    std::string testo;
    fs::path scritto;
    try {
        scritto = scrivi();
        const auto parti = Parti(scritto);
        if (parti == attese) {
            testo = "intero";
        } else {
            testo = "rotto";
            for (const auto& [nome, byte] : parti) testo += " " + nome + ":" + std::to_string(byte);
        }
    } catch (const Posa::NonScritto& e) {
        testo = std::string("cartella: ") + e.what();
    } catch (const std::exception& e) {
        testo = std::string("altro: ") + e.what();
    }
    for (const auto& e : fs::directory_iterator(report))
        if (e.path() != scritto) testo += "\nlasciato " + e.path().filename().string();
    fs::remove(scritto);
    const std::string sessione = Sessione::Fatta().string();
    for (size_t i; !sessione.empty() && (i = testo.find(sessione)) != std::string::npos;)
        testo.replace(i, sessione.size(), "<sessione>");
    return testo;
}

// One export in a child whose session folder is on a small disk with
// `liberi` bytes free (Report/ on it too when `stessoDisco`), the disk
// filled after the session folder and the list of its documents' folders
// are made, every `allaLibreria`-th part in the library's own temporary
// files: Esito's answer.
std::string Esporta(const fs::path& cartella, bool stessoDisco, uintmax_t liberi,
                    const std::map<std::string, long long>& attese, int allaLibreria) {
    return Prova::InSpazioProprio([&]() -> std::string {
        const fs::path disco = cartella / "disco";
        Prova::DiscoPiccolo piccolo(disco, 1024 * 1024);
        if (!piccolo.Ok()) return Prova::SenzaSpazio;
        setenv("XDG_RUNTIME_DIR", disco.c_str(), 1);
        const fs::path report = stessoDisco ? disco / "Report" : cartella / "Report";
        fs::create_directories(report);
        const fs::path file = report / NomeCartella;
        Sessione::Cartella();
        Posa::Provvisorio(file);
        if (!piccolo.LasciaLiberi(liberi)) return "cannot leave " + std::to_string(liberi) + " bytes free";
        Esportazione::PartiAllaLibreria(allaLibreria);
        const std::string testo = Esito(
            report, [&] { return Esportazione::ScriviCartella(Fogli(), file.string()); }, attese);
        Sessione::Rimuovi();
        return testo;
    });
}

// Writes the workbook as `file` and tells whether the library made files of
// its own in the session folder meanwhile: it does where its calls do not
// reach the program's lxw_tmpfile (a library linked with
// -Bsymbolic-functions), whatever a test asks.
fs::path ScriviOsservando(const fs::path& file, bool& propri) {
    Posa::Provvisorio(file);
    const int osservatore = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(osservatore, 0);
    EXPECT_GE(inotify_add_watch(osservatore, Sessione::Cartella().c_str(), IN_CREATE), 0);
    const fs::path scritto = Esportazione::ScriviCartella(Fogli(), file.string());
    char eventi[4096];
    propri = read(osservatore, eventi, sizeof eventi) > 0;
    close(osservatore);
    return scritto;
}

TEST(CartellaDiscoPieno, TheWorkbookIsWholeOrNotThereAndTheFolderAndTheCauseAreSaid) {
    Prova::CartellaTemporanea cartella;
    Sonda::CaricaTestiItaliani();
    fs::create_directories(cartella.Path() / "disco");
    fs::create_directories(cartella.Path() / "Report");
    // The workbook as a disk with room holds it.
    const fs::path libero = cartella.Path() / "libero.xlsx";
    bool propri = false;
    const std::map<std::string, long long> attese = Parti(ScriviOsservando(libero, propri));
    const uintmax_t zip = fs::file_size(libero);
    fs::remove(libero);
    if (propri) std::cout << "The workbook library keeps its parts in temporary files of its own\n";
    long long massima = 0;
    for (const auto& [nome, byte] : attese) {
        ASSERT_GE(byte, 0) << nome;
        massima = std::max(massima, byte);
    }
    ASSERT_GT(massima, 16 * 1024) << "the sheet should span some blocks";
    const std::string pieno = Stringa(Messaggi::DiscoPieno);
    ASSERT_FALSE(pieno.empty());
    const std::string reportPieno = "cartella: " + Stringa(Messaggi::DocumentoNonScritto) + " " +
                                    (cartella.Path() / "disco" / "Report").string() + ":\n" + pieno + ".";
    for (const Via& via : Vie) {
        // Where the library keeps a part in its own temporary files, the
        // session folder may be what could not hold it.
        const bool temporanei = via.allaLibreria > 0 || propri;
        for (bool stessoDisco : {false, true}) {
            const fs::path report =
                stessoDisco ? cartella.Path() / "disco" / "Report" : cartella.Path() / "Report";
            const std::string temporaneiPieni =
                "altro: " + Causa::Frase(Messaggi::CartellaNonScritta, report / NomeCartella,
                                         Stringa(Messaggi::ParteTemporanea) + " <sessione>");
            // The copy the workbook is compared with, which the session
            // folder could not take.
            const std::string sessionePiena =
                "altro: " + Causa::Frase(Messaggi::SessioneNonScritta, "<sessione>", pieno);
            std::string ultimo;
            // Up to room for the largest part and the whole zip beside it;
            // where a part is the library's, for the copy of the zip that
            // the workbook is compared with in the session folder as well.
            const uintmax_t fino = uintmax_t(massima) + zip * (temporanei ? 2 : 1) + 16 * 1024;
            for (uintmax_t liberi = 0; liberi <= fino; liberi += 4096) {
                SCOPED_TRACE(std::string(via.nome) +
                             (stessoDisco ? ", Report/ on the small disk, " : ", Report/ on another disk, ") +
                             std::to_string(liberi / 1024) + " KB free");
                ultimo = Esporta(cartella.Path(), stessoDisco, liberi, attese, via.allaLibreria);
                if (ultimo == Prova::SenzaSpazio)
                    GTEST_SKIP() << "user and mount namespaces are not permitted here: no small disk";
                if (ultimo == "intero" || (stessoDisco && ultimo == reportPieno) ||
                    (temporanei && (ultimo == temporaneiPieni || ultimo == sessionePiena)))
                    continue;
                ADD_FAILURE() << ultimo;
            }
            // With room for the largest part and the zip it is written.
            EXPECT_EQ(ultimo, "intero") << via.nome << (stessoDisco ? ", Report/ on the small disk" : "");
        }
    }
    EXPECT_TRUE(fs::is_empty(cartella.Path() / "Report"));
}

// The address space of this process, in bytes: as it is, and the most it
// has been.
uintmax_t SpazioIndirizzi() {
    uintmax_t pagine = 0;
    std::istringstream(Prova::Proc(0, "statm").value_or("")) >> pagine;
    return pagine * uintmax_t(sysconf(_SC_PAGESIZE));
}
uintmax_t PiccoSpazioIndirizzi() {
    const auto picco = Prova::CampoDiStato(0, "VmPeak");
    return picco ? std::stoull(*picco) * 1024 : 0;
}

// A resource of this process bounded for the life of the object.
class Limite {
  public:
    Limite(int risorsa, rlim_t valore) : risorsa_(risorsa) {
        getrlimit(risorsa, &prima_);
        const rlimit limite{valore, prima_.rlim_max};
        ok_ = setrlimit(risorsa, &limite) == 0;
    }
    ~Limite() { setrlimit(risorsa_, &prima_); }
    Limite(const Limite&) = delete;
    Limite& operator=(const Limite&) = delete;
    bool Ok() const { return ok_; }

  private:
    int risorsa_;
    rlimit prima_{};
    bool ok_ = false;
};

// A workbook of one sheet whose texts, all different, add up to about
// `byte` bytes: its shared strings are one part of that size. Each text is
// made once, in its place, so that the memory the process has freed stays
// small beside them.
std::vector<Esportazione::Foglio> FogliDiTesti(size_t byte) {
    constexpr size_t Testo = 32000;  // the library takes at most 32767 in a cell
    constexpr size_t Modelli = 256;  // written on the calling thread
    std::vector<Esportazione::Foglio> fogli(1);
    Esportazione::Foglio& f = fogli[0];
    f.nome = "Raffreddamento";
    for (size_t m = 1; m <= Modelli; ++m) {
        f.modelli.push_back("QXA " + std::to_string(m));
        f.falliti.push_back(false);
    }
    const size_t righe = (byte + Modelli * Testo - 1) / (Modelli * Testo);
    f.righe.resize(righe);
    for (size_t r = 0; r < righe; ++r) {
        auto& riga = f.righe[r];
        riga.gruppo = 1;
        riga.descrizione = "Riga " + std::to_string(r);
        riga.valori.resize(Modelli);
        for (size_t m = 0; m < Modelli; ++m) {
            auto& v = riga.valori[m].emplace(Testo, 'x');
            const std::string segno = std::to_string(r) + "-" + std::to_string(m);
            v.replace(0, segno.size(), segno);
        }
    }
    return fogli;
}

// The sheets of FogliDiTesti(byte) in a child as EsportaConSpazio makes
// them, every `allaLibreria`-th part to go to the library's own temporary
// files: blocks from 128 KB up mapped afresh, so that every child goes the
// same way.
std::vector<Esportazione::Foglio> FogliDelFiglio(const fs::path& file, size_t byte, int allaLibreria) {
    Posa::Provvisorio(file);
    Esportazione::PartiAllaLibreria(allaLibreria);
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    return FogliDiTesti(byte);
}

// What the export of FogliDiTesti(byte) takes in a child, every
// `allaLibreria`-th part in the library's own temporary files: the address
// space beyond what the child holds once the sheets are made, at its most,
// where nothing bounds it, and the parts of the workbook.
struct Misura {
    int allaLibreria = 0;
    uintmax_t oltre = 0;
    std::map<std::string, long long> parti;
};

// One export of FogliDiTesti(byte) in a child whose address space is
// bounded, once the sheets are made, to what it is, what the export takes
// beyond that at its most (`misura`) and `scarto` bytes more or less:
// Esito's answer, the workbook read back once the bound is lifted.
std::string EsportaConSpazio(const fs::path& report, size_t byte, const Misura& misura, long long scarto) {
    const fs::path file = report / NomeCartella;
    return Prova::RispostaDelFiglio([&](int) -> std::string {
        const auto fogli = FogliDelFiglio(file, byte, misura.allaLibreria);
        const std::string testo = Esito(
            report,
            [&] {
                const Limite limite(RLIMIT_AS, rlim_t(SpazioIndirizzi() + misura.oltre + scarto));
                if (!limite.Ok()) throw std::runtime_error("no bound on the address space");
                return Esportazione::ScriviCartella(fogli, file.string());
            },
            misura.parti);
        Sessione::Rimuovi();
        return testo;
    });
}

Misura MisuraEsportazione(const fs::path& report, size_t byte, int allaLibreria) {
    const fs::path file = report / NomeCartella;
    const std::string risposta = Prova::RispostaDelFiglio([&](int) -> std::string {
        const auto fogli = FogliDelFiglio(file, byte, allaLibreria);
        const uintmax_t prima = SpazioIndirizzi();
        const fs::path scritto = Esportazione::ScriviCartella(fogli, file.string());
        std::string testo = std::to_string(PiccoSpazioIndirizzi() - prima);
        for (const auto& [nome, n] : Parti(scritto)) testo += "\n" + nome + "\n" + std::to_string(n);
        fs::remove(scritto);
        Sessione::Rimuovi();
        return testo;
    });
    Misura m;
    m.allaLibreria = allaLibreria;
    std::istringstream righe(risposta);
    std::string oltre, nome, byteParte;
    std::getline(righe, oltre);
    while (std::getline(righe, nome) && std::getline(righe, byteParte)) m.parti[nome] = std::stoll(byteParte);
    EXPECT_EQ(oltre.find_first_not_of("0123456789"), std::string::npos) << risposta;
    if (!oltre.empty() && oltre.find_first_not_of("0123456789") == std::string::npos)
        m.oltre = std::stoull(oltre);
    return m;
}

// One export in a child whose partial file the system refuses for a cause
// that is not the folder's (no descriptor left): Esito's answer.
std::string EsportaSenzaDescrittori(const fs::path& report) {
    return Prova::RispostaDelFiglio([&](int) -> std::string {
        const fs::path file = report / NomeCartella;
        Posa::Provvisorio(file);
        const std::string testo = Esito(report,
                                        [&] {
                                            // The lowest descriptor free is past the bound.
                                            const int primo = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
                                            ::close(primo);
                                            const Limite limite(RLIMIT_NOFILE, rlim_t(std::max(primo, 0)));
                                            if (primo < 0 || !limite.Ok())
                                                throw std::runtime_error("no bound on the descriptors");
                                            return Esportazione::ScriviCartella(Fogli(), file.string());
                                        },
                                        {});
        Sessione::Rimuovi();
        return testo;
    });
}

// The export's own failures, in Italian and in English: memory that cannot
// hold the workbook, its parts kept by the program or in the library's own
// files (a child's address space bounded to what it holds once the sheets
// are made; MemoryThatRunsOutAnywhereEndsTheExportInWords walks every
// bound), a part the library's own temporary files could not hold (the
// session folder's disk full), a partial file the system refuses for a
// cause that is not the folder's. Each leaves no workbook and nothing in
// Report/, and says the workbook and the cause in the run's language.
// A build with the sanitizers keeps the bounds out (Prova::ConLimiti).
TEST(CartellaDiscoPieno, TheExportsOwnFailuresAreSaidInTheRunsLanguage) {
    Prova::CartellaTemporanea cartella;
    const fs::path report = cartella.Path() / "Report";
    fs::create_directories(report);
    fs::create_directories(cartella.Path() / "disco");
    const fs::path file = report / NomeCartella;
    std::map<std::string, std::string> testi;
    for (const char* lingua : {"ITALIANO", "INGLESE"}) {
        SCOPED_TRACE(lingua);
        DatiLingua.LinguaColonna = lingua;
        mic1::CaricaStringhe();
        for (int n : {Messaggi::CartellaNonScritta, Messaggi::Memoria, Messaggi::ParteTemporanea,
                      Messaggi::RispostaDellaLibreria, Messaggi::ParteInMemoria}) {
            ASSERT_FALSE(Stringa(n).empty()) << n;
            EXPECT_NE(testi[std::to_string(n)], Stringa(n)) << n << " is the same in both languages";
            testi[std::to_string(n)] = Stringa(n);
        }
        const auto nonScritta = [&file](const std::string& causa) {
            return "altro: " + Causa::Frase(Messaggi::CartellaNonScritta, file, causa);
        };
        for (int allaLibreria : {0, 1}) {
            if (!Prova::ConLimiti) break;
            EXPECT_EQ(EsportaConSpazio(report, 8 << 20, Misura{allaLibreria, 0, {}}, 0),
                      nonScritta(Stringa(Messaggi::Memoria)))
                << allaLibreria;
        }
        EXPECT_EQ(Esporta(cartella.Path(), false, 0, {}, 1),
                  nonScritta(Stringa(Messaggi::ParteTemporanea) + " <sessione>"));
        if (Prova::ConLimiti) {
            // The partial file the system refuses: the document's own failure
            // of the system, said as every document's.
            EXPECT_EQ(EsportaSenzaDescrittori(report),
                      "cartella: " + Causa::Frase(Messaggi::DocumentoNonScritto, report,
                                                  Stringa(Messaggi::TroppiFileAperti)));
        }
    }
    Sonda::CaricaTestiItaliani();
    EXPECT_TRUE(fs::is_empty(report));
}

// A read of the read-back that the system fails. Where the parts went
// through the library's own temporary files the workbook is read back and
// compared with a copy written once more into the session folder: a read of
// the workbook that fails names the workbook, one of its copy the session
// folder, each with the words of a read's cause; nothing is left in
// Report/, and the next export, with nothing failing, is whole.
TEST(CartellaDiscoPieno, AReadOfTheReadBackThatFailsIsSaidWithItsCause) {
    Prova::CartellaTemporanea cartella;
    Sonda::CaricaTestiItaliani();
    const fs::path report = cartella.Path() / "Report";
    fs::create_directories(report);
    const fs::path file = report / NomeCartella;
    Esportazione::PartiAllaLibreria(1);
    struct PartiInMemoriaAllaFine {
        ~PartiInMemoriaAllaFine() { Esportazione::PartiAllaLibreria(0); }
    } allaFine;
    const fs::path scritto = Esportazione::ScriviCartella(Fogli(), file.string());
    const auto attese = Parti(scritto);
    fs::remove(scritto);
    struct Caso {
        const char* nome;
        std::string percorso;  // part of the path of the file whose reads fail
        int errore;
        std::string atteso;
    };
    const auto letto = [](int errore) {
        return Causa::Di(std::error_code(errore, std::generic_category()), Causa::Operazione::Lettura);
    };
    const std::vector<Caso> casi = {
        {"the workbook, its disk", std::string("/.") + NomeCartella, EIO,
         "altro: " + Causa::Frase(Messaggi::CartellaNonScritta, file, letto(EIO))},
        {"the workbook, memory", std::string("/.") + NomeCartella, ENOMEM,
         "altro: " + Causa::Frase(Messaggi::CartellaNonScritta, file, letto(ENOMEM))},
        {"its copy, its disk", "/copia-", EIO,
         "altro: " + Causa::Frase(Messaggi::SessioneNonScritta, "<sessione>", letto(EIO))},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        std::string visto;
        const bool filtrato = Prova::ConRifiuti(
            __NR_read,
            [&c](const seccomp_notif& n) {
                return Prova::PercorsoDi(n).find(c.percorso) != std::string::npos ? c.errore : 0;
            },
            [&] {
                visto = Esito(
                    report, [&] { return Esportazione::ScriviCartella(Fogli(), file.string()); }, attese);
            });
        if (!filtrato)
            GTEST_SKIP() << "this machine lets no process listen to its own system calls (seccomp)";
        EXPECT_EQ(visto, c.atteso);
        EXPECT_EQ(Esito(
                      report, [&] { return Esportazione::ScriviCartella(Fogli(), file.string()); }, attese),
                  "intero");
    }
}

// Memory that runs out anywhere in the export, however early: a small
// workbook's export in a child whose address space is bounded, from what it
// holds once the sheets are made, a megabyte more at a time up to beyond
// what the export reaches unbounded, for parts the program keeps and parts
// in the library's own files. Each bound ends in the words of memory that
// ran out or with the workbook whole, nothing left in Report/; never with
// the child ended by a signal (the library reads the copy of a text it
// could not make). Where the workbook becomes whole differs by megabytes
// from one child to the next on a loaded machine: either answer is right
// at any bound but the first.
// A build with the sanitizers keeps the bounds out (Prova::ConLimiti).
TEST(CartellaDiscoPieno, MemoryThatRunsOutAnywhereEndsTheExportInWords) {
    if (!Prova::ConLimiti)
        GTEST_SKIP() << "the address sanitizer's allocator ends the process where memory runs out";
    Prova::CartellaTemporanea cartella;
    const fs::path report = cartella.Path() / "Report";
    fs::create_directories(report);
    DatiLingua.LinguaColonna = "ITALIANO";
    mic1::CaricaStringhe();
    const std::string memoria = "altro: " + Causa::Frase(Messaggi::CartellaNonScritta, report / NomeCartella,
                                                         Stringa(Messaggi::Memoria));
    constexpr long long Byte = 512 << 10, Passo = 1 << 20;
    for (int allaLibreria : {0, 1}) {
        SCOPED_TRACE(allaLibreria);
        Misura misura = MisuraEsportazione(report, Byte, allaLibreria);
        ASSERT_GT(misura.oltre, uintmax_t(Passo)) << "the export should take some megabytes";
        const long long oltre = static_cast<long long>(misura.oltre);
        misura.oltre = 0;
        EXPECT_EQ(EsportaConSpazio(report, Byte, misura, 0), memoria);
        for (long long entro = Passo; entro <= oltre + 2 * Passo; entro += Passo) {
            const std::string risposta = EsportaConSpazio(report, Byte, misura, entro);
            if (risposta != memoria) {
                EXPECT_EQ(risposta, "intero") << entro;
            }
        }
    }
}

}  // namespace
