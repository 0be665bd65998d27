// The results window's "&Excel": the workbook export of the family.
#include "common/controlli.h"
#include "common/messaggi.h"
#include "common/windows_interface.h"
#include "print/stampa.h"
#include "selection/selezione.h"
#include "spreadsheet/esportazione.h"

namespace frmDettaglio {

void cmdExcel_Click() {
    // Nothing re-enters the export: the windows repaint, the user's input
    // waits; the frequency check sees the button pressed.
    Esportazione::InCorso inCorso;
    Ui::InputSospeso input;
    Stampa::EseguiComando(Ui::Forms("frmDettaglio")("cmdExcel"), Messaggi::EsportazioneInterrotta,
                          [] { Mod_main::EsportaExcel(); });
}

}  // namespace frmDettaglio
