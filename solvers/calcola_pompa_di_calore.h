#pragma once
// The dispatchers of an air-source heat pump in heating:
//
//   CalcolaPompaDiCalore  "AW" and "PA" in "Riscaldamento": the plate that
//                         evaporates in cooling (Id_Evaporatore1, the second
//                         circuit's Id_Evaporatore2) condenses
//   CalcolaAriaAcquaACS   "PA" in "ACS": the hot-water exchanger
//                         Id_Scambiatore2 condenses
//
// The outdoor coils (Id_Condensatore, Id_Condensatore_02 for the second pair
// of a four-circuit unit) evaporate. Four branches are tested one after the
// other, each on the state the earlier ones leave: one compressor model;
// four circuits (two pairs, each with two models); two models on two
// circuits; two models on one circuit. Each divides the outdoor air among
// the coils of its circuit, sets the condenser plate count, runs the
// heat-pump solver and checks the compressor envelope; then the condenser
// water side of the duty found, the heating correction of the family and the
// water side of the corrected duty.
//
// The caller has set Portata_aria_ev = Portata_aria_cn and
// Num_Evaporatori_calc = Num_Evaporatori. FlagRiscaldamento and
// Disposizione_flussi are not written: the condenser works with what the
// last water-to-water calculation left. Changed in place (the machine reader
// restores them): Num_piastre_Condens, Portata_aria_ev, and for split or
// four-circuit machines N_compressori, NumCondensatoriCircuito and
// Portata_aria_cn.
#include <string>

namespace Mod_main {

void CalcolaPompaDiCalore(const std::string& Macchina);
void CalcolaAriaAcquaACS(const std::string& Macchina);

}  // namespace Mod_main
