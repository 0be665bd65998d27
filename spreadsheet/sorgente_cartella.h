#pragma once
// The text source of a workbook the program ships (resources/cartelle/), from
// which the build makes the password-protected .xls file:
//
//   # a comment                     blank lines and comments are skipped
//   @cartella DATIKDAN.xls          the file the source makes
//   @foglio INPUT                   the sheet the next cells go to (made when new)
//   D8 24                           a cell and what is typed into it: a number,
//   U3 =ROUND(INPUT.D17;2)          a formula (English names, ";" between
//   A8 'Room air temperature        arguments, "Sheet.A1" for other sheets),
//                                   or after an apostrophe a text as it stands
//   @ripeti 2 44 A{r} =$P{r}        the cell and content for every row r of 2..44
//   @righe A,C B,D 2                the lines that follow, "caption | unit", fill
//   Total cooling capacity | kW     the caption columns (A and C) and the unit
//                                   columns (B and D) from row 2 down, up to
//                                   the next blank line
//   @includi comune/serie.txt K=A   the lines of another source, with {K} replaced
//                                   by A (files relative to the first source)
//   @lingue comune/testi_{LINGUA}.txt K=A
//                                   a sheet per language of the program
//                                   (common/lingue.h), named as its column,
//                                   with the lines of the file named, {LINGUA}
//                                   being the column, as @includi
//
// The cells are typed in source order, so a formula may refer to a sheet
// made further down only when that sheet is named before it.
#include <filesystem>
#include <string>
#include <vector>

#include "spreadsheet/motore_foglio.h"

namespace SorgenteCartella {

struct Cella {
    std::string foglio, cella, contenuto;
    bool testo = false;  // typed as a text, as it stands
    int riga = 0;        // of the source, for messages
    std::string file;
};

struct Sorgente {
    std::string cartella;            // the .xls file name
    std::vector<std::string> fogli;  // in the order they are made
    std::vector<Cella> celle;
};

// Reads a source; throws std::runtime_error naming the file and line of a
// line it cannot read.
Sorgente Leggi(const std::filesystem::path& file);

// Makes the workbook with `motore` and saves it as `cartellaUscita`/<name>
// protected by `password`.
void Costruisci(const Sorgente& s, MotoreFoglio::Motore& motore, const std::filesystem::path& cartellaUscita,
                const std::string& password);

}  // namespace SorgenteCartella
