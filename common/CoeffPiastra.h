#pragma once
#include "common/group.h"

// Plate correlation coefficients from Coeff_piastre, one shared block: each plate
// reader overwrites the half it reads.
#define VANTIX_FIELDS_CoeffPiastra(F, V, A, B) \
    F(Double, Coeff_C)   /* evaporator water side: Nu = C Re^m Pr^n, C */ \
    F(Double, Coeff_m)   /* evaporator water side, exponent m */ \
    F(Double, Coeff_n)   /* evaporator water side, exponent n */ \
    F(Double, Coeff_A)   /* evaporator refrigerant side, linear law, A */ \
    F(Double, Coeff_B)   /* evaporator refrigerant side, linear law, B */ \
    F(Single, Coeff_Ccn) /* condenser water side, C */ \
    F(Single, Coeff_mcn) /* condenser water side, exponent m */ \
    F(Single, Coeff_ncn) /* condenser water side, exponent n */ \
    F(Single, Coeff_Acn) /* condenser refrigerant side, A */ \
    F(Single, Coeff_Bcn) /* condenser refrigerant side, B */ \
    F(Single, Coeff_K)   /* read, not used */ \
    F(Single, Coeff_p)   /* read, not used */
VANTIX_GROUP(CoeffPiastra)
