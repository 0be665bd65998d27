#pragma once
#include "common/group.h"

// Record of the model being computed, read from Macchine before every calculation.
// The dispatchers change counts and air flows in place; the next read restores them.
#define VANTIX_FIELDS_DatiMacchina(F, V, A, B) \
    F(String, CodiceModello)              /* key of the last machine read, set whether or not the record exists */ \
    F(String, Fluido)                     /* refrigerant; key of the refrigerant tables and plate coefficients */ \
    F(Single, Circuiti)                   /* refrigerant circuits; 4 = two pairs of circuits */ \
    F(String, Id_Evaporatore1)            /* evaporator: "FASCIO" shell-and-tube, else plate or coil id */ \
    F(String, Id_Evaporatore2)            /* second evaporator or indoor coil id */ \
    F(String, Id_Scambiatore2)            /* second water exchanger (plate id), combined and hot-water modes */ \
    F(String, Id_Condensatore)            /* condenser: plate or coil id (remote condenser id for remote-condenser families) */ \
    F(String, Id_Condensatore_02)         /* condenser of the second pair of circuits (4 circuits only) */ \
    F(String, Id_Compr3)                  /* first compressor of the second pair (4 circuits only) */ \
    F(String, Id_Compr4)                  /* second compressor of the second pair (4 circuits only) */ \
    F(Single, Portata_aria_cn_02)         /* condenser air flow of the second pair, m3/h (4 circuits only) */ \
    F(String, Id_Compr1)                  /* first compressor id */ \
    F(String, Id_Compr2)                  /* second compressor type id; "a" = none */ \
    F(Single, Num_Evaporatori)            /* number of evaporators (changed in place by the dispatchers) */ \
    F(Single, Num_Piastre1)               /* plate count of the first plate exchanger */ \
    F(Single, Num_Piastre2)               /* plate count of the second plate exchanger */ \
    F(Single, Num_Piastre_Scamb2)         /* plate count of the second water exchanger */ \
    F(Single, Num_Condensatori)           /* number of condensers */ \
    F(Single, NumCondensatoriCircuito)    /* working copy of Num_Condensatori, changed in place by the dispatchers */ \
    F(Single, Coeff_Pot_frig)             /* correction factor of the cooling capacity */ \
    F(Single, Coeff_Pot_ass)              /* correction factor of the absorbed power */ \
    F(Single, Coeff_Pot_frigH)            /* correction factor of the capacity in heating (read only for heating) */ \
    F(Single, Coeff_Pot_assH)             /* correction factor of the absorbed power in heating (read only for heating) */ \
    F(Single, Qwatercn_nom)               /* nominal condenser water flow */ \
    F(Single, DPwatercn_nom)              /* nominal condenser water pressure drop */ \
    F(Single, Num_piastre_Condens)        /* plate count of the plate condenser */ \
    F(Single, N_compressori)              /* number of compressors (changed in place by the dispatchers) */ \
    F(Single, Diam_mand)                  /* discharge-line inner diameter, m (field in mm / 1000) */ \
    F(Single, Diam_asp)                   /* suction-line inner diameter, m (field in mm / 1000) */ \
    F(Single, Lunghezza_asp)              /* suction-line length, m */ \
    F(Single, Lunghezza_mand)             /* discharge-line length, m */ \
    F(Single, Sottoraf)                   /* subcooling of the unit, K */ \
    F(Single, Surrisc)                    /* superheat of the unit, K */ \
    F(Single, Portata_aria_cn)            /* condenser (outdoor coil) air flow, m3/h */ \
    F(Single, Portata_aria_ev)            /* evaporator (indoor coil) air flow, m3/h */ \
    F(Integer, Potenza_sonora)            /* sound power level, dB(A) */ \
    F(Integer, Potenza_sonora_esterna)    /* second sound power level, dB(A); 0 when empty */ \
    F(Integer, Taglia_serbatoio)          /* tank size, l; 0 = no tank */ \
    F(Single, Potenza_ventilatori)        /* fan power, W */ \
    F(Single, Corrente_ventilatori)       /* fan current, A */ \
    F(Single, Altezza)                    /* unit height, mm */ \
    F(Single, Lunghezza)                  /* unit length, mm */ \
    F(Single, Profondita)                 /* unit depth, mm */ \
    F(Single, FLA)                        /* full-load current, A */ \
    F(Single, LRA)                        /* locked-rotor current, A */ \
    F(Single, LRAs)                       /* locked-rotor current with soft start, A */ \
    F(Single, Qwater_nom)                 /* nominal evaporator water flow */ \
    F(Single, DPwater_nom)                /* nominal evaporator water pressure drop */ \
    F(Single, Kvs_AESP)                   /* available static pressure, Pa */ \
    F(String, Compressori_Circuiti_Reali) /* compressors and circuits text; "n" = not shown */ \
    F(String, Note)                       /* "nuovo" = newer plate data and correlations */ \
    F(String, Alimentazione)              /* power supply text: voltage in chars 1-3, phases in char 7 */ \
    F(Single, NumVent)                    /* number of fans */ \
    F(String, Dimensionale)               /* dimensional drawing; "n" = none */ \
    F(Single, Peso)                       /* weight, kg */ \
    F(Single, ESEER)                      /* stored seasonal efficiency */ \
    F(String, Pompa_Bp_OR)                /* low-head single pump, user circuit; "n" = none */ \
    F(String, Pompa_Hp_OR)                /* high-head single pump, user circuit */ \
    F(String, Pompa_Bp_AND)               /* low-head twin pumps, user circuit */ \
    F(String, Pompa_Hp_AND)               /* high-head twin pumps, user circuit */ \
    F(String, Pompa_Bp_OR_Recupero)       /* low-head single pump, recovery circuit */ \
    F(String, Pompa_Bp_ACS_AND)           /* low-head twin pumps, hot-water circuit */ \
    F(String, Pompa_Bp_OR_Sorgente)       /* low-head single pump, source circuit */ \
    F(String, Pompa_Hp_OR_Sorgente)       /* high-head single pump, source circuit */ \
    F(String, ID_Condensatore_FRC)        /* free-cooling coil id (free-cooling models only) */ \
    F(Single, Coeff_FC)                   /* correction factor of the free-cooling coil (free-cooling models only) */
VANTIX_GROUP(DatiMacchina)
