#pragma once
#include "common/group.h"

// One row of ESEER_Compressori: how a compressor is stepped down for part load.
// One record per compressor id of the machine.
#define VANTIX_FIELDS_ComponentiCompressore(F, V, A, B) \
    F(String, ID_Compr)         /* compressor id */ \
    F(Integer, TipoCompressore) /* 1, 2 or 3: how the capacity steps are formed */ \
    F(String, Componente1)      /* first component compressor id; "" when empty */ \
    F(String, Componente2)      /* second component compressor id */ \
    F(String, Componente3)      /* third component compressor id (not used) */ \
    F(String, Versione1)        /* first reduced-capacity version id */ \
    F(String, Versione2)        /* second reduced-capacity version id */
VANTIX_RECORD(ComponentiCompressore)
VANTIX_INSTANCE(ComponentiCompressore, ComponentiCompr1)
VANTIX_INSTANCE(ComponentiCompressore, ComponentiCompr2)
VANTIX_INSTANCE(ComponentiCompressore, ComponentiCompr3)
VANTIX_INSTANCE(ComponentiCompressore, ComponentiCompr4)
