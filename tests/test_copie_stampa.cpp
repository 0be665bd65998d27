// The print databases of a process of its own (Connessioni::CopiaStampa,
// which the desktop program makes at start-up in its session folder): what
// the copies hold, that every opening of a print database goes to them, and
// that the program folder's files are neither read nor written after; a
// file that another program writes while it is copied is copied again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "common/DatiLingua.h"
#include "common/causa.h"
#include "common/messaggi.h"
#include "common/program_folder.h"
#include "common/stringhe.h"
#include "data/connessioni.h"
#include "shell/shell.h"
#include "tests/altro_programma.h"
#include "tests/figlio.h"
#include "tests/filtro_support.h"
#include "tests/istantanea.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;

using Prova::AltroProgramma;

long Righe(Db::Database& db, const char* tabella) {
    return db.OpenRecordset(std::string("SELECT count(*) AS n FROM ") + tabella).Field("n").AsLong();
}

void Riga(Db::Database& db, const char* modello) {
    db.AddNew("tbl_ERRORI", {{"NomeFunzione", "CHILLER"}, {"NomeModello", modello}, {"CodiceErrore", "002"}});
}

TEST(CopieStampa, ACopyHoldsWhatTheSourcesLogHoldsAndTakesEveryOpeningAfter) {
    Prova::CartellaTemporanea cartella(false);
    const std::string programma = Connessioni::PercorsoStampa();
    // Another connection's row, committed into the write-ahead log of the
    // program folder's file and not yet into the file itself.
    auto altro = Db::Database::Open(programma, Db::Database::Mode::Plain);
    altro.Execute("PRAGMA wal_autocheckpoint = 0");
    Riga(altro, "QXS 17");
    ASSERT_GT(fs::file_size(programma + "-wal"), 0u);

    const fs::path copie = cartella.Path() / "sessione" / "stampa";
    Connessioni::CopiaStampa(copie);
    EXPECT_EQ(Connessioni::PercorsoStampa(), (copie / "vantix_stampa.db").string());
    EXPECT_EQ(Connessioni::PercorsoStampaXL(), (copie / "vantix_stampaXL.db").string());
    {
        auto copia = Connessioni::ApriStampa();
        EXPECT_EQ(Righe(copia, "tbl_ERRORI"), 1);
        // Written through the program, only the copy changes ...
        Riga(copia, "QXS 220");
        EXPECT_EQ(Righe(copia, "tbl_ERRORI"), 2);
        EXPECT_EQ(Righe(altro, "tbl_ERRORI"), 1);
        // ... and what another process writes into the program folder's
        // file is never read.
        altro.Execute("DELETE FROM tbl_ERRORI");
        EXPECT_EQ(Righe(copia, "tbl_ERRORI"), 2);
    }
    {
        auto copia = Connessioni::ApriStampaXL();
        auto file = Db::Database::Open((cartella.Path() / "vantix_stampaXL.db").string(), Db::Database::Mode::Plain);
        const long prima = Righe(file, "T_OUTPUT_0");
        copia.AddNew("T_OUTPUT_0", {{"Macchina", "QXS 17"}, {"Descrizione", "Potenza frigorifera"}});
        EXPECT_EQ(Righe(copia, "T_OUTPUT_0"), prima + 1);
        EXPECT_EQ(Righe(file, "T_OUTPUT_0"), prima);
    }
    // Another program folder has its own files; the copies are of this one.
    const std::string qui = Cartella::Programma();
    Cartella::ImpostaProgramma((cartella.Path() / "altrove").string());
    EXPECT_EQ(Connessioni::PercorsoStampa(), (cartella.Path() / "altrove" / "vantix_stampa.db").string());
    Cartella::ImpostaProgramma(qui);
    EXPECT_EQ(Connessioni::PercorsoStampa(), (copie / "vantix_stampa.db").string());
}

// A print database that the program folder does not have is not copied: its
// opening fails as it would (the workbook export names the missing file).
TEST(CopieStampa, AMissingPrintDatabaseIsNotCopied) {
    Prova::CartellaTemporanea cartella(false);
    fs::remove(cartella.Path() / "vantix_stampaXL.db");
    const fs::path copie = cartella.Path() / "sessione" / "stampa";
    Connessioni::CopiaStampa(copie);
    EXPECT_EQ(Connessioni::PercorsoStampa(), (copie / "vantix_stampa.db").string());
    EXPECT_EQ(Connessioni::PercorsoStampaXL(), (cartella.Path() / "vantix_stampaXL.db").string());
    EXPECT_FALSE(fs::exists(copie / "vantix_stampaXL.db"));
    try {
        Connessioni::ApriStampaXL();
        ADD_FAILURE() << "opened";
    } catch (const Db::Error& e) {
        EXPECT_TRUE(e.Mancante()) << e.what();
        EXPECT_EQ(std::string(e.what()), Causa::Frase(Messaggi::DatiNonScritti, "vantix_stampaXL.db",
                                                      Messaggi::Testo(Messaggi::FileAssente)));
    }
}

// A copy that cannot be written (here a folder stands where it goes) leaves
// no copy and every opening on the program folder's files; the error says
// that the copies cannot be made in their folder, which cannot be written.
TEST(CopieStampa, ACopyThatCannotBeWrittenLeavesNothing) {
    Prova::CartellaTemporanea cartella(false);
    const fs::path copie = cartella.Path() / "sessione" / "stampa";
    fs::create_directories(copie / "vantix_stampaXL.db.tmp");
    std::ofstream(copie / "vantix_stampaXL.db.tmp" / "x") << "x";
    try {
        Connessioni::CopiaStampa(copie);
        ADD_FAILURE() << "copied";
    } catch (const Causa::Fallimento& e) {
        EXPECT_EQ(std::string(e.what()),
                  Causa::Frase(Messaggi::CopieNonFatte, copie, Messaggi::Testo(Messaggi::NonScrivibile)));
    }
    EXPECT_EQ(Connessioni::PercorsoStampa(), (cartella.Path() / "vantix_stampa.db").string());
    EXPECT_EQ(Connessioni::PercorsoStampaXL(), (cartella.Path() / "vantix_stampaXL.db").string());
    EXPECT_FALSE(fs::exists(copie / "vantix_stampa.db"));
    EXPECT_FALSE(fs::exists(copie / "vantix_stampa.db.tmp"));
}

// The program folder's print databases are only read, by the copies and by
// the start-up's check of what the session reads, whatever journal mode they
// were left in: nothing in the folder changes (bytes, times, names), and
// each copy holds what the file and its log hold. A log that cannot be read
// in place, its index gone or emptied, is read from a copy of the file and
// the log in the folder of the copies, which goes once they are made.
TEST(CopieStampa, TheProgramFoldersFilesAreOnlyReadWhateverTheirJournal) {
    // Another program's row in the log, the program killed before it took
    // the log into the file.
    const auto rigaNelLog = [](const std::string& f) {
        ASSERT_TRUE(Prova::RigaSoloNelLog(f, [](Db::Database& db) { Riga(db, "QXS 17"); }));
        ASSERT_GT(fs::file_size(f + "-wal"), 0u);
        ASSERT_EQ(fs::file_size(f + "-shm"), 32768u);
    };
    const struct {
        const char* caso;
        std::function<void(const std::string&)> prepara;
        long righe;  // of tbl_ERRORI in the copy
    } casi[] = {
        {"as built, with a rollback journal", [](const std::string&) {}, 0},
        {"in write-ahead mode, as an earlier start left it",
         [](const std::string& f) { Db::Database::Open(f, Db::Database::Mode::Plain).OpenRecordset("SELECT 1"); }, 0},
        {"in write-ahead mode, a row only in the log a killed program left", rigaNelLog, 1},
        {"a row only in the log, the log's index gone",
         [&](const std::string& f) {
             rigaNelLog(f);
             fs::remove(f + "-shm");
         },
         1},
        {"a row only in the log, the log's index emptied",
         [&](const std::string& f) {
             rigaNelLog(f);
             fs::resize_file(f + "-shm", 0);
         },
         1},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        Prova::CartellaTemporanea cartella;
        const std::string stampa = (cartella.Path() / "vantix_stampa.db").string();
        c.prepara(stampa);
        const auto prima = Prova::Istantanea(cartella.Path());
        Avvio::ApriDatabase();
        const fs::path copie = cartella.Path().string() + "-copie";
        Connessioni::CopiaStampa(copie);
        Avvio::ControllaStampa();
        EXPECT_EQ(Prova::Differenze(prima, Prova::Istantanea(cartella.Path())), "");
        std::set<std::string> fatti;
        for (const auto& e : fs::directory_iterator(copie)) fatti.insert(e.path().filename().string());
        EXPECT_EQ(fatti, (std::set<std::string>{"vantix_stampa.db", "vantix_stampaXL.db"}));
        auto copia = Connessioni::ApriStampa();
        EXPECT_EQ(copia.Path(), (copie / "vantix_stampa.db").string());
        EXPECT_EQ(Righe(copia, "tbl_ERRORI"), c.righe);
        copia.Close();
        std::error_code ec;
        fs::remove_all(copie, ec);
    }
}

// The start-up's check reads what the session reads: the copy, made with
// its check that the file did not change while it was read. What another
// program writes into the program folder's file meanwhile (here the start
// of a page overwritten, as a reading without locks finds a page that a
// checkpoint is writing) does not stop the start as a damaged file.
TEST(CopieStampa, TheStartChecksTheCopyTheSessionReads) {
    Prova::CartellaTemporanea cartella;
    const std::string stampa = (cartella.Path() / "vantix_stampa.db").string();
    Db::Database::Open(stampa, Db::Database::Mode::Plain).OpenRecordset("SELECT 1");
    ASSERT_FALSE(fs::exists(stampa + "-wal"));
    const fs::path copie = cartella.Path().string() + "-copie";
    Connessioni::CopiaStampa(copie);
    {
        std::fstream f(stampa, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(fs::file_size(stampa) / 4096 / 2 * 4096));
        f << std::string(1024, '\x5a');
    }
    try {
        Avvio::ControllaStampa();
    } catch (const Causa::Fallimento& e) {
        ADD_FAILURE() << e.what();
    }
    std::error_code ec;
    fs::remove_all(copie, ec);
}

// A file in the write-ahead mode without a log is read without locks, and
// what was read of it is kept; when another connection writes it meanwhile
// (here between a read and the copy, its log taken into the file as it
// closes), the copy reads it again and holds what was committed, and
// nothing is left beside the file.
TEST(CopieStampa, AFileReadWithoutLocksThatChangesMeanwhileIsCopiedAgain) {
    Prova::CartellaTemporanea cartella(false);
    const std::string stampa = (cartella.Path() / "vantix_stampa.db").string();
    Db::Database::Open(stampa, Db::Database::Mode::Plain).OpenRecordset("SELECT 1");
    ASSERT_FALSE(fs::exists(stampa + "-wal"));
    auto sorgente = Db::Database::OpenReadOnly(stampa);
    EXPECT_EQ(Righe(sorgente, "tbl_ERRORI"), 0);  // the pages it has read, kept
    {
        auto altro = Db::Database::Open(stampa, Db::Database::Mode::Plain);
        for (int i = 0; i < 200; ++i) Riga(altro, ("QXS " + std::to_string(i)).c_str());
    }
    ASSERT_FALSE(fs::exists(stampa + "-wal"));
    const fs::path copia = cartella.Path().string() + "-copia.db";
    sorgente.Backup(copia.string());
    sorgente.Close();
    auto letta = Db::Database::Open(copia.string(), Db::Database::Mode::Plain);
    EXPECT_EQ(Righe(letta, "tbl_ERRORI"), 200);
    letta.Close();
    std::error_code ec;
    for (const char* f : {"", "-wal", "-shm"}) fs::remove(copia.string() + f, ec);
    EXPECT_FALSE(fs::exists(stampa + "-wal"));
    EXPECT_FALSE(fs::exists(stampa + "-shm"));
}

// A file whose log cannot be read in place (its index gone) is read from a
// copy of the file and its log, made without locks; another program that
// writes it while it is copied (here as the copy is about to read the log,
// a listener of the copying process's system calls, seccomp, holding it
// there: the other program adds a row and takes the log into the file,
// emptying the log) has it copied again, so the copy holds every row
// committed: the one that was only in the log and the new one. In a process
// of its own.
TEST(CopieStampa, AFileCopiedWithItsLogThatChangesDuringTheCopyIsCopiedAgain) {
    Prova::CartellaTemporanea cartella(false);
    const std::string stampa = (cartella.Path() / "vantix_stampa.db").string();
    ASSERT_TRUE(Prova::RigaSoloNelLog(stampa, [](Db::Database& db) { Riga(db, "QXS 17"); }));
    fs::remove(stampa + "-shm");
    const fs::path lavoro = cartella.Path() / "lettura";
    const std::string risposta = Prova::RispostaDelFiglio([&](int) -> std::string {
        std::promise<int> ascoltatore;
        std::atomic<bool> fine{false}, scritto{false};
        // Started before the filter, so that its own calls go through: it
        // answers every opening, and holds the copy's opening of the log
        // while the other program writes.
        std::thread ascolta([&] {
            const int a = ascoltatore.get_future().get();
            if (a < 0) return;
            std::optional<AltroProgramma> altro;
            bool copiando = false;
            for (pollfd p{a, POLLIN, 0}; !fine;) {
                seccomp_notif c{};
                if (poll(&p, 1, 10) != 1 || ioctl(a, SECCOMP_IOCTL_NOTIF_RECV, &c) != 0) continue;
                // The path opened, in this process's own memory.
                const std::string file = reinterpret_cast<const char*>(c.data.args[1]);
                copiando = copiando || file == (lavoro / "vantix_stampa.db").string();
                if (copiando && !altro && file == stampa + "-wal") {
                    altro.emplace(
                        stampa,
                        [](Db::Database& db) {
                            Riga(db, "QXS 220");
                            db.OpenRecordset("PRAGMA wal_checkpoint(TRUNCATE)");
                        },
                        true);
                    scritto = altro->Pronto();
                }
                Prova::Prosegui(a, c.id);
            }
        });
        const int a = Prova::AscoltaChiamata(__NR_openat);
        ascoltatore.set_value(a);
        std::string righe;
        if (a >= 0) {
            auto letta = Db::Database::OpenReadOnly(stampa, lavoro);
            righe = std::to_string(Righe(letta, "tbl_ERRORI"));
        }
        fine = true;
        ascolta.join();
        if (a < 0) return "no filter";
        return scritto ? righe : "the other program did not write during the copy";
    });
    if (risposta == "no filter")
        GTEST_SKIP() << "this machine lets no process listen to its own system calls (seccomp)";
    EXPECT_EQ(risposta, "2") << "rows the copy holds";
}

// A print database of the program folder that another program holds locked
// (a write transaction with a rollback journal, or the write-ahead mode's
// exclusive locking) is not skipped as a missing one: the start stops, the
// copies' message naming the file and the cause in the language, and no
// copy is left.
TEST(CopieStampa, APrintDatabaseHeldByAnotherProgramStopsTheStartInWords) {
    const auto transazione = [](Db::Database& db) {
        db.OpenRecordset("PRAGMA journal_mode = DELETE");
        db.Execute("BEGIN EXCLUSIVE");
    };
    const auto esclusivo = [](Db::Database& db) {
        db.OpenRecordset("PRAGMA locking_mode = EXCLUSIVE");
        db.Execute("BEGIN EXCLUSIVE");
        db.Execute("DELETE FROM T_OUTPUT_0");
    };
    const struct {
        const char* caso;
        const char* file;
        std::function<void(Db::Database&)> blocca;
    } casi[] = {
        {"the workbook's, a write transaction with a rollback journal", "vantix_stampaXL.db", transazione},
        {"the workbook's, the write-ahead mode's exclusive locking", "vantix_stampaXL.db", esclusivo},
        {"the report's, a write transaction with a rollback journal", "vantix_stampa.db", transazione},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        Prova::CartellaTemporanea cartella;
        DatiLingua.LinguaColonna = "ITALIANO";
        mic1::CaricaStringhe();
        const std::string file = (cartella.Path() / c.file).string();
        AltroProgramma altro(file, c.blocca, true);
        ASSERT_TRUE(altro.Pronto());
        Avvio::UsaCopieDiStampa(true);
        std::string messaggio;
        try {
            Avvio::CopieDiStampa();
            Avvio::ControllaStampa();
        } catch (const Causa::Fallimento& e) {
            messaggio = e.what();
        }
        Avvio::UsaCopieDiStampa(false);
        // The program folder's file named whole, with the cause.
        EXPECT_EQ(messaggio,
                  Stringa(Messaggi::StampaNonAperta) + " " + file + ":\n" + Stringa(Messaggi::InUso) + ".");
        EXPECT_EQ(Connessioni::PercorsoStampa(), (cartella.Path() / "vantix_stampa.db").string());
        EXPECT_EQ(Connessioni::PercorsoStampaXL(), (cartella.Path() / "vantix_stampaXL.db").string());
    }
}

// A print database of the program folder that is no database stops the
// start naming that file, its whole path, and the cause in words: not the
// session's folder of the copies, nor SQLite's text.
TEST(CopieStampa, AProgramFoldersPrintDatabaseThatIsNoDatabaseIsNamedItself) {
    Prova::CartellaTemporanea cartella;
    DatiLingua.LinguaColonna = "ITALIANO";
    mic1::CaricaStringhe();
    const std::string file = (cartella.Path() / "vantix_stampaXL.db").string();
    std::ofstream(file, std::ios::trunc) << std::string(8192, 'Z');
    Avvio::UsaCopieDiStampa(true);
    std::string messaggio = "copied";
    try {
        Avvio::CopieDiStampa();
    } catch (const Causa::Fallimento& e) {
        messaggio = e.what();
    }
    Avvio::UsaCopieDiStampa(false);
    EXPECT_EQ(messaggio, Causa::Frase(Messaggi::StampaNonAperta, file, Stringa(Messaggi::NonUnDatabase)));
    Connessioni::ApriDatabaseDati();
}

// The cause of a database's failure in the run's language, for each cause
// the program has words for, from SQLite's code or from the system's error
// beneath an I/O error (the disk's error where that has none of its own),
// and the database's answer with its number for any other, never SQLite's
// text. A cause that is the folder's is said of the folder, where the error
// knows it, as every message of a folder's failure says it: the data cannot
// be written there, or, where what failed was a read, cannot be read from
// there, with a read's words for a read's cause; the database's own cause,
// memory that ran out and too many open files, of the file, by its name.
TEST(CausaDatabase, ADatabasesFailureIsSaidInTheRunsLanguage) {
    Prova::CartellaTemporanea cartella;
    const struct {
        int codice;
        int sistema;
        int stringa;  // the cause's words
        bool dellaCartella;
        int letta = 0;  // the words of a read, where they are not `stringa`'s
    } casi[] = {{5, 0, Messaggi::InUso, false},           // SQLITE_BUSY
                {6, 0, Messaggi::InUso, false},           // SQLITE_LOCKED
                {261, 0, Messaggi::InUso, false},         // SQLITE_BUSY_RECOVERY
                {13, 0, Messaggi::DiscoPieno, true},      // SQLITE_FULL
                {14, 0, Messaggi::NonScrivibile, true},   // SQLITE_CANTOPEN
                {8, 0, Messaggi::NonScrivibile, true},    // SQLITE_READONLY
                {12, 0, Messaggi::FileAssente, false},    // SQLITE_NOTFOUND: the file is not there
                {11, 0, Messaggi::Danneggiato, false},    // SQLITE_CORRUPT
                {26, 0, Messaggi::NonUnDatabase, false},  // SQLITE_NOTADB
                // a code without words of its own: the database's answer and its number
                {19, 0, Messaggi::RispostaDelDatabase, false},  // SQLITE_CONSTRAINT
                // "disk I/O error": the log's index that cannot grow
                // (SQLITE_IOERR_SHMSIZE), a write, a plain one, each with
                // the system's error beneath.
                {4874, ENOSPC, Messaggi::DiscoPieno, true},
                {778, EDQUOT, Messaggi::DiscoPieno, true},
                {10, EIO, Messaggi::ErroreDisco, true},
                {266, EACCES, Messaggi::NonScrivibile, true, Messaggi::SenzaPermesso},  // SQLITE_IOERR_READ
                // memory that ran out: the system's under an I/O error (a
                // map of the log's index, SQLITE_IOERR_SHMMAP), SQLite's own
                // (SQLITE_NOMEM, SQLITE_IOERR_NOMEM)
                {5386, ENOMEM, Messaggi::Memoria, false},
                {7, 0, Messaggi::Memoria, false},
                {3082, 0, Messaggi::Memoria, false},
                // the process's or the system's table of open files full: no
                // fault of the disk
                {10, EMFILE, Messaggi::TroppiFileAperti, false},
                {10, ENFILE, Messaggi::TroppiFileAperti, false},
                // "disk I/O error" whose system's error has no words of its own,
                // or none is kept: the disk's error, as SQLite's own text says it
                // (a write into a journal that a failure kept from being opened to
                // be written, opened to be read instead, fails with EBADF)
                {778, EBADF, Messaggi::ErroreDisco, true},
                {10, 0, Messaggi::ErroreDisco, true},
                {522, 0, Messaggi::ErroreDisco, true}};  // SQLITE_IOERR_SHORT_READ
    for (const char* lingua : {"ITALIANO", "INGLESE", "RUSSO"}) {
        DatiLingua.LinguaColonna = lingua;
        mic1::CaricaStringhe();
        for (const auto& c : casi) {
            SCOPED_TRACE(std::string(lingua) + " " + std::to_string(c.codice) + " " +
                         std::to_string(c.sistema));
            ASSERT_FALSE(Stringa(c.stringa).empty()) << c.stringa;
            const auto parole = [&c](int stringa) {
                return Stringa(stringa) +
                       (stringa == Messaggi::RispostaDelDatabase ? " " + std::to_string(c.codice) : "");
            };
            // By its name alone: its folder not known, the file named.
            const Db::Error e("SQL error (vantix_stampa.db): SQLite's text", c.codice, "vantix_stampa.db",
                              c.sistema, Db::Error::Operazione::Scrittura);
            EXPECT_EQ(std::string(e.what()),
                      Stringa(Messaggi::DatiNonScritti) + " vantix_stampa.db:\n" + parole(c.stringa) + ".");
            EXPECT_EQ(e.Dettaglio(), "SQL error (vantix_stampa.db): SQLite's text");
            // By its path: the folder named for a cause that is the folder's,
            // the file's name for the database's own.
            const Db::Error inCartella("SQL error (vantix_stampa.db): SQLite's text", c.codice,
                                       "/sessione/stampa/vantix_stampa.db", c.sistema,
                                       Db::Error::Operazione::Scrittura);
            const std::string dove = c.dellaCartella ? "/sessione/stampa" : "vantix_stampa.db";
            EXPECT_EQ(std::string(inCartella.what()),
                      Stringa(Messaggi::DatiNonScritti) + " " + dove + ":\n" + parole(c.stringa) + ".");
            const Db::Error letto("SQL error (vantix_stampa.db): SQLite's text", c.codice,
                                  "/sessione/stampa/vantix_stampa.db", c.sistema, Db::Error::Operazione::Lettura);
            const int stringaLetta = c.letta ? c.letta : c.stringa;
            EXPECT_EQ(std::string(letto.what()),
                      Stringa(Messaggi::DatiNonLetti) + " " + dove + ":\n" + parole(stringaLetta) + ".");
            // No text of SQLite's.
            EXPECT_EQ(std::string(letto.what()).find("SQLite"), std::string::npos);
        }
        EXPECT_NE(Stringa(Messaggi::DatiNonLetti), "") << lingua;
        EXPECT_NE(Stringa(Messaggi::DatiNonLetti), Stringa(Messaggi::DatiNonScritti)) << lingua;
        // A database file that is not there is said so, by its name.
        try {
            Db::Database::Open((cartella.Path() / "manca.db").string(), Db::Database::Mode::Plain);
            ADD_FAILURE() << "opened";
        } catch (const Db::Error& e) {
            EXPECT_EQ(std::string(e.what()), Stringa(Messaggi::DatiNonScritti) + " manca.db:\n" +
                                                 Stringa(Messaggi::FileAssente) + ".");
        }
    }
    DatiLingua.LinguaColonna = "ITALIANO";
    mic1::CaricaStringhe();
}

// A print database whose opening to write the disk fails (every time: a
// disk that stays broken, or once), which SQLite would open to be read
// instead, its first write then said as a folder that cannot be written:
// the opening fails with the disk's error, in a write's words; once, the
// opening tried again goes through and the write is made. A file that only
// its permissions keep from being written is read as ever (the program
// folder's files on a read-only disk).
TEST(CausaDatabase, AnOpeningToWriteThatTheDiskFailsIsSaidWithItsCause) {
    Prova::CartellaTemporanea cartella;
    const std::string file = (cartella.Path() / "prova.db").string();
    {
        auto db = Db::Database::Create(file, Db::Database::Mode::Plain);
        db.ExecuteScript("CREATE TABLE t (a); INSERT INTO t VALUES (1)");
    }
    const struct {
        const char* caso;
        int volte;  // the openings to write that fail
        int errore;
        std::string atteso;
    } casi[] = {
        {"a disk that stays broken", 1000, EIO,
         Causa::Frase(Messaggi::DatiNonScritti, cartella.Path(), Messaggi::Testo(Messaggi::ErroreDisco))},
        {"memory that stays short", 1000, ENOMEM,
         Causa::Frase(Messaggi::DatiNonScritti, "prova.db", Messaggi::Testo(Messaggi::Memoria))},
        {"a disk that fails once", 1, EIO, "written"},
        {"a file its permissions keep from being written", 1000, EACCES,
         "read; " + Causa::Frase(Messaggi::DatiNonScritti, cartella.Path(),
                                 Messaggi::Testo(Messaggi::NonScrivibile))},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const std::string visto = Prova::RispostaDelFiglio([&](int) -> std::string {
            int falliti = 0;
            std::string esito = "no listener";
            const auto rifiuto = [&](const seccomp_notif& n) {
                const bool scrittura = (n.data.args[2] & O_ACCMODE) == O_RDWR;
                if (!scrittura || Prova::PercorsoDi(n) != file || falliti >= c.volte) return 0;
                ++falliti;
                return c.errore;
            };
            Prova::ConRifiuti(__NR_openat, rifiuto, [&] {
                esito.clear();
                try {
                    auto db = Db::Database::Open(file, Db::Database::Mode::Plain);
                    if (db.OpenRecordset("SELECT count(*) FROM t").Fine()) return;
                    if (c.errore == EACCES) esito = "read; ";
                    db.Execute("INSERT INTO t VALUES (2)");
                    esito += "written";
                } catch (const Db::Error& e) {
                    esito += e.what();
                }
            });
            return esito;
        });
        if (visto == "no listener")
            GTEST_SKIP() << "this machine lets no process listen to its own system calls";
        EXPECT_EQ(visto, c.atteso);
    }
}

// A disk that fails under a database (the system answers its reads, or its
// writes, with an error: a seccomp filter of a child process) is said of
// the database's folder in the run's language: as a read where what failed
// only read the database (a statement that reads a session's copy, an
// opening to read, and an opening to read and write whose first read fails
// or whose file cannot be opened even to be read), as a write where it
// wrote it (a statement that writes, the commit of a transaction, which
// alone writes a session's copy); each with the words of its cause, a read's
// or a write's (a permission that is missing cannot be written only to a
// write); memory that ran out of the file, by its name.
TEST(CausaDatabase, ADiskThatFailsIsSaidAsAReadOrAWriteOfTheFolder) {
    if (!Prova::FiltriPermessi()) GTEST_SKIP() << "seccomp filters are not permitted here";
    Prova::CartellaTemporanea cartella;
    const fs::path dati = cartella.Path() / "dati";
    fs::create_directories(dati);
    // What a step calls as the disk starts failing.
    using Guasto = std::function<void()>;
    const auto copia = [](const std::string& file) { return Db::Database::Open(file, Db::Database::Mode::Private); };
    const struct {
        const char* caso;
        int chiamata;  // the system call that fails
        std::function<void(const std::string& file, const Guasto& guasto)> passo;
        int stringa;  // what the message says cannot be done
    } casi[] = {
        {"a statement that reads", __NR_pread64,
         [&](const std::string& file, const Guasto& guasto) {
             auto db = copia(file);
             guasto();
             db.OpenRecordset("SELECT count(*) FROM t");
         },
         Messaggi::DatiNonLetti},
        {"an opening to read", __NR_pread64,
         [](const std::string& file, const Guasto& guasto) {
             guasto();
             Db::Database::OpenReadOnly(file);
         },
         Messaggi::DatiNonLetti},
        {"an opening to read and write, whose first read fails", __NR_pread64,
         [&](const std::string& file, const Guasto& guasto) {
             guasto();
             copia(file);
         },
         Messaggi::DatiNonLetti},
        {"a plain file's opening to read and write, whose first read fails", __NR_pread64,
         [](const std::string& file, const Guasto& guasto) {
             guasto();
             Db::Database::Open(file, Db::Database::Mode::Plain);
         },
         Messaggi::DatiNonLetti},
        {"an opening to read and write, whose file cannot be opened", __NR_openat,
         [&](const std::string& file, const Guasto& guasto) {
             guasto();
             copia(file);
         },
         Messaggi::DatiNonLetti},
        {"a statement that writes", __NR_pwrite64,
         [&](const std::string& file, const Guasto& guasto) {
             auto db = copia(file);
             guasto();
             db.Execute("INSERT INTO t VALUES (2)");
         },
         Messaggi::DatiNonScritti},
        {"the commit of a transaction", __NR_pwrite64,
         [&](const std::string& file, const Guasto& guasto) {
             auto db = copia(file);
             Db::Transaction t(db);
             db.Execute("INSERT INTO t VALUES (2)");
             guasto();
             t.Commit();
         },
         Messaggi::DatiNonScritti},
    };
    const struct {
        int errore;
        int lettura, scrittura;  // the words of the cause of a read, of a write
    } errori[] = {
        {EIO, Messaggi::ErroreDisco, Messaggi::ErroreDisco},
        {EACCES, Messaggi::SenzaPermesso, Messaggi::NonScrivibile},
        {ENOMEM, Messaggi::Memoria, Messaggi::Memoria},  // of no folder: the file
    };
    for (const char* lingua : {"ITALIANO", "INGLESE"}) {
        DatiLingua.LinguaColonna = lingua;
        mic1::CaricaStringhe();
        for (const auto& c : casi) {
            for (const auto& e : errori) {
                SCOPED_TRACE(std::string(lingua) + ", " + c.caso + ", " + std::strerror(e.errore));
                const std::string file = (dati / "prova.db").string();
                {
                    auto db = Db::Database::Create(file, Db::Database::Mode::Private);
                    db.ExecuteScript("CREATE TABLE t (a); INSERT INTO t VALUES (1)");
                }
                const std::string visto = Prova::RispostaDelFiglio([&](int) -> std::string {
                    try {
                        c.passo(file, [&] {
                            if (Prova::Guasta(c.chiamata, e.errore) < 0) throw std::runtime_error("no filter");
                        });
                        return "done";
                    } catch (const Db::Error& ex) {
                        return std::string(ex.what());
                    }
                });
                const bool lettura = c.stringa == Messaggi::DatiNonLetti;
                const std::string parole = Stringa(lettura ? e.lettura : e.scrittura);
                EXPECT_EQ(visto,
                          Causa::Frase(c.stringa, e.errore == ENOMEM ? fs::path("prova.db") : dati, parole));
                fs::remove(file);
            }
        }
    }
    DatiLingua.LinguaColonna = "ITALIANO";
    mic1::CaricaStringhe();
}

}  // namespace
