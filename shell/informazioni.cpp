// The about box: program and database versions, the statements of the string
// table and the brand logo. It reads the database version from the engineering
// database the program keeps open.
#include "build_info.h"
#include "data/ConnessioniDati.h"
#include "common/DatiAzienda.h"
#include "common/DatiVersione.h"
#include "data/connessioni.h"
#include "shell/shell.h"

namespace Info {

std::string RigaVersione() {
    return std::string(VANTIX_VERSION_BASE) + DatiVersione.LetteraVersione + "- " + VANTIX_BUILD_ID;
}

void Apri() {
    auto& f = Ui::Carica("Info");
    f("lblVersione").SetCaption(RigaVersione());
    f("lblVersione").SetVisible(true);
    ConnessioniDati.RecordsetComune =
        Connessioni::Dati().OpenRecordset("SELECT * FROM \"Info\" ORDER BY rowid");
    f("lblDBver").SetCaption(ConnessioniDati.RecordsetComune.Field("Database").AsText());
    f("lblDBver").SetVisible(true);
    f.MostraModale();
}

void Activate() {
    mic1::CaricaLingua();
    auto& f = Ui::Forms("Info");
    f.SetBackColor(DatiAzienda.ColoreSfondo);
    auto& logo = f("LogoImage");
    mic1::ImpostaLogo(logo, f, DatiAzienda.IndiceLogo);
    auto& testo = f("Text3");
    logo.SetLeft(testo.Left() + testo.Width() - logo.Width());
}

void OK_Click() {
    Ui::Forms("Info").Unload();
}

}  // namespace Info
