#pragma once
// Pressure drops of the refrigerant lines (evaporator to compressor,
// compressor to condenser) by the Darcy-Weisbach law, with the friction
// factor from a stepped search on the Colebrook equation in turbulent flow
// (Reynolds number above 2000) and 64 / Re in laminar flow.
//
// Arguments: inner diameter D (m), length L (m), mean velocity v (m/s),
// density rho (kg/m3), viscosity mu (uPa s); the drop is written into Dp, in
// MPa. No velocity gives no drop; a zero diameter, density or viscosity
// raises the run-time error of the division it makes.
#include "common/types.h"

namespace Mod_main {

// Suction line: search tolerance 0.5.
void PerditaCaricoAspirazione(const Single& D, const Single& L, const Single& v, const Single& rho,
                              const Single& mu, Single& Dp);
// Discharge line: search tolerance 0.2.
void PerditaCaricoMandata(const Single& D, const Single& L, const Single& v, const Single& rho,
                          const Single& mu, Single& Dp);

}  // namespace Mod_main
