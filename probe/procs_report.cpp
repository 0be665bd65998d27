// The report print run reachable from the probe: the print conditions, the report
// recompute of one mode, the report table writer (its tables then read with
// any SQLite client) and the detail window's whole print run. The recompute
// writes its table only while StatoStampa.StampaInCorso is -1.
#include "print/stampa.h"
#include "probe/procedures.h"

namespace {

Sonda::Registrazione r({
    {"Mod_main.ImpostaDatiStampa", Sonda::Adatta(&Mod_main::ImpostaDatiStampa)},
    {"Mod_main.ImpostaDatiStampaXL", Sonda::Adatta(&Mod_main::ImpostaDatiStampaXL)},
    {"Mod_main.ScriviTOutput", Sonda::Adatta(&Mod_main::ScriviTOutput)},
    {"Mod_main.RicalcolaStampa", Sonda::Adatta(&Mod_main::RicalcolaStampa)},
    {"frmDettaglio1.cmdStampa_Click", Sonda::Adatta(&frmDettaglio1::cmdStampa_Click)},
});

}  // namespace
