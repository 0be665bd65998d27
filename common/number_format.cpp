#include "common/number_format.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/runtime.h"

namespace FormatoNumeri {

namespace {
char g_sep = '.';

// "%.nG" with trailing zeros of the mantissa dropped and the exponent of at
// least two digits (E+07, E-05).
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

namespace {

// The leading-number reading of Val; `cifre` tells whether it found a digit.
double LeggiNumeroIniziale(const std::string& text, bool& cifre) {
    cifre = false;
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
            cifre = true;
            v = v * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
            if (v > 0xFFFFFFFFull) break;
        }
        // A whole number of 16 or 32 bits, read as a signed value of that width.
        if (v <= 0xFFFF) return v > 0x7FFF ? static_cast<double>(v) - 65536.0 : static_cast<double>(v);
        if (v <= 0xFFFFFFFFull)
            return v > 0x7FFFFFFFull ? static_cast<double>(v) - 4294967296.0 : static_cast<double>(v);
        return 0;
    }
    std::string norm;
    if (i < n && (t[i] == '+' || t[i] == '-')) norm += t[i++];
    bool punto = false;
    while (i < n && (Cifra(t[i]) || (t[i] == '.' && !punto))) {
        if (t[i] == '.')
            punto = true;
        else
            cifre = true;
        norm += t[i++];
    }
    if (!cifre) return 0;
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

}  // namespace

double Val(const std::string& text) {
    bool cifre;
    return LeggiNumeroIniziale(text, cifre);
}

bool SenzaNumero(const std::string& text) {
    bool cifre;
    LeggiNumeroIniziale(text, cifre);
    if (cifre) return false;
    // A letter of any script: an ASCII letter or a character beyond ASCII.
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalpha(u) || u >= 0x80) return true;
    }
    return false;
}

double ArrotondaPari(double v) {
    return std::nearbyint(v);
}

double ArrotondaDecimali(double v, int decimali) {
    if (!std::isfinite(v)) return v;
    if (decimali < 0) decimali = 0;
    if (decimali > 15) decimali = 15;
    // The C library writes the exact binary value rounded to the decimals,
    // an exact half to the even neighbour.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimali, v);
    double r = std::strtod(buf, nullptr);
    return r == 0.0 ? 0.0 : r;
}

int Intero16(double v) {
    const double r = std::nearbyint(v);
    if (!(r >= -32768.0 && r <= 32767.0)) throw Rt::Error(Rt::ErrOverflow, "Overflow");
    return static_cast<int>(r);
}

std::string Maschera(double v, const std::string& maschera) {
    const size_t punto = maschera.find('.');
    const std::string prima = maschera.substr(0, punto);
    const std::string dopo = punto == std::string::npos ? std::string() : maschera.substr(punto + 1);
    size_t zeriPrima = 0;
    for (char c : prima)
        if (c == '0') ++zeriPrima;
    const int decimali = static_cast<int>(dopo.size());

    // The digits of |v| to fifteen significant digits, then rounded half away
    // from zero on those decimal digits.
    std::string cifre;   // the digits, no point
    int intere = 0;      // how many of them stand before the point
    if (std::isfinite(v) && v != 0.0) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
        const char* e = std::strchr(buf, 'e');
        const int esponente = std::atoi(e + 1);
        std::string mantissa;
        for (const char* c = buf; c < e; ++c)
            if (Cifra(*c)) mantissa += *c;
        // Aligned so that `intere` digits stand before the point.
        if (esponente >= 0) {
            intere = esponente + 1;
            cifre = mantissa;
            if (static_cast<int>(cifre.size()) < intere) cifre.append(static_cast<size_t>(intere) - cifre.size(), '0');
        } else {
            intere = 0;
            cifre = std::string(static_cast<size_t>(-esponente - 1), '0') + mantissa;
        }
        const size_t tieni = static_cast<size_t>(intere + decimali);
        if (cifre.size() > tieni) {
            const bool su = cifre[tieni] >= '5';
            cifre.resize(tieni);
            if (su) {
                int k = static_cast<int>(tieni) - 1;
                for (; k >= 0; --k) {
                    if (cifre[static_cast<size_t>(k)] == '9') {
                        cifre[static_cast<size_t>(k)] = '0';
                    } else {
                        ++cifre[static_cast<size_t>(k)];
                        break;
                    }
                }
                if (k < 0) {
                    cifre.insert(cifre.begin(), '1');
                    ++intere;
                }
            }
        }
    }
    if (static_cast<int>(cifre.size()) < intere + decimali)
        cifre.append(static_cast<size_t>(intere + decimali) - cifre.size(), '0');
    std::string parteIntera = cifre.substr(0, static_cast<size_t>(intere));
    std::string parteDecimale = cifre.substr(static_cast<size_t>(intere));
    while (!parteIntera.empty() && parteIntera.front() == '0') parteIntera.erase(parteIntera.begin());
    if (parteIntera.size() < zeriPrima) parteIntera.insert(0, zeriPrima - parteIntera.size(), '0');
    // Trailing zeros on "#" places after the point are dropped.
    size_t fine = parteDecimale.size();
    while (fine > 0 && dopo[fine - 1] == '#' && parteDecimale[fine - 1] == '0') --fine;
    parteDecimale.resize(fine);
    bool nulla = true;
    for (char c : cifre)
        if (c != '0') nulla = false;
    std::string out = (v < 0 && !nulla) ? "-" : "";
    out += parteIntera;
    if (punto != std::string::npos) {
        out += g_sep;
        out += parteDecimale;
    }
    return out;
}

std::string MascheraTesto(const std::string& testo, const std::string& maschera) {
    double v;
    if (!LeggiRegionale(testo, v)) return testo;
    return Maschera(v, maschera);
}

std::string TestoDiagnostico(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

float SingleLimitato(double v) {
    if (std::isnan(v)) return 0.0f;
    if (v > double(FLT_MAX)) return FLT_MAX;
    if (v < -double(FLT_MAX)) return -FLT_MAX;
    return static_cast<float>(v);
}

}  // namespace FormatoNumeri
