// A database in the write-ahead mode (the program folder's print databases,
// which the probe and the tests write) on a nearly full disk of 1 KB blocks:
// SQLite maps the log's index into memory and grows its file by writing the
// last byte of each 4 KB page, so three blocks of four would be allocated
// only when the mapping first writes into them, and on a full disk that
// write ended the process with SIGBUS. Stepped kilobyte by kilobyte, a
// transaction either commits or fails with a full disk in SQLite's words
// (the disk's own error under a disk I/O error, or "database or disk is
// full"); the process goes on, the file stays whole, and the same
// transaction commits once the disk has room. Only the system's root can
// make such a disk (a loop device): elsewhere the test says so and is
// skipped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "data/db.h"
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
        return e.DiscoPieno() || e.Sistema == ENOSPC ? "full" : e.what();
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

}  // namespace
