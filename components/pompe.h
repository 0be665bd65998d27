#pragma once
// Available head of the built-in pumps: what the pump of Pompe_Chiller
// delivers at the circuit's flow, converted to the density of the circuit's
// fluid, less the water-side drop inside the unit; never below 0. The
// result is left in Prevalenza (kPa).
#include <string>

#include "common/types.h"

namespace Mod_main {

// Arguments: pump id, circuit flow (l/s), drop inside the unit (kPa), the
// circuit's water inlet and outlet temperatures (degC) and glycol (%).
// A pump id without a row gives 0 and marks the calculation as failed
// ("006").
void PrevalenzaUtilePompa(const std::string& Pompa, const Single& Portata, const Single& PerditaInterna,
                          const Single& Tin, const Single& Tout, const Single& PercGlicole);
// Twin pumps sharing the circuit flow in equal halves.
void PrevalenzaUtilePompaDoppia(const std::string& Pompa, const Single& Portata, const Single& PerditaInterna,
                                const Single& Tin, const Single& Tout, const Single& PercGlicole);

}  // namespace Mod_main
