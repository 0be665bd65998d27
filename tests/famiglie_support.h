#pragma once
// The main window gone through as a user goes through it: every machine type
// shown, every version enabled, every family of the list, every mode enabled.
#include <functional>
#include <string>

#include "common/controlli.h"

namespace ProvaFamiglie {

using Passo = std::function<void(const std::string& famiglia, int modo)>;

// Runs `passo` with each mode of each family of the machine type of option
// `tipo` selected, given the family's list text and the mode's index. The
// type is chosen by a click on its option when shown, or is the one a
// close-control brand chose at start-up (its option hidden); nothing
// otherwise.
inline void PerOgniModoDelTipo(Ui::Modulo& f, int tipo, const Passo& passo) {
    auto& opzione = f("optTipoMac", tipo);
    if (opzione.Visible() && opzione.Enabled())
        opzione.Premi();
    else if (!opzione.Value())
        return;
    for (int versione = 0; versione < f.Conta("optTipoVer"); ++versione) {
        if (!f("optTipoVer", versione).Enabled()) continue;
        f("optTipoVer", versione).Premi();
        for (int i = 0; i < f("lstFam").ListCount(); ++i) {
            f("lstFam").SceltaUtente(i);
            const std::string descrizione = f("lstFam").List(i);
            for (int modo = 0; modo < f.Conta("optModo"); ++modo) {
                if (!f("optModo", modo).Enabled()) continue;
                f("optModo", modo).Premi();
                passo(descrizione, modo);
            }
        }
    }
}

// The same for every machine type whose option is shown.
inline void PerOgniModo(Ui::Modulo& f, const Passo& passo) {
    for (int tipo = 0; tipo < f.Conta("optTipoMac"); ++tipo)
        if (f("optTipoMac", tipo).Visible() && f("optTipoMac", tipo).Enabled()) PerOgniModoDelTipo(f, tipo, passo);
}

}  // namespace ProvaFamiglie
