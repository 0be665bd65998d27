#pragma once
// Why a database could not be read or written, in the words of the run's
// language where the program has words for it: the causes of a file
// (common/causa.h: the disk is full, the folder cannot be written, the disk
// fails, the permission to access it is missing, memory ran out ...), from
// SQLite's code or from the system's error beneath it (Db::Error::Sistema)
// in the words of a write or a read (Db::Error::InCorso), the database in
// use by another program (which holds it locked longer than a statement
// waits) and the file not there; else the error's own text.
// Every message that names the cause of a database's failure to the user
// takes it from here.
#include <string>

#include "common/causa.h"
#include "common/runtime.h"
#include "data/db.h"

namespace CausaDatabase {

inline constexpr int StringaInUso = 340;     // "il database è in uso da un altro programma"
inline constexpr int StringaMancante = Causa::StringaFileAssente;  // "il file non esiste"

// The cause alone: the words, else (also before the language's texts are
// read) the error's own text, which names the file.
std::string Di(const Db::Error& e);

inline constexpr int StringaNonScritti = 350;  // "i dati non si possono scrivere in"
inline constexpr int StringaNonLetti = 357;    // "i dati non si possono leggere in"

// A database's failure as a message says it: for a cause that is its
// folder's (the disk is full, the folder cannot be written ...), the folder
// and the cause as every message of a folder's failure says them
// (Causa::Frase: "i dati non si possono scrivere in <folder>:\n<cause>.",
// or "... leggere in ..." where what failed was a read, Db::Error::InCorso);
// for the database's own (in use by another program, not there), for memory
// that ran out, and where the error does not know the folder, the file's
// name and the cause in words (DelFile); for a cause without words, the
// error's own text, which names the file.
std::string Messaggio(const Db::Error& e);

// The file's name and the cause in words, whoever's the cause, or the
// error's own text for a cause without words: for a message that names the
// file in any case (a program folder's print database that cannot be read).
std::string DelFile(const Db::Error& e);

// A database's failure as the application error box shows it: SQLite's code
// and Messaggio.
Rt::Error ErroreApplicazione(const Db::Error& e);

}  // namespace CausaDatabase
