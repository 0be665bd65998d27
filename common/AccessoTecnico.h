#pragma once
#include "common/group.h"

// Switches unlocked by the access dialog: technical mode and workbook export.
#define VANTIX_FIELDS_AccessoTecnico(F, V, A, B) \
    F(Integer, ModoTecnico)          /* 1 technical mode, 0 commercial mode */ \
    F(Single, ModoTecnicoCalcolo)    /* 1.0 in technical mode, 0.0 otherwise; read by the solvers */ \
    F(Integer, StampaExcelAbilitata) /* -1 while the workbook export button is shown, else 0 */ \
    F(String, CodiceAccesso)         /* code last typed; emptied after every attempt */
VANTIX_GROUP(AccessoTecnico)
