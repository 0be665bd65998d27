#include "data/db.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace Db {

namespace {

bool EqualNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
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

struct StmtGuard {
    sqlite3_stmt* st;
    ~StmtGuard() { sqlite3_finalize(st); }
};

}  // namespace

std::string QuoteIdentifier(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// ---------------------------------------------------------------- Recordset

bool Recordset::HasField(const std::string& name) const {
    return std::any_of(columns_.begin(), columns_.end(), [&](const std::string& c) { return EqualNoCase(c, name); });
}

const Variant& Recordset::Field(const std::string& name) const {
    if (pos_ >= rows_.size()) throw Error("No current record (reading field " + name + ")");
    for (size_t i = 0; i < columns_.size(); ++i)
        if (EqualNoCase(columns_[i], name)) return rows_[pos_][i];
    throw Error("Item not found in this collection: " + name);
}

// -------------------------------------------------------------------- Table

void Table::SetIndex(const std::string& index) {
    keyColumns_ = db_->IndexColumns(table_, index);
    if (keyColumns_.empty()) throw Error("Table " + table_ + " has no index " + index);
}

void Table::Seek(const Variant& key1) { SeekKeys({key1}); }
void Table::Seek(const Variant& key1, const Variant& key2) { SeekKeys({key1, key2}); }

void Table::SeekKeys(const Params& keys) {
    if (keyColumns_.empty()) throw Error("Seek on " + table_ + " without an index");
    if (keys.size() > keyColumns_.size()) throw Error("Too many keys for the index of " + table_);
    std::string sql = "SELECT * FROM " + QuoteIdentifier(table_) + " WHERE ";
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i) sql += " AND ";
        sql += QuoteIdentifier(keyColumns_[i]) + " = ?";
    }
    sql += " ORDER BY rowid LIMIT 1";
    rs_ = db_->OpenRecordset(sql, keys);
}

// ----------------------------------------------------------------- Database

Database::~Database() { Close(); }

Database::Database(Database&& o) noexcept : h_(std::exchange(o.h_, nullptr)), path_(std::move(o.path_)) {}

Database& Database::operator=(Database&& o) noexcept {
    if (this != &o) {
        Close();
        h_ = std::exchange(o.h_, nullptr);
        path_ = std::move(o.path_);
    }
    return *this;
}

void Database::Close() {
    if (h_) {
        sqlite3_close_v2(h_);
        h_ = nullptr;
    }
}

void Database::Fail(const std::string& what) const {
    std::string msg = h_ ? sqlite3_errmsg(h_) : "no database";
    throw Error(what + " (" + FileName(path_) + "): " + msg, h_ ? sqlite3_extended_errcode(h_) : 0);
}

Database Database::OpenImpl(const std::string& path, Mode mode, const std::string& key, bool create) {
    if (!create && !std::filesystem::exists(path))
        throw Error("Database file not found: " + FileName(path));
    sqlite3* h = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.c_str(), &h, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = h ? sqlite3_errmsg(h) : "out of memory";
        sqlite3_close_v2(h);
        throw Error("Cannot open database " + FileName(path) + ": " + msg);
    }
    sqlite3_extended_result_codes(h, 1);
    if (mode == Database::Mode::Encrypted) {
        if (key.empty()) {
            sqlite3_close_v2(h);
            throw Error("Cannot open database " + FileName(path) + ": no key");
        }
        sqlite3_key(h, key.data(), static_cast<int>(key.size()));
    }
    // The first read tells a wrong key or a file that is not a database.
    char* err = nullptr;
    rc = sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string msg = err ? err : sqlite3_errmsg(h);
        sqlite3_free(err);
        sqlite3_close_v2(h);
        if ((rc & 0xff) == SQLITE_NOTADB)
            throw Error("Cannot open database " + FileName(path) +
                        ": wrong key, or the file is not a database");
        throw Error("Cannot open database " + FileName(path) + ": " + msg);
    }
    sqlite3_busy_timeout(h, 5000);
    if (mode == Database::Mode::Plain) {
        sqlite3_exec(h, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    }
    Database db;
    db.h_ = h;
    db.path_ = path;
    return db;
}

Database Database::Open(const std::string& path, Mode mode, const std::string& key) {
    return OpenImpl(path, mode, key, false);
}

Database Database::Create(const std::string& path, Mode mode, const std::string& key) {
    return OpenImpl(path, mode, key, true);
}

sqlite3_stmt* Database::Prepare(const std::string& sql, const Params& params) {
    if (!h_) throw Error("Database not open");
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h_, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK)
        Fail("SQL error");
    if (static_cast<size_t>(sqlite3_bind_parameter_count(st)) != params.size()) {
        sqlite3_finalize(st);
        throw Error("SQL parameter count does not match (" + FileName(path_) + ")");
    }
    for (size_t i = 0; i < params.size(); ++i) Bind(st, static_cast<int>(i + 1), params[i]);
    return st;
}

Recordset Database::OpenRecordset(const std::string& sql, const Params& params) {
    StmtGuard g{Prepare(sql, params)};
    Recordset rs;
    int n = sqlite3_column_count(g.st);
    for (int i = 0; i < n; ++i) rs.columns_.emplace_back(sqlite3_column_name(g.st, i));
    int rc;
    while ((rc = sqlite3_step(g.st)) == SQLITE_ROW) {
        std::vector<Variant> row;
        row.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) row.push_back(Column(g.st, i));
        rs.rows_.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) Fail("SQL error");
    return rs;
}

int Database::Execute(const std::string& sql, const Params& params) {
    StmtGuard g{Prepare(sql, params)};
    int rc;
    while ((rc = sqlite3_step(g.st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) Fail("SQL error");
    return sqlite3_changes(h_);
}

void Database::ExecuteScript(const std::string& sql) {
    if (!h_) throw Error("Database not open");
    char* err = nullptr;
    if (sqlite3_exec(h_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "error";
        sqlite3_free(err);
        throw Error("SQL error (" + FileName(path_) + "): " + msg);
    }
}

std::string Database::CheckedTable(const std::string& table) {
    auto rs = OpenRecordset("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
                            {table});
    if (rs.Fine()) throw Error("Table not found: " + table + " (" + FileName(path_) + ")");
    return rs.Field("name").AsText();
}

bool Database::HasTable(const std::string& table) {
    return !OpenRecordset("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE", {table})
                .Fine();
}

std::vector<std::string> Database::TableColumns(const std::string& table) {
    std::string t = CheckedTable(table);
    // The name comes from the schema itself, so it can be quoted into the pragma.
    auto rs = OpenRecordset("PRAGMA table_info(" + QuoteIdentifier(t) + ")");
    std::vector<std::string> out;
    for (; !rs.Fine(); rs.MoveNext()) out.push_back(rs.Field("name").AsText());
    return out;
}

std::vector<std::string> Database::IndexColumns(const std::string& table, const std::string& index) {
    std::string t = CheckedTable(table);
    auto idx = OpenRecordset("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND name = ? "
                             "COLLATE NOCASE",
                             {t, t + "__" + index});
    if (idx.Fine()) return {};
    auto rs = OpenRecordset("PRAGMA index_info(" + QuoteIdentifier(idx.Field("name").AsText()) + ")");
    std::vector<std::string> out;
    for (; !rs.Fine(); rs.MoveNext()) out.push_back(rs.Field("name").AsText());
    return out;
}

Table Database::OpenTable(const std::string& table) { return Table(this, CheckedTable(table)); }

void Database::AddNew(const std::string& table, const std::vector<std::pair<std::string, Variant>>& values) {
    std::string t = CheckedTable(table);
    auto cols = TableColumns(t);
    std::string names, marks;
    Params params;
    for (auto& [name, value] : values) {
        auto it = std::find_if(cols.begin(), cols.end(), [&](const std::string& c) { return EqualNoCase(c, name); });
        if (it == cols.end()) throw Error("Field not found: " + table + "." + name);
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
    std::string t = CheckedTable(table);
    auto cols = TableColumns(t);
    std::string names, marks;
    for (auto& name : columns) {
        auto it = std::find_if(cols.begin(), cols.end(), [&](const std::string& c) { return EqualNoCase(c, name); });
        if (it == cols.end()) throw Error("Field not found: " + table + "." + name);
        if (!names.empty()) {
            names += ", ";
            marks += ", ";
        }
        names += QuoteIdentifier(*it);
        marks += "?";
    }
    Params vuoti(columns.size());
    Inserimento ins;
    ins.st_ = Prepare("INSERT INTO " + QuoteIdentifier(t) + " (" + names + ") VALUES (" + marks + ")", vuoti);
    ins.db_ = this;
    ins.colonne_ = columns.size();
    return ins;
}

Inserimento::~Inserimento() { sqlite3_finalize(st_); }

Inserimento::Inserimento(Inserimento&& o) noexcept : db_(o.db_), st_(o.st_), colonne_(o.colonne_) {
    o.st_ = nullptr;
    o.db_ = nullptr;
}

Inserimento& Inserimento::operator=(Inserimento&& o) noexcept {
    if (this != &o) {
        sqlite3_finalize(st_);
        db_ = o.db_;
        st_ = o.st_;
        colonne_ = o.colonne_;
        o.st_ = nullptr;
        o.db_ = nullptr;
    }
    return *this;
}

void Inserimento::Aggiungi(const Params& valori) {
    if (!st_ || !db_) throw Error("Insert not prepared");
    if (valori.size() != colonne_) throw Error("SQL parameter count does not match (" + FileName(db_->path_) + ")");
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
    for (size_t i = 0; i < valori.size(); ++i) Bind(st_, static_cast<int>(i + 1), valori[i]);
    if (sqlite3_step(st_) != SQLITE_DONE) db_->Fail("SQL error");  // reset by the next row or the end
    sqlite3_reset(st_);
}

void Database::BeginTrans() { Execute("BEGIN IMMEDIATE"); }
void Database::CommitTrans() { Execute("COMMIT"); }
void Database::Rollback() { Execute("ROLLBACK"); }

}  // namespace Db
