#pragma once
#include "common/group.h"

// Bisection state of the unit solvers and the capacities they balance;
// Tc_calc and Te_calc hold the solution when a dispatcher returns.
#define VANTIX_FIELDS_StatoCiclo(F, V, A, B) \
    F(Double, Tc_inf)                /* lower bracket of the condensing temperature, degC */ \
    F(Double, Tc_sup)                /* upper bracket of the condensing temperature, degC */ \
    F(Single, Te_inf)                /* lower bracket of the evaporating temperature, degC */ \
    F(Single, Te_sup)                /* upper bracket of the evaporating temperature, degC */ \
    F(Double, Tc_calc)               /* condensing temperature: midpoint, then solution, degC */ \
    F(Double, Te_calc)               /* evaporating temperature: midpoint, then solution, degC */ \
    F(Double, Errore_est)            /* outer balance error, % */ \
    F(Double, Errore_int)            /* inner balance error, % */ \
    F(Single, Toll_est)              /* outer tolerance of the heat-pump solvers */ \
    F(Single, Toll_int)              /* inner tolerance of the heat-pump solvers */ \
    F(Integer, Cont_est)             /* outer step counter */ \
    F(Integer, Cont_int)             /* inner step counter */ \
    F(Single, Tc_ciclo)              /* condensing temperature of the current outer step, degC */ \
    F(Single, Tc_sing)               /* Tc_calc as Single, input of the saturated lookups, degC */ \
    F(Single, Te_sing)               /* Te_calc as Single, input of the saturated lookups, degC */ \
    F(Single, Quota_cond)            /* condenser share per compressor */ \
    F(Single, Quota_evap)            /* evaporator-coil share of the heat-pump solvers */ \
    F(Single, Num_Evaporatori_calc)  /* working copy of Num_Evaporatori for the heat-pump solvers */ \
    F(Single, N_compressori_salvato) /* N_compressori kept while run for one compressor */ \
    F(Single, Pot_evap)              /* water-evaporator capacity from its model, W */ \
    F(Single, Pot_cond)              /* condenser capacity from its model, W */ \
    F(Single, Pot_batt_ev)           /* evaporator-coil capacity from its model, W */
VANTIX_GROUP(StatoCiclo)
