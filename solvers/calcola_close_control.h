#pragma once
// The dispatchers of the close-control units, called for the current model by
// the detail recompute, the print run and the workbook export (not by the
// selection run), after the machine record, the refrigerant tables and the
// conditions are in place. Each reads the component records of the model,
// runs its solver (or the chilled-water coil), then applies the model's
// close-control factors from Coeff_CCAC: C1 on the capacity, C2 on the
// compressor power, C3 on the sensible heat ratio, which is kept at 1 at most.
// Pot_term is not recomputed after them and Pot_ass_input is not written.
//
// The argument is the model name, the key of the factors. A model no branch
// computes has its results set to 0 and is reported as failed ("006"); a
// run-time error ends the model's calculation with "006" under the
// dispatcher.
#include <string>

namespace Mod_main {

// Air-cooled units ("AA"): ARIAARIA, or MOTOEVAPORANTI at Tc_fissa for the
// version without a condenser of its own (FlagMotoevaporante -1). A model
// with a second compressor type and two compressors is computed as one
// compressor of each type on one evaporator (N_compressori and
// Num_Evaporatori set to 1 until the record is read again).
void CalcolaAriaAria(const std::string& Macchina);

// Water-cooled units ("WA"): ACQUAARIA with the plate condenser, then the
// condenser water flow and drop of the heat before the factors.
void CalcolaAcquaAria(const std::string& Macchina);

// Chilled-water units ("WR"): the chilled-water coil (ID_Condensatore_FRC)
// at the air flow typed in the detail window, or the catalogue air flow when
// that is 0 or not a number; C1 on Pot_batt_acqua, C3 on SHR.
void CalcolaAcquaRefrigerata(const std::string& Macchina);

// The factors of the model into CoeffCCAC (CodiceModello = the name). A
// model without a row shows "Errore lettura macchine" followed by the name,
// is logged with "006" and keeps the factors of the last read.
void LeggiCoeffCCAC(const std::string& Macchina);

}  // namespace Mod_main
