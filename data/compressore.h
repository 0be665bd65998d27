#pragma once
// The compressor model: the performance map of a compressor at a condensing
// and an evaporating temperature, the frequency scaling of variable-speed
// compressors, the current map and the operating-envelope check.
//
// The map holds, for each of four condensing points, a cubic in the
// evaporating temperature; the four values at the evaporating temperature
// are turned into a cubic in the condensing temperature by the matrix
// PolInt. Inside the four map points the result is that two-stage cubic
// interpolation; outside them it continues, in either temperature, as the
// straight line through the two outermost points.
#include <string>

#include "common/runtime.h"
#include "common/types.h"
#include "common/varray.h"

namespace Mod_main {

// A curve matrix of a compressor, element (Campo, Punto), index 0 unused.
using MatriceCompressore = VArray2<Double, 0, 4, 0, 4>;

// The liquid of the map's condensing temperature lies beyond the loaded
// refrigerant's saturation table: the cycle cannot be rated there. Its text
// names the temperature for a diagnosis; the solver running the map reports
// the cause in words (string StringaCondensazioneFuoriTabella).
class CondensazioneFuoriTabella : public Rt::Error {
  public:
    using Rt::Error::Error;
};
inline constexpr int StringaCondensazioneFuoriTabella = 906;

// Two-stage interpolation of the matrix P at (Tc, Te), both taken as
// Singles, on the map points of DatiCompressoreComuni; leaves its working
// values in LavoroMappa. The result is a Single.
Single InterpolaMappa(const MatriceCompressore& P, const MatriceCompressore& PolInt, const double& Tc,
                      const double& Te);

// Capacity and power of a compressor at (Tc, Te), with the capacity moved
// from the catalogue subcooling SottorafNominale to the unit's Sottoraf;
// also writes Portata_ref (kg/s), T_liquido and H_liquido (rated liquid
// state) and the saturated state of the last lookup (liquid at Tc -
// Sottoraf). TcNominale is taken and not used. A temperature outside the
// loaded refrigerant table raises a run-time error instead of computing
// with the lookup's zeros: CondensazioneFuoriTabella for a liquid
// temperature (the condensing temperature less a subcooling).
void PrestazioniCompressore(const double& Tc, const double& Te, Single& Potenza, Single& Assorbita,
                            const Single& TcNominale, const Single& SottorafNominale,
                            const MatriceCompressore& PtFr, const MatriceCompressore& PtAs,
                            const MatriceCompressore& PolInt);

// Variable-speed compressor: clamps Frequenza in place to Freq_Min..Freq_Max,
// runs the map (the callers pass Pot_frig and Pot_ass as Potenza and
// Assorbita, which are read back) and scales Pot_frig and Portata_ref by the
// capacity polynomial and Pot_ass by the input polynomial of Id_Compr1,
// whichever compressor is evaluated.
void CalcolaCompressoreInverter(const double& Tc, const double& Te, double& Frequenza, Single& Potenza,
                                Single& Assorbita, const Single& TcNominale, const Single& SottorafNominale,
                                const MatriceCompressore& PtFr, const MatriceCompressore& PtAs,
                                const MatriceCompressore& PolInt);

// Absorbed current of the compressor at (Tc, Te), A.
void CalcolaCorrenteCompressore(const double& Tc, const double& Te, Single& Corrente,
                                const MatriceCompressore& CrAs, const MatriceCompressore& PolInt);

// Checks a solved point against the envelope of the compressor in
// Compressori: an evaporating temperature outside Tev_1..Tev_3 logs "002",
// a condensing temperature above the limit line (or below Tc_1 on the first
// segment) logs "003", each after string 60 is added to the results
// window's warnings list. Never stops the caller.
void CONTROLLO_CP(const std::string& IdCompressore, const double& Te, const double& Tc);

}  // namespace Mod_main
