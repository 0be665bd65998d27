/*
 * Zeroes the unit's results, logs the failure under the dispatcher's name, then throws
 * CalcoloInterrotto to end the model.
 */
#include "solvers/esito_calcolo.h"

#include "common/RisultatiUnita.h"

namespace Mod_main::Esito {

void NessunRamo(const char* nome, const std::string& dettaglio) {
    auto& r = RisultatiUnita;
    r.Pot_frig = 0;
    r.Pot_ass = 0;
    r.Pot_term = 0;
    r.Pot_ass_input = 0;
    r.Corrente_compr = 0;
    ErroreCalcolo(nome, dettaglio);
    throw CalcoloInterrotto{};
}

}  // namespace Mod_main::Esito
