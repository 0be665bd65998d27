#pragma once
// Numbers as the user sees and types them.
//
// The user's regional settings give the decimal separator; the desktop
// program takes it from the system locale, tests set it directly. Boxes
// show numbers in the regional format (at most seven significant digits for
// single-precision values, no digit grouping, a leading minus, no decimals
// when whole) and are read back with the same format. The leading-number
// reading (Val) knows only the point as decimal mark.
//
// The separator is the program's own setting: no conversion here depends on
// the locale of the process (std::to_chars and std::from_chars throughout).
#include <string>
#include <string_view>

namespace FormatoNumeri {

// Sets the numeric category of the process locale to "C", so that what the
// libraries we call write and read (workbooks, databases, XML) never takes a
// decimal comma from the environment. Called by every program right after
// whatever may have set the locale from the environment (Qt's application
// object does).
void FissaLocaleC();

// The C library's conversions with the point as decimal mark, whatever the
// process locale: TestoC is printf's "%.<precisione><forma>" for the forms
// 'e', 'f' and 'g'; LeggiC reads the number at the start of a text as strtod
// reads it (blanks before it, a sign, a decimal or hexadecimal number, "inf",
// "nan"; beyond the range of a double an infinity or zero of its sign) and
// answers how many characters it took, 0 when the text starts with no number.
std::string TestoC(double v, char forma, int precisione);
size_t LeggiC(std::string_view testo, double& out);
// A value rounded to `cifre` significant digits, as their text reads back.
double ArrotondaCifre(double v, int cifre);

char SeparatoreDecimale();
void ImpostaSeparatoreDecimale(char c);
// A number with a point as decimal separator, rewritten with the current one.
std::string ConSeparatore(std::string text);

// Text form of a single-precision value: seven significant digits at most,
// trailing zeros dropped, exponent form ("1.234568E+07", "1E-05") outside
// 1E-04 .. 1E+07, the regional decimal separator.
std::string TestoSingle(double v);
// Text form of a double-precision value: the same with fifteen digits and
// the exponent form from 1E+15.
std::string TestoDouble(double v);

// Reads a whole text as a number in the regional format: blanks around it,
// an optional sign, digits with at most one regional decimal separator, an
// optional exponent (E or D, sign, digits). Returns false, leaving `out`
// alone, when the text is not such a number.
bool LeggiRegionale(const std::string& text, double& out);

// The leading number of a text, with the point as the only decimal mark:
// blanks, tabs and line feeds are skipped anywhere, then an optional sign,
// digits with at most one point and an optional exponent (E or D); "&H" and
// "&O" read a hexadecimal or octal whole number. Reading stops at the first
// character that cannot continue the number; a text without a number gives 0.
double Val(const std::string& text);
// True for a text in which that reading finds no digit at all and which holds
// more than blanks ("abc", "e5", "°", "$%", "_", "-", "."): not a number,
// unlike an empty or blank text, which reads as 0.
bool SenzaNumero(const std::string& text);

// Rounds to the nearest whole number, a half going to the even neighbour.
double ArrotondaPari(double v);
// Rounds to `decimali` decimals (0 to 15) the value as it is stored: 2.675,
// stored a little below, gives 2.67, and 0.015 gives 0.01; a value exactly
// halfway (0.125) goes to the even neighbour. No negative zero.
double ArrotondaDecimali(double v, int decimali);
// A number as a 16-bit whole number, a half going to the even neighbour;
// outside -32768 .. 32767 raises the overflow error (6).
int Intero16(double v);

// A number through a display mask ("###0", "##0.00", "#0.0", "##.##", "####",
// "0" ...): digit places with at most one point. The value, taken to fifteen
// significant digits, is rounded half away from zero to the places after the
// point (to a whole number without a point). Before the point the integer
// part shows all its digits, at least as many as the mask has "0" places: a
// mask with no "0" there shows nothing for an integer part of zero ("##.0"
// writes 0.5 as ",5", "####" writes 0 as ""). After the point a "0" place
// always shows its digit, a "#" place drops a trailing zero. The point is
// written as the regional separator whenever the mask has one ("##.##" writes
// 12 as "12,"). A negative value that does not round to zero takes "-"; no
// digit grouping.
std::string Maschera(double v, const std::string& maschera);
// A text through a mask: the number it reads as in the regional format, or
// the text unchanged when it is not a number.
std::string MascheraTesto(const std::string& testo, const std::string& maschera);

// The number of a diagnostic detail in the error log: six significant
// digits, the point as separator ("%g").
std::string TestoDiagnostico(double v);

// The nearest single-precision value, held within the single range (a
// larger magnitude gives the largest Single of its sign).
float SingleLimitato(double v);

}  // namespace FormatoNumeri
