#pragma once
// Moist-air finned coils: the direct-expansion evaporator of the close-control
// units, the outdoor coil of an air-source heat pump in heating, the
// free-cooling water coils of a chiller and the chilled-water coil of the
// close-control units.
//
// The models take their inputs from program-wide state (the coil records,
// the operating conditions, the solver step) and leave their results there.
// Every iteration is bounded: a model that reaches its bound keeps the values
// of its last pass and logs "006" under its own name, so the calculation is
// marked failed instead of running forever.
#include <string>

#include "common/types.h"

namespace Mod_main {

// Direct-expansion evaporator of a close-control unit at the evaporating
// temperature Te (the callers pass Te_asp); Tc is accepted and not used.
// Leaves the total capacity in Pot_batt_ev and the sensible heat ratio in SHR.
void CalcolaBatteriaEvaporante(Single& Te, Single& Tc);

// Outdoor coil of an air-source heat pump in heating at the evaporating
// temperature of the current solver step (Te_sing, Te_asp): the heat that one
// coil takes from the outdoor air, in Pot_batt_ev.
void CalcolaBatteriaEvaporantePDC();

// Free-cooling coils of a chiller: the capacity of all coils (times Coeff_FC)
// in Pot_batt_acqua and the water drop of one coil in DP_acqua_FC. Divides
// Portata_aria_batt by Num_batterie in place. Air no colder than the water
// (string 902) cannot be rated: "006" and the calculation ends (Interrompi).
// Air so close to the water that the capacity it takes cannot be resolved
// (string 903) logs "006" with that cause.
void CalcolaBatteriaFreecooling();

// Chilled-water coil of a close-control unit: capacity in Pot_batt_acqua,
// sensible heat ratio in SHR and the water flow found in Portata_acqua_ev.
// Air no warmer than the water at either end of the coil (string 904), or a
// rating without a positive capacity (air too close to the water inlet,
// string 905), cannot be rated: "006" and the calculation ends (Interrompi).
// Air too dry to wet the coil is rated dry.
void CalcolaBatteriaAcqua();

}  // namespace Mod_main

namespace Batterie {

// Bounds of the iterations that have no limit of their own.
inline constexpr int MaxPassi = 200;        // passes of a bisection or iteration
inline constexpr int MaxPassiLinea = 2000;  // 0.1 K steps along the condition line
// Passes of the evaporator coil's wet and dry iterations, which move their
// capacity estimate by 1 % of the capacity a pass: room for a first estimate
// up to some fifty times the capacity the coil settles at.
inline constexpr int MaxPassiCorrezione = 5000;
// Passes of each mode (wet, dry) of the chilled-water coil.
inline constexpr int MaxPassiBatteriaAcqua = 20;

// Fin thickness that the evaporator, free-cooling and chilled-water coil
// models set in Spess_Aletta before rating a coil, m.
inline constexpr double SpessoreAletta = 0.11 / 1000.0;
// Fin conductivity, W/(m K).
inline constexpr double ConducibilitaAletta = 203.526;
inline constexpr double PiGreco = 3.1416;

// Logs "006" under the model's name with the detail and ends the calculation
// in progress (Mod_main::CalcoloInterrotto): a coil the model cannot rate.
[[noreturn]] void Interrompi(const std::string& NomeModello, const std::string& Dettaglio);

// Air-side and refrigerant-side coefficients of the two evaporator-coil
// models, W/(m2 K). They are kept between calls: a coil whose geometry code or
// fin/tube type has no law works with the value left by the previous call.
struct CoefficientiEvaporatore {
    Single Alfa_aria;
    Single Alfa_ref;
};
CoefficientiEvaporatore& CoefficientiEvaporatoreCorrenti();

// The two coefficients of an evaporator coil (geometry code, rows, fin/tube
// type) at the face velocity v (m/s), fin pitch PassoAletta (m), circuit flow
// mc (kg/s) and mass flux G (kg/(m2 s)): each law that applies replaces the
// kept value; a coefficient still zero ends the model's calculation
// (Interrompi). Returns the kept coefficients.
const CoefficientiEvaporatore& AggiornaCoefficientiEvaporatore(const std::string& NomeModello,
                                                               int CodiceGeometria, double Ranghi,
                                                               int TipoAletta, double v, double PassoAletta,
                                                               double mc, double G);

// Slope of the saturated-air enthalpy with temperature, J/(kg K), t in degC.
double PendenzaEntalpiaSatura(double t);

// Efficiency of a circular fin of parameter x = m (Re - ro) and radius ratio
// r = Re / ro (polynomial in x, one row per band of r).
double EfficienzaAletta(double x, double r);

// Log-mean of the two end differences a and b, (a - b) / ln(a / b). Equal
// ends give a; ends of opposite sign or a zero end, which have no log-mean,
// give the arithmetic mean.
double MediaLogaritmica(double a, double b);

// Air-side coefficient of an evaporator coil, W/(m2 K), by geometry code and
// rows at the face velocity v (m/s); PassoAletta is the fin pitch in m.
// False when the code and rows have no law.
bool CoefficienteAriaEvaporatore(int CodiceGeometria, double Ranghi, double v, double PassoAletta,
                                 double& Alfa);

// Refrigerant-side coefficient of an evaporator coil, W/(m2 K), by fin/tube
// type from the flow of one circuit mc (kg/s) and its mass flux G (kg/(m2 s)).
// False when the type has no law.
bool CoefficienteRefrigeranteEvaporatore(int TipoAletta, double mc, double G, double& Alfa);

// Air-side coefficient of a free-cooling coil, W/(m2 K), by the geometry code
// of the free-cooling reader. False when the code has no law.
bool CoefficienteAriaFreecooling(int CodiceGeometria, double Ranghi, double v, double& Alfa);

// True when air leaving the chilled-water coil dry, with the enthalpy
// hUscita (J/kg) read at the inlet temperature TIngresso, would hold more
// vapour at its outlet temperature TUscita than saturation allows.
bool UscitaSovrasatura(double hUscita, double TIngresso, double TUscita);

}  // namespace Batterie
