// The unit solvers and dispatchers reachable from the probe, with the
// arguments of probe/solver_args.h.
#include "probe/procedures.h"
#include "probe/solver_args.h"
#include "solvers/calcola_chiller.h"
#include "solvers/chiller.h"

namespace {

using Sonda::ArgomentiSolutore::DueModelli;
using Sonda::ArgomentiSolutore::UnModello;

Sonda::Registrazione r({
    {"Mod_main.CHILLER", &UnModello<&Mod_main::CHILLER>},
    {"Mod_main.VITE", &UnModello<&Mod_main::VITE>},
    {"Mod_main.CHILLER_A", &DueModelli<&Mod_main::CHILLER_A>},
    {"Mod_main.CHILLER_A2", &DueModelli<&Mod_main::CHILLER_A2>},
    {"Mod_main.CalcolaChiller", Sonda::Adatta(&Mod_main::CalcolaChiller)},
    {"Mod_main.CalcolaChillerVite", Sonda::Adatta(&Mod_main::CalcolaChillerVite)},
});

}  // namespace
