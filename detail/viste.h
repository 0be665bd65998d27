#pragma once
// The viewers of the detail window that show stored data: the seasonal-
// efficiency window frmESEER (the model's stored ESEER and its part-load
// table, from the engineering database) and the warnings list frmErrori (the
// error log of the report print database). Both only read.
#include <string>

namespace frmESEER {

// Fills the part-load table, sizes the window to it and applies the brand
// and the captions of the current language.
void Activate();
// Puts the grid back to its starting state (one empty row) and hides the
// window.
void CmdEsci_Click();

}  // namespace frmESEER

namespace frmErrori {

// Re-applies the language and lists the error log: the rows of the model
// shown when the detail window is visible, else every row, in the order the
// table holds them, under a fixed header row.
void Activate();
// Unloads the window.
void CmdEsci_Click();

}  // namespace frmErrori

namespace Mod_main {

// The part-load table of the model into frmESEER.Grid_ESEER, highest load
// first, under a fixed caption row and a fixed unit row, the first four
// columns fixed; the grid and the window sized to it and the close button
// placed under the grid's right edge. A model without rows shows the two
// fixed rows only.
void TabellaESEER(const std::string& Macchina);

}  // namespace Mod_main
