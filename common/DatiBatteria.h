#pragma once
#include "common/group.h"

// Geometry of one finned coil read from Batterie, lengths in m; each reader fills
// its own record and decodes Geometria with its own code table.
#define VANTIX_FIELDS_DatiBatteria(F, V, A, B) \
    F(Single, Diam_Tubo)       /* tube diameter, m */ \
    F(Single, Lunghezza)       /* finned tube length, m */ \
    F(Single, Altezza)         /* finned height, m (not read for the free-cooling coil) */ \
    F(Single, Ranghi)          /* number of rows */ \
    F(Single, Tubi_Rango)      /* tubes per row */ \
    F(Single, Circuiti)        /* circuits of the coil */ \
    F(Single, PassoTubi)       /* tube pitch, m (first two characters of Geometria) */ \
    F(Single, PassoRanghi)     /* row pitch, m (last two characters of Geometria) */ \
    F(Single, DiamEsterno)     /* outer tube diameter, m (free-cooling and condenser coils) */ \
    F(Single, DiamInterno)     /* inner tube diameter, m (evaporator coil) */ \
    F(Single, Passo_Aletta)    /* fin pitch, m */ \
    F(Single, TipoAletta)      /* fin/tube type 1, 2 or 3 */ \
    F(Single, CodiceGeometria) /* geometry code of the reader's table */
VANTIX_RECORD(DatiBatteria)
VANTIX_INSTANCE(DatiBatteria, BatteriaFreecooling)
VANTIX_INSTANCE(DatiBatteria, BatteriaCondensatore)
VANTIX_INSTANCE(DatiBatteria, BatteriaEvaporatore)
