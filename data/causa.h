#pragma once
// Why a file could not be read or written, in the words of the run's
// language where the program has words for it: the disk (or the user's
// quota) is full, the folder cannot be written, the database is in use by
// another program (which holds it locked longer than a statement waits);
// else the system's own text. Every message that names such a cause to the
// user takes it from here.
#include <string>
#include <system_error>

#include "common/runtime.h"
#include "data/db.h"

namespace Causa {

inline constexpr int StringaDiscoPieno = 331;
inline constexpr int StringaNonScrivibile = 332;
inline constexpr int StringaInUso = 340;

// The cause alone: the words, else the system's text (for a database, the
// error's own text, which names the file).
std::string Di(const std::error_code& ec);
std::string Di(const Db::Error& e);

// A database's failure as a message says it: the file's name and the cause
// in words, or the error's own text, which names the file, for a cause
// without words.
std::string DelDatabase(const Db::Error& e);

// A database's failure as the application error box shows it: SQLite's code
// and DelDatabase.
Rt::Error ErroreApplicazione(const Db::Error& e);

}  // namespace Causa
