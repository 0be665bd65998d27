/*
 * Computes figures from catalogue data: the sound pressure level at a distance, and the current
 * drawn at a power from a supply text. LeggiAlimentazione reads the voltage from the first three
 * characters and the phase count from the seventh. CorrenteCalcolabile refuses supplies or power
 * factors that would leave no divisor. CorrenteCompressori combines these with the machine's
 * supply and the compressors' power factor, and only for units with compressors.
 */
#include "components/sonoro_corrente.h"

#include "common/number_format.h"

#include <cmath>
#include <cstdlib>

#include "common/DatiCompressoreComuni.h"
#include "common/DatiMacchina.h"
#include "common/RisultatiUnita.h"
#include "common/runtime.h"
#include "data/Mod_Math.h"

namespace Mod_main {

namespace {

// Conversion to a 16-bit Integer: nearest, halves to the even neighbour;
// out of range is an overflow.
int InIntero(double v) {
    const double r = std::nearbyint(Rt::Finite(v));
    // 16-bit range check: a rounded value outside -32768..32767 raises an overflow.
    if (r < -32768.0 || r > 32767.0) Rt::Raise(Rt::ErrOverflow);
    return static_cast<int>(r);
}

}  // namespace


int CalcolaPressioneSonora(const int& PotenzaSonora, const int& Distanza, const int& Direttivita) {
    if (Distanza == 0) return 0;
    // For example, Lw 80, r 10 and Q 2 give x = 2 / 1256; 10 log10 x is about -28.0, so the level
    // is 52.
    const double x = Rt::Div(Direttivita, double(Distanza) * Distanza * 12.56);
    return InIntero(10.0 * Log10(x) + PotenzaSonora);
}

namespace {

// Voltage and phase count of a supply text.
struct Alimentazione {
    Single tensione;
    int fasi;
};

Alimentazione LeggiAlimentazione(const std::string& testo) {
    return {FormatoNumeri::Val(testo.substr(0, 3)),
            testo.size() >= 7 ? InIntero(FormatoNumeri::Val(testo.substr(6, 1))) : 0};
}

}  // namespace

bool CorrenteCalcolabile(const std::string& Alimentazione, const Single& CosPhi) {
    const auto a = LeggiAlimentazione(Alimentazione);
    return a.tensione > 0.0 && a.fasi > 0 && CosPhi != 0.0;
}

Single CalcolaCorrenteAssorbita(const Single& Potenza, const std::string& Alimentazione,
                                const Single& CosPhi) {
    if (!CorrenteCalcolabile(Alimentazione, CosPhi)) return 0.0;
    const auto a = LeggiAlimentazione(Alimentazione);
    // For example, 10000 W at 400 V, 3 phases and cos phi 0.8 gives 10000 / 554.3, about 18.0 A.
    return Single(Rt::Div(Potenza, a.tensione * std::sqrt(double(a.fasi)) * CosPhi));
}

bool ConCompressori() {
    return DatiMacchina.N_compressori != 0.0;
}

std::optional<Single> CorrenteCompressori() {
    const auto& m = DatiMacchina;
    if (!ConCompressori() || !CorrenteCalcolabile(m.Alimentazione, DatiCompressoreComuni.CosPhi)) return std::nullopt;
    return CalcolaCorrenteAssorbita(RisultatiUnita.Pot_ass_input, m.Alimentazione, DatiCompressoreComuni.CosPhi);
}

}  // namespace Mod_main
