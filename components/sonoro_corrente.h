#pragma once
// Two figures the displays compute from catalogue data after a calculation:
// the sound pressure level at a distance from the unit and the current drawn
// by the compressors.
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


}  // namespace Mod_main
