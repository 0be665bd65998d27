// The finned-coil models reachable from the probe.
#include "components/coils.h"
#include "probe/procedures.h"

namespace {
// Each entry goes through Adatta, so the number and types of the arguments follow the coil
// function's own signature.
Sonda::Registrazione r({
    {"Mod_main.CalcolaBatteriaEvaporante", Sonda::Adatta(&Mod_main::CalcolaBatteriaEvaporante)},
    {"Mod_main.CalcolaBatteriaEvaporantePDC", Sonda::Adatta(&Mod_main::CalcolaBatteriaEvaporantePDC)},
    {"Mod_main.CalcolaBatteriaFreecooling", Sonda::Adatta(&Mod_main::CalcolaBatteriaFreecooling)},
    {"Mod_main.CalcolaBatteriaAcqua", Sonda::Adatta(&Mod_main::CalcolaBatteriaAcqua)},
});
}  // namespace
