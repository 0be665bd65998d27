/*
 * Provides numeric helpers: a polynomial evaluated with its highest power first, the display text
 * of a value, and a base-10 logarithm built on the runtime's natural logarithm.
 */
#include "data/Mod_Math.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "common/number_format.h"
#include "common/runtime.h"

namespace Mod_Math {

double ValutaPolinomio(const DoubleArrayRef& Coefficienti, const double& x) {
    // n is the degree, and the element at LBound multiplies x^n; e.g. coefficients 2, 3, 4 at x =
    // 5 give 50 + 15 + 4 = 69.
    long n = static_cast<long>(Coefficienti.UBound) - Coefficienti.LBound;
    if (n > 32767 || n < -32768) Rt::Raise(Rt::ErrOverflow);  // the count is a 16-bit integer
    if (n < 0) return 0.0;
    std::vector<double> c(static_cast<size_t>(n + 1));
    for (long i = 0; i <= n; ++i) c[static_cast<size_t>(i)] = Coefficienti(Coefficienti.LBound + static_cast<int>(i));
    double somma = 0.0;
    for (long i = 0; i <= n; ++i) {
        double potenza;
        // At x = 0 only the last, constant coefficient counts, so no power of zero is taken.
        if (x == 0.0)
            potenza = (i == n) ? 1.0 : 0.0;
        else
            potenza = Rt::Pow(x, static_cast<double>(n - i));
        somma = Rt::Finite(somma + c[static_cast<size_t>(i)] * potenza);
    }
    return somma;
}


std::string FormattaValore(const Variant& Valore) {
    if (Valore.IsNull()) return {};
    double v = Valore.AsDouble();
    std::string out;
    // Below 10 two decimals are kept and from 10 up one: 9.876 shows "9.88" and 12.34 shows
    // "12.3".
    if (v < 10) out = FormatoNumeri::Maschera(FormatoNumeri::ArrotondaDecimali(v, 2), "#0.00");
    if (v >= 10) out = FormatoNumeri::Maschera(FormatoNumeri::ArrotondaDecimali(v, 1), "#0.0");
    return out;
}

}  // namespace Mod_Math

namespace Mod_main {

double Log10(const double& x) { return Rt::Log(x) / std::log(10.0); }

}  // namespace Mod_main
