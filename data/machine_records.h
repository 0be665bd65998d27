#pragma once
// The record of one model (Macchine -> DatiMacchina) and the flags of the
// chosen family (Famiglie -> DatiFamiglia).
#include <string>

#include "common/types.h"

namespace Mod_main {

// Reads the model's record into DatiMacchina. CodiceModello becomes the name
// whether or not the record exists. A missing model shows "Errore lettura
// macchine" followed by the name, is logged with "006" and changes nothing
// else. Fields of the second pair of circuits are read only for four
// circuits, the heating coefficients only for a heating computation, the
// free-cooling coil only for a free-cooling model (which also sets the coil's
// air flow). A dimensional drawing makes the detail window's document
// picture visible.
void LeggiMacchina(const std::string& NomeModello);

// The air flow of the unit's fans, m3/h, from the model's record: its
// condenser air flow, with the second pair's for four circuits. The rows that
// show the unit's air flow read it here, not in DatiMacchina, where a rating
// shares it among the parts it solves and adds the second pair's only once it
// has solved both. 0 for a model without a record.
Single PortataAriaUnita(const std::string& NomeModello);

// Reads the flags of the selection's family and refrigerant into
// DatiFamiglia and leaves the hourglass pointer on. A missing family changes
// nothing and is not reported.
void LeggiFamiglia();

}  // namespace Mod_main
