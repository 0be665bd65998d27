// Direct-expansion finned-coil evaporator of the close-control units.
//
// The coil is first rated wet: an enthalpy-potential balance with a wet-fin
// efficiency, iterated on the tube-wall temperature, the outlet air found by
// walking along the condition line between the entering air and the
// saturated air at the coil surface. When the wall ends up not below the dew
// point of the entering air, the coil is rated again dry on the log-mean
// temperature difference.
#include <cmath>

#include "common/CondizioniCalcolo.h"
#include "common/DatiBatteria.h"
#include "common/DatiBatteriaComuni.h"
#include "common/DatiMacchina.h"
#include "common/LineaAspirazione.h"
#include "common/RisultatiUnita.h"
#include "common/ScambiatorePiastre.h"
#include "common/StatoCiclo.h"
#include "common/StatoRefrigerante.h"
#include "components/coils.h"
#include "data/error_log.h"
#include "data/properties.h"
#include "data/refrigerant.h"

namespace {

const char* const NomeModello = "CalcolaBatteriaEvaporante";

// Enthalpy and humidity ratio of saturated air at T.
struct AriaSatura {
    Single H, X;
};
AriaSatura Satura(double T) {
    Single ur = 100;  // the moist-air routine turns it into a fraction in place
    Single tbu, trug, x, h, pv, cp, vs, vm;
    Mod_main::CalcolaPsicrometria(T, tbu, trug, x, h, ur, pv, cp, vs, vm);
    return {h, x};
}

// Refrigerant entering the coil: the liquid enthalpy ahead of the valve, the
// saturated state at Te, the inlet quality and temperature (kept in
// ScambiatorePiastre), the mean refrigerant temperature Tr and the vapour
// specific heat cpv (J/(kg K)) at Te_asp.
void StatoRefrigeranteIngresso(const Single& Te, Single& Tr, Single& cpv) {
    auto& s = StatoRefrigerante;
    auto& x = ScambiatorePiastre;
    s.T_liq = s.T_liquido;
    Mod_main::ProprietaRefrigerante(2, 0, 0);
    s.H_liquido = s.H_liq;
    s.T_vap = Te;
    Mod_main::ProprietaRefrigerante(3, 0, 0);
    x.H_liq_ev = s.H_liq;
    x.H_vap_ev = s.H_vap;
    x.Titolo_in = Rt::Div(s.H_liquido - x.H_liq_ev, x.H_vap_ev - x.H_liq_ev);
    x.Glide_eff = (1 - x.Titolo_in) * s.Glide;
    x.T_ref_in = LineaAspirazione.Te_asp - x.Glide_eff / 2 + 1;
    Tr = (x.T_ref_in + LineaAspirazione.Te_asp) / 2;
    s.T_vap = LineaAspirazione.Te_asp;
    Mod_main::ProprietaRefrigerante(3, 0, 0);
    cpv = s.Cp_vap * 1000;
}

}  // namespace

namespace Mod_main {

void CalcolaBatteriaEvaporante(Single& Te, Single& /*Tc*/) {
    using namespace Batterie;
    const auto& b = BatteriaEvaporatore;
    auto& cond = CondizioniCalcolo;
    const double pi = PiGreco;

    // Geometry.
    DatiBatteriaComuni.Spess_Aletta = SpessoreAletta;
    const double delta = DatiBatteriaComuni.Spess_Aletta;
    const double Do = b.Diam_Tubo, Di = b.DiamInterno, L = b.Lunghezza;
    const double Pt = b.PassoTubi, Pl = b.PassoRanghi, s = b.Passo_Aletta;
    const Single Af = 2 * (Pt * Pl - pi * Do * Do / 4);
    const Single At = (s - delta) * pi * Do;
    const Single Ao = (Af + At) * b.Tubi_Rango * b.Ranghi * Rt::Div(L, s) * 0.95;
    const Single RA = Rt::Div(Af + At, (s - delta) * pi * Di) * 0.85;
    const Single quotaAletta = Rt::Div(Af, Af + At);
    const Single areaFrontale = b.Altezza * L;
    const Single ro = Do / 2;
    const Single re = Rt::Sqr(Pt * Pl / pi);
    const Single mc = Rt::Div(Rt::Div(RisultatiUnita.Portata_ref, StatoCiclo.Quota_evap), b.Circuiti);
    const Single G = Rt::Div(mc, pi * Di * Di / 4);

    // Entering air.
    Single ur = cond.Ur_ev;
    Single tbu, Tdew, Xin, hin, pv, cp, vs, vm;
    CalcolaPsicrometria(cond.Tsa_ev, tbu, Tdew, Xin, hin, ur, pv, cp, vs, vm);
    const Single rho = Rt::Div(1, vm);
    const Single V = DatiMacchina.Portata_aria_ev / 3600;
    const Single ma = V * rho;
    const Single v = Rt::Div(V, areaFrontale);

    // Heat-transfer coefficients: a coil without a law keeps those of the
    // previous call; one that never had any cannot be rated.
    const auto& coeff = AggiornaCoefficientiEvaporatore(NomeModello, int(b.CodiceGeometria), b.Ranghi,
                                                        int(b.TipoAletta), v, s, mc, G);
    const double aa = coeff.Alfa_aria, ar = coeff.Alfa_ref;

    // Surface efficiency at the wall temperature Tw.
    auto efficienzaSuperficie = [&](double Tw) -> Single {
        const double m =
            Rt::Sqr(Rt::Div(PendenzaEntalpiaSatura(Tw) * aa, cp * ConducibilitaAletta * delta / 2));
        const Single etaf = EfficienzaAletta((re - ro) * m, Rt::Div(re, ro));
        return 1 - (1 - etaf) * quotaAletta;
    };
    auto correggi = [](Single& Qg, double Q) { Qg = Qg >= Q ? Qg - 0.01 * Q : Qg + 0.01 * Q; };

    bool limiteUmido = false, limiteLinea = false, limiteSecco = false;
    Single Tw = 10.0;
    Single Qg = RisultatiUnita.Pot_frig;
    Single Tout = 0;
    Single Tr, cpv;

    // Wet coil, iterated on the wall temperature.
    for (int passo = 1;; ++passo) {
        const Single etao = efficienzaSuperficie(Tw);
        StatoRefrigeranteIngresso(Te, Tr, cpv);
        const Single Hs = Satura(Tr).H;
        const Single U = Rt::Div(1, PendenzaEntalpiaSatura(Tw - 2) * RA / ar + Rt::Div(cp, aa * etao));
        const Single e = Rt::Exp(-U * Ao * double(0.65f));
        Single hout = hin - Rt::Div(Qg, ma);
        if (hout < Hs)
            hout = hin - Rt::Div(1 - e, 1 - e * Rt::Div(ma, cpv * RisultatiUnita.Portata_ref *
                                                                PendenzaEntalpiaSatura(Tr))) *
                             (hin - Hs);
        const Single lmed = MediaLogaritmica(hin - Hs, hout - Hs);
        StatoCiclo.Pot_batt_ev = U * Ao * lmed;
        const Single hs = hout - (U * cp / aa) * (hout - Hs);
        const Single Ts = TemperaturaDaEntalpia(hs, Tw);
        const Single Xs = Satura(Ts).X;
        const Single k = Rt::Div(Xs - Xin, Ts - cond.Tsa_ev);

        // Outlet air along the condition line, in steps of 0.1 K from the surface.
        Single T = Ts;
        for (int passi = 0;; ++passi) {
            const double X = Xs + k * (T - Ts);
            const Single h = 4186.8 * ((0.46 * T + 595) * X + 0.24 * T);
            const Single scarto = std::fabs(h - hout);
            if (!(scarto > 200)) break;
            if (passi == MaxPassiLinea) {
                limiteLinea = true;
                break;
            }
            T = T + 0.1;
        }
        Tout = T;

        const Single TwNuova = U * RA * lmed / ar + Tr;
        const Single d = std::fabs(Tw - TwNuova);
        Tw = TwNuova;
        if (d < 0.1) break;
        if (passo == MaxPassiCorrezione) {
            limiteUmido = true;
            break;
        }
        correggi(Qg, StatoCiclo.Pot_batt_ev);
    }

    // Dry coil when the wall is not below the dew point of the entering air.
    if (!(Tw < Tdew)) {
        for (int passo = 1;; ++passo) {
            Tout = cond.Tsa_ev - Rt::Div(Qg, ma * cp);
            Tw = ((cond.Tsa_ev + Tout) / 2 + LineaAspirazione.Te_asp) / 2;
            const Single etao = efficienzaSuperficie(Tw);
            StatoRefrigeranteIngresso(Te, Tr, cpv);
            const Single U = Rt::Div(1, Rt::Div(1 / aa, etao) + RA / ar);
            if (Tout < Tr) Tr = Tout - 1;
            if (cond.Tsa_ev < Tr) cond.Tsa_ev = Tr + 1.5;
            const Single lmtd = MediaLogaritmica(cond.Tsa_ev - Tr, Tout - Tr);
            StatoCiclo.Pot_batt_ev = U * Ao * lmtd;
            const Single ToutNuova = cond.Tsa_ev - Rt::Div(StatoCiclo.Pot_batt_ev, ma * cp);
            const Single d = std::fabs(Tout - ToutNuova);
            if (d < 0.1) break;
            if (passo == MaxPassiCorrezione) {
                limiteSecco = true;
                break;
            }
            correggi(Qg, StatoCiclo.Pot_batt_ev);
        }
    }

    // Sensible heat ratio.
    const Single Qs = (cond.Tsa_ev - Tout) * (0.29 / 0.86) * DatiMacchina.Portata_aria_ev;
    RisultatiUnita.SHR = Rt::Div(Qs, StatoCiclo.Pot_batt_ev) + 0.05;
    if (RisultatiUnita.SHR >= 1) RisultatiUnita.SHR = 1;

    const std::string limite = std::to_string(MaxPassiCorrezione) + " passi";
    if (limiteUmido) ErroreCalcolo(NomeModello, "temperatura di parete non convergente in " + limite);
    if (limiteLinea)
        ErroreCalcolo(NomeModello, "aria in uscita non trovata sulla linea di condizione in " +
                                       std::to_string(MaxPassiLinea) + " passi");
    if (limiteSecco) ErroreCalcolo(NomeModello, "batteria secca non convergente in " + limite);
}

}  // namespace Mod_main
