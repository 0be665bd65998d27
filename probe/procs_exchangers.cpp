// Plate and shell-and-tube exchangers reachable from the probe.
#include "components/plate_exchangers.h"
#include "probe/procedures.h"

namespace {
Sonda::Registrazione r({
    {"Mod_main.CalcolaCondensatorePiastre", Sonda::Adatta(&Mod_main::CalcolaCondensatorePiastre)},
    {"Mod_main.CalcolaEvaporatorePiastre", Sonda::Adatta(&Mod_main::CalcolaEvaporatorePiastre)},
    {"Mod_main.CalcolaEvaporatoreFascio", Sonda::Adatta(&Mod_main::CalcolaEvaporatoreFascio)},
});
}  // namespace
