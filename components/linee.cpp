#include "components/linee.h"

#include <array>
#include <cmath>

#include "common/runtime.h"
#include "data/Mod_Math.h"

namespace Mod_main {

namespace {

constexpr double kScabrezza = 0.00001;  // absolute roughness of the tube, m
constexpr int kProveMassime = 93;       // friction factors 0.008 to 0.100

// The trials of the friction factor: from 0.008 upwards by 0.001, the
// factor held as a Single, with the square root and its reciprocal that each
// trial takes (the same for every line, so worked out once).
struct Prova {
    Single f;
    double radice, inversa;
};

const std::array<Prova, kProveMassime + 1>& Prove() {
    static const auto prove = [] {
        std::array<Prova, kProveMassime + 1> a{};
        Single f = 0.008;
        for (Prova& p : a) {
            p.f = f;
            p.radice = Rt::Sqr(f);
            p.inversa = Rt::Div(1.0, p.radice);
            f = f + 0.001;
        }
        return a;
    }();
    return prove;
}

// The friction factor of the stepped search: trials until the Colebrook
// residual is within the tolerance; the factor used is the one after the
// last step, one step beyond the trial that met the tolerance, or after the
// trial at 0.100.
Single FattoreAttrito(double Re, double D, double tolleranza) {
    const auto& prove = Prove();
    const double rugosita = kScabrezza / (3.71 * D);
    double r = 1.0;
    int k = 0;
    while (std::fabs(r) > tolleranza) {
        const Prova& p = prove[static_cast<size_t>(k)];
        r = -(p.inversa + 2.0 * Log10(rugosita + Rt::Div(2.52, Re * p.radice)));
        if (++k == kProveMassime) r = 0.0;
    }
    return prove[static_cast<size_t>(k)].f;
}

void PerditaCarico(double D, double L, double v, double rho, double mu, Single& Dp, double tolleranza) {
    if (v == 0.0) {
        Dp = 0.0;
        return;
    }
    const double Re = Rt::Div(rho * v * D, mu / 1000.0 / 1000.0);
    const double f = Re > 2000.0 ? double(FattoreAttrito(Re, D, tolleranza)) : Rt::Div(64.0, Re);
    Dp = Rt::Div(f * L * rho * Rt::PowInt(v, 2), 2.0 * D) / 1000.0 / 1000.0;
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
