#include "data/Mod_Math.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "common/number_format.h"
#include "common/runtime.h"

namespace Mod_Math {

double ValutaPolinomio(const DoubleArrayRef& Coefficienti, const double& x) {
    long n = static_cast<long>(Coefficienti.UBound) - Coefficienti.LBound;
    if (n > 32767 || n < -32768) Rt::Raise(Rt::ErrOverflow);  // the count is a 16-bit integer
    if (n < 0) return 0.0;
    std::vector<double> c(static_cast<size_t>(n + 1));
    for (long i = 0; i <= n; ++i) c[static_cast<size_t>(i)] = Coefficienti(Coefficienti.LBound + static_cast<int>(i));
    double somma = 0.0;
    for (long i = 0; i <= n; ++i) {
        double potenza;
        if (x == 0.0)
            potenza = (i == n) ? 1.0 : 0.0;
        else
            potenza = Rt::Pow(x, static_cast<double>(n - i));
        somma = Rt::Finite(somma + c[static_cast<size_t>(i)] * potenza);
    }
    return somma;
}

namespace {
// Rounds to the given decimals, half to even, on the stored double value.
double Arrotonda(double v, int decimali) {
    double scala = std::pow(10.0, decimali);
    double r = std::nearbyint(v * scala) / scala;
    return r == 0.0 ? 0.0 : r;  // no negative zero
}

std::string Formatta(double v, int decimali) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimali, v);
    return FormatoNumeri::ConSeparatore(buf);
}
}  // namespace

std::string FormattaValore(const Variant& Valore) {
    if (Valore.IsNull()) return {};
    double v = Valore.AsDouble();
    std::string out;
    if (v < 10) out = Formatta(Arrotonda(v, 2), 2);
    if (v >= 10) out = Formatta(Arrotonda(v, 1), 1);
    return out;
}

}  // namespace Mod_Math

namespace Mod_main {

double Log10(const double& x) { return Rt::Log(x) / std::log(10.0); }

}  // namespace Mod_main
