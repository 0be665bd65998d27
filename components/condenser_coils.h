#pragma once
// Air-cooled finned-coil condensers: the heat one condenser coil
// (BatteriaCondensatore) rejects at the refrigerant state Tc_mand, with the
// heat to reject Pot_term and the condenser share Quota_cond that the solver
// sets. Overall-coefficient model: air side by geometry code, condensing side
// by fin/tube type, tube wall, log-mean difference between the mean condensing
// temperature and the air, rows factor and 5 % less. The result goes to
// Pot_cond; the saturated state at Tc_mand is left in StatoRefrigerante and
// its liquid temperature (the bubble point at the condensing pressure) in
// ScambiatorePiastre.T_liq_cond, as the plate condenser leaves it.
//
// Arguments (read only): air inlet temperature (degC), air relative humidity
// (%), refrigerant mass flow (kg/s), compressor count. A geometry code or a
// fin/tube type for which the procedure has no coefficient is logged as "006"
// under the procedure's name and ends the calculation (CalcoloInterrotto);
// Pot_cond then keeps its value.
#include "common/types.h"
#include "components/calcolo_interrotto.h"

namespace Mod_main {

// The general model (air-cooled chillers and close-control units).
void CalcolaBatteriaCondensante(const Single& Tsa, const Single& Ur, const Single& Portata,
                                const Single& NCompr);

// Screw chillers: air-side coefficients of codes 1, 2, 3 and 5 only, the mass
// flow split among the compressors instead of the circuits, no factor on the
// conductance of codes 9 and 10, and a mean condensing temperature 1 K lower.
void CalcolaBatteriaCondensanteVite(const Single& Tsa, const Single& Ur, const Single& Portata,
                                    const Single& NCompr);

// The condensers of the second pair of circuits of four-circuit units: the
// air flow Portata_aria_cn_02 and no air-side coefficient for code 11.
void CalcolaBatteriaCond_02(const Single& Tsa, const Single& Ur, const Single& Portata, const Single& NCompr);

// Air-side coefficient, W/(m2 K), of the general model for a geometry code,
// the number of rows, the fin pitch (m) and the face velocity (m/s); false
// when the code has none.
bool CoefficienteLatoAria(int codice, double ranghi, const Single& passoAletta, double velocita, double& ha);

// Condensing coefficient, W/(m2 K), for a fin/tube type, the mass flux
// (kg/(m2 s)) and the flow of one circuit (kg/s); false for an unknown type.
bool CoefficienteCondensazione(int tipo, double flusso, double portataCircuito, double& hr);

// Rows factor of the coil's capacity.
double FattoreRanghi(double ranghi);

}  // namespace Mod_main
