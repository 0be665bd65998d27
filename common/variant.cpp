/*
 * Converts a Variant to a number or text according to what it holds: a 64-bit integer, a double or
 * a string. Null is neither.
 */
#include "common/variant.h"

#include <cmath>

#include "common/number_format.h"
#include "common/runtime.h"

double Variant::AsDouble() const {
    switch (v_.index()) {
        case 1: return static_cast<double>(std::get<1>(v_));
        case 2: return std::get<2>(v_);
        case 3: {
            const std::string& s = std::get<3>(v_);
            double d = 0;
            size_t fine = FormatoNumeri::LeggiC(s, d);
            if (fine == 0) Rt::Raise(Rt::ErrTypeMismatch);
            while (fine < s.size() && s[fine] == ' ') ++fine;
            if (fine != s.size()) Rt::Raise(Rt::ErrTypeMismatch);
            return d;
        }
        default: Rt::Raise(Rt::ErrTypeMismatch);
    }
}

std::int64_t Variant::AsLong() const {
    if (v_.index() == 1) return std::get<1>(v_);
    double d = AsDouble();
    // A NaN also fails this test and raises overflow.
    if (!(std::fabs(d) < 9.2e18)) Rt::Raise(Rt::ErrOverflow);
    return static_cast<std::int64_t>(std::nearbyint(d));
}

std::string Variant::AsText() const {
    switch (v_.index()) {
        case 1: return std::to_string(std::get<1>(v_));
        case 2: return FormatoNumeri::TestoC(std::get<2>(v_), 'g', 15);
        case 3: return std::get<3>(v_);
        default: return {};
    }
}
