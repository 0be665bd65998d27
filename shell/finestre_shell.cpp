// The about box and the access dialog: their controls and handlers.
#include <tuple>

#include "common/controlli.h"
#include "shell/finestre.h"
#include "shell/shell.h"

namespace Info {

namespace {

// Declares the about box: a window with no title bar and no minimise button, 6450 x 5460 twips.
// Its three read-only boxes Text1 to Text3 get their text from DidascalieInfo for the current
// language. The two value labels start empty and are filled by Info::Apri each time the box opens.
void Definisci(Ui::Modulo& f) {
    using T = Ui::TipoControllo;
    f.SetCaption("Info");
    f.BarraTitolo = false;
    f.SetClientSize(6450, 5460);
    f.PulsanteMinimizza = false;
    const Ui::Carattere grassetto{"", 9.75, true, 0};
    const Ui::Carattere piccolo{"", 8.25, true, 0};
    auto& t1 = f.Aggiungi(T::Testo, "Text1", {100, 100, 6220, 1905});
    t1.MultiLine = true;
    t1.SolaLettura = true;
    t1.SetFont(grassetto);
    auto& t2 = f.Aggiungi(T::Testo, "Text2", {120, 2160, 6220, 375});
    t2.Allinea = Ui::Allineamento::Centro;
    t2.SolaLettura = true;
    t2.SetFont(grassetto);
    auto& t3 = f.Aggiungi(T::Testo, "Text3", {120, 2640, 6220, 615});
    t3.MultiLine = true;
    t3.Allinea = Ui::Allineamento::Centro;
    t3.SolaLettura = true;
    t3.SetFont(grassetto);
    // Each row pairs a fixed caption at x 120 with the empty value label at x 1005 beside it: the
    // software version on the first row, and the database version 360 twips lower.
    for (auto [nome, x, y, testo] :
         {std::tuple{"lblTextSfwVer", 120, 3360, "Sfw Ver :"}, std::tuple{"lblVersione", 1005, 3360, ""},
          std::tuple{"Label1", 120, 3720, "DB  Ver:"}, std::tuple{"lblDBver", 1005, 3720, ""}}) {
        auto& l = f.Aggiungi(T::Etichetta, nome, {x, y, 2400, 255}, testo);
        l.Trasparente = true;
        l.SetFont(piccolo);
    }
    auto& logo = f.Aggiungi(T::Immagine, "LogoImage", {3720, 3480, 2655, 810});
    logo.Stretch = true;
    logo.Bordo = true;
    // Info::Activate sets its picture and moves it so its right edge lines up with the right edge
    // of Text3.
    logo.SetVisible(false);
    f.Aggiungi(T::Comando, "OK", {100, 4800, 1600, 372}, "OK").SetFont(piccolo);
    f("OK").Click = OK_Click;
    f.Activate = Activate;
}

}  // namespace

void Registra() {
    Ui::RegistraModulo("Info", Definisci);
}

}  // namespace Info

namespace PSWD {

namespace {

// Declares the access dialog: a masked code box above a default OK button, both centred in a
// 3900-twip client area.
void Definisci(Ui::Modulo& f) {
    using T = Ui::TipoControllo;
    f.SetCaption("Technical Version");
    // Wide enough for its title beside a desktop frame's icon and close box;
    // the box and the button centred.
    f.SetClientSize(3900, 1170);
    f.PulsanteMinimizza = false;
    // The box is 2535 twips wide at x 682, which centres it: (3900 - 2535) / 2 = 682.5.
    auto& pass = f.Aggiungi(T::Testo, "pass", {682, 120, 2535, 375});
    pass.PasswordChar = '*';
    pass.Allinea = Ui::Allineamento::Centro;
    pass.SetFont({"", 9.75, true, 0});
    // Centred the same way: (3900 - 735) / 2 = 1582.5.
    auto& ok = f.Aggiungi(T::Comando, "OK", {1582, 600, 735, 375}, "&OK");
    ok.SetFont({"", 8.25, true, 0});
    ok.Predefinito = true;  // Enter in the code's box presses it
    ok.Click = OK_Click;
    f.Activate = Activate;
}

}  // namespace

void Registra() {
    Ui::RegistraModulo("PSWD", Definisci);
}

}  // namespace PSWD
