#pragma once
#include "common/group.h"

// The current selection, written by the main window's selection chain and by the
// runs that compute a model; read by every subsystem.
#define VANTIX_FIELDS_SelezioneCorrente(F, V, A, B) \
    F(String, TipoMacchina)        /* machine-type code: AW, WW, AA, WA, WR, PA, PW */ \
    F(Single, FlagPDC)             /* -1 heat-pump version, else 0 */ \
    F(Single, FlagFRC)             /* -1 free-cooling version, else 0 */ \
    F(Single, FlagDueTubi)         /* -1 two-pipe multi-purpose version, else 0 */ \
    F(Single, FlagQuattroTubi)     /* -1 four-pipe multi-purpose version, else 0 */ \
    F(Integer, FlagMotoevaporante) /* -1 for the version without its own condenser, else 0 */ \
    F(String, ModoFunzionamento)   /* mode name */ \
    F(String, Refrigerante)        /* refrigerant name */ \
    F(String, IdFamiglia)          /* code of the chosen family */ \
    F(String, ModelloCorrente)     /* model being computed or shown */ \
    F(Double, FrequenzaLavoro)     /* working compressor frequency, Hz */
VANTIX_GROUP(SelezioneCorrente)
