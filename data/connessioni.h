#pragma once
// Opening the program's databases from the program folder.
#include <string>

#include "data/db.h"

namespace Connessioni {

// Opens the engineering database with the key of the settings into
// ConnessioniDati.DatabaseDati; raises Db::Error naming the file when it is
// missing or the key is wrong.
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

}  // namespace Connessioni
