// A finished document put into its folder (Posa::Documento): its own name
// when free, else the next free one ("-2", "-3" ...), never over a file that
// is there, whoever put it there, also where the file system refuses the
// rename's flag; the report's and the workbook's writers put
// theirs so; two processes exporting the same family at once, many times,
// each keep every workbook of their own, with their own figures; a folder
// that cannot take a document is named with the cause in words, the same
// words for each cause whichever the document.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/AccessoTecnico.h"
#include "common/DatiLingua.h"
#include "common/ValoriModo.h"
#include "common/avanzi.h"
#include "common/causa.h"
#include "common/messaggi.h"
#include "common/posa.h"
#include "common/sessione.h"
#include "common/stringhe.h"
#include "data/connessioni.h"
#include "print/documento_docx.h"
#include "probe/probe.h"
#include "spreadsheet/esportazione.h"
#include "tests/esportazione_support.h"
#include "tests/figlio.h"
#include "tests/filtro_support.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;
using Prova::ArchSeccomp;
using Prova::Filtra;
using Prova::RispostaErrore;

std::string Leggi(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void Scrivi(const fs::path& p, const std::string& testo) {
    std::ofstream(p, std::ios::binary) << testo;
}

// The files of a folder by name, with their contents.
std::map<std::string, std::string> Contenuto(const fs::path& cartella) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(cartella)) out[e.path().filename().string()] = Leggi(e.path());
    return out;
}

TEST(Posa, ADocumentTakesItsNameOrTheNextFreeOneAndReplacesNothing) {
    struct Caso {
        std::vector<std::string> presenti;
        std::string preso;
    };
    const Caso casi[] = {
        {{}, "QXA-05-03-2013-14-07-09.xlsx"},
        {{"QXA-05-03-2013-14-07-09.xlsx"}, "QXA-05-03-2013-14-07-09-2.xlsx"},
        {{"QXA-05-03-2013-14-07-09.xlsx", "QXA-05-03-2013-14-07-09-2.xlsx"}, "QXA-05-03-2013-14-07-09-3.xlsx"},
        // A gap is filled: the first free name.
        {{"QXA-05-03-2013-14-07-09.xlsx", "QXA-05-03-2013-14-07-09-3.xlsx"}, "QXA-05-03-2013-14-07-09-2.xlsx"},
        {{"QXA-05-03-2013-14-07-09-2.xlsx"}, "QXA-05-03-2013-14-07-09.xlsx"},
        // A folder of that name is taken too.
        {{"QXA-05-03-2013-14-07-09.xlsx/"}, "QXA-05-03-2013-14-07-09-2.xlsx"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.preso);
        Prova::CartellaTemporanea cartella(false);
        const fs::path report = cartella.Path() / "Report";
        fs::create_directories(report);
        for (const auto& p : c.presenti)
            if (p.back() == '/')
                fs::create_directory(report / p);
            else
                Scrivi(report / p, "di un altro: " + p);
        const auto prima = Contenuto(report);
        const fs::path documento = report / "QXA-05-03-2013-14-07-09.xlsx";
        const fs::path provvisorio = report / ".provvisorio";
        Scrivi(provvisorio, "nuovo");
        EXPECT_EQ(Posa::Documento(provvisorio, documento), report / c.preso);
        auto dopo = Contenuto(report);
        EXPECT_EQ(dopo[c.preso], "nuovo");
        dopo.erase(c.preso);
        EXPECT_EQ(dopo, prima);
    }
}

TEST(Posa, NumberedNamesKeepTheExtension) {
    EXPECT_EQ(Posa::Numerato("/r/QXA 50-05-03-2013-14-07-09.docx", 1), fs::path("/r/QXA 50-05-03-2013-14-07-09.docx"));
    EXPECT_EQ(Posa::Numerato("/r/QXA 50-05-03-2013-14-07-09.docx", 12),
              fs::path("/r/QXA 50-05-03-2013-14-07-09-12.docx"));
}

// Where the file system does not offer the rename's flag (renameat2 refused
// with EINVAL or ENOSYS, as NFS and older kernels refuse it; here a seccomp
// filter of a child process refuses it so), the document goes into place
// through a hard link, which refuses a taken name too: the next free name,
// nothing replaced, no partial file left.
TEST(Posa, WithoutTheRenamesFlagAHardLinkRefusesATakenNameToo) {
    if (ArchSeccomp == 0) GTEST_SKIP() << "no seccomp filter written for this architecture";
    for (int errore : {EINVAL, ENOSYS}) {
        SCOPED_TRACE(errore);
        Prova::CartellaTemporanea cartella(false);
        const fs::path report = cartella.Path() / "Report";
        fs::create_directories(report);
        const fs::path documento = report / "QXA-05-03-2013-14-07-09.xlsx";
        Scrivi(documento, "di un'altra copia");
        const fs::path provvisorio = report / ".provvisorio";
        Scrivi(provvisorio, "nuovo");
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (Filtra({
                    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 0, 1),
                    BPF_STMT(BPF_RET | BPF_K, RispostaErrore(errore)),
                    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
                }) < 0)
                _exit(77);
            // The filter in place: the flag refused (the C library gives
            // EINVAL for a system call the kernel does not have).
            if (::renameat2(AT_FDCWD, "/nessuno", AT_FDCWD, "/niente", RENAME_NOREPLACE) == 0 ||
                (errno != errore && errno != EINVAL))
                _exit(3);
            EXPECT_EQ(Posa::Documento(provvisorio, documento), Posa::Numerato(documento, 2));
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int stato = 0;
        ASSERT_EQ(waitpid(pid, &stato, 0), pid);
        ASSERT_TRUE(WIFEXITED(stato));
        if (WEXITSTATUS(stato) == 77) GTEST_SKIP() << "seccomp filters are not permitted here";
        EXPECT_EQ(WEXITSTATUS(stato), 0) << "3: the filter did not refuse the flag; 1: the checks in the child failed";
        EXPECT_EQ(Leggi(documento), "di un'altra copia");
        EXPECT_EQ(Leggi(Posa::Numerato(documento, 2)), "nuovo");
        EXPECT_FALSE(fs::exists(provvisorio));
    }
}

// Failures of the system while a document is written, each with the words
// of its cause and whether it is the folder's.
struct CausaDiSistema {
    int errore;
    int stringa;
    bool dellaCartella = true;
};
constexpr CausaDiSistema CauseDiSistema[] = {
    {ENOSPC, Messaggi::DiscoPieno},
    {EDQUOT, Messaggi::DiscoPieno},
    {EFBIG, Messaggi::FileTroppoGrande},
    {EIO, Messaggi::ErroreDisco},
    {EACCES, Messaggi::NonScrivibile},
    {EROFS, Messaggi::NonScrivibile},
    {EPERM, Messaggi::NonScrivibile},
    {ENOENT, Messaggi::CartellaAssente},
    {ENOTDIR, Messaggi::CartellaAssente},
    {EEXIST, Messaggi::NomiPresi},
    {EMFILE, Messaggi::TroppiFileAperti, false},
    {ENOMEM, Messaggi::Memoria, false},
};

// A failure of the system while a document is written names the folder
// with the cause in words (message 333, then the cause's); one that is not
// the folder's is the document's own, with the report's run-time error
// number 75 (Path/File access error).
TEST(Posa, AFolderThatCannotTakeADocumentIsNamedWithItsCause) {
    Prova::CartellaTemporanea cartella;
    Sonda::CaricaTestiItaliani();
    ASSERT_FALSE(Stringa(Messaggi::DocumentoNonScritto).empty());
    for (const auto& c : CauseDiSistema) {
        SCOPED_TRACE(std::strerror(c.errore));
        const std::error_code causa(c.errore, std::generic_category());
        EXPECT_EQ(Causa::DellaCartella(causa, Causa::Operazione::Scrittura), c.dellaCartella);
        const Posa::NonScritto e("/opt/vantix/Report", causa);
        ASSERT_FALSE(Stringa(c.stringa).empty());
        const std::string numero =
            c.stringa == Messaggi::RispostaDelSistema ? " " + std::to_string(c.errore) : "";
        EXPECT_EQ(std::string(e.what()), Stringa(Messaggi::DocumentoNonScritto) + " /opt/vantix/Report:\n" +
                                             Stringa(c.stringa) + numero + ".");
        EXPECT_EQ(e.Numero(), c.dellaCartella ? 0 : 75);
    }
    // A folder that is not there: its partial file is left to the caller.
    const fs::path provvisorio = cartella.Path() / ".provvisorio";
    Scrivi(provvisorio, "nuovo");
    try {
        Posa::Documento(provvisorio, cartella.Path() / "manca" / "QXA.xlsx");
        ADD_FAILURE() << "put into a folder that is not there";
    } catch (const Posa::NonScritto& e) {
        EXPECT_EQ(e.Dove(), cartella.Path() / "manca");
        EXPECT_EQ(e.Sistema(), std::errc::no_such_file_or_directory);
    }
    EXPECT_TRUE(fs::exists(provvisorio));
}

// The writers of the documents of Report/, each with a name its document
// may take: the report's and the data sheet's templates saved as .docx, the
// workbook's .xlsx.
struct Scrittore {
    const char* nome;
    std::function<fs::path(const fs::path&)> scrivi;
};

std::vector<Scrittore> Scrittori(const fs::path& programma) {
    const auto docx = [&programma](const char* modello) {
        return [modello, stampa = programma / "Stampa"](const fs::path& file) {
            return Documento::Docx(stampa / modello).Salva(file);
        };
    };
    return {
        {"QXA 50-05-03-2013-14-07-09.docx", docx("Modello.docx")},
        {"KADC 1-05-03-2013-14-07-09.docx", docx("MODELLO_ITALIANO.docx")},
        {"QXA-05-03-2013-14-07-09.xlsx",
         [](const fs::path& file) {
             Esportazione::Foglio f;
             f.nome = "Raffreddamento";
             f.modelli = {"QXA 20"};
             f.falliti = {false};
             f.righe.push_back({1, "Potenza frigorifera", "kW", {std::string("19.5")}});
             return Esportazione::ScriviCartella({f}, file.string());
         }},
    };
}

// What a writer of Report/ answers in a child process whose system calls the
// seccomp filter `regole` judges (given the descriptor of the answer, which
// it must let write): "written", "folder: " and the folder's refusal
// (Posa::NonScritto), or "other: " and any other failure; nullopt where
// seccomp filters are not permitted. The child's session folder and its
// list of the folders of its partial documents, made before the filter,
// go with it.
std::optional<std::string> ScriveFiltrato(const Scrittore& d, const fs::path& report,
                                          const std::function<std::vector<sock_filter>(int)>& regole) {
    constexpr const char* SenzaFiltro = "no seccomp filter";
    const std::string esito = Prova::RispostaDelFiglio([&](int risposta) {
        Posa::Provvisorio(report / d.nome);
        std::string testo = SenzaFiltro;
        if (Filtra(regole(risposta)) >= 0) {
            try {
                d.scrivi(report / d.nome);
                testo = "written";
            } catch (const Posa::NonScritto& e) {
                testo = std::string("folder: ") + e.what();
            } catch (const std::exception& e) {
                testo = std::string("other: ") + e.what();
            }
        }
        Sessione::Rimuovi();
        return testo;
    });
    if (esito == SenzaFiltro) return std::nullopt;
    return esito;
}

// The writers of the documents of Report/ (the report and the data sheets,
// the workbook) asked for a name that is taken: the file there stays as it
// was, theirs takes the next name, and no partial file is left.
TEST(Posa, TheWritersNeverReplaceADocumentThere) {
    Prova::CartellaTemporanea cartella;
    const fs::path report = cartella.Path() / "Report";
    fs::create_directories(report);
    const auto scrittori = Scrittori(cartella.Path());
    for (const auto& s : scrittori) {
        SCOPED_TRACE(s.nome);
        Scrivi(report / s.nome, "di un'altra copia");
        const fs::path preso = s.scrivi(report / s.nome);
        EXPECT_EQ(preso, Posa::Numerato(report / s.nome, 2));
        EXPECT_EQ(Leggi(report / s.nome), "di un'altra copia");
        EXPECT_GT(fs::file_size(preso), 1000u);
    }
    for (const auto& e : fs::directory_iterator(report))
        EXPECT_NE(e.path().filename().string().front(), '.') << "left behind: " << e.path();
}

// Each failure of the system while a document is written, through each
// writer of Report/: a failure that is the folder's names the folder and
// the same words whichever the document; any other has the same words as
// its cause too, after what could not be written. A seccomp filter of a
// child process makes every write into a file fail with the error, as the
// disk would.
TEST(Posa, EachFailureOfTheSystemHasTheSameWordsInEveryDocument) {
    if (ArchSeccomp == 0) GTEST_SKIP() << "no seccomp filter written for this architecture";
#if defined(__SANITIZE_ADDRESS__)
    // The undefined-behaviour checks that come with it test whether memory
    // can be read by writing it into a pipe of their own, and stop the
    // process when that write fails otherwise than on the memory.
    GTEST_SKIP() << "a sanitizer's own writes would fail with the document's";
#endif
    Prova::CartellaTemporanea cartella;
    Sonda::CaricaTestiItaliani();
    const fs::path report = cartella.Path() / "Report";
    fs::create_directories(report);
    for (const auto& c : CauseDiSistema) {
        const std::string causa =
            Causa::Di(std::error_code(c.errore, std::generic_category()), Causa::Operazione::Scrittura);
        const std::string atteso =
            Stringa(Messaggi::DocumentoNonScritto) + " " + report.string() + ":\n" + causa + ".";
        ASSERT_FALSE(Stringa(c.stringa).empty()) << c.stringa;
        for (const auto& d : Scrittori(cartella.Path())) {
            SCOPED_TRACE(std::string(d.nome) + ", " + std::strerror(c.errore));
            // Every write into a descriptor past the standard ones, but the
            // answer's, fails with the error.
            const auto esito = ScriveFiltrato(d, report, [&c](int risposta) {
                return std::vector<sock_filter>{
                    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_write, 4, 0),
                    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_pwrite64, 3, 0),
                    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_writev, 2, 0),
                    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_pwritev, 1, 0),
                    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
                    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
                    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(risposta), 2, 0),
                    BPF_JUMP(BPF_JMP | BPF_JGT | BPF_K, 2, 0, 1),
                    BPF_STMT(BPF_RET | BPF_K, RispostaErrore(c.errore)),
                    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
                };
            });
            if (!esito) GTEST_SKIP() << "seccomp filters are not permitted here";
            if (c.dellaCartella)
                EXPECT_EQ(*esito, "folder: " + atteso);
            else
                EXPECT_TRUE(esito->ends_with(":\n" + causa + ".")) << *esito;
        }
    }
    // Nothing left behind.
    for (const auto& e : fs::directory_iterator(report)) ADD_FAILURE() << "left behind: " << e.path();
}

// Every name a document may take is taken, up to the 100000th (a seccomp
// filter of a child process answers each rename that refuses a taken name
// with EEXIST, as a folder holding a file of each name would; then where
// the file system refuses the rename's flag, each hard link): the folder
// refuses the document, in words in the run's language (Italian and English
// here), through each writer of Report/, and no partial file is left.
TEST(Posa, AFolderWhereEveryNameIsTakenRefusesTheDocumentInWords) {
    if (ArchSeccomp == 0) GTEST_SKIP() << "no seccomp filter written for this architecture";
    Prova::CartellaTemporanea cartella;
    const fs::path report = cartella.Path() / "Report";
    fs::create_directories(report);
    // The rename with RENAME_NOREPLACE answered `rinomina`, any other let
    // through (the C library may rename through renameat2 without flags);
    // every hard link answered EEXIST.
    const auto regole = [](int rinomina) {
        std::vector<sock_filter> r = {
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_linkat, 4, 0),
#ifdef __NR_link
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_link, 3, 0),
#else
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_linkat, 3, 0),
#endif
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 0, 3),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[4])),
            BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, RENAME_NOREPLACE, 2, 1),
            BPF_STMT(BPF_RET | BPF_K, RispostaErrore(EEXIST)),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            BPF_STMT(BPF_RET | BPF_K, RispostaErrore(rinomina)),
        };
        return r;
    };
    for (const char* lingua : {"ITALIANO", "INGLESE"}) {
        DatiLingua.LinguaColonna = lingua;
        mic1::CaricaStringhe();
        const std::string atteso = "folder: " + Stringa(Messaggi::DocumentoNonScritto) + " " +
                                   report.string() + ":\n" + Stringa(Messaggi::NomiPresi) + ".";
        ASSERT_FALSE(Stringa(Messaggi::NomiPresi).empty()) << lingua;
        for (int rinomina : {EEXIST, EINVAL}) {
            for (const auto& d : Scrittori(cartella.Path())) {
                SCOPED_TRACE(std::string(lingua) + ", " + d.nome + (rinomina == EINVAL ? ", hard links" : ""));
                const auto esito = ScriveFiltrato(d, report, [&](int) { return regole(rinomina); });
                if (!esito) GTEST_SKIP() << "seccomp filters are not permitted here";
                EXPECT_EQ(*esito, atteso);
            }
        }
    }
    for (const auto& e : fs::directory_iterator(report)) ADD_FAILURE() << "left behind: " << e.path();
    Sonda::CaricaTestiItaliani();
}

// Two processes on one program folder, each with print databases of its own
// (as two copies of the program have them), export the same family at once,
// one with air at 35 degC, the other at 44, then build its workbook again and
// again in the same seconds: every workbook handed to the opener is a file of
// its own, holding the figures of the process that wrote it.
TEST(Posa, TwoProcessesExportingAtOnceEachKeepEveryWorkbookOfTheirOwn) {
    Prova::CartellaTemporanea cartella;
    Sonda::CaricaTestiItaliani();
    ProvaEsportazione::RegistraAperture();
    AccessoTecnico.ModoTecnico = 0;
    const ProvaEsportazione::Caso caso{"", {"AW", "QXA", 0, 0, 0, {0}}, 0, {"QXA 50"}};
    ProvaEsportazione::Scegli(caso);
    Connessioni::ChiudiDatabaseDati();
    constexpr int kVolte = 400;
    const char* const arie[] = {"35", "44"};
    int pronti[2], via[2];
    ASSERT_EQ(pipe(pronti), 0);
    ASSERT_EQ(pipe(via), 0);
    std::vector<pid_t> figli;
    for (const char* aria : arie) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid != 0) {
            figli.push_back(pid);
            continue;
        }
        close(pronti[0]);
        close(via[1]);
        int esito = 0;
        try {
            Connessioni::ApriDatabaseDati();
            Connessioni::CopiaStampa(cartella.Path() / (std::string("stampa-") + aria));
            ValoriModo.Raffreddamento.txtDSTsaC = std::stod(aria);
            {
                Esportazione::InCorso inCorso;
                Mod_main::EsportaExcel();
            }
            // Both ready: the workbooks at once.
            char c = 'r';
            if (write(pronti[1], &c, 1) != 1 || read(via[0], &c, 1) != 0) throw std::runtime_error("no start");
            for (int i = 0; i < kVolte; ++i) Mod_main::StampaExcel();
            std::ofstream lista(cartella.Path() / (std::string("aperti-") + aria));
            for (const auto& p : ProvaEsportazione::Aperti()) lista << p << "\n";
        } catch (const std::exception& e) {
            fprintf(stderr, "%s\n", e.what());
            esito = 1;
        }
        Sessione::Rimuovi();
        _exit(esito);
    }
    close(pronti[1]);
    close(via[0]);
    int letti = 0;
    for (char c; letti < 2 && read(pronti[0], &c, 1) == 1;) ++letti;
    EXPECT_EQ(letti, 2);
    close(via[1]);
    close(pronti[0]);
    for (pid_t pid : figli) {
        int stato = 0;
        ASSERT_EQ(waitpid(pid, &stato, 0), pid);
        ASSERT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << "an exporting process failed: " << stato;
    }
    std::set<std::string> tutti;
    for (const char* aria : arie) {
        SCOPED_TRACE(aria);
        std::ifstream lista(cartella.Path() / (std::string("aperti-") + aria));
        int aperti = 0, altrui = 0;
        for (std::string p; std::getline(lista, p);) {
            ++aperti;
            tutti.insert(p);
            // The air temperature the workbook says.
            std::string letta;
            const auto fogli = ProvaEsportazione::LeggiXlsx(p);
            if (!fogli.empty())
                for (const auto& [rif, cella] : fogli[0].celle)
                    if (rif[0] == 'A' && cella.testo == "Temperatura aria")
                        if (const auto* v = fogli[0]["C" + rif.substr(1)]) letta = v->testo;
            altrui += letta != aria;

        }
        EXPECT_EQ(aperti, kVolte + 1);
        EXPECT_EQ(altrui, 0) << "workbooks holding the other process's figures, or none";
    }
    EXPECT_EQ(tutti.size(), size_t(2 * (kVolte + 1))) << "names handed to both processes";
    EXPECT_EQ(ProvaEsportazione::Cartelle(cartella.Path()).size(), size_t(2 * (kVolte + 1)));
}

}  // namespace
