#pragma once
#include "common/group.h"

// Water and glycol-water properties: the caller sets Tw_media, the water or glycol
// correlation writes the four properties of the side computed last.
#define VANTIX_FIELDS_ProprietaAcquaGlicole(F, V, A, B) \
    F(Single, Tw_media)  /* mean water temperature of the side, degC (input) */ \
    F(Single, Cp_acqua)  /* specific heat, J/(kg K) */ \
    F(Single, Rho_acqua) /* density, kg/m3 */ \
    F(Single, Mu_acqua)  /* dynamic viscosity, Pa s */ \
    F(Single, K_acqua)   /* thermal conductivity, W/(m K) */
VANTIX_GROUP(ProprietaAcquaGlicole)
