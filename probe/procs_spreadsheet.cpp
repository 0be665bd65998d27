// The workbook export reachable from the probe: the recompute of one model in
// one mode with its rows appended, the table filler, the whole export run, the
// workbook builder and the results window's "&Excel". The tables can then be
// read with any SQLite client.
#include "probe/procedures.h"
#include "selection/selezione.h"
#include "spreadsheet/esportazione.h"

namespace {

Sonda::Registrazione r({
    {"Mod_main.RicalcolaStampaXL", Sonda::Adatta(&Mod_main::RicalcolaStampaXL)},
    {"Mod_main.ScriviTOutputXL", Sonda::Adatta(&Mod_main::ScriviTOutputXL)},
    {"Mod_main.EsportaExcel", Sonda::Adatta(&Mod_main::EsportaExcel)},
    {"Mod_main.StampaExcel", Sonda::Adatta(&Mod_main::StampaExcel)},
    {"frmDettaglio.cmdExcel_Click", Sonda::Adatta(&frmDettaglio::cmdExcel_Click)},
});

}  // namespace
