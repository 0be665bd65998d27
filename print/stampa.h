#pragma once
// The print run of the detail window: the model recomputed for every mode
// enabled for its family, each with the conditions stored for that mode, and
// one report result table per mode (T_OUTPUT_0 .. T_OUTPUT_5 of the report
// print database), ready for the word-processor report.
#include <functional>
#include <stdexcept>
#include <string>

#include "common/StatoStampa.h"
#include "common/controlli.h"
#include "common/types.h"
#include "data/db.h"
#include "print/righe_report.h"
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
// while a print run is in progress, rewrites the mode's report result table
// (Stampa::Ricalcola over the report's output).
void RicalcolaStampa(const std::string& Macchina, const std::string& Modo);

// Rewrites one report result table ("T_OUTPUT_0" .. "T_OUTPUT_5") from the
// calculation state that the recompute of the mode has just left: emptied,
// then every row the mode shows, in one transaction (Stampa::ScriviTabella
// over the report's output). A table name outside the six or a failure
// writing the table raises Stampa::Errore; the table is then left as it was.
void ScriviTOutput(const std::string& Tabella, const std::string& Modo);

}  // namespace Mod_main

namespace Stampa {

// The result table of a mode number (`Codici::FattiModo::tabella`); nullptr
// for a number that is no mode.
const char* TabellaDelModo(int modo);

// The print conditions (Mod_main::ImpostaDatiStampa) with the values read
// where the rating read them: from the per-mode store, or, given the window
// whose boxes a close-control unit is rated from, from those boxes as the
// rating reads them (after the glycol check that may have raised one). The
// flags and the frequency as ImpostaDatiStampa sets them.
void ImpostaCondizioniStampa(const std::string& TipoMacchina, const std::string& Modo, Ui::Modulo* caselle);

// The recompute's cases, the report's and the workbook export's: machine
// type x mode -> conditions (from the per-mode store, the close-control types
// from a window's boxes) -> glycol check -> dispatcher -> steps.
const CasiCalcolo::Tabella& CasiRicalcolo();

// The failed ratings of a print or export run, kept in StatoStampa: cleared
// when the run starts, one entry for each model and mode whose rating failed.
namespace Fallimenti {
void Azzera(TFallimentiCorsa& falliti);
void Segna(TFallimentiCorsa& falliti, const std::string& Modello, int Modo);
bool Fallito(const TFallimentiCorsa& falliti, const std::string& Modello, int Modo);
}  // namespace Fallimenti

// Where the report's recompute of a model in a mode, and its table writer,
// differ from the workbook export's. The two outputs share one recompute
// (Ricalcola) and one writer (ScriviTabella), which read their differences
// here.
struct Uscita {
    // The result tables: their database (the connection the run in progress
    // keeps for it, nullptr when there is none; else one opened for the
    // write), and the rows with what they share for one mode.
    Db::Database* (*dellaCorsa)();
    Db::Database (*apri)();
    const std::vector<Report::Riga>& (*righe)();
    Report::Contesto (*contesto)(const std::string& Modo);
    // false: a table holds one model and is emptied and rewritten (the
    // report); true: each model's rows are appended, its name in Macchina
    // (the workbook, whose run empties the tables before its first model).
    bool perModello;
    // The tables are written only while this flag is set (the report: while
    // the print command is in progress, its button pressed); nullptr: always.
    const Integer* scriviSolo;
    // The per-mode store's glycol check, before its glycol percentages are
    // read, for the types that store their conditions per mode.
    bool controlloGlicole;
    // The window whose boxes give the close-control conditions (the typed
    // air flow is always the detail window's).
    const char* finestraCloseControl;
    // A machine type and mode without a case: a failed rating with nothing
    // written (true), or nothing computed and the table emptied (false).
    bool senzaCasoFallito;
    // Where the run keeps its failed ratings.
    TFallimentiCorsa& falliti;
};

// The window whose boxes the output rates the current machine type from: the
// output's close-control window for a close-control type; nullptr for the
// other types, rated from the per-mode store.
Ui::Modulo* CaselleDiValutazione(const Uscita& uscita);

// A connection to an output's tables for one operation: the run's, else one
// of the operation's own, closed after it. Opening may raise Db::Error.
class ConnessioneUscita {
  public:
    explicit ConnessioneUscita(const Uscita& uscita);
    Db::Database& Db() { return *db_; }

  private:
    Db::Database propria_;
    Db::Database* db_ = nullptr;
};

// The report's output: report print database, rows of righe_report.cpp,
// written only during a print run, the close-control conditions of the
// detail window.
const Uscita& UscitaReport();

// Recomputes the model in the mode (both made current while it is rated, then
// put back with the working frequency) with the conditions stored for the
// mode, and writes its rows into the mode's table when the output writes
// (a mode name that is none of the six writes nothing). A failed rating is
// recorded for the run and its rows are still written; a model without a
// record writes none.
Mod_main::EsitoModello Ricalcola(const Uscita& uscita, const std::string& Macchina, const std::string& Modo);

// Writes the rows of the model just computed in `Modo` into `Tabella`
// ("T_OUTPUT_0" .. "T_OUTPUT_5"), in one transaction. A failure writing it
// raises the database's (Db::Error), an unknown table the program's own
// (Causa::Fallimento); the table is then as it was.
void ScriviTabella(const Uscita& uscita, const std::string& Tabella, const std::string& Macchina,
                   const std::string& Modo);

// A run in progress: its flag of StatoStampa is -1 while an instance lives
// and is put back as it was, whatever ends the run; the run's failures are
// cleared when it starts. The default is the print run (StampaInCorso,
// FallitiStampa); the workbook export has its own flag and failures.
class InCorso {
  public:
    InCorso();
    InCorso(Integer& bandiera, TFallimentiCorsa& falliti);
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
// ends the command with one message: a run-time error of a calculation as
// "<interrotta>: " and its text, any other failure as the run it stopped
// says it (Causa::Messaggio: "Esportazione interrotta: i dati non si
// possono scrivere in ...", "Il documento non si può scrivere in ..."),
// `interrotta` being the string of the run's words
// (Messaggi::StampaInterrotta, EsportazioneInterrotta). True when the body
// ran to its end.
bool EseguiComando(Ui::Controllo& pulsante, int interrotta, const std::function<void()>& corpo);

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
