#pragma once
// Opening the program's databases from the program folder.
#include <optional>
#include <string>

#include "data/db.h"

namespace Connessioni {

// Opens the engineering database with the key of the settings into
// ConnessioniDati.DatabaseDati; raises Db::Error naming the file when it is
// missing or the key is wrong. Whatever was learnt or read through the
// previous connection is dropped with it.
void ApriDatabaseDati();
void ChiudiDatabaseDati();
// The engineering database, which must be open (raises Db::Error if not).
Db::Database& Dati();

// The two print databases, plain files opened for one operation.
Db::Database ApriStampa();
Db::Database ApriStampaXL();

std::string PercorsoDati();
std::string PercorsoStampa();
std::string PercorsoStampaXL();

// A run of calculations (a selection run, a print or export run, one rating
// of the probe), for its life: the engineering database is read inside one
// read transaction, and the report print database is opened once and kept,
// so that the error log works on that connection instead of opening one for
// each report and check. A run inside another uses the outer run's
// connection and transaction.
class Corsa {
public:
    // What a run does when the print database cannot be opened: raise the
    // Db::Error, or go on without a connection of its own (the error log then
    // opens one for each operation and reports the failure itself).
    enum class SenzaStampa { Errore, Prosegui };
    explicit Corsa(SenzaStampa senza = SenzaStampa::Errore);
    ~Corsa();
    Corsa(const Corsa&) = delete;
    Corsa& operator=(const Corsa&) = delete;

private:
    std::optional<Db::ReadTransaction> lettura_;
    Db::Database stampa_;
    bool propria_ = false;  // this run keeps the print connection, not an outer one
};

// The report print database for one operation of the error log: the
// connection of the run in progress when it is on the current program
// folder's file, else a connection of its own, closed by Rilascia() or at
// the end of the operation.
class StampaPerOperazione {
public:
    StampaPerOperazione();
    Db::Database& Db() { return *db_; }
    void Rilascia() { propria_.Close(); }

private:
    Db::Database propria_;
    Db::Database* db_ = nullptr;
};

}  // namespace Connessioni
