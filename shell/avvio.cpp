// What start-up needs of the databases, checked before anything is shown.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "common/causa.h"
#include "common/codici.h"
#include "common/lingue.h"
#include "data/ConnessioniDati.h"
#include "data/causa_database.h"
#include "common/program_folder.h"
#include "data/connessioni.h"
#include "shell/shell.h"

namespace Avvio {

namespace {

// A file of zero bytes is not a database (opening it would make it an empty
// one and every check after would name a missing table instead).
void NonVuoto(const std::string& percorso, const std::string& cosa) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(percorso, ec) && std::filesystem::file_size(percorso, ec) == 0 && !ec)
        throw Errore(cosa + " non si apre.\nIl file \u00e8 vuoto: non \u00e8 un database.");
}

// A quick check of every page of the database: a damaged one is named at
// start-up, not at the first model that reads it.
void Integro(Db::Database& db, const std::string& cosa) {
    std::string esito;
    try {
        auto rs = db.OpenRecordset("PRAGMA quick_check(1)");
        esito = rs.Fine() ? std::string() : rs.Field(rs.Columns().at(0)).AsText();
    } catch (const Db::Error& e) {
        esito = e.what();
    }
    if (esito != "ok") throw Errore(cosa + " \u00e8 danneggiato.\n" + esito);
}

// The columns the error log writes.
void ControllaRegistroErrori(Db::Database& stampa) {
    if (!stampa.HasTable("tbl_ERRORI")) throw Db::Error("manca la tabella tbl_ERRORI");
    const auto colonne = stampa.TableColumns("tbl_ERRORI");
    for (const char* c : {"NomeFunzione", "NomeFamiglia", "NomeModello", "CodiceErrore", "Descrizione", "Data"})
        if (std::find(colonne.begin(), colonne.end(), c) == colonne.end())
            throw Db::Error(std::string("nella tabella tbl_ERRORI manca la colonna ") + c);
}

// Whether the program works on print databases of its own.
bool& CopieUsate() {
    static bool si = false;
    return si;
}

// The message of print databases that cannot be copied, naming the folder
// of the copies and the cause (a folder's, common/causa.h, or a database's,
// data/causa_database.h).
constexpr int StringaCopieNonFatte = 330;

}  // namespace

void UsaCopieDiStampa(bool si) {
    CopieUsate() = si;
}

void CopieDiStampa() {
    if (!CopieUsate()) return;
    std::filesystem::path cartella;
    std::string causa;
    try {
        cartella = Causa::CartellaDiSessione() / "stampa";
        Connessioni::CopiaStampa(cartella);
        return;
    } catch (const Causa::SessioneNonFatta& e) {
        // No session folder at all: said as every program says it.
        Connessioni::ChiudiDatabaseDati();
        throw Errore(e.what());
    } catch (const std::filesystem::filesystem_error& e) {
        causa = Causa::Di(e.code());
    } catch (const Connessioni::StampaIlleggibile& e) {
        causa = CausaDatabase::DelFile(e);
    } catch (const Db::Error& e) {
        causa = CausaDatabase::Di(e);
    }
    Connessioni::ChiudiDatabaseDati();
    throw Errore(Causa::Frase(StringaCopieNonFatte, cartella, causa));
}

void ApriDatabase() {
    const std::string dati = Cartella::NomeDatabaseDati;
    NonVuoto(Connessioni::PercorsoDati(), "Il database dei dati tecnici " + dati);
    try {
        Connessioni::ApriDatabaseDati();
    } catch (const Db::Error& e) {
        throw Errore("Il database dei dati tecnici " + dati + " non si apre.\n" + e.what());
    }
    auto& db = Connessioni::Dati();
    try {
        Integro(db, "Il database dei dati tecnici " + dati);
        if (!db.HasTable("Info")) throw Errore("Nel database " + dati + " manca la tabella Info.");
        auto rs = db.OpenRecordset("SELECT \"Database\" FROM \"Info\" ORDER BY rowid LIMIT 1");
        if (rs.Fine() || rs.Field("Database").AsText().empty())
            throw Errore("La tabella Info del database " + dati + " non contiene la versione del database.");
        if (!db.HasTable("Stato_DataBase"))
            throw Errore("Nel database " + dati + " manca la tabella Stato_DataBase.");
        if (!db.HasTable("Lingue")) throw Errore("Nel database " + dati + " manca la tabella Lingue.");
        auto colonne = db.TableColumns("Lingue");
        std::vector<const char*> attese = {"ID_Stringa"};
        for (const auto& l : Lingue::Elenco) attese.push_back(l.colonna);
        for (const char* c : attese) {
            bool c_trovata = false;
            for (auto& x : colonne) c_trovata = c_trovata || x == c;
            if (!c_trovata)
                throw Errore("Nella tabella Lingue del database " + dati + " manca la colonna " + c + ".");
        }
    } catch (const Db::Error& e) {
        Connessioni::ChiudiDatabaseDati();
        throw Errore("Il database dei dati tecnici " + dati + " non si legge.\n" + e.what());
    } catch (...) {
        Connessioni::ChiudiDatabaseDati();
        throw;
    }
}

void ControllaStampa() {
    const std::string stampaNome = Cartella::NomeDatabaseStampa;
    try {
        // What the session reads: the copy of the program folder's file,
        // where the program works on copies of its own (made with their
        // check that the file did not change while it was read, and written
        // by no other program), else the program folder's file. A file of
        // zero bytes in the program folder is named as such, whatever its
        // copy holds.
        NonVuoto(Cartella::File(stampaNome), "Il database di stampa " + stampaNome);
        auto stampa = Db::Database::OpenReadOnly(Connessioni::PercorsoStampa());
        Integro(stampa, "Il database di stampa " + stampaNome);
        for (const auto& m : Codici::FattiModi)
            if (!stampa.HasTable(m.tabella)) throw Db::Error(std::string("manca la tabella ") + m.tabella);
        ControllaRegistroErrori(stampa);
    } catch (const Db::Error& e) {
        Connessioni::ChiudiDatabaseDati();
        throw Errore("Il database di stampa " + stampaNome + " non si apre.\n" + CausaDatabase::Di(e));
    } catch (...) {
        Connessioni::ChiudiDatabaseDati();
        throw;
    }
}

std::string LetteraEdizione(const std::string& edizione) {
    if (edizione == "Commerciale") return "C";
    return edizione.empty() ? std::string() : edizione.substr(0, 1);
}

}  // namespace Avvio
