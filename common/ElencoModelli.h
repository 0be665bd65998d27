#pragma once
#include "common/group.h"

// Models of the chosen family as the last compute request listed them, and the
// result layout of the last selection run. The list grows with the longest
// family; entry 0 stays empty.
#define VANTIX_FIELDS_ElencoModelli(F, V, A, B) \
    V(VDynArray<String>, Modelli, VDynArrayDa<String>(0, 0)) /* model names from index 1 in list order */ \
    F(Integer, NumModelli)    /* number of models in the list */ \
    F(Single, CasoCalcolo)    /* result layout code 0 to 6 of the last run */
VANTIX_GROUP(ElencoModelli)
