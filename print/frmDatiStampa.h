#pragma once
// The print-data dialog (frmDatiStampa): opened modally by the detail
// window's "Stampa" after the print run; its own "Stampa" builds the report
// (Mod_main::StampaWord), "Esci" closes it.
#include <functional>
#include <string>

namespace frmDatiStampa {

void Registra();
void Activate();
void cmdStampa_Click();
void CmdEsci_Click();

// Today's date in the user's regional short form: the desktop program gives
// its own; without one, dd/mm/yyyy.
using FornitoreData = std::function<std::string()>;
void ImpostaData(FornitoreData f);
// Today's date as the dialog shows it.
std::string DataOggi();

}  // namespace frmDatiStampa
