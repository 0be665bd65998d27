// The detail window's recompute and its grid fillers, reachable from the
// probe (the grids are read back as "frmDettaglio1.grdDett").
#include "detail/dettaglio.h"
#include "probe/procedures.h"

namespace {

Sonda::Registrazione r({
    {"frmDettaglio1.CalcolaModello", Sonda::Adatta(&frmDettaglio1::CalcolaModello)},
    {"Mod_main.CaricaGrdDett", Sonda::Adatta(&Mod_main::CaricaGrdDett)},
    {"Mod_main.CaricaGrdDettAA", Sonda::Adatta(&Mod_main::CaricaGrdDettAA)},
    {"Mod_main.CaricaDatiTecnici", Sonda::Adatta(&Mod_main::CaricaDatiTecnici)},
});

}  // namespace
