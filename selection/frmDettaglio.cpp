// The results window: its controls. The compute action and the window's
// handlers fill and drive it.
#include "common/controlli.h"
#include "shell/finestre.h"
#include "shell/shell.h"

namespace frmDettaglio {

namespace {

void Definisci(Ui::Modulo& f) {
    using T = Ui::TipoControllo;
    f.SetCaption("Risultati");
    f.SetSize(12540, 8400);
    auto& sfondo = f.Aggiungi(T::Immagine, "imgBackground", {0, 0, 0, 0});
    sfondo.Stretch = true;
    sfondo.SetVisible(false);
    auto& griglia = f.Aggiungi(T::Griglia, "grdResult", {120, 240, 12180, 6000});
    griglia.SetRows(1);
    griglia.SetFixedRows(0);
    f.Aggiungi(T::Comando, "cmdCalcola", {120, 6480, 2700, 450}, "Calcola il modello selezionato");
    f.Aggiungi(T::Comando, "cmdPreced", {3420, 6480, 1800, 450}, "Precedente");
    f.Aggiungi(T::Comando, "cmdExcel", {3420, 7020, 1800, 450}, "&Excel").SetVisible(false);
    f.Aggiungi(T::Comando, "cmdVisErrori", {5820, 6480, 1800, 450}, "AVVISI").SetVisible(false);
    auto& logo = f.Aggiungi(T::Immagine, "LogoImage", {9600, 6480, 2676, 975});
    logo.Stretch = true;
    logo.SetVisible(false);
    auto& tecnico = f.Aggiungi(T::Etichetta, "lblTecnico2", {5820, 7080, 3600, 480}, "");
    tecnico.Trasparente = true;
    tecnico.Allinea = Ui::Allineamento::Centro;
    tecnico.SetFont({"Arial", 12, true, 0});
    tecnico.Click = PSWD::Apri;
    f.Aggiungi(T::Lista, "lstErrore", {120, 7080, 2700, 600}).SetVisible(false);
}

}  // namespace

void Registra() {
    Ui::RegistraModulo("frmDettaglio", Definisci);
}

}  // namespace frmDettaglio
