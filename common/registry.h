#pragma once
// Reaching every member of program-wide state by its name, as
// "Group.Member", "Group.Member(i)", "Group.Member(i,j)",
// "Group.Record(i).Member" or "Instance.Member". Built from the same lists
// that declare the groups.
#include <string>
#include <utility>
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

// Every value of a group or named record instance, in declaration order, each
// element of an array and each member of a record on its own, named as
// Risolvi takes it ("Group.Member(2,3)"). False, with the error, for a name
// that is not a group or instance.
bool Valori(const std::string& gruppo, std::vector<std::pair<std::string, Riferimento>>& out,
            std::string& error);
// The value as the shortest text that reads back to the same value of the
// member's own type (a Single as a float): texts that differ only when the
// values do.
std::string LeggiEsatto(const Riferimento& r);
// Puts every group back to its start value (tests only: the program never
// resets state).
void Azzera();

std::string FormatSingle(float v);
std::string FormatDouble(double v);

}  // namespace Stato
