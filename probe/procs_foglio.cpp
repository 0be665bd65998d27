// The close-control calculation workbooks and the sound-spectrum workbook,
// reachable from the probe (the grids are read back as
// "frmDettaglio1.Grid_CCAC", "frmcondensatore.Grid_std", "frmsonoro1.Grid_sonoro").
#include "probe/procedures.h"
#include "spreadsheet/foglio_ccac.h"

namespace {

Sonda::Registrazione r({
    {"Mod_main.FoglioDatiCCAC", Sonda::Adatta(&Mod_main::FoglioDatiCCAC)},
    {"Mod_main.CaricaGridCCAC", Sonda::Adatta(&Mod_main::CaricaGridCCAC)},
    {"Mod_main.CaricaGridCondensatore", Sonda::Adatta(&Mod_main::CaricaGridCondensatore)},
    {"Mod_main.SpettroSonoro", Sonda::Adatta(&Mod_main::SpettroSonoro)},
});

}  // namespace
