#pragma once
// Codes shared by every subsystem: machine types and operating modes, in the
// order of the option buttons that choose them (the index is the option's).
#include <string>

namespace Codici {

// The machine types.
namespace Tipo {
inline constexpr const char AW[] = "AW";  // air-cooled chiller or heat pump
inline constexpr const char WW[] = "WW";  // water-to-water
inline constexpr const char AA[] = "AA";  // close control, air-cooled
inline constexpr const char WA[] = "WA";  // close control, water-cooled
inline constexpr const char WR[] = "WR";  // close control, chilled water
inline constexpr const char PA[] = "PA";  // multi-purpose, air source
inline constexpr const char PW[] = "PW";  // multi-purpose, water source
}  // namespace Tipo

inline constexpr int NumTipi = 7;
inline constexpr const char* TipiMacchina[NumTipi] = {Tipo::AW, Tipo::WW, Tipo::AA, Tipo::WA,
                                                      Tipo::WR, Tipo::PA, Tipo::PW};

// The close-control types: rated by the detail window, the print run and the
// export only, with their own conditions and dispatchers.
inline bool CloseControl(const std::string& tipo) {
    return tipo == Tipo::AA || tipo == Tipo::WA || tipo == Tipo::WR;
}

// The operating modes, by name; Modi gives their numbers.
namespace Modo {
inline constexpr const char Raffreddamento[] = "Raffreddamento";
inline constexpr const char Riscaldamento[] = "Riscaldamento";
inline constexpr const char Freecool[] = "Freecool";
inline constexpr const char RaffreddamentoRiscaldamento[] = "Raffreddamento_Riscaldamento";
inline constexpr const char RaffreddamentoACS[] = "Raffreddamento_ACS";
inline constexpr const char ACS[] = "ACS";
}  // namespace Modo

inline constexpr int NumModi = 6;
// The mode word is the key of the per-mode store and of the fields shown; its
// index (0 "Raffreddamento" ... 5 "ACS") numbers the report result tables.
inline constexpr const char* Modi[NumModi] = {Modo::Raffreddamento,    Modo::Riscaldamento,
                                              Modo::Freecool,          Modo::RaffreddamentoRiscaldamento,
                                              Modo::RaffreddamentoACS, Modo::ACS};

// The index of a mode word (exact comparison), -1 for any other text.
inline int IndiceModo(const std::string& modo) {
    for (int i = 0; i < NumModi; ++i)
        if (modo == Modi[i]) return i;
    return -1;
}

inline constexpr int NumVersioni = 7;

}  // namespace Codici
