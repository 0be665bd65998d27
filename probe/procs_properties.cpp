// Refrigerant tables and water, glycol and moist-air properties reachable
// from the probe.
#include "data/refrigerant.h"
#include "probe/procedures.h"

namespace {
Sonda::Registrazione r({
    {"Mod_main.CaricaTabelleRefrigerante", Sonda::Adatta(&Mod_main::CaricaTabelleRefrigerante)},
    {"Mod_main.ProprietaRefrigerante", Sonda::Adatta(&Mod_main::ProprietaRefrigerante)},
});
}  // namespace
