#pragma once
#include "common/group.h"

// Sound levels read back from the sound-spectrum workbook, in band order.
#define VANTIX_FIELDS_RisultatiSpettro(F, V, A, B) \
    A(Single, LivelliSpettro, 1, 9) /* sound level of band n, dB */
VANTIX_GROUP(RisultatiSpettro)
