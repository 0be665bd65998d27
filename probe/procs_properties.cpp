// Refrigerant tables and water, glycol and moist-air properties reachable
// from the probe.
#include "data/properties.h"
#include "data/refrigerant.h"
#include "probe/procedures.h"

namespace {
// To read back results passed by reference, name state members of the parameter's type. Numbers
// given there fill temporaries that are dropped. A wrong argument count is reported as "expected N
// arguments, got M" before anything runs.
Sonda::Registrazione r({
    {"Mod_main.CaricaTabelleRefrigerante", Sonda::Adatta(&Mod_main::CaricaTabelleRefrigerante)},
    {"Mod_main.ProprietaRefrigerante", Sonda::Adatta(&Mod_main::ProprietaRefrigerante)},
    {"Mod_main.ProprietaAcqua", Sonda::Adatta(&Mod_main::ProprietaAcqua)},
    {"Mod_main.ProprietaGlicole", Sonda::Adatta(&Mod_main::ProprietaGlicole)},
    {"Mod_main.PressioneSaturazione", Sonda::Adatta(&Mod_main::PressioneSaturazione)},
    {"Mod_main.TemperaturaRugiada", Sonda::Adatta(&Mod_main::TemperaturaRugiada)},
    {"Mod_main.EntalpiaSatura", Sonda::Adatta(&Mod_main::EntalpiaSatura)},
    {"Mod_main.TemperaturaDaEntalpia", Sonda::Adatta(&Mod_main::TemperaturaDaEntalpia)},
    {"Mod_main.CalcolaPsicrometria", Sonda::Adatta(&Mod_main::CalcolaPsicrometria)},
    {"Mod_main.ProprietaAria", Sonda::Adatta(&Mod_main::ProprietaAria)},
});
}  // namespace
