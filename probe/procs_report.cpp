// The report print run reachable from the probe: the print conditions.
#include "print/stampa.h"
#include "probe/procedures.h"

namespace {

Sonda::Registrazione r({
    {"Mod_main.ImpostaDatiStampa", Sonda::Adatta(&Mod_main::ImpostaDatiStampa)},
    {"Mod_main.ImpostaDatiStampaXL", Sonda::Adatta(&Mod_main::ImpostaDatiStampaXL)},
});

}  // namespace
