#include "data/db.h"

#include <fcntl.h>
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "common/causa.h"
#include "common/copia_intera.h"
#include "common/segnali.h"
#include "data/indice_wal.h"

namespace Db {

namespace {

bool EqualNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The key of a name compared without regard to case (ASCII, as SQLite's NOCASE).
std::string Lower(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A statement that changes the schema: the schema facts kept for the
// connection no longer hold after it.
bool ChangesSchema(const std::string& sql) {
    size_t i = sql.find_first_not_of(" \t\r\n");
    if (i == std::string::npos) return false;
    size_t j = i;
    while (j < sql.size() && std::isalpha(static_cast<unsigned char>(sql[j]))) ++j;
    const std::string word = Lower(sql.substr(i, j - i));
    return word == "create" || word == "drop" || word == "alter";
}

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

void Bind(sqlite3_stmt* st, int i, const Variant& v) {
    if (v.IsNull()) {
        sqlite3_bind_null(st, i);
    } else if (v.IsInteger()) {
        sqlite3_bind_int64(st, i, v.AsLong());
    } else if (v.IsNumber()) {
        sqlite3_bind_double(st, i, v.AsDouble());
    } else {
        std::string s = v.AsText();
        sqlite3_bind_text(st, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
}

Variant Column(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER: return Variant(static_cast<std::int64_t>(sqlite3_column_int64(st, i)));
        case SQLITE_FLOAT: return Variant(sqlite3_column_double(st, i));
        case SQLITE_NULL: return Variant();
        default: {
            const unsigned char* t = sqlite3_column_text(st, i);
            int n = sqlite3_column_bytes(st, i);
            return Variant(std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(n)));
        }
    }
}

std::uint64_t NextSerial() {
    static std::atomic<std::uint64_t> n{0};
    return ++n;
}

// What the authorizer learnt of the statement being prepared: it does
// something other than read, control a transaction or change the
// connection's temporary database; it does something other than read or
// run a pragma (whether a pragma changes anything, SQLite tells:
// sqlite3_stmt_readonly); it reads the temporary database; it rolls a
// transaction back, whole or to a savepoint (ROLLBACK, ROLLBACK TO).
struct AzioniPreparate {
    bool fuoriTemp = false;
    bool altroCheLeggere = false;
    bool leggeTemp = false;
    bool annulla = false;
};

// Told of every action of a statement while it is prepared: notes the
// actions that may change the database file, so that a statement that only
// reads, controls a transaction or changes the connection's temporary
// database ("temp") is not taken for a write of the file (Writes), and
// those that are not reads, so that the failure of a statement that only
// reads is said as a read (Error::InCorso).
int Autorizza(void* dati, int azione, const char* operazione, const char*, const char* database, const char*) {
    auto& a = *static_cast<AzioniPreparate*>(dati);
    const bool temp = database && std::strcmp(database, "temp") == 0;
    if (azione == SQLITE_READ && temp) a.leggeTemp = true;
    if ((azione == SQLITE_TRANSACTION || azione == SQLITE_SAVEPOINT) && operazione &&
        std::strcmp(operazione, "ROLLBACK") == 0)
        a.annulla = true;
    bool soloLettura = false;
    switch (azione) {
        case SQLITE_SELECT:
        case SQLITE_READ:
        case SQLITE_FUNCTION:
        case SQLITE_RECURSIVE:
        case SQLITE_TRANSACTION:
        case SQLITE_SAVEPOINT:
        case SQLITE_CREATE_TEMP_TABLE:
        case SQLITE_CREATE_TEMP_INDEX:
        case SQLITE_CREATE_TEMP_TRIGGER:
        case SQLITE_CREATE_TEMP_VIEW:
        case SQLITE_DROP_TEMP_TABLE:
        case SQLITE_DROP_TEMP_INDEX:
        case SQLITE_DROP_TEMP_TRIGGER:
        case SQLITE_DROP_TEMP_VIEW:
            soloLettura = true;
            break;
        case SQLITE_INSERT:
        case SQLITE_UPDATE:
        case SQLITE_DELETE:
            soloLettura = temp;
            break;
        default:
            break;
    }
    if (!soloLettura) a.fuoriTemp = true;
    if (azione != SQLITE_SELECT && azione != SQLITE_READ && azione != SQLITE_FUNCTION && azione != SQLITE_RECURSIVE &&
        azione != SQLITE_PRAGMA)
        a.altroCheLeggere = true;
    return SQLITE_OK;
}

// How long a statement waits for a lock that another connection holds (a
// commit of another process, the checkpoint of its closing connection)
// before it fails with "database is locked".
constexpr int kAttesaBloccoMs = 5000;

// SQLite's busy handler, called each time a statement finds the lock taken
// (`volte` calls before this one): sleeps a short step and lets it try again,
// the steps growing from 1 to 25 ms, until kAttesaBloccoMs have gone. The
// wait ends at once when the program is asked to end (Segnali::Chiesta): the
// statement then fails with SQLITE_BUSY and, outside SQLite,
// FineSeAbbandonata lets the end happen. It never touches the connection.
int AttendiBlocco(void*, int volte) {
    constexpr int passi[] = {1, 2, 5, 10, 15, 20, 25};
    constexpr int n = static_cast<int>(std::size(passi));
    int atteso = 0;
    for (int i = 0; i < std::min(volte, n); ++i) atteso += passi[i];
    if (volte > n) atteso += (volte - n) * passi[n - 1];
    if (atteso >= kAttesaBloccoMs || Segnali::Chiesta()) return 0;
    const int passo = std::min(passi[std::min(volte, n - 1)], kAttesaBloccoMs - atteso);
    std::this_thread::sleep_for(std::chrono::milliseconds(passo));
    return Segnali::Chiesta() ? 0 : 1;
}

// After a statement or an open failed with result `rc`: a wait for a lock
// given up because the program is asked to end lets the end happen here,
// where no SQLite call is under way (Segnali::Interrompi).
void FineSeAbbandonata(int rc) {
    if ((rc & 0xff) == SQLITE_BUSY && Segnali::Chiesta()) Segnali::Interrompi();
}

// The journal mode a database file's header names (its bytes 18 and 19, the
// versions SQLite writes and reads it with: 1 for the rollback journal, 2
// for the write-ahead log); 0 when there is no header to read.
constexpr int GiornaleWal = 2;
int ModoDiGiornale(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    char header[20];
    if (!f.read(header, sizeof header)) return 0;
    return header[18] == GiornaleWal && header[19] == GiornaleWal ? GiornaleWal : 1;
}

// The state of a file that a write changes: device, inode, size, times of
// the last change of its content and of the file (nanoseconds).
std::array<std::int64_t, 6> StatoFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {static_cast<std::int64_t>(st.st_dev),
            static_cast<std::int64_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec,
            1};
}

// How many times a file read without locks is read again when it changed
// while it was read, before the reading gives up as on a lock that another
// program holds (SQLITE_BUSY).
constexpr int kRiletture = 3;

// The system's error beneath SQLite's result code `codice` on the
// connection `h`: the errno of the call that failed, which SQLite keeps for
// an I/O error (a write into a full disk of the log's index says "disk I/O
// error" and ENOSPC here); for a map of the log's index, the error that the
// layer of the index kept as the map failed (IndiceWal::ErroreDellaMappa),
// which no later call of SQLite's can have changed. 0 for any other code:
// for a short read no call failed, and for a file it cannot open SQLite
// keeps the errno of its second attempt, read-only, which says only that
// the file is not there (ENOENT where the folder is read-only), save where
// the file is there (ErroreDiApertura).
int SistemaSotto(sqlite3* h, int codice) {
    if (!h || (codice & 0xff) != SQLITE_IOERR || codice == SQLITE_IOERR_SHORT_READ) return 0;
    if (codice == SQLITE_IOERR_SHMMAP || codice == SQLITE_IOERR_SHMSIZE || codice == SQLITE_IOERR_SHMOPEN)
        if (const int mappa = IndiceWal::ErroreDellaMappa()) return mappa;
    return sqlite3_system_errno(h);
}

// The system's error of an existing database file that SQLite cannot open
// (SQLITE_CANTOPEN from the opening itself): the errno of its last attempt,
// read-only after one to read and write failed, so the cause of a file that
// cannot be opened even to be read (its permission, the disk, memory).
int ErroreDiApertura(sqlite3* h, int codice) {
    return h && (codice & 0xff) == SQLITE_CANTOPEN ? sqlite3_system_errno(h) : 0;
}

// What a failure with SQLite's result code `codice` was: a read where
// SQLite says that the file's read failed, whatever the statement or the
// opening did (a statement that writes reads pages first; an opening to
// write reads its header first); else `inCorso`.
Error::Operazione OperazioneDi(int codice, Error::Operazione inCorso) {
    return codice == SQLITE_IOERR_READ || codice == SQLITE_IOERR_SHORT_READ ? Error::Operazione::Lettura
                                                                            : inCorso;
}

// Removes the logs that SQLite keeps beside the database file `path`.
void RimuoviLog(const std::string& path) {
    std::error_code ec;
    for (const char* log : {"-wal", "-shm", "-journal"}) std::filesystem::remove(path + log, ec);
}

// Removes a copy of a database file with its logs.
void RimuoviCopia(const std::string& copia) {
    std::error_code ec;
    std::filesystem::remove(copia, ec);
    RimuoviLog(copia);
}

// A copy of the database file `path` and of its write-ahead log, if it has
// one, in the folder `lavoro` (made if missing) under their names, made
// without locks: made again while the file or its log changed during the
// copy (another program wrote them, or took the log into the file). Returns
// the copy's path. Raises Error when they kept changing (SQLITE_BUSY), when
// the file or its log cannot be read (a read of `path`) and when the copy
// cannot be written (a write of the copy, in `lavoro`), having left nothing.
std::string CopiaConLog(const std::string& path, const std::filesystem::path& lavoro) {
    namespace fs = std::filesystem;
    const std::string copia = (lavoro / fs::path(path).filename()).string();
    std::error_code fatta;
    fs::create_directories(lavoro, fatta);
    if (fatta)
        throw Error("Cannot make " + lavoro.string() + ": " + fatta.message(), SQLITE_CANTOPEN, copia,
                    fatta.value(), Error::Operazione::Scrittura);
    const std::string log = path + "-wal";
    for (int volta = 0;; ++volta) {
        const auto file = StatoFile(path);
        const auto statoLog = StatoFile(log);
        const bool conLog = statoLog != decltype(statoLog){};
        RimuoviCopia(copia);
        CopiaIntera::Esito esito = CopiaIntera::File(path, copia);
        if (esito && conLog) esito = CopiaIntera::File(log, copia + "-wal");
        if (StatoFile(path) == file && StatoFile(log) == statoLog) {
            if (esito) return copia;
            RimuoviCopia(copia);
            // The original's read failed, or the copy's write.
            const bool lettura = esito.operazione == Causa::Operazione::Lettura;
            throw Error("Cannot copy database " + FileName(path) + ": " + esito.errore.message(),
                        SQLITE_IOERR, lettura ? path : copia, esito.errore.value(), esito.operazione);
        }
        if (volta == kRiletture) {
            RimuoviCopia(copia);
            throw Error("Cannot copy database " + FileName(path) + ": the file changed while it was read",
                        SQLITE_BUSY, path, 0, Error::Operazione::Lettura);
        }
    }
}

// A file's name as a URI for SQLite, with one query parameter: every byte
// but letters, digits and "/-._~" written as %XX.
std::string Uri(const std::string& path, const char* parametro) {
    static const char cifre[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::strchr("/-._~", c)) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += cifre[c >> 4];
            uri += cifre[c & 15];
        }
    }
    return uri + "?" + parametro;
}

// Statements kept per connection; a program uses a few dozen texts, so the
// limit is only a guard against a caller that builds SQL texts without end.
constexpr size_t kMaxStatements = 512;

}  // namespace

// What a connection keeps for its life (see db.h).
struct Database::Cache {
    struct Entry {
        sqlite3_stmt* st = nullptr;
        std::shared_ptr<const Db::Columns> columns;
        bool busy = false;     // in use: a nested use of the same text prepares its own
        bool writes = false;   // may write the database file (ScriveIlFile)
        bool readsTemp = true;  // reads the connection's temporary database
        bool rollsBack = false;  // ROLLBACK or ROLLBACK TO
        bool readsOnly = false;  // only reads the database (SoloLettura)
    };
    AzioniPreparate azioni;  // of the statement being prepared
    // Writes() when the connection was last outside a transaction: a rollback
    // undoes at most the writes counted since.
    std::uint64_t writesOutside = 0;
    bool rolledBack = false;  // SQLite rolled a transaction back (its rollback hook)
    // The rows of the keyed reads, by statement and keys (KeepSeeks), kept
    // while Writes() is still `seeksWrites`.
    bool keepSeeks = false;
    std::uint64_t seeksWrites = 0;
    std::unordered_map<std::string, Recordset> seeks;
    std::unordered_map<std::string, Entry> statements;
    std::unordered_map<std::string, std::string> tables;  // lower-case name -> exact name, "" for none
    std::unordered_map<std::string, std::vector<std::string>> tableColumns;              // by exact name
    std::unordered_map<std::string, std::shared_ptr<const IndexInfo>> indexes;           // table '\n' index

    void DropStatements() {
        for (auto it = statements.begin(); it != statements.end();) {
            if (it->second.busy) {
                ++it;
                continue;
            }
            sqlite3_finalize(it->second.st);
            it = statements.erase(it);
        }
    }
    ~Cache() {
        for (auto& [sql, e] : statements) sqlite3_finalize(e.st);
    }
};

// A prepared statement with its values bound, for one use: a kept statement
// goes back to its connection (reset, values cleared) when the use ends, any
// other is finalized.
class Database::Statement {
public:
    Statement(sqlite3_stmt* st, Cache::Entry* entry, bool rollsBack, bool readsOnly)
        : st_(st), entry_(entry), rollsBack_(rollsBack), readsOnly_(readsOnly) {
        if (entry_) entry_->busy = true;
    }
    ~Statement() {
        if (!st_) return;
        if (entry_) {
            sqlite3_reset(st_);
            sqlite3_clear_bindings(st_);
            entry_->busy = false;
        } else {
            sqlite3_finalize(st_);
        }
    }
    Statement(Statement&& o) noexcept
        : st_(std::exchange(o.st_, nullptr)),
          entry_(std::exchange(o.entry_, nullptr)),
          rollsBack_(o.rollsBack_),
          readsOnly_(o.readsOnly_) {}
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& operator=(Statement&&) = delete;
    sqlite3_stmt* get() const { return st_; }
    Cache::Entry* entry() const { return entry_; }
    bool RollsBack() const { return rollsBack_; }  // ROLLBACK or ROLLBACK TO
    // What its failure was: a read for a statement that only reads.
    Error::Operazione InCorso() const {
        return readsOnly_ ? Error::Operazione::Lettura : Error::Operazione::Scrittura;
    }

private:
    sqlite3_stmt* st_;
    Cache::Entry* entry_;
    bool rollsBack_;
    bool readsOnly_;
};

namespace {

// What SQLite's result code `codice` says of a failure's cause.
bool CodiceDiscoPieno(int codice) {
    return (codice & 0xff) == SQLITE_FULL;
}
bool CodiceMemoria(int codice) {
    return (codice & 0xff) == SQLITE_NOMEM || codice == SQLITE_IOERR_NOMEM;
}
bool CodiceDiscoGuasto(int codice) {
    return (codice & 0xff) == SQLITE_IOERR && !CodiceMemoria(codice);
}
bool CodiceNonScrivibile(int codice) {
    const int c = codice & 0xff;
    return c == SQLITE_CANTOPEN || c == SQLITE_READONLY || c == SQLITE_PERM;
}
bool CodiceMancante(int codice) {
    return (codice & 0xff) == SQLITE_NOTFOUND;
}
bool CodiceInUso(int codice) {
    const int c = codice & 0xff;
    return c == SQLITE_BUSY || c == SQLITE_LOCKED;
}

// The words of a database's failure: a string of the catalogue, what
// follows it, and whether the cause is the file's folder's.
struct ParoleDatabase {
    int parole;
    std::string aggiunta;
    bool dellaCartella;
};

ParoleDatabase ParoleDi(int codice, int sistema, Error::Operazione operazione) {
    if (CodiceDiscoPieno(codice)) return {Messaggi::DiscoPieno, {}, true};
    if (CodiceMemoria(codice)) return {Messaggi::Memoria, {}, false};
    if (sistema != 0) {
        // The system's error beneath says the cause that SQLite's own code
        // hides ("disk I/O error" for a full disk, a read the disk fails,
        // memory that ran out as the log's index was mapped, too many open
        // files), in the words of what failed.
        const std::error_code causa(sistema, std::generic_category());
        const int parole = Causa::ParoleDi(causa, operazione);
        if (parole != Messaggi::RispostaDelSistema)
            return {parole, {}, Causa::DellaCartella(causa, operazione)};
    }
    if (CodiceDiscoGuasto(codice)) return {Messaggi::ErroreDisco, {}, true};
    if (CodiceNonScrivibile(codice)) return {Messaggi::NonScrivibile, {}, true};
    if (CodiceInUso(codice)) return {Messaggi::InUso, {}, false};
    if (CodiceMancante(codice)) return {Messaggi::FileAssente, {}, false};
    if ((codice & 0xff) == SQLITE_NOTADB) return {Messaggi::NonUnDatabase, {}, false};
    if ((codice & 0xff) == SQLITE_CORRUPT) return {Messaggi::Danneggiato, {}, false};
    if (codice == 0) return {Messaggi::SchemaInatteso, {}, false};
    return {Messaggi::RispostaDelDatabase, std::to_string(codice), false};
}

// Where the sentence of a failure of the database `file` is: the folder for
// a cause of the folder's, the file's name for the database's own; nothing
// where no file is known (the sentence is then its cause alone).
std::filesystem::path DoveDi(const std::string& file, bool dellaCartella) {
    const std::filesystem::path percorso(file);
    if (dellaCartella && !percorso.parent_path().empty()) return percorso.parent_path();
    return percorso.filename();
}

int TestaDi(const std::string& file, Error::Operazione operazione) {
    if (file.empty()) return 0;
    return operazione == Error::Operazione::Lettura ? Messaggi::DatiNonLetti : Messaggi::DatiNonScritti;
}

Causa::Fallimento FallimentoDi(int codice, const std::string& file, int sistema,
                               Error::Operazione operazione) {
    const ParoleDatabase p = ParoleDi(codice, sistema, operazione);
    const std::error_code ec =
        sistema ? std::error_code(sistema, std::generic_category()) : std::error_code();
    return Causa::Fallimento(TestaDi(file, operazione), DoveDi(file, p.dellaCartella), operazione, ec,
                             p.parole, p.aggiunta);
}

}  // namespace

Error::Error(std::string tecnico, int codice, const std::string& file, int sistema, Operazione operazione)
    : Causa::Fallimento(FallimentoDi(codice, file, sistema, operazione)),
      Codice(codice),
      File(std::filesystem::path(file).filename().string()),
      Cartella(std::filesystem::path(file).parent_path()) {
    ConDettaglio(std::move(tecnico));
}

Error::Error(std::string tecnico, const std::string& file, int parole, std::string aggiunta)
    : Causa::Fallimento(TestaDi(file, Operazione::Lettura), DoveDi(file, false), Operazione::Lettura, parole,
                        std::move(aggiunta)),
      File(std::filesystem::path(file).filename().string()),
      Cartella(std::filesystem::path(file).parent_path()) {
    ConDettaglio(std::move(tecnico));
}

Error::Error(const Error& e, int cosa, const std::string& percorso)
    : Causa::Fallimento(cosa, percorso, e), Codice(e.Codice), File(percorso), Cartella(e.Cartella) {}

bool Error::DiscoPieno() const {
    return CodiceDiscoPieno(Codice);
}
bool Error::DiscoGuasto() const {
    return CodiceDiscoGuasto(Codice);
}
bool Error::NonScrivibile() const {
    return CodiceNonScrivibile(Codice);
}
bool Error::Mancante() const {
    return CodiceMancante(Codice);
}
bool Error::Memoria() const {
    return CodiceMemoria(Codice);
}
bool Error::InUso() const {
    return CodiceInUso(Codice);
}

std::string QuoteIdentifier(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// ------------------------------------------------------------------ Columns

Columns::Columns(std::vector<std::string> names) : names_(std::move(names)) {
    for (size_t i = names_.size(); i-- > 0;) exact_[names_[i]] = static_cast<int>(i);  // the first of a name wins
}

int Columns::Find(const std::string& name) const {
    auto it = exact_.find(name);
    if (it != exact_.end()) return it->second;
    for (size_t i = 0; i < names_.size(); ++i)
        if (EqualNoCase(names_[i], name)) return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------- Recordset

const std::vector<std::string>& Recordset::Columns() const {
    static const std::vector<std::string> none;
    return columns_ ? columns_->Names() : none;
}

bool Recordset::HasField(const std::string& name) const { return columns_ && columns_->Find(name) >= 0; }

const Variant& Recordset::Field(const std::string& name) const {
    if (pos_ >= rows_)
        throw Error("No current record (reading field " + name + ")", {}, Messaggi::ErroreInterno);
    const int i = columns_->Find(name);
    if (i < 0) throw Error("Item not found in this collection: " + name, {}, Messaggi::MancaColonna, name);
    return (*values_)[pos_ * columns_->Names().size() + static_cast<size_t>(i)];
}

// -------------------------------------------------------------------- Table

void Table::SetIndex(const std::string& index) {
    index_ = db_->IndexOf(table_, index);
    if (!index_)
        throw Error("Table " + table_ + " has no index " + index, db_->Path(), Messaggi::SchemaInatteso);
}

void Table::Seek(const Variant& key1) { SeekKeys({key1}); }
void Table::Seek(const Variant& key1, const Variant& key2) { SeekKeys({key1, key2}); }

void Table::SeekKeys(const Params& keys) {
    if (!index_) throw Error("Seek on " + table_ + " without an index", {}, Messaggi::ErroreInterno);
    if (keys.size() > index_->columns.size())
        throw Error("Too many keys for the index of " + table_, {}, Messaggi::ErroreInterno);
    rs_ = db_->Seek(index_->seekSql[keys.size() - 1], keys);
}

// ----------------------------------------------------------------- Database

Database::Database() = default;

Database::~Database() { Close(); }

Database::Database(Database&& o) noexcept
    : h_(std::exchange(o.h_, nullptr)),
      path_(std::move(o.path_)),
      serial_(std::exchange(o.serial_, 0)),
      writes_(std::exchange(o.writes_, 0)),
      senzaBlocchi_(std::exchange(o.senzaBlocchi_, false)),
      statoFile_(o.statoFile_),
      lavoro_(std::move(o.lavoro_)),
      copiaDiLettura_(std::exchange(o.copiaDiLettura_, false)),
      cache_(std::move(o.cache_)) {}

Database& Database::operator=(Database&& o) noexcept {
    if (this != &o) {
        Close();
        h_ = std::exchange(o.h_, nullptr);
        path_ = std::move(o.path_);
        serial_ = std::exchange(o.serial_, 0);
        writes_ = std::exchange(o.writes_, 0);
        senzaBlocchi_ = std::exchange(o.senzaBlocchi_, false);
        statoFile_ = o.statoFile_;
        lavoro_ = std::move(o.lavoro_);
        copiaDiLettura_ = std::exchange(o.copiaDiLettura_, false);
        cache_ = std::move(o.cache_);
    }
    return *this;
}

void Database::Close() {
    if (h_) sqlite3_rollback_hook(h_, nullptr, nullptr);  // it tells the cache, which goes now
    cache_.reset();  // the kept statements go before the connection
    if (h_) {
        sqlite3_close_v2(h_);
        h_ = nullptr;
    }
    if (std::exchange(copiaDiLettura_, false)) RimuoviCopia(path_);
    serial_ = 0;
    writes_ = 0;
    senzaBlocchi_ = false;
    lavoro_.clear();
}

void Database::Fail(const std::string& what, Error::Operazione operazione) const {
    if (h_) FineSeAbbandonata(sqlite3_extended_errcode(h_));
    std::string msg = h_ ? sqlite3_errmsg(h_) : "no database";
    const int codice = h_ ? sqlite3_extended_errcode(h_) : 0;
    // A statement that names a table or a column the file does not have (a
    // database of another version): the one it lacks, as SQLite names it.
    if (codice == SQLITE_ERROR) {
        for (const auto& [prefisso, parole] : {std::pair{"no such table: ", Messaggi::MancaTabella},
                                               std::pair{"no such column: ", Messaggi::MancaColonna}}) {
            const std::string p = prefisso;
            if (msg.rfind(p, 0) == 0) {
                Error e(what + " (" + FileName(path_) + "): " + msg, path_, parole, msg.substr(p.size()));
                e.Codice = codice;
                throw e;
            }
        }
    }
    throw Error(what + " (" + FileName(path_) + "): " + msg, codice, path_, SistemaSotto(h_, codice),
                OperazioneDi(codice, operazione));
}

Database Database::OpenImpl(const std::string& path, Mode mode, const std::string& key, Apertura apertura,
                            const char* parametro) {
    IndiceWal::Installa();
    const std::string nome = FileName(path);
    // The opening and its first read are a read where the file is opened
    // only to be read; else a write, as are the pragmas that set the journal.
    const Error::Operazione operazione =
        apertura == Apertura::Lettura ? Error::Operazione::Lettura : Error::Operazione::Scrittura;
    if (apertura != Apertura::Creazione) {
        std::error_code ec;
        const bool presente = std::filesystem::exists(path, ec);
        // A folder on its path that cannot be searched: a file that cannot
        // be read, with the system's cause.
        if (ec)
            throw Error("Cannot open database " + nome + ": " + ec.message(), SQLITE_CANTOPEN, path,
                        ec.value(), Error::Operazione::Lettura);
        if (!presente) throw Error("Database file not found: " + nome, SQLITE_NOTFOUND, path, 0, operazione);
    }
    sqlite3* h = nullptr;
    // A connection is used by one thread only (the program has one), so it
    // goes without SQLite's per-connection lock.
    int flags = SQLITE_OPEN_NOMUTEX;
    if (apertura == Apertura::Lettura)
        flags |= SQLITE_OPEN_READONLY | (parametro ? SQLITE_OPEN_URI : 0);
    else
        flags |= SQLITE_OPEN_READWRITE | (apertura == Apertura::Creazione ? SQLITE_OPEN_CREATE : 0);
    const std::string nomeAperto = parametro ? Uri(path, parametro) : path;
    int rc = sqlite3_open_v2(nomeAperto.c_str(), &h, flags, nullptr);
    // A file that SQLite could not open to write is opened to be read
    // instead, and only a later write says that it is read-only, as a file
    // or folder that cannot be written. That is the cause where the
    // permissions refuse the write (a file that is only read, as the
    // program folder's on a read-only disk, is read as ever); where the
    // disk failed that opening, or memory, the opening is tried once more,
    // then fails with that cause, found by an opening to write of its own.
    for (int volta = 0;
         rc == SQLITE_OK && apertura != Apertura::Lettura && sqlite3_db_readonly(h, "main") == 1; ++volta) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        const int causa = fd < 0 ? errno : 0;
        if (fd >= 0) ::close(fd);
        if (causa == EACCES || causa == EPERM || causa == EROFS) break;
        sqlite3_close_v2(h);
        h = nullptr;
        if (volta > 0)
            throw Error("Cannot open database " + nome + " to write", SQLITE_IOERR, path, causa,
                        Error::Operazione::Scrittura);
        rc = sqlite3_open_v2(nomeAperto.c_str(), &h, flags, nullptr);
    }
    if (rc != SQLITE_OK) {
        std::string msg = h ? sqlite3_errmsg(h) : "out of memory";
        if (h) rc = sqlite3_extended_errcode(h);
        int sistema = SistemaSotto(h, rc);
        Error::Operazione fallita = OperazioneDi(rc, operazione);
        // An existing file that cannot be opened even to be read: a read,
        // with the cause of its last attempt.
        if (apertura != Apertura::Creazione) {
            if (const int errore = ErroreDiApertura(h, rc)) {
                sistema = errore;
                fallita = Error::Operazione::Lettura;
            }
        }
        sqlite3_close_v2(h);
        throw Error("Cannot open database " + nome + ": " + msg, rc, path, sistema, fallita);
    }
    sqlite3_extended_result_codes(h, 1);
    // Set before the first statement: opening a file that another process is
    // writing waits for its lock instead of failing.
    sqlite3_busy_handler(h, &AttendiBlocco, nullptr);
    if (mode == Database::Mode::Encrypted) {
        if (key.empty()) {
            sqlite3_close_v2(h);
            throw Error("Cannot open database " + nome + ": no key", path, Messaggi::ChiaveErrata);
        }
        sqlite3_key(h, key.data(), static_cast<int>(key.size()));
    }
    // A private file left in WAL mode: its log's index in this connection's
    // memory, never in a file, from the first read on (Open).
    const bool daWal = mode == Database::Mode::Private && ModoDiGiornale(path) == GiornaleWal;
    if (daWal) sqlite3_exec(h, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    // The first read tells a wrong key or a file that is not a database.
    char* err = nullptr;
    rc = sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string msg = err ? err : sqlite3_errmsg(h);
        rc = sqlite3_extended_errcode(h);
        const int sistema = SistemaSotto(h, rc);
        sqlite3_free(err);
        sqlite3_close_v2(h);
        FineSeAbbandonata(rc);
        // An encrypted file whose key is not the one given reads as no
        // database at all: the two are said together.
        if ((rc & 0xff) == SQLITE_NOTADB && mode == Database::Mode::Encrypted) {
            Error chiave("Cannot open database " + nome + ": wrong key, or the file is not a database", path,
                         Messaggi::ChiaveErrata);
            chiave.Codice = rc;
            throw chiave;
        }
        throw Error("Cannot open database " + nome + ": " + msg, rc, path, sistema,
                    OperazioneDi(rc, operazione));
    }
    if (mode == Database::Mode::Plain && apertura != Apertura::Lettura) {
        sqlite3_exec(h, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        // The print databases hold results that every run writes again: a
        // commit goes to the log without waiting for the disk (the file stays
        // whole whatever happens; a failure of the machine itself may take
        // back the last commits), and the disk is synchronised when the log
        // is copied into the file.
        sqlite3_exec(h, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    }
    if (mode == Database::Mode::Private) {
        // A transaction stays in this connection's memory until its commit
        // (no cache spilled into the file before), with its rollback journal:
        // a commit that fails part way (a full disk) is rolled back from it,
        // so no failure of the disk leaves the file half written, and
        // nothing beside the file is written, nor waited for. Only a process
        // that ends in the middle of a commit would leave the file broken:
        // the session's copy goes with it.
        std::string modo;
        rc = sqlite3_exec(
            h, "PRAGMA journal_mode=MEMORY",
            [](void* m, int, char** valori, char**) {
                *static_cast<std::string*>(m) = valori[0] ? valori[0] : "";
                return 0;
            },
            &modo, nullptr);
        std::string msg = sqlite3_errmsg(h);
        if (rc == SQLITE_OK && modo != "memory") {
            // left in WAL mode: another connection has it open
            rc = SQLITE_BUSY;
            msg = "the journal mode cannot be changed";
        }
        if (daWal && rc == SQLITE_OK) rc = sqlite3_exec(h, "PRAGMA locking_mode=NORMAL", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(h, "PRAGMA cache_spill=OFF", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(h, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            const int sistema = SistemaSotto(h, rc);
            sqlite3_close_v2(h);
            FineSeAbbandonata(rc);
            throw Error("Cannot open database " + nome + ": " + msg, rc, path, sistema,
                        OperazioneDi(rc, Error::Operazione::Scrittura));
        }
    }
    Database db;
    db.h_ = h;
    db.path_ = path;
    db.serial_ = NextSerial();
    db.cache_ = std::make_unique<Cache>();
    sqlite3_set_authorizer(h, &Autorizza, &db.cache_->azioni);
    // Told of every transaction SQLite rolls back, asked for or its own after
    // an error (StatementEnded).
    sqlite3_rollback_hook(h, [](void* cache) { static_cast<Cache*>(cache)->rolledBack = true; }, db.cache_.get());
    return db;
}

Database Database::Open(const std::string& path, Mode mode, const std::string& key) {
    return OpenImpl(path, mode, key, Apertura::Scrittura);
}

Database Database::Create(const std::string& path, Mode mode, const std::string& key) {
    return OpenImpl(path, mode, key, Apertura::Creazione);
}

Database Database::OpenReadOnly(const std::string& path, const std::filesystem::path& lavoro) {
    std::error_code ec;
    if (ModoDiGiornale(path) != GiornaleWal) return OpenImpl(path, Mode::Plain, {}, Apertura::Lettura);
    if (!std::filesystem::exists(path + "-wal", ec)) {
        // No connection has it open (the last one to close took its log
        // into the file and removed it): the file holds every commit.
        const auto stato = StatoFile(path);
        Database db = OpenImpl(path, Mode::Plain, {}, Apertura::Lettura, "immutable=1");
        db.senzaBlocchi_ = true;
        db.statoFile_ = stato;
        db.lavoro_ = lavoro;
        return db;
    }
    try {
        return OpenImpl(path, Mode::Plain, {}, Apertura::Lettura, "readonly_shm=1");
    } catch (const Error& e) {
        // A log that cannot be read in place (without its index,
        // SQLITE_CANTOPEN; with one to be made again,
        // SQLITE_READONLY_RECOVERY) is read from a copy, beside which SQLite
        // makes the index; any other failure, the copy's reading raises it.
        if (e.InUso() || lavoro.empty()) throw;
    }
    const std::string copia = CopiaConLog(path, lavoro);
    try {
        // The copy is this connection's alone: its log taken into it as it
        // is opened, never read through an index in a file beside it.
        Database db = OpenImpl(copia, Mode::Private, {}, Apertura::Scrittura);
        db.copiaDiLettura_ = true;
        return db;
    } catch (const Error& e) {
        RimuoviCopia(copia);
        // The copy's folder that cannot take the log taken into the copy
        // (its disk full): the folder's failure, as the copy's own above
        // (a write into `lavoro`), not the program folder's file.
        const bool dellaCartella =
            e.DiscoPieno() ||
            (e.Sistema() && Causa::DellaCartella(e.Sistema(), Causa::Operazione::Scrittura));
        if (dellaCartella) throw;
        // The copy's opening is this reading's: a read, as the file's own.
        throw Error(e.Dettaglio(), e.Codice, path, e.Sistema().value(), Error::Operazione::Lettura);
    } catch (...) {
        RimuoviCopia(copia);
        throw;
    }
}

void Database::Backup(const std::string& path) {
    if (!h_) throw Error("Database not open", {}, Messaggi::ErroreInterno);
    namespace fs = std::filesystem;
    const std::string provvisorio = path + ".tmp";
    std::error_code ec;
    std::string msg;
    int sistema = 0;
    int rc = CopiaIn(provvisorio, msg, sistema);
    // A file read without locks that changed meanwhile (another program
    // opened it and took its log into it) is read again, now under its
    // locks if a log stands beside it.
    for (int volta = 0; rc == SQLITE_OK && senzaBlocchi_ && StatoFile(path_) != statoFile_; ++volta) {
        if (volta == kRiletture) {
            rc = SQLITE_BUSY;
            msg = "the file changed while it was read";
            break;
        }
        *this = OpenReadOnly(path_, lavoro_);
        rc = CopiaIn(provvisorio, msg, sistema);
    }
    if (rc == SQLITE_OK) {
        RimuoviLog(path);
        fs::rename(provvisorio, path, ec);
        if (!ec) return;
        const std::error_code causa = ec;
        fs::remove(provvisorio, ec);
        throw Error("Cannot copy database " + FileName(path_) + ": " + causa.message(), SQLITE_CANTOPEN,
                    FileName(path_), causa.value(), Error::Operazione::Scrittura);
    }
    fs::remove(provvisorio, ec);
    fs::remove(provvisorio + "-journal", ec);
    // The source named without its folder: a failure of a folder here is the
    // copy's, whose folder the caller names.
    throw Error("Cannot copy database " + FileName(path_) + ": " + msg, rc, FileName(path_), sistema,
                OperazioneDi(rc, Error::Operazione::Scrittura));
}

int Database::CopiaIn(const std::string& provvisorio, std::string& msg, int& sistema) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove(provvisorio, ec);
    // The copy reads the source inside one read transaction of this
    // connection, taken with its wait for a lock: one state of the file.
    ReadTransaction lettura(*this);
    OpenRecordset("SELECT count(*) FROM sqlite_master");
    sqlite3* copia = nullptr;
    int rc = sqlite3_open_v2(provvisorio.c_str(), &copia, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(copia, 1);
        if (sqlite3_backup* b = sqlite3_backup_init(copia, "main", h_, "main")) {
            sqlite3_backup_step(b, -1);
            rc = sqlite3_backup_finish(b);
        } else {
            rc = sqlite3_extended_errcode(copia);
        }
    }
    msg = copia ? sqlite3_errmsg(copia) : "out of memory";
    sistema = SistemaSotto(copia, rc);
    if (sqlite3_close(copia) != SQLITE_OK && rc == SQLITE_OK) rc = SQLITE_IOERR;
    return rc;
}

Database::Statement Database::Prepare(const std::string& sql, const Params& params) {
    if (!h_) throw Error("Database not open", {}, Messaggi::ErroreInterno);
    Cache::Entry* entry = nullptr;
    sqlite3_stmt* st = nullptr;
    auto it = cache_->statements.find(sql);
    bool scrive = false;
    bool annulla = false;
    bool legge = false;
    if (it != cache_->statements.end() && !it->second.busy) {
        entry = &it->second;
        st = entry->st;
        scrive = entry->writes;
        annulla = entry->rollsBack;
        legge = entry->readsOnly;
    } else {
        st = PrepareNew(sql);
        scrive = ScriveIlFile(st);
        annulla = cache_->azioni.annulla;
        legge = SoloLettura(st);
        if (st && it == cache_->statements.end() && cache_->statements.size() < kMaxStatements) {
            entry = &cache_->statements[sql];
            entry->st = st;
            entry->writes = scrive;
            entry->readsTemp = cache_->azioni.leggeTemp;
            entry->rollsBack = annulla;
            entry->readsOnly = legge;
        }
    }
    Statement s(st, entry, annulla, legge);
    if (static_cast<size_t>(sqlite3_bind_parameter_count(st)) != params.size())
        throw Error("SQL parameter count does not match (" + FileName(path_) + ")", {},
                    Messaggi::ErroreInterno);
    for (size_t i = 0; i < params.size(); ++i) Bind(st, static_cast<int>(i + 1), params[i]);
    StatementStarts();
    if (scrive) ++writes_;
    return s;
}

sqlite3_stmt* Database::PrepareNew(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    cache_->azioni = {};
    // Preparing reads the schema, whatever the statement does when it runs.
    if (sqlite3_prepare_v2(h_, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK)
        Fail("SQL error", Error::Operazione::Lettura);
    return st;
}

bool Database::ScriveIlFile(sqlite3_stmt* st) const {
    return st && !sqlite3_stmt_readonly(st) && cache_->azioni.fuoriTemp;
}

// Transaction control is not one: SQLite calls it read-only, since it writes
// nothing itself, where a commit writes what the transaction changed.
bool Database::SoloLettura(sqlite3_stmt* st) const {
    return st && sqlite3_stmt_readonly(st) && !cache_->azioni.altroCheLeggere;
}

void Database::StatementStarts() {
    if (sqlite3_get_autocommit(h_)) cache_->writesOutside = writes_;
}

void Database::StatementEnded(bool rollsBack) {
    const bool annullata = std::exchange(cache_->rolledBack, false) || rollsBack;
    if (annullata && writes_ != cache_->writesOutside) ++writes_;
}

Recordset Database::Read(Statement& s) {
    sqlite3_stmt* st = s.get();
    Recordset rs;
    const int n = sqlite3_column_count(st);
    Cache::Entry* e = s.entry();
    if (e && e->columns && e->columns->Names().size() == static_cast<size_t>(n)) {
        rs.columns_ = e->columns;
    } else {
        std::vector<std::string> names;
        names.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) names.emplace_back(sqlite3_column_name(st, i));
        rs.columns_ = std::make_shared<const Db::Columns>(std::move(names));
        if (e) e->columns = rs.columns_;
    }
    int rc;
    std::vector<Variant> valori;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) valori.push_back(Column(st, i));
        ++rs.rows_;
    }
    StatementEnded(s.RollsBack());
    if (rc != SQLITE_DONE) Fail("SQL error", s.InCorso());
    rs.values_ = std::make_shared<const std::vector<Variant>>(std::move(valori));
    return rs;
}

Recordset Database::OpenRecordset(const std::string& sql, const Params& params) {
    Statement s = Prepare(sql, params);
    return Read(s);
}

void Database::KeepSeeks() {
    if (!h_) throw Error("Database not open", {}, Messaggi::ErroreInterno);
    cache_->keepSeeks = true;
}

Recordset Database::Seek(const std::string& sql, const Params& keys) {
    if (!h_ || !cache_->keepSeeks) return OpenRecordset(sql, keys);
    auto& c = *cache_;
    if (c.seeksWrites != writes_) {
        c.seeks.clear();
        c.seeksWrites = writes_;
    }
    // The statement and its keys, each with its kind, numbers by their bits.
    std::string chiave = sql;
    for (const Variant& k : keys) {
        chiave += '\x1f';
        if (k.IsNull()) {
            chiave += 'N';
        } else if (k.IsInteger()) {
            chiave += 'I' + std::to_string(k.AsLong());
        } else if (k.IsNumber()) {
            const double d = k.AsDouble();
            chiave += 'D' + std::to_string(std::bit_cast<std::uint64_t>(d));
        } else {
            chiave += 'T' + k.AsText();
        }
    }
    if (auto it = c.seeks.find(chiave); it != c.seeks.end()) return it->second;
    Statement s = Prepare(sql, keys);
    Recordset rs = Read(s);
    // A statement that reads a temporary table is made each time; nor is a
    // statement whose kind is not known (one not kept by the connection).
    if (s.entry() && !s.entry()->readsTemp && writes_ == c.seeksWrites) c.seeks.emplace(std::move(chiave), rs);
    return rs;
}

int Database::Execute(const std::string& sql, const Params& params) {
    {
        Statement s = Prepare(sql, params);
        int rc;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        }
        StatementEnded(s.RollsBack());
        if (rc != SQLITE_DONE) Fail("SQL error", s.InCorso());
    }
    if (ChangesSchema(sql)) ForgetSchema();
    return sqlite3_changes(h_);
}

void Database::ExecuteScript(const std::string& sql) {
    if (!h_) throw Error("Database not open", {}, Messaggi::ErroreInterno);
    StatementStarts();
    ++writes_;
    ForgetSchema();  // whatever the script does, nothing learnt before it is trusted after it
    char* err = nullptr;
    const int rc = sqlite3_exec(h_, sql.c_str(), nullptr, nullptr, &err);
    StatementEnded(false);
    ForgetSchema();
    if (rc != SQLITE_OK) {
        std::string msg = err ? err : "error";
        sqlite3_free(err);
        const int codice = sqlite3_extended_errcode(h_);
        FineSeAbbandonata(codice);
        throw Error("SQL error (" + FileName(path_) + "): " + msg, codice, path_, SistemaSotto(h_, codice),
                    OperazioneDi(codice, Error::Operazione::Scrittura));
    }
}

void Database::ForgetSchema() {
    if (!cache_) return;
    cache_->DropStatements();
    cache_->seeks.clear();
    cache_->tables.clear();
    cache_->tableColumns.clear();
    cache_->indexes.clear();
}

const std::string* Database::FindTable(const std::string& table) {
    if (!h_) throw Error("Database not open", {}, Messaggi::ErroreInterno);
    const std::string key = Lower(table);
    auto it = cache_->tables.find(key);
    if (it == cache_->tables.end()) {
        auto rs = OpenRecordset("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
                                {table});
        it = cache_->tables.emplace(key, rs.Fine() ? std::string() : rs.Field("name").AsText()).first;
    }
    return it->second.empty() ? nullptr : &it->second;
}

std::string Database::CheckedTable(const std::string& table) {
    const std::string* t = FindTable(table);
    if (!t)
        throw Error("Table not found: " + table + " (" + FileName(path_) + ")", path_, Messaggi::MancaTabella,
                    table);
    return *t;
}

bool Database::HasTable(const std::string& table) { return FindTable(table) != nullptr; }

const std::vector<std::string>& Database::ColumnsOf(const std::string& exactTable) {
    auto it = cache_->tableColumns.find(exactTable);
    if (it == cache_->tableColumns.end()) {
        // The name comes from the schema itself, so it can be quoted into the pragma.
        auto rs = OpenRecordset("PRAGMA table_info(" + QuoteIdentifier(exactTable) + ")");
        std::vector<std::string> out;
        for (; !rs.Fine(); rs.MoveNext()) out.push_back(rs.Field("name").AsText());
        it = cache_->tableColumns.emplace(exactTable, std::move(out)).first;
    }
    return it->second;
}

std::vector<std::string> Database::TableColumns(const std::string& table) { return ColumnsOf(CheckedTable(table)); }

std::shared_ptr<const IndexInfo> Database::IndexOf(const std::string& t, const std::string& index) {
    if (!h_) throw Error("Database not open", {}, Messaggi::ErroreInterno);
    const std::string key = t + '\n' + Lower(index);
    auto it = cache_->indexes.find(key);
    if (it != cache_->indexes.end()) return it->second;
    std::shared_ptr<IndexInfo> info;
    auto idx = OpenRecordset("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND name = ? "
                             "COLLATE NOCASE",
                             {t, t + "__" + index});
    if (!idx.Fine()) {
        auto rs = OpenRecordset("PRAGMA index_info(" + QuoteIdentifier(idx.Field("name").AsText()) + ")");
        std::vector<std::string> cols;
        for (; !rs.Fine(); rs.MoveNext()) cols.push_back(rs.Field("name").AsText());
        if (!cols.empty()) {
            info = std::make_shared<IndexInfo>();
            info->columns = cols;
            std::string where;
            for (size_t i = 0; i < cols.size(); ++i) {
                if (i) where += " AND ";
                where += QuoteIdentifier(cols[i]) + " = ?";
                info->seekSql.push_back("SELECT * FROM " + QuoteIdentifier(t) + " WHERE " + where +
                                        " ORDER BY rowid LIMIT 1");
            }
        }
    }
    cache_->indexes.emplace(key, info);
    return info;
}

std::vector<std::string> Database::IndexColumns(const std::string& table, const std::string& index) {
    auto info = IndexOf(CheckedTable(table), index);
    return info ? info->columns : std::vector<std::string>{};
}

Table Database::OpenTable(const std::string& table) { return Table(this, CheckedTable(table)); }

void Database::AddNew(const std::string& table, const std::vector<std::pair<std::string, Variant>>& values) {
    const std::string t = CheckedTable(table);
    const auto& cols = ColumnsOf(t);
    std::string names, marks;
    Params params;
    for (auto& [name, value] : values) {
        auto it = std::find_if(cols.begin(), cols.end(), [&](const std::string& c) { return EqualNoCase(c, name); });
        if (it == cols.end())
            throw Error("Field not found: " + table + "." + name, path_, Messaggi::MancaColonna,
                        table + "." + name);
        if (!names.empty()) {
            names += ", ";
            marks += ", ";
        }
        names += QuoteIdentifier(*it);
        marks += "?";
        params.push_back(value);
    }
    Execute("INSERT INTO " + QuoteIdentifier(t) + " (" + names + ") VALUES (" + marks + ")", params);
}

Inserimento Database::PreparaInserimento(const std::string& table, const std::vector<std::string>& columns) {
    const std::string t = CheckedTable(table);
    const auto& cols = ColumnsOf(t);
    std::string names, marks;
    for (auto& name : columns) {
        auto it = std::find_if(cols.begin(), cols.end(), [&](const std::string& c) { return EqualNoCase(c, name); });
        if (it == cols.end())
            throw Error("Field not found: " + table + "." + name, path_, Messaggi::MancaColonna,
                        table + "." + name);
        if (!names.empty()) {
            names += ", ";
            marks += ", ";
        }
        names += QuoteIdentifier(*it);
        marks += "?";
    }
    // A statement of its own, not one of the connection's: the insert keeps it
    // for as long as it lives.
    const std::string sql = "INSERT INTO " + QuoteIdentifier(t) + " (" + names + ") VALUES (" + marks + ")";
    Inserimento ins;
    ins.st_ = PrepareNew(sql);
    ins.scrive_ = ScriveIlFile(ins.st_);
    ins.db_ = this;
    ins.colonne_ = columns.size();
    return ins;
}

Inserimento::~Inserimento() { sqlite3_finalize(st_); }

Inserimento::Inserimento(Inserimento&& o) noexcept
    : db_(o.db_), st_(o.st_), colonne_(o.colonne_), scrive_(o.scrive_) {
    o.st_ = nullptr;
    o.db_ = nullptr;
}

Inserimento& Inserimento::operator=(Inserimento&& o) noexcept {
    if (this != &o) {
        sqlite3_finalize(st_);
        db_ = o.db_;
        st_ = o.st_;
        colonne_ = o.colonne_;
        scrive_ = o.scrive_;
        o.st_ = nullptr;
        o.db_ = nullptr;
    }
    return *this;
}

void Inserimento::Aggiungi(const Params& valori) {
    if (!st_ || !db_) throw Error("Insert not prepared", {}, Messaggi::ErroreInterno);
    if (!db_->IsOpen()) throw Error("Database not open", {}, Messaggi::ErroreInterno);
    if (valori.size() != colonne_)
        throw Error("SQL parameter count does not match (" + FileName(db_->path_) + ")", {},
                    Messaggi::ErroreInterno);
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
    for (size_t i = 0; i < valori.size(); ++i) Bind(st_, static_cast<int>(i + 1), valori[i]);
    db_->StatementStarts();
    if (scrive_) ++db_->writes_;
    const int rc = sqlite3_step(st_);
    db_->StatementEnded(false);
    if (rc != SQLITE_DONE) db_->Fail("SQL error", Error::Operazione::Scrittura);  // reset by the next row or the end
    sqlite3_reset(st_);
}

void Database::BeginTrans() { Execute("BEGIN IMMEDIATE"); }
void Database::CommitTrans() { Execute("COMMIT"); }
void Database::Rollback() { Execute("ROLLBACK"); }
bool Database::InTransaction() const { return h_ && !sqlite3_get_autocommit(h_); }

// ---------------------------------------------------------- ReadTransaction

ReadTransaction::ReadTransaction(Database& db) : db_(db) {
    if (!db.IsOpen() || db.InTransaction()) return;
    db.Execute("BEGIN");
    serial_ = db.Serial();
}

ReadTransaction::~ReadTransaction() {
    if (!serial_ || db_.Serial() != serial_ || !db_.InTransaction()) return;
    try {
        db_.Execute("COMMIT");
    } catch (...) {
    }
}

}  // namespace Db
