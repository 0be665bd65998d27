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
// A connection belongs to one thread: SQLite does not lock it for each call.
// Rows are read completely when a recordset opens, so no statement stays open
// longer than its use. Every failure raises Db::Error with SQLite's message
// and the database file's name.
//
// What a connection learns it keeps for its life: its prepared statements
// (reset and bound again for the next use of the same SQL text), the column
// positions of each statement's result, and the schema facts the layer checks
// (table names, table columns, index columns). The schema facts and the
// statements are dropped when a statement that changes the schema (CREATE,
// DROP, ALTER) or a script runs through the connection; a schema changed by
// another connection is seen after reopening. Caches of data read through a
// connection are keyed by its Serial() and Writes() (MemoriaDiConnessione,
// below), so that they are dropped when the database is reopened or its file
// written through the connection (a rollback of such a write included);
// writing the connection's temporary tables keeps them.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/causa.h"
#include "common/messaggi.h"
#include "common/variant.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Db {

// A failure of a database, as the program says it (Causa::Fallimento):
// "i dati non si possono leggere in" where what failed only read the
// database, else "i dati non si possono scrivere in" (Messaggi::DatiNonLetti,
// DatiNonScritti), then the file's folder where the cause is the folder's
// (the disk is full, the folder cannot be written ...) or the file's name
// where it is the database's own (in use by another program, not there, not
// a database, damaged), and the cause in words; a failure that names no file
// (a column the layer does not find in a query's result) is its cause alone.
// The causes are read from SQLite's code or, for SQLite's I/O errors, from
// the system's error beneath it (Causa::ParoleDi: the disk full, the disk
// failing, memory, too many open files ...); an I/O error whose system error
// has no words of its own (or where none is kept: a journal that a failure
// kept from being opened to be written is opened by SQLite to be read, and
// its write then fails with EBADF, which hides the cause) is the disk's
// error; SQLite's other codes without words are said as the database's
// answer with its number. SQLite's and the layer's own text is kept as the
// detail (Dettaglio), never shown.
class Error : public Causa::Fallimento {
  public:
    // What the operation that failed did with the database: read it, or
    // write it, as the causes of a file tell it.
    using Operazione = Causa::Operazione;
    // `codice`: SQLite's result code (SQLITE_NOTFOUND, which SQLite itself
    // never returns, for a database file that is not there); `file`: the
    // database file, by its path (or by its name alone, where its folder is
    // not the failure's); `sistema`: the system's error beneath SQLite's
    // (errno of the call that failed) for an I/O error, for a file that
    // cannot be opened even to be read and for a copy that cannot be put
    // into place, else 0; `operazione`: the operation that failed, as the
    // layer knows it: a read for a failure that SQLite names a read of the
    // file (SQLITE_IOERR_READ, SQLITE_IOERR_SHORT_READ) whatever the
    // statement or opening did, for an opening whose file cannot be opened
    // even to be read, for a statement that only reads (as SQLite prepares
    // it: no transaction control, no pragma that changes anything), the
    // preparing of a statement (which reads the schema) and an opening to
    // read with its first read; a write for a statement that may write
    // (transaction control included: a commit writes what the transaction
    // changed), a script, an opening to read and write or to create a file
    // (whose first read, in the write-ahead mode, makes the log and its
    // index beside the file) with the pragmas that set its journal, and a
    // copy being written. `tecnico`: SQLite's and the layer's own text.
    Error(std::string tecnico, int codice, const std::string& file, int sistema, Operazione operazione);
    // A database that is not as the program expects it, or that the layer
    // refuses to use: the cause `parole` of the catalogue (a table or a
    // column missing, Messaggi::MancaTabella, MancaColonna; else
    // Messaggi::SchemaInatteso), then `aggiunta` (the table's or the
    // column's name), read from `file` (empty where the layer does not know
    // it).
    Error(std::string tecnico, const std::string& file, int parole, std::string aggiunta = {});
    // The same failure under the head `cosa` (a string of the catalogue),
    // the database file named by its whole path `percorso`: a program
    // folder's file that the session copies, where it is the failure's.
    Error(const Error& e, int cosa, const std::string& percorso);

    // SQLite's result code, 0 when the layer itself refused.
    int Codice = 0;
    std::string File;  // the database file's name, empty when none is concerned
    // The file's folder, empty where the error was not given it.
    std::filesystem::path Cartella;
    // What the code says of the cause: the disk (or the user's quota) is
    // full; the disk failed a read or a write (SQLite's I/O error, whatever
    // the system's error beneath it); the file or its folder cannot be
    // written; another connection (another program) holds the file locked;
    // the file is not there; memory ran out (SQLite's own allocation
    // failed).
    bool DiscoPieno() const;
    bool DiscoGuasto() const;
    bool NonScrivibile() const;
    bool InUso() const;
    bool Mancante() const;
    bool Memoria() const;
};

using Params = std::vector<Variant>;

// The column names of a query's result, with their positions found once per
// statement: a name in its exact spelling by hashing, any other spelling
// without regard to case.
class Columns {
public:
    explicit Columns(std::vector<std::string> names);
    const std::vector<std::string>& Names() const { return names_; }
    int Find(const std::string& name) const;  // the position, or -1

private:
    std::vector<std::string> names_;
    std::unordered_map<std::string, int> exact_;
};

// The rows of a query, read in full when it runs.
class Recordset {
public:
    Recordset() = default;
    bool EOF_() const { return pos_ >= rows_; }
    bool Fine() const { return EOF_(); }
    void MoveFirst() { pos_ = 0; }
    void MoveNext() {
        if (pos_ < rows_) ++pos_;
    }
    size_t RecordCount() const { return rows_; }
    // A field of the current row by name (without regard to case); raises
    // Db::Error for a name the query does not have, and at the end.
    const Variant& Field(const std::string& name) const;
    bool HasField(const std::string& name) const;
    const std::vector<std::string>& Columns() const;

private:
    friend class Database;
    std::shared_ptr<const Db::Columns> columns_;
    std::shared_ptr<const std::vector<Variant>> values_;  // row after row, shared by the copies
    size_t rows_ = 0;
    size_t pos_ = 0;
};

class Database;

// An index of a keyed read: its key columns and the query of a seek by the
// first 1, 2, ... of them, made once per connection.
struct IndexInfo {
    std::vector<std::string> columns;
    std::vector<std::string> seekSql;
};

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
    bool scrive_ = true;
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
    std::shared_ptr<const IndexInfo> index_;
    Recordset rs_;
};

class Database {
public:
    // An encrypted file; a plain one that other connections, of this
    // process or another, share (the program folder's print databases);
    // a plain one that only this process opens (its session's copies of
    // them).
    enum class Mode { Encrypted, Plain, Private };
    Database();
    ~Database();
    Database(Database&& o) noexcept;
    Database& operator=(Database&& o) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing database file. An encrypted database is opened with
    // its key; a plain one (the program folder's print databases) in WAL
    // mode, so that several connections, of other programs too, can share
    // it. A private one keeps each transaction, with its rollback journal,
    // in the connection's memory until the commit, which writes only the
    // file and does not wait for the disk: a commit that fails part way (a
    // full disk) is rolled back from the journal, and only a process that
    // ends in the middle of one leaves the file broken. A private file is
    // never read through the index of a write-ahead log, which SQLite keeps
    // in a file mapped into memory and grows by writing the last byte of
    // each 4 KB page: on a disk of 1 KB blocks the other blocks are
    // allocated only when first touched, and on a full disk that touch ends
    // the program with SIGBUS. A private file left in WAL mode (a copy made
    // by Backup from one) is turned to the rollback journal as it is
    // opened, its log taken into it, with the log's index in the
    // connection's memory under an exclusive lock until then: a failure to
    // do so (the disk full) raises Db::Error with its cause. From its first
    // statement on, a connection that finds the file locked by another one
    // waits for it (up to 5 seconds) before it fails with "database is
    // locked".
    // A missing file, a wrong key or a file that is not a database raise
    // Db::Error naming the file.
    static Database Open(const std::string& path, Mode mode, const std::string& key = {});
    // Opens an existing plain database file only to read it, changing
    // nothing in its folder: neither the file (whose journal mode stays as it
    // is) nor anything beside it, which a connection of the write-ahead mode
    // would otherwise make (its log and the log's index). A file in the
    // rollback-journal mode is read under its locks; one in the write-ahead
    // mode with its log beside it through that log and the log's index as
    // they are (the index only read), so what other connections committed
    // to the log is read too; one in the write-ahead mode without a log,
    // which no connection has open, as it stands, without locks (Backup
    // reads it again if it changed meanwhile). A log whose index is gone or
    // cannot be used as it stands (emptied) cannot be read in place without
    // making the index again beside it: the file and its log are then
    // copied, without locks, into the folder `lavoro` (made if missing) and
    // read there, copied again while either changed during the copy; the
    // connection removes that copy when it closes. Without `lavoro` such a
    // file raises Db::Error. A missing file or one that is not a database
    // raise Db::Error naming the file; a file that another program holds
    // locked waits for it, as a statement does, then raises Db::Error
    // (InUso), as does one that keeps changing while it is copied. A copy
    // that `lavoro` cannot take, or cannot read for a cause that is the
    // folder's (a full disk that will not hold the index beside it), raises
    // std::filesystem::filesystem_error naming `lavoro` (its code says why).
    static Database OpenReadOnly(const std::string& path, const std::filesystem::path& lavoro = {});
    // Creates a new database file (used by the database builder).
    static Database Create(const std::string& path, Mode mode, const std::string& key = {});

    bool IsOpen() const { return h_ != nullptr; }
    const std::string& Path() const { return path_; }
    void Close();

    // Writes the database as this connection reads it (what other
    // connections have committed, in the file or its log) into the file
    // `path`, page by page through SQLite's backup, which is safe while other
    // connections write it: the copy is made whole beside its place and then
    // renamed over it (the log files of an earlier file of that name go
    // first). A connection of OpenReadOnly that reads without locks opens
    // the file again and copies it again when the file changed while it was
    // read (another program started writing it). Raises Db::Error with SQLite's result code (SQLITE_FULL for a
    // full disk, SQLITE_CANTOPEN for a folder that cannot be written), and
    // then leaves nothing.
    void Backup(const std::string& path);

    // A number given to each opening of a database, never given again in the
    // process (0 when closed), and the number of statements that wrote (or
    // may have written) the database file through this connection since it
    // opened. Reads, transaction control and changes to the connection's
    // temporary database ("temp": tables and rows that live and die with the
    // connection) are not counted; a rollback (ROLLBACK, ROLLBACK TO, or
    // SQLite's own after an error) of a transaction in which the file was
    // written counts as a write, since it changes the file back.
    std::uint64_t Serial() const { return serial_; }
    std::uint64_t Writes() const { return writes_; }

    Recordset OpenRecordset(const std::string& sql, const Params& params = {});
    // From now on the rows of each keyed read (Table::Seek) through this
    // connection are kept and given again for the same seek, until the file
    // is written through the connection (Writes) or the schema changes; a
    // seek that reads the connection's temporary tables is always made. For
    // a database that only this connection writes while it is open (the
    // engineering database).
    void KeepSeeks();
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
    bool InTransaction() const;

    sqlite3* Handle() const { return h_; }

private:
    friend class Table;
    friend class Inserimento;
    struct Cache;
    class Statement;
    // How a file is opened: read and written, created, or only read (with
    // the URI parameter `parametro`, if any, of a read-only opening).
    enum class Apertura { Scrittura, Creazione, Lettura };
    static Database OpenImpl(const std::string& path, Mode mode, const std::string& key, Apertura apertura,
                             const char* parametro = nullptr);
    // One copy through SQLite's backup into the new file `provvisorio`:
    // SQLite's result code, its message in `msg` and the system's error
    // beneath it in `sistema` (Error::Sistema).
    int CopiaIn(const std::string& provvisorio, std::string& msg, int& sistema);
    // Raises Db::Error with SQLite's code and message of the connection's
    // last failure, which was a read or a write (Error::InCorso).
    [[noreturn]] void Fail(const std::string& what, Error::Operazione operazione) const;
    Statement Prepare(const std::string& sql, const Params& params);
    Recordset Seek(const std::string& sql, const Params& keys);  // a keyed read, kept if it may be
    sqlite3_stmt* PrepareNew(const std::string& sql);  // a new statement, the authorizer told of it
    bool ScriveIlFile(sqlite3_stmt* st) const;         // what the authorizer saw: it may write the file
    bool SoloLettura(sqlite3_stmt* st) const;          // what the authorizer saw and SQLite says: it only reads
    // Around each statement's run: before it, outside a transaction, the
    // writes so far are those no rollback can undo; after it, when it rolled
    // back (ROLLBACK, ROLLBACK TO, or SQLite's own rollback after an error)
    // writes counted since then, what they changed is gone from the file, so
    // the rollback counts as one more write and nothing read meanwhile is kept.
    void StatementStarts();
    void StatementEnded(bool rollsBack);
    Recordset Read(Statement& st);
    std::string CheckedTable(const std::string& table);  // the table's exact name, or Db::Error
    const std::string* FindTable(const std::string& table);  // the exact name, or null
    const std::vector<std::string>& ColumnsOf(const std::string& exactTable);
    std::shared_ptr<const IndexInfo> IndexOf(const std::string& exactTable, const std::string& index);
    void ForgetSchema();
    sqlite3* h_ = nullptr;
    std::string path_;
    std::uint64_t serial_ = 0;
    std::uint64_t writes_ = 0;
    // A file read without locks (OpenReadOnly): what its state was before
    // the first read (device, inode, size, times of change), compared after
    // a copy.
    bool senzaBlocchi_ = false;
    std::array<std::int64_t, 6> statoFile_{};
    // OpenReadOnly's folder for a copy of a file whose log cannot be read in
    // place; and whether this connection reads such a copy (path_), which
    // goes with its log when the connection closes.
    std::filesystem::path lavoro_;
    bool copiaDiLettura_ = false;
    std::unique_ptr<Cache> cache_;
};

// A transaction that rolls back unless committed. It takes the write lock
// of the database file at once (Immediato), or only when a statement writes
// the file (Differito: for work on the connection's temporary tables, which
// then locks nothing).
class Transaction {
public:
    enum class Inizio { Immediato, Differito };
    explicit Transaction(Database& db, Inizio inizio = Inizio::Immediato) : db_(db) {
        if (inizio == Inizio::Immediato)
            db_.BeginTrans();
        else
            db_.Execute("BEGIN");
    }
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

// Reads made inside one transaction: they see one state of the file, which
// is locked and checked once instead of at every statement. Does nothing
// when the connection is closed or already inside a transaction; ends its
// own transaction (a commit: nothing to undo for reads) when it goes, unless
// the database was closed or reopened meanwhile.
class ReadTransaction {
public:
    explicit ReadTransaction(Database& db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Database& db_;
    std::uint64_t serial_ = 0;  // the connection whose transaction this is, 0 for none
};

// Data read through a connection and kept for as long as they hold: emptied
// when asked for with another opening of the database (it was reopened or
// replaced) or after a write through the connection.
template <class T>
class MemoriaDiConnessione {
public:
    // The data kept for `db`, emptied first when they were read through
    // another opening or before a write.
    T& Di(const Database& db) {
        if (!Valida(db)) {
            dati_ = T();
            serial_ = db.Serial();
            writes_ = db.Writes();
        }
        return dati_;
    }
    // True while `db` is the same opening and nothing was written through it
    // since Di(): what was read meanwhile may be kept.
    bool Valida(const Database& db) const { return serial_ == db.Serial() && writes_ == db.Writes(); }

private:
    std::uint64_t serial_ = 0, writes_ = 0;
    T dati_{};
};

// Quotes an identifier that has already been checked against the schema.
std::string QuoteIdentifier(const std::string& name);

}  // namespace Db
