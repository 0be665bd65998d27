#pragma once
// The print run of the detail window: the model recomputed for every mode
// enabled for its family, each with the conditions stored for that mode, and
// one report result table per mode (T_OUTPUT_0 .. T_OUTPUT_5 of the report
// print database), ready for the word-processor report.
#include <functional>
#include <stdexcept>
#include <string>

#include "common/controlli.h"
#include "common/types.h"

#include "solvers/casi_calcolo.h"

namespace Mod_main {

// The print conditions of a result table: the sixteen print flags cleared,
// then set by machine type and mode; the mode's stored values copied (values
// a mode does not fill keep what an earlier call left); the mode's stored
// frequency when the family has variable-frequency compressors (FlagInverter).
// A text that is no mode word only clears the flags.
void ImpostaDatiStampa(const std::string& TipoMacchina, const std::string& Modo);
// The same operation under the name the spreadsheet filler uses.
void ImpostaDatiStampaXL(const std::string& TipoMacchina, const std::string& Modo);

// Recomputes the model in a mode with the conditions stored for that mode and,
// while a print run is in progress, rewrites the mode's report result table.
// The caller has set ModoFunzionamento to the same mode.
void RicalcolaStampa(const std::string& Macchina, const std::string& Modo);

// Rewrites one report result table ("T_OUTPUT_0" .. "T_OUTPUT_5") from the
// calculation state that the recompute of the mode has just left: emptied,
// then every row the mode shows, in one transaction. A table name outside the
// six or a failure writing the table raises Stampa::Errore; the table is then
// left as it was.
void ScriviTOutput(const std::string& Tabella, const std::string& Modo);

}  // namespace Mod_main

namespace Stampa {

// The report result table of a mode number (0 .. 5); nullptr for any other.
const char* TabellaDelModo(int modo);

// The report recompute's cases: machine type x mode -> conditions (from the
// per-mode store, for the close-control types from the detail window) ->
// dispatcher -> steps.
const CasiCalcolo::Tabella& CasiRicalcolo();

// A failure while a result table is written: the text names the cause.
struct Errore : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A run in progress: its flag of StatoStampa is -1 while an instance lives
// and is put back as it was, whatever ends the run; the run's failures are
// cleared when it starts. The default is the print run (StampaInCorso, the
// failed modes); the workbook export has its own flag and failures.
class InCorso {
  public:
    InCorso();
    InCorso(Integer& bandiera, void (*azzeraFalliti)());
    ~InCorso();
    InCorso(const InCorso&) = delete;
    InCorso& operator=(const InCorso&) = delete;

  private:
    Integer& bandiera_;
    Integer prima_;
};

// True while a print run is in progress.
bool StampaInCorso();

// Runs the body of a print or export command: the user's mode kept in
// StatoForm.ModoSalvato and put back, the command's button disabled and the
// pointer the hourglass until the body ends, whatever ends it. A failure
// (Stampa::Errore, Db::Error, Rt::Error) ends the command with the message
// "<interrotta>: " and its cause. True when the body ran to its end.
bool EseguiComando(Ui::Controllo& pulsante, const std::string& interrotta, const std::function<void()>& corpo);

}  // namespace Stampa

namespace frmDettaglio1 {

// "Stampa": the conditions on screen stored for the displayed mode, then the
// model of lblModello recomputed for every mode enabled for the family, in
// mode order, each writing its result table; the user's mode, the button and
// the pointer are put back whatever happens, then the print-data dialog is
// shown modally. A failure ends the run with a message naming its cause, and
// the dialog is not shown.
void cmdStampa_Click();

}  // namespace frmDettaglio1
