#pragma once
// Water, water-glycol and moist-air properties.
//
// The water and glycol correlations read Tw_media of ProprietaAcquaGlicole and
// write its four properties. The moist-air routines work in mmHg at a total
// pressure of 760 mmHg, with enthalpies in J per kg of dry air (ProprietaAria
// alone works in Pa); their outputs go into the caller's variables.
#include "common/types.h"

namespace Mod_main {

// Pure water at Tw_media: Rho_acqua (kg/m3), Cp_acqua (J/(kg K)), K_acqua
// (W/(m K)), Mu_acqua (Pa s).
void ProprietaAcqua();
// Water and glycol, PercGlicole percent by mass, at Tw_media.
void ProprietaGlicole(const Single& PercGlicole);

// Saturation pressure of water vapour, mmHg (Goff-Gratch, over water from
// 0 degC, over ice below).
double PressioneSaturazione(const double& T);
// Dew point, degC, of a vapour pressure in mmHg.
double TemperaturaRugiada(const double& Pv);
// Enthalpy of saturated air, J/kg of dry air, at T degC and P mmHg.
double EntalpiaSatura(const double& T, const double& P);
// Temperature of saturated air at 760 mmHg whose enthalpy is H, by a secant
// search started at TInizio. The search stops within 10 J/kg; after 100 steps,
// or when two consecutive errors are equal, it stops with its last
// temperature and logs a calculation failure.
Single TemperaturaDaEntalpia(const double& H, const double& TInizio);

// Moist air at T degC and UR percent relative humidity, 760 mmHg: wet bulb
// Tbu, dew point Trug, humidity ratio X (kg/kg), enthalpy H (J/kg), vapour
// pressure Pv (mmHg), humid specific heat Cp (J/(kg K)), specific volume per
// kg of dry air and per kg of mixture (m3/kg). UR is turned into a fraction
// in the caller's variable. A humidity of 0 % is computed as 0.1 %.
void CalcolaPsicrometria(const double& T, Single& Tbu, Single& Trug, Single& X, Single& H, Single& UR, Single& Pv,
                         Single& Cp, Single& VolSpecifico, Single& VolMiscela);

// Density (kg/m3), specific heat (J/(kg K)), conductivity (W/(m K)) and
// viscosity (Pa s) of moist air at T degC and UR percent, 101325 Pa. The
// correlations hold from -30 to 75 degC; a temperature outside is computed
// at the nearer end.
void ProprietaAria(const double& T, const double& UR, Single& Densita, Single& Cp, Single& Conducibilita,
                   Single& Viscosita);

// The humidity, as a fraction, used in place of 0 % or less.
inline constexpr double UmiditaMinima = 0.001;

}  // namespace Mod_main
