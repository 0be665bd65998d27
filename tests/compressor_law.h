#pragma once
// A compressor map built in the test from a known law: a ten-coefficient
// cubic in the evaporating temperature S and the condensing temperature D,
//   X = C1 + C2 S + C3 D + C4 S^2 + C5 S D + C6 D^2 + C7 S^3 + C8 S^2 D
//       + C9 S D^2 + C10 D^3,
// written into a compressor record as the catalogue tables hold it: for each
// condensing point the cubic in S, and PolInt, the inverse of the
// Vandermonde matrix of the four condensing points.
#include <array>
#include <cmath>

#include "common/DatiCompressore.h"
#include "common/DatiCompressoreComuni.h"
#include "data/compressore.h"

namespace Prova {

struct LeggeCompressore {
    std::array<double, 10> C;
    double operator()(double S, double D) const {
        return C[0] + C[1] * S + C[2] * D + C[3] * S * S + C[4] * S * D + C[5] * D * D + C[6] * S * S * S +
               C[7] * S * S * D + C[8] * S * D * D + C[9] * D * D * D;
    }
    // Coefficients of the cubic in S at the condensing temperature D, from S^3 down.
    std::array<double, 4> CubicaInS(double D) const {
        return {C[6], C[3] + C[7] * D, C[1] + C[4] * D + C[8] * D * D,
                C[0] + C[2] * D + C[5] * D * D + C[9] * D * D * D};
    }
};

// Scroll compressor of about 43 kW cooling and 13 kW input at Te 5 / Tc 50.
inline const LeggeCompressore kCapacita{{60000, 2000, -400, 25, -8, -2, 0.1, -0.2, 0.05, -0.01}};
inline const LeggeCompressore kPotenza{{2500, -30, 150, -0.5, 1.2, 1.0, 0.001, -0.01, 0.02, 0.001}};
inline const LeggeCompressore kCorrente{{5, -0.05, 0.25, -0.001, 0.002, 0.0015, 0, 0, 0.00003, 0.000002}};

inline constexpr std::array<double, 5> kPuntiTE{0, -10, 0, 7.5, 15};
inline constexpr std::array<double, 5> kPuntiTC{0, 25, 40, 52.5, 65};

// The inverse of the Vandermonde matrix V(j, i) = tc_j^(4 - i), by
// Gauss-Jordan elimination.
inline void MatricePolInt(Mod_main::MatriceCompressore& P) {
    double a[4][8] = {};
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) a[j][i] = std::pow(kPuntiTC[j + 1], 3 - i);
        a[j][4 + j] = 1;
    }
    for (int c = 0; c < 4; ++c) {
        int p = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
        for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[p][k]);
        double d = a[c][c];
        for (int k = 0; k < 8; ++k) a[c][k] /= d;
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            double f = a[r][c];
            for (int k = 0; k < 8; ++k) a[r][k] -= f * a[c][k];
        }
    }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) P(i + 1, j + 1) = a[i][4 + j];
}

inline void Riempi(Mod_main::MatriceCompressore& M, const LeggeCompressore& legge) {
    for (int j = 1; j <= 4; ++j) {
        auto c = legge.CubicaInS(kPuntiTC[j]);
        for (int i = 1; i <= 4; ++i) M(i, j) = c[i - 1];
    }
}

// Writes the map points and the three laws into the compressor record.
inline void CaricaMappa(TDatiCompressore& comp, double scala = 1.0) {
    auto& C = DatiCompressoreComuni;
    C.NumPunti = 4;
    for (int i = 1; i <= 4; ++i) {
        C.PuntiTE(i) = kPuntiTE[i];
        C.PuntiTC(i) = kPuntiTC[i];
    }
    LeggeCompressore cap = kCapacita, pot = kPotenza;
    for (auto& c : cap.C) c *= scala;
    for (auto& c : pot.C) c *= scala;
    Riempi(comp.PtFr, cap);
    Riempi(comp.PtAs, pot);
    Riempi(comp.CrAs, kCorrente);
    MatricePolInt(comp.PolInt);
}

// What the map must give: the law inside the map points, and outside them
// the straight line through the two outermost points, first in Te, then in Tc.
inline double AttesoMappa(const LeggeCompressore& legge, double te, double tc) {
    auto inTe = [&](double t) {
        const double e1 = kPuntiTE[1], e2 = kPuntiTE[2], e3 = kPuntiTE[3], e4 = kPuntiTE[4];
        if (te <= e1) return legge(e1, t) + (te - e1) / (e2 - e1) * (legge(e2, t) - legge(e1, t));
        if (te >= e4) return legge(e4, t) + (te - e4) / (e4 - e3) * (legge(e4, t) - legge(e3, t));
        return legge(te, t);
    };
    const double k1 = kPuntiTC[1], k2 = kPuntiTC[2], k3 = kPuntiTC[3], k4 = kPuntiTC[4];
    if (tc <= k1) return inTe(k1) + (tc - k1) / (k2 - k1) * (inTe(k2) - inTe(k1));
    if (tc >= k4) return inTe(k4) + (tc - k4) / (k4 - k3) * (inTe(k4) - inTe(k3));
    return inTe(tc);
}

}  // namespace Prova
