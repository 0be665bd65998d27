#pragma once
#include "common/group.h"

// Partial results of the solvers that combine two compressor models.
#define VANTIX_FIELDS_ParzialiCompressori(F, V, A, B) \
    F(Single, Pot_frig_1)        /* capacity of the first compressor model, W */ \
    F(Single, Pot_ass_1)         /* power of the first compressor model, W */ \
    F(Single, Portata_ref_1)     /* mass flow of the first compressor model, kg/s */ \
    F(Single, Pot_frig_2)        /* capacity of the second compressor model, W */ \
    F(Single, Pot_ass_2)         /* power of the second compressor model, W */ \
    F(Single, Portata_ref_2)     /* mass flow of the second compressor model, kg/s */ \
    F(Single, Corrente_compr_1)  /* current of the first model, A */ \
    F(Single, Corrente_compr_2)  /* current of the second model, A */ \
    F(Single, Pot_frig_tipo1)    /* capacity of the first close-control compressor type, W */ \
    F(Single, Pot_ass_tipo1)     /* power of the first close-control compressor type, W */ \
    F(Single, Portata_ref_tipo1) /* mass flow of the first close-control compressor type, kg/s */ \
    F(Single, FlagSecondoTipo)   /* -1 when a second close-control compressor type is loaded, else 0 */
VANTIX_GROUP(ParzialiCompressori)
