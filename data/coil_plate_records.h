#pragma once
// Coil and brazed-plate records: three readers of Batterie (free-cooling or
// chilled-water coil, condenser coil, coil working as evaporator), each with
// its own table of geometry codes, and three readers of Piastre and
// Coeff_piastre (the older plate record and the newer evaporator and
// condenser records).
//
// Lengths are stored in mm and kept in m. The fin thickness Spess_Aletta is
// one value shared by the three coil records, the condenser-side channel
// section Area_can_cn one value shared by the older and the newer condenser
// record, and CoeffPiastra one block whose halves each plate reader
// overwrites. A missing row shows its message ("Errore lettura batteria ",
// "Errore lettura piastre", "Errore lettura parametri piastre", followed by
// the id), is logged with "006" and leaves what the records held.
#include <string>

namespace Mod_main {

void LeggiBatteriaFreecooling(const std::string& IdBatt);
void LeggiBatteriaCondensatore(const std::string& IdBatt);
void LeggiBatteriaEvaporatore(const std::string& IdBatt);

// The plate coefficients are sought with the plate id and the refrigerant of
// the machine record (DatiMacchina.Fluido).
void LeggiPiastre(const std::string& IdPias);
void LeggiPiastreEvap(const std::string& IdPias);
void LeggiPiastreCond(const std::string& IdPias);

}  // namespace Mod_main
