// The detail window's print run.
#include "common/ElencoFamiglie.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoForm.h"
#include "common/causa.h"
#include "common/codici.h"
#include "common/controlli.h"
#include "common/messaggi.h"
#include "common/runtime.h"
#include "common/segnali.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "data/db.h"
#include "inputs/condizioni.h"
#include "print/stampa.h"
#include "shell/shell.h"

namespace Stampa {

namespace {

// What a command changes and puts back on every way out.
class Ripristino {
  public:
    explicit Ripristino(Ui::Controllo& pulsante) : pulsante_(pulsante) {
        pulsante_.SetEnabled(false);
        StatoForm.ModoSalvato = SelezioneCorrente.ModoFunzionamento;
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

}  // namespace

bool EseguiComando(Ui::Controllo& pulsante, int interrotta, const std::function<void()>& corpo) {
    Ripristino ripristino(pulsante);
    std::string testo;
    try {
        corpo();
        return true;
    } catch (const Segnali::Interrotto&) {
        // The program is ending: no message holds it.
        return false;
    } catch (const Rt::Error& e) {
        testo = Messaggi::Testo(interrotta) + ": " + e.Description;
    } catch (...) {
        testo = Causa::Messaggio(Causa::Corrente(), interrotta);
    }
    Ui::Finestre().SetMousePointer(Ui::vbDefault);
    Ui::Finestre().MsgBox(testo, Ui::vbExclamation, Mod_main::TitoloApplicazione);
    return false;
}

}  // namespace Stampa

namespace frmDettaglio1 {

void cmdStampa_Click() {
    auto& f = Ui::Forms("frmDettaglio1");
    // The report computes what the boxes hold, checked as "Ricalcola" checks
    // them: the box still holding the focus completes its own check, then the
    // water pairs; a refused pair stops the run with its message.
    if (Ui::Controllo* attivo = f.ControlloAttivo()) attivo->PerdeFuoco();
    if (!Mod_main::ControlloTemperatureAcqua(f, SelezioneCorrente.IdFamiglia)) return;
    // The run counts as in progress until the print-data dialog is closed.
    Stampa::InCorso inCorso;
    const bool scritte = Stampa::EseguiComando(f("cmdStampa"), Messaggi::StampaInterrotta, [&f] {
        // The report describes what the screen shows for the displayed mode.
        Mod_main::SalvaValoriModo(f, SelezioneCorrente.ModoFunzionamento);
        const std::string modello = f("lblModello").Caption();
        // One run: the engineering database read in one transaction, the
        // error log on one print connection.
        Connessioni::Corsa corsa;
        // Each mode is made current while it is rated, then the user's is
        // back. An end asked meanwhile stops the run before the next mode.
        for (int i = 0; i < Codici::NumModi; ++i) {
            if (ElencoFamiglie.ModiAbilitati(i) == 0) continue;
            Segnali::FermaSeChiesta();
            Mod_main::RicalcolaStampa(modello, Codici::Modi[i]);
        }
        Segnali::FermaSeChiesta();
    });
    // The report is built from the print-data dialog, only over complete tables.
    if (scritte) Ui::Forms("frmDatiStampa").MostraModale();
}

}  // namespace frmDettaglio1
