// The databases built from db/: encrypted engineering database, plain print
// databases, refrigerant tables loaded.
#include <gtest/gtest.h>

#include <fstream>

#include "data/ConnessioniDati.h"
#include "data/connessioni.h"
#include "tests/support.h"

// Both failed opens must throw Db::Error: plain mode is refused for the engineering database, and
// so is encrypted mode with a wrong key.
TEST(SampleDatabases, EngineeringDatabaseNeedsItsKey) {
    Prova::CartellaTemporanea cartella(false);
    EXPECT_THROW(Db::Database::Open(Connessioni::PercorsoDati(), Db::Database::Mode::Plain), Db::Error);
    EXPECT_THROW(Db::Database::Open(Connessioni::PercorsoDati(), Db::Database::Mode::Encrypted, "sbagliata"), Db::Error);
    std::ifstream f(Connessioni::PercorsoDati(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), {});
    // "R410A" is a refrigerant the tables hold (see the next test). Finding it nowhere in the raw
    // bytes shows that the file's content is not stored as plain text.
    EXPECT_EQ(bytes.find("R410A"), std::string::npos);
    Connessioni::ApriDatabaseDati();  // with the key of the settings
    EXPECT_TRUE(ConnessioniDati.DatabaseDati.IsOpen());
}

TEST(SampleDatabases, RefrigerantTablesLoaded) {
    Prova::CartellaTemporanea cartella;
    auto& db = Connessioni::Dati();
    for (const char* r : {"R410A", "R407C", "R22"}) {
        SCOPED_TRACE(r);
        // Each of the three refrigerants must have exactly 211 rows in prop_b and 985 in prop_s.
        EXPECT_EQ(db.OpenRecordset("SELECT * FROM prop_b WHERE refrig = ?", {r}).RecordCount(), 211u);
        EXPECT_EQ(db.OpenRecordset("SELECT * FROM prop_s WHERE refrig = ?", {r}).RecordCount(), 985u);
    }
    // The lowercase name must still return rows stored under "R410A", so the test relies on a
    // case-insensitive match. The first row, at the lowest pressure, is at -40 degC.
    auto rs = db.OpenRecordset("SELECT Pressure, Temp_V FROM prop_b WHERE refrig = ? ORDER BY Pressure", {"r410a"});
    ASSERT_FALSE(rs.Fine());
    EXPECT_DOUBLE_EQ(rs.Field("Temp_V").AsDouble(), -40.0);
    EXPECT_NEAR(rs.Field("Pressure").AsDouble(), 0.1748498, 1e-9);
}

TEST(SampleDatabases, PrintDatabasesArePlainWithTheirTables) {
    Prova::CartellaTemporanea cartella(false);
    auto stampa = Connessioni::ApriStampa();
    // Only the first print database is checked for tbl_ERRORI.
    EXPECT_TRUE(stampa.HasTable("tbl_ERRORI"));
    auto xl = Connessioni::ApriStampaXL();
    // Both print databases must hold the six tables T_OUTPUT_0 through T_OUTPUT_5 (0..5
    // inclusive).
    for (int i = 0; i <= 5; ++i) {
        std::string t = "T_OUTPUT_" + std::to_string(i);
        EXPECT_TRUE(stampa.HasTable(t)) << t;
        EXPECT_TRUE(xl.HasTable(t)) << t;
    }
    auto cols = xl.TableColumns("T_OUTPUT_0");
    EXPECT_NE(std::find(cols.begin(), cols.end(), "Macchina"), cols.end());
}
