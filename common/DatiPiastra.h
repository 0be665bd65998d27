#pragma once
#include "common/group.h"

// Geometry of one brazed-plate exchanger read from Piastre; the condenser-side
// channel section is kept apart because both condenser records share it.
#define VANTIX_FIELDS_DatiPiastra(F, V, A, B) \
    F(Single, Area_can)  /* evaporator-side channel cross-section */ \
    F(Single, Area_Pias) /* heat-transfer area of one plate */ \
    F(Single, Larghezza) /* characteristic channel length of the Reynolds and Nusselt numbers */
VANTIX_RECORD(DatiPiastra)
VANTIX_INSTANCE(DatiPiastra, Piastra)
VANTIX_INSTANCE(DatiPiastra, PiastraEvapNuova)
VANTIX_INSTANCE(DatiPiastra, PiastraCondNuova)
