// The viewers of the detail window: remote condensers and sound spectrum.
// Their controls only; their handlers come with the close-control workbooks.
#include "common/controlli.h"
#include "shell/finestre.h"

namespace frmcondensatore {

namespace {

void Definisci(Ui::Modulo& f) {
    using T = Ui::TipoControllo;
    f.SetCaption("Condensatori remoti");
    f.SetSize(9000, 6000);
    f.Aggiungi(T::Etichetta, "Label2", {120, 120, 8640, 255}, "Condensatori remoti abbinabili");
    f.Aggiungi(T::Griglia, "grdCondensatori", {120, 480, 8640, 4200});
    f.Aggiungi(T::Comando, "cmdFine", {6960, 4920, 1800, 450}, "Chiudi");
}

}  // namespace

void Registra() {
    Ui::RegistraModulo("frmcondensatore", Definisci);
}

}  // namespace frmcondensatore

namespace frmsonoro1 {

namespace {

void Definisci(Ui::Modulo& f) {
    using T = Ui::TipoControllo;
    f.SetCaption("Spettro sonoro");
    f.SetSize(10500, 7500);
    f.Aggiungi(T::Etichetta, "lbltitolo", {120, 120, 10140, 300}, "Spettro sonoro").SetFont({"", 0, true, 0});
    f.Aggiungi(T::Etichetta, "lblDistanza", {120, 540, 2400, 255}, "Distanza (m)");
    f.Aggiungi(T::Testo, "txtDistanza", {2640, 510, 1200, 315}, "1");
    f.Aggiungi(T::Etichetta, "lblDirezione", {4080, 540, 2400, 255}, "Direttivit\u00e0");
    f.Aggiungi(T::Combo, "cboDirezione1", {6600, 510, 1200, 315});
    f.Aggiungi(T::Grafico, "MSChart1", {120, 960, 10140, 5040});
    f.Aggiungi(T::Comando, "cmdRicalcola", {120, 6240, 1800, 450}, "Ricalcola");
    f.Aggiungi(T::Comando, "cmdFine", {8460, 6240, 1800, 450}, "Chiudi");
}

}  // namespace

void Registra() {
    Ui::RegistraModulo("frmsonoro1", Definisci);
}

}  // namespace frmsonoro1
