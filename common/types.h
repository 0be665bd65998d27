#pragma once
// The value types of program-wide state.
//
// Single values are stored in single precision but all arithmetic runs in
// double precision: a Single reads as a double and rounds (to nearest) only
// when it is assigned. An assignment out of the single range, or of a value
// that is not a number, raises the overflow error instead of storing an
// infinity.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

#include "common/runtime.h"

class Single {
public:
    constexpr Single() = default;
    Single(double d) : v_(Round(d)) {}  // NOLINT: implicit on purpose, like an assignment
    operator double() const { return v_; }  // NOLINT
    float Value() const { return v_; }

    Single& operator+=(double d) { return *this = double(v_) + d; }
    Single& operator-=(double d) { return *this = double(v_) - d; }
    Single& operator*=(double d) { return *this = double(v_) * d; }
    Single& operator/=(double d) { return *this = Rt::Div(double(v_), d); }

    // A float kept as it is, without the check of an assignment: only for a
    // value known to be finite and already rounded (an interpolation between
    // two Singles), where that check could never fail.
    static Single DaFloat(float f) {
        Single s;
        s.v_ = f;
        return s;
    }

    static float Round(double d) {
        if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) Rt::Raise(Rt::ErrOverflow);
        return static_cast<float>(d);
    }

private:
    float v_ = 0.0f;
};

using Double = double;
using Integer = int;   // a 16-bit count in the databases' schema; flags hold -1/0
using Long = int;
using Boolean = int;   // -1 true, 0 false
using Byte = unsigned char;
using String = std::string;

inline constexpr Boolean True = -1;
inline constexpr Boolean False = 0;

// A Double kept finite: the checked assignment for Doubles that results must
// never hold an infinity or a NaN.
inline double CDbl(double d) { return Rt::Finite(d); }
inline Single CSng(double d) { return Single(d); }
