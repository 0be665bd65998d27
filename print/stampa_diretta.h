#pragma once
// The direct printout of the detail window: the model shown, the conditions
// its boxes hold and the rows of its detail grid, printed as text lines
// through the printer (print/stampante.h). Its button, cmdStampaOld, is
// created hidden and nothing shows it, so no user reaches this printout: the
// word-processor report is the one users print.

namespace frmDettaglio1 {

// Click of cmdStampaOld: builds the printout and sends it to the printing
// service; a failure abandons the document and shows "Printer error : ".
void cmdStampaOld_Click();

}  // namespace frmDettaglio1
