#pragma once
#include "common/group.h"

// Fin thickness shared by the three coil records: set by the coil read last, and
// by the evaporator, free-cooling and chilled-water coil models to 0.11 mm.
#define VANTIX_FIELDS_DatiBatteriaComuni(F, V, A, B) \
    F(Single, Spess_Aletta) /* fin thickness, m */
VANTIX_GROUP(DatiBatteriaComuni)
