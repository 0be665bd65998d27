#pragma once
#include "common/group.h"

// Seasonal-efficiency results: EER of the four load points and the full-load
// figures that the part-load points start from.
#define VANTIX_FIELDS_RisultatiESEER(F, V, A, B) \
    F(Single, EER_100)             /* EER at full load */ \
    F(Single, EER_75)              /* EER at 75 % load */ \
    F(Single, EER_50)              /* EER at 50 % load */ \
    F(Single, EER_25)              /* EER at 25 % load */ \
    F(Single, Pot_frig_pieno)      /* cooling capacity at full load, W */ \
    F(Single, Portata_acqua_pieno) /* evaporator water flow at full load, l/s; 0 while computing it */
VANTIX_GROUP(RisultatiESEER)
