#pragma once
// The selection run and the results grid: the compute action of the main
// window, the run that rates every model of the family, the layout and rows
// of the results grid, the results window's handlers and the preparation of
// the detail window.
#include <string>
#include <vector>

#include "common/controlli.h"
#include "solvers/casi_calcolo.h"

namespace Risultati {

// The tables of the selection run (selection/casi_selezione.cpp).
//
// A rule of the result layout code: a machine type, its version flags
// (FlagPDC, FlagFRC: 0 or -1, 1 when the rule does not test the flag) and the
// modes it lists (none: any mode). The rules are tested in order; the first
// that holds gives the code.
struct RegolaCodice {
    Codici::Tipo tipo;
    double pdc, frc;
    std::vector<Codici::Modo> modi;
    int codice;
};
const std::vector<RegolaCodice>& RegoleCodice();

// A grid column of a branch: the caption (a string number), the unit and the
// cell of a model row; the first column holds the model name (no cell), the
// last the sound power (caption 65, 229 for family "KQV").
inline constexpr int ColonnaSonoro = 65;
struct Colonna {
    int stringa;
    const char* unita;
    std::string (*cella)();
};
// The branch of a code: the calculation case (conditions from the main
// window's boxes, the modes it runs in) and its columns.
struct Ramo {
    int codice;
    CasiCalcolo::Caso caso;
    std::vector<Colonna> colonne;
};
const std::vector<Ramo>& Rami();
// The branch of a code and mode, nullptr when the code has none for the mode.
const Ramo* RamoDelCaso(int CasoCalcolo, const std::string& Modo);

// The result layout code of a machine type, version flags and mode, or -1
// when no rule covers the combination.
int CasoDi(const std::string& TipoMacchina, double FlagPDC, double FlagFRC, const std::string& Modo);

// Column layout of the grid by machine type and mode: the grid's left edge
// and the widths of its columns (in twips); the first row of the layout
// table that matches applies.
struct Disposizione {
    int Left = 0;
    std::vector<int> Larghezze;
};
struct DisposizioneColonne {
    std::vector<Codici::Tipo> tipi;  // none: any
    std::vector<Codici::Modo> modi;
    Disposizione disposizione;
};
const std::vector<DisposizioneColonne>& Disposizioni();
Disposizione DisposizioneDi(const std::string& TipoMacchina, const std::string& Modo);
// Applies it: left edge, columns, widths, every column but the first centred.
void ApplicaDisposizione(Ui::Controllo& griglia, const std::string& TipoMacchina, const std::string& Modo);

// Whether a code has a branch for the mode (codes 3 and 4 have one per mode
// they list).
bool RamoDi(int Caso, const std::string& Modo);
// The caption row and the units row of a code and mode, tab-separated.
std::string RigaTitoli(int Caso, const std::string& Modo, const std::string& IdFamiglia);
std::string RigaUnita(int Caso, const std::string& Modo = {});
// The row of the model last rated, read from the calculation state.
std::string RigaModello(int Caso, const std::string& Modo, const std::string& Modello);

// Cell formats: a power in W as kW with two decimals ("##0.00"), a water
// flow in l/s as whole l/h ("#####": empty for zero).
std::string Potenza(double W);
std::string Portata(double litriAlSecondo);

// The final sizing: grid width from its columns (room for the scroll bar when
// the rows do not fit), the window's width, and the first model's name cell
// selected.
void Dimensiona(Ui::Controllo& griglia, Ui::Modulo& finestra);

// The model of a grid row: the text of its first column, empty for a heading
// or an empty row.
std::string ModelloDellaRiga(const Ui::Controllo& griglia, int riga);

inline constexpr long Rosso = 255;

}  // namespace Risultati

namespace Mod_main {

// The dispatcher of a result layout code of the selection run (0 to 6);
// empty for any other code.
std::string DispatcherDelCaso(int CasoCalcolo);

// Rates every model of ElencoModelli at the conditions of the main window and
// fills the results grid.
void CalcolaFamiglia();

}  // namespace Mod_main

namespace frminput {

// (The main window's "Calcola", frminput::cmdCalcola_Click, is declared with
// the main window's handlers in shell/shell.h.)
// The detail window shows the fields, picture, frames and buttons that fit
// the main window, the machine type and the family.
void Disponi();

}  // namespace frminput

namespace frmDettaglio {

void Activate();
void grdResult_Click();
void cmdCalcola_Click();
void cmdPreced_Click();
// "&Excel": the workbook export of the family (spreadsheet/).
void cmdExcel_Click();
void cmdVisErrori_Click();
void lblTecnico2_Click();
// The brand logo, at its brand's size, at the right edge of the grid, moved
// right of "AVVISI" and the technical-version label (the window widened to
// hold it) when a narrow grid would put it over them.
void PosizionaLogo();

}  // namespace frmDettaglio
