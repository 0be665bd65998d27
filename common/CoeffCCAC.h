#pragma once
#include "common/group.h"

// Close-control correction factors of the model, read from Coeff_CCAC and applied
// by the close-control dispatchers.
#define VANTIX_FIELDS_CoeffCCAC(F, V, A, B) \
    F(Single, C1) /* multiplier of the capacity */ \
    F(Single, C2) /* multiplier of the compressor absorbed power */ \
    F(Single, C3) /* multiplier of the sensible heat ratio */
VANTIX_GROUP(CoeffCCAC)
