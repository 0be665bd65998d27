#pragma once
#include "common/group.h"

// Saturated and superheated property tables of the refrigerant loaded last;
// rows from 1, row 0 and column 0 always zero. Read by every refrigerant lookup.
#define VANTIX_FIELDS_TabelleRefrigerante(F, V, A, B) \
    B(Single, TabPropB, 0, 300, 0, 16) /* saturated table: row r, column c (1 Pressure .. 16 Surf_Tension) */ \
    B(Single, TabPropS, 0, 1000, 0, 8) /* superheated table: row r, column c (1 Temp .. 8 Therm_Cond) */ \
    F(Integer, NumRighePropB)          /* rows loaded into TabPropB */ \
    F(Integer, NumRighePropS)          /* rows loaded into TabPropS */
VANTIX_GROUP(TabelleRefrigerante)
