#pragma once
#include "common/group.h"

// Operating conditions of the unit being computed, written by the caller before
// every dispatcher call; sides follow the exchanger, not the user.
#define VANTIX_FIELDS_CondizioniCalcolo(F, V, A, B) \
    F(Single, Tw_in_ev)  /* water entering the evaporator, degC */ \
    F(Single, Tw_out_ev) /* water leaving the evaporator, degC */ \
    F(Single, Glic_ev)   /* evaporator-side glycol, %; also the water coils' glycol */ \
    F(Single, Tw_in_cn)  /* water entering the condenser, degC */ \
    F(Single, Tw_out_cn) /* water leaving the condenser, degC */ \
    F(Single, Glic_cn)   /* condenser-side glycol, % */ \
    F(Single, Tsa_cn)    /* dry bulb of the air entering the air-cooled condenser, degC */ \
    F(Single, Ur_cn)     /* relative humidity of that air, % */ \
    F(Single, Tsa_ev)    /* dry bulb of the air entering an evaporator coil, degC */ \
    F(Single, Ur_ev)     /* relative humidity of that air, % */ \
    F(Single, Tc_fissa)  /* condensing temperature given for units without condenser, degC */
VANTIX_GROUP(CondizioniCalcolo)
