// The detail window's recompute and its grid fillers and the part-load
// table of the seasonal-efficiency window, reachable from the probe (the grids
// are read back as "frmDettaglio1.grdDett", "frmESEER.Grid_ESEER").
#include "detail/dettaglio.h"
#include "detail/viste.h"
#include "probe/procedures.h"

namespace {

Sonda::Registrazione r({
    {"frmDettaglio1.CalcolaModello", Sonda::Adatta(&frmDettaglio1::CalcolaModello)},
    {"Mod_main.CaricaGrdDett", Sonda::Adatta(&Mod_main::CaricaGrdDett)},
    {"Mod_main.CaricaGrdDettAA", Sonda::Adatta(&Mod_main::CaricaGrdDettAA)},
    {"Mod_main.CaricaDatiTecnici", Sonda::Adatta(&Mod_main::CaricaDatiTecnici)},
    {"Mod_main.TabellaESEER", Sonda::Adatta(&Mod_main::TabellaESEER)},
});

}  // namespace
