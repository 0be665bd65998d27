#pragma once
// Water-side exchangers of the refrigerant circuit: brazed-plate evaporator and
// condenser (newer correlations when the machine's Note is "nuovo", older ones
// otherwise) and the shell-and-tube evaporator of the "FASCIO" chillers.
//
// The caller sets the conditions (CondizioniCalcolo), the solver's Tc_calc and
// Te_calc, the line-end temperatures Tc_mand and Te_asp and the compressor
// results (Pot_frig, Pot_term, Portata_ref); the model leaves the capacity the
// exchanger can transfer in Pot_evap or Pot_cond. The working values go to
// ScambiatorePiastre, the water flow of the side to Portata_acqua_ev (in the
// unit of the model), the mean water temperature and properties to
// ProprietaAcquaGlicole.
#include <string>

#include "common/runtime.h"
#include "common/types.h"
#include "components/calcolo_interrotto.h"

namespace Mod_main {

// Plate condenser with NumPiastre plates: Pot_cond, W.
void CalcolaCondensatorePiastre(Single& NumPiastre);

// Plate evaporator with NumPiastre plates: Pot_evap, W. A run-time error
// inside the model (NumPiastre 2, equal water temperatures, the logarithm of
// the newer model when Te_calc lies between the water temperatures) shows
// "Errore : <n>  <text>", is logged as "006" under "CalcolaEvaporatorePiastre"
// and ends the calculation with CalcoloInterrotto; Pot_evap keeps its value.
void CalcolaEvaporatorePiastre(Single& NumPiastre);

// Shell-and-tube evaporator: Pot_evap, W.
void CalcolaEvaporatoreFascio();

// Message of the plate evaporator's error handler.
std::string TestoErroreEvaporatore(const Rt::Error& e);

}  // namespace Mod_main
