/*
 * Formats numbers through display masks and rounds them for the detail grids. Maschera counts the
 * mask's "0" places on each side of the point, reads the value's digits from scientific notation,
 * rounds them at the mask's last decimal, then trims and pads both parts to the mask. Arrotonda
 * rounds at a power-of-ten scale.
 */
#include "detail/formato.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/number_format.h"

namespace Dettaglio::Formato {

std::string Maschera(double v, const std::string& maschera) {
    const auto punto = maschera.find('.');
    const std::string intera = maschera.substr(0, punto);
    const std::string frazione = punto == std::string::npos ? "" : maschera.substr(punto + 1);
    int minimoInteri = 0;
    for (char c : intera)
        if (c == '0') ++minimoInteri;
    const int decimali = static_cast<int>(frazione.size());
    int minimoDecimali = 0;
    for (char c : frazione)
        if (c == '0') ++minimoDecimali;

    // The value as fifteen significant decimal digits, rounded half away from
    // zero at the mask's last decimal.
    const bool negativo = v < 0;
    char buf[64];
    // "%.14e" gives fifteen significant digits and an exponent; 12.345 yields cifre
    // "123450000000000" and esponente 1.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    std::string cifre;
    for (const char* p = buf; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') cifre += *p;
    const int esponente = std::atoi(std::strchr(buf, 'e') + 1);
    // cifre[i] is the digit of 10^(esponente - i).
    const int tenute = esponente + 1 + decimali;  // digits kept
    std::string intero, decimale;
    // A negative count means the value lies below half of the mask's last decimal, so it shows as
    // zero.
    if (v == 0 || tenute < 0) {
        intero = "0";
        decimale.assign(decimali, '0');
    } else {
        std::string d = cifre.substr(0, std::min<size_t>(tenute, cifre.size()));
        d.resize(tenute, '0');
        if (tenute < static_cast<int>(cifre.size()) && cifre[tenute] >= '5') {
            int i = tenute - 1;
            // A carry runs through trailing nines: "999" rounded up becomes "1000".
            for (; i >= 0 && d[i] == '9'; --i) d[i] = '0';
            if (i >= 0)
                ++d[i];
            else
                d.insert(d.begin(), '1');
        }
        // Pads so the integer part keeps a digit: "5" with two decimals becomes "005".
        if (static_cast<int>(d.size()) <= decimali) d.insert(0, decimali + 1 - d.size(), '0');
        intero = d.substr(0, d.size() - decimali);
        decimale = d.substr(d.size() - decimali);
        const auto primo = intero.find_first_not_of('0');
        intero = primo == std::string::npos ? "0" : intero.substr(primo);
    }
    const bool zero = intero == "0" && decimale.find_first_not_of('0') == std::string::npos;
    // A lone zero is dropped so "#" places show nothing; the "0" count below restores it.
    if (intero == "0") intero.clear();
    if (static_cast<int>(intero.size()) < minimoInteri) intero.insert(0, minimoInteri - intero.size(), '0');
    while (static_cast<int>(decimale.size()) > minimoDecimali && decimale.back() == '0') decimale.pop_back();
    std::string out = (negativo && !zero) ? "-" : "";
    out += intero;
    if (punto != std::string::npos) out += FormatoNumeri::SeparatoreDecimale() + decimale;
    return out;
}

double Arrotonda(double v, int decimali) {
    const double scala = std::pow(10.0, decimali);
    const double r = std::nearbyint(v * scala) / scala;
    // -0.0 compares equal to 0.0, so a negative value that rounds to zero comes back as plain 0.0.
    return r == 0.0 ? 0.0 : r;
}

}  // namespace Dettaglio::Formato
