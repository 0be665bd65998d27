/*
 * Rewrites text so an XML part can hold it. Each position is decoded as one UTF-8 sequence, bytes
 * that do not form one are replaced one at a time, and decoded characters XML does not allow are
 * dropped.
 */
#include "common/testo_xml.h"

namespace TestoXml {

namespace {

constexpr const char* Sostituto = "\xEF\xBF\xBD";  // U+FFFD

bool Ammesso(char32_t c) {
    if (c == 0x9 || c == 0xA || c == 0xD) return true;
    if (c < 0x20 || c == 0x7F) return false;
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    return c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

// The length of the well-formed UTF-8 sequence at `i` and its code point;
// 0 when the bytes there do not form one.
size_t Sequenza(const std::string& t, size_t i, char32_t& c) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(t[k]); };
    const unsigned char p = b(i);
    if (p < 0x80) {
        c = p;
        return 1;
    }
    size_t n;
    char32_t minimo;
    // Lead bytes C0, C1 and F5 to FF are never valid. The minimum for each length rejects overlong
    // forms that the lead byte range still lets through, such as E0 80 80.
    if (p >= 0xC2 && p <= 0xDF) {
        n = 2, c = p & 0x1F, minimo = 0x80;
    } else if (p >= 0xE0 && p <= 0xEF) {
        n = 3, c = p & 0x0F, minimo = 0x800;
    } else if (p >= 0xF0 && p <= 0xF4) {
        n = 4, c = p & 0x07, minimo = 0x10000;
    } else {
        return 0;
    }
    if (i + n > t.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (b(i + k) & 0x3F);
    }
    if (c < minimo || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

std::string Valido(const std::string& testo) {
    std::string o;
    o.reserve(testo.size());
    for (size_t i = 0; i < testo.size();) {
        char32_t c = 0;
        const size_t n = Sequenza(testo, i, c);
        if (n == 0) {
            o += Sostituto;
            // Only the bad byte is skipped, so a truncated sequence gives one replacement per
            // byte.
            ++i;
            continue;
        }
        if (Ammesso(c)) o.append(testo, i, n);
        i += n;
    }
    return o;
}

}  // namespace TestoXml
