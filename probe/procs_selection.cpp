// The selection run reachable from the probe: the model list of the family
// and the run that rates every model into the results grid
// (frmDettaglio.grdResult, read back with "get").
#include "probe/procedures.h"
#include "selection/selezione.h"
#include "shell/shell.h"

namespace {

Sonda::Registrazione r({
    {"frminput.Elenco_Macchine", Sonda::Adatta(&frminput::Elenco_Macchine)},
    {"Mod_main.CalcolaFamiglia", Sonda::Adatta(&Mod_main::CalcolaFamiglia)},
});

}  // namespace
