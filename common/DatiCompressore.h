#pragma once
#include "common/group.h"

// Limits, rated subcooling and curve matrices of one compressor, read from
// Compressori, Dati_Compr and Curve_compr; passed to the solvers and the compressor map.
#define VANTIX_FIELDS_DatiCompressore(F, V, A, B) \
    F(Single, TC_Min)             /* lowest condensing temperature of the solvers, degC */ \
    F(Single, TC_Max)             /* highest condensing temperature of the solvers, degC */ \
    F(Single, TE_Min)             /* lowest evaporating temperature of the solvers, degC */ \
    F(Single, TE_Max)             /* highest evaporating temperature of the solvers, degC */ \
    F(Single, TcNominale)         /* TC of the rating row (passed to the map, not used) */ \
    F(Single, SottorafNominale)   /* subcooling of the catalogue data, K (TE of the rating row) */ \
    B(Double, PtFr, 0, 4, 0, 4)   /* cooling-capacity curves, W; (Campo, Punto), index 0 unused */ \
    B(Double, PtAs, 0, 4, 0, 4)   /* absorbed-power curves, W; (Campo, Punto) */ \
    B(Double, CrAs, 0, 4, 0, 4)   /* absorbed-current curves, A; (Campo, Punto) */ \
    B(Double, PolInt, 0, 4, 0, 4) /* matrix turning the 4 point values into a cubic in Tc */
VANTIX_RECORD(DatiCompressore)
VANTIX_INSTANCE(DatiCompressore, Compressore1)
VANTIX_INSTANCE(DatiCompressore, Compressore2)
