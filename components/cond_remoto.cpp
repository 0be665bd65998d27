#include "components/cond_remoto.h"

#include "common/DatiCondRemoto.h"
#include "common/StatoCiclo.h"
#include "data/letture.h"

namespace Mod_main {

void LeggiCondRemoto(const std::string& IdCondensatore) {
    auto t = Letture::ApriTabella("Cond_Remoti", "ID_Cn_Rem");
    t.Seek(IdCondensatore);
    // A record without both coefficients cannot rate the condenser: it is
    // reported as a missing one.
    if (t.NoMatch() || t.Field("A_cn_rem").IsNull() || t.Field("B_cn_rem").IsNull()) {
        Letture::RecordMancante("LeggiCondRemoto", "Errore lettura Condensatore Remoto " + IdCondensatore);
        return;
    }
    DatiCondRemoto.A_cn_rem = Letture::ASingle(t.Field("A_cn_rem"));
    DatiCondRemoto.B_cn_rem = Letture::ASingle(t.Field("B_cn_rem"));
}

void CalcolaCondRemoto(const Single& Tsa, const Single& /*Ur*/, const double& Tc) {
    const Single q = 1000.0 * (DatiCondRemoto.B_cn_rem + DatiCondRemoto.A_cn_rem * (Tc - Tsa));
    StatoCiclo.Pot_cond = q - q / 100.0 * 5.0;
}

}  // namespace Mod_main
