#pragma once
// The workbook export of the results window: every model of the last
// selection run recomputed in every mode enabled for its family, each with
// the conditions stored for that mode, its rows appended to the mode's table
// of the spreadsheet print database (T_OUTPUT_0 .. T_OUTPUT_5 of
// vantix_stampaXL.db), then one workbook with a sheet per mode and a column
// per model, saved in Report/ and opened with the desktop's program.
#include <ctime>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "print/righe_report.h"
#include "print/stampa.h"

namespace Mod_main {

// The whole export: the six tables emptied, every listed model recomputed in
// every enabled mode (mode order, then list order), the workbook built. The
// caller restores ModoFunzionamento. Failures raise a Causa::Fallimento (a
// print database that fails: Db::Error; a workbook that cannot be written)
// or Rt::Error.
void EsportaExcel();

// Recomputes the model in the mode with the conditions stored for the mode
// (the close-control types with the main window's boxes), after the glycol
// check, and appends its rows to the mode's table (Stampa::Ricalcola over the
// workbook's output). A model whose rating fails, or whose type and mode
// compute nothing, is recorded as failed for the run; a model without a
// record or a type and mode with nothing to compute appends no rows.
void RicalcolaStampaXL(const std::string& Macchina, const std::string& Modo);

// Appends the rows of the model just computed in `Modo` to `Tabella`
// ("T_OUTPUT_0" .. "T_OUTPUT_5"), all in one transaction (Stampa::ScriviTabella
// over the workbook's output), raising as it does.
void ScriviTOutputXL(const std::string& Tabella, const std::string& Macchina, const std::string& Modo);

// Builds the workbook from the six tables, saves it whole as
// Report/<family>-dd-mm-yyyy-hh-mm-ss.xlsx (a suffix when the name is taken)
// and opens it. Raises a Causa::Fallimento naming the cause.
void StampaExcel();

}  // namespace Mod_main

namespace Esportazione {

// Whether the model's rating in a mode failed in the current export
// (StatoStampa.FallitiEsportazione).
bool Fallito(const std::string& modello, int modo);

// The export in progress: StatoStampa.EsportazioneInCorso is -1 while an
// instance lives (the export button counts as pressed), whatever ends the
// run; the failed ratings are cleared when it starts.
struct InCorso : Stampa::InCorso {
    InCorso();
};

// The workbook's output of the shared recompute and table writer: the
// spreadsheet print database, each model's rows appended under its name,
// always written, the glycol check on the per-mode store, the close-control
// conditions from the main window's boxes, a type and mode without a case
// counted as failed.
const Stampa::Uscita& UscitaFoglio();
// The connection of the export run in progress to the spreadsheet print
// database (its tables are written in the run's transaction), nullptr when no
// run holds one.
Db::Database* ConnessioneCorsa();

// The rows of a mode's table, 1 to 102 with the steps among them, and what
// they share for one mode (side names as stored, the field-visibility record
// of the main window's type and version and the mode).
const std::vector<Report::Riga>& Righe();
Report::Contesto ContestoDi(const std::string& Modo);
// The key of the field-visibility record: the selected type option, the
// selected version option, the mode number (nothing for a text that is no
// mode).
std::string ChiaveVisibilita(const std::string& Modo);

// One sheet: its name, the models in list order and the rows, aligned by
// group, caption and occurrence.
struct RigaFoglio {
    int gruppo = 0;
    std::string descrizione, unita;
    std::vector<std::optional<std::string>> valori;  // by model; nullopt: the model has no such row
};
struct Foglio {
    std::string nome;
    int modo = 0;
    std::vector<std::string> modelli;
    std::vector<bool> falliti;  // by model
    std::vector<RigaFoglio> righe;
};
// The sheets of the enabled modes, from the six tables.
std::vector<Foglio> Fogli();

// Sheet names from captions: at most 31 characters, none of []:*?/\, not
// empty (the mode name instead), unique without regard to case.
std::vector<std::string> NomiFogli(const std::vector<std::string>& didascalie, const std::vector<std::string>& modi);

// Writes the sheets as an .xlsx file whole, then puts it into place as
// `file`, or under the next free name when that is taken (Posa::Documento:
// no file is replaced), and returns the name taken. A part the program
// keeps in memory (see lxw_tmpfile) whose stream failed as the library
// wrote, flushed or closed it fails the workbook. A workbook some part of
// which the program did not keep is read back and written once more into
// the session folder first, and put into place only whole and the same as
// that copy. A failure of the system that is the folder's raises
// Posa::NonScritto (the folder and the cause in words); the session folder
// that cannot take that copy, a Causa::Fallimento naming it and the cause
// (Messaggi::SessioneNonScritta); any other failure a Causa::Fallimento of
// "Impossibile scrivere il foglio di calcolo" (Messaggi::CartellaNonScritta),
// the workbook and the cause in words: memory that could not hold it, a
// part kept in memory that could not be written whole (ParteInMemoria), a
// part the library's own temporary files did not hold whole, their folder
// named (ParteTemporanea), the library's answer by its number
// (RispostaDellaLibreria), or the system's cause of a write or of a read
// back. Nothing is left behind.
std::filesystem::path ScriviCartella(const std::vector<Foglio>& fogli, const std::string& file);

// For the tests: from now on every `ogni`-th part of a workbook (1: every
// part; 0: none) goes to the library's own temporary files, untold to the
// program, as where the library's calls do not reach the program's
// lxw_tmpfile.
void PartiAllaLibreria(int ogni);

// The file name: the family made safe for a file name, date and time.
std::string NomeFile(const std::string& famiglia, const std::tm& quando);

}  // namespace Esportazione
