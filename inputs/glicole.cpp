// The minimum glycol that the decisive temperature of a circuit requires.
#include <vector>

#include "common/codici.h"
#include "common/CondizioniBatteriaAcqua.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiLingua.h"
#include "common/SelezioneCorrente.h"
#include "common/ValoriModo.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "inputs/condizioni.h"
#include "inputs/valori_modo.h"

namespace Mod_main {

namespace {

enum class Scala { Acqua, Aria };

// Each band includes its upper bound and excludes its lower one.
int MinimoGlicole(Scala s, double t) {
    if (s == Scala::Aria) {
        if (t <= -18) return 40;
        if (t <= -12.5) return 30;
        if (t <= -9.5) return 25;
        if (t <= -6.5) return 20;
        if (t <= -4) return 15;
        if (t <= -1.5) return 10;
        return 0;
    }
    if (t <= -15) return 40;
    if (t <= -10) return 30;
    if (t <= -5) return 25;
    if (t <= -1) return 15;
    if (t <= 2) return 10;
    return 0;
}

std::string Messaggio(int nn) {
    return Stringa(73) + " " + std::to_string(nn) + "% ";
}

struct Regola {
    Scala scala;
    double temperatura;
    bool sorgente;  // false: the user-side box (txtUtGlic), true: the source-side box (txtdsGlic)
};

// The ladders that apply to a machine type in a mode, in the order of evaluation.
std::vector<Regola> Regole(const std::string& tipo, const std::string& modo) {
    double ev = CondizioniCalcolo.Tw_out_ev, cn = CondizioniCalcolo.Tw_out_cn;
    auto uno = [&](const char* a, const char* b) { return tipo == a || tipo == b; };
    if (modo == Codici::Modo::Freecool) return {{Scala::Aria, CondizioniBatteriaAcqua.Tsa_batt, false}};
    if (uno("PA", "AW")) {
        if (modo == Codici::Modo::Raffreddamento) return {{Scala::Acqua, ev, false}};
        if (modo == Codici::Modo::Riscaldamento) return {{Scala::Acqua, cn, false}};
    }
    if (uno("PW", "WW")) {
        if (modo == Codici::Modo::Raffreddamento) return {{Scala::Acqua, ev, false}, {Scala::Acqua, cn, true}};
        if (modo == Codici::Modo::Riscaldamento) return {{Scala::Acqua, cn, false}, {Scala::Acqua, ev, true}};
    }
    if (uno("PW", "PA") && (modo == Codici::Modo::RaffreddamentoRiscaldamento || modo == Codici::Modo::RaffreddamentoACS))
        return {{Scala::Acqua, ev, false}, {Scala::Acqua, cn, true}};
    if (tipo == Codici::Tipo::PA && modo == Codici::Modo::ACS) return {{Scala::Acqua, cn, false}};
    if (tipo == Codici::Tipo::PW && modo == Codici::Modo::ACS) return {{Scala::Acqua, cn, false}, {Scala::Acqua, ev, true}};
    return {};
}

}  // namespace

void ControlloGlicole(Ui::Modulo& Modulo) {
    // A box in use: enabled on the main window; shown on the detail window,
    // which keeps its boxes enabled and hides those of other modes.
    const bool dettaglio = &Modulo == Ui::FormSeEsiste("frmDettaglio1");
    for (const Regola& r : Regole(SelezioneCorrente.TipoMacchina, SelezioneCorrente.ModoFunzionamento)) {
        int nn = MinimoGlicole(r.scala, r.temperatura);
        if (nn == 0) continue;
        Ui::Controllo& box = Modulo(r.sorgente ? "txtdsGlic" : "txtUtGlic");
        // Only a box that is in use and below the minimum is raised; a box
        // already above it keeps its value.
        const bool inUso = dettaglio ? box.Visible() : box.Enabled();
        if (!inUso || Condizioni::LeggiCasella(box.Text()) >= nn) continue;
        Ui::Finestre().MsgBox(Messaggio(nn), Ui::vbOKOnly, "");
        box.SetText(std::to_string(nn));
    }
}

void ControlloGlicoleValori(std::string& Modo) {
    for (const Regola& r : Regole(SelezioneCorrente.TipoMacchina, Modo)) {
        int nn = MinimoGlicole(r.scala, r.temperatura);
        if (nn == 0) continue;
        // The slot that the window's box stands for in this mode and version.
        double* slot = MemoriaModi::SlotGlicole(Modo, r.sorgente);
        if (!slot || *slot >= nn) continue;
        Ui::Finestre().MsgBox(Messaggio(nn), Ui::vbOKOnly, "");
        *slot = nn;
    }
}

}  // namespace Mod_main
