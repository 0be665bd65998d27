#include "components/linee.h"

#include <cmath>

#include "common/runtime.h"
#include "data/Mod_Math.h"

namespace Mod_main {

namespace {

constexpr double kScabrezza = 0.00001;  // absolute roughness of the tube, m
constexpr int kProveMassime = 93;       // friction factors 0.008 to 0.100

// The friction factor of the stepped search: trials from 0.008 upwards by
// 0.001 (the factor held as a Single) until the Colebrook residual is within
// the tolerance; the factor used is the one after the last step, one step
// beyond the trial that met the tolerance, or after the trial at 0.100.
Single FattoreAttrito(double Re, double D, double tolleranza) {
    Single f = 0.008;
    double r = 1.0;
    int prove = 0;
    while (std::fabs(r) > tolleranza) {
        const double radice = Rt::Sqr(f);
        r = -(Rt::Div(1.0, radice) + 2.0 * Log10(kScabrezza / (3.71 * D) + Rt::Div(2.52, Re * radice)));
        f = f + 0.001;
        if (++prove == kProveMassime) r = 0.0;
    }
    return f;
}

void PerditaCarico(double D, double L, double v, double rho, double mu, Single& Dp, double tolleranza) {
    if (v == 0.0) {
        Dp = 0.0;
        return;
    }
    const double Re = Rt::Div(rho * v * D, mu / 1000.0 / 1000.0);
    const double f = Re > 2000.0 ? double(FattoreAttrito(Re, D, tolleranza)) : Rt::Div(64.0, Re);
    Dp = Rt::Div(f * L * rho * Rt::Pow(v, 2), 2.0 * D) / 1000.0 / 1000.0;
}

}  // namespace

void PerditaCaricoAspirazione(const Single& D, const Single& L, const Single& v, const Single& rho,
                              const Single& mu, Single& Dp) {
    PerditaCarico(D, L, v, rho, mu, Dp, 0.5);
}

void PerditaCaricoMandata(const Single& D, const Single& L, const Single& v, const Single& rho,
                          const Single& mu, Single& Dp) {
    PerditaCarico(D, L, v, rho, mu, Dp, 0.2);
}

}  // namespace Mod_main
