#pragma once
// Water flows and water-side pressure drops of the evaporator and the
// condenser. A flow follows from the duty, the temperature difference of
// the side and the properties of its fluid (water, or water and glycol); a
// drop is scaled from the model's nominal flow and drop by (V / Vnom)^1.8,
// corrected for a glycol mixture by (rho / rho_water)^0.8 (mu /
// mu_water)^0.2, and capped at 180 kPa with the warning "001" (on the
// condenser side only while FlagRiscaldamento is 0).
//
// The drop functions evaluate the fluid at the Tw_media left by the flow
// function of the same side, which the callers call just before. Equal
// inlet and outlet temperatures, or a nominal flow of 0, end as a logged
// calculation failure ("006", under the routine's name) with a result of 0.
#include "common/types.h"

namespace Mod_main {

// Evaporator flow and drop of the duty Pot_frig, into Portata_acqua_ev (l/s)
// and DP_acqua_ev (kPa).
void DP_WATER_EV();
// Condenser flow and drop of the duty Pot_term, into Portata_acqua_cn (l/s)
// and DP_acqua_cn (kPa).
void DP_WATER_CN();

// Water flow (l/s) of the evaporator, or of the condenser, for the duty Potenza (W).
Single PortataAcquaEvap(Single Potenza);
Single PortataAcquaCond(Single Potenza);

// Water drop (kPa) of the evaporator, or of the condenser, at the flow Portata (l/s).
Single DP_WATER_REALE_EV(Single Portata);
Single DP_WATER_REALE_CN(Single Portata);

inline constexpr double PerditaMassimaAcqua = 180.0;  // kPa
inline constexpr int StringaPerditaEccessiva = 99;

}  // namespace Mod_main
