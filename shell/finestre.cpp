// Registers every window of the program.
#include "shell/finestre.h"

#include "common/controlli.h"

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

}  // namespace Ui
