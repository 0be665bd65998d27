#pragma once
// Why a file could not be written or read, in the words of the run's
// language, and whether that failure is its folder's. The system's failures
// that are the folder's (the disk or the user's quota is full, the file is
// larger than the disk takes, the disk fails, the folder cannot be written,
// the folder is not there, every name the file may take is taken; for a
// read, the permission to access the file or its folder is missing, the
// file is not there) have words, and so has memory that ran out (the
// system's ENOMEM, the C++ library's std::bad_alloc), a cause of no folder
// that any message may name; any other keeps the system's own text. Every
// document the program writes into Report/ (the report, the close-control
// data sheets, the workbook export) asks DellaCartella which of its
// failures name the folder and the cause (Posa::NonScritto); the messages
// that name a folder and the cause of its failure (the print databases of a
// session that cannot be made, a document that Report/ cannot take, a
// database whose folder failed beneath SQLite, the working copy of a
// workbook, the session folder) take the words from Di.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace Causa {

inline constexpr int StringaDiscoPieno = 331;        // "il disco è pieno"
inline constexpr int StringaNonScrivibile = 332;     // "la cartella non si può scrivere"
inline constexpr int StringaErroreDisco = 334;       // "il disco ha un errore di lettura o scrittura"
inline constexpr int StringaFileTroppoGrande = 335;  // "il file è troppo grande per il disco"
inline constexpr int StringaCartellaAssente = 336;   // "la cartella non esiste"
inline constexpr int StringaNomiPresi = 337;         // "tutti i nomi che il file può prendere sono già presi"
inline constexpr int StringaFileAssente = 342;       // "il file non esiste"
inline constexpr int StringaMemoria = 346;           // "la memoria non basta"
inline constexpr int StringaSenzaPermesso = 351;     // "manca il permesso di accesso"
inline constexpr int StringaSessioneNonFatta = 356;  // "La cartella di questa sessione non si può creare in"

// What the call that failed did with the file: wrote it (made, grew,
// renamed, removed it, or opened it to write), or only read it (opened it
// to read, read it). The same error has other words for each: a folder
// that refuses access (EACCES, EPERM) cannot be written in a write and
// cannot be accessed in a read, where the folder's permissions are not the
// only ones that refuse it; a name that is not there (ENOENT) is the folder
// in a write and the file in a read.
enum class Operazione { Scrittura, Lettura };

// Whether a failure of the system while a file is written (or read) is its
// folder's. Memory that ran out is no folder's.
bool DellaCartella(const std::error_code& ec, Operazione operazione = Operazione::Scrittura);

// The words of a folder's failure while a file is written (or read), and of
// memory that ran out; empty for any other cause, and before the language's
// texts are read.
std::string Parole(const std::error_code& ec, Operazione operazione = Operazione::Scrittura);

// The cause alone: the words (Parole), else (also before the language's
// texts are read) the system's text.
std::string Di(const std::error_code& ec, Operazione operazione = Operazione::Scrittura);

// The text of a failure that a C++ exception tells: memory that ran out
// (std::bad_alloc) in words, as the system's ENOMEM, else (also before the
// language's texts are read) the exception's own text. Every message that
// shows an exception of no kind of its own takes its text from here.
std::string DellEccezione(const std::exception& e);

// A message on one line, each of its line breaks (\n, \r or \r\n) a blank:
// for a row of a list that holds one line per row (the error log, the
// probe's answers), where a message of a folder's failure (Frase) says its
// cause on a line of its own.
std::string InUnaRiga(const std::string& testo);

// The message that names a folder and the cause of its failure, as every
// such message says it: string `stringa` (what cannot be done, "... non si
// può scrivere in"), the folder, and on a line of its own the cause
// ("Il documento non si può scrivere in /x/Report:\nil disco è pieno.").
std::string Frase(int stringa, const std::filesystem::path& cartella, const std::string& causa);

// A session folder that cannot be made (Sessione::Cartella): what() names
// the folder it was to be made in and the cause, as Frase says a folder's
// failure ("La cartella di questa sessione non si può creare in /tmp:\nil
// disco è pieno."); before the language's texts are read, the system's text.
class SessioneNonFatta : public std::runtime_error {
  public:
    explicit SessioneNonFatta(const std::filesystem::filesystem_error& e);
};

// The session folder of this process, as the program and the probe take
// it (Sessione::Cartella, made at the first call: the program's start, the
// first document or workbook of another program); one that cannot be made
// raises SessioneNonFatta, so that every program says it alike.
std::filesystem::path CartellaDiSessione();

}  // namespace Causa
