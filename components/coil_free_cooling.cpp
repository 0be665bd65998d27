// Free-cooling water coils of an air-cooled chiller: the outdoor air, taken
// at the condenser air flow, cools the water coming back from the
// installation. A bisection on the capacity of one coil balances the air
// temperature rise that the capacity implies with the one that the coil's
// transfer gives; then the water-side drop of one coil follows from the tube
// type.
//
// The bisection starts between the capacities of a 1 K air rise and of an
// air rise up to the water temperature. With the air only a little colder
// than the water the coil warms it by less than 1 K (or the two bounds meet
// or cross, within 1 K): the balance lies below that bracket and the
// bisection cannot reach it. A second bisection then spans every capacity the
// coil could transfer, from none to the one that brings the air up to the
// water temperature, a capacity that would cool the water to the air
// temperature counting as too much; the balance always lies there. It asks
// the same share of the air's possible rise as the first asks of 1 K. Only
// air within a few hundred-thousandths of a kelvin of the water, whose
// capacity the single-precision temperatures cannot resolve, is left
// unbalanced, and that is its cause.
#include <algorithm>
#include <cmath>

#include "common/CondizioniBatteriaAcqua.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiBatteria.h"
#include "common/DatiBatteriaComuni.h"
#include "common/DatiMacchina.h"
#include "common/ProprietaAcquaGlicole.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "common/stringhe.h"
#include "components/coils.h"
#include "data/Mod_Math.h"
#include "data/error_log.h"
#include "data/properties.h"

namespace {

const char* const NomeModello = "CalcolaBatteriaFreecooling";
// Cause of free-cooling air no colder than the water.
constexpr int StringaAriaFreecoolingNonPiuFredda = 902;
// Cause of free-cooling air so close to the water temperature that the
// capacity it takes cannot be resolved.
constexpr int StringaAriaFreecoolingVicina = 903;
// Largest difference between the air outlet temperature assumed and the one
// that the computed capacity gives, K, for an air rise of 1 K or more.
constexpr double ScartoAria = 0.01;

void ProprietaFluido() {
    if (CondizioniCalcolo.Glic_ev == 0)
        Mod_main::ProprietaAcqua();
    else
        Mod_main::ProprietaGlicole(CondizioniCalcolo.Glic_ev);
}

}  // namespace

namespace Mod_main {

void CalcolaBatteriaFreecooling() {
    using namespace Batterie;
    const auto& b = BatteriaFreecooling;
    auto& cba = CondizioniBatteriaAcqua;
    auto& w = ProprietaAcquaGlicole;
    const double pi = PiGreco;

    const int tipo = int(b.TipoAletta);
    if (tipo < 1 || tipo > 3) {
        Interrompi(NomeModello, "nessuna legge di perdita di carico per il tubo " + std::to_string(tipo));
    }

    // Air through one coil and the capacity bounds of one coil.
    const double Nb = cba.Num_batterie;
    cba.Portata_aria_batt = Rt::Div(cba.Portata_aria_batt, Nb);
    const Single Vs = cba.Portata_aria_batt / 3600;
    const double Ta = cba.Tsa_batt, Twi = cba.Tw_in_batt, Gw = cba.Portata_acqua_batt;
    // Air no colder than the water takes no heat from it.
    if (!(Ta < Twi)) Interrompi(NomeModello, Stringa(StringaAriaFreecoolingNonPiuFredda));
    Single Qmin = Vs * 1.2 * 1040 * 1;
    Single Qmax = Vs * 1.2 * 1040 * (Twi - Ta);

    // Geometry.
    DatiBatteriaComuni.Spess_Aletta = SpessoreAletta;
    const double tf = DatiBatteriaComuni.Spess_Aletta;
    const double Di = b.Diam_Tubo, De = b.DiamEsterno, L = b.Lunghezza, Pf = b.Passo_Aletta;
    const double T = b.Tubi_Rango, R = b.Ranghi, C = b.Circuiti;
    const Single Sf = 2 * (b.PassoRanghi * b.PassoTubi - pi * De * De / 4);
    const Single Sp = Sf + (Pf - tf) * pi * De;
    const Single AR = 0.9 * Rt::Div(Sp, (Pf - tf) * pi * Di);
    const Single Ae = Sp * T * R * Rt::Div(L, Pf) * 1.05;
    const Single Af = T * L * b.PassoRanghi;
    const Single phi = Rt::Div(Sf, Sp);

    // Inlet air, at a fixed 50 % humidity.
    Single ur = 50;
    Single tbu, trug, x, h, pv, cpa, vs, vm;
    CalcolaPsicrometria(Ta, tbu, trug, x, h, ur, pv, cpa, vs, vm);
    const Single rhoa = Rt::Div(1, vm);
    const Single ma = Vs * rhoa;
    const Single v = Rt::Div(Vs, Af);

    double alfa;
    if (!CoefficienteAriaFreecooling(int(b.CodiceGeometria), R, v, alfa)) {
        Interrompi(NomeModello, "nessun coefficiente lato aria per la geometria " +
                                    std::to_string(int(b.CodiceGeometria)));
    }
    const Single hAria = alfa;

    const Single re = De / 2;
    const Single Re = Rt::Sqr(b.PassoRanghi * b.PassoTubi / pi);
    const Single rhof = Rt::Div(Re, re);

    // Bisection on the capacity of one coil between Qmin and Qmax, until the
    // air outlet assumed and the one that follows from the capacity differ by
    // less than tolleranza. False when MaxPassi passes do not get there.
    // Within the exchange, a capacity that would warm the air to the water
    // temperature or cool the water to the air temperature is more than the
    // coil transfers; otherwise such a pass is held inside the coil by fixed
    // outlets.
    Single P = 0, vel = 0, Rew = 0;
    auto bisezione = [&](Single Qmin, Single Qmax, double tolleranza, bool entroLoScambio) {
        for (int passo = 1; passo <= MaxPassi; ++passo) {
            const Single Q = (Qmin + Qmax) / 2;
            ProprietaFluido();
            Single Two = Twi - Rt::Div(Q, w.Cp_acqua * Gw);
            Single Tao = Rt::Div(Q, ma * cpa) + Ta;
            if (entroLoScambio && !(Tao < Twi && Two > Ta)) {
                Qmax = Q;
                continue;
            }
            w.Tw_media = (Twi + Two) / 2;
            ProprietaFluido();
            const Single Tmw = (CondizioniCalcolo.Tw_out_ev + Twi) / 2;
            const Single tw = ((Tao + Ta) / 2 + Tmw) / 2;
            const Single bs = PendenzaEntalpiaSatura(tw);
            const Single m = Rt::Sqr(Rt::Div(bs * hAria, cpa * ConducibilitaAletta * tf / 2));
            const Single eta = EfficienzaAletta(m * (Re - re), rhof);
            const Single etao = 1 - (1 - eta) * phi;

            // Water side.
            const Single qv = Rt::Div(Gw, w.Rho_acqua);
            vel = Rt::Div(Rt::Div(qv, pi * Di * Di / 4), C);
            const Single Pr = Rt::Div(w.Mu_acqua * w.Cp_acqua, w.K_acqua);
            Rew = Rt::Div(w.Rho_acqua * vel * Di, w.Mu_acqua);
            const Single Nu = 0.023 * Rt::Pow(Rew, 0.8) * Rt::Pow(Pr, 1.0 / 3);
            const Single hw = Rt::Div(w.K_acqua * Nu, Di);
            const Single U = Rt::Div(1, Rt::Div(1, hAria * etao) + Rt::Div(AR, hw));

            if (Tao > Twi) Tao = Twi - 1;
            if (Two < Ta) Two = Ta + 0.1;
            P = Ae * U * MediaLogaritmica(Two - Ta, Twi - Tao);
            RisultatiUnita.Pot_batt_acqua = P;
            const Single Tac = Rt::Div(P, ma * cpa) + Ta;
            const Single scarto = std::fabs(Tao - Tac);
            if (scarto < tolleranza) return true;
            if (Q >= P)
                Qmax = Q;
            else
                Qmin = Q;
        }
        return false;
    };
    const Single TwMediaIniziale = w.Tw_media;
    bool convergente = bisezione(Qmin, Qmax, ScartoAria, false);
    if (!convergente) {
        // The balance lies outside the first bracket: search from no capacity
        // to the one that brings the air up to the water temperature, with
        // the water properties from where the first search began (its passes
        // can leave the water far outside the coil's temperatures).
        w.Tw_media = TwMediaIniziale;
        const double differenza = Twi - Ta;
        const Single QLimite = ma * cpa * differenza;
        convergente = bisezione(0, QLimite, ScartoAria * std::min(1.0, differenza), true);
    }

    // Water-side drop of one coil.
    const double N = Rt::Div(T * R, C);      // tubes in series in a circuit
    const double q = Rt::Div(Gw, C) * 3600;  // flow of one circuit, l/h
    double D;
    if (tipo == 1) {
        const double Leq = 0.3 * (N - 1) + N * L;
        D = 0.3164 * Rt::Pow(Rew, -0.25) * Rt::Div(Leq, Di) * vel * vel / 2;
    } else {
        const double d = tipo == 2 ? 26150 * Rt::Pow(10, 1.588 * Log10(q) - 4.129)
                                   : 26150 * Rt::Pow(10, 1.647 * Log10(q) - 4.202);
        const double curve = std::nearbyint(N - 1);  // halves to even
        D = d * N * L + d * 50 * Di * curve;
    }
    RisultatiIdraulici.DP_acqua_FC = D / 1000000;
    RisultatiUnita.Pot_batt_acqua = P * Nb * DatiMacchina.Coeff_FC;

    if (!convergente) ErroreCalcolo(NomeModello, Stringa(StringaAriaFreecoolingVicina));
}

}  // namespace Mod_main
