// The record readers of the engineering database reachable from the probe.
#include "data/coil_plate_records.h"
#include "data/compressor_records.h"
#include "data/machine_records.h"
#include "probe/procedures.h"

namespace {
// Every parameter is built before the reader is called. A bad count or a failed conversion
// therefore throws ErroreArgomento before any record is read or changed. Text for a numeric
// parameter, for example, fails in NumeroDi.
Sonda::Registrazione r({
    {"Mod_main.LeggiMacchina", Sonda::Adatta(&Mod_main::LeggiMacchina)},
    {"Mod_main.LeggiFamiglia", Sonda::Adatta(&Mod_main::LeggiFamiglia)},
    {"Mod_main.PortataAriaUnita", Sonda::Adatta(&Mod_main::PortataAriaUnita)},
    {"Mod_main.LeggiCompressore1", Sonda::Adatta(&Mod_main::LeggiCompressore1)},
    {"Mod_main.LeggiCompressore2", Sonda::Adatta(&Mod_main::LeggiCompressore2)},
    {"Mod_main.LeggiCoeffScala", Sonda::Adatta(&Mod_main::LeggiCoeffScala)},
    {"Mod_main.LeggiBatteriaFreecooling", Sonda::Adatta(&Mod_main::LeggiBatteriaFreecooling)},
    {"Mod_main.LeggiBatteriaCondensatore", Sonda::Adatta(&Mod_main::LeggiBatteriaCondensatore)},
    {"Mod_main.LeggiBatteriaEvaporatore", Sonda::Adatta(&Mod_main::LeggiBatteriaEvaporatore)},
    {"Mod_main.LeggiPiastre", Sonda::Adatta(&Mod_main::LeggiPiastre)},
    {"Mod_main.LeggiPiastreEvap", Sonda::Adatta(&Mod_main::LeggiPiastreEvap)},
    {"Mod_main.LeggiPiastreCond", Sonda::Adatta(&Mod_main::LeggiPiastreCond)},
});
}  // namespace
