#pragma once
// The application shell: languages and captions, the brand, the availability
// of machine types, versions and modes, and the main window's selection chain.
#include <stdexcept>
#include <string>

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
// The settings file that records the chosen language.
std::string FileIni();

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
void Load();
void Activate();
void Unload();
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
void imgFlagLingue_MouseMove();
// Number of families the list shows (0 while it shows the lines of an empty list).
int FamiglieElencate();

}  // namespace frminput

namespace Avvio {

// A start-up that cannot go on: the message names the problem.
class Errore : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Opens the engineering database and checks what start-up needs of it and of
// the report database; raises Avvio::Errore naming the problem.
void ApriDatabase();

// The edition letter of the build's edition word.
std::string LetteraEdizione(const std::string& edizione);

}  // namespace Avvio
