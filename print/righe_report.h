#pragma once
// The rows of a report result table, as data: for each row in the order the
// writer tests them, its group, the condition under which it is written, its
// caption, unit and value rule. A few entries are steps instead of rows: a
// change to the calculation state that the rows after them show (the
// free-cooling coil drop, the soft-start current).
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Report {

// What the rows of one table share: the mode and the selection, and the side
// names chosen once per table.
struct Contesto {
    std::string Modo, Tipo, Famiglia;
    int LatoUtente = 0, LatoSorgente = 0;  // string numbers of the input rows' sides
    // Side names of the pump rows, converted for printing ("" where none).
    std::string PompeUtente, PompeSorgente, PompeACS;
};
Contesto ContestoDi(const std::string& Modo);

struct Riga {
    int numero = 0;  // reference number of the row, not stored
    int gruppo = 0;
    std::function<bool(const Contesto&)> quando;  // empty: always
    // A step: runs (when its condition holds) and writes no record.
    std::function<void(const Contesto&)> passo;
    std::function<std::string(const Contesto&)> descrizione;
    std::string unita;
    // The value text; nullopt stores Null.
    std::function<std::optional<std::string>(const Contesto&)> valore;
};

// Rows 1 to 109 and the steps among them, in the writer's order.
const std::vector<Riga>& Righe();

// A caption from the string table, converted for printing.
std::string Didascalia(int stringa);

}  // namespace Report
