#pragma once
// The main window gone through as a user goes through it: every machine type
// shown, every version enabled, every family of the list, every mode enabled.
#include <functional>
#include <string>

#include "common/controlli.h"

namespace ProvaFamiglie {

// Runs `passo` with each mode of each family selected, given the family's
// list text and the mode's index.
inline void PerOgniModo(Ui::Modulo& f, const std::function<void(const std::string& famiglia, int modo)>& passo) {
    for (int tipo = 0; tipo < f.Conta("optTipoMac"); ++tipo) {
        if (!f("optTipoMac", tipo).Visible() || !f("optTipoMac", tipo).Enabled()) continue;
        f("optTipoMac", tipo).Premi();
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
}

}  // namespace ProvaFamiglie
