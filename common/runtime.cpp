/*
 * Turns run-time error numbers into texts and exceptions, checks the power operator, and shows a
 * caught failure to the user. Raise builds each Error from ErrorText, so every thrown error
 * carries the text its number maps to, and Pow raises through it. PowInt first tries a product
 * together with its exact error and falls back to Pow whenever it cannot prove that product
 * correctly rounded. Both ShowApplicationError overloads go through one helper that formats the
 * message and puts the mouse pointer back.
 */
#include "common/runtime.h"

#include <bit>
#include <cfloat>
#include <cstdint>

#include "common/causa.h"
#include "common/windows_interface.h"

namespace Rt {

std::string ErrorText(int number) {
    switch (number) {
        case ErrInvalidCall: return "Invalid procedure call or argument";
        case ErrOverflow: return "Overflow";
        case ErrSubscript: return "Subscript out of range";
        case ErrDivisionByZero: return "Division by zero";
        case ErrTypeMismatch: return "Type mismatch";
        // Any number not listed, 7 say, gets this generic text, so Raise never throws an empty
        // description.
        default: return "Application-defined or object-defined error";
    }
}

void Raise(int number) { throw Error(number, ErrorText(number)); }

double Pow(double base, double exponent) {
    Finite(base);
    Finite(exponent);
    // Pow(-8, 1/3.0) is an invalid call here rather than std::pow's NaN; Pow(-8, 3) has a whole
    // exponent, passes and gives -512.
    if (base < 0.0 && exponent != std::trunc(exponent)) Raise(ErrInvalidCall);
    // Zero to a negative power would be infinite; it is reported as an invalid call, not as an
    // overflow.
    if (base == 0.0 && exponent < 0.0) Raise(ErrInvalidCall);
    return Finite(std::pow(base, exponent));
}

namespace {

// The product p is the power rounded to nearest when its error r (exact
// power minus p, known to far better than an ulp) is below 0.45 ulp of p: a
// normal p, not a power of two (whose lower neighbour is half an ulp nearer),
// well inside the exponent range.
bool ArrotondatoAlPiuVicino(double p, double r) {
    const std::uint64_t bit = std::bit_cast<std::uint64_t>(p);
    const std::uint64_t esponente = (bit >> 52) & 0x7ff;
    // An exponent field near the subnormal range or near infinity, or a zero mantissa (a power of
    // two), is refused, so the caller falls back to Pow.
    if (esponente < 128 || esponente > 0x7ff - 128 || (bit & 0xfffffffffffffULL) == 0) return false;
    // The unbiased exponent minus 52 with a zero mantissa is the ulp of p: for p = 3.0 the field
    // is 1024, giving 2^-51, the ulp of every number in [2, 4).
    const double ulp = std::bit_cast<double>((esponente - 52) << 52);
    return std::fabs(r) < 0.45 * ulp;
}

}  // namespace

double PowInt(double base, int exponent) {
    const double x = base;
    // x * x = h + l exactly.
    const double h = x * x, l = std::fma(x, x, -h);
    double p = 0.0, r = 0.0;
    switch (exponent) {
        case 2:
            p = h, r = l;
            break;
        case 3:
            // (h + l) * x = h * x + l * x: r is the rounding error of h * x plus the error l
            // carried over from the square.
            p = h * x, r = std::fma(h, x, -p) + l * x;
            break;
        case 4:
            // (h + l)^2 = h^2 + 2hl + l^2; the l^2 term lies far below an ulp of p and is left
            // out.
            p = h * h, r = std::fma(h, h, -p) + 2.0 * h * l;
            break;
        case 5: {
            // The fifth power is the fourth power times x, with the fourth power's error rq
            // carried into r.
            const double q = h * h, rq = std::fma(h, h, -q) + 2.0 * h * l;
            p = q * x, r = std::fma(q, x, -p) + rq * x;
            break;
        }
        default:
            return Pow(base, exponent);
    }
    // A product that overflowed to infinity has the top exponent field and is refused, so Pow
    // raises the overflow; an infinite or NaN base skips the test for the same reason.
    if (std::isfinite(x) && ArrotondatoAlPiuVicino(p, r)) return p;
    return Pow(base, exponent);
}

std::string ApplicationErrorText(const std::string& context, const std::string& procedure, int number,
                                 const std::string& text) {
    return "APPLICATION: " + context + " --- Function: " + procedure + " --- Error: (" + std::to_string(number) +
           "--" + text + ")";
}

namespace {

void Mostra(const std::string& context, const std::string& procedure, int number, const std::string& text) {
    auto& ui = Ui::Finestre();
    ui.MsgBox(ApplicationErrorText(context, procedure, number, text), Ui::vbExclamation,
              ApplicationErrorTitle);
    ui.SetMousePointer(Ui::vbDefault);
}

}  // namespace

void ShowApplicationError(const std::string& context, const std::string& procedure, const Error& e) {
    Mostra(context, procedure, e.Number, e.Description);
}

void ShowApplicationError(const std::string& context, const std::string& procedure,
                          const Causa::Fallimento& f) {
    Mostra(context, procedure, f.Numero(), f.what());
}

}  // namespace Rt
