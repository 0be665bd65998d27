#pragma once
#include "common/group.h"

// Arrays behind the family list and the option groups of the main window; family
// entries from index 1 in list order, never cleared.
#define VANTIX_FIELDS_ElencoFamiglie(F, V, A, B) \
    A(String, ImmaginiFamiglie, 0, 60)  /* picture file of the family */ \
    A(String, IdFamiglie, 0, 100)       /* family code */ \
    A(Single, DescrizFamiglie, 0, 100)  /* string number of the family description; 0 = none */ \
    A(String, FluidoFamiglie, 0, 100)   /* refrigerant of the family */ \
    A(Integer, ModiAbilitati, 0, 5)     /* -1 / 0: mode option enabled */ \
    A(Integer, TipiAbilitati, 0, 6)     /* -1 / 0: machine-type option available */ \
    A(Integer, VersioniAbilitate, 0, 6) /* -1 / 0: version option of the current type available */
VANTIX_GROUP(ElencoFamiglie)
