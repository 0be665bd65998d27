#pragma once
#include "common/group.h"

// Input conditions of the mode being written, filled from the per-mode store before
// every report and spreadsheet result table: seventeen print flags, then their values.
#define VANTIX_FIELDS_CondizioniStampa(F, V, A, B) \
    F(Integer, StampaUtTsaC) /* -1 print the row of UtTsaC, 0 not */ \
    F(Integer, StampaUtTw1C) /* -1 print the row of UtTw1C, 0 not */ \
    F(Integer, StampaUtTw2C) /* -1 print the row of UtTw2C, 0 not */ \
    F(Integer, StampaDSTsaC) /* -1 print the row of DSTsaC, 0 not */ \
    F(Integer, StampaDsTw1C) /* -1 print the row of DsTw1C, 0 not */ \
    F(Integer, StampaDsTw2C) /* -1 print the row of DsTw2C, 0 not */ \
    F(Integer, StampaUtTsaH) /* -1 print the row of UtTsaH, 0 not */ \
    F(Integer, StampaUtTw1H) /* -1 print the row of UtTw1H, 0 not */ \
    F(Integer, StampaUtTw2H) /* -1 print the row of UtTw2H, 0 not */ \
    F(Integer, StampaDSTsaH) /* -1 print the row of DSTsaH, 0 not */ \
    F(Integer, StampaDsTw1H) /* -1 print the row of DsTw1H, 0 not */ \
    F(Integer, StampaDsTw2H) /* -1 print the row of DsTw2H, 0 not */ \
    F(Integer, StampaUtGlic) /* -1 print the row of UtGlic, 0 not */ \
    F(Integer, StampadsGlic) /* -1 print the row of dsGlic, 0 not */ \
    F(Integer, StampaTwifc)  /* -1 print the row of Twifc, 0 not */ \
    F(Integer, StampaTaiFc)  /* -1 print the row of TaiFc, 0 not */ \
    F(Integer, FlagInverter) /* -1 print the row of Freq, 0 not; set by the family choice */ \
    F(Double, UtTsaC)        /* user-side air, cooling, degC (never filled) */ \
    F(Double, UtTw1C)        /* user-side water in, cooling, degC */ \
    F(Double, UtTw2C)        /* user-side water out, cooling, degC */ \
    F(Double, DSTsaC)        /* source-side air, cooling, degC */ \
    F(Double, DsTw1C)        /* source-side water in, cooling, degC */ \
    F(Double, DsTw2C)        /* source-side water out, cooling, degC */ \
    F(Double, UtTsaH)        /* user-side air, heating, degC (never filled) */ \
    F(Double, UtTw1H)        /* user-side water in, heating, degC */ \
    F(Double, UtTw2H)        /* user-side water out, heating, degC */ \
    F(Double, DSTsaH)        /* source-side air, heating, degC */ \
    F(Double, DsTw1H)        /* source-side water in, heating, degC */ \
    F(Double, DsTw2H)        /* source-side water out, heating, degC */ \
    F(Double, UtGlic)        /* user-side glycol, % */ \
    F(Double, dsGlic)        /* source-side glycol, % */ \
    F(Double, Twifc)         /* free-cooling water in, degC */ \
    F(Double, TaiFc)         /* free-cooling air, degC */ \
    F(Double, Freq)          /* frequency stored for the mode, Hz */
VANTIX_GROUP(CondizioniStampa)
