#pragma once
// Rating one model: the preparation and the dispatch that the selection run,
// the probe's rate and every later single-model computation share.
//
// Dispatchers are reached by name ("Mod_main.CalcolaChiller") through a
// registry, so that a machine type whose dispatcher is not built in makes the
// model fail with a "006" report instead of stopping the program.
#include <functional>
#include <string>
#include <vector>

namespace Mod_main {

using Dispatcher = std::function<void(const std::string& Macchina)>;

// Registers (or replaces) the dispatcher of that name.
void RegistraDispatcher(const std::string& nome, Dispatcher d);
// The dispatcher of that name, nullptr when none is registered.
const Dispatcher* TrovaDispatcher(const std::string& nome);
// The names registered, in alphabetical order.
std::vector<std::string> DispatcherRegistrati();


// The outcome of a model's calculation, the one thing a dispatcher's caller
// learns of how it ended. (Inside the engine, a model that has reported a
// failure ends its calculation by throwing CalcoloInterrotto; the solvers end
// a solve their own way. Neither reaches the caller.)
enum class EsitoModello {
    Calcolato,         // rated; no blocking report made during the calculation
    Fallito,           // a blocking report was made for the model while it was rated
    MacchinaMancante,  // no record in Macchine, or one that could not be read: nothing was rated
    NessunCaso,        // the machine type and mode compute nothing: record and tables read, nothing rated
};

// True for an outcome that shows the model as failed: a blocking report while
// it was rated, or no record to rate.
inline bool Fallito(EsitoModello e) {
    return e == EsitoModello::Fallito || e == EsitoModello::MacchinaMancante;
}

// A step before or after the dispatcher, run under its name (a run-time
// error inside it is reported under that name).
struct PassoModello {
    std::string nome;
    std::function<void()> esegui;
};

// Rates the model ModelloCorrente names with the family record, the selection
// and the conditions already in place: reads its machine record and the
// tables of its refrigerant, runs the steps `prima`, calls the dispatcher and
// runs the steps `dopo` (the calculation cases of solvers/casi_calcolo.h give
// them). A run-time error ends the model with a "006" report under the step
// where it happened; a missing dispatcher is reported the same way. The
// outcome follows the calculation (Mod_main::EsitoInCorso): Fallito when a
// blocking report was made for the model while it ran.
EsitoModello ValutaModello(const std::string& Modello, const std::string& NomeDispatcher,
                           const std::vector<PassoModello>& prima = {}, const std::vector<PassoModello>& dopo = {});

// What a rating reads before it computes (the machine record of the model
// and the tables of its refrigerant), for a machine type and mode that
// compute nothing: the results of the last calculation stay. NessunCaso, or
// MacchinaMancante when the model has no record (shown and logged by the
// reader); a run-time error is reported as ValutaModello reports it.
EsitoModello SenzaCalcolo(const std::string& Modello);

}  // namespace Mod_main
