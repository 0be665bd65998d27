#pragma once
#include "common/group.h"

// Water-side results: flows and pressure drops of both sides, before and after
// the catalogue correction coefficients.
#define VANTIX_FIELDS_RisultatiIdraulici(F, V, A, B) \
    F(Single, Portata_acqua_ev) /* evaporator water flow, l/s */ \
    F(Single, DP_acqua_ev)      /* evaporator water pressure drop, kPa (at most 180) */ \
    F(Single, Portata_acqua_cn) /* condenser water flow, l/s */ \
    F(Single, DP_acqua_cn)      /* condenser water pressure drop, kPa */ \
    F(Single, Portata_reale_ev) /* evaporator water flow before the correction coefficients, l/s */ \
    F(Single, DP_reale_ev)      /* evaporator water drop before the correction coefficients, kPa */ \
    F(Single, Portata_reale_cn) /* condenser water flow before the correction coefficients, l/s */ \
    F(Single, DP_reale_cn)      /* condenser water drop before the correction coefficients, kPa */ \
    F(Single, DP_acqua_FC)      /* free-cooling coil water drop, stored divided by 1 000 000 */
VANTIX_GROUP(RisultatiIdraulici)
