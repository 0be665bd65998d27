#pragma once
// The calculation error log: table tbl_ERRORI of the report print database.
// Solvers and models report failures here, never through return values; the
// selection run, the grid, the detail window and the warnings list read the
// log back by model. Every code but "001" is blocking.
//
// Codes: "001" water pressure drop above 180 kPa (warning), "002"
// evaporating and "003" condensing temperature out of range, "004" outer and
// "005" inner iteration at its step limit, "006" a calculation that could
// not be carried out (a missing record, a run-time error, a loop cap, an
// arrangement no branch computes).
#include <string>

#include "common/runtime.h"
#include "data/db.h"

namespace Mod_main {

// The log could not be written while a model was being rated, or emptied
// for a new run (a print database another process holds locked, a full
// disk): the calculation and the run around it stop, and the run's caller
// shows one message for it, as for any failure of the print database, instead
// of one per model.
class RegistroNonScritto : public Db::Error {
  public:
    explicit RegistroNonScritto(const Db::Error& e) : Db::Error(e) {}
};

// Writes one row unless the same function, family, model, code and
// description are already logged (each different cause of a model once per
// selection); a row is one line, the description's line breaks blanks (a
// message of a folder's failure says its cause on a line of its own,
// Causa::InUnaRiga); shows the description in technical mode (and "001" in
// commercial mode); raises FlagErroreDettaglio for a blocking code while the
// detail window is shown in commercial mode. NuovoCodice becomes 0 when the
// code is already in the table for any model.
void MyMsgBox(const std::string& NomeFunzione, const std::string& NomeFamiglia, const std::string& NomeModello,
              const std::string& CodiceErrore, const std::string& Descrizione, int& NuovoCodice, int Buttons,
              const std::string& Extra);

// Logs, with code "006" under the procedure `NomeFunzione` (string 900, "-"
// and the account), a library's own account of a failure that a box says
// in words (LibreOffice's, of a start that failed), without a box of its
// own in any mode: a failure is shown once.
void RegistraResoconto(const std::string& NomeFunzione, const std::string& Resoconto);

// True when the log holds a row for the model, or any row for "".
bool VisualizzaButErrori(const std::string& NomeModello);

// Logs a failure that ends the current model's calculation with code "006",
// under the procedure where it happened: string 900, "-" and the detail.
void ErroreCalcolo(const std::string& NomeFunzione, const std::string& Dettaglio);
// The same for a run-time error caught at the top of a calculation.
void ErroreCalcolo(const std::string& NomeFunzione, const Rt::Error& e);
// The same for a failure beneath a calculation (the engineering database
// cannot be read, a table it lacks): its sentence, in the run's language.
void ErroreCalcolo(const std::string& NomeFunzione, const Causa::Fallimento& e);

// Empties the log for a new selection (rows and the failures remembered when
// a row could not be written); RegistroNonScritto when it cannot.
void SvuotaErrori();

// The outcome of one model's calculation, followed while it runs: while an
// instance lives, every blocking report (any code but "001", with a
// description) made for its model marks the calculation failed, whether or
// not its row is new in the log. The caller of a dispatcher reads it when the
// calculation ends (Mod_main::ValutaModello), instead of reading the log
// back.
class EsitoInCorso {
  public:
    explicit EsitoInCorso(std::string NomeModello);
    ~EsitoInCorso();
    EsitoInCorso(const EsitoInCorso&) = delete;
    EsitoInCorso& operator=(const EsitoInCorso&) = delete;
    bool Fallito() const { return fallito_; }

    // A blocking report made for `modello`: every calculation of it in
    // progress fails.
    static void Bloccante(const std::string& modello);

  private:
    std::string modello_;
    bool fallito_ = false;
    EsitoInCorso* esterno_;
};

// True when the model has a blocking report in this selection: a row with a
// code other than "001", or a failure whose row could not be written.
bool ModelloConErroreBloccante(const std::string& NomeModello);

inline constexpr int StringaCalcoloImpossibile = 900;

}  // namespace Mod_main
