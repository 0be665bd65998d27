// Failures of the system that are not a full disk, said in the run's
// language as a full disk is: a read's causes beside a write's (the disk, the
// permission, a file that is not there), memory that runs out, the
// engineering database and the print databases that cannot be read (a seccomp
// filter of a child process fails their reads, their openings, the map of a
// log's index), a template that cannot be read; in a message box, a row of
// the error log (one line) and the probe's answer, never in the system's,
// SQLite's or the C++ library's own text.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "common/DatiLingua.h"
#include "common/SelezioneCorrente.h"
#include "common/causa.h"
#include "common/lingue.h"
#include "common/messaggi.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "data/db.h"
#include "data/error_log.h"
#include "data/indice_wal.h"
#include "detail/ricalcolo.h"
#include "detail/viste.h"
#include "print/documento_docx.h"
#include "print/stampa.h"
#include "probe/probe.h"
#include "probe/procedures.h"
#include "shell/shell.h"
#include "solvers/valuta_modello.h"
#include "tests/figlio.h"
#include "tests/filtro_support.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;

void Lingua(const char* colonna) {
    DatiLingua.LinguaColonna = colonna;
    mic1::CaricaStringhe();
}

// The languages whose texts the tests read, and the one a test leaves.
constexpr const char* Lingue[] = {"ITALIANO", "INGLESE"};
struct LinguaDiPartenza {
    ~LinguaDiPartenza() { Lingua("ITALIANO"); }
};

// A filter that fails with `errore` every map shared with a file (as SQLite
// maps the index of a write-ahead log), and no other.
int GuastaMappeCondivise(int errore) {
    return Prova::Filtra({
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(__NR_mmap), 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[3])),  // the flags, their low word
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, MAP_SHARED, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, Prova::RispostaErrore(errore)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    });
}

// The descriptor this process has open on `file`, -1 for none.
int DescrittoreDi(const fs::path& file) {
    const fs::path cercato = fs::canonical(file);
    for (const auto& voce : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const fs::path aperto = fs::read_symlink(voce.path(), ec);
        if (!ec && aperto == cercato) return std::stoi(voce.path().filename().string());
    }
    return -1;
}

// The errors of the system a test fails calls with, each with the words of
// a read's cause and a write's (the system's answer with the error's number
// where it has none of its own), and whether its messages name the folder
// (else the file).
struct Errore {
    int errore;
    const char* nome;
    int lettura;
    int scrittura;
    bool dellaCartella;
};
constexpr Errore Errori[] = {
    {EIO, "EIO", Messaggi::ErroreDisco, Messaggi::ErroreDisco, true},
    {EACCES, "EACCES", Messaggi::SenzaPermesso, Messaggi::NonScrivibile, true},
    {EPERM, "EPERM", Messaggi::SenzaPermesso, Messaggi::NonScrivibile, true},
    {ENOENT, "ENOENT", Messaggi::FileAssente, Messaggi::CartellaAssente, true},
    {ENOSPC, "ENOSPC", Messaggi::DiscoPieno, Messaggi::DiscoPieno, true},
    {ENOMEM, "ENOMEM", Messaggi::Memoria, Messaggi::Memoria, false},
    {EMFILE, "EMFILE", Messaggi::TroppiFileAperti, Messaggi::TroppiFileAperti, false},
    {ENFILE, "ENFILE", Messaggi::TroppiFileAperti, Messaggi::TroppiFileAperti, false},
    {EISDIR, "EISDIR", Messaggi::RispostaDelSistema, Messaggi::RispostaDelSistema, false},
};

const Errore& ErroreDi(int errore) {
    for (const auto& e : Errori)
        if (e.errore == errore) return e;
    throw std::logic_error("no such error in the table");
}

// A read and a write that fail have each the words of their own cause: a
// permission that is missing is a folder that cannot be written only to a
// write, a name that is not there the file to a read and the folder to a
// write; memory that ran out is said in words by both, of no folder.
TEST(CauseDelSistema, AReadAndAWriteAreSaidInTheirOwnWords) {
    Prova::CartellaTemporanea cartella;
    LinguaDiPartenza partenza;
    for (const char* lingua : Lingue) {
        Lingua(lingua);
        for (const auto& e : Errori) {
            SCOPED_TRACE(std::string(lingua) + ", " + e.nome);
            const std::error_code causa(e.errore, std::generic_category());
            for (const auto operazione : {Causa::Operazione::Lettura, Causa::Operazione::Scrittura}) {
                const int stringa = operazione == Causa::Operazione::Lettura ? e.lettura : e.scrittura;
                ASSERT_FALSE(Stringa(stringa).empty()) << stringa;
                EXPECT_EQ(Causa::ParoleDi(causa, operazione), stringa);
                // The system's answer is said with its number, never in the
                // system's own text.
                const std::string numero =
                    stringa == Messaggi::RispostaDelSistema ? " " + std::to_string(e.errore) : "";
                EXPECT_EQ(Causa::Di(causa, operazione), Stringa(stringa) + numero);
                EXPECT_EQ(Causa::Di(causa, operazione).find(causa.message()), std::string::npos);
                EXPECT_EQ(Causa::DellaCartella(causa, operazione), e.dellaCartella);
            }
        }
    }
    // The words, as the users of the two languages read them.
    const struct {
        int stringa;
        const char* italiano;
        const char* inglese;
    } testi[] = {
        {Messaggi::SenzaPermesso, "manca il permesso di accesso", "the permission to access it is missing"},
        {Messaggi::Memoria, "la memoria non basta", "there is not enough memory"},
        {Messaggi::FileAssente, "il file non esiste", "the file does not exist"},
        {Messaggi::ModelloNonLetto, "Non si può leggere il modello del documento",
         "Cannot read the document template"},
        {Messaggi::Danneggiato, "il file è danneggiato", "the file is damaged"},
    };
    for (const auto& t : testi) {
        Lingua("ITALIANO");
        EXPECT_EQ(Stringa(t.stringa), t.italiano);
        Lingua("INGLESE");
        EXPECT_EQ(Stringa(t.stringa), t.inglese);
    }
}

// Memory that runs out (std::bad_alloc) is said in words wherever an
// exception of no kind of its own is shown: the probe's answer, the message
// of a print or export command; any other exception is a fault of the
// program's own, said so, its text kept only as the detail; and a message
// of two lines is one in a row of a list.
TEST(CauseDelSistema, MemoryThatRanOutIsSaidInWordsWhereverItIsShown) {
    Prova::CartellaTemporanea cartella;
    LinguaDiPartenza partenza;
    Sonda::Procedure()["Prova.Memoria"] = [](std::vector<Sonda::Argomento>&) -> std::string {
        throw std::bad_alloc();
    };
    for (const char* lingua : Lingue) {
        SCOPED_TRACE(lingua);
        Lingua(lingua);
        const std::string memoria = Stringa(Messaggi::Memoria);
        ASSERT_FALSE(memoria.empty());
        const auto corrente = [](auto eccezione) {
            try {
                throw eccezione;
            } catch (...) {
                return Causa::Corrente();
            }
        };
        EXPECT_STREQ(corrente(std::bad_alloc()).what(), memoria.c_str());
        EXPECT_STREQ(corrente(std::bad_array_new_length()).what(), memoria.c_str());
        const Causa::Fallimento interno = corrente(std::runtime_error("its own text"));
        EXPECT_EQ(interno.what(), Stringa(Messaggi::ErroreInterno) + ".");
        EXPECT_EQ(interno.Dettaglio(), "its own text");
        Sonda::Sonda sonda;
        EXPECT_EQ(sonda.Esegui("call Prova.Memoria"), "error: " + memoria);
        Ui::FinestreDiProva().Reset();
        auto& pulsante = Ui::Carica("frmDatiStampa")("cmdStampa");
        const std::string interrotta = Stringa(Messaggi::StampaInterrotta);
        EXPECT_FALSE(
            Stampa::EseguiComando(pulsante, Messaggi::StampaInterrotta, [] { throw std::bad_alloc(); }));
        std::vector<std::string> messaggi;
        for (const auto& e : Ui::FinestreDiProva().TakeEvents())
            if (e.IsMessage) messaggi.push_back(e.Msg.Testo);
        EXPECT_EQ(messaggi, std::vector<std::string>{interrotta + ": " + memoria});
        EXPECT_TRUE(pulsante.Enabled());
    }
    Sonda::Procedure().erase("Prova.Memoria");
    EXPECT_EQ(Causa::InUnaRiga("a:\nb.\r\nc\rd"), "a: b. c d");
}

// The engineering database (encrypted, only ever read) whose reads the disk
// fails: the rating of a model logs it, on one row of one line, and the
// probe's commands that read it answer it, each naming its folder with the
// words of a read and of the cause; an opening of it whose file cannot be
// read, or opened even to be read, says the same.
TEST(CausaDatabase, TheEngineeringDatabaseThatCannotBeReadIsSaidInWordsWhereverItFails) {
    if (!Prova::FiltriPermessi()) GTEST_SKIP() << "seccomp filters are not permitted here";
    Prova::CartellaTemporanea cartella;
    LinguaDiPartenza partenza;
    const fs::path dati = Connessioni::PercorsoDati();
    SelezioneCorrente.IdFamiglia = "QXA";
    SelezioneCorrente.Refrigerante = "R410A";
    SelezioneCorrente.ModelloCorrente = "QXA 1020";
    // A condition source of fixed figures, for the detail window's rating.
    struct Fonte : CasiCalcolo::Sorgente {
        double Numero(const std::string&) override { return 12; }
        double Glicole(const std::string&) override { return 0; }
        void ControlloGlicole() override {}
        double Frequenza() override { return 50; }
    };
    // What each step shows once the engineering database's reads fail; the
    // rows of the log as the log holds them.
    const auto rigaDelLog = [] {
        const auto righe = Prova::Log();
        return righe.empty() ? std::string("no row") : righe.back().codice + " " + righe.back().descrizione;
    };
    const auto apri = [] {
        Connessioni::ApriDatabaseDati();
        return std::string("opened");
    };
    // What a step answers: a row of the log ("006 <string 900>-<the message
    // on one line>"), the probe's answer ("error: <the message on one
    // line>"), the message itself.
    enum class Risposta { Riga, Sonda, Messaggio };
    const struct {
        const char* caso;
        int chiamata;      // the call that fails
        bool descrittore;  // on the open database's descriptor only (else every call)
        std::function<std::string()> passo;
        Risposta risposta;
    } casi[] = {
        {"a model's rating", __NR_pread64, true,
         [&] {
             Mod_main::SenzaCalcolo("QXA 1020");
             return rigaDelLog();
         },
         Risposta::Riga},
        {"the detail window's rating, its frequency read first", __NR_pread64, true,
         [&] {
             Ui::Forms("frminput")("frmFrequenza").SetVisible(true);
             Fonte fonte;
             Dettaglio::ValutaDalleCaselle("QXA 1020", fonte);
             return rigaDelLog();
         },
         Risposta::Riga},
        {"the probe's LeggiFamiglia", __NR_pread64, true,
         [] { return Sonda::Sonda().Esegui("call Mod_main.LeggiFamiglia"); }, Risposta::Sonda},
        {"the probe's Elenco_Macchine", __NR_pread64, true,
         [] { return Sonda::Sonda().Esegui("call frminput.Elenco_Macchine"); }, Risposta::Sonda},
        {"its opening, whose first read fails", __NR_pread64, false, apri, Risposta::Messaggio},
        {"its opening, whose file cannot be opened", __NR_openat, false, apri, Risposta::Messaggio},
    };
    for (const char* lingua : Lingue) {
        Lingua(lingua);
        for (const auto& c : casi) {
            for (const int errore : {EIO, EACCES, ENOMEM}) {
                const Errore& e = ErroreDi(errore);
                SCOPED_TRACE(std::string(lingua) + ", " + c.caso + ", " + e.nome);
                Connessioni::ApriStampa().Execute("DELETE FROM tbl_ERRORI");
                const std::string visto = Prova::RispostaDelFiglio([&](int) -> std::string {
                    try {
                        // A connection of the child's own, nothing of it read
                        // yet but its opening.
                        Connessioni::ApriDatabaseDati();
                        const int descrittore = c.descrittore ? DescrittoreDi(dati) : -1;
                        if (c.descrittore && descrittore < 0) return "no descriptor";
                        if (!c.descrittore) Connessioni::ChiudiDatabaseDati();
                        if (Prova::Guasta(c.chiamata, errore, descrittore) < 0) return "no filter";
                        return c.passo();
                    } catch (const Db::Error& ex) {
                        return std::string(ex.what());
                    }
                });
                const std::string messaggio =
                    Causa::Frase(Messaggi::DatiNonLetti,
                                 e.dellaCartella ? dati.parent_path() : dati.filename(), Stringa(e.lettura));
                const std::string atteso =
                    c.risposta == Risposta::Riga
                        ? "006 " + Stringa(Mod_main::StringaCalcoloImpossibile) + "-" + Causa::InUnaRiga(messaggio)
                    : c.risposta == Risposta::Sonda ? "error: " + Causa::InUnaRiga(messaggio)
                                                    : messaggio;
                EXPECT_EQ(visto, atteso);
            }
        }
    }
    Connessioni::ApriStampa().Execute("DELETE FROM tbl_ERRORI");
}

// A session's copy of a print database (only this process opens it) whose
// first read fails is said as a read of its folder wherever the error log is
// read: the button of the log that asks whether it holds rows, the log's
// window, the probe's log.
TEST(CausaDatabase, APrintDatabaseWhoseFirstReadFailsIsSaidAsARead) {
    if (!Prova::FiltriPermessi()) GTEST_SKIP() << "seccomp filters are not permitted here";
    Prova::CartellaTemporanea cartella;
    LinguaDiPartenza partenza;
    const fs::path sessione = cartella.Path() / "sessione";
    const struct {
        const char* caso;
        std::function<std::string()> passo;  // its message, or the probe's answer
    } casi[] = {
        {"the log's button",
         [] {
             Mod_main::VisualizzaButErrori("");
             const auto eventi = Ui::FinestreDiProva().TakeEvents();
             return eventi.empty() ? std::string("no message") : eventi.back().Msg.Testo;
         }},
        {"the log's window",
         [] {
             Ui::Carica("frmErrori");
             frmErrori::Activate();
             const auto eventi = Ui::FinestreDiProva().TakeEvents();
             for (const auto& e : eventi)
                 if (e.IsMessage) return e.Msg.Testo;
             return std::string("no message");
         }},
        {"the probe's log", [] { return Sonda::Sonda().Esegui("log"); }},
    };
    for (const char* lingua : Lingue) {
        Lingua(lingua);
        for (const auto& c : casi) {
            SCOPED_TRACE(std::string(lingua) + ", " + c.caso);
            const std::string visto = Prova::RispostaDelFiglio([&](int) -> std::string {
                Connessioni::CopiaStampa(sessione);
                // The language and the windows as the program has them
                // (the log's window reads the language again as it shows):
                // the windows loaded first, which load the language of the
                // settings.
                mic1::CaricaLingua();
                for (int i = 0; i < Lingue::Numero; ++i)
                    if (std::string(Lingue::Elenco[i].colonna) == lingua) DatiLingua.CodiceLingua = std::to_string(i);
                mic1::CaricaLingua();
                Ui::FinestreDiProva().TakeEvents();
                // Every read but the engineering database's, whence the
                // windows take their texts.
                const int dati = DescrittoreDi(Connessioni::PercorsoDati());
                if (dati < 0) return "no descriptor";
                if (Prova::Guasta(__NR_pread64, EIO, dati, true) < 0) return "no filter";
                return c.passo();
            });
            const std::string messaggio =
                Causa::Frase(Messaggi::DatiNonLetti, sessione, Stringa(Messaggi::ErroreDisco));
            EXPECT_NE(
                visto.find(c.caso == casi[2].caso ? "error: " + Causa::InUnaRiga(messaggio) : messaggio),
                std::string::npos)
                << visto;
            fs::remove_all(sessione);
        }
    }
}

// The index of a write-ahead log that memory cannot map (the system's map
// fails with ENOMEM): the opening of a plain database fails with the
// database's file and the memory that ran out in words, and the layer of
// the index kept the system's error of the map that failed.
TEST(CausaDatabase, AnIndexThatMemoryCannotMapIsSaidInWords) {
    if (!Prova::FiltriPermessi()) GTEST_SKIP() << "seccomp filters are not permitted here";
    Prova::CartellaTemporanea cartella;
    LinguaDiPartenza partenza;
    const std::string file = (cartella.Path() / "prova.db").string();
    {
        auto db = Db::Database::Create(file, Db::Database::Mode::Plain);
        db.ExecuteScript("PRAGMA journal_mode=WAL; CREATE TABLE t (a); INSERT INTO t VALUES (1)");
    }
    for (const char* lingua : Lingue) {
        SCOPED_TRACE(lingua);
        Lingua(lingua);
        const std::string visto = Prova::RispostaDelFiglio([&](int) -> std::string {
            if (GuastaMappeCondivise(ENOMEM) < 0) return "no filter";
            try {
                Db::Database::Open(file, Db::Database::Mode::Plain).OpenRecordset("SELECT a FROM t");
                return "read";
            } catch (const Db::Error& e) {
                return std::string(e.what()) + "|" + std::to_string(IndiceWal::ErroreDellaMappa());
            }
        });
        EXPECT_EQ(visto, Causa::Frase(Messaggi::DatiNonScritti, "prova.db", Stringa(Messaggi::Memoria)) +
                             "|" + std::to_string(ENOMEM));
    }
}

// The same map failing, and every call SQLite makes after it to lock or
// unlock a file failing with the disk's error (its clean-up after the
// failed map): the memory that ran out is said, the map's own error, not
// the error of the last call SQLite made, which is what SQLite keeps.
TEST(CausaDatabase, TheMapsOwnErrorIsSaidWhateverFailsAfterIt) {
    if (!Prova::FiltriPermessi()) GTEST_SKIP() << "seccomp filters are not permitted here";
    Prova::CartellaTemporanea cartella;
    LinguaDiPartenza partenza;
    Lingua("ITALIANO");
    const std::string file = (cartella.Path() / "prova.db").string();
    {
        auto db = Db::Database::Create(file, Db::Database::Mode::Plain);
        db.ExecuteScript("PRAGMA journal_mode=WAL; CREATE TABLE t (a); INSERT INTO t VALUES (1)");
    }
    std::atomic<bool> mappata{false};
    std::atomic<int> dopo{0};
    std::string visto;
    const bool filtrato = Prova::ConRifiuti(
        {__NR_mmap, __NR_fcntl},
        [&](const seccomp_notif& c) {
            if (c.data.nr == __NR_mmap && (c.data.args[3] & MAP_SHARED)) {
                mappata = true;
                return ENOMEM;
            }
            if (c.data.nr == __NR_fcntl && mappata) {
                ++dopo;
                return EIO;
            }
            return 0;
        },
        [&] {
            try {
                Db::Database::Open(file, Db::Database::Mode::Plain).OpenRecordset("SELECT a FROM t");
                visto = "read";
            } catch (const Db::Error& e) {
                visto = e.what();
            }
        });
    if (!filtrato) GTEST_SKIP() << "this machine lets no process listen to its own system calls";
    ASSERT_TRUE(mappata);
    EXPECT_GT(dopo, 0) << "SQLite made no call after the map that failed";
    EXPECT_EQ(visto, Causa::Frase(Messaggi::DatiNonScritti, "prova.db", Stringa(Messaggi::Memoria)));
}

// A template that cannot be read names the file and the cause in words, as
// a read's cause: the file that cannot be opened (its permission, memory),
// the disk that fails its read, a file that is not there, and one that is
// read but is no document's zip (damaged).
TEST(Documento, ATemplateThatCannotBeReadIsNamedWithItsCauseInWords) {
    if (!Prova::FiltriPermessi()) GTEST_SKIP() << "seccomp filters are not permitted here";
    Prova::CartellaTemporanea cartella;
    LinguaDiPartenza partenza;
    const fs::path modello = cartella.Path() / "Stampa" / "Modello.docx";
    const fs::path danneggiato = cartella.Path() / "Stampa" / "Danneggiato.docx";
    std::ofstream(danneggiato) << "not a zip";
    const struct {
        const char* caso;
        int chiamata;  // -1: none fails
        int errore;
        fs::path file;
        int causa;
    } casi[] = {
        {"no permission to open it", __NR_openat, EACCES, modello, Messaggi::SenzaPermesso},
        {"no memory to open it", __NR_openat, ENOMEM, modello, Messaggi::Memoria},
        {"a disk that fails its read", __NR_read, EIO, modello, Messaggi::ErroreDisco},
        {"not there", -1, 0, cartella.Path() / "Stampa" / "Manca.docx", Messaggi::FileAssente},
        {"damaged", -1, 0, danneggiato, Messaggi::Danneggiato},
    };
    for (const char* lingua : Lingue) {
        Lingua(lingua);
        for (const auto& c : casi) {
            SCOPED_TRACE(std::string(lingua) + ", " + c.caso);
            const std::string visto = Prova::RispostaDelFiglio([&](int) -> std::string {
                if (c.chiamata >= 0 && Prova::Guasta(c.chiamata, c.errore) < 0) return "no filter";
                try {
                    Documento::Docx doc(c.file);
                    return "read";
                } catch (const Documento::NonLetto& e) {
                    return e.what();
                }
            });
            EXPECT_EQ(visto, Causa::Frase(Messaggi::ModelloNonLetto, c.file, Stringa(c.causa)));
        }
    }
}

}  // namespace
