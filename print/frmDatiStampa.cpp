// The print-data dialog: date, customer or project, offer number, reference
// and notes of the report, and its "Stampa", which builds the report.
#include "print/frmDatiStampa.h"

#include <ctime>

#include "common/AccessoTecnico.h"
#include "common/DatiAzienda.h"
#include "common/causa.h"
#include "common/controlli.h"
#include "common/messaggi.h"
#include "common/runtime.h"
#include "common/segnali.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "print/documento_docx.h"
#include "print/stampa.h"
#include "print/stampa_word.h"
#include "shell/finestre.h"
#include "shell/shell.h"

namespace frmDatiStampa {

namespace {

FornitoreData& Data() {
    static FornitoreData f;
    return f;
}

std::string Oggi() {
    if (Data()) return Data()();
    std::time_t t = std::time(nullptr);
    std::tm oggi{};
    localtime_r(&t, &oggi);
    char testo[16];
    std::strftime(testo, sizeof testo, "%d/%m/%Y", &oggi);
    return testo;
}

void Load() {
    auto& f = Ui::Forms("frmDatiStampa");
    auto& barra = f("pgbWait");
    barra.SetMin(0);
    barra.SetMax(100);
    barra.SetValoreBarra(0);
    barra.SetVisible(false);
    f("txtData").SetText(Oggi());
}

void Definisci(Ui::Modulo& f) {
    using T = Ui::TipoControllo;
    f.SetCaption("");
    // No title text and no control box: the window has no title bar, so no
    // window manager gives it a close box ("Esci" is the way out), also one
    // that draws a close box on every title bar whatever the window asks.
    f.BarraTitolo = false;
    f.BordoSingolo = true;
    f.SetClientSize(5175, 6405);
    f.CentraSchermo = true;
    f.PulsanteMinimizza = false;
    f.PulsanteMassimizza = false;
    f.PulsanteChiudi = false;
    struct Riga {
        const char* etichetta;
        const char* testo;
        Ui::Geometria posto;
        const char* casella;
        Ui::Geometria casellaPosto;
    };
    const Riga righe[] = {
        {"lblData", "Data", {120, 240, 1575, 255}, "txtData", {1920, 170, 3135, 375}},
        {"lblCliente", "Cliente/Progetto", {120, 790, 1575, 255}, "txtCliente", {1920, 720, 3135, 375}},
        {"Offerta", "N\u00b0 Offerta", {120, 1390, 1455, 255}, "TxtOfferta", {1920, 1320, 3135, 375}},
        {"lblRifer", "Riferimento", {120, 1970, 1575, 255}, "txtRifer", {1920, 1920, 3135, 375}},
        {"lblNote", "Note", {120, 2590, 1575, 255}, "txtNote", {1920, 2520, 3135, 1335}},
    };
    for (const auto& r : righe) {
        auto& l = f.Aggiungi(T::Etichetta, r.etichetta, r.posto, r.testo);
        l.Trasparente = true;
        l.SetFont({"MS Sans Serif", 8.25, true, 0});
        l.SetForeColor(0x800000);  // navy (BGR)
        auto& c = f.Aggiungi(T::Testo, r.casella, r.casellaPosto);
        c.MultiLine = std::string(r.casella) == "txtNote";
    }
    for (auto [nome, testo, top] : {std::tuple{"cmdStampa", "Stampa", 4080}, std::tuple{"CmdEsci", "Esci", 4680}}) {
        auto& b = f.Aggiungi(T::Comando, nome, {120, top, 1600, 372}, testo);
        b.SetFont({"MS Sans Serif", 8.25, true, 0});
        b.SetBackColor(0xD8E9EC);  // red 236, green 233, blue 216
    }
    auto& logo = f.Aggiungi(T::Immagine, "LogoImage", {2400, 4080, 2655, 810});
    logo.Stretch = true;
    logo.Bordo = true;
    logo.SetVisible(false);
    auto& barra = f.Aggiungi(T::Progresso, "pgbWait", {1440, 6120, 2295, 195});
    barra.SetVisible(false);
    f("cmdStampa").Click = cmdStampa_Click;
    f("CmdEsci").Click = CmdEsci_Click;
    f.Load = Load;
    f.Activate = Activate;
}

// A failure of the report in the printer's frame: "Printer error : ", its
// run-time error number, " - " and its text.
std::string ErroreDellaStampante(int numero, const std::string& testo) {
    return "Printer error : " + std::to_string(numero) + " - " + testo;
}

}  // namespace

std::string DataOggi() {
    return Oggi();
}

void ImpostaData(FornitoreData f) {
    Data() = std::move(f);
}

void Activate() {
    auto& f = Ui::Forms("frmDatiStampa");
    f.SetBackColor(DatiAzienda.ColoreSfondo);
    auto& logo = f("LogoImage");
    mic1::ImpostaLogo(logo, f, DatiAzienda.IndiceLogo);
    auto& note = f("txtNote");
    logo.SetLeft(note.Left() + note.Width() - logo.Width());
    if (AccessoTecnico.ModoTecnico == 1)
        Ui::Finestre().MsgBox("ATTENZIONE: nel modulo saranno stampate Tc e Te", Ui::vbOKOnly, "");
}

void cmdStampa_Click() {
    auto& f = Ui::Forms("frmDatiStampa");
    auto& stampa = f("cmdStampa");
    auto& barra = f("pgbWait");
    std::string messaggio;
    bool interrotto = false;
    try {
        stampa.SetEnabled(false);
        barra.SetValoreBarra(0);
        barra.SetVisible(true);
        Ui::Finestre().SetMousePointer(Ui::vbHourglass);
        Mod_main::StampaWord();
        Ui::Finestre().SetMousePointer(Ui::vbDefault);
        barra.SetVisible(false);
        stampa.SetEnabled(true);
        return;
    } catch (const Segnali::Interrotto&) {
        // The program is ending: no message holds it.
        interrotto = true;
    } catch (const Rt::Error& e) {
        messaggio = ErroreDellaStampante(e.Number, e.Description);
    } catch (...) {
        // A failure with the printer's number ("Printer error : 53 - " and
        // the template that is not there) in that frame; any other (a
        // document that Report/ cannot take, a print database that fails,
        // memory that ran out) as the print run says it.
        const Causa::Fallimento fallimento = Causa::Corrente();
        messaggio = fallimento.Numero() != 0 ? ErroreDellaStampante(fallimento.Numero(), fallimento.what())
                                             : Causa::Messaggio(fallimento, Messaggi::StampaInterrotta);
    }
    // The report failed: nothing of it is left, the dialog is usable again
    // with what was typed.
    Ui::Finestre().SetMousePointer(Ui::vbDefault);
    barra.SetVisible(false);
    stampa.SetEnabled(true);
    if (interrotto) return;
    Ui::Finestre().MsgBox(messaggio, Ui::vbExclamation, Mod_main::TitoloApplicazione);
}

void CmdEsci_Click() {
    Ui::Forms("frmDatiStampa").Unload();
}

void Registra() {
    Ui::RegistraModulo("frmDatiStampa", Definisci);
}

}  // namespace frmDatiStampa
