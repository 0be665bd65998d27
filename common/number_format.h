#pragma once
// The number format of the user's regional settings: the decimal separator
// used to show numbers. The desktop program sets it from the system locale;
// tests set it directly.
#include <string>

namespace FormatoNumeri {

char SeparatoreDecimale();
void ImpostaSeparatoreDecimale(char c);
// A number with a point as decimal separator, rewritten with the current one.
std::string ConSeparatore(std::string text);

}  // namespace FormatoNumeri
