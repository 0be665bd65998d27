// vantix-dbbuild --src DB_DIR --out PROGRAM_DIR
//
// Builds the program's three databases from their text sources: the schema
// db/schema/<name>.sql, then every db/data/<name>/<Table>.csv loaded into
// the table of the same name (first line: column names; an empty unquoted
// field is Null). A table's rows may be split over several files named
// <Table>.<part>.csv, loaded after <Table>.csv in name order. The engineering database is encrypted with the key of the
// settings; the print databases are plain. Each file is built under a
// temporary name and moved into place only when complete.
//
// The string table Lingue gets one TEXT column per language of the program
// (common/lingue.h, made from resources/lingue.cmake); each of its files must
// hold every language's column.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/lingue.h"
#include "common/number_format.h"
#include "common/settings.h"
#include "data/db.h"

namespace fs = std::filesystem;

namespace {

// One CSV record; fields that were quoted are marked so that "" stays an
// empty text while an empty unquoted field becomes Null.
struct Campo {
    std::string testo;
    bool quotato = false;
};

bool LeggiRecord(std::istream& in, std::vector<Campo>& out, size_t& riga) {
    out.clear();
    std::string line;
    if (!std::getline(in, line)) return false;
    ++riga;
    Campo c;
    bool inQuotes = false;
    for (size_t i = 0;; ++i) {
        if (i >= line.size()) {
            if (inQuotes) {  // a quoted field across lines
                std::string next;
                if (!std::getline(in, next)) throw std::runtime_error("unterminated quote");
                ++riga;
                c.testo += '\n';
                line = next;
                i = static_cast<size_t>(-1);
                continue;
            }
            break;
        }
        char ch = line[i];
        if (inQuotes) {
            if (ch == '"') {
                if (i + 1 < line.size() && line[i + 1] == '"') {
                    c.testo += '"';
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                c.testo += ch;
            }
        } else if (ch == '"') {
            inQuotes = true;
            c.quotato = true;
        } else if (ch == ',') {
            out.push_back(c);
            c = Campo();
        } else if (ch != '\r') {
            c.testo += ch;
        }
    }
    out.push_back(c);
    return true;
}

void CaricaCsv(Db::Database& db, const fs::path& file) {
    // "<Table>.csv", or "<Table>.<part>.csv" when a table's rows come in
    // several files (loaded in name order).
    std::string table = file.stem().string();
    table = table.substr(0, table.find('.'));
    if (!db.HasTable(table)) throw std::runtime_error(file.string() + ": no table " + table + " in the schema");
    auto cols = db.TableColumns(table);
    std::ifstream in(file);
    std::vector<Campo> header, rec;
    size_t riga = 0;
    if (!LeggiRecord(in, header, riga)) return;
    if (table == "Lingue") {
        for (const auto& l : Lingue::Elenco)
            if (std::none_of(header.begin(), header.end(), [&](const Campo& h) { return h.testo == l.colonna; }))
                throw std::runtime_error(file.string() + ": no column " + l.colonna + " for the language");
    }
    std::string names, marks;
    for (auto& h : header) {
        auto it = std::find(cols.begin(), cols.end(), h.testo);
        if (it == cols.end()) throw std::runtime_error(file.string() + ": no column " + h.testo + " in " + table);
        if (!names.empty()) {
            names += ", ";
            marks += ", ";
        }
        names += Db::QuoteIdentifier(*it);
        marks += "?";
    }
    std::string sql = "INSERT INTO " + Db::QuoteIdentifier(table) + " (" + names + ") VALUES (" + marks + ")";
    Db::Transaction t(db);
    while (LeggiRecord(in, rec, riga)) {
        if (rec.size() == 1 && rec[0].testo.empty() && !rec[0].quotato) continue;  // blank line
        if (rec.size() != header.size())
            throw std::runtime_error(file.string() + ":" + std::to_string(riga) + ": " + std::to_string(rec.size()) +
                                     " fields, expected " + std::to_string(header.size()));
        Db::Params p;
        for (auto& c : rec) p.push_back(c.testo.empty() && !c.quotato ? Variant() : Variant(c.testo));
        db.Execute(sql, p);
    }
    t.Commit();
}

std::string LeggiFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Costruisci(const fs::path& src, const fs::path& out, const std::string& nome, bool cifrato) {
    fs::path schema = src / "schema" / (nome + ".sql");
    if (!fs::exists(schema)) throw std::runtime_error("missing schema " + schema.string());
    fs::path finale = out / (nome + ".db");
    fs::path temp = out / (nome + ".db.building");
    fs::remove(temp);
    {
        auto db = Db::Database::Create(temp.string(), cifrato ? Db::Database::Mode::Encrypted : Db::Database::Mode::Plain,
                                       cifrato ? Settings::Get(Settings::ChiaveDatabase) : std::string());
        db.ExecuteScript(LeggiFile(schema));
        if (db.HasTable("Lingue"))
            for (const auto& l : Lingue::Elenco)
                db.Execute("ALTER TABLE \"Lingue\" ADD COLUMN " + Db::QuoteIdentifier(l.colonna) + " TEXT");
        fs::path dati = src / "data" / nome;
        if (fs::exists(dati)) {
            std::vector<fs::path> files;
            for (auto& e : fs::directory_iterator(dati))
                if (e.path().extension() == ".csv") files.push_back(e.path());
            // A table's own file first, then its parts in name order.
            std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
                bool pa = a.stem().string().find('.') != std::string::npos;
                bool pb = b.stem().string().find('.') != std::string::npos;
                return pa != pb ? pb : a < b;
            });
            for (auto& f : files) CaricaCsv(db, f);
        }
        if (!cifrato) db.ExecuteScript("PRAGMA journal_mode=DELETE");
    }
    fs::remove(temp.string() + "-wal");
    fs::remove(temp.string() + "-shm");
    fs::rename(temp, finale);
    fs::remove(finale.string() + "-wal");
    fs::remove(finale.string() + "-shm");
}

}  // namespace

int main(int argc, char** argv) {
    FormatoNumeri::FissaLocaleC();
    std::optional<fs::path> src, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--src") src = argv[i + 1];
        else if (a == "--out") out = argv[i + 1];
    }
    if (!src || !out) {
        std::cerr << "usage: vantix-dbbuild --src DB_DIR --out PROGRAM_DIR\n";
        return 2;
    }
    try {
        fs::create_directories(*out);
        Costruisci(*src, *out, "vantix_data", true);
        Costruisci(*src, *out, "vantix_stampa", false);
        Costruisci(*src, *out, "vantix_stampaXL", false);
    } catch (const std::exception& e) {
        std::cerr << "vantix-dbbuild: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
