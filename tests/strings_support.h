#pragma once
// A string table for tests of the reports: entry n reads "S<n>", so that a
// logged description shows which entries it joins.
#include <string>

#include "common/DatiLingua.h"

namespace Prova {

inline void StringheDiProva() {
    auto& s = DatiLingua.Stringhe;
    s.ReDim(0, 1000);
    for (int n : {60, 98, 99, 248, 249, 274, 275, 276, 277, 900}) s(n) = "S" + std::to_string(n);
}

}  // namespace Prova
