// The database layer on a small fixture database.
#include <gtest/gtest.h>

#include <sqlcipher/sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "common/runtime.h"
#include "data/db.h"

namespace fs = std::filesystem;

namespace {

// The key of the fixture's encrypted database.
constexpr const char* Chiave = "segreto-di-prova";

class DbFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("vantix-db-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "fixture.db").string();
        auto db = Db::Database::Create(path_, Db::Database::Mode::Encrypted, Chiave);
        db.ExecuteScript(R"(
            CREATE TABLE Macchine (Macchina TEXT COLLATE NOCASE, Potenza REAL, Note TEXT);
            CREATE UNIQUE INDEX "Macchine__ID_Macc" ON Macchine(Macchina);
            CREATE TABLE Coeff (ID_Pias TEXT COLLATE NOCASE, Fluido TEXT COLLATE NOCASE, C REAL);
            CREATE INDEX "Coeff__Indice" ON Coeff(ID_Pias, Fluido);
            INSERT INTO Macchine VALUES ('QXA 20', 20.5, NULL), ('QXA 30', 30.25, 'nuovo'), ('L''Unità', 1, 'x');
            INSERT INTO Coeff VALUES ('P1', 'R410A', 1.5), ('P1', 'R407C', 2.5), ('P2', 'R410A', 3.5);
        )");
    }
    void TearDown() override { fs::remove_all(dir_); }
    Db::Database Apri() { return Db::Database::Open(path_, Db::Database::Mode::Encrypted, Chiave); }

    fs::path dir_;
    std::string path_;
};

}  // namespace

TEST_F(DbFixture, KeyedReadOneKeyCaseInsensitiveAndMiss) {
    auto db = Apri();
    auto t = db.OpenTable("Macchine");
    t.SetIndex("ID_Macc");
    t.Seek("qxa 30");
    ASSERT_FALSE(t.NoMatch());
    EXPECT_EQ(t.Field("Macchina").AsText(), "QXA 30");
    EXPECT_DOUBLE_EQ(t.Field("potenza").AsDouble(), 30.25);  // field names without regard to case
    t.Seek("QXA 99");
    EXPECT_TRUE(t.NoMatch());
    EXPECT_THROW(t.Field("Potenza"), Db::Error);
}

TEST_F(DbFixture, KeyedReadTwoKeysAndNull) {
    auto db = Apri();
    auto t = db.OpenTable("Coeff");
    t.SetIndex("Indice");
    t.Seek("P1", "r407c");
    ASSERT_FALSE(t.NoMatch());
    EXPECT_DOUBLE_EQ(t.Field("C").AsDouble(), 2.5);
    t.Seek("P2", "R407C");
    EXPECT_TRUE(t.NoMatch());

    auto m = db.OpenTable("Macchine");
    m.SetIndex("ID_Macc");
    m.Seek("QXA 20");
    EXPECT_TRUE(m.Field("Note").IsNull());
    EXPECT_EQ(m.Field("Note").AsText(), "");
    EXPECT_THROW(m.Field("Note").AsDouble(), Rt::Error);  // Null is no number
    EXPECT_THROW(m.SetIndex("Inesistente"), Db::Error);
    EXPECT_THROW(db.OpenTable("Inesistente"), Db::Error);
}

TEST_F(DbFixture, BoundTextWithQuote) {
    auto db = Apri();
    auto rs = db.OpenRecordset("SELECT Potenza FROM Macchine WHERE Macchina = ?", {"L'Unità"});
    ASSERT_FALSE(rs.Fine());
    EXPECT_EQ(rs.Field("Potenza").AsLong(), 1);
    // A quote can never change the statement.
    auto none = db.OpenRecordset("SELECT * FROM Macchine WHERE Macchina = ?", {"x' OR '1'='1"});
    EXPECT_TRUE(none.Fine());
    db.AddNew("Macchine", {{"Macchina", "it's"}, {"Potenza", 2.0}});
    auto t = db.OpenTable("Macchine");
    t.SetIndex("ID_Macc");
    t.Seek("IT'S");
    EXPECT_FALSE(t.NoMatch());
    EXPECT_THROW(db.AddNew("Macchine", {{"Colonna", 1}}), Db::Error);
}

TEST_F(DbFixture, RecordsetWalk) {
    auto db = Apri();
    auto rs = db.OpenRecordset("SELECT Macchina FROM Macchine ORDER BY rowid");
    std::vector<std::string> nomi;
    for (rs.MoveFirst(); !rs.Fine(); rs.MoveNext()) nomi.push_back(rs.Field("Macchina").AsText());
    EXPECT_EQ(nomi, (std::vector<std::string>{"QXA 20", "QXA 30", "L'Unità"}));
    EXPECT_EQ(rs.RecordCount(), 3u);
    EXPECT_THROW(db.OpenRecordset("SELECT * FROM Macchine WHERE Macchina = ?", {}), Db::Error);
    EXPECT_THROW(db.OpenRecordset("SELEC nonsense"), Db::Error);
}

TEST_F(DbFixture, TransactionsCommitAndRollBack) {
    auto db = Apri();
    {
        Db::Transaction t(db);
        db.Execute("DELETE FROM Macchine");
    }  // not committed: rolled back
    EXPECT_EQ(db.OpenRecordset("SELECT * FROM Macchine").RecordCount(), 3u);
    {
        Db::Transaction t(db);
        EXPECT_EQ(db.Execute("DELETE FROM Macchine WHERE Potenza > ?", {25}), 1);
        t.Commit();
    }
    auto db2 = Apri();
    EXPECT_EQ(db2.OpenRecordset("SELECT * FROM Macchine").RecordCount(), 2u);
}

TEST_F(DbFixture, WrongKeyMissingFileAndPlainFile) {
    try {
        Db::Database::Open(path_, Db::Database::Mode::Encrypted, "sbagliata");
        FAIL();
    } catch (const Db::Error& e) {
        // The file and the cause in words; the key neither there nor in the
        // detail.
        const std::string m = e.what();
        EXPECT_EQ(
            m, Causa::Frase(Messaggi::DatiNonLetti, "fixture.db", Messaggi::Testo(Messaggi::ChiaveErrata)));
        for (const std::string& t : {m, e.Dettaglio()})
            for (const char* chiave : {Chiave, "sbagliata"})
                EXPECT_EQ(t.find(chiave), std::string::npos) << "a key must never be shown";
    }
    // Without a key the file cannot be read at all.
    EXPECT_THROW(Db::Database::Open(path_, Db::Database::Mode::Plain), Db::Error);
    try {
        Db::Database::Open((dir_ / "manca.db").string(), Db::Database::Mode::Plain);
        FAIL();
    } catch (const Db::Error& e) {
        EXPECT_NE(std::string(e.what()).find("manca.db"), std::string::npos);
    }
    // The encrypted file holds none of its text in the clear.
    std::ifstream f(path_, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), {});
    EXPECT_EQ(bytes.find("QXA"), std::string::npos);
    EXPECT_EQ(bytes.find("SQLite format"), std::string::npos);
}

TEST_F(DbFixture, PlainDatabaseSharedBetweenConnections) {
    std::string p = (dir_ / "stampa.db").string();
    {
        auto c = Db::Database::Create(p, Db::Database::Mode::Plain);
        c.ExecuteScript("CREATE TABLE tbl_ERRORI (NomeFunzione TEXT, CodiceErrore TEXT);");
    }
    auto a = Db::Database::Open(p, Db::Database::Mode::Plain);
    auto b = Db::Database::Open(p, Db::Database::Mode::Plain);
    auto held = a.OpenRecordset("SELECT * FROM tbl_ERRORI");  // read and released at once
    b.AddNew("tbl_ERRORI", {{"NomeFunzione", "CHILLER"}, {"CodiceErrore", "002"}});
    EXPECT_EQ(a.OpenRecordset("SELECT * FROM tbl_ERRORI").RecordCount(), 1u);
    EXPECT_EQ(held.RecordCount(), 0u);
}

// What a connection keeps (statements, column positions, schema facts) gives
// the same answers as asking anew: a statement used again with other values,
// after a failed use, nested in a walk; schema facts after the schema changed
// through the connection; a file replaced under the program after reopening.
TEST_F(DbFixture, KeptStatementsAndSchemaFacts) {
    auto db = Apri();
    const std::string sql = "SELECT Potenza FROM Macchine WHERE Macchina = ?";
    EXPECT_DOUBLE_EQ(db.OpenRecordset(sql, {"QXA 20"}).Field("Potenza").AsDouble(), 20.5);
    EXPECT_THROW(db.OpenRecordset(sql, {}), Db::Error);  // a failed use leaves the statement usable
    EXPECT_DOUBLE_EQ(db.OpenRecordset(sql, {"QXA 30"}).Field("POTENZA").AsDouble(), 30.25);
    EXPECT_TRUE(db.OpenRecordset(sql, {"QXA 99"}).Fine());  // no value left bound from before

    auto t = db.OpenTable("macchine");
    t.SetIndex("id_macc");
    t.Seek("QXA 30");
    ASSERT_FALSE(t.NoMatch());
    EXPECT_EQ(t.Name(), "Macchine");
    EXPECT_EQ(db.IndexColumns("Coeff", "Indice"), (std::vector<std::string>{"ID_Pias", "Fluido"}));

    // The schema changes through the connection: the facts kept before do not hold.
    db.Execute("DROP INDEX \"Macchine__ID_Macc\"");
    EXPECT_THROW(db.OpenTable("Macchine").SetIndex("ID_Macc"), Db::Error);
    db.Execute("ALTER TABLE Macchine ADD COLUMN Peso REAL");
    EXPECT_EQ(db.TableColumns("Macchine").size(), 4u);
    EXPECT_EQ(db.OpenRecordset("SELECT * FROM Macchine").Columns().size(), 4u);
    db.ExecuteScript("CREATE INDEX \"Macchine__Nome\" ON Macchine(Macchina); DROP TABLE Coeff;");
    auto m = db.OpenTable("Macchine");
    m.SetIndex("Nome");
    m.Seek("qxa 20");
    EXPECT_FALSE(m.NoMatch());
    EXPECT_FALSE(db.HasTable("Coeff"));
    EXPECT_THROW(db.OpenTable("Coeff"), Db::Error);
    db.AddNew("Macchine", {{"Macchina", "QXA 40"}, {"peso", 400.0}});
    EXPECT_TRUE(db.OpenRecordset(sql, {"QXA 40"}).Field("Potenza").IsNull());

    // Another file is put in the place of this one: after reopening, its data.
    const std::string altro = (dir_ / "altro.db").string();
    {
        auto a = Db::Database::Create(altro, Db::Database::Mode::Encrypted, Chiave);
        a.ExecuteScript("CREATE TABLE Macchine (Macchina TEXT COLLATE NOCASE, Potenza REAL);"
                        "CREATE UNIQUE INDEX \"Macchine__ID_Macc\" ON Macchine(Potenza);"
                        "INSERT INTO Macchine VALUES ('QXA 20', 99);");
    }
    fs::rename(altro, path_);
    db = Apri();
    EXPECT_DOUBLE_EQ(db.OpenRecordset(sql, {"QXA 20"}).Field("Potenza").AsDouble(), 99);
    EXPECT_EQ(db.TableColumns("Macchine").size(), 2u);
    auto r = db.OpenTable("Macchine");
    r.SetIndex("ID_Macc");
    r.Seek(99);
    EXPECT_FALSE(r.NoMatch());
}

// Each opening has its own serial; writes through the connection are
// counted, reads and transaction statements are not.
TEST_F(DbFixture, SerialAndWrites) {
    auto a = Apri();
    auto b = Apri();
    EXPECT_NE(a.Serial(), 0u);
    EXPECT_NE(a.Serial(), b.Serial());
    const auto w = a.Writes();
    a.OpenRecordset("SELECT * FROM Macchine");
    a.OpenTable("Macchine").SetIndex("ID_Macc");
    {
        Db::ReadTransaction r(a);
        a.OpenRecordset("SELECT * FROM Coeff");
    }
    EXPECT_EQ(a.Writes(), w);
    a.Execute("UPDATE Macchine SET Potenza = 1 WHERE Macchina = ?", {"QXA 20"});
    EXPECT_EQ(a.Writes(), w + 1);
    const auto s = a.Serial();
    a.Close();
    EXPECT_EQ(a.Serial(), 0u);
    a = Apri();
    EXPECT_NE(a.Serial(), s);
}

// The connection's temporary copy of a table hides the file's, as the
// program keeps the tables it rewrites (Connessioni::ApriDatabaseDati).
void CopiaTemporaneaDiCoeff(Db::Database& db) {
    db.Execute("CREATE TEMP TABLE Coeff (ID_Pias TEXT COLLATE NOCASE, Fluido TEXT COLLATE NOCASE, C REAL)");
    db.Execute("CREATE INDEX temp.Coeff__Indice ON Coeff(ID_Pias, Fluido)");
    db.Execute("INSERT INTO temp.Coeff SELECT * FROM main.Coeff");
}

// Writes to the connection's temporary tables, an immediate transaction that
// writes nothing, and a deferred one around temporary writes are not writes
// of the file; a write to the file inside it is.
TEST_F(DbFixture, WritesCountOnlyWhatMayWriteTheFile) {
    auto a = Apri();
    CopiaTemporaneaDiCoeff(a);
    const auto w = a.Writes();
    a.Execute("INSERT INTO Coeff VALUES ('P3', 'R410A', 4.5)");
    a.AddNew("Coeff", {{"ID_Pias", "P4"}, {"C", 2.0}});
    a.Execute("UPDATE Coeff SET C = 3 WHERE ID_Pias = 'P1'");
    {
        Db::Transaction t(a, Db::Transaction::Inizio::Differito);
        a.Execute("DELETE FROM Coeff WHERE ID_Pias = 'P2'");
        t.Commit();
    }
    {
        Db::Transaction t(a);
        t.Commit();
    }
    EXPECT_EQ(a.Writes(), w);
    {
        Db::Transaction t(a, Db::Transaction::Inizio::Differito);
        a.Execute("INSERT INTO Coeff SELECT Macchina, NULL, Potenza FROM Macchine");  // reads the file only
        t.Commit();
    }
    EXPECT_EQ(a.Writes(), w);
    a.Execute("UPDATE Macchine SET Note = 'x' WHERE Macchina = ?", {"QXA 20"});
    EXPECT_EQ(a.Writes(), w + 1);
    // The file's table was never written by the temporary work.
    auto altra = Apri();
    EXPECT_EQ(altra.OpenRecordset("SELECT * FROM Coeff").RecordCount(), 3u);
    EXPECT_EQ(a.OpenRecordset("SELECT * FROM Coeff").RecordCount(), 7u);
}

// A connection that keeps its keyed reads answers a seek it made before
// without reading the file again, until the file is written through it or
// the schema changes; seeks of temporary tables are always made; another
// connection's write is seen only after reopening.
TEST_F(DbFixture, KeptSeeksUntilTheFileIsWrittenThroughTheConnection) {
    auto db = Apri();
    db.KeepSeeks();
    CopiaTemporaneaDiCoeff(db);
    auto potenza = [&](const Variant& chiave) {
        auto t = db.OpenTable("Macchine");
        t.SetIndex("ID_Macc");
        t.Seek(chiave);
        return t.NoMatch() ? -1.0 : t.Field("Potenza").AsDouble();
    };
    auto coeff = [&](const char* piastra) {
        auto t = db.OpenTable("Coeff");
        t.SetIndex("Indice");
        t.Seek(piastra, "R410A");
        return t.NoMatch() ? -1.0 : t.Field("C").AsDouble();
    };
    EXPECT_DOUBLE_EQ(potenza("QXA 20"), 20.5);
    EXPECT_DOUBLE_EQ(potenza("QXA 99"), -1.0);
    {
        auto altra = Apri();
        altra.Execute("UPDATE Macchine SET Potenza = 21 WHERE Macchina = 'QXA 20'");
        altra.Execute("INSERT INTO Macchine VALUES ('QXA 99', 99, NULL)");
    }
    EXPECT_DOUBLE_EQ(potenza("QXA 20"), 20.5);   // kept
    EXPECT_DOUBLE_EQ(potenza("QXA 99"), -1.0);   // a miss is kept too
    EXPECT_DOUBLE_EQ(potenza("qxa 30"), 30.25);  // a new seek reads the file
    EXPECT_DOUBLE_EQ(potenza(20), -1.0);         // a key of another kind is another seek
    // The temporary table is read at every seek.
    EXPECT_DOUBLE_EQ(coeff("P1"), 1.5);
    db.Execute("UPDATE Coeff SET C = 2 WHERE ID_Pias = 'P1'");
    EXPECT_DOUBLE_EQ(coeff("P1"), 2.0);
    EXPECT_DOUBLE_EQ(potenza("QXA 20"), 20.5);  // a temporary write keeps the rest
    // A write of the file through the connection: read again.
    db.Execute("UPDATE Macchine SET Note = 'y' WHERE Macchina = 'L''Unità'");
    EXPECT_DOUBLE_EQ(potenza("QXA 20"), 21.0);
    EXPECT_DOUBLE_EQ(potenza("QXA 99"), 99.0);
    // A connection that does not keep its seeks reads every time.
    auto altra = Apri();
    auto t = altra.OpenTable("Macchine");
    t.SetIndex("ID_Macc");
    t.Seek("QXA 20");
    EXPECT_DOUBLE_EQ(t.Field("Potenza").AsDouble(), 21.0);
    altra.Execute("UPDATE Macchine SET Potenza = 22 WHERE Macchina = 'QXA 20'");
    t.Seek("QXA 20");
    EXPECT_DOUBLE_EQ(t.Field("Potenza").AsDouble(), 22.0);
}

// A rollback takes back what was written inside it, so what the connection
// read and kept after the write (its kept seeks, the data kept for it) is read
// again from the file, whichever way the transaction was undone: ROLLBACK,
// ROLLBACK TO a savepoint (the transaction goes on), or SQLite's own rollback
// of a COMMIT that fails. A rollback with nothing written keeps them.
TEST_F(DbFixture, RollbackDropsWhatWasKeptAfterAWriteInsideIt) {
    struct Caso {
        const char* nome;
        std::vector<const char*> inizio;
        bool scrive;
        std::vector<const char*> annulla;
        bool commitRifiutato;  // SQLite turns the COMMIT into a rollback
    };
    const Caso casi[] = {
        {"ROLLBACK", {"BEGIN IMMEDIATE"}, true, {"ROLLBACK"}, false},
        {"ROLLBACK TO", {"BEGIN", "SAVEPOINT s"}, true, {"ROLLBACK TO s"}, false},
        {"a savepoint as the transaction", {"SAVEPOINT s"}, true, {"ROLLBACK TO s", "RELEASE s"}, false},
        {"COMMIT rolled back by SQLite", {"BEGIN"}, true, {"COMMIT"}, true},
        {"nothing written", {"BEGIN"}, false, {"ROLLBACK"}, false},
    };
    auto altra = Apri();  // what the file holds
    const std::string sql = "SELECT Potenza FROM Macchine WHERE Macchina = ?";
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        auto db = Apri();
        db.KeepSeeks();
        Db::MemoriaDiConnessione<std::map<std::string, double>> memoria;
        auto potenza = [&] {
            auto t = db.OpenTable("Macchine");
            t.SetIndex("ID_Macc");
            t.Seek("QXA 20");
            return t.Field("Potenza").AsDouble();
        };
        auto ricordata = [&] {
            auto& m = memoria.Di(db);
            auto it = m.find("QXA 20");
            if (it == m.end()) it = m.emplace("QXA 20", potenza()).first;
            return it->second;
        };
        for (const char* sql : c.inizio) db.Execute(sql);
        if (c.scrive) db.Execute("UPDATE Macchine SET Potenza = 99 WHERE Macchina = ?", {"QXA 20"});
        const double letta = c.scrive ? 99 : 20.5;
        EXPECT_DOUBLE_EQ(potenza(), letta);
        EXPECT_DOUBLE_EQ(ricordata(), letta);
        EXPECT_DOUBLE_EQ(potenza(), letta);  // kept
        const auto scritte = db.Writes();
        if (c.commitRifiutato) sqlite3_commit_hook(db.Handle(), [](void*) { return 1; }, nullptr);
        for (const char* sql : c.annulla) {
            if (c.commitRifiutato)
                EXPECT_THROW(db.Execute(sql), Db::Error);
            else
                db.Execute(sql);
        }
        sqlite3_commit_hook(db.Handle(), nullptr, nullptr);
        EXPECT_EQ(memoria.Valida(db), !c.scrive);
        EXPECT_EQ(db.Writes() == scritte, !c.scrive);
        EXPECT_DOUBLE_EQ(potenza(), 20.5);
        EXPECT_DOUBLE_EQ(ricordata(), 20.5);
        if (db.InTransaction()) db.Execute("COMMIT");
        EXPECT_DOUBLE_EQ(altra.OpenRecordset(sql, {"QXA 20"}).Field("Potenza").AsDouble(), 20.5);
    }
}

// A read transaction holds one state of the file for its reads, nests in
// an open transaction without ending it, and survives the database being
// closed or reopened under it.
TEST_F(DbFixture, ReadTransaction) {
    auto db = Apri();
    auto altra = Apri();
    {
        Db::ReadTransaction r(db);
        EXPECT_TRUE(db.InTransaction());
        EXPECT_EQ(db.OpenRecordset("SELECT * FROM Macchine").RecordCount(), 3u);
        {
            Db::ReadTransaction dentro(db);  // does nothing
        }
        EXPECT_TRUE(db.InTransaction());
    }
    EXPECT_FALSE(db.InTransaction());
    {
        Db::Transaction t(db);
        {
            Db::ReadTransaction r(db);
        }
        EXPECT_TRUE(db.InTransaction());  // the outer transaction is not ended
        db.Execute("DELETE FROM Macchine WHERE Macchina = ?", {"QXA 20"});
        t.Commit();
    }
    EXPECT_EQ(altra.OpenRecordset("SELECT * FROM Macchine").RecordCount(), 2u);
    {
        Db::ReadTransaction r(db);
        db.OpenRecordset("SELECT * FROM Macchine");
        db = Apri();  // reopened meanwhile: the new connection is left alone
        EXPECT_FALSE(db.InTransaction());
    }
    EXPECT_FALSE(db.InTransaction());
    Db::Database chiuso;
    Db::ReadTransaction nulla(chiuso);  // a closed database: nothing to do
}

TEST_F(DbFixture, PreparedInsertManyRowsCheckedColumnsBoundValues) {
    auto db = Apri();
    {
        Db::Transaction t(db);
        auto ins = db.PreparaInserimento("macchine", {"Macchina", "potenza", "Note"});
        ins.Aggiungi({"QXA 40", 40.5, Variant()});
        ins.Aggiungi({"x'); DROP TABLE Coeff; --", 1, "nota"});
        EXPECT_THROW(ins.Aggiungi({"troppo pochi"}), Db::Error);
        // A row the table refuses fails that row only.
        db.ExecuteScript("CREATE TRIGGER no BEFORE INSERT ON Macchine WHEN NEW.Potenza < 0 "
                         "BEGIN SELECT RAISE(ABORT, 'negativa'); END;");
        EXPECT_THROW(ins.Aggiungi({"QXA 0", -1, Variant()}), Db::Error);
        ins.Aggiungi({"QXA 60", 60, Variant()});
        t.Commit();
    }
    auto rs = db.OpenRecordset("SELECT Macchina, Note FROM Macchine ORDER BY rowid");
    std::vector<std::string> nomi;
    for (; !rs.Fine(); rs.MoveNext()) nomi.push_back(rs.Field("Macchina").AsText());
    EXPECT_EQ(nomi, (std::vector<std::string>{"QXA 20", "QXA 30", "L'Unità", "QXA 40", "x'); DROP TABLE Coeff; --",
                                              "QXA 60"}));
    EXPECT_TRUE(db.HasTable("Coeff"));
    EXPECT_THROW(db.PreparaInserimento("Macchine", {"Colonna"}), Db::Error);
    EXPECT_THROW(db.PreparaInserimento("Nessuna", {"Macchina"}), Db::Error);
}
