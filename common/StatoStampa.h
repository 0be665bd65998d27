#pragma once
#include "common/group.h"

// The ratings of a print or workbook run that failed: entry n (from 1) is a
// model and the number of the mode it failed in.
#define VANTIX_FIELDS_FallimentiCorsa(F, V, A, B) \
    V(VDynArray<String>, Modello, VDynArrayDa<String>(1, 0)) /* the model of failed rating n */ \
    V(VDynArray<Integer>, Modo, VDynArrayDa<Integer>(1, 0))  /* its mode number, 0 .. 5 */
VANTIX_RECORD(FallimentiCorsa)

// The print run of the detail window and the workbook export of the results
// window: whether each is in progress, and the ratings that failed in it.
#define VANTIX_FIELDS_StatoStampa(F, V, A, B) \
    F(Integer, StampaInCorso)                   /* -1 while a print run is in progress, else 0 */ \
    F(TFallimentiCorsa, FallitiStampa)          /* the failed ratings of the current print run */ \
    F(Integer, EsportazioneInCorso)             /* -1 while the workbook export runs (its button counts as pressed), else 0 */ \
    F(TFallimentiCorsa, FallitiEsportazione)    /* the failed ratings of the current export */
VANTIX_GROUP(StatoStampa)
