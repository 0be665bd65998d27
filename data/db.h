#pragma once
// The database layer: a thin layer over SQLite (built with SQLCipher) with
// what the engine and the windows use of a database:
//  - a database opened shared and read-write, encrypted with a key or plain;
//  - keyed reads on a table through a named index ("table recordset, index,
//    seek =, no match"): the index "<Table>__<Index>" of the schema gives the
//    key columns, so no caller ever writes a table or column name into SQL;
//  - SQL recordsets with bound parameters (move first/next, end, fields by
//    name, Null);
//  - add a row, execute a statement, transactions.
// Rows are read completely when a recordset opens, so no statement stays open
// longer than its use. Every failure raises Db::Error with SQLite's message
// and the database file's name.
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/variant.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Db {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& what, int code = 0) : std::runtime_error(what), Codice(code) {}
    int Codice;  // SQLite's result code, 0 when the layer itself refused
};

using Params = std::vector<Variant>;

// The rows of a query, read in full when it runs.
class Recordset {
public:
    Recordset() = default;
    bool EOF_() const { return pos_ >= rows_.size(); }
    bool Fine() const { return EOF_(); }
    void MoveFirst() { pos_ = 0; }
    void MoveNext() {
        if (pos_ < rows_.size()) ++pos_;
    }
    size_t RecordCount() const { return rows_.size(); }
    // A field of the current row by name (without regard to case); raises
    // Db::Error for a name the query does not have, and at the end.
    const Variant& Field(const std::string& name) const;
    bool HasField(const std::string& name) const;
    const std::vector<std::string>& Columns() const { return columns_; }

private:
    friend class Database;
    std::vector<std::string> columns_;
    std::vector<std::vector<Variant>> rows_;
    size_t pos_ = 0;
};

class Database;

// An insert into one table, prepared once and run for each row (Aggiungi).
// The column names are checked against the table when it is prepared.
class Inserimento {
public:
    Inserimento() = default;
    ~Inserimento();
    Inserimento(Inserimento&& o) noexcept;
    Inserimento& operator=(Inserimento&& o) noexcept;
    Inserimento(const Inserimento&) = delete;
    Inserimento& operator=(const Inserimento&) = delete;
    // Adds one row: one value per column, in the order of preparation.
    void Aggiungi(const Params& valori);

private:
    friend class Database;
    Database* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
    size_t colonne_ = 0;
};

// A table opened for keyed reads.
class Table {
public:
    // Sets the index by name; raises Db::Error when the table has no such index.
    void SetIndex(const std::string& index);
    // Seeks "=" on the current index with one or two keys; afterwards
    // NoMatch() tells whether a row was found and Field() reads it.
    void Seek(const Variant& key1);
    void Seek(const Variant& key1, const Variant& key2);
    bool NoMatch() const { return rs_.Fine(); }
    const Variant& Field(const std::string& name) const { return rs_.Field(name); }
    bool HasField(const std::string& name) const { return rs_.HasField(name); }
    const std::string& Name() const { return table_; }

private:
    friend class Database;
    Table(Database* db, std::string table) : db_(db), table_(std::move(table)) {}
    void SeekKeys(const Params& keys);
    Database* db_ = nullptr;
    std::string table_;
    std::vector<std::string> keyColumns_;
    Recordset rs_;
};

class Database {
public:
    enum class Mode { Encrypted, Plain };
    Database() = default;
    ~Database();
    Database(Database&& o) noexcept;
    Database& operator=(Database&& o) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing database file. An encrypted database is opened with
    // its key; a plain one (the print databases) in WAL mode with a busy
    // timeout, so that several connections of the program can share it.
    // A missing file, a wrong key or a file that is not a database raise
    // Db::Error naming the file.
    static Database Open(const std::string& path, Mode mode, const std::string& key = {});
    // Creates a new database file (used by the database builder).
    static Database Create(const std::string& path, Mode mode, const std::string& key = {});

    bool IsOpen() const { return h_ != nullptr; }
    const std::string& Path() const { return path_; }
    void Close();

    Recordset OpenRecordset(const std::string& sql, const Params& params = {});
    Table OpenTable(const std::string& table);
    int Execute(const std::string& sql, const Params& params = {});  // rows changed
    void ExecuteScript(const std::string& sql);                      // several statements, no parameters
    // Adds one row; the column names are checked against the table.
    void AddNew(const std::string& table, const std::vector<std::pair<std::string, Variant>>& values);
    // Prepares an insert of these columns of the table, for many rows.
    Inserimento PreparaInserimento(const std::string& table, const std::vector<std::string>& columns);

    bool HasTable(const std::string& table);
    std::vector<std::string> TableColumns(const std::string& table);  // in table order
    std::vector<std::string> IndexColumns(const std::string& table, const std::string& index);

    void BeginTrans();
    void CommitTrans();
    void Rollback();

    sqlite3* Handle() const { return h_; }

private:
    friend class Inserimento;
    static Database OpenImpl(const std::string& path, Mode mode, const std::string& key, bool create);
    [[noreturn]] void Fail(const std::string& what) const;
    sqlite3_stmt* Prepare(const std::string& sql, const Params& params);
    std::string CheckedTable(const std::string& table);  // the table's exact name, or Db::Error
    sqlite3* h_ = nullptr;
    std::string path_;
};

// A transaction that rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Database& db) : db_(db) { db_.BeginTrans(); }
    ~Transaction() {
        if (!done_) {
            try {
                db_.Rollback();
            } catch (...) {
            }
        }
    }
    void Commit() {
        db_.CommitTrans();
        done_ = true;
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database& db_;
    bool done_ = false;
};

// Quotes an identifier that has already been checked against the schema.
std::string QuoteIdentifier(const std::string& name);

}  // namespace Db
