// The minimum glycol that the decisive temperature of a circuit requires.
#include <algorithm>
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

// The ladders that apply to a machine type in a mode, in the order of
// evaluation: in free cooling the coil's air decides the user's glycol;
// otherwise a unit making water checks its user circuit (the condenser's
// water when the mode heats, else the evaporator's) and, where the source
// side holds water (a water-source unit, or the recovery circuit of a
// combined mode), the other exchanger's. The modes of the multi-purpose
// units check only those.
std::vector<Regola> Regole(const std::string& tipo, const std::string& modo) {
    const Codici::FattiTipo& t = Codici::FattiDelTipo(tipo);
    const Codici::FattiModo& m = Codici::FattiDelModo(modo);
    if (m.freecooling) return {{Scala::Aria, CondizioniBatteriaAcqua.Tsa_batt, false}};
    if (!Codici::ModoDi(modo) || (m.polivalente && !t.polivalente)) return {};
    // A chilled-water unit's coil takes its water at the colder temperature
    // of the pair, whichever box holds it (the coil's water enters there); it
    // only cools.
    if (t.genere == Codici::Genere::AcquaRefrigerata) {
        if (m.riscaldamento || m.polivalente) return {};
        const auto& b = CondizioniBatteriaAcqua;
        return {{Scala::Acqua, std::min(double(b.Tw_in_batt), double(b.Tw_out_batt)), false}};
    }
    const bool acqua = t.genere == Codici::Genere::AriaAcqua || t.genere == Codici::Genere::AcquaAcqua;
    if (!acqua) return {};
    const double ev = CondizioniCalcolo.Tw_out_ev, cn = CondizioniCalcolo.Tw_out_cn;
    std::vector<Regola> r = {{Scala::Acqua, m.riscaldamento ? cn : ev, false}};
    if (t.genere == Codici::Genere::AcquaAcqua || m.combinato)
        r.push_back({Scala::Acqua, m.riscaldamento ? ev : cn, true});
    return r;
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
