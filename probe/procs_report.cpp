// The report print run reachable from the probe: the print conditions (also
// with the values of a window's boxes, as a close-control unit's are read),
// the report recompute of one mode, the report table writer (its tables then
// read with any SQLite client) and the detail window's whole print run. The
// recompute writes its table only while StatoStampa.StampaInCorso is -1.
#include "common/controlli.h"
#include "print/stampa.h"
#include "probe/procedures.h"

namespace {

// The window by its name; "" for the per-mode store.
void ImpostaCondizioniStampa(const std::string& tipo, const std::string& modo, const std::string& finestra) {
    Stampa::ImpostaCondizioniStampa(tipo, modo, finestra.empty() ? nullptr : &Ui::Forms(finestra));
}

Sonda::Registrazione r({
    {"Mod_main.ImpostaDatiStampa", Sonda::Adatta(&Mod_main::ImpostaDatiStampa)},
    {"Stampa.ImpostaCondizioniStampa", Sonda::Adatta(&ImpostaCondizioniStampa)},
    {"Mod_main.ImpostaDatiStampaXL", Sonda::Adatta(&Mod_main::ImpostaDatiStampaXL)},
    {"Mod_main.ScriviTOutput", Sonda::Adatta(&Mod_main::ScriviTOutput)},
    {"Mod_main.RicalcolaStampa", Sonda::Adatta(&Mod_main::RicalcolaStampa)},
    {"frmDettaglio1.cmdStampa_Click", Sonda::Adatta(&frmDettaglio1::cmdStampa_Click)},
});

}  // namespace
