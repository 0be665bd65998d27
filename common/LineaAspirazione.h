#pragma once
#include "common/group.h"

// Suction line at the current solver step; line diameter and length come from
// the machine record.
#define VANTIX_FIELDS_LineaAspirazione(F, V, A, B) \
    F(Single, Densita_asp)      /* vapour density at the evaporating temperature, kg/m3 */ \
    F(Single, Viscosita_asp)    /* vapour viscosity, uPa s */ \
    F(Single, Pressione_asp)    /* saturation pressure at the evaporating temperature, MPa */ \
    F(Single, Velocita_asp)     /* mean velocity in the line, m/s */ \
    F(Single, DP_asp)           /* pressure drop of the line, MPa */ \
    F(Single, Pressione_asp_dp) /* Pressione_asp + DP_asp, pressure at the evaporator end, MPa */ \
    F(Single, Te_asp)           /* saturation temperature at Pressione_asp_dp, degC */
VANTIX_GROUP(LineaAspirazione)
