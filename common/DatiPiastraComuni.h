#pragma once
#include "common/group.h"

// Condenser-side channel section, one value shared by the older plate record and
// the newer plate-condenser record.
#define VANTIX_FIELDS_DatiPiastraComuni(F, V, A, B) \
    F(Single, Area_can_cn) /* condenser-side channel cross-section */
VANTIX_GROUP(DatiPiastraComuni)
