#pragma once
// The value rules of the detail grids: display masks and rounding.
#include <string>

namespace Dettaglio::Formato {

// A number through a display mask of "0" (a digit always shown), "#" (a digit
// shown only when significant) and "." (the regional decimal separator, kept
// also when no decimal follows): the value is rounded half away from zero to
// the mask's last digit; a zero integer part shows no digit where the mask
// has only "#" before the point ("####" of 0 is empty, "##.##" of 5 is "5.").
std::string Maschera(double v, const std::string& maschera);
// Rounds to n decimals, a half going to the even neighbour.
double Arrotonda(double v, int decimali);

}  // namespace Dettaglio::Formato
