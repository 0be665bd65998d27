#pragma once
#include "common/group.h"

// Current language: its code, its Lingue column, the string table and the help file;
// OffsetLingua is non-zero only while a language is being loaded.
#define VANTIX_FIELDS_DatiLingua(F, V, A, B) \
    F(String, CodiceLingua)        /* language code "0" to "5" */ \
    F(Integer, OffsetLingua)       /* (2 x code + 1) x 1000 during a load, else 0 */ \
    F(String, LinguaColonna)       /* Lingue column of the current language */ \
    F(VDynArray<String>, Stringhe) /* display text of string n at index n, from 0; resized to the largest string number */ \
    F(String, FileGuida)           /* full path of the help file of the language */
VANTIX_GROUP(DatiLingua)
