#include "common/variant.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/runtime.h"

double Variant::AsDouble() const {
    switch (v_.index()) {
        case 1: return static_cast<double>(std::get<1>(v_));
        case 2: return std::get<2>(v_);
        case 3: {
            const std::string& s = std::get<3>(v_);
            char* end = nullptr;
            double d = std::strtod(s.c_str(), &end);
            if (s.empty() || end == s.c_str()) Rt::Raise(Rt::ErrTypeMismatch);
            while (*end == ' ') ++end;
            if (*end != '\0') Rt::Raise(Rt::ErrTypeMismatch);
            return d;
        }
        default: Rt::Raise(Rt::ErrTypeMismatch);
    }
}

std::int64_t Variant::AsLong() const {
    if (v_.index() == 1) return std::get<1>(v_);
    double d = AsDouble();
    if (!(std::fabs(d) < 9.2e18)) Rt::Raise(Rt::ErrOverflow);
    return static_cast<std::int64_t>(std::nearbyint(d));
}

std::string Variant::AsText() const {
    switch (v_.index()) {
        case 1: return std::to_string(std::get<1>(v_));
        case 2: {
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.15g", std::get<2>(v_));
            return buf;
        }
        case 3: return std::get<3>(v_);
        default: return {};
    }
}
