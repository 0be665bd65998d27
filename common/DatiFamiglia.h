#pragma once
#include "common/group.h"

// Flags of the chosen product family, read from Famiglie at each compute request;
// read by the dispatchers, the detail window and the outputs.
#define VANTIX_FIELDS_DatiFamiglia(F, V, A, B) \
    F(Boolean, Configuratore)             /* the detail window offers the configurator */ \
    F(Boolean, LRAss)                     /* soft-start rule for the locked-rotor current in the outputs */ \
    F(Boolean, Cp_vite)                   /* screw-compressor family: screw dispatcher */ \
    F(Single, TempControlloCondensazione) /* lowest condensing temperature held by condensation control, degC */ \
    F(Boolean, Condensatori)              /* the detail window offers the remote condensers */ \
    F(Boolean, Spettro)                   /* the detail window offers the sound spectrum */ \
    F(Boolean, TabellaESEER)              /* the detail window offers the stored seasonal efficiency in cooling */
VANTIX_GROUP(DatiFamiglia)
