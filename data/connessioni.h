#pragma once
// Opening the program's databases from the program folder, and the print
// databases from this process's own copies of them where it has made some.
#include <filesystem>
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

// The two print databases, plain files opened for one operation: this
// process's copy as a file that only this process opens
// (Db::Database::Mode::Private), else the program folder's file, which other
// programs share.
Db::Database ApriStampa();
Db::Database ApriStampaXL();

std::string PercorsoDati();
// The print databases: the program folder's files, or this process's copies
// of them once CopiaStampa has made them from the current program folder.
std::string PercorsoStampa();
std::string PercorsoStampaXL();

// Makes this process's own copies of the program folder's print databases
// in `cartella` (made if missing), through the database layer's backup, and
// from then on every opening of a print database opens the copy (while the
// program folder is the one copied). Their result tables and error log
// are written for one run, one model or one selection and read back by the
// same process, so two copies of the program on one folder never read each
// other's; the rest of what they hold (the layouts of the report designers)
// is only read. The program folder's files are only read
// (Db::Database::OpenReadOnly): neither they nor their folder change; one
// whose write-ahead log cannot be read in place is copied with its log into
// `cartella` and read there. A print database missing from the program
// folder is not copied: its opening keeps the program folder's file and
// fails as it would. Having made nothing, raises StampaIlleggibile when a
// program folder's file cannot be read (another program holds it locked,
// it is not a database, the disk fails it), and when the copies cannot be
// made in `cartella` (the folder, a copy, a file with its log it cannot
// take) a Causa::Fallimento that says so: "I database di stampa di questa
// sessione non si possono creare in" (Messaggi::CopieNonFatte), the folder
// and the cause.
void CopiaStampa(const std::filesystem::path& cartella);

// A print database of the program folder that is there but cannot be read:
// "Non si può aprire il database di stampa" (Messaggi::StampaNonAperta), its
// path (File) and the cause.
class StampaIlleggibile : public Db::Error {
public:
  StampaIlleggibile(const Db::Error& e, const std::string& file)
      : Db::Error(e, Messaggi::StampaNonAperta, file) {}
};

// A run of calculations (a selection run, a print or export run, the
// seasonal efficiency, one rating of the probe), for its life: the
// engineering database is read inside one read transaction, and the report
// print database, opened by the run's first operation of the error log, is
// kept, so that the error log works on that connection instead of opening
// one for each report and check (a run that logs nothing never opens it). A
// run inside another uses the outer run's connection and transaction.
class Corsa {
public:
    Corsa();
    ~Corsa();
    Corsa(const Corsa&) = delete;
    Corsa& operator=(const Corsa&) = delete;

private:
    friend Db::Database* StampaDellaCorsa();
    friend void InterrompiCorsa();
    std::optional<Db::ReadTransaction> lettura_;
    Db::Database stampa_;
    bool propria_ = false;  // the run in progress is this one, not an outer one
};

// The program ends in the middle of a run, which does not go on: what the
// run had not committed is given up, its report print database closed and
// the engineering database's read transaction ended.
void InterrompiCorsa();

// The report print database of the run in progress (opened now if the run
// has none yet), when it is on the current program folder's file; nullptr
// outside a run. Opening the file may raise Db::Error.
Db::Database* StampaDellaCorsa();

// The report print database for one operation of the error log: the
// connection of the run in progress (opened now if the run has none yet)
// when it is on the current program folder's file, else a connection of its
// own, closed by Rilascia() or at the end of the operation. Opening the file
// may raise Db::Error; the run's next operation tries again.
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
