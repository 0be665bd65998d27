#pragma once
#include "common/group.h"

// Data shared by both compressor records: whichever compressor was read last
// supplies the map points, the electrical data and the frequency range.
#define VANTIX_FIELDS_DatiCompressoreComuni(F, V, A, B) \
    F(Single, CosPhi)        /* power factor for the current formula */ \
    F(Boolean, Frequenza)    /* variable-speed compressor */ \
    F(Single, Freq_Min)      /* lowest supply frequency, Hz (read only when Frequenza) */ \
    F(Single, Freq_Max)      /* highest supply frequency, Hz (read only when Frequenza) */ \
    F(Double, Coeff_Input)   /* factor from compressor power to electrical input */ \
    F(Integer, NumPunti)     /* number of map points read (rating row excluded) */ \
    A(Double, PuntiTC, 0, 4) /* condensing temperature of map point n, degC; index 0 unused */ \
    A(Double, PuntiTE, 0, 4) /* evaporating temperature of map point n, degC; index 0 unused */
VANTIX_GROUP(DatiCompressoreComuni)
