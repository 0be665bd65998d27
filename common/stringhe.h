#pragma once
// Entry n of the string table of the current language; a number the table
// does not hold gives an empty text.
#include <string>

#include "common/DatiLingua.h"

inline std::string Stringa(int n) {
    const auto& s = DatiLingua.Stringhe;
    if (s.Data.empty() || n < s.LBound || n > s.UBound()) return {};
    return s(n);
}
