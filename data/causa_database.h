#pragma once
// Why a database could not be read or written, in the words of the run's
// language where the program has words for it: the causes of a file
// (common/causa.h: the disk is full, the folder cannot be written ...),
// from SQLite's code or from the system's error beneath it (Db::Error::
// Sistema), the database in use by another program (which holds it locked
// longer than a statement waits) and the file not there; else the error's
// own text.
// Every message that names the cause of a database's failure to the user
// takes it from here.
#include <string>

#include "common/runtime.h"
#include "data/db.h"

namespace CausaDatabase {

inline constexpr int StringaInUso = 340;     // "il database è in uso da un altro programma"
inline constexpr int StringaMancante = 342;  // "il file non esiste"

// The cause alone: the words, else (also before the language's texts are
// read) the error's own text, which names the file.
std::string Di(const Db::Error& e);

// A database's failure as a message says it: the file's name and the cause
// in words, or the error's own text, which names the file, for a cause
// without words.
std::string Messaggio(const Db::Error& e);

// A database's failure as the application error box shows it: SQLite's code
// and Messaggio.
Rt::Error ErroreApplicazione(const Db::Error& e);

}  // namespace CausaDatabase
