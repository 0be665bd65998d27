#include "common/number_format.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace FormatoNumeri {

namespace {
char g_sep = '.';

// "%.nG" with trailing zeros of the mantissa dropped and the exponent as the
// old runtime wrote it (E+07, E-05).
std::string Forma(double v, int cifre) {
    if (v == 0.0) return "0";  // also a negative zero
    char buf[64];
    int e = static_cast<int>(std::floor(std::log10(std::fabs(v))));
    // The rounding to `cifre` digits may carry into the next power of ten.
    std::snprintf(buf, sizeof buf, "%.*E", cifre - 1, v);
    e = std::atoi(std::strchr(buf, 'E') + 1);
    std::string s;
    if (e >= cifre || e < -4) {
        std::string m(buf, static_cast<size_t>(std::strchr(buf, 'E') - buf));
        if (m.find('.') != std::string::npos) {
            while (m.back() == '0') m.pop_back();
            if (m.back() == '.') m.pop_back();
        }
        char ex[16];
        std::snprintf(ex, sizeof ex, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
        s = m + ex;
    } else {
        int decimali = cifre - 1 - e;
        std::snprintf(buf, sizeof buf, "%.*f", decimali < 0 ? 0 : decimali, v);
        s = buf;
        if (s.find('.') != std::string::npos) {
            while (s.back() == '0') s.pop_back();
            if (s.back() == '.') s.pop_back();
        }
        if (s == "-0") s = "0";
    }
    return ConSeparatore(s);
}

bool Cifra(char c) {
    return c >= '0' && c <= '9';
}
}  // namespace

char SeparatoreDecimale() {
    return g_sep;
}
void ImpostaSeparatoreDecimale(char c) {
    g_sep = c;
}

std::string ConSeparatore(std::string text) {
    for (char& c : text)
        if (c == '.') c = g_sep;
    return text;
}

std::string TestoSingle(double v) {
    return Forma(static_cast<double>(static_cast<float>(v)), 7);
}
std::string TestoDouble(double v) {
    return Forma(v, 15);
}

bool LeggiRegionale(const std::string& text, double& out) {
    size_t i = 0, n = text.size();
    auto blank = [&](size_t k) { return k < n && (text[k] == ' ' || text[k] == '\t'); };
    while (blank(i)) ++i;
    std::string norm;
    if (i < n && (text[i] == '+' || text[i] == '-')) norm += text[i++];
    int cifre = 0;
    bool punto = false;
    while (i < n) {
        char c = text[i];
        if (Cifra(c)) {
            norm += c;
            ++cifre;
        } else if (c == g_sep && !punto) {
            norm += '.';
            punto = true;
        } else {
            break;
        }
        ++i;
    }
    if (cifre == 0) return false;
    if (i < n && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        std::string ex = "E";
        size_t k = i + 1;
        if (k < n && (text[k] == '+' || text[k] == '-')) ex += text[k++];
        size_t inizio = k;
        while (k < n && Cifra(text[k])) ex += text[k++];
        if (k == inizio) return false;
        norm += ex;
        i = k;
    }
    while (blank(i)) ++i;
    if (i != n) return false;
    double v = std::strtod(norm.c_str(), nullptr);
    if (!std::isfinite(v)) return false;
    out = v;
    return true;
}

double Val(const std::string& text) {
    // The characters that count, blanks, tabs and line feeds taken out.
    std::string t;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') t += c;
    size_t i = 0, n = t.size();
    if (n >= 2 && t[0] == '&' && (t[1] == 'H' || t[1] == 'h' || t[1] == 'O' || t[1] == 'o')) {
        int base = (t[1] == 'H' || t[1] == 'h') ? 16 : 8;
        std::uint64_t v = 0;
        for (i = 2; i < n; ++i) {
            int d;
            char c = static_cast<char>(std::toupper(static_cast<unsigned char>(t[i])));
            if (Cifra(c))
                d = c - '0';
            else if (base == 16 && c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                break;
            if (d >= base) break;
            v = v * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
            if (v > 0xFFFFFFFFull) break;
        }
        // A whole number of 16 or 32 bits, as the old runtime read it.
        if (v <= 0xFFFF) return v > 0x7FFF ? static_cast<double>(v) - 65536.0 : static_cast<double>(v);
        if (v <= 0xFFFFFFFFull)
            return v > 0x7FFFFFFFull ? static_cast<double>(v) - 4294967296.0 : static_cast<double>(v);
        return 0;
    }
    std::string norm;
    if (i < n && (t[i] == '+' || t[i] == '-')) norm += t[i++];
    bool punto = false;
    int cifre = 0;
    while (i < n && (Cifra(t[i]) || (t[i] == '.' && !punto))) {
        if (t[i] == '.')
            punto = true;
        else
            ++cifre;
        norm += t[i++];
    }
    if (cifre == 0) return 0;
    if (i < n && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
        std::string ex = "E";
        size_t k = i + 1;
        if (k < n && (t[k] == '+' || t[k] == '-')) ex += t[k++];
        size_t inizio = k;
        while (k < n && Cifra(t[k])) ex += t[k++];
        if (k > inizio) norm += ex;
    }
    double v = std::strtod(norm.c_str(), nullptr);
    if (std::isinf(v)) v = v > 0 ? DBL_MAX : -DBL_MAX;
    return v;
}

double ArrotondaPari(double v) {
    return std::nearbyint(v);
}

float SingleLimitato(double v) {
    if (std::isnan(v)) return 0.0f;
    if (v > double(FLT_MAX)) return FLT_MAX;
    if (v < -double(FLT_MAX)) return -FLT_MAX;
    return static_cast<float>(v);
}

}  // namespace FormatoNumeri
