// Registers every window of the program, and gives each window what the run
// has set whenever it loads.
#include "shell/finestre.h"

#include "common/controlli.h"
#include "shell/shell.h"

namespace Ui {

void RegistraFinestreProgramma() {
    frminput::Registra();
    frmDettaglio::Registra();
    frmDettaglio1::Registra();
    frmcondensatore::Registra();
    frmsonoro1::Registra();
    frmErrori::Registra();
    frmESEER::Registra();
    Info::Registra();
    PSWD::Registra();
    frmDatiStampa::Registra();
}

void PreparaAlCaricamento(Modulo& f) {
    mic1::DidascalieFinestra(f);
    PSWD::EtichettaTecnica(f);
}

}  // namespace Ui
