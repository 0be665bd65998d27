#pragma once
// The single-model detail window frmDettaglio1: its recomputation of the
// model shown, its handlers, and the fillers of its detail grid grdDett
// (results, air-to-air results, catalogue rows of a failed model).
#include <optional>
#include <string>
#include <vector>

#include "common/controlli.h"

namespace frmDettaglio1 {

// Recomputes ModelloCorrente with the conditions of the window's boxes, for
// the current machine type and mode, and refreshes the two warning labels,
// the grid on show, the warnings button and, after a blocking error in
// commercial mode, the catalogue rows. The pointer is the hourglass and user
// input to the windows is held back until it returns, on every path.
void CalcolaModello();

// Handlers of the window.
void Activate();
void cboListaMacchine_Click();
void optModo_Click(int Index);
void lbloptModo_Click(int Index);
void cmdRicalcola_Click();
// "Anteprima": the calculation workbook run again, then the data sheet when
// the run accepted the model code; a sheet that cannot be written is
// reported.
void CmdAnteprima_Click();
// The remote-condenser and sound viewers, filled, then shown modally.
void cmdcondensatore_Click();
void cmdsonoro_Click();
void Optionflusso_Click(int Index);
void Cmdaria_Click();
void cmdConfiguratore_Click();
void imgConfig_Click();
void imgDoc_pdf_Click();
void cmdFine_Click();
// The seasonal-efficiency window and the warnings list, shown modally.
void CmdESEER_Click();
void cmdVisErrori_Click();
void txtDistanza_GotFocus();
void txtDistanza_LostFocus();

// Whether the window's print run is in progress (until its print-data dialog
// is closed): the recompute then leaves the grids as they are.
bool StampaInCorso();

}  // namespace frmDettaglio1

namespace Mod_main {

// The detail grid of every machine type but "AA", from the calculation state
// the recompute left; writes the pump heads it shows, the free-cooling coil
// drop into the evaporator drops ("Freecool") and the soft-start current.
void CaricaGrdDett();
// The detail grid of the air-to-air type; sets Portata_aria_cn to the indoor
// air flow.
void CaricaGrdDettAA();
// The catalogue rows of a model whose calculation failed: captions and units
// of the rated rows, the catalogue data only.
void CaricaDatiTecnici();

}  // namespace Mod_main

namespace Dettaglio {

// The grid's height fitted to its rows: row heights summed in order, stopping
// after the first row that brings the sum above the design height, plus 100.
int AltezzaAdattata(const Ui::Controllo& griglia, int altezzaProgetto);
inline constexpr int AltezzaGriglia = 7335;  // design height of grdDett, twips

// The distance of the sound rows (the distance box as a whole number) and the
// directivity factor (the selected entry); nullopt when a box holds nothing
// usable, so that the sound pressure shows no value.
std::optional<int> Distanza();
std::optional<int> Direttivita();
// The sound pressure at the window's distance and directivity, or nothing.
std::optional<int> PressioneSonora(int PotenzaSonora);

}  // namespace Dettaglio
