// Numeric routines reachable from the probe.
#include "data/Mod_Math.h"
#include "probe/procedures.h"

namespace {
// Answers come from Risultato of each return type; for example, a double is formatted by
// Stato::FormatDouble.
Sonda::Registrazione r({
    {"Mod_Math.ValutaPolinomio", Sonda::Adatta(&Mod_Math::ValutaPolinomio)},
    {"Mod_Math.FormattaValore", Sonda::Adatta(&Mod_Math::FormattaValore)},
    {"Mod_main.Log10", Sonda::Adatta(&Mod_main::Log10)},
});
}
