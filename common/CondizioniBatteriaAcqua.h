#pragma once
#include "common/group.h"

// Conditions of a water coil: the free-cooling coil of a chiller or the
// chilled-water coil of a close-control unit.
#define VANTIX_FIELDS_CondizioniBatteriaAcqua(F, V, A, B) \
    F(Single, Portata_aria_batt)  /* air flow through the water coils, m3/h */ \
    F(Single, Num_batterie)       /* number of water coils sharing air and water */ \
    F(Single, Tsa_batt)           /* dry bulb of the air entering the coil, degC */ \
    F(Single, Ur_batt)            /* relative humidity of that air, % */ \
    F(Single, Tw_in_batt)         /* water entering the coil, degC */ \
    F(Single, Tw_out_batt)        /* water leaving the close-control coil, degC */ \
    F(Single, Portata_acqua_batt) /* water flow through one coil, l/s */ \
    F(Single, Portata_aria_txt)   /* air flow typed in the detail window, m3/h; 0 = catalogue */ \
    F(Single, T_scambio)          /* scratch value for swapping Tw_in_batt and Tw_out_batt, degC */
VANTIX_GROUP(CondizioniBatteriaAcqua)
