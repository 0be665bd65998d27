#pragma once
#include "common/group.h"

// Brand of this build: Famiglie column, logo, resource names and colours;
// colours are BGR values, a value with the top bit set names a system colour.
#define VANTIX_FIELDS_DatiAzienda(F, V, A, B) \
    F(String, Azienda)          /* brand's Boolean column in Famiglie; empty for all brands */ \
    F(Integer, IndiceLogo)      /* brand picture number 0..7; 0 shows none */ \
    F(String, IconaAzienda)     /* icon resource name */ \
    F(String, TestataAzienda)   /* report header bitmap resource name */ \
    F(String, PiedeAzienda)     /* report footer bitmap resource name; empty when none */ \
    F(Long, ColoreSfondo)       /* back colour of windows, frames and options */ \
    F(Long, ColoreGriglia)      /* back colour of grid cells */ \
    F(Long, ColoreGrigliaFondo) /* grid background outside the cells */ \
    F(Long, ColoreGrigliaFisse) /* back colour of fixed grid rows and columns */ \
    F(Long, ColoreGrigliaSel)   /* back colour of selected grid cells */
VANTIX_GROUP(DatiAzienda)
