#pragma once
#include "common/group.h"

// Window-state values shared by the results grid, the detail window, the print run
// and the close-control workbook.
#define VANTIX_FIELDS_StatoForm(F, V, A, B) \
    F(Single, FlagErroreDettaglio) /* 1 after a blocking error while the detail window is shown (commercial mode) */ \
    F(String, ModoSalvato)         /* the user's mode kept during a print or workbook run */ \
    F(Integer, FlagAnteprima)      /* -1 / 0: 0 when the calculation workbook accepted the model code */ \
    F(String, DirezioneFlusso)     /* close-control air-flow direction: "D", "U" or "X" */ \
    F(Integer, FlagModelloFallito) /* -1 when the detail window's last recompute failed to rate its model, else 0 */
VANTIX_GROUP(StatoForm)
