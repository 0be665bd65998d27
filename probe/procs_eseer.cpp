// The seasonal-efficiency module reachable from the probe. The record of
// LeggiComponentiCompressore is named as quoted text, "ComponentiCompr1" to
// "ComponentiCompr4"; the solver variants take the arguments of
// probe/solver_args.h.
#include <string>

#include "common/ComponentiCompressore.h"
#include "probe/procedures.h"
#include "probe/solver_args.h"
#include "solvers/calcolo_eseer.h"

namespace {

using Sonda::Argomento;
using Sonda::ArgomentiSolutore::Conta;
using Sonda::ArgomentiSolutore::DueModelli;
using Sonda::ArgomentiSolutore::UnModello;

// Takes two texts: the id, then the record name. The name is compared with "ComponentiCompr"
// followed by k+1. For example, "ComponentiCompr3" matches at k=2 and selects righe[2], which is
// ComponentiCompr3. Any other name throws. The reader's return value is formatted by Risultato.
std::string LeggiComponenti(std::vector<Argomento>& a) {
    Conta(a, 2);
    const std::string id = Sonda::detail::TestoDi(a[0]);
    const std::string nome = Sonda::detail::TestoDi(a[1]);
    // The order here must follow the numbers in the names, since index k stands for
    // "ComponentiCompr" + (k+1).
    TComponentiCompressore* righe[] = {&ComponentiCompr1, &ComponentiCompr2, &ComponentiCompr3,
                                       &ComponentiCompr4};
    for (int k = 0; k < 4; ++k)
        if (nome == "ComponentiCompr" + std::to_string(k + 1))
            return Sonda::detail::Risultato(Calcolo_ESEER::LeggiComponentiCompressore(id, *righe[k]));
    throw Sonda::ErroreArgomento("a record is expected, as \"ComponentiCompr1\"");
}

// CHILLER_ESEER takes the twelve-argument list of UnModello, and the two A variants take the
// eighteen of DueModelli. Every other entry maps its arguments through Adatta.
Sonda::Registrazione r({
    {"Calcolo_ESEER.CalcolaESEER", Sonda::Adatta(&Calcolo_ESEER::CalcolaESEER)},
    {"Calcolo_ESEER.EER_PienoCarico", Sonda::Adatta(&Calcolo_ESEER::EER_PienoCarico)},
    {"Calcolo_ESEER.EER_CaricoParziale", Sonda::Adatta(&Calcolo_ESEER::EER_CaricoParziale)},
    {"Calcolo_ESEER.EERPunto", Sonda::Adatta(&Calcolo_ESEER::EERPunto)},
    {"Calcolo_ESEER.Pesatura", Sonda::Adatta(&Calcolo_ESEER::Pesatura)},
    {"Calcolo_ESEER.LeggiComponentiCompressori", Sonda::Adatta(&Calcolo_ESEER::LeggiComponentiCompressori)},
    {"Calcolo_ESEER.LeggiComponentiCompressore", &LeggiComponenti},
    {"Calcolo_ESEER.GradiniCompressore", Sonda::Adatta(&Calcolo_ESEER::GradiniCompressore)},
    {"Calcolo_ESEER.ImpostaGradino", Sonda::Adatta(&Calcolo_ESEER::ImpostaGradino)},
    {"Calcolo_ESEER.CalcoloMacchina_ESEER", Sonda::Adatta(&Calcolo_ESEER::CalcoloMacchina_ESEER)},
    {"Calcolo_ESEER.CHILLER_ESEER", &UnModello<&Calcolo_ESEER::CHILLER_ESEER>},
    {"Calcolo_ESEER.CHILLER_A_ESEER", &DueModelli<&Calcolo_ESEER::CHILLER_A_ESEER>},
    {"Calcolo_ESEER.CHILLER_A2_ESEER", &DueModelli<&Calcolo_ESEER::CHILLER_A2_ESEER>},
    {"Calcolo_ESEER.EvaporatorePiastre_ESEER", Sonda::Adatta(&Calcolo_ESEER::EvaporatorePiastre_ESEER)},
});

}  // namespace
