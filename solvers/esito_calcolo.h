#pragma once
// How a dispatcher ends a model's calculation: a solver that could not go on
// (it answers false: "006" logged already), a run-time error outside the
// solvers (logged here as "006" under the dispatcher's name), and an
// arrangement that no branch of the dispatcher computes.
#include <string>

#include "common/runtime.h"
#include "components/calcolo_interrotto.h"
#include "data/error_log.h"

namespace Mod_main::Esito {

// Thrown to end the model's calculation after its failure has been logged.
struct ModelloInterrotto {};

// The answer of Scheletro::Esegui: false ends the model's calculation.
inline void Solutore(bool completato) {
    if (!completato) throw ModelloInterrotto{};
}

// Runs the body of a dispatcher. A failure already reported ends the model's
// calculation silently; any other run-time error is logged as "006" under
// the dispatcher's name. The run goes on with the next model either way.
template <class F>
void Protetto(const char* nome, F&& corpo) {
    try {
        corpo();
    } catch (const ModelloInterrotto&) {
        // the solver has logged why
    } catch (const CalcoloInterrotto&) {
        // reported by the model where it happened
    } catch (const Rt::Error& e) {
        ErroreCalcolo(nome, e);
    }
}

// A model that no branch computes: its results are 0, it is logged as "006"
// under the dispatcher's name and its calculation ends, so that it is shown
// as failed and never with the figures of the model computed before it.
[[noreturn]] void NessunRamo(const char* nome, const std::string& dettaglio);

}  // namespace Mod_main::Esito
