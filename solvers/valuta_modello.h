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

// The dispatcher of a machine type and mode: "PA"/"PW" in the combined modes
// CalcolaModoCombinato, "PA" in "ACS" CalcolaAriaAcquaACS, "PW" in "ACS"
// CalcolaAcquaAcquaACS, "WW" and "PW" in cooling or heating
// CalcolaAcquaAcqua, the close-control types their own, otherwise
// CalcolaPompaDiCalore in heating and the chiller dispatchers (the screw one
// for a Cp_vite family) in every other mode.
std::string DispatcherDi(const std::string& TipoMacchina, const std::string& Modo);
// The dispatcher of a result layout code of the selection run (0 to 6);
// empty for any other code.
std::string DispatcherDelCaso(int CasoCalcolo);

enum class EsitoModello {
    Calcolato,         // rated; no blocking report in the error log
    Fallito,           // the error log holds a blocking report for the model
    MacchinaMancante,  // no record in Macchine: nothing was rated
};

// Rates the model ModelloCorrente names with the family record, the selection
// and the conditions already in place: reads its machine record and the
// tables of its refrigerant, prepares the heat-pump dispatchers (evaporator
// air flow and count), calls the dispatcher and, with `freecooling`, rates the
// free-cooling coils (twice for four circuits, on the air flow of each pair).
// A run-time error ends the model with a "006" report under the step where it
// happened; a missing dispatcher is reported the same way.
EsitoModello ValutaModello(const std::string& Modello, const std::string& NomeDispatcher, bool freecooling);

}  // namespace Mod_main
