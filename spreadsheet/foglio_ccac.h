#pragma once
// The close-control calculation workbooks and the sound-spectrum workbook.
//
// A close-control model ("K" or "P" code) is rated by the unit solvers; its
// figures come from the workbook of its family and variant: the program
// writes the operating point into sheet INPUT, the workbook computes, and the
// program reads back the results of the unit and of the two remote
// condensers with their captions and units in the current language, into
// the lists of `RisultatiFoglioCCAC`. The detail window's `Grid_CCAC`, the
// remote-condenser viewer and the data sheet show those lists.
//
// Each evaluation works on the session's copy of the installed workbook
// (`MotoreFoglio::CopiaDiSessione`), kept open for the session: the inputs
// are written in one go, nothing is saved, and the installed files are
// never written. A run starts with the lists emptied; a failed run (no
// engine, a missing workbook, a wrong password, a missing sheet, a workbook
// that gives none of the unit's figures) shows one message naming the
// cause, leaves the lists empty, `FlagFoglioFallito` at -1 and
// `FlagAnteprima` at -1, and closes the session copy so that the next run
// opens it afresh. LibreOffice that cannot be started is said in the run's
// language, its own text written into the error log (code "006").
#include <string>
#include <vector>

namespace Mod_main {

// Runs the workbook once for the displayed model: `CodiceModello` rebuilt
// with `DirezioneFlusso` (at most 8 characters), `FlagAnteprima` 0 when the
// run succeeded (-1 for a code that is not a close-control code, "Not yet
// available", and after a failure), the lists filled.
void FoglioDatiCCAC();
// No workbook run for the displayed model (its rating failed): the lists
// emptied and the flags set as after a failed run, so that neither the
// remote-condenser viewer nor the data sheet shows figures of another run.
void SenzaFoglioCCAC();
// Runs FoglioDatiCCAC, then fills frmDettaglio1.Grid_CCAC: the heading row
// (string 15, "", CodiceModello) and 46 rows of caption, unit and value;
// after a failed run the heading row only.
void CaricaGridCCAC();
// Fills frmcondensatore.Grid_std and Grid_ln from the lists as the last run
// left them (it runs no workbook): the heading row and 46 rows of caption,
// unit and value of the standard and of the low-noise condenser; after a
// failed run the heading rows only.
void CaricaGridCondensatore();
// Runs the sound-spectrum workbook for the displayed model with the distance
// (held to 1-50 m; the design 2 m for an empty box or a text that is not a
// number, the box then showing the value used) and directivity of frmsonoro1: LivelliSpettro, the grid
// Grid_sonoro (a row of the nine band captions, a row of the nine levels)
// and the chart MSChart1.
void SpettroSonoro();

}  // namespace Mod_main

namespace FoglioCCAC {

inline constexpr int RigheGriglia = 46;  // rows after the heading of every close-control grid

// The workbook of a family letter and a variant letter ("" when none).
std::string Cartella(char famiglia, char variante);

// A series sheet and the caption and unit columns of its series on the
// language sheets.
struct Serie {
    const char* foglio;
    const char* colonnaDescrizioni;
    const char* colonnaUnita;
};
// The series of a series code (the first four characters of the rebuilt
// model code: the sheet's name but for the air-flow letter, "U", "D" or
// "X"); nullptr when the code is not a series.
const Serie* TrovaSerie(const std::string& codiceSerie);
const std::vector<Serie>& TabellaSerie();

inline constexpr const char* CartellaSpettro = "Spectrum KDAN-PDAN.xls";
// The listening distance of the sound spectrum, metres: the design distance
// (the sound window's own design text) and the range a typed one is held to.
inline constexpr double DistanzaProgetto = 2, DistanzaMinima = 1, DistanzaMassima = 50;

}  // namespace FoglioCCAC
