#pragma once
#include "common/group.h"

// Capacity law of the remote condenser read from Cond_Remoti:
// capacity = 1000 (B + A (Tc - Ta)) W, less 5 %.
#define VANTIX_FIELDS_DatiCondRemoto(F, V, A, B) \
    F(Single, A_cn_rem) /* slope, kW/K */ \
    F(Single, B_cn_rem) /* constant, kW */
VANTIX_GROUP(DatiCondRemoto)
