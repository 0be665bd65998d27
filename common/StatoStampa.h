#pragma once
#include "common/group.h"

// The print run of the detail window: whether it is in progress, and the modes
// whose recompute ended with a blocking failure in this run; whether the
// workbook export of the results window is in progress.
#define VANTIX_FIELDS_StatoStampa(F, V, A, B) \
    F(Integer, StampaInCorso)       /* -1 while a print run is in progress, else 0 */ \
    A(Integer, ModiFalliti, 0, 5)   /* -1 / 0 by mode number: the mode's recompute failed in this run */ \
    F(Integer, EsportazioneInCorso) /* -1 while the workbook export runs (its button counts as pressed), else 0 */
VANTIX_GROUP(StatoStampa)
