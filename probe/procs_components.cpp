// Line drops, remote condenser, sound pressure and current reachable from the probe.
#include "components/cond_remoto.h"
#include "components/linee.h"
#include "components/sonoro_corrente.h"
#include "probe/procedures.h"

namespace {
// Each name is stored with Procedure()[n] = p, so a later registration under the same name
// replaces the earlier one. The arguments follow each function's signature through Adatta.
Sonda::Registrazione r({
    {"Mod_main.PerditaCaricoAspirazione", Sonda::Adatta(&Mod_main::PerditaCaricoAspirazione)},
    {"Mod_main.PerditaCaricoMandata", Sonda::Adatta(&Mod_main::PerditaCaricoMandata)},
    {"Mod_main.LeggiCondRemoto", Sonda::Adatta(&Mod_main::LeggiCondRemoto)},
    {"Mod_main.CalcolaCondRemoto", Sonda::Adatta(&Mod_main::CalcolaCondRemoto)},
    {"Mod_main.CalcolaPressioneSonora", Sonda::Adatta(&Mod_main::CalcolaPressioneSonora)},
    {"Mod_main.CalcolaCorrenteAssorbita", Sonda::Adatta(&Mod_main::CalcolaCorrenteAssorbita)},
});
}  // namespace
