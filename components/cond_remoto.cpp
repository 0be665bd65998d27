#include "components/cond_remoto.h"

#include "common/DatiCondRemoto.h"
#include "common/StatoCiclo.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "data/error_log.h"

namespace Mod_main {

void LeggiCondRemoto(const std::string& IdCondensatore) {
    auto t = Connessioni::Dati().OpenTable("Cond_Remoti");
    t.SetIndex("ID_Cn_Rem");
    t.Seek(IdCondensatore);
    if (t.NoMatch() || t.Field("A_cn_rem").IsNull() || t.Field("B_cn_rem").IsNull()) {
        const std::string messaggio = "Errore lettura Condensatore Remoto " + IdCondensatore;
        Ui::Finestre().MsgBox(messaggio, Ui::vbOKOnly, "");
        ErroreCalcolo("LeggiCondRemoto", messaggio);
        return;
    }
    DatiCondRemoto.A_cn_rem = t.Field("A_cn_rem").AsDouble();
    DatiCondRemoto.B_cn_rem = t.Field("B_cn_rem").AsDouble();
}

void CalcolaCondRemoto(const Single& Tsa, const Single& /*Ur*/, const double& Tc) {
    const Single q = 1000.0 * (DatiCondRemoto.B_cn_rem + DatiCondRemoto.A_cn_rem * (Tc - Tsa));
    StatoCiclo.Pot_cond = q - q / 100.0 * 5.0;
}

}  // namespace Mod_main
