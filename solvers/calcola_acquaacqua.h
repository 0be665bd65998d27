#pragma once
// The dispatchers of the units whose exchangers on both sides are
// brazed-plate water exchangers:
//
//   CalcolaAcquaAcqua     "WW" in every mode, "PW" in cooling and heating:
//                         evaporator Id_Evaporatore1, condenser Id_Condensatore
//   CalcolaAcquaAcquaACS  "PW" in "ACS": the source exchanger Id_Condensatore
//                         evaporates, the hot-water exchanger Id_Scambiatore2
//                         condenses with Num_Piastre_Scamb2 plates
//   CalcolaModoCombinato  "PA" and "PW" in the combined modes: the user's
//                         evaporator Id_Evaporatore1 and the hot-water
//                         exchanger Id_Scambiatore2
//
// Each sets the flow arrangement of the plates ("equicorrente" for the
// heat-pump version), reads the plates and compressors, exchanges the plate
// counts in heating, runs the water-to-water solver of the arrangement (one
// compressor model; two models on two circuits, solved one after the other
// with half the compressors each; two models on one circuit), checks the
// compressor envelope and, in the modes that have one, computes both water
// sides and applies the catalogue correction of the mode. The argument, the
// model name, is not read: the model is the one whose record is loaded.
//
// FlagRiscaldamento (0 in cooling, -1 in heating) is left for the next
// calculation; in a mode without a water side it keeps its value.
//
// Changed in place (the machine reader restores them): the plate counts,
// N_compressori (halved for two circuits), Num_Evaporatori.
#include <string>

namespace Mod_main {

void CalcolaAcquaAcqua(const std::string& Macchina);
void CalcolaAcquaAcquaACS(const std::string& Macchina);
void CalcolaModoCombinato(const std::string& Macchina);

// The families whose heating correction is applied to the cooling capacity,
// the heat following from it; for every other family the correction is
// applied to the heat, and the cooling capacity follows.
bool CorrezioneSullaResaFrigorifera(const std::string& IdFamiglia);

// The heating correction of the current family with the model's Coeff_Pot_frigH
// and Coeff_Pot_assH, on Pot_frig, Pot_ass and Pot_term.
void CorrezioneRiscaldamento();

}  // namespace Mod_main
