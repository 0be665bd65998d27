// Chilled-water coil of the close-control units: the water flow is sought by
// bisection until the heat the water carries between its inlet and outlet
// temperatures matches what the coil exchanges. The coil is rated wet first;
// when the sensible part reaches 95 % of the total, or the wet rating does not
// settle, it is rated again dry.
#include <cmath>

#include "common/CondizioniBatteriaAcqua.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiBatteria.h"
#include "common/DatiBatteriaComuni.h"
#include "common/ProprietaAcquaGlicole.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "common/stringhe.h"
#include "components/coils.h"
#include "data/properties.h"

namespace {

const char* const NomeModello = "CalcolaBatteriaAcqua";
// Cause of air no warmer than the chilled water leaving the coil.
constexpr int StringaAriaNonPiuCaldaDellUscita = 904;
// Cause of air too close to the water entering the coil to give up the least
// heat the search starts from (500 J per kg of air, about half a kelvin).
constexpr int StringaAriaVicinaAllIngresso = 905;

// Enthalpy of air at T and the relative humidity UR (%).
double Entalpia(double T, double UR) {
    Single ur = UR;
    Single tbu, trug, x, h, pv, cp, vs, vm;
    Mod_main::CalcolaPsicrometria(T, tbu, trug, x, h, ur, pv, cp, vs, vm);
    return h;
}

// Log-mean of two end differences as the coil takes it: 0 when the ends
// differ in sign or one of them is 0.
double Differenza(double a, double b) {
    if (b == 0 || !(a / b > 0)) return 0;
    if (a == b) return a;
    return (a - b) / Rt::Log(a / b);
}

}  // namespace

namespace Batterie {

bool UscitaSovrasatura(double hUscita, double TIngresso, double TUscita) {
    const double X = (hUscita / 4186.8 - 0.24 * TIngresso) / (595 + 0.46 * TIngresso);
    if (!(X > 0)) return false;
    const double pv = 760 / (0.62198 / X + 1);
    return pv / Mod_main::PressioneSaturazione(TUscita) > 1;
}

}  // namespace Batterie

namespace Mod_main {

void CalcolaBatteriaAcqua() {
    using namespace Batterie;
    const auto& b = BatteriaFreecooling;
    const auto& c = CondizioniBatteriaAcqua;
    auto& w = ProprietaAcquaGlicole;
    const double pi = PiGreco;
    const double E = 21.76, I = 18.44;  // air-side and water-side surface factors

    // The water leaves the coil facing the entering air: air no warmer than
    // the water at either end gives no positive log-mean difference, wet or
    // dry, and the coil cannot take the water to its outlet temperature.
    if (!(c.Tsa_batt > c.Tw_in_batt && c.Tsa_batt > c.Tw_out_batt))
        Interrompi(NomeModello, Stringa(StringaAriaNonPiuCaldaDellUscita));

    DatiBatteriaComuni.Spess_Aletta = SpessoreAletta;
    const Single Af = b.Lunghezza * b.Tubi_Rango * 0.025;
    const Single v = Rt::Div(c.Portata_aria_batt / 3600, Af);
    const Single aa = 40 * Rt::Pow(v, 0.47);

    // Inlet air.
    Single ur = c.Ur_batt;
    Single Twb, trug, x, hin, pv, cpa, vs, vm;
    CalcolaPsicrometria(c.Tsa_batt, Twb, trug, x, hin, ur, pv, cpa, vs, vm);
    // Density on the dry-air basis of the enthalpies and humidity ratios.
    const Single rhoa = Rt::Div(1, vs);
    const Single ma = c.Portata_aria_batt / 3600 * rhoa;

    const Single hsOut = Entalpia(c.Tw_out_batt, 100);
    const Single hsIn = Entalpia(c.Tw_in_batt, 100);

    w.Tw_media = (c.Tw_in_batt + c.Tw_out_batt) / 2;
    if (CondizioniCalcolo.Glic_ev == 0)
        ProprietaAcqua();
    else
        ProprietaGlicole(CondizioniCalcolo.Glic_ev);
    const double cpw = w.Cp_acqua, rhow = w.Rho_acqua, muw = w.Mu_acqua, kw = w.K_acqua;

    // Bounds of the water flow, kg/s.
    const Single dTw = c.Tw_out_batt - c.Tw_in_batt;
    const Single h80 = Entalpia(c.Tw_in_batt + 0.1, 80);
    const double perFlusso = Rt::Div(1, dTw * cpw);
    auto limiteInferiore = [&] { return Single(ma * 500 * perFlusso); };
    Single Glo = limiteInferiore();
    Single Ghi = ma * (hin - h80) * perFlusso;

    const double d = b.Diam_Tubo, L = b.Lunghezza;
    bool umido = true;
    int passi = 0;
    Single Q = 0, Qs = 0, hout = 0, Tout = 0;
    for (;;) {
        const Single G = (Glo + Ghi) / 2;
        RisultatiIdraulici.Portata_acqua_ev = G;
        // The wet bound lies below zero when the entering air holds less heat
        // than air at 80 % just above the water inlet: air so dry that the
        // coil stays above its dew point. A wet search that reaches a negative
        // flow has no wet rating to find, and the coil is rated dry.
        if (++passi > MaxPassiBatteriaAcqua || (umido && G < 0)) {
            if (!umido) break;
            umido = false;
            passi = 0;
            Glo = limiteInferiore();
            Ghi = ma * cpa * (c.Tsa_batt - c.Tw_in_batt) * perFlusso;
            continue;
        }
        const Single Qw = G * cpw * dTw;

        // Driving difference.
        double diff;
        if (umido) {
            hout = hin - Rt::Div(Qw, ma);
            diff = Differenza(hin - hsOut, hout - hsIn);
        } else {
            Tout = c.Tsa_batt - Rt::Div(Qw, cpa * ma);
            diff = 1000 * Differenza(c.Tsa_batt - c.Tw_out_batt, Tout - c.Tw_in_batt);
        }

        // Water side.
        const Single vw = Rt::Div(Rt::Div(G / rhow, pi * d * d / 4), b.Circuiti);
        const Single Re = vw * rhow * d / muw;
        const Single Pr = muw * cpw / kw;
        Single aw;
        if (Re <= 2300) {
            aw = 1.86 * Rt::Pow(Re * Pr * Rt::Div(d, L), 1.0 / 3) * kw / d;
        } else if (Re <= 10000) {
            const double a2300 = 1.86 * Rt::Pow(2300 * Pr * Rt::Div(d, L), 0.33) * kw / d;
            const double a10000 = 0.023 * Rt::Pow(10000, 0.8) * Rt::Pow(Pr, 0.4) * kw / d;
            aw = a2300 + (a10000 - a2300) * (Re - 2300) / (10000 - 2300);
        } else {
            aw = 0.023 * Rt::Pow(Re, 0.8) * Rt::Pow(Pr, 0.33) * kw / d;
        }
        if (aw < 900) aw = 900;

        Single U;
        if (umido) {
            const double tm = w.Tw_media;
            const Single cs = (1.38e-2 * tm + 0.445 + 2.844e-4 * tm * tm) * 4.1868;
            U = E / (cs * I / aw + (cpa / 1000) / aa);
        } else {
            U = E / (I / aw + 1 / aa);
        }
        Q = U * diff * Af * b.Ranghi / 1000;

        const Single err = Q > 0 ? (1 - Qw / Q) * 100 : -999;
        if (std::fabs(err) >= 2) {
            if (err > 0)
                Glo = G;
            else
                Ghi = G;
            continue;
        }

        // Converged pass.
        if (umido) {
            const double e = Rt::Pow(2.718, -aa * E * b.Ranghi / (cpa * rhoa * v));
            const Single Ts = TemperaturaDaEntalpia(hout, c.Tsa_batt);
            Tout = (c.Tsa_batt - Twb) * e + Ts;
        }
        Qs = ma * cpa * (c.Tsa_batt - Tout);
        if (umido && 0.95 * Q <= Qs) {
            umido = false;
            passi = 0;
            Glo = limiteInferiore();
            Ghi = ma * cpa * (c.Tsa_batt - c.Tw_in_batt + 0.1) * perFlusso;
            continue;
        }
        if (!umido) {
            // A dry outlet that would hold more vapour than saturation allows
            // is taken at the saturation temperature of its enthalpy.
            const double houtSecca = hin - Qs / ma;
            if (UscitaSovrasatura(houtSecca, c.Tsa_batt, Tout)) {
                Tout = TemperaturaDaEntalpia(houtSecca, c.Tsa_batt);
                Qs = ma * cpa * (c.Tsa_batt - Tout);
            }
        }
        break;
    }

    // A rating that found no positive capacity is no rating of the coil: with
    // the air warmer than the water at both ends, only a dry search whose
    // lowest flow already cools the air below the water inlet ends so.
    if (!(Q > 0)) Interrompi(NomeModello, Stringa(StringaAriaVicinaAllIngresso));
    RisultatiUnita.Pot_batt_acqua = Q;
    RisultatiUnita.SHR = Rt::Div(Qs, Q);
}

}  // namespace Mod_main
