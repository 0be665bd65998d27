#pragma once
#include "common/group.h"

// Available pump heads: Prevalenza is the result of the pump routines, copied by
// the displays into the slot of each pump field.
#define VANTIX_FIELDS_PrevalenzePompe(F, V, A, B) \
    F(Single, Prevalenza)          /* head of the last pump computed, kPa */ \
    F(Single, Prev_Bp_OR)          /* low-head single pump, user circuit, kPa */ \
    F(Single, Prev_Hp_OR)          /* high-head single pump, user circuit, kPa */ \
    F(Single, Prev_Bp_AND)         /* low-head twin pumps, user circuit, kPa */ \
    F(Single, Prev_Hp_AND)         /* high-head twin pumps, user circuit, kPa */ \
    F(Single, Prev_Bp_OR_Recupero) /* low-head single pump, recovery circuit, kPa */ \
    F(Single, Prev_Bp_ACS_AND)     /* low-head twin pumps, hot-water circuit, kPa */ \
    F(Single, Prev_Bp_OR_Sorgente) /* low-head single pump, source circuit, kPa */ \
    F(Single, Prev_Hp_OR_Sorgente) /* high-head single pump, source circuit, kPa */
VANTIX_GROUP(PrevalenzePompe)
