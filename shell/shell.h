#pragma once
// The application shell: languages and captions, the brand, the availability
// of machine types, versions and modes, and the main window's selection chain.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/controlli.h"

namespace mic1 {

// Languages (the list of the main window, the string table, the captions of
// the windows, the settings file).
void CaricaListaLingue();
void CambiaLingua(Ui::Modulo& Modulo);
void CaricaLingua();
void CaricaStringhe();
void ScriviIni(const std::string& Sezione, const std::string& Chiave, const std::string& Valore);
// The display form of a string-table text and its inverse. Texts are Unicode
// from the database to the screen and the documents, so both give the text
// back unchanged.
std::string ConvertiPerVideo(const std::string& Testo, const std::string& Lingua);
std::string ConvertiPerStampa(const std::string& Testo, const std::string& Lingua);
// Font name and character set of the text controls of the loaded windows.
void ImpostaCharset(const std::string& Lingua);
// A window as the language load leaves it: the font of the current language
// and, for a window the load captions, its captions. Nothing before the
// first language load of the start-up.
void DidascalieFinestra(Ui::Modulo& f);
// The settings file that records the chosen language.
std::string FileIni();
// Every string number that the captions of the language load use.
std::vector<int> NumeriDidascalie();

// Availability of machine types, versions and modes.
int EsisteFamiglia(int TipoMacchina, int TipoVersione, const std::string& Azienda);
void AggiornaTipoVersione();
void AbilitaTipiMacchina();
void AbilitaVersioni(int TipoMacchina);
void AbilitaModi(const std::string& IdFamiglia);

// Brand pictures on a window.
void ImpostaLogo(Ui::Controllo& Immagine, Ui::Modulo& Modulo, int Numero);
void ImpostaSfondo(Ui::Controllo& Immagine, Ui::Modulo& Modulo, int Numero);

}  // namespace mic1

namespace Aziende {

// The brand columns of Famiglie: the only texts that may name a brand column
// in a query.
bool ColonnaAzienda(const std::string& nome);

}  // namespace Aziende

namespace frminput {

// The main window: start-up, activation, exit.
// The brand word that start-up (Load) applies: the build's, unless the
// program is started under another one of the brand table.
void MarchioAvvio(const std::string& parola);
void Load();
void Activate();
// The exit: SegnaUscita, then the program ends.
void Unload();
// The exit's database steps: every row of Stato_DataBase holds 0 and the
// engineering database is closed.
void SegnaUscita();
void cmdFine_Click();
// Brand applied to the main window.
void SELEZIONE_AZIENDA(const std::string& inAzienda);
// The selection chain.
void optTipoMac_Click(int Index);
void optTipoVer_Click(int Index);
void optModo_Click(int Index);
void lbloptTipoMac_Click(int Index);
void lbloptTipoVer_Click(int Index);
void lbloptModo_Click(int Index);
void Elenco_Famiglie();
void lstFam_Click();
void Elenco_Macchine();
void cboTiporef_Click();
void cboLingue_Click();
void Informazioni_Click();
void imgFlagLingue_MouseMove();
// Number of families the list shows (0 while it shows the lines of an empty list).
int FamiglieElencate();
// "Calcola": the whole request, from the water-temperature check to the
// results window, which it shows modally. Written with the selection run
// (selection/azione_calcola.cpp); the main window binds it to its button.
void cmdCalcola_Click();

}  // namespace frminput

namespace FoglioCCAC {

// A family of a machine type was chosen: for a close-control type, whose
// families take their figures from the calculation workbooks, the spreadsheet
// engine starts in the background when the program asked for it, and opens
// there the family's workbook and the sound-spectrum workbook. Written with
// the workbooks (spreadsheet/foglio_ccac.cpp).
void FamigliaScelta(const std::string& tipoMacchina, const std::string& idFamiglia);

}  // namespace FoglioCCAC

namespace PSWD {

// The access dialog: shown modally by the transparent label lblTecnico2 of
// the main, results and detail windows.
void Apri();
void Activate();
void OK_Click();
// Whether a typed code is an accepted form (upper or lower case) of the code
// kept in the setting of that name.
bool CodiceAccettato(const std::string& digitato, const char* impostazione);
// The opening label of a window that carries one, as the technical mode is:
// "Technical Version" in technical mode, else empty.
void EtichettaTecnica(Ui::Modulo& f);

}  // namespace PSWD

namespace Info {

// The about box: prepared and shown modally by the main window's "?" button.
void Apri();
void Activate();
void OK_Click();
// The program version line: version, edition letter, "- " and the build.
std::string RigaVersione();

}  // namespace Info

namespace Mod_main {

// Title of the program's own message boxes.
inline constexpr const char* TitoloApplicazione = "Vantix";

// Hands a document to the program the desktop associates with its type.
// Returns a result code: above 32 when the document
// was handed over, otherwise the reason's code (see MotivoApertura).
using Apritore = std::function<int(const std::string& percorso)>;
// The desktop program installs its own; without one, an existing document
// has no program to open it (31).
void ImpostaApritore(Apritore a);
// The reason for a result code of 32 or less.
std::string MotivoApertura(int codice);
// Opens a document with its associated program; kind "D": the file name is
// relative to the program folder, any other kind: the file name is the path.
// A failure shows the reason, " on " and the path; nothing reaches the caller.
void ApriDocumento(const std::string& NomeFile, const std::string& Tipo);
// The help file of the current language, opened as a document (F1).
void ApriGuida();

}  // namespace Mod_main

namespace Avvio {

// Opens the engineering database and checks what start-up needs of it;
// raises a Causa::Fallimento, "Non si può aprire il database dei dati
// tecnici" (Messaggi::DatiTecniciNonAperti), the file and the cause (said
// in Italian, the language's texts not yet read), having closed it.
void ApriDatabase();
// Once the copies of the print databases are made (CopieDiStampa): checks
// what start-up needs of the report database the session reads (its copy,
// where the program uses copies), only reading it; raises a
// Causa::Fallimento, "Non si può aprire il database di stampa"
// (Messaggi::StampaNonAperta), the program folder's file and the cause in
// the language, having closed the engineering database.
void ControllaStampa();

// Whether the program works on print databases of its own: the desktop
// program does (so that two copies of it on one program folder never read
// each other's report tables, export tables or error log); the engine's
// tests and the probe use the program folder's files.
void UsaCopieDiStampa(bool si);
// At start-up, once the string table of the language is loaded: the copies
// of the print databases made in the session folder, when the program uses
// them (Connessioni::CopiaStampa). Raises a Causa::Fallimento, in the
// language, naming the folder or the program folder's file and the cause
// when they cannot be made (a session folder that cannot be made as every
// program says it, Causa::SessioneNonFatta), having closed the engineering
// database.
void CopieDiStampa();

// The edition letter of the build's edition word.
std::string LetteraEdizione(const std::string& edizione);

}  // namespace Avvio
