#pragma once
#include "common/group.h"

// Texts read back from the close-control calculation workbook, entries from 1;
// shown by the close-control grids and the data sheet.
#define VANTIX_FIELDS_RisultatiFoglioCCAC(F, V, A, B) \
    A(String, ValoriCCAC, 0, 50)      /* unit results */ \
    A(String, ValoriCondStd, 0, 50)   /* standard remote-condenser results */ \
    A(String, ValoriCondLn, 0, 50)    /* low-noise remote-condenser results */ \
    A(String, DescrizioniCCAC, 0, 50) /* captions of the unit results */ \
    A(String, DescrizioniCond, 0, 50) /* captions of the remote-condenser results */ \
    A(String, UnitaCCAC, 0, 50)       /* units of the unit results */ \
    A(String, UnitaCond, 0, 50)       /* units of the remote-condenser results */ \
    F(Integer, FlagFoglioFallito)     /* -1 after a workbook run that failed or was refused: the grids show their heading only */
VANTIX_GROUP(RisultatiFoglioCCAC)
