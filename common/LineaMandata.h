#pragma once
#include "common/group.h"

// Discharge line at the current solver step; line diameter and length come from
// the machine record.
#define VANTIX_FIELDS_LineaMandata(F, V, A, B) \
    F(Single, Densita_mand)      /* vapour density at the condensing temperature, kg/m3 */ \
    F(Single, Viscosita_mand)    /* vapour viscosity, uPa s */ \
    F(Single, Pressione_mand)    /* saturation pressure at the condensing temperature, MPa */ \
    F(Single, Velocita_mand)     /* mean velocity in the line, m/s */ \
    F(Single, DP_mand)           /* pressure drop of the line, MPa */ \
    F(Single, Pressione_mand_dp) /* Pressione_mand - DP_mand, pressure at the condenser end, MPa */ \
    F(Single, Tc_mand)           /* saturation temperature at Pressione_mand_dp, degC */
VANTIX_GROUP(LineaMandata)
