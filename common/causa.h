#pragma once
// Every failure the program raises, as one type (Causa::Fallimento), said by
// one function in the run's language (Italian before the language's texts
// are read): what could not be done, the file or folder, and the cause.
//
// The cause of a failure of the system is its error, said in words by the
// operation that failed, a write or a read: the disk or the user's quota is
// full, the file is larger than the disk takes, the disk fails, the folder
// cannot be written or is not there, every name the file may take is taken;
// for a read, the permission to access the file or its folder is missing,
// the file is not there; for either, memory ran out, too many files are
// open; any other error is said as the system's answer with its number,
// never in the system's own text. The program's own causes (a damaged file,
// a database in use by another program, a template that is not a document
// ...) are strings of the catalogue (common/messaggi.h).
//
// A library's failure (SQLite's, libzip's, libxlsxwriter's, the standard
// library's filesystem, LibreOffice's) is turned into a Fallimento where the
// program first catches it, at the library's edge; memory that ran out
// (std::bad_alloc) where it is first caught, at the latest by the click
// that shows it (Corrente). The click shows the sentence once, in its own
// frame where it has one ("Printer error : " and the number, "Error N: ",
// "APPLICATION: ... --- Error: (N--...)").
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

namespace Causa {

// What the call that failed did with the file: wrote it (made, grew,
// renamed, removed it, or opened it to write), or only read it (opened it
// to read, read it). The same error has other words for each: a folder
// that refuses access (EACCES, EPERM) cannot be written in a write and
// cannot be accessed in a read, where the folder's permissions are not the
// only ones that refuse it; a name that is not there (ENOENT) is the folder
// in a write and the file in a read.
enum class Operazione { Scrittura, Lettura };

// Whether a failure of the system while a file is written (or read) is its
// folder's. Memory that ran out, and too many open files, are no folder's.
bool DellaCartella(const std::error_code& ec, Operazione operazione);

// The string of the catalogue that says the system's error `ec` of a write
// or a read: a folder's cause, memory, open files; else
// Messaggi::RispostaDelSistema, which the error's number follows.
int ParoleDi(const std::error_code& ec, Operazione operazione);

// The cause alone, in words: ParoleDi, with the error's number where it is
// the system's answer.
std::string Di(const std::error_code& ec, Operazione operazione);

// A message on one line, each of its line breaks (\n, \r or \r\n) a blank:
// for a row of a list that holds one line per row (the error log, the
// probe's answers), where a failure says its cause on a line of its own.
std::string InUnaRiga(const std::string& testo);

// The sentence of a failure, as every message of one says it: string
// `cosa` of the catalogue (what cannot be done, "... non si può scrivere
// in"), the file or folder `dove`, and on a line of its own the cause
// ("Il documento non si può scrivere in /x/Report:\nil disco è pieno.");
// without a place, the head and the cause ("LibreOffice non si può
// avviare:\nLibreOffice non è installato."); without a cause, the head
// alone ("LibreOffice non si può avviare."); without a head, the cause
// alone ("la memoria non basta"), after the file where there is one.
std::string Frase(int cosa, const std::filesystem::path& dove, const std::string& causa);

class Fallimento : public std::exception {
  public:
    // A failure of the system `sistema` while the program did `operazione`
    // on `dove` (a file or a folder), said under the head `cosa` (a string
    // of the catalogue; 0 for none).
    Fallimento(int cosa, std::filesystem::path dove, Operazione operazione, std::error_code sistema);
    // A cause of the program's own: string `parole` of the catalogue, then
    // `aggiunta` (a name, a number) where it has one.
    Fallimento(int cosa, std::filesystem::path dove, Operazione operazione, int parole,
               std::string aggiunta = {});
    // A cause whose words the caller chose (`parole`, `aggiunta`) over the
    // system's error `sistema` beneath it, which it keeps (a database's
    // failure, whose words SQLite's code may give).
    Fallimento(int cosa, std::filesystem::path dove, Operazione operazione, std::error_code sistema,
               int parole, std::string aggiunta);
    // A failure that names no file or folder (LibreOffice that cannot be
    // started, memory that ran out): its head, and its cause where it has one.
    explicit Fallimento(int cosa, int parole = 0, std::string aggiunta = {});
    // The cause of `causa` (its words, its error, its operation, its
    // library's text), said under another head and place: what the program
    // could not do with it.
    Fallimento(int cosa, std::filesystem::path dove, const Fallimento& causa);

    // The sentence (Frase).
    const char* what() const noexcept override { return frase_.c_str(); }

    int Cosa() const { return cosa_; }
    const std::filesystem::path& Dove() const { return dove_; }
    // The operation, for a failure of a file or folder.
    std::optional<Operazione> InCorso() const { return operazione_; }
    // The system's error beneath, where a call of the system failed.
    const std::error_code& Sistema() const { return sistema_; }
    // The cause: its string of the catalogue, and its words.
    int Parole() const { return parole_; }
    std::string TestoCausa() const;
    // The run-time error number that a frame of the design shows before the
    // sentence ("Printer error : 53 - ..."): 0 where it has none.
    int Numero() const { return numero_; }
    Fallimento& ConNumero(int numero) {
        numero_ = numero;
        return *this;
    }
    // A library's own text of the failure (LibreOffice's, of a start that
    // failed), which goes to the error log after the sentence, never into a
    // box; empty for most.
    const std::string& Dettaglio() const { return dettaglio_; }
    Fallimento& ConDettaglio(std::string dettaglio) {
        dettaglio_ = std::move(dettaglio);
        return *this;
    }

    // Memory that ran out: no head, no place.
    static Fallimento Memoria();

  private:
    void Componi();

    int cosa_ = 0;
    std::filesystem::path dove_;
    std::optional<Operazione> operazione_;
    std::error_code sistema_;
    int parole_ = 0;
    std::string aggiunta_;
    int numero_ = 0;
    std::string dettaglio_;
    std::string frase_;
};

// The failure being handled, as the program says it: to be called inside a
// handler (catch (...)). A Fallimento as it is; memory that ran out
// (std::bad_alloc) in words; any other exception is a fault of the
// program's own, "Errore interno del programma", its text kept as the
// detail. Run-time errors of a calculation (Rt::Error) and the end of the
// program (Segnali::Interrotto) are the caller's, caught before.
Fallimento Corrente();

// The failure as the run it stopped says it: after the words of the run
// (`interruzione`: "Stampa interrotta", string Messaggi::StampaInterrotta)
// where its head is said after them (Messaggi::Genere::Clausola, or no head:
// "Esportazione interrotta: i dati non si possono scrivere in ..."), else
// its sentence as it stands ("Il documento non si può scrivere in ...").
std::string Messaggio(const Fallimento& f, int interruzione);

// A session folder that cannot be made (Sessione::Cartella): the folder it
// was to be made in and the cause (string Messaggi::SessioneNonFatta).
class SessioneNonFatta : public Fallimento {
  public:
    explicit SessioneNonFatta(const std::filesystem::filesystem_error& e);
};

// The session folder of this process, as the program and the probe take
// it (Sessione::Cartella, made at the first call: the program's start, the
// first document or workbook of another program); one that cannot be made
// raises SessioneNonFatta, so that every program says it alike.
std::filesystem::path CartellaDiSessione();

}  // namespace Causa
