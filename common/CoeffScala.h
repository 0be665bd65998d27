#pragma once
#include "common/group.h"

// Frequency-scaling polynomials of a variable-speed compressor (highest power first),
// reloaded from Compr_Coeff_scala at every evaluation of the variable-speed map.
#define VANTIX_FIELDS_CoeffScala(F, V, A, B) \
    A(Double, ScalaCapacity, 0, 4) /* capacity and mass-flow factor; index = Posizione */ \
    A(Double, ScalaInput, 0, 4)    /* absorbed-power factor; index = Posizione */
VANTIX_GROUP(CoeffScala)
