// "Calcola" on the main window: the whole request, and the preparation of the
// detail window that follows every run.
#include "common/CondizioniCalcolo.h"
#include "common/DatiFamiglia.h"
#include "common/ElencoFamiglie.h"
#include "common/ElencoModelli.h"
#include "common/SelezioneCorrente.h"
#include "common/causa.h"
#include "common/codici.h"
#include "common/messaggi.h"
#include "common/segnali.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "data/error_log.h"
#include "data/machine_records.h"
#include "inputs/condizioni.h"
#include "selection/selezione.h"
#include "shell/shell.h"

namespace frminput {

namespace {

// The controls of the selection, locked while a run reads the selection.
const char* const ControlliSelezione[] = {"frmTipomac", "frmVersione", "frmFunzionamento", "lstFam", "cboTiporef"};

// Whatever way the run ends: the compute button and the selection enabled
// again, the progress bar hidden, the arrow pointer.
struct FineCalcolo {
    Ui::Modulo& f;
    ~FineCalcolo() {
        f("pgbCalcola").SetVisible(false);
        f("cmdCalcola").SetEnabled(true);
        for (const char* c : ControlliSelezione) f(c).SetEnabled(true);
        Ui::Finestre().SetMousePointer(Ui::vbDefault);
    }
};

// The values of the main window copied into the detail window's boxes.
const char* const ValoriCopiati[] = {
    "txtdsGlic", "txtUtGlic", "txtUtTw1C", "txtUtTw2C", "txtDsTw1C", "txtDsTw2C", "txtUtTsaC",
    "txtDSTsaC", "txtUtTw1H", "txtUtTw2H", "txtDsTw1H", "txtDsTw2H", "txtUtTsaH", "txtDSTsaH",
    "Text_RH_S_Ev", "txtUtUrC", "txtDSUrC"};

void Direttivita(Ui::Controllo& combo) {
    combo.Clear();
    for (const char* v : {"1", "2", "4", "8"}) combo.AddItem(v);
    combo.SetListIndex(1);
}

// Everything after the run: conditions stored, the detail window prepared,
// the results window laid out and shown.
void DopoIlCalcolo(Ui::Modulo& f) {
    auto& sel = SelezioneCorrente;
    Mod_main::SalvaValoriModo(f, sel.ModoFunzionamento);
    Disponi();
    auto& d = Ui::Carica("frmDettaglio1");
    for (const char* nome : ValoriCopiati) d(nome).SetText(f(nome).Text());
    d("lblDSTcond").SetCaption(f("lblDSTcond").Caption());
    d("txtDSTcond").SetText(f("txtDSTcond").Text());
    d("txtTwifc").SetText(f("txtTwifc").Text());
    d("txtTaiFc").SetText(f("txtTaiFc").Text());
    Direttivita(d("cboDirezione"));
    d("txtFreq").SetText(f("txtFreq").Text());
    Direttivita(Ui::Carica("frmsonoro1")("cboDirezione1"));
    for (int i = 0; i < f.Conta("optModo"); ++i) {
        d("optModo", i).SetEnabled(f("optModo", i).Enabled());
        if (f("optModo", i).Value()) d("optModo", i).SetValue(true);
        d("lbloptModo", i).SetEnabled(d("optModo", i).Enabled());
    }
    auto& r = Ui::Carica("frmDettaglio");
    auto& g = r("grdResult");
    r("cmdCalcola").SetLeft(g.Left());
    r("cmdPreced").SetLeft(r("cmdCalcola").Left() + r("cmdCalcola").Width() + 600);
    r("cmdExcel").SetLeft(r("cmdPreced").Left());
    r("cmdVisErrori").SetLeft(r("cmdPreced").Left() + r("cmdPreced").Width() + 600);
    frmDettaglio::PosizionaLogo();
    r.MostraModale();
}

}  // namespace

void cmdCalcola_Click() {
    auto& f = Ui::Forms("frminput");
    auto& sel = SelezioneCorrente;
    auto& ui = Ui::Finestre();
    auto& barra = f("pgbCalcola");
    try {
        barra.SetVisible(false);
        barra.SetValoreBarra(0);
        barra.SetMin(0);
        barra.SetMax(100);
        Mod_main::ControlloTemperatureAcqua(f, sel.IdFamiglia);
        sel.IdFamiglia = ElencoFamiglie.IdFamiglie(f("lstFam").ListIndex() + 1);
        Mod_main::LeggiFamiglia();
        CondizioniCalcolo.Tsa_cn = 0;
        CondizioniCalcolo.Ur_cn = 40;
        Elenco_Macchine();
        if (ElencoModelli.NumModelli == 0) {
            ui.MsgBox("Nessun apparecchio nella famiglia", Ui::vbOKOnly, "");
            ui.SetMousePointer(Ui::vbDefault);
            return;
        }
        ui.SetMousePointer(Ui::vbHourglass);
        // The report print database stays open until the results window is
        // closed.
        auto stampa = Connessioni::ApriStampa();
        Mod_main::SvuotaErrori();
        ui.ListClear("frmDettaglio.lstErrore");
        {
            FineCalcolo fine{f};
            f("cmdCalcola").SetEnabled(false);
            for (const char* c : ControlliSelezione) f(c).SetEnabled(false);
            barra.SetVisible(true);
            Mod_main::CalcolaFamiglia();
        }
        DopoIlCalcolo(f);
    } catch (const Mod_main::RegistroNonScritto& e) {
        // One message for the run, as the print and export runs give; the
        // results of the rows rated so far are dropped, so that the next run
        // starts from an empty grid.
        if (Ui::Modulo* r = Ui::FormSeEsiste("frmDettaglio")) r->Unload();
        ui.SetMousePointer(Ui::vbDefault);
        ui.MsgBox(Causa::Messaggio(e, Messaggi::CalcoloInterrotto), Ui::vbExclamation,
                  Mod_main::TitoloApplicazione);
    } catch (const Segnali::Interrotto&) {
        // The program is ending: no message holds it.
    } catch (const Rt::Error& e) {
        ui.SetMousePointer(Ui::vbDefault);
        Rt::ShowApplicationError("Calcola", "frminput.cmdCalcola_Click", e);
    } catch (...) {
        ui.SetMousePointer(Ui::vbDefault);
        Rt::ShowApplicationError("Calcola", "frminput.cmdCalcola_Click", Causa::Corrente());
    }
}

void Disponi() {
    auto& f = Ui::Forms("frminput");
    auto& d = Ui::Carica("frmDettaglio1");
    static const char* const specchiati[] = {
        "frmCooling",  "lblUtTw1C", "txtUtTw1C",  "txtUtTw2C",  "lblDSTw1C",    "txtDsTw1C",   "txtDsTw2C",
        "lblUtTSaC",   "txtUtTsaC", "lblDSTsaC",  "txtDSTsaC",  "frmHeating",   "lblUtTw1H",   "txtUtTw1H",
        "txtUtTw2H",   "lblDsTw1H", "txtDsTw1H",  "txtDsTw2H",  "lblUtTsaH",    "txtUtTsaH",   "lblDSTsaH",
        "txtDSTsaH",   "Text_RH_S_Ev", "lbl_S_RH_Ev", "frmGlic", "lblUtGlic",   "txtUtGlic",   "lbldSGlic",
        "txtdsGlic",   "lblDSTcond", "txtDSTcond", "frmFreecooling", "lblTwifc", "txtTwifc",    "lblTaiFc",
        "txtTaiFc",    "lblUtUrC",  "txtUtUrC",   "lblDSUrC",   "txtDSUrC"};
    for (const char* nome : specchiati) d(nome).SetVisible(f(nome).Visible());
    d("imgChiller").SetPicture(f("imgChiller").Picture());
    const auto& sel = SelezioneCorrente;
    d("frmaria").SetVisible(sel.IdFamiglia == "PDANCW");
    const bool closeControl = Codici::FattiDelTipo(sel.TipoMacchina).CloseControl();
    d("CmdAnteprima").SetVisible(closeControl);
    d("cmdConfiguratore").SetVisible(closeControl);
    d("cmdStampa").SetVisible(!closeControl);
    d("Frame1").SetVisible(closeControl);
    d("cmdcondensatore").SetVisible(DatiFamiglia.Condensatori == -1);
    d("frmsonoro").SetVisible(DatiFamiglia.Spettro == -1);
    d("Frame5").SetVisible(DatiFamiglia.Spettro != -1);
    d("frmFrequenza").SetVisible(f("frmFrequenza").Visible());
}

}  // namespace frminput
