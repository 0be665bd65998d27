// Water flows, water-side drops and pump heads reachable from the probe.
#include "components/circuito_acqua.h"
#include "components/pompe.h"
#include "probe/procedures.h"

namespace {
// Eight water procedures are entered by name in the probe's table when this object is built at
// static initialization. Each name is the class-qualified text the probe is called with, and the
// evaporator and condenser variant of each quantity is a separate entry.
Sonda::Registrazione r({
    {"Mod_main.DP_WATER_EV", Sonda::Adatta(&Mod_main::DP_WATER_EV)},
    {"Mod_main.DP_WATER_CN", Sonda::Adatta(&Mod_main::DP_WATER_CN)},
    {"Mod_main.PortataAcquaEvap", Sonda::Adatta(&Mod_main::PortataAcquaEvap)},
    {"Mod_main.PortataAcquaCond", Sonda::Adatta(&Mod_main::PortataAcquaCond)},
    {"Mod_main.DP_WATER_REALE_EV", Sonda::Adatta(&Mod_main::DP_WATER_REALE_EV)},
    {"Mod_main.DP_WATER_REALE_CN", Sonda::Adatta(&Mod_main::DP_WATER_REALE_CN)},
    {"Mod_main.PrevalenzaUtilePompa", Sonda::Adatta(&Mod_main::PrevalenzaUtilePompa)},
    {"Mod_main.PrevalenzaUtilePompaDoppia", Sonda::Adatta(&Mod_main::PrevalenzaUtilePompaDoppia)},
});
}  // namespace
