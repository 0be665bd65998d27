#pragma once
#include "common/group.h"

// Working values of the plate and shell-and-tube exchanger models; the coil models
// also use DTML and the evaporator-inlet values.
#define VANTIX_FIELDS_ScambiatorePiastre(F, V, A, B) \
    F(Single, Portata_ref_mod) /* refrigerant mass flow used by a plate model */ \
    F(Single, Portata_w)       /* water flow per channel (plates); total water flow, kg/s (shell-and-tube) */ \
    F(Single, Coeff_ref_mod)   /* refrigerant flow per refrigerant channel */ \
    F(Single, Velocita_w)      /* water velocity */ \
    F(Single, Re_w)            /* water Reynolds number */ \
    F(Single, Pr_w)            /* water Prandtl number */ \
    F(Single, Nu_w)            /* water Nusselt number */ \
    F(Single, Alfa_w)          /* water-side heat-transfer coefficient */ \
    F(Single, Alfa_ref)        /* refrigerant-side heat-transfer coefficient */ \
    F(Single, U_glob)          /* overall heat-transfer coefficient */ \
    F(Single, DTML)            /* log-mean temperature difference, K */ \
    F(Single, H_liq_ev)        /* saturated-liquid enthalpy at Te_asp, kJ/kg */ \
    F(Single, H_vap_ev)        /* saturated-vapour enthalpy at Te_asp, kJ/kg */ \
    F(Single, Titolo_in)       /* vapour quality entering the evaporator */ \
    F(Single, Glide_eff)       /* (1 - Titolo_in) x Glide, K */ \
    F(Single, T_ref_in)        /* refrigerant temperature entering the evaporator, degC */ \
    F(Single, Pot_cond_base)   /* older plate condenser capacity before the arrangement factor, W */ \
    F(Single, T_liq_cond)      /* saturated-liquid temperature at the condensing pressure, degC */
VANTIX_GROUP(ScambiatorePiastre)
