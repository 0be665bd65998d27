#pragma once
// Reaching every member of program-wide state by its name, as
// "Group.Member", "Group.Member(i)", "Group.Member(i,j)",
// "Group.Record(i).Member" or "Instance.Member". Built from the same lists
// that declare the groups.
#include <string>
#include <vector>

namespace Stato {

enum class Tipo { Single, Double, Int, Byte, String, DoubleArray };

struct Riferimento {
    Tipo tipo = Tipo::Int;
    void* ptr = nullptr;
    int lo = 0, hi = -1;  // bounds, for a whole array of Doubles
};

bool Risolvi(const std::string& path, Riferimento& out, std::string& error);
// The value as text: Singles with 9 significant digits, Doubles with 17, so
// that reading and writing back gives the same value.
std::string Leggi(const Riferimento& r);
// Writes a value given as text (a number with a point, or any text for a
// String); raises a run-time error for a value that is not a number or does
// not fit.
void Scrivi(const Riferimento& r, const std::string& text);

// Every member, arrays shown with their bounds ("Group.Member(1..5,1..5)").
std::vector<std::string> Elenco();
// Puts every group back to its start value (tests only: the program never
// resets state).
void Azzera();

std::string FormatSingle(float v);
std::string FormatDouble(double v);

}  // namespace Stato
