// The close-control solvers, dispatchers and correction factors reachable
// from the probe; the solvers take the arguments of probe/solver_args.h.
#include "probe/procedures.h"
#include "probe/solver_args.h"
#include "solvers/calcola_close_control.h"
#include "solvers/close_control.h"

namespace {

using Sonda::ArgomentiSolutore::UnModello;

Sonda::Registrazione r({
    {"Mod_main.ACQUAARIA", &UnModello<&Mod_main::ACQUAARIA>},
    {"Mod_main.ARIAARIA", &UnModello<&Mod_main::ARIAARIA>},
    {"Mod_main.MOTOEVAPORANTI", &UnModello<&Mod_main::MOTOEVAPORANTI>},
    {"Mod_main.CalcolaAriaAria", Sonda::Adatta(&Mod_main::CalcolaAriaAria)},
    {"Mod_main.CalcolaAcquaAria", Sonda::Adatta(&Mod_main::CalcolaAcquaAria)},
    {"Mod_main.CalcolaAcquaRefrigerata", Sonda::Adatta(&Mod_main::CalcolaAcquaRefrigerata)},
    {"Mod_main.LeggiCoeffCCAC", Sonda::Adatta(&Mod_main::LeggiCoeffCCAC)},
});

}  // namespace
