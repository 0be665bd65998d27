#pragma once
#include "common/group.h"

// Switches that steer a calculation; FlagRiscaldamento and Disposizione_flussi keep
// their values from one calculation to the next.
#define VANTIX_FIELDS_ControlloCalcolo(F, V, A, B) \
    F(Integer, FlagRiscaldamento)  /* -1 while a water-to-water dispatcher computes heating */ \
    F(String, Disposizione_flussi) /* plate flow arrangement: "equicorrente" or "controcorrente" */ \
    F(Integer, EvaporatoreFascio)  /* -1 when the screw chiller has a shell-and-tube evaporator */
VANTIX_GROUP(ControlloCalcolo)
