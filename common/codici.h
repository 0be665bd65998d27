#pragma once
// Codes shared by every subsystem: machine types and operating modes, in the
// order of the option buttons that choose them (the index is the option's).
#include <string>

namespace Codici {

inline constexpr int NumTipi = 7;
inline constexpr const char* TipiMacchina[NumTipi] = {"AW", "WW", "AA", "WA", "WR", "PA", "PW"};

inline constexpr int NumModi = 6;
// The mode word is the key of the per-mode store and of the fields shown; its
// index numbers the report result tables.
inline constexpr const char* Modi[NumModi] = {"Raffreddamento",     "Riscaldamento",
                                              "Freecool",           "Raffreddamento_Riscaldamento",
                                              "Raffreddamento_ACS", "ACS"};

// The index of a mode word (exact comparison), -1 for any other text.
inline int IndiceModo(const std::string& modo) {
    for (int i = 0; i < NumModi; ++i)
        if (modo == Modi[i]) return i;
    return -1;
}

inline constexpr int NumVersioni = 7;

}  // namespace Codici
