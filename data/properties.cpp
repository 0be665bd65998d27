/*
 * Property correlations. ProprietaAcqua and ProprietaGlicole write the shared
 * ProprietaAcquaGlicole at its Tw_media, which the caller sets first. The psychrometric routines
 * work in mmHg at a total pressure of 760 mmHg, and ProprietaAria gives the transport properties
 * of moist air. Many intermediates are Singles, so each step carries single-precision rounding.
 * CalcolaPsicrometria chains the saturation pressure, the dew point and a secant search over
 * EntalpiaSatura. When that search stalls, it logs "006" and returns its last point rather than
 * failing.
 */
#include "data/properties.h"

#include <cmath>

#include "common/ProprietaAcquaGlicole.h"
#include "data/Mod_Math.h"
#include "data/error_log.h"

namespace Mod_main {

namespace {

// The power operator with its run-time checks.
double Pw(double x, double n) { return Rt::Pow(x, n); }

// Total pressure of the moist-air routines, mmHg.
constexpr double kPressioneTotale = 760.0;

}  // namespace

void ProprietaAcqua() {
    auto& p = ProprietaAcquaGlicole;
    const double T = p.Tw_media;
    // Each power as the power operation gives it, worked out once.
    const double T2 = Rt::PowInt(T, 2), T3 = Rt::PowInt(T, 3), T4 = Rt::PowInt(T, 4), T5 = Rt::PowInt(T, 5);
    // At 10 degC this gives 1000 + 0.283 - 0.612 + 0.017, about 999.69 kg/m3.
    p.Rho_acqua = 1000 + 0.02830342 * T - 0.006117949 * T2 + 1.65812e-5 * T3;
    p.Cp_acqua = 4214.118 - 2.762771 * T + 0.07147325 * T2 - 0.0007429355 * T3 + 3.072702e-6 * T4;
    p.K_acqua = 0.5621679 + 0.002108494 * T - 1.261481e-5 * T2 + 4.049383e-8 * T3 - 9.876543e-11 * T4;
    p.Mu_acqua = 0.001780343 - 5.78929e-5 * T + 1.22692e-6 * T2 - 1.618669e-8 * T3 + 1.161963e-10 * T4 -
                 3.414242e-13 * T5;
}

void ProprietaGlicole(const Single& PercGlicole) {
    auto& p = ProprietaAcquaGlicole;
    // The percentage becomes a fraction: 30 gives g = 0.3, and then k0 = 0.556286 - 0.121161 =
    // 0.435125.
    const Single g = PercGlicole / 100.0;
    const double T = p.Tw_media;
    // Intercepts and slopes are linear in the glycol fraction and kept as Singles.
    const Single k0 = 0.556286 - 0.40387 * g, k1 = 0.00164 - 0.00161 * g;
    p.K_acqua = k0 + k1 * T;
    const Single c0 = 4.16697 - 1.93355 * g, c1 = 0.000276 + 0.007856 * g;
    const Single cpKj = c0 + c1 * T;  // kJ/(kg K)
    // Times 1000 to J/(kg K), the unit ProprietaAcqua gives.
    p.Cp_acqua = 1000 * cpKj;
    const Single r0 = 1002.992 + 157.7877 * g, r1 = -0.2626 - 0.24463 * g;
    p.Rho_acqua = r0 + r1 * T;
    const Single m0 = 5.01417 + 3.48599 * g, m1 = -0.02108 - 0.03138 * g;
    const Single e = Rt::Exp(m0 + m1 * T);
    // At g = 0 and T = 0, e^5.01417 is about 150.5, which gives 1.5e-3, the same magnitude as
    // ProprietaAcqua's viscosity.
    p.Mu_acqua = 1e-5 * e;
}

double PressioneSaturazione(const double& T) {
    // With 273.16 in both the conversion and the test, the branches split at exactly 0 degC, and 0
    // takes the water fit.
    const Single Tk = T + 273.16;
    double somma;
    if (Tk >= 273.16) {  // over water
        const Single th = Rt::Div(373.16, Tk);
        const Single a = 5.02808 * Log10(th);
        const Single b = -7.90298 * (th - 1);
        const Single c = -1.3816e-7 * (Pw(10, 11.344 * (1 - Rt::Div(1, th))) - 1);
        const Single d = 8.1328e-3 * (Pw(10, -3.49149 * (th - 1)) - 1);
        somma = a + b + c + d;
    } else {  // over ice
        const Single th = Rt::Div(273.16, Tk);
        const Single a = -3.56654 * Log10(th);
        const Single b = -9.096936 * (th - 1);
        const Single c = 0.876817 * (1 - Rt::Div(1, th));
        const Single d = -2.2195983;
        somma = a + b + c + d;
    }
    // somma is a base-10 exponent in atmospheres. At 100 degC th = 1 and every term is 0, so the
    // result is 760 mmHg, up to the Single rounding of Tk.
    return 760 * Pw(10, somma);
}

double TemperaturaRugiada(const double& Pv) {
    const Single L = Rt::Log(Pv);
    if (Pv > 4.54066) return 1.0496 * Rt::PowInt(L, 2) + 10.1979 * L - 17.833;
    return 0.4959 * Rt::PowInt(L, 2) + 10.6098 * L - 17.298;  // over ice
}

double EntalpiaSatura(const double& T, const double& P) {
    const Single ps = PressioneSaturazione(T);
    const Single xs = Rt::Div(0.62198 * ps, P - ps);
    // Enthalpy in kcal/kg, 0.24 T + xs (595 + 0.46 T), converted to J/kg by 4186.8.
    return 4186.8 * (xs * (595 + 0.46 * T) + 0.24 * T);
}

Single TemperaturaDaEntalpia(const double& H, const double& TInizio) {
    static constexpr int kPassiMassimi = 100;
    const double h = H;
    auto errore = [h](double t) -> Single { return h - EntalpiaSatura(t, kPressioneTotale); };
    Single T0 = TInizio;
    Single e0 = errore(T0);
    // The second starting point is 5 K below the first.
    Single T1 = TInizio - 5;
    Single e1 = errore(T1);
    for (int passo = 1;; ++passo) {
        // Equal errors would make the secant step divide by zero, so the search stops there with a
        // "006" row.
        if (e1 == e0) {
            ErroreCalcolo("TemperaturaDaEntalpia", "secant search stopped on equal errors");
            return T1;
        }
        const Single T2 = T0 + Rt::Div((T0 - T1) * e0, e1 - e0);
        T0 = T1;
        e0 = e1;
        T1 = T2;
        e1 = errore(T1);
        // The tolerance is 10 J/kg, first tested on the first secant point and not on the starting
        // guesses.
        if (std::fabs(e1) <= 10) return T1;
        // The caller always gets a temperature back; a failure shows only as the logged row.
        if (passo == kPassiMassimi) {
            ErroreCalcolo("TemperaturaDaEntalpia",
                          "secant search stopped after " + std::to_string(kPassiMassimi) + " steps");
            return T1;
        }
    }
}

void CalcolaPsicrometria(const double& T, Single& Tbu, Single& Trug, Single& X, Single& H, Single& UR, Single& Pv,
                         Single& Cp, Single& VolSpecifico, Single& VolMiscela) {
    const double t = T;  // the dry bulb, read once
    // UR is overwritten in place, so a caller's 50 comes back as 0.5.
    UR = UR / 100.0;
    // A dry air of 0 % would give a vapour pressure of 0, whose dew point has
    // no logarithm: compute it as very dry air instead.
    const double ur = UR > 0 ? double(UR) : UmiditaMinima;
    const Single ps = PressioneSaturazione(t);
    Pv = ur * ps;
    Trug = TemperaturaRugiada(Pv);
    X = Rt::Div(0.62198 * Pv, kPressioneTotale - Pv);
    // Degree of saturation and the humidity ratio of saturated air.
    const Single mu = Rt::Div(Rt::Div(Pv, ps) * (kPressioneTotale - ps), kPressioneTotale - Pv);
    const Single Xs = Rt::Div(X, mu);
    H = 4186.8 * (0.24 * t + X * (595 + 0.46 * t));
    Cp = 1004.832 + 1925.928 * X;
    // Wet bulb: the saturated temperature with the same enthalpy, searched from the dry bulb.
    Tbu = TemperaturaDaEntalpia(H, t);
    const Single psBu = PressioneSaturazione(Tbu);
    // Only a search that returns exactly the dry bulb marks the air as saturated. X and Pv then
    // take their saturation values.
    if (Tbu == t) X = Xs;  // saturated air
    if (Tbu == t) Pv = psBu;
    VolSpecifico = Rt::Div((8314.32 / 28.9645) * (t + 273.15), 133.2 * (kPressioneTotale - Pv));
    const Single vv = Rt::Div((8314.32 / 18) * (t + 273.15), 133.2 * Pv);
    // The mixture's volume adds densities: 1/v = 1/v_air + 1/v_vapour.
    VolMiscela = Rt::Div(1, Rt::Div(1, VolSpecifico) + Rt::Div(1, vv));
}

void ProprietaAria(const double& T, const double& UR, Single& Densita, Single& Cp, Single& Conducibilita,
                   Single& Viscosita) {
    // The correlations hold from -30 to 75 degC: outside, the nearer end.
    double t = T;
    if (t < -30) t = -30;
    if (t > 75) t = 75;
    const double ur = UR;
    // Magnus form of the saturation pressure, Pa, with single-precision constants.
    static constexpr float kA1 = 6.4145f, kB1 = 20.754f, kC1 = 255.0f;  // over ice
    static constexpr float kA2 = 6.4147f, kB2 = 17.438f, kC2 = 239.78f;  // over water
    double ps = 0;
    // After the clamp one of the two branches always sets ps, and t = 0 uses the ice constants.
    if (t >= -40 && t <= 0)
        ps = Rt::Exp(double(kA1) + Rt::Div(double(kB1) * t, t + double(kC1)));
    else if (t > 0 && t <= 75)
        ps = Rt::Exp(double(kA2) + Rt::Div(double(kB2) * t, t + double(kC2)));
    // ur is used as passed, with no division by 100 as in CalcolaPsicrometria.
    const Single rho = Rt::Div(0.003485644, t + 273.15) * (101325 - 0.0037802 * ur * ps);
    Cp = 1006.23 + 0.02585385 * t + 0.0004523077 * Rt::PowInt(t, 2) - 2.153846e-6 * Rt::PowInt(t, 3);
    Conducibilita = (24.4699 + 0.0735 * t) / 1000;
    Viscosita = (17.055 + 0.0455 * t) / 1e6;
    Densita = rho;
}

}  // namespace Mod_main
