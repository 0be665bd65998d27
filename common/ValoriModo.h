#pragma once
#include "common/group.h"

// Per-mode store of the condition fields: one record per mode, each slot named
// after the text box it mirrors, then the five glycol percentages.
#define VANTIX_FIELDS_ValoriRaffreddamento(F, V, A, B) \
    F(Double, txtUtTw1C) /* user-side water in, cooling, degC */ \
    F(Double, txtUtTw2C) /* user-side water out, cooling, degC */ \
    F(Double, txtDSTsaC) /* source-side air, cooling, degC */ \
    F(Double, txtDsTw1C) /* source-side water in, cooling, degC */ \
    F(Double, txtDsTw2C) /* source-side water out, cooling, degC */ \
    F(Double, txtFreq)   /* compressor supply frequency, Hz */
VANTIX_RECORD(ValoriRaffreddamento)
#define VANTIX_FIELDS_ValoriRiscaldamento(F, V, A, B) \
    F(Double, txtUtTw1H)    /* user-side water in, heating, degC */ \
    F(Double, txtUtTw2H)    /* user-side water out, heating, degC */ \
    F(Double, txtDSTsaH)    /* source-side air, heating, degC */ \
    F(Double, Text_RH_S_Ev) /* source-side air humidity, heating, % */ \
    F(Double, txtDsTw1H)    /* source-side water in, heating, degC */ \
    F(Double, txtDsTw2H)    /* source-side water out, heating, degC */ \
    F(Double, txtFreq)      /* compressor supply frequency, Hz */
VANTIX_RECORD(ValoriRiscaldamento)
#define VANTIX_FIELDS_ValoriFreecool(F, V, A, B) \
    F(Double, txtUtTw1C) /* user-side water in, cooling, degC */ \
    F(Double, txtUtTw2C) /* user-side water out, cooling, degC */ \
    F(Double, txtDSTsaC) /* source-side air, cooling, degC */ \
    F(Double, txtTwifc)  /* free-cooling water in, degC */ \
    F(Double, txtTaiFc)  /* free-cooling air, degC */ \
    F(Double, txtFreq)   /* compressor supply frequency, Hz */
VANTIX_RECORD(ValoriFreecool)
#define VANTIX_FIELDS_ValoriRaffreddamento_Riscaldamento(F, V, A, B) \
    F(Double, txtUtTw1C) /* user-side water in, cooling, degC */ \
    F(Double, txtUtTw2C) /* user-side water out, cooling, degC */ \
    F(Double, txtDsTw1C) /* source-side water in, cooling, degC */ \
    F(Double, txtDsTw2C) /* source-side water out, cooling, degC */ \
    F(Double, txtFreq)   /* compressor supply frequency, Hz */
VANTIX_RECORD(ValoriRaffreddamento_Riscaldamento)
#define VANTIX_FIELDS_ValoriRaffreddamento_ACS(F, V, A, B) \
    F(Double, txtUtTw1C) /* user-side water in, cooling, degC */ \
    F(Double, txtUtTw2C) /* user-side water out, cooling, degC */ \
    F(Double, txtDsTw1C) /* source-side water in, cooling, degC */ \
    F(Double, txtDsTw2C) /* source-side water out, cooling, degC */ \
    F(Double, txtFreq)   /* compressor supply frequency, Hz */
VANTIX_RECORD(ValoriRaffreddamento_ACS)
#define VANTIX_FIELDS_ValoriACS(F, V, A, B) \
    F(Double, txtUtTw1H)    /* user-side water in, heating, degC */ \
    F(Double, txtUtTw2H)    /* user-side water out, heating, degC */ \
    F(Double, txtDSTsaH)    /* source-side air, heating, degC */ \
    F(Double, Text_RH_S_Ev) /* source-side air humidity, heating, % */ \
    F(Double, txtDsTw1H)    /* source-side water in, heating, degC */ \
    F(Double, txtDsTw2H)    /* source-side water out, heating, degC */ \
    F(Double, txtFreq)      /* compressor supply frequency, Hz */
VANTIX_RECORD(ValoriACS)
#define VANTIX_FIELDS_ValoriModo(F, V, A, B) \
    F(TValoriRaffreddamento, Raffreddamento)                             /* stored fields of mode "Raffreddamento" */ \
    F(TValoriRiscaldamento, Riscaldamento)                               /* stored fields of mode "Riscaldamento" */ \
    F(TValoriFreecool, Freecool)                                         /* stored fields of mode "Freecool" */ \
    F(TValoriRaffreddamento_Riscaldamento, Raffreddamento_Riscaldamento) /* stored fields of mode "Raffreddamento_Riscaldamento" */ \
    F(TValoriRaffreddamento_ACS, Raffreddamento_ACS)                     /* stored fields of mode "Raffreddamento_ACS" */ \
    F(TValoriACS, ACS)                                                   /* stored fields of mode "ACS" */ \
    F(Double, GlicoleFreddo)                                             /* chilled-water user circuit of a unit that is not 4-pipe, % */ \
    F(Double, GlicoleFreddo4Tubi)                                        /* chilled-water circuit of a 4-pipe unit, % */ \
    F(Double, GlicoleCaldo)                                              /* hot-water circuit of a 4-pipe unit, % */ \
    F(Double, GlicoleSorgente)                                           /* source circuit, % */ \
    F(Double, GlicoleACS)                                                /* domestic-hot-water circuit, % */
VANTIX_GROUP(ValoriModo)
