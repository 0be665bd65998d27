// Plate, shell-and-tube and air-cooled condenser exchangers reachable from the probe.
#include "components/condenser_coils.h"
#include "components/plate_exchangers.h"
#include "probe/procedures.h"

namespace {
// A reference parameter keeps its output only when a member of the same type is named. A number or
// other value goes into a temporary, and the call still answers.
Sonda::Registrazione r({
    {"Mod_main.CalcolaCondensatorePiastre", Sonda::Adatta(&Mod_main::CalcolaCondensatorePiastre)},
    {"Mod_main.CalcolaEvaporatorePiastre", Sonda::Adatta(&Mod_main::CalcolaEvaporatorePiastre)},
    {"Mod_main.CalcolaEvaporatoreFascio", Sonda::Adatta(&Mod_main::CalcolaEvaporatoreFascio)},
    {"Mod_main.CalcolaBatteriaCondensante", Sonda::Adatta(&Mod_main::CalcolaBatteriaCondensante)},
    {"Mod_main.CalcolaBatteriaCondensanteVite", Sonda::Adatta(&Mod_main::CalcolaBatteriaCondensanteVite)},
    {"Mod_main.CalcolaBatteriaCond_02", Sonda::Adatta(&Mod_main::CalcolaBatteriaCond_02)},
});
}  // namespace
