// Outdoor finned coil of an air-source heat pump in heating, working as the
// evaporator.
//
// The coil is first balanced with a wet, condensing surface on enthalpy
// differences; when the mean surface temperature that balance reaches is not
// below the dew point of the outdoor air, it is balanced dry on temperature
// differences. Both balances are bisections on the coil capacity.
#include <cmath>

#include "common/CondizioniCalcolo.h"
#include "common/DatiBatteria.h"
#include "common/DatiBatteriaComuni.h"
#include "common/DatiMacchina.h"
#include "common/LineaAspirazione.h"
#include "common/RisultatiUnita.h"
#include "common/StatoCiclo.h"
#include "common/StatoRefrigerante.h"
#include "components/coils.h"
#include "data/error_log.h"
#include "data/properties.h"
#include "data/refrigerant.h"

namespace {

const char* const NomeModello = "CalcolaBatteriaEvaporantePDC";

// Refrigerant temperature entering the coil, with the given offset (K): the
// liquid enthalpy ahead of the valve and the saturated state at Te_sing give
// the inlet quality.
double TemperaturaIngresso(double scarto) {
    auto& s = StatoRefrigerante;
    s.T_liq = s.T_liquido;
    Mod_main::ProprietaRefrigerante(2, 0, 0);
    s.H_liquido = s.H_liq;
    s.T_vap = StatoCiclo.Te_sing;
    Mod_main::ProprietaRefrigerante(3, 0, 0);
    const Single titolo = Rt::Div(s.H_liquido - s.H_liq, s.H_vap - s.H_liq);
    return LineaAspirazione.Te_asp - (1 - titolo) * s.Glide + scarto;
}

// Capacity bounds of one coil: a 1 K rise of the air, and its whole rise up to
// the refrigerant inlet temperature (20 times the first when that is smaller).
void Limiti(double Tin, Single& Qlo, Single& Qhi) {
    const double base = DatiMacchina.Portata_aria_ev / 3600.0 * 1.2 * 1040;
    Qlo = base * 1;
    Qhi = base * (CondizioniCalcolo.Tsa_ev - Tin);
    if (Qhi < Qlo) Qhi = 20 * Qlo;
}

}  // namespace

namespace Mod_main {

void CalcolaBatteriaEvaporantePDC() {
    using namespace Batterie;
    const auto& b = BatteriaEvaporatore;
    const auto& cond = CondizioniCalcolo;
    const double pi = PiGreco;

    // Geometry.
    DatiBatteriaComuni.Spess_Aletta = SpessoreAletta;
    const double t = DatiBatteriaComuni.Spess_Aletta;
    const double D = b.Diam_Tubo, d = b.DiamInterno, L = b.Lunghezza;
    const double Pt = b.PassoTubi, Pl = b.PassoRanghi, s = b.Passo_Aletta;
    const Single S = 2 * (Pt * Pl - pi * D * D / 4) + (s - t) * pi * D;
    const Single R = Rt::Div(S, (s - t) * pi * d) * 0.85;
    const Single Ao = S * b.Tubi_Rango * b.Ranghi * Rt::Div(L, s) * 0.95;
    const Single Af = b.Tubi_Rango * L * Pt;
    const Single quotaAletta = Rt::Div(2 * (Pt * Pl - pi * D * D / 4), S);

    // Refrigerant flows of one coil and one circuit.
    const Single mc = Rt::Div(RisultatiUnita.Portata_ref, StatoCiclo.Quota_evap);
    const Single mk = Rt::Div(mc, b.Circuiti);
    const Single G = Rt::Div(mk, pi * d * d / 4);

    Single Qlo, Qhi;
    Limiti(TemperaturaIngresso(1), Qlo, Qhi);

    // Outdoor air.
    Single ur = cond.Ur_ev;
    Single tbu, Tdew, x, hin, pv, cpa, vs, vm;
    CalcolaPsicrometria(cond.Tsa_ev, tbu, Tdew, x, hin, ur, pv, cpa, vs, vm);
    // Density on the dry-air basis of the enthalpies and humidity ratios.
    const Single rhoa = Rt::Div(1, vs);
    const Single V = DatiMacchina.Portata_aria_ev / 3600;
    const Single ma = V * rhoa;
    const Single v = Rt::Div(V, Af);

    // Heat-transfer coefficients, kept from the previous call where the coil
    // has no law; a coil that never had any cannot be rated.
    const auto& coeff = AggiornaCoefficientiEvaporatore(NomeModello, int(b.CodiceGeometria), b.Ranghi,
                                                        int(b.TipoAletta), v, s, mk, G);
    const double aa = coeff.Alfa_aria, ar = coeff.Alfa_ref;

    Single Tw = DatiMacchina.Fluido == "R410A" ? 8.5 : 5.0;
    const Single Rf = Rt::Sqr(Pt * Pl / pi);
    const Single ro = D / 2;
    const Single r = Rt::Div(Rf, ro);

    auto efficienzaSuperficie = [&](double T) -> Single {
        const double m = Rt::Sqr(Rt::Div(PendenzaEntalpiaSatura(T) * aa, cpa * ConducibilitaAletta * t / 2));
        const Single etaf = EfficienzaAletta((Rf - ro) * m, r);
        return 1 - (1 - etaf) * quotaAletta;
    };

    // Wet surface.
    Single Tin = 0, Tr = 0;
    bool convergente = false;
    for (int passo = 1; passo <= MaxPassi; ++passo) {
        const Single Qg = (Qhi + Qlo) / 2;
        const Single etao = efficienzaSuperficie(Tw);
        Tin = TemperaturaIngresso(5);
        Tr = (Tin + LineaAspirazione.Te_asp) / 2;
        Single ura = 100;
        Single hs_tbu, hs_trug, hs_x, Hs, hs_pv, hs_cp, hs_vs, hs_vm;
        CalcolaPsicrometria(Tr, hs_tbu, hs_trug, hs_x, Hs, ura, hs_pv, hs_cp, hs_vs, hs_vm);
        const Single U = Rt::Div(1, PendenzaEntalpiaSatura(Tw - 2) * R / ar + Rt::Div(cpa / aa, etao));
        const Single hout = hin - Rt::Div(Qg, ma);
        if (!(hout > Hs)) Hs = hout - 100;
        const Single dh = MediaLogaritmica(hin - Hs, hout - Hs);
        StatoCiclo.Pot_batt_ev = U * Ao * dh;
        const Single TwNuova = U * R * dh / ar + Tr;
        const Single scarto = std::fabs(Tw - TwNuova);
        Tw = TwNuova;
        if (scarto < 0.1) {
            convergente = true;
            break;
        }
        if (Qg >= StatoCiclo.Pot_batt_ev)
            Qhi = Qg;
        else
            Qlo = Qg;
    }
    if (!convergente)
        ErroreCalcolo(NomeModello,
                      "superficie umida non convergente in " + std::to_string(MaxPassi) + " passi");
    if (Tw < Tdew) return;

    // Dry surface, from fresh bounds.
    Limiti(Tin, Qlo, Qhi);
    for (int passo = 1; passo <= MaxPassi; ++passo) {
        const Single Qg = (Qhi + Qlo) / 2;
        Single Tout = cond.Tsa_ev - Rt::Div(Qg, ma * cpa);
        Tw = ((cond.Tsa_ev + Tout) / 2 + LineaAspirazione.Te_asp) / 2;
        const Single etao = efficienzaSuperficie(Tw);
        Tin = TemperaturaIngresso(5);
        Single U = Rt::Div(1, Rt::Div(1 / aa, etao) + R / ar);
        if (b.CodiceGeometria == 9) U = U * 1.07;
        if (b.CodiceGeometria == 10) U = U * 1.11;
        if (Tout < Tr || Qg < StatoCiclo.Pot_batt_ev) return;
        Tr = (Tin + LineaAspirazione.Te_asp) / 2;
        if (Tout < Tr) Tout = Tr + 1;
        const Single dt = MediaLogaritmica(cond.Tsa_ev - Tr, Tout - Tr);
        StatoCiclo.Pot_batt_ev = U * Ao * dt;
        const Single ToutNuova = cond.Tsa_ev - std::fabs(Rt::Div(StatoCiclo.Pot_batt_ev, ma * cpa));
        const Single scarto = std::fabs(Tout - ToutNuova);
        if (scarto < 0.2) return;
        if (Qg >= StatoCiclo.Pot_batt_ev)
            Qhi = Qg;
        else
            Qlo = Qg;
    }
    ErroreCalcolo(NomeModello, "superficie secca non convergente in " + std::to_string(MaxPassi) + " passi");
}

}  // namespace Mod_main
