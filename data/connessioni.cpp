#include "data/connessioni.h"

#include <algorithm>
#include <vector>

#include "common/messaggi.h"
#include "common/program_folder.h"
#include "common/settings.h"
#include "data/ConnessioniDati.h"

TConnessioniDati ConnessioniDati;

namespace Connessioni {

namespace {

// The run in progress, if any.
Corsa*& CorsaInCorso() {
    static Corsa* corsa = nullptr;
    return corsa;
}

// The tables the program rewrites while it runs: the current family's limits
// (LimitiTemp) and the brand's availability of machine types and versions
// (Tipo_Versione).
constexpr const char* TabelleDiLavoro[] = {"LimitiTemp", "Tipo_Versione"};

// Each working table the file has becomes a table of the connection's
// temporary database, in memory, with the same name, columns, collations,
// indexes and rows: it hides the file's table from every statement of the
// connection that names it, so rewriting it writes nothing to the file, takes
// no lock on it and leaves what the connection has read and kept valid.
void CreaTabelleDiLavoro(Db::Database& db) {
    db.Execute("PRAGMA temp_store = MEMORY");
    for (const char* tabella : TabelleDiLavoro) {
        // The schema's own statements, the table's before its indexes'.
        auto rs = db.OpenRecordset(
            "SELECT type, sql FROM main.sqlite_master WHERE tbl_name = ? AND sql IS NOT NULL "
            "ORDER BY type = 'index', rowid",
            {std::string(tabella)});
        if (rs.Fine()) continue;
        Db::Transaction t(db, Db::Transaction::Inizio::Differito);
        for (; !rs.Fine(); rs.MoveNext()) {
            // SQLite keeps these texts as "CREATE TABLE ..." and "CREATE [UNIQUE] INDEX name ...".
            std::string sql = rs.Field("sql").AsText();
            if (rs.Field("type").AsText() == "table") {
                sql.replace(0, std::string("CREATE TABLE").size(), "CREATE TEMP TABLE");
            } else {
                const size_t nome = sql.find("INDEX") + std::string("INDEX").size();
                sql.insert(sql.find_first_not_of(' ', nome), "temp.");
            }
            db.Execute(sql);
        }
        db.Execute("INSERT INTO temp." + Db::QuoteIdentifier(tabella) + " SELECT * FROM main." +
                   Db::QuoteIdentifier(tabella));
        t.Commit();
    }
}

}  // namespace

namespace {

// This process's copies of the print databases: the program folder they
// were made from, where they are, and which of the two were copied.
struct CopieStampa {
    std::string programma;
    std::filesystem::path cartella;
    std::vector<std::string> copiati;
};

CopieStampa& Copie() {
    static CopieStampa c;
    return c;
}

// Removes the copies made so far.
void Togli(const std::filesystem::path& cartella, const std::vector<std::string>& copiati) {
    std::error_code ec;
    for (const auto& fatto : copiati) std::filesystem::remove(cartella / fatto, ec);
}

// Whether the print database `nome` is opened from this process's copy.
bool Copiato(const char* nome) {
    const auto& c = Copie();
    return c.programma == Cartella::Programma() &&
           std::find(c.copiati.begin(), c.copiati.end(), nome) != c.copiati.end();
}

std::string PercorsoDiStampa(const char* nome) {
    return Copiato(nome) ? (Copie().cartella / nome).string() : Cartella::File(nome);
}

// A print database opened: this process's copy as a file of its own, the
// program folder's file as one that other programs share.
Db::Database ApriDiStampa(const char* nome) {
    return Db::Database::Open(PercorsoDiStampa(nome),
                              Copiato(nome) ? Db::Database::Mode::Private : Db::Database::Mode::Plain);
}

}  // namespace

std::string PercorsoDati() { return Cartella::File(Cartella::NomeDatabaseDati); }
std::string PercorsoStampa() { return PercorsoDiStampa(Cartella::NomeDatabaseStampa); }
std::string PercorsoStampaXL() { return PercorsoDiStampa(Cartella::NomeDatabaseStampaXL); }

void CopiaStampa(const std::filesystem::path& cartella) {
    Copie() = {};
    // The copies' folder's own failure, said as theirs.
    const auto nonFatte = [&cartella](const Causa::Fallimento& causa) {
        return Causa::Fallimento(Messaggi::CopieNonFatte, cartella, causa);
    };
    std::error_code fatta;
    std::filesystem::create_directories(cartella, fatta);
    if (fatta)
        throw Causa::Fallimento(Messaggi::CopieNonFatte, cartella, Causa::Operazione::Scrittura, fatta);
    // Where a program folder's file whose log cannot be read in place is
    // copied with its log to be read; gone once the copies are made or
    // given up.
    struct Lettura {
        std::filesystem::path cartella;
        ~Lettura() {
            std::error_code ec;
            std::filesystem::remove_all(cartella, ec);
        }
    } lettura{cartella / "lettura"};
    CopieStampa nuove{Cartella::Programma(), cartella, {}};
    for (const char* nome : {Cartella::NomeDatabaseStampa, Cartella::NomeDatabaseStampaXL}) {
        const std::string origine = Cartella::File(nome);
        std::error_code ec;
        // opened from the program folder, a missing file fails as it would
        if (!std::filesystem::exists(origine, ec) && !ec) continue;
        Db::Database sorgente;
        try {
            sorgente = Db::Database::OpenReadOnly(origine, lettura.cartella);
        } catch (const Db::Error& e) {
            Togli(cartella, nuove.copiati);
            // the file and its log, which the copies' folder could not take
            if (e.Cartella == lettura.cartella) throw nonFatte(e);
            throw StampaIlleggibile(e, origine);
        }
        try {
            sorgente.Backup((cartella / nome).string());
        } catch (const Db::Error& e) {
            Togli(cartella, nuove.copiati);
            // the program folder's file, found locked or failing as it was read
            if (e.File == nome && (e.InUso() || e.InCorso() == Causa::Operazione::Lettura))
                throw StampaIlleggibile(e, origine);
            throw nonFatte(e);
        }
        nuove.copiati.push_back(nome);
    }
    Copie() = std::move(nuove);
}

void ApriDatabaseDati() {
    ConnessioniDati.DatabaseDati.Close();
    ConnessioniDati.DatabaseDati =
        Db::Database::Open(PercorsoDati(), Db::Database::Mode::Encrypted, Settings::Get(Settings::ChiaveDatabase));
    CreaTabelleDiLavoro(ConnessioniDati.DatabaseDati);
    // The program never writes the file: what a keyed read found stays true
    // for the connection.
    ConnessioniDati.DatabaseDati.KeepSeeks();
}

void ChiudiDatabaseDati() {
    ConnessioniDati.RecordsetComune = Db::Recordset();
    ConnessioniDati.DatabaseDati.Close();
}

Db::Database& Dati() {
    if (!ConnessioniDati.DatabaseDati.IsOpen())
        throw Db::Error("The engineering database is not open", {}, Messaggi::ErroreInterno);
    return ConnessioniDati.DatabaseDati;
}

Db::Database ApriStampa() { return ApriDiStampa(Cartella::NomeDatabaseStampa); }
Db::Database ApriStampaXL() { return ApriDiStampa(Cartella::NomeDatabaseStampaXL); }

Corsa::Corsa() {
    if (!CorsaInCorso()) {
        CorsaInCorso() = this;
        propria_ = true;
    }
    lettura_.emplace(ConnessioniDati.DatabaseDati);
}

Corsa::~Corsa() {
    lettura_.reset();
    if (propria_) CorsaInCorso() = nullptr;
}

void InterrompiCorsa() {
    if (Corsa* corsa = CorsaInCorso()) corsa->stampa_.Close();
    auto& dati = ConnessioniDati.DatabaseDati;
    if (dati.InTransaction()) {
        try {
            dati.Rollback();
        } catch (const Db::Error&) {
            // closing the connection ends it all the same
        }
    }
}

Db::Database* StampaDellaCorsa() {
    Corsa* corsa = CorsaInCorso();
    if (!corsa) return nullptr;
    if (!corsa->stampa_.IsOpen()) corsa->stampa_ = ApriStampa();
    return corsa->stampa_.Path() == PercorsoStampa() ? &corsa->stampa_ : nullptr;
}

StampaPerOperazione::StampaPerOperazione() {
    db_ = StampaDellaCorsa();
    if (db_) return;
    propria_ = ApriStampa();
    db_ = &propria_;
}

}  // namespace Connessioni
