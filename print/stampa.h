#pragma once
// The print run of the detail window: the model recomputed for every mode
// enabled for its family, each with the conditions stored for that mode, and
// one report result table per mode (T_OUTPUT_0 .. T_OUTPUT_5 of the report
// print database), ready for the word-processor report.
#include <string>

namespace Mod_main {

// The print conditions of a result table: the sixteen print flags cleared,
// then set by machine type and mode; the mode's stored values copied (values
// a mode does not fill keep what an earlier call left); the mode's stored
// frequency when the family has variable-frequency compressors (FlagInverter).
// A text that is no mode word only clears the flags.
void ImpostaDatiStampa(const std::string& TipoMacchina, const std::string& Modo);
// The same operation under the name the spreadsheet filler uses.
void ImpostaDatiStampaXL(const std::string& TipoMacchina, const std::string& Modo);

}  // namespace Mod_main
