// The access dialog: two codes switch the technical mode and the workbook
// export on and off. The codes are settings; a typed code is compared with
// the upper-case and lower-case forms of the setting and never shown or
// written anywhere.
#include <cctype>

#include "common/AccessoTecnico.h"
#include "common/DatiAzienda.h"
#include "common/SelezioneCorrente.h"
#include "common/settings.h"
#include "common/windows_interface.h"
#include "inputs/condizioni.h"
#include "shell/shell.h"

namespace PSWD {

namespace {

constexpr const char* Tecnico = "Technical Version";

std::string Converti(const std::string& s, int (*f)(int)) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(f(static_cast<unsigned char>(c)));
    return out;
}

void Messaggio(const char* testo) {
    Ui::Finestre().MsgBox(testo, Ui::vbOKOnly | Ui::vbExclamation, "Password");
}

// The opening label on the three windows that carry it, as the mode now is.
void Etichette() {
    for (const char* w : {"frminput", "frmDettaglio", "frmDettaglio1"}) EtichettaTecnica(Ui::Carica(w));
}

void Svuota(Ui::Modulo& f) {
    AccessoTecnico.CodiceAccesso = "";
    f("pass").SetText("");
}

}  // namespace

bool CodiceAccettato(const std::string& digitato, const char* impostazione) {
    std::string codice = Settings::Get(impostazione);
    if (codice.empty() || digitato.empty()) return false;
    return digitato == Converti(codice, ::toupper) || digitato == Converti(codice, ::tolower);
}

void EtichettaTecnica(Ui::Modulo& f) {
    if (Ui::Controllo* l = f.Trova("lblTecnico2")) l->SetCaption(AccessoTecnico.ModoTecnico != 0 ? Tecnico : "");
}

void Apri() {
    Ui::Forms("PSWD").MostraModale();
}

void Activate() {
    auto& f = Ui::Forms("PSWD");
    f.SetIcon(":/" + Converti(DatiAzienda.IconaAzienda, ::toupper));
    f.SetBackColor(DatiAzienda.ColoreSfondo);
}

void OK_Click() {
    auto& f = Ui::Forms("PSWD");
    AccessoTecnico.CodiceAccesso = f("pass").Text();
    auto& a = AccessoTecnico;
    if (CodiceAccettato(a.CodiceAccesso, Settings::CodiceTecnico)) {
        bool attiva = a.ModoTecnico == 0;
        a.ModoTecnico = attiva ? 1 : 0;
        a.ModoTecnicoCalcolo = attiva ? 1.0 : 0.0;
        Etichette();
        Svuota(f);
        Mod_main::CreaLimitiTemp(SelezioneCorrente.IdFamiglia);
        Messaggio(attiva ? "ATTENZIONE: Abilitati limiti estesi e visualizzazione di Tc e Te"
                         : "ATTENZIONE: Disabilitati limiti estesi e visualizzazione di Tc e Te");
        f.Unload();
    } else if (CodiceAccettato(a.CodiceAccesso, Settings::CodiceFoglio)) {
        bool attiva = a.StampaExcelAbilitata == 0;
        a.StampaExcelAbilitata = attiva ? -1 : 0;
        Ui::Carica("frmDettaglio")("cmdExcel").SetVisible(attiva);
        Svuota(f);
        Messaggio(attiva ? "ATTENZIONE: Abilitata la stampa su foglio Excel"
                         : "ATTENZIONE: Disabilitata la stampa su foglio Excel");
        f.Unload();
    } else {
        Messaggio("Enter password");
        Svuota(f);
    }
}

}  // namespace PSWD
