#pragma once
#include "common/group.h"

// Input and answer of the refrigerant property lookup: the caller sets the selectors
// and the searched value, the lookup writes the interpolated state.
#define VANTIX_FIELDS_StatoRefrigerante(F, V, A, B) \
    F(Single, Prop_colonna)  /* column code of a saturated lookup (1 to 16) */ \
    F(Single, Prop_tabella)  /* table mode: 0 saturated, 1 or more superheated */ \
    F(Single, Prop_ingresso) /* superheated input: 1 temperature, 2 enthalpy, 3 entropy */ \
    F(Single, T_liq)         /* saturated-liquid (bubble) temperature, degC */ \
    F(Single, T_vap)         /* saturated-vapour (dew) temperature, degC */ \
    F(Single, P_sat)         /* saturation pressure, MPa */ \
    F(Single, Rho_liq)       /* liquid density */ \
    F(Single, Rho_vap)       /* vapour density */ \
    F(Single, H_liq)         /* liquid enthalpy, kJ/kg */ \
    F(Single, H_vap)         /* vapour enthalpy, kJ/kg */ \
    F(Single, S_liq)         /* liquid entropy */ \
    F(Single, S_vap)         /* vapour entropy */ \
    F(Single, Cp_liq)        /* liquid specific heat */ \
    F(Single, Cp_vap)        /* vapour specific heat */ \
    F(Single, K_liq)         /* liquid thermal conductivity */ \
    F(Single, K_vap)         /* vapour thermal conductivity */ \
    F(Single, Mu_liq)        /* liquid viscosity, uPa s */ \
    F(Single, Mu_vap)        /* vapour viscosity, uPa s */ \
    F(Single, Sigma)         /* surface tension */ \
    F(Single, Glide)         /* T_vap - T_liq of the same lookup, K */ \
    F(Single, T_surr)        /* superheated temperature, degC */ \
    F(Single, P_surr)        /* superheated pressure, MPa */ \
    F(Single, Rho_surr)      /* superheated density */ \
    F(Single, H_surr)        /* superheated enthalpy, kJ/kg */ \
    F(Single, S_surr)        /* superheated entropy */ \
    F(Single, Cp_surr)       /* superheated specific heat */ \
    F(Single, K_surr)        /* superheated thermal conductivity */ \
    F(Single, Mu_surr)       /* superheated viscosity, uPa s */ \
    F(Single, T_liquido)     /* liquid temperature ahead of the expansion valve, degC */ \
    F(Single, H_liquido)     /* liquid enthalpy ahead of the expansion valve, kJ/kg */
VANTIX_GROUP(StatoRefrigerante)
