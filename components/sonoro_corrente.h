#pragma once
// Figures the displays compute from catalogue data after a calculation: the
// sound pressure level at a distance from the unit and the current drawn by
// the compressors; and whether the unit has compressors at all.
#include <optional>
#include <string>

#include "common/types.h"

namespace Mod_main {

// Sound pressure level in dB(A) at Distanza metres from a unit of sound
// power PotenzaSonora dB(A) with directivity factor Direttivita:
// Lw + 10 log10(Q / (12.56 r^2)), rounded half to even. A distance of 0
// gives 0, which the displays show as no value.
int CalcolaPressioneSonora(const int& PotenzaSonora, const int& Distanza, const int& Direttivita);

// Current in A drawn at the absorbed power Potenza (W) from the supply
// described by Alimentazione (voltage in its first three characters, phase
// count in the seventh), with power factor CosPhi: P / (V sqrt(n) cos phi).
// A supply without voltage or phase count (as "n", no supply data) or a
// power factor of 0 gives 0, shown as no value.
Single CalcolaCorrenteAssorbita(const Single& Potenza, const std::string& Alimentazione,
                                const Single& CosPhi);
// Whether a current can be computed from the supply and the power factor:
// false where CalcolaCorrenteAssorbita gives 0 for want of a divisor.
bool CorrenteCalcolabile(const std::string& Alimentazione, const Single& CosPhi);

// Whether the model last read has compressors. The chilled-water units have
// none: no compressor current and no refrigerant cycle of theirs is shown,
// whatever an earlier calculation left in the calculation state.
bool ConCompressori();
// The current of the compressors at the power input the calculation left
// (Pot_ass_input); none for a unit without compressors, or where the supply
// or the power factor gives no current.
std::optional<Single> CorrenteCompressori();

}  // namespace Mod_main
