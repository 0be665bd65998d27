#pragma once
// The calculation cases of the detail recompute: for a machine type and mode,
// the condition boxes read and the members they go to, the fixed values, the
// glycol check and the glycol boxes read after it, the dispatcher, and the
// steps before and after it. One table, applied by one interpreter.
#include <functional>
#include <string>
#include <vector>

#include "common/types.h"

namespace Dettaglio {

struct Lettura {
    const char* casella;  // the box, by name
    Single* membro;       // where its number goes
};
struct Fisso {
    Single* membro;
    double valore;
};
struct CasoDettaglio {
    std::vector<const char*> tipi;
    std::vector<const char*> modi;  // empty: every mode
    std::vector<Lettura> caselle;
    std::vector<Fisso> fissi;
    bool controlloGlicole = false;
    std::vector<Lettura> glicoli;  // read after the glycol check
    std::function<std::string()> dispatcher;
    bool freecooling = false;  // the free-cooling coils after the dispatcher
    std::function<void()> prima, dopo;
};

// The rows, in the order they are looked up.
const std::vector<CasoDettaglio>& CasiDettaglio();
// The row of a machine type and mode, nullptr when none covers the pair.
const CasoDettaglio* CasoDi(const std::string& TipoMacchina, const std::string& Modo);

// Where the conditions come from: the number of a box, by name.
using Fonte = std::function<double(const char* casella)>;
// Applies a row to the model: boxes, fixed values, glycol check, glycol
// boxes, the step before, the rating (machine record, refrigerant tables,
// dispatcher, free-cooling coils) and the step after.
void ApplicaCaso(const CasoDettaglio& caso, const Fonte& fonte, const std::string& Modello);

}  // namespace Dettaglio
