#pragma once
// The remote air-cooled condenser of the remote-condenser families: a
// straight-line law of its capacity in the difference between condensing
// and air temperature, read from Cond_Remoti.
#include <string>

#include "common/types.h"

namespace Mod_main {

// Reads the remote condenser IdCondensatore into DatiCondRemoto. A missing
// record (or one without both coefficients) shows "Errore lettura
// Condensatore Remoto " and the id, keeps the previous coefficients and
// marks the calculation as failed ("006").
void LeggiCondRemoto(const std::string& IdCondensatore);

// Capacity of the remote condenser at condensing temperature Tc and air
// temperature Tsa, into Pot_cond: 1000 (B + A (Tc - Tsa)) W less 5 %. The
// humidity Ur is not used.
void CalcolaCondRemoto(const Single& Tsa, const Single& Ur, const double& Tc);

}  // namespace Mod_main
