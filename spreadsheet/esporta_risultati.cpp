// The results window's "&Excel": the workbook export of the family.
#include "common/SelezioneCorrente.h"
#include "common/StatoForm.h"
#include "common/controlli.h"
#include "common/runtime.h"
#include "common/windows_interface.h"
#include "data/db.h"
#include "selection/selezione.h"
#include "shell/shell.h"
#include "spreadsheet/esportazione.h"

namespace frmDettaglio {

namespace {

// What the export changes and puts back on every way out: the user's mode,
// the button, the pointer.
class Ripristino {
  public:
    explicit Ripristino(Ui::Controllo& pulsante) : pulsante_(pulsante) {
        StatoForm.ModoSalvato = SelezioneCorrente.ModoFunzionamento;
        pulsante_.SetEnabled(false);
        Ui::Finestre().SetMousePointer(Ui::vbHourglass);
    }
    ~Ripristino() {
        SelezioneCorrente.ModoFunzionamento = StatoForm.ModoSalvato;
        pulsante_.SetEnabled(true);
        Ui::Finestre().SetMousePointer(Ui::vbDefault);
    }
    Ripristino(const Ripristino&) = delete;
    Ripristino& operator=(const Ripristino&) = delete;

  private:
    Ui::Controllo& pulsante_;
};

void Interrotta(const std::string& causa) {
    Ui::Finestre().SetMousePointer(Ui::vbDefault);
    Ui::Finestre().MsgBox("Esportazione interrotta: " + causa, Ui::vbExclamation, Mod_main::TitoloApplicazione);
}

}  // namespace

void cmdExcel_Click() {
    auto& f = Ui::Forms("frmDettaglio");
    // Nothing re-enters the export: the windows repaint, the user's input
    // waits; the frequency check sees the button pressed.
    Esportazione::InCorso inCorso;
    Ui::InputSospeso input;
    Ripristino ripristino(f("cmdExcel"));
    try {
        Mod_main::EsportaExcel();
    } catch (const Esportazione::Errore& e) {
        Interrotta(e.what());
    } catch (const Db::Error& e) {
        Interrotta(e.what());
    } catch (const Rt::Error& e) {
        Interrotta(e.Description);
    }
}

}  // namespace frmDettaglio
