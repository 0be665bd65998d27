#pragma once
#include "common/group.h"

// Working arrays of the compressor-map interpolation, overwritten by every
// evaluation; index 0 holds nothing.
#define VANTIX_FIELDS_LavoroMappa(F, V, A, B) \
    B(Double, MatriceM, 0, 4, 0, 4) /* coefficient matrix of the current pass */ \
    A(Double, ValoriV, 0, 4)        /* values at the map's condensing points */ \
    A(Double, EstremoA, 0, 4)       /* first end value for extrapolation */ \
    A(Double, EstremoB, 0, 4)       /* second end value for extrapolation */ \
    A(Double, CoeffW, 0, 4)         /* coefficients of the cubic in Tc, highest power first */
VANTIX_GROUP(LavoroMappa)
