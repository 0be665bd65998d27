#pragma once
// The word-processor report of one model: the print data of the print-data
// dialog, the title, the input conditions of every enabled mode, the sound
// parameters and the notes on the first page; the family picture, the
// conditions summary and performance of every mode and the unit data on the
// second; the brand's header and footer, the version line (technical mode)
// and the protection (commercial mode). It reads the result tables
// T_OUTPUT_0 .. T_OUTPUT_5 that the print run has just written, fills the
// template Stampa/Modello.docx of the program folder, saves the result as
// Report/<model>-dd-mm-yyyy-hh-mm-ss.docx and opens it with the desktop's
// program for .docx files.
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "common/runtime.h"
#include "data/db.h"
#include "print/documento.h"

namespace Documento {
class Docx;
}

namespace Mod_main {

// Builds, saves and opens the report. Every failure raises a
// Causa::Fallimento that says it in the run's language: a document that
// Report/ cannot take (Posa::NonScritto; its own failures of the system
// with the run-time error number 75), a failure of the print database
// (Db::Error), a template or picture that cannot be read
// (Documento::NonLetto; one that is not there with number 53), a template
// whose tables do not follow the walk, a picture that is neither PNG nor
// JPEG (Documento::Errore, number 5941). No file is left behind by a
// failed report.
void StampaWord();

}  // namespace Mod_main

namespace StampaReport {

// The nine stages of the report on a cursor standing at the start of the
// template, reading the result tables of `stampa`, the print-data dialog,
// the detail and main windows and program-wide state.
void Scrivi(Documento::Cursore& doc, Db::Database& stampa);

// The title of the report by the version flags and the machine type.
std::string Titolo();

// The output file name: the model made safe for a file name, the date and
// the time ("QXA 1020-05-03-2013-14-07-09.docx"; another extension on request).
std::string NomeFile(const std::string& modello, const std::tm& quando, const std::string& estensione = ".docx");

// The name in Report/ of the program folder (created when missing) of a
// document of `modello` written now: NomeFile at the local time (with the
// extension asked). The document takes it, or "-2", "-3" ... added when it
// is taken as it is put into place (Posa::Documento). Raises
// Posa::NonScritto when the folder cannot be made, and
// Causa::SessioneNonFatta when the session folder, whose name the document's
// partial file bears, cannot be made.
std::filesystem::path NuovoFile(const std::string& modello, const std::string& estensione = ".docx");

// Saves `doc` whole under a NuovoFile of `modello` and opens it with the
// desktop's program. Raises Posa::NonScritto when it cannot be written into
// Report/ (the folder and the cause in words), a Causa::Fallimento with the
// run-time error number 75 for a failure of the zip library's own.
void SalvaEApri(Documento::Docx& doc, const std::string& modello);

// The brand's pictures by resource name ("HeadQuarneti"): the desktop
// program gives its own resources; nothing when there is no such picture.
using FornitoreImmagini = std::function<std::optional<std::string>(const std::string& nome)>;
void ImpostaFornitore(FornitoreImmagini f);

}  // namespace StampaReport
