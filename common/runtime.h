#pragma once
// Run-time errors of the calculation engine.
//
// The engine stops a calculation on a division by zero, the logarithm of a
// non-positive number, an overflow into a Single and the like, exactly where
// the arithmetic happens. A run-time error carries a number and a text
// (11 "Division by zero", 5 "Invalid procedure call or argument",
// 6 "Overflow", 9 "Subscript out of range") and travels up the calls as an
// exception until a procedure that handles errors catches it.
#include <cmath>
#include <exception>
#include <string>

namespace Causa {
class Fallimento;
}

namespace Rt {

class Error : public std::exception {
public:
    Error(int number, std::string description) : Number(number), Description(std::move(description)) {}
    const char* what() const noexcept override { return Description.c_str(); }
    int Number;
    std::string Description;
};

inline constexpr int ErrInvalidCall = 5;
inline constexpr int ErrOverflow = 6;
inline constexpr int ErrSubscript = 9;
inline constexpr int ErrDivisionByZero = 11;
inline constexpr int ErrTypeMismatch = 13;

[[noreturn]] void Raise(int number);
std::string ErrorText(int number);

// Checked arithmetic: each raises the run-time error the operation deserves
// instead of producing an infinity or a NaN. An infinite or NaN operand
// overflows, as an infinite or NaN result does.
inline double Finite(double x) {
    if (!std::isfinite(x)) Raise(ErrOverflow);
    return x;
}
inline double Div(double a, double b) {
    Finite(a);
    if (Finite(b) == 0.0) Raise(ErrDivisionByZero);
    return Finite(a / b);
}
inline double Log(double x) {  // natural logarithm
    if (!(Finite(x) > 0.0)) Raise(ErrInvalidCall);
    return std::log(x);
}
inline double Sqr(double x) {
    if (Finite(x) < 0.0) Raise(ErrInvalidCall);
    return std::sqrt(x);
}
inline double Exp(double x) { return Finite(std::exp(Finite(x))); }
// The power operator: a negative base with a non-integer exponent, or zero
// raised to a negative power, is an invalid call; a result out of range
// overflows.
double Pow(double base, double exponent);
// Pow(base, exponent) for a whole exponent from 2 to 5: the same value and
// the same errors, mostly without the general algorithm. The product is
// computed together with its exact error (fma); where it lies within 0.45
// ulp of the exact power it is the correctly rounded power, which Pow (within
// 0.52 ulp of the exact power) gives too; anywhere else (near a rounding
// midpoint, at a power of two, near the ends of the range) it is Pow itself.
double PowInt(double base, int exponent);
// A Double assigned to an Integer or Long: rounded half to even; out of the
// Long range, infinite or NaN it overflows.
inline int CLng(double x) {
    if (!(x >= -2147483648.0 && x <= 2147483647.0)) Raise(ErrOverflow);
    return static_cast<int>(std::nearbyint(x));
}

// The one message of a handler that catches an unexpected failure:
// "APPLICATION: <context> --- Function: <procedure> --- Error: (<n>--<text>)".
std::string ApplicationErrorText(const std::string& context, const std::string& procedure, int number,
                                 const std::string& text);
inline constexpr const char* ApplicationErrorTitle = "APPLICATION ERROR";
// Shows that message (exclamation style, titled "APPLICATION ERROR") and puts
// the default mouse pointer back.
void ShowApplicationError(const std::string& context, const std::string& procedure, const Error& e);
// The same for a failure of the program's (a file, a database, memory): its
// run-time error number (0 where it has none) and its sentence.
void ShowApplicationError(const std::string& context, const std::string& procedure,
                          const Causa::Fallimento& f);

}  // namespace Rt
