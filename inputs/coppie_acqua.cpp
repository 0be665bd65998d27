// The check of the pairs of water temperatures that belong together.
#include "common/codici.h"
#include "common/DatiLingua.h"
#include "common/SelezioneCorrente.h"
#include "common/number_format.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "inputs/condizioni.h"

namespace Condizioni {

const std::vector<CoppiaCaselle>& CoppieCaselle() {
    // Each pair is put back to its own defaults, so that a reset never breaks
    // the rule it enforces.
    static const std::vector<CoppiaCaselle> coppie = {
        {"txtUtTw1C", "txtUtTw2C", 221, StringaAcquaSenzaSaltoRaffreddamento, "txtUtTw1C_def", "txtUtTw2C_def",
         [](double in, double out) { return out >= in; }},
        {"txtDsTw1C", "txtDsTw2C", 221, StringaAcquaSenzaSaltoRaffreddamento, "txtDsTw1C_def", "txtDsTw2C_def",
         [](double in, double out) { return out <= in; }},
        {"txtUtTw1H", "txtUtTw2H", 222, StringaAcquaSenzaSaltoRiscaldamento, "txtUtTw1H_def", "txtUtTw2H_def",
         [](double in, double out) { return out <= in; }, true},
        {"txtDsTw1H", "txtDsTw2H", 222, StringaAcquaSenzaSaltoRiscaldamento, "txtDsTw1H_def", "txtDsTw2H_def",
         [](double in, double out) { return out >= in; }},
        // Air as warm as the water: the free-cooling coil reports its own
        // cause where it is rated.
        {"txtTwifc", "txtTaiFc", 245, 0, "txtTwifc_def", "txtTaiFc_def",
         [](double acqua, double aria) { return aria >= acqua; }},
    };
    return coppie;
}

}  // namespace Condizioni

namespace Mod_main {

namespace {

// A default of the limit record as the whole number that resets a box.
double Intero(const Condizioni::RigaLimiti& r, const char* colonna) {
    const Variant& v = r[colonna];
    return v.IsNull() ? 0.0 : FormatoNumeri::ArrotondaPari(v.AsDouble());
}

}  // namespace

bool ControlloTemperatureAcqua(Ui::Modulo& Modulo, const std::string& IdFamiglia) {
    const std::string titolo = Stringa(220);
    auto r = Condizioni::LimitiFamiglia(IdFamiglia);
    if (!r) return true;
    const bool acs = SelezioneCorrente.ModoFunzionamento == Codici::Modo::ACS;
    bool accettate = true;
    for (const Condizioni::CoppiaCaselle& c : Condizioni::CoppieCaselle()) {
        Ui::Controllo& a = Modulo(c.prima);
        Ui::Controllo& b = Modulo(c.seconda);
        if (!a.Visible() || !b.Visible()) continue;
        if (!c.errata(Condizioni::LeggiCasella(a.Text()), Condizioni::LeggiCasella(b.Text()))) continue;
        Ui::Finestre().MsgBox(Stringa(c.messaggio), Ui::vbOKOnly | Ui::vbExclamation, titolo);
        const bool acquaCalda = acs && c.acquaCaldaUtente;
        a.SetText(FormatoNumeri::TestoDouble(acquaCalda ? 45.0 : Intero(*r, c.default1)));
        b.SetText(FormatoNumeri::TestoDouble(acquaCalda ? 50.0 : Intero(*r, c.default2)));
        accettate = false;
    }
    return accettate;
}

}  // namespace Mod_main
