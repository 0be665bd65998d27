#pragma once
#include "common/codici.h"
#include "common/group.h"

// Arrays behind the family list and the option groups of the main window.
// Family entries go from index 1 in list order (entry 0 stays empty); the
// family arrays grow with the longest list and are never cleared, so entries
// beyond a shorter list keep the values of an earlier one.
#define VANTIX_FIELDS_ElencoFamiglie(F, V, A, B) \
    V(VDynArray<String>, ImmaginiFamiglie, VDynArrayDa<String>(0, 0)) /* picture file of the family */ \
    V(VDynArray<String>, IdFamiglie, VDynArrayDa<String>(0, 0))       /* family code */ \
    V(VDynArray<Single>, DescrizFamiglie, VDynArrayDa<Single>(0, 0))  /* string number of the family description; 0 = none */ \
    V(VDynArray<String>, FluidoFamiglie, VDynArrayDa<String>(0, 0))   /* refrigerant of the family */ \
    A(Integer, ModiAbilitati, 0, Codici::NumModi - 1)         /* -1 / 0: mode option enabled */ \
    A(Integer, TipiAbilitati, 0, Codici::NumTipi - 1)         /* -1 / 0: machine-type option available */ \
    A(Integer, VersioniAbilitate, 0, Codici::NumVersioni - 1) /* -1 / 0: version option of the current type available */
VANTIX_GROUP(ElencoFamiglie)
