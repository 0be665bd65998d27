#include "data/connessioni.h"

#include "data/ConnessioniDati.h"
#include "common/program_folder.h"
#include "common/settings.h"

TConnessioniDati ConnessioniDati;

namespace Connessioni {

namespace {

// The print connection of the run in progress, if any.
Db::Database*& StampaDellaCorsa() {
    static Db::Database* db = nullptr;
    return db;
}

}  // namespace

std::string PercorsoDati() { return Cartella::File(Cartella::NomeDatabaseDati); }
std::string PercorsoStampa() { return Cartella::File(Cartella::NomeDatabaseStampa); }
std::string PercorsoStampaXL() { return Cartella::File(Cartella::NomeDatabaseStampaXL); }

void ApriDatabaseDati() {
    ConnessioniDati.DatabaseDati.Close();
    ConnessioniDati.DatabaseDati =
        Db::Database::Open(PercorsoDati(), Db::Database::Mode::Encrypted, Settings::Get(Settings::ChiaveDatabase));
}

void ChiudiDatabaseDati() {
    ConnessioniDati.RecordsetComune = Db::Recordset();
    ConnessioniDati.DatabaseDati.Close();
}

Db::Database& Dati() {
    if (!ConnessioniDati.DatabaseDati.IsOpen()) throw Db::Error("The engineering database is not open");
    return ConnessioniDati.DatabaseDati;
}

Db::Database ApriStampa() { return Db::Database::Open(PercorsoStampa(), Db::Database::Mode::Plain); }
Db::Database ApriStampaXL() { return Db::Database::Open(PercorsoStampaXL(), Db::Database::Mode::Plain); }

Corsa::Corsa(SenzaStampa senza) {
    if (!StampaDellaCorsa()) {
        try {
            stampa_ = ApriStampa();
            StampaDellaCorsa() = &stampa_;
            propria_ = true;
        } catch (const Db::Error&) {
            if (senza == SenzaStampa::Errore) throw;
        }
    }
    lettura_.emplace(ConnessioniDati.DatabaseDati);
}

Corsa::~Corsa() {
    lettura_.reset();
    if (propria_) StampaDellaCorsa() = nullptr;
}

StampaPerOperazione::StampaPerOperazione() {
    Db::Database* corsa = StampaDellaCorsa();
    if (corsa && corsa->IsOpen() && corsa->Path() == PercorsoStampa()) {
        db_ = corsa;
    } else {
        propria_ = ApriStampa();
        db_ = &propria_;
    }
}

}  // namespace Connessioni
