#pragma once
#include "common/group.h"

// Models of the chosen family as the last compute request listed them, and the
// result layout of the last selection run.
#define VANTIX_FIELDS_ElencoModelli(F, V, A, B) \
    A(String, Modelli, 0, 50) /* model names from index 1 in list order */ \
    F(Integer, NumModelli)    /* number of models in the list */ \
    F(Single, CasoCalcolo)    /* result layout code 0 to 6 of the last run */
VANTIX_GROUP(ElencoModelli)
