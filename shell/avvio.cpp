// What start-up needs of the databases, checked before anything is shown.
#include "data/ConnessioniDati.h"
#include "common/program_folder.h"
#include "data/connessioni.h"
#include "shell/shell.h"

namespace Avvio {

void ApriDatabase() {
    const std::string dati = Cartella::NomeDatabaseDati;
    try {
        Connessioni::ApriDatabaseDati();
    } catch (const Db::Error& e) {
        throw Errore("Il database dei dati tecnici " + dati + " non si apre.\n" + e.what());
    }
    auto& db = Connessioni::Dati();
    try {
        if (!db.HasTable("Info")) throw Errore("Nel database " + dati + " manca la tabella Info.");
        auto rs = db.OpenRecordset("SELECT \"Database\" FROM \"Info\" ORDER BY rowid LIMIT 1");
        if (rs.Fine() || rs.Field("Database").AsText().empty())
            throw Errore("La tabella Info del database " + dati + " non contiene la versione del database.");
        if (!db.HasTable("Stato_DataBase"))
            throw Errore("Nel database " + dati + " manca la tabella Stato_DataBase.");
        if (!db.HasTable("Lingue")) throw Errore("Nel database " + dati + " manca la tabella Lingue.");
        auto colonne = db.TableColumns("Lingue");
        for (const char* c :
             {"ID_Stringa", "ITALIANO", "INGLESE", "FRANCESE", "TEDESCO", "SPAGNOLO", "RUSSO"}) {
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
    try {
        auto stampa = Connessioni::ApriStampa();
        for (int i = 0; i < 6; ++i)
            if (!stampa.HasTable("T_OUTPUT_" + std::to_string(i)))
                throw Db::Error("manca la tabella T_OUTPUT_" + std::to_string(i));
    } catch (const Db::Error& e) {
        Connessioni::ChiudiDatabaseDati();
        throw Errore(std::string("Il database di stampa ") + Cartella::NomeDatabaseStampa +
                     " non si apre.\n" + e.what());
    }
}

std::string LetteraEdizione(const std::string& edizione) {
    if (edizione == "Commerciale") return "C";
    return edizione.empty() ? std::string() : edizione.substr(0, 1);
}

}  // namespace Avvio
