// The error log reachable from the probe.
#include "data/error_log.h"
#include "probe/procedures.h"

namespace {
// A plain function taking two texts, which Adatta can map. It forwards unchanged to
// Mod_main::ErroreCalcolo.
void ErroreCalcolo(const std::string& funzione, const std::string& dettaglio) {
    Mod_main::ErroreCalcolo(funzione, dettaglio);
}

// ErroreCalcolo is registered through the local wrapper, and the other names through Adatta on the
// module's own functions.
Sonda::Registrazione r({
    {"Mod_main.MyMsgBox", Sonda::Adatta(&Mod_main::MyMsgBox)},
    {"Mod_main.VisualizzaButErrori", Sonda::Adatta(&Mod_main::VisualizzaButErrori)},
    {"Mod_main.ErroreCalcolo", Sonda::Adatta(&ErroreCalcolo)},
    {"Mod_main.SvuotaErrori", Sonda::Adatta(&Mod_main::SvuotaErrori)},
    {"Mod_main.ModelloConErroreBloccante", Sonda::Adatta(&Mod_main::ModelloConErroreBloccante)},
});
}  // namespace
