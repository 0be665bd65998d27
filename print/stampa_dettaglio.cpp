// The detail window's print run.
#include <new>

#include "common/ElencoFamiglie.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoForm.h"
#include "common/causa.h"
#include "common/codici.h"
#include "common/controlli.h"
#include "common/posa.h"
#include "common/runtime.h"
#include "common/segnali.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "data/causa_database.h"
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

bool EseguiComando(Ui::Controllo& pulsante, const std::string& interrotta, const std::function<void()>& corpo) {
    Ripristino ripristino(pulsante);
    auto comeSta = [](const std::string& testo) {
        Ui::Finestre().SetMousePointer(Ui::vbDefault);
        Ui::Finestre().MsgBox(testo, Ui::vbExclamation, Mod_main::TitoloApplicazione);
    };
    auto messaggio = [&](const std::string& causa) { comeSta(interrotta + ": " + causa); };
    try {
        corpo();
        return true;
    } catch (const Segnali::Interrotto&) {
        // The program is ending: no message holds it.
    } catch (const Posa::NonScritto& e) {
        // A document that Report/ cannot take says so in the run's language,
        comeSta(e.what());
    } catch (const Causa::SessioneNonFatta& e) {
        // and so does a session folder that cannot be made.
        comeSta(e.what());
    } catch (const Errore& e) {
        messaggio(e.what());
    } catch (const Db::Error& e) {
        messaggio(CausaDatabase::Messaggio(e));
    } catch (const Rt::Error& e) {
        messaggio(e.Description);
    } catch (const std::bad_alloc& e) {
        messaggio(Causa::DellEccezione(e));
    }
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
    const std::string interrotta = Stringa(Stampa::StringaStampaInterrotta);
    const bool scritte = Stampa::EseguiComando(f("cmdStampa"), interrotta, [&f] {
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
