#pragma once
// How a dispatcher ends a model's calculation: a solver that could not go on
// (it answers false: "006" logged already), a run-time error outside the
// solvers (logged here as "006" under the dispatcher's name), and an
// arrangement that no branch of the dispatcher computes.
#include <string>

#include "common/RisultatiUnita.h"
#include "common/runtime.h"
#include "components/calcolo_interrotto.h"
#include "data/error_log.h"

namespace Mod_main::Esito {

// The answer of Scheletro::Esegui: false ends the model's calculation (the
// solver has logged why).
inline void Solutore(bool completato) {
    if (!completato) throw CalcoloInterrotto{};
}

// Runs the body of a dispatcher. A failure already reported ends the model's
// calculation silently; any other run-time error is logged as "006" under
// the dispatcher's name. The run goes on with the next model either way.
template <class F>
void Protetto(const char* nome, F&& corpo) {
    try {
        corpo();
    } catch (const CalcoloInterrotto&) {
        // reported by the model or the solver where it happened
    } catch (const Rt::Error& e) {
        ErroreCalcolo(nome, e);
    }
}

// The figures of one part of the unit (a pair of circuits, a half, one of two
// models), kept while the other part is solved and then added to it.
struct Parziale {
    Single Pot_frig, Pot_ass, Pot_term, Corrente_compr;

    // The part as RisultatiUnita holds it.
    static Parziale Attuale() {
        const auto& r = RisultatiUnita;
        return {r.Pot_frig, r.Pot_ass, r.Pot_term, r.Corrente_compr};
    }
    // The same with its heat rejected taken as Pot_frig + 0.95 Pot_ass.
    static Parziale ConTermica() {
        const auto& r = RisultatiUnita;
        return {r.Pot_frig, r.Pot_ass, r.Pot_frig + 0.95 * r.Pot_ass, r.Corrente_compr};
    }
    // Adds the part to the other one in RisultatiUnita, every figure as it
    // stands.
    void Aggiungi() const {
        auto& r = RisultatiUnita;
        r.Pot_frig = r.Pot_frig + Pot_frig;
        r.Pot_ass = r.Pot_ass + Pot_ass;
        r.Pot_term = r.Pot_term + Pot_term;
        r.Corrente_compr = r.Corrente_compr + Corrente_compr;
    }
    // The same with the other part's heat rejected taken as Pot_frig + 0.95
    // Pot_ass (the part kept from ConTermica).
    void AggiungiConTermica() const {
        auto& r = RisultatiUnita;
        r.Pot_term = (r.Pot_frig + 0.95 * r.Pot_ass) + Pot_term;
        r.Pot_frig = r.Pot_frig + Pot_frig;
        r.Pot_ass = r.Pot_ass + Pot_ass;
        r.Corrente_compr = r.Corrente_compr + Corrente_compr;
    }
};

// A model that no branch computes: its results are 0, it is logged as "006"
// under the dispatcher's name and its calculation ends, so that it is shown
// as failed and never with the figures of the model computed before it.
[[noreturn]] void NessunRamo(const char* nome, const std::string& dettaglio);

}  // namespace Mod_main::Esito
