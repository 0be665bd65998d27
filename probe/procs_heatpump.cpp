// The water-to-water, heat-pump and combined-mode solvers and dispatchers
// reachable from the probe. The curve matrices of the solvers are passed by
// name as quoted text, "Compressore1.PtFr" ... "Compressore2.PolInt"; the
// other arguments as numbers or members.
#include <string>

#include "common/DatiCompressore.h"
#include "probe/procedures.h"
#include "solvers/acquaacqua.h"
#include "solvers/calcola_acquaacqua.h"
#include "solvers/calcola_pompa_di_calore.h"
#include "solvers/pompadical.h"

namespace Sonda::detail {

// A curve matrix of Compressore1 or Compressore2, named as "Compressore1.PtFr".
template <>
struct Parametro<const Mod_main::MatriceCompressore&> {
    const Mod_main::MatriceCompressore& m;
    explicit Parametro(Argomento& a) : m(Sonda::MatriceCompressore(a)) {}
    const Mod_main::MatriceCompressore& get() { return m; }
};

}  // namespace Sonda::detail

namespace {

Sonda::Registrazione r({
    {"Mod_main.ACQUAACQUA", Sonda::Adatta(&Mod_main::ACQUAACQUA)},
    {"Mod_main.ACQUAACQUA_A", Sonda::Adatta(&Mod_main::ACQUAACQUA_A)},
    {"Mod_main.POMPADICAL", Sonda::Adatta(&Mod_main::POMPADICAL)},
    {"Mod_main.POMPADICAL_A", Sonda::Adatta(&Mod_main::POMPADICAL_A)},
    {"Mod_main.CalcolaAcquaAcqua", Sonda::Adatta(&Mod_main::CalcolaAcquaAcqua)},
    {"Mod_main.CalcolaAcquaAcquaACS", Sonda::Adatta(&Mod_main::CalcolaAcquaAcquaACS)},
    {"Mod_main.CalcolaModoCombinato", Sonda::Adatta(&Mod_main::CalcolaModoCombinato)},
    {"Mod_main.CalcolaPompaDiCalore", Sonda::Adatta(&Mod_main::CalcolaPompaDiCalore)},
    {"Mod_main.CalcolaAriaAcquaACS", Sonda::Adatta(&Mod_main::CalcolaAriaAcquaACS)},
});

}  // namespace
