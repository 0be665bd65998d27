// The printouts reachable from the probe: the detail window's direct
// printout, the requery of the report layouts' rows and the main window's
// preview of the pump layout (documents go to the recording printing
// service; their messages are read with "messages"), and the word-processor
// report (it reads the result tables and the print-data dialog's boxes,
// writes Report/<model>-<date>-<time>.docx and hands it to the desktop), and
// the close-control data sheet (from the lists of the last workbook run, into
// Report/<code>-<date>-<time>.docx).
#include "print/report_designer.h"
#include "print/scheda_ccac.h"
#include "print/stampa_diretta.h"
#include "print/stampa_word.h"
#include "probe/procedures.h"

namespace {

// The first argument names the data environment; the program has one.
std::string Requery(std::vector<Sonda::Argomento>& a) {
    Sonda::ContaArgomenti(a, 2);
    Mod_main::MyRequeryCommand(ReportDesigner::DataEnvironment1(), "QuarnetiEcho_Raggruppam");
    return "ok";
}

Sonda::Registrazione r({
    {"frmDettaglio1.cmdStampaOld_Click", Sonda::Adatta(&frmDettaglio1::cmdStampaOld_Click)},
    {"Mod_main.MyRequeryCommand", Requery},
    {"frminput.AnteprimaReportPompe", Sonda::Adatta(&frminput::AnteprimaReportPompe)},
    {"Mod_main.StampaWord", Sonda::Adatta(&Mod_main::StampaWord)},
    {"Mod_main.DocumentoWordCCAC", Sonda::Adatta(&Mod_main::DocumentoWordCCAC)},
});

}  // namespace
