#pragma once
// The calculation cases of the detail recompute: for a machine type and mode,
// the condition boxes of the detail window read and the members they go to,
// the fixed values, the glycol check and the glycol boxes read after it, the
// dispatcher and the steps before and after it. One table, applied by the
// interpreter of the calculation cases.
#include <string>

#include "solvers/casi_calcolo.h"

namespace Dettaglio {

// The rows, in the order they are looked up.
const CasiCalcolo::Tabella& CasiDettaglio();

// The detail window's boxes, every one (glycol and frequency included) read
// as the number it shows in the regional format.
class CaselleDettaglio : public CasiCalcolo::CaselleFinestra {
  public:
    using CaselleFinestra::CaselleFinestra;
    double Glicole(const std::string& slot) override;
    double Frequenza() override;
};

// The rating of the detail recompute without its windows: the free-cooling
// coil's conditions of a free-cooling version (whatever the mode), then the
// model's rating in the current mode through CasiDettaglio(), the conditions
// read from `fonte`. A run-time or database error on the way (a box the
// source cannot read) is logged as "006" under "CalcolaModello" and fails
// the model.
Mod_main::EsitoModello ValutaDalleCaselle(const std::string& modello, CasiCalcolo::Sorgente& fonte);

}  // namespace Dettaglio
