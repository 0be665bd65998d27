// What start-up needs of the databases, checked before anything is shown.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "common/causa.h"
#include "common/codici.h"
#include "common/lingue.h"
#include "common/messaggi.h"
#include "common/program_folder.h"
#include "data/ConnessioniDati.h"
#include "data/connessioni.h"
#include "shell/shell.h"

namespace Avvio {

namespace {

// A database that start-up needs and that is not as the program expects:
// `cosa` (what cannot be done: Messaggi::DatiTecniciNonAperti,
// StampaNonAperta), the file and the cause, a string of the catalogue and
// what follows it (a table's name).
[[noreturn]] void NonComeAtteso(int cosa, const std::string& file, int parole, std::string aggiunta = {}) {
    throw Causa::Fallimento(cosa, file, Causa::Operazione::Lettura, parole, std::move(aggiunta));
}

// A file of zero bytes is not a database (opening it would make it an empty
// one and every check after would name a missing table instead).
void NonVuoto(const std::string& percorso, int cosa) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(percorso, ec) && std::filesystem::file_size(percorso, ec) == 0 && !ec)
        NonComeAtteso(cosa, percorso, Messaggi::NonUnDatabase);
}

// A quick check of every page of the database: a damaged one is named at
// start-up, not at the first model that reads it. A database that fails the
// check itself raises its own failure (Db::Error).
void Integro(Db::Database& db, int cosa, const std::string& percorso) {
    auto rs = db.OpenRecordset("PRAGMA quick_check(1)");
    const std::string esito = rs.Fine() ? std::string() : rs.Field(rs.Columns().at(0)).AsText();
    if (esito != "ok") {
        Causa::Fallimento danneggiato(cosa, percorso, Causa::Operazione::Lettura, Messaggi::Danneggiato);
        danneggiato.ConDettaglio(esito);
        throw danneggiato;
    }
}

// The columns the error log writes.
void ControllaRegistroErrori(Db::Database& stampa, int cosa, const std::string& percorso) {
    if (!stampa.HasTable("tbl_ERRORI")) NonComeAtteso(cosa, percorso, Messaggi::MancaTabella, "tbl_ERRORI");
    const auto colonne = stampa.TableColumns("tbl_ERRORI");
    for (const char* c : {"NomeFunzione", "NomeFamiglia", "NomeModello", "CodiceErrore", "Descrizione", "Data"})
        if (std::find(colonne.begin(), colonne.end(), c) == colonne.end())
            NonComeAtteso(cosa, percorso, Messaggi::MancaColonna, std::string("tbl_ERRORI.") + c);
}

// Whether the program works on print databases of its own.
bool& CopieUsate() {
    static bool si = false;
    return si;
}

// Runs `controllo`, a check of the database `percorso` that start-up needs:
// a failure of the database itself is said under `cosa` with the file, as
// every other failure of the check; whatever ends it, the engineering
// database is closed.
template <class F>
void Controlla(int cosa, const std::string& percorso, F&& controllo) {
    try {
        controllo();
    } catch (const Db::Error& e) {
        Connessioni::ChiudiDatabaseDati();
        throw Causa::Fallimento(cosa, percorso, e);
    } catch (...) {
        Connessioni::ChiudiDatabaseDati();
        throw;
    }
}

}  // namespace

void UsaCopieDiStampa(bool si) {
    CopieUsate() = si;
}

void CopieDiStampa() {
    if (!CopieUsate()) return;
    try {
        // A session folder that cannot be made is said as every program says
        // it; the copies that cannot be made name their folder or the
        // program folder's file, and the cause.
        Connessioni::CopiaStampa(Causa::CartellaDiSessione() / "stampa");
    } catch (...) {
        Connessioni::ChiudiDatabaseDati();
        throw;
    }
}

void ApriDatabase() {
    const std::string dati = Connessioni::PercorsoDati();
    const int cosa = Messaggi::DatiTecniciNonAperti;
    NonVuoto(dati, cosa);
    Controlla(cosa, dati, [&] {
        Connessioni::ApriDatabaseDati();
        auto& db = Connessioni::Dati();
        Integro(db, cosa, dati);
        if (!db.HasTable("Info")) NonComeAtteso(cosa, dati, Messaggi::MancaTabella, "Info");
        auto rs = db.OpenRecordset("SELECT \"Database\" FROM \"Info\" ORDER BY rowid LIMIT 1");
        if (rs.Fine() || rs.Field("Database").AsText().empty())
            NonComeAtteso(cosa, dati, Messaggi::SenzaVersione);
        for (const char* tabella : {"Stato_DataBase", "Lingue"})
            if (!db.HasTable(tabella)) NonComeAtteso(cosa, dati, Messaggi::MancaTabella, tabella);
        auto colonne = db.TableColumns("Lingue");
        std::vector<const char*> attese = {"ID_Stringa"};
        for (const auto& l : Lingue::Elenco) attese.push_back(l.colonna);
        for (const char* c : attese)
            if (std::find(colonne.begin(), colonne.end(), c) == colonne.end())
                NonComeAtteso(cosa, dati, Messaggi::MancaColonna, std::string("Lingue.") + c);
    });
}

void ControllaStampa() {
    // What the session reads: the copy of the program folder's file, where
    // the program works on copies of its own (made with their check that
    // the file did not change while it was read, and written by no other
    // program), else the program folder's file; named as the program
    // folder's file, which the user knows. A file of zero bytes in the
    // program folder is named as such, whatever its copy holds.
    const std::string stampa = Cartella::File(Cartella::NomeDatabaseStampa);
    const int cosa = Messaggi::StampaNonAperta;
    Controlla(cosa, stampa, [&] {
        NonVuoto(stampa, cosa);
        auto db = Db::Database::OpenReadOnly(Connessioni::PercorsoStampa());
        Integro(db, cosa, stampa);
        for (const auto& m : Codici::FattiModi)
            if (!db.HasTable(m.tabella)) NonComeAtteso(cosa, stampa, Messaggi::MancaTabella, m.tabella);
        ControllaRegistroErrori(db, cosa, stampa);
    });
}

std::string LetteraEdizione(const std::string& edizione) {
    if (edizione == "Commerciale") return "C";
    return edizione.empty() ? std::string() : edizione.substr(0, 1);
}

}  // namespace Avvio
