// The word-processor report reachable from the probe: it reads the result
// tables of the print database and the print-data dialog's boxes, writes
// Report/<model>-<date>-<time>.docx and hands it to the desktop.
#include "print/stampa_word.h"
#include "probe/procedures.h"

namespace {
Sonda::Registrazione r({
    {"Mod_main.StampaWord", Sonda::Adatta(&Mod_main::StampaWord)},
});
}  // namespace
