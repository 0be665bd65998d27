/*
 * Turns doubles into text and back without depending on the C locale. TestoC and LeggiC wrap
 * std::to_chars and std::from_chars, always with '.', and every other function here builds on
 * them. Display forms (TestoSingle, TestoDouble, Maschera) write the decimal separator held in
 * g_sep, and LeggiRegionale reads it, so one call to ImpostaSeparatoreDecimale changes all of
 * them. Val and SenzaNumero read a leading number with '.', and the rounding helpers round by
 * writing the value as text and reading it back.
 */
#include "common/number_format.h"

#include <cctype>
#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "common/runtime.h"

namespace FormatoNumeri {

namespace {
// Read on every call by Forma, ConSeparatore, LeggiRegionale and Maschera; '.' until
// ImpostaSeparatoreDecimale changes it.
char g_sep = '.';

bool Cifra(char c) {
    return c >= '0' && c <= '9';
}

// The exponent after the 'e' of a text written by TestoC(v, 'e', n).
int Esponente(const std::string& s, size_t e) {
    // Skips the 'e' and a '+' sign; from_chars reads a '-' itself, so "1.5e-05" gives -5.
    const char* a = s.data() + e + 1;
    if (*a == '+') ++a;
    int n = 0;
    std::from_chars(a, s.data() + s.size(), n);
    return n;
}

// "%.nG" with trailing zeros of the mantissa dropped and the exponent of at
// least two digits (E+07, E-05).
std::string Forma(double v, int cifre) {
    if (v == 0.0) return "0";  // also a negative zero
    if (!std::isfinite(v)) return TestoC(v, 'g', cifre);
    // The rounding to `cifre` digits may carry into the next power of ten.
    const std::string sci = TestoC(v, 'e', cifre - 1);
    const size_t pe = sci.find('e');
    const int e = Esponente(sci, pe);
    std::string s;
    // As with %G, scientific when e >= cifre or e < -4: 12345678 at 7 digits gives "1.234568E+07",
    // and 9999999.5 rounds to "1.000000e+07", e = 7, so "1E+07".
    if (e >= cifre || e < -4) {
        std::string m = sci.substr(0, pe);
        if (m.find('.') != std::string::npos) {
            while (m.back() == '0') m.pop_back();
            if (m.back() == '.') m.pop_back();
        }
        const int a = std::abs(e);
        s = m + "E" + (e < 0 ? "-" : "+") + (a < 10 ? "0" : "") + std::to_string(a);
    } else {
        // cifre - 1 - e decimals keep cifre significant digits: 0.5 at 7 digits gets 7 decimals,
        // "0.5000000", trimmed to "0.5".
        const int decimali = cifre - 1 - e;
        s = TestoC(v, 'f', decimali < 0 ? 0 : decimali);
        if (s.find('.') != std::string::npos) {
            while (s.back() == '0') s.pop_back();
            if (s.back() == '.') s.pop_back();
        }
        if (s == "-0") s = "0";
    }
    // Only the finite forms reach ConSeparatore; the texts for infinities and NaN have no point to
    // replace.
    return ConSeparatore(s);
}

// Whether the number text [a, fine), which lies beyond the range of a double,
// is too large (else too small): the power of its first significant digit
// plus its exponent.
bool Grande(const char* a, const char* fine, bool esadecimale) {
    auto cifra = [&](char c) { return esadecimale ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : Cifra(c); };
    long long prima = 0;  // significant digits before the point
    long long zeri = 0;   // zeros after the point before the first significant digit
    bool trovata = false, punto = false;
    const char* c = a;
    for (; c < fine && (cifra(*c) || (*c == '.' && !punto)); ++c) {
        if (*c == '.') {
            punto = true;
        } else if (!trovata && *c == '0') {
            if (punto) ++zeri;
        } else {
            trovata = true;
            if (!punto) ++prima;
        }
    }
    // With no significant digit the value is zero, so it counts as too small.
    if (!trovata) return false;
    // E.g. "123e400": three digits before the point, power 2, plus 400 is positive, too large;
    // "0.001e-400": two zeros after the point, power -3, too small.
    long long potenza = prima > 0 ? prima - 1 : -(zeri + 1);
    if (esadecimale) potenza *= 4;  // in powers of two, as the exponent
    long long esponente = 0;
    if (c < fine && (*c == 'e' || *c == 'E' || *c == 'p' || *c == 'P')) {
        ++c;
        const bool meno = c < fine && *c == '-';
        if (c < fine && (*c == '-' || *c == '+')) ++c;
        for (; c < fine && Cifra(*c); ++c)
            if (esponente < 100000000) esponente = esponente * 10 + (*c - '0');
        if (meno) esponente = -esponente;
    }
    return potenza + esponente > 0;
}
}  // namespace

void FissaLocaleC() {
    std::setlocale(LC_NUMERIC, "C");
}

std::string TestoC(double v, char forma, int precisione) {
    const std::chars_format f = forma == 'e'   ? std::chars_format::scientific
                                : forma == 'f' ? std::chars_format::fixed
                                               : std::chars_format::general;
    std::string buf(64, '\0');
    for (;;) {
        // On value_too_large the buffer doubles and the call is retried, as a large value in 'f'
        // form may need.
        auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, f, precisione);
        if (r.ec == std::errc()) {
            buf.resize(static_cast<size_t>(r.ptr - buf.data()));
            return buf;
        }
        buf.resize(buf.size() * 2);
    }
}

// Returns how many characters were read, leading white space and sign included; 0, with out
// untouched, when no number starts there.
size_t LeggiC(std::string_view t, double& out) {
    size_t i = 0;
    const size_t n = t.size();
    while (i < n && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\v' || t[i] == '\f' || t[i] == '\r'))
        ++i;
    bool meno = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) meno = t[i++] == '-';
    const char* a = t.data() + i;
    const char* fine = t.data() + n;
    // from_chars accepts a '-' of its own, so "--5" would otherwise read as 5.
    if (a < fine && (*a == '+' || *a == '-')) return 0;  // a second sign
    double v = 0;
    std::from_chars_result r{a, std::errc::invalid_argument};
    // from_chars takes no "0x" prefix, so it is skipped only when a hex digit, or a point and one,
    // follows; "0x" alone reads as the 0.
    const bool esadecimale = fine - a > 2 && a[0] == '0' && (a[1] == 'x' || a[1] == 'X') &&
                             (std::isxdigit(static_cast<unsigned char>(a[2])) ||
                              (a[2] == '.' && fine - a > 3 && std::isxdigit(static_cast<unsigned char>(a[3]))));
    if (esadecimale)
        r = std::from_chars(a + 2, fine, v, std::chars_format::hex);
    else
        r = std::from_chars(a, fine, v);
    if (r.ec == std::errc::invalid_argument) return 0;
    if (r.ec == std::errc::result_out_of_range)
        v = Grande(esadecimale ? a + 2 : a, r.ptr, esadecimale) ? HUGE_VAL : 0.0;
    out = meno ? -v : v;
    return static_cast<size_t>(r.ptr - t.data());
}

double ArrotondaCifre(double v, int cifre) {
    double r = v;
    // E.g. 0.1234567 at 3 digits is written "0.123" and read back as 0.123.
    LeggiC(TestoC(v, 'g', cifre), r);
    return r;
}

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
    // Narrowed to float first so only the float's digits show: 0.1 as a float is
    // 0.100000001490116, which at 7 digits is "0.1".
    return Forma(static_cast<double>(static_cast<float>(v)), 7);
}
std::string TestoDouble(double v) {
    return Forma(v, 15);
}

// The whole text must be the number: blanks or tabs around, a sign, digits with at most one g_sep,
// an exponent after E, e, D or d; with g_sep ',' the text "1,5D3" becomes "1.5E3", 1500, while
// "1.5" fails.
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
    // A digit is needed before or after the separator: ",5" reads, "," alone does not.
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
    double v = 0;
    LeggiC(norm, v);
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
    // &H or &O starts a hexadecimal or octal whole number, read up to the first digit the base
    // does not take, and stopped once the value passes 32 bits.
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
        // &HFFFF is 65535, above 0x7FFF, so -1; &H10000 stays 65536; &HFFFFFFFF is -1; more than
        // 32 bits gives 0.
        if (v <= 0xFFFFFFFFull)
            return v > 0x7FFFFFFFull ? static_cast<double>(v) - 4294967296.0 : static_cast<double>(v);
        return 0;
    }
    std::string norm;
    // The point is always '.', whatever g_sep is; with blanks removed, "1 000" reads as 1000.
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
        // An exponent letter without digits is dropped, so "2E" reads as 2.
        if (k > inizio) norm += ex;
    }
    double v = 0;
    LeggiC(norm, v);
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
    // E.g. "" and "   " give false; "abc", "-" and "&H" give true.
    if (cifre) return false;
    // Anything but the blanks the reading skips.
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return true;
    return false;
}

double ArrotondaPari(double v) {
    // Uses the current rounding mode; under the default one ties go to even, 2.5 to 2 and 3.5 to
    // 4.
    return std::nearbyint(v);
}

double ArrotondaDecimali(double v, int decimali) {
    if (!std::isfinite(v)) return v;
    if (decimali < 0) decimali = 0;
    // The text is exact for the binary value, so 2.675, stored just below, becomes "2.67".
    if (decimali > 15) decimali = 15;
    // The C library writes the exact binary value rounded to the decimals,
    // an exact half to the even neighbour.
    double r = v;
    LeggiC(TestoC(v, 'f', decimali), r);
    // A negative zero, as -0.001 at two decimals gives, is returned as +0.
    return r == 0.0 ? 0.0 : r;
}

int Intero16(double v) {
    const double r = std::nearbyint(v);
    // The negated test also sends NaN to the overflow error.
    if (!(r >= -32768.0 && r <= 32767.0)) throw Rt::Error(Rt::ErrOverflow, "Overflow");
    return static_cast<int>(r);
}

// The '0's before the mask's point set the least count of integer digits, and each place after it
// is one decimal; 0.046 with "0.0#" rounds its decimals to "05", pads the integer part to "0" and
// gives "0.05" with g_sep.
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
        const std::string sci = TestoC(std::fabs(v), 'e', 14);
        const size_t e = sci.find('e');
        const int esponente = Esponente(sci, e);
        std::string mantissa;
        for (size_t c = 0; c < e; ++c)
            if (Cifra(sci[c])) mantissa += sci[c];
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
            // Half up on the first dropped digit: 9.96 with "0.0" keeps "99", the carry turns both
            // nines to "00" and k < 0 adds a leading 1, giving 10.0.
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
    // A zero leaves no digits and is written entirely from this padding.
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
    // A value rounded to all zeros loses its minus: -0.004 with "0.00" is "0.00".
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
    // Text LeggiRegionale refuses comes back unchanged.
    if (!LeggiRegionale(testo, v)) return testo;
    return Maschera(v, maschera);
}

std::string TestoDiagnostico(double v) {
    // Six significant digits with '.', g_sep not applied.
    return TestoC(v, 'g', 6);
}

float SingleLimitato(double v) {
    // Values beyond the float range, infinities included, are clamped to FLT_MAX with their sign
    // rather than becoming infinite.
    if (std::isnan(v)) return 0.0f;
    if (v > double(FLT_MAX)) return FLT_MAX;
    if (v < -double(FLT_MAX)) return -FLT_MAX;
    return static_cast<float>(v);
}

}  // namespace FormatoNumeri
