#pragma once
// Numeric routines shared by the engine and the detail window.
#include <string>

#include "common/variant.h"
#include "common/varray.h"

namespace Mod_Math {

// Sum of Coefficienti(lo + i) * x^(n - i), i = 0..n: the first element
// multiplies the highest power, the last is the constant term.
double ValutaPolinomio(const DoubleArrayRef& Coefficienti, const double& x);
// A value with two decimals below 10 and one from 10, with the regional
// decimal separator; Null gives an empty text.
std::string FormattaValore(const Variant& Valore);

}  // namespace Mod_Math

namespace Mod_main {

// Decimal logarithm; zero or a negative number raises "Invalid procedure
// call or argument".
double Log10(const double& x);

}  // namespace Mod_main
