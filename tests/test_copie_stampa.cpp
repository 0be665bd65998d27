// The print databases of a process of its own (Connessioni::CopiaStampa,
// which the desktop program makes at start-up in its session folder): what
// the copies hold, that every opening of a print database goes to them, and
// that the program folder's files are neither read nor written after.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/program_folder.h"
#include "data/connessioni.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;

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
        EXPECT_STREQ(e.what(), "Database file not found: vantix_stampaXL.db");
    }
}

// A copy that cannot be written (here a folder stands where it goes) leaves
// no copy and every opening on the program folder's files; the error says
// that the place cannot be written.
TEST(CopieStampa, ACopyThatCannotBeWrittenLeavesNothing) {
    Prova::CartellaTemporanea cartella(false);
    const fs::path copie = cartella.Path() / "sessione" / "stampa";
    fs::create_directories(copie / "vantix_stampaXL.db.tmp");
    std::ofstream(copie / "vantix_stampaXL.db.tmp" / "x") << "x";
    try {
        Connessioni::CopiaStampa(copie);
        ADD_FAILURE() << "copied";
    } catch (const Db::Error& e) {
        EXPECT_TRUE(e.NonScrivibile()) << e.what() << " " << e.Codice;
        EXPECT_FALSE(e.DiscoPieno());
    }
    EXPECT_EQ(Connessioni::PercorsoStampa(), (cartella.Path() / "vantix_stampa.db").string());
    EXPECT_EQ(Connessioni::PercorsoStampaXL(), (cartella.Path() / "vantix_stampaXL.db").string());
    EXPECT_FALSE(fs::exists(copie / "vantix_stampa.db"));
    EXPECT_FALSE(fs::exists(copie / "vantix_stampa.db.tmp"));
}

}  // namespace
