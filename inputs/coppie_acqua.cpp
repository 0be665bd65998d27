// The check of the pairs of water temperatures that belong together.
#include "common/codici.h"
#include "common/DatiLingua.h"
#include "common/SelezioneCorrente.h"
#include "common/number_format.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "inputs/condizioni.h"

namespace Mod_main {

namespace {

// A default of the limit record as the whole number that resets a box.
double Intero(const Condizioni::RigaLimiti& r, const char* colonna) {
    const Variant& v = r[colonna];
    return v.IsNull() ? 0.0 : FormatoNumeri::ArrotondaPari(v.AsDouble());
}

struct Coppia {
    const char* prima;    // inlet (or water) box
    const char* seconda;  // outlet (or air) box
    int messaggio;        // string number of the message
    double reset1, reset2;
    bool (*errata)(double primo, double secondo);
};

}  // namespace

bool ControlloTemperatureAcqua(Ui::Modulo& Modulo, const std::string& IdFamiglia) {
    const std::string titolo = Stringa(220);
    auto r = Condizioni::LimitiFamiglia(IdFamiglia);
    if (!r) return true;
    // Each pair is put back to its own defaults, so that a reset never breaks
    // the rule it enforces; in mode "ACS" the user's hot water is 45 / 50.
    bool acs = SelezioneCorrente.ModoFunzionamento == Codici::Modo::ACS;
    const Coppia coppie[] = {
        {"txtUtTw1C", "txtUtTw2C", 221, Intero(*r, "txtUtTw1C_def"), Intero(*r, "txtUtTw2C_def"),
         [](double in, double out) { return out >= in; }},
        {"txtDsTw1C", "txtDsTw2C", 221, Intero(*r, "txtDsTw1C_def"), Intero(*r, "txtDsTw2C_def"),
         [](double in, double out) { return out <= in; }},
        {"txtUtTw1H", "txtUtTw2H", 222, acs ? 45.0 : Intero(*r, "txtUtTw1H_def"),
         acs ? 50.0 : Intero(*r, "txtUtTw2H_def"), [](double in, double out) { return out <= in; }},
        {"txtDsTw1H", "txtDsTw2H", 222, Intero(*r, "txtDsTw1H_def"), Intero(*r, "txtDsTw2H_def"),
         [](double in, double out) { return out >= in; }},
        {"txtTwifc", "txtTaiFc", 245, Intero(*r, "txtTwifc_def"), Intero(*r, "txtTaiFc_def"),
         [](double acqua, double aria) { return aria >= acqua; }},
    };
    bool accettate = true;
    for (const Coppia& c : coppie) {
        Ui::Controllo& a = Modulo(c.prima);
        Ui::Controllo& b = Modulo(c.seconda);
        if (!a.Visible() || !b.Visible()) continue;
        if (!c.errata(Condizioni::LeggiCasella(a.Text()), Condizioni::LeggiCasella(b.Text()))) continue;
        Ui::Finestre().MsgBox(Stringa(c.messaggio), Ui::vbOKOnly | Ui::vbExclamation, titolo);
        a.SetText(FormatoNumeri::TestoDouble(c.reset1));
        b.SetText(FormatoNumeri::TestoDouble(c.reset2));
        accettate = false;
    }
    return accettate;
}

}  // namespace Mod_main
