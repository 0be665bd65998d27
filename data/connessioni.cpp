#include "data/connessioni.h"

#include "data/ConnessioniDati.h"
#include "common/program_folder.h"
#include "common/settings.h"

TConnessioniDati ConnessioniDati;

namespace Connessioni {

namespace {

// The run in progress, if any.
Corsa*& CorsaInCorso() {
    static Corsa* corsa = nullptr;
    return corsa;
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

StampaPerOperazione::StampaPerOperazione() {
    if (Corsa* corsa = CorsaInCorso()) {
        if (!corsa->stampa_.IsOpen()) corsa->stampa_ = ApriStampa();
        if (corsa->stampa_.Path() == PercorsoStampa()) {
            db_ = &corsa->stampa_;
            return;
        }
    }
    propria_ = ApriStampa();
    db_ = &propria_;
}

}  // namespace Connessioni
