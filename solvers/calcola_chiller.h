#pragma once
// The dispatchers of the air-cooled water chillers in cooling (and in free
// cooling, before the free-cooling coil). The caller has read the family and
// machine records and the refrigerant tables and written the conditions; the
// dispatcher reads the component records the machine record points to, runs
// the solver of the unit's arrangement, checks the compressor envelope,
// applies the catalogue correction coefficients and computes the evaporator
// water side. The argument, the model name, is not read: the model is the one
// whose record is loaded.
//
// Changed in place (the machine reader restores them): N_compressori and
// NumCondensatoriCircuito (halved for two evaporators), Num_Evaporatori,
// Portata_aria_cn.
#include <functional>
#include <string>

#include "common/DatiCompressore.h"
#include "common/types.h"

namespace Mod_main {

// What a copy of the air-cooled dispatcher (the seasonal-efficiency
// calculation) chooses for its branches: the solver of one compressor model
// (run with the members of a compressor record), the two-model solver (for
// the second pair of a four-circuit unit when asked), and whether a unit
// split over two evaporators is put back together at the end (two
// evaporators, the air flow doubled back). Each solver answers false when the
// calculation could not go on.
struct RamiChillerVariante {
    std::function<bool(const TDatiCompressore& compressore, Single& piastre)> UnModello;
    std::function<bool(bool secondaCoppia, Single& piastre)> DueModelli;
    bool RiunisceDueEvaporatori = true;
};

// The four branches of CalcolaChiller, in their order: the component
// records, the solvers, the envelope checks and the sums of the pairs or
// halves. False when a solver ended the model's calculation (its failure is
// logged); a run-time error of a reader or of the envelope check goes to the
// caller.
bool RamiChiller(const RamiChillerVariante& variante);

// Every air-cooled chiller family. Four tests, in this order, each branch
// that applies runs: one compressor model; four circuits (two pairs, each
// with its own evaporator, condenser and two compressor models); two
// evaporators each with its own compressor model (solved as two halves);
// one evaporator with two compressor models.
void CalcolaChiller(const std::string& Macchina);

// The screw-compressor families: a shell-and-tube evaporator ("FASCIO") or a
// plate evaporator, finned-coil condensers, one compressor model. A plate
// model with a second compressor model is not computed: its results are set
// to 0 and the model is reported as failed ("006").
void CalcolaChillerVite(const std::string& Macchina);

}  // namespace Mod_main
