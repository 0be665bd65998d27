/*
 * Computes the available head of a built-in pump. It reads the pump's quadratic curve
 * (coefficients A, B, C) from the Pompe_Chiller table, evaluates it at the flow through one pump,
 * rescales it to the circuit fluid's density and subtracts the unit's internal drop. Both public
 * entry points call Prevalenza, which differ only in the pump count (1 or 2). The result goes to
 * PrevalenzePompe.Prevalenza, and the fluid properties to ProprietaAcquaGlicole.
 */
#include "components/pompe.h"

#include "common/LetturaPompe.h"
#include "common/PrevalenzePompe.h"
#include "common/ProprietaAcquaGlicole.h"
#include "common/runtime.h"
#include "data/connessioni.h"
#include "data/letture.h"
#include "data/properties.h"

namespace Mod_main {

namespace {

// 998 kg/m3 x 9.81: the curves give the pressure of water of 998 kg/m3.
constexpr double kPressioneMetroAcqua = 9790.38;

void Prevalenza(const char* procedura, const std::string& Pompa, const Single& Portata, double pompe,
                const Single& PerditaInterna, const Single& Tin, const Single& Tout,
                const Single& PercGlicole) {
    auto& l = LetturaPompe;
    l.TabellaPompe = "Pompe_Chiller";
    l.SqlPompe = "SELECT * FROM " + l.TabellaPompe + " WHERE Pompa = ?";
    auto rs = Connessioni::Dati().OpenRecordset(l.SqlPompe, {Pompa});
    auto& prevalenza = PrevalenzePompe.Prevalenza;
    // Reset before the lookup, so a missing row leaves 0.
    prevalenza = 0.0;

    // The fluid properties are computed even when the row is missing.
    ProprietaAcquaGlicole.Tw_media = (Tin + Tout) / 2.0;
    if (PercGlicole == 0.0)
        ProprietaAcqua();
    else
        ProprietaGlicole(PercGlicole);
    const double rho = ProprietaAcquaGlicole.Rho_acqua;

    if (rs.Fine()) {
        Letture::DatiMancanti(procedura, "Errore lettura pompa " + Pompa);
        return;
    }
    // Flow through one pump in m3/h.
    const double q = Portata * 3600.0 / 1000.0 / pompe;
    const double p =
        rs.Field("A").AsDouble() * q * q + rs.Field("B").AsDouble() * q + rs.Field("C").AsDouble();
    // p / 9790.38 turns the curve's pressure into a head, and rho x 9.81 turns that head back into
    // pressure for the circuit fluid. The internal drop becomes a head by the same divisor; e.g. p
    // = 9790.38 with rho 1000 and no drop gives 9810.
    prevalenza = rho * 9.81 * (p / kPressioneMetroAcqua - Rt::Div(PerditaInterna, rho * 9.81));
    if (prevalenza < 0.0) prevalenza = 0.0;
}

}  // namespace

void PrevalenzaUtilePompa(const std::string& Pompa, const Single& Portata, const Single& PerditaInterna,
                          const Single& Tin, const Single& Tout, const Single& PercGlicole) {
    Prevalenza("PrevalenzaUtilePompa", Pompa, Portata, 1.0, PerditaInterna, Tin, Tout, PercGlicole);
}

void PrevalenzaUtilePompaDoppia(const std::string& Pompa, const Single& Portata, const Single& PerditaInterna,
                                const Single& Tin, const Single& Tout, const Single& PercGlicole) {
    Prevalenza("PrevalenzaUtilePompaDoppia", Pompa, Portata, 2.0, PerditaInterna, Tin, Tout, PercGlicole);
}

}  // namespace Mod_main
