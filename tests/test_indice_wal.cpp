// A database in the write-ahead mode (the program folder's print databases,
// which the probe and the tests write) on a nearly full disk of 1 KB blocks:
// SQLite maps the log's index into memory and grows its file by writing the
// last byte of each 4 KB page, so three blocks of four would be allocated
// only when the mapping first writes into them, and on a full disk that
// write ended the process with SIGBUS. Stepped kilobyte by kilobyte, a
// transaction either commits or fails with a full disk in SQLite's words
// (the disk's own error under a disk I/O error, or "database or disk is
// full"); the process goes on, the file stays whole, and the same
// transaction commits once the disk has room. A session's copy of a print
// database (Mode::Private) that arrives in the write-ahead mode, as Backup
// makes it from a file in that mode or as a file is copied with its log, is
// opened with the log's index in the connection's memory: no index file is
// made beside it, on a normal disk nor at any free space of a disk of 1 KB
// blocks, where the opening either works, leaving neither a log nor an index
// beside the copy, or says a full disk in words; the copy stays whole with
// every committed row. Only the system's root can make such a disk (a loop
// device): elsewhere the tests say so and are skipped, the copy's opening on
// a normal disk checked first.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/DatiLingua.h"
#include "common/causa.h"
#include "common/messaggi.h"
#include "common/stringhe.h"
#include "data/db.h"
#include "shell/shell.h"
#include "tests/altro_programma.h"
#include "tests/avanzi_support.h"
#include "tests/disco_piccolo.h"
#include "tests/figlio.h"
#include "tests/support.h"

namespace fs = std::filesystem;

namespace {

// One transaction of rows that outgrow the file, through a connection in
// the write-ahead mode: "done", "full" for a full disk in SQLite's words, or
// the error's text.
std::string Scrivi(const std::string& file) {
    try {
        Db::Database db = Db::Database::Open(file, Db::Database::Mode::Plain);
        Db::Transaction t(db);
        for (int i = 0; i < 12; ++i) db.Execute("INSERT INTO t VALUES (zeroblob(1500))");
        t.Commit();
        return "done";
    } catch (const Db::Error& e) {
        return e.DiscoPieno() || e.Sistema() == std::errc::no_space_on_device ? "full" : e.what();
    }
}

TEST(IndiceWal, NoWriteEndsTheProcessOnANearlyFullDiskOfSmallBlocks) {
    if (geteuid() != 0) GTEST_SKIP() << "a loop device needs the system's root: no disk of 1 KB blocks";
    Prova::CartellaTemporanea cartella(false);
    const fs::path punto = cartella.Path() / "disco";
    fs::create_directories(punto);
    const fs::path immagine = cartella.Path() / "disco.img";
    const std::string file = (punto / "stampa.db").string();
    for (int kb = 0; kb <= 80; ++kb) {
        SCOPED_TRACE(std::to_string(kb) + " KB free");
        const std::string esito = Prova::SulDiscoABlocchiPiccoli(
            punto, immagine, 1 << 20, [&](Prova::DiscoABlocchiPiccoli& disco) -> std::string {
                {
                    Db::Database db = Db::Database::Create(file, Db::Database::Mode::Plain);
                    db.ExecuteScript("CREATE TABLE t (a BLOB)");
                }
                if (!disco.LasciaLiberi(uintmax_t(kb) * 1024)) return "the disk cannot be filled";
                const std::string visto = Scrivi(file);
                fs::remove_all(punto / "riempimento");
                std::string intero;
                try {
                    intero = Db::Database::Open(file, Db::Database::Mode::Plain)
                                 .OpenRecordset("PRAGMA integrity_check")
                                 .Field("integrity_check")
                                 .AsText();
                } catch (const Db::Error& e) {
                    intero = e.what();
                }
                return visto + " " + intero + " " + Scrivi(file);
            });
        if (esito.rfind(Prova::SenzaDisco, 0) == 0) GTEST_SKIP() << esito;
        EXPECT_TRUE(esito == "done ok done" || esito == "full ok done") << esito;
    }
    EXPECT_TRUE(Prova::DispositiviAndati(immagine));
}

// The rows of the table of a copy.
std::string Righe(Db::Database& db) {
    return db.OpenRecordset("SELECT count(*) AS n FROM t").Field("n").AsText();
}

// The logs that stand beside the database file `file`, one a space.
std::string Accanto(const std::string& file) {
    std::string accanto;
    for (const char* log : {"-wal", "-shm", "-journal"})
        if (fs::exists(file + log)) accanto += std::string(log) + " ";
    return accanto;
}

// Makes `file` as a session's copy arrives in the write-ahead mode: every
// row committed into the file (as Backup copies a file of that mode), or,
// where `conLog`, more rows committed only into the log beside it (another
// program killed before it took its log into the file; the log's index gone,
// as a file is copied with its log). The rows committed.
int CopiaInWal(const std::string& file, bool conLog) {
    {
        Db::Database db = Db::Database::Create(file, Db::Database::Mode::Plain);
        db.ExecuteScript("CREATE TABLE t (a BLOB)");
        for (int i = 0; i < 10; ++i) db.Execute("INSERT INTO t VALUES (zeroblob(300))");
    }
    // The header's versions of the write-ahead mode (bytes 18 and 19).
    std::ifstream f(file, std::ios::binary);
    char header[20] = {};
    f.read(header, sizeof header);
    EXPECT_TRUE(header[18] == 2 && header[19] == 2) << "not in the write-ahead mode";
    if (!conLog) return 10;
    EXPECT_TRUE(Prova::RigaSoloNelLog(file, [](Db::Database& db) {
        for (int i = 0; i < 30; ++i) db.Execute("INSERT INTO t VALUES (zeroblob(300))");
    }));
    EXPECT_GT(fs::file_size(file + "-wal"), 0u);
    fs::remove(file + "-shm");
    return 40;
}

// What opening the copy `file` in Mode::Private did, its parts apart by
// '\x1f': "opened" and the rows it holds, "full" where it said a full disk
// in words (its folder and the cause, as a message shows it), else its
// message; the index files made beside it meanwhile ("-shm"), and the logs
// left beside it (Accanto); then, the disk given room again, what it holds
// when opened again ("ok", the rows) and the logs left beside it after.
std::string ApriCopia(const std::string& file, const std::function<void()>& daiSpazio) {
    const fs::path cartella = fs::path(file).parent_path();
    const int avvisi = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (avvisi < 0 || inotify_add_watch(avvisi, cartella.c_str(), IN_CREATE) < 0) return "no inotify";
    std::string aperta;
    try {
        Db::Database db = Db::Database::Open(file, Db::Database::Mode::Private);
        aperta = "opened " + Righe(db);
    } catch (const Db::Error& e) {
        const std::string pieno =
            Causa::Frase(Messaggi::DatiNonScritti, cartella, Stringa(Messaggi::DiscoPieno));
        aperta = std::string(e.what()) == pieno ? "full" : std::string(e.what());
    }
    std::string indici;
    while (Prova::Avvisi(avvisi, [&](const inotify_event&, const std::string& nome) {
        if (cartella / nome == file + "-shm") indici += "-shm ";
    })) {
    }
    close(avvisi);
    const std::string lasciati = Accanto(file);
    daiSpazio();
    std::string dopo;
    try {
        Db::Database db = Db::Database::Open(file, Db::Database::Mode::Private);
        dopo = db.OpenRecordset("PRAGMA integrity_check").Field("integrity_check").AsText() + " " + Righe(db);
    } catch (const Db::Error& e) {
        dopo = e.what();
    }
    return aperta + '\x1f' + indici + '\x1f' + lasciati + '\x1f' + dopo + '\x1f' + Accanto(file);
}

// Expects of ApriCopia's answer `esito` for a copy of `righe` rows: opened
// with every row and nothing beside it, or a full disk said in words; never
// an index file made beside it; every row whole after.
void AttesoDellaCopia(const std::string& esito, int righe) {
    const std::vector<std::string> parti = Prova::Parti(esito);
    ASSERT_EQ(parti.size(), 5u) << esito;
    const std::string tutte = std::to_string(righe);
    EXPECT_TRUE(parti[0] == "opened " + tutte || parti[0] == "full") << parti[0];
    EXPECT_EQ(parti[1], "") << "the log's index made beside the copy";
    if (parti[0] == "full")
        EXPECT_EQ(parti[2].find("-shm"), std::string::npos) << parti[2];
    else
        EXPECT_EQ(parti[2], "") << "left beside the opened copy";
    EXPECT_EQ(parti[3], "ok " + tutte);
    EXPECT_EQ(parti[4], "");
}

// A session's copy left in the write-ahead mode, with its log and without,
// on a normal disk and at each free space of a disk of 1 KB blocks.
TEST(IndiceWal, APrivateCopyInTheWriteAheadModeIsOpenedWithoutAnIndexBesideIt) {
    Prova::CartellaTemporanea cartella;
    DatiLingua.LinguaColonna = "ITALIANO";
    mic1::CaricaStringhe();
    const fs::path punto = cartella.Path() / "disco";
    fs::create_directories(punto);
    const fs::path immagine = cartella.Path() / "disco.img";
    const std::string copia = (punto / "vantix_stampa.db").string();
    std::string senzaDisco = geteuid() == 0 ? "" : "a loop device needs the system's root: no disk of 1 KB blocks";
    for (bool conLog : {false, true}) {
        SCOPED_TRACE(conLog ? "with rows only in its log" : "without a log");
        const fs::path modello = cartella.Path() / "modello.db";
        const int righe = CopiaInWal(modello.string(), conLog);
        const auto copiaDelModello = [&] {
            fs::copy_file(modello, copia, fs::copy_options::overwrite_existing);
            if (conLog) fs::copy_file(modello.string() + "-wal", copia + "-wal", fs::copy_options::overwrite_existing);
        };
        {
            SCOPED_TRACE("a normal disk");
            copiaDelModello();
            AttesoDellaCopia(ApriCopia(copia, [] {}), righe);
            fs::remove(copia);
        }
        for (int kb = 0; kb <= 40 && senzaDisco.empty(); ++kb) {
            SCOPED_TRACE(std::to_string(kb) + " KB free");
            const std::string esito = Prova::SulDiscoABlocchiPiccoli(
                punto, immagine, 1 << 20, [&](Prova::DiscoABlocchiPiccoli& disco) -> std::string {
                    copiaDelModello();
                    if (!disco.LasciaLiberi(uintmax_t(kb) * 1024)) return "the disk cannot be filled";
                    return ApriCopia(copia, [&] { fs::remove_all(punto / "riempimento"); });
                });
            if (esito.rfind(Prova::SenzaDisco, 0) == 0)
                senzaDisco = esito;
            else
                AttesoDellaCopia(esito, righe);
        }
        for (const char* f : {"", "-wal", "-shm"}) fs::remove(modello.string() + f);
    }
    EXPECT_TRUE(Prova::DispositiviAndati(immagine));
    if (!senzaDisco.empty()) GTEST_SKIP() << senzaDisco;
}

}  // namespace
