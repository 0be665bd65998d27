#pragma once
// The data sheet of a close-control unit ("Anteprima" on the detail window):
// the template of the unit kind and the current language,
// Stampa/MODELLO_<LANGUAGE>.docx or, for the chilled-water kind "C",
// Stampa/MODELLO_CW_<LANGUAGE>.docx, is walked cell by cell and filled with
// the air-flow direction, the refrigerant, the design conditions of the last
// recompute, the model code and the texts the calculation workbook has just
// read (RisultatiFoglioCCAC). The filled sheet is written as
// Report/<code>-dd-mm-yyyy-hh-mm-ss.docx and opened; the template is never
// written.
//
// The kind is the second letter of the model code as the workbook run
// rebuilt it (DatiMacchina.CodiceModello): "A" and "D" air-cooled with
// remote condensers, "W", "F" and "Q" water-cooled with dry coolers, "Z"
// water-cooled without, "C" chilled water; "F", "Q" and "C" have a water
// coil.
#include <string>

#include "print/documento.h"

namespace Mod_main {

// Writes, saves and opens the data sheet. Every failure raises a
// Causa::Fallimento in the run's language, as the report's do
// (Mod_main::StampaWord): a template that cannot be read or is not there
// (Documento::NonLetto, number 53 for the latter), a template whose tables
// do not follow the walk (Documento::Errore, 5941), a document that Report/
// cannot take (Posa::NonScritto); a failed sheet leaves no file behind.
void DocumentoWordCCAC();

}  // namespace Mod_main

namespace SchedaCCAC {

// The template's file name for a model code and a language column
// ("MODELLO_ITALIANO.docx", "MODELLO_CW_INGLESE.docx").
std::string Modello(const std::string& codice, const std::string& lingua);

// The walk over a template on a cursor standing at the start of the
// document, reading program-wide state; `data` is the date typed.
void Scrivi(Documento::Cursore& doc, const std::string& data);

}  // namespace SchedaCCAC
