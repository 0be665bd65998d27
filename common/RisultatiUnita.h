#pragma once
#include "common/group.h"

// Performance of the unit left by the last calculation; the callers read it right
// after the dispatcher returns.
#define VANTIX_FIELDS_RisultatiUnita(F, V, A, B) \
    F(Single, Pot_frig)       /* cooling capacity, W */ \
    F(Single, Pot_ass)        /* compressor absorbed power, W */ \
    F(Single, Pot_term)       /* heat rejected or heating capacity, W */ \
    F(Single, Pot_ass_input)  /* compressor electrical input, Pot_ass x Coeff_Input, W */ \
    F(Single, Portata_ref)    /* refrigerant mass flow, kg/s */ \
    F(Single, Corrente_compr) /* compressor current, A */ \
    F(Single, Pot_batt_acqua) /* water-coil capacity (free cooling or chilled water), W */ \
    F(Single, SHR)            /* sensible heat ratio of a close-control coil */ \
    F(Single, SHR_salvato)    /* ratio kept by the print and workbook runs across two calculations */
VANTIX_GROUP(RisultatiUnita)
