// The direct printout of the detail window. Everything printed is a caption
// or a text of the window as it stands: nothing is formatted or converted.
#include "print/stampa_diretta.h"

#include <ctime>
#include <string>

#include "build_info.h"
#include "common/controlli.h"
#include "common/runtime.h"
#include "common/windows_interface.h"
#include "print/stampante.h"
#include "shell/shell.h"

namespace frmDettaglio1 {

namespace {

// Columns and right end of the rules, mm.
constexpr double XEtichetta = 50, XUnita = 120, XValore = 140, XFineRegola = 190;

// A condition row: printed when the box tested is visible (its own flag),
// with the caption of its label, its unit and the text of its box, joined
// with " / " to the text of a second box for the water pairs.
struct RigaCondizione {
    const char* Prova;  // the box tested
    const char* Etichetta;
    const char* Unita;
    const char* Valore;   // the box whose text is printed
    const char* Seconda;  // nullptr: one value
};

constexpr RigaCondizione RigheUtente[] = {
    {"txtUtTsaC", "lblUtTSaC", "\u00b0C", "txtUtTsaC", nullptr},
    {"txtUtUrC", "lblUtUrC", "%", "txtUtUrC", nullptr},
    {"txtUtTw1C", "lblUtTw1C", "\u00b0C", "txtUtTw1C", "txtUtTw2C"},
    {"txtUtTsaH", "lblUtTsaH", "\u00b0C", "txtUtTsaH", nullptr},
    {"txtUtTw1H", "lblUtTw1H", "\u00b0C", "txtUtTw1H", "txtUtTw2H"},
    {"txtUtGlic", "lblUtGlic", "%", "txtUtGlic", nullptr},
};

constexpr RigaCondizione RigheSorgente[] = {
    {"txtDSTsaC", "lblDSTsaC", "\u00b0C", "txtDSTsaC", nullptr},
    {"txtDSUrC", "lblDSUrC", "%", "txtDSUrC", nullptr},
    {"txtDSTcond", "lblDSTcond", "\u00b0C", "txtDSTcond", nullptr},
    {"txtDsTw1C", "lblDSTw1C", "\u00b0C", "txtDsTw1C", "txtDsTw2C"},
    {"txtDSTsaH", "lblDSTsaH", "\u00b0C", "txtDSTsaH", nullptr},
    {"txtDsTw1H", "lblDsTw1H", "\u00b0C", "txtDsTw1H", "txtDsTw2H"},
    {"txtdsGlic", "lbldSGlic", "%", "txtdsGlic", nullptr},
};

// Both free-cooling rows go with the visibility of the free-cooling water box.
constexpr RigaCondizione RigheFreecooling[] = {
    {"txtTwifc", "lblTwifc", "\u00b0C", "txtTwifc", nullptr},
    {"txtTwifc", "lblTaiFc", "\u00b0C", "txtTaiFc", nullptr},
};

struct SezioneCondizioni {
    const char* Titolo;
    const char* Condizione;  // the box whose visibility decides the section; nullptr: always
    const RigaCondizione* Righe;
    int Numero;
};

constexpr SezioneCondizioni Sezioni[] = {
    {"User Input data", nullptr, RigheUtente, static_cast<int>(std::size(RigheUtente))},
    {"Source Input data", nullptr, RigheSorgente, static_cast<int>(std::size(RigheSorgente))},
    {"Free cooling Input data", "txtTwifc", RigheFreecooling, static_cast<int>(std::size(RigheFreecooling))},
};

std::string Oggi() {
    std::time_t t = std::time(nullptr);
    std::tm oggi{};
    localtime_r(&t, &oggi);
    char data[16];
    std::strftime(data, sizeof data, "%d/%m/%Y", &oggi);
    return data;
}

void Regola(Stampa::Printer& p) {
    p.Line(p.CurrentX, p.CurrentY, XFineRegola, p.CurrentY);
}

// Heading, rule and the empty line after the rule.
void Intestazione(Stampa::Printer& p, const char* titolo) {
    p.CurrentX = 0;
    p.Print(titolo, true);
    Regola(p);
    p.Print();
}

void Riga(Stampa::Printer& p, const std::string& etichetta, const char* unita, const std::string& valore) {
    p.CurrentX = XEtichetta;
    p.Print(etichetta, false);
    if (unita) {
        p.CurrentX = XUnita;
        p.Print(unita, false);
    }
    p.CurrentX = XValore;
    p.Print(valore, true);
}

void Componi(Stampa::Printer& p) {
    auto& f = Ui::Forms("frmDettaglio1");
    p.Titolo = f("lblModello").Caption();
    p.FontName = "Times New Roman";
    p.FontBold = false;

    // Heading line: date, title, release.
    p.Print(Oggi(), false);
    p.FontBold = true;
    p.FontSize = 14;
    p.CurrentX = 60;
    p.Print("Vantix Selection Program", false);
    p.FontSize = 8;
    p.CurrentX = 150;
    p.Print(std::string("Vantix  - Rel. ") + VANTIX_VERSION_BASE, true);

    // The model line and the family picture.
    p.FontSize = 14;
    p.CurrentX = 0;
    p.CurrentY = 30;
    p.Print(f("lblselmod").Caption() + "  :  " + f("lblModello").Caption(), false);
    const std::string& figura = f("imgChiller").Picture();
    // The picture keeps its own size unless that would run past the right edge
    // of the printable area or into the first section.
    if (!figura.empty()) p.PaintPicture(figura, 150, 10, XFineRegola - 150, 35);
    p.CurrentY += 15;

    p.FontSize = 10;
    p.FontBold = false;
    p.Print();

    bool prima = true;
    for (auto& s : Sezioni) {
        if (!prima) p.Print();
        prima = false;
        if (s.Condizione && !f(s.Condizione).Visible()) continue;
        Intestazione(p, s.Titolo);
        for (int i = 0; i < s.Numero; ++i) {
            auto& r = s.Righe[i];
            if (!f(r.Prova).Visible()) continue;
            std::string valore = f(r.Valore).Text();
            if (r.Seconda) valore += " / " + f(r.Seconda).Text();
            Riga(p, f(r.Etichetta).Caption(), r.Unita, valore);
        }
    }

    p.Print();
    Intestazione(p, "Sound pressure Input data");
    Riga(p, f("lblDistanza").Caption(), nullptr, f("txtDistanza").Text());
    Riga(p, f("lblDirezione").Caption(), nullptr, f("cboDirezione").Text());

    p.Print();
    Intestazione(p, "Output data");
    auto& g = f("grdDett");
    for (int r = 1; r < g.Rows(); ++r) {
        std::string testi[3];
        // Columns the grid does not have print nothing.
        for (int c = 0; c < 3 && c < g.Cols(); ++c) {
            g.SetRow(r);
            g.SetCol(c);
            testi[c] = g.TextMatrix(g.Row(), g.Col());
        }
        p.CurrentX = XEtichetta;
        p.Print(testi[0], false);
        p.CurrentX = XUnita;
        p.Print(testi[1], false);
        p.CurrentX = XValore;
        p.Print(testi[2], true);
    }

    p.Print();
    Regola(p);
    p.Print();
    p.EndDoc();
}

}  // namespace

void cmdStampaOld_Click() {
    auto& ui = Ui::Finestre();
    ui.SetMousePointer(Ui::vbHourglass);
    Stampa::Printer p;
    try {
        Componi(p);
    } catch (const Rt::Error& e) {
        // The job is abandoned, never left half open.
        p.KillDoc();
        ui.SetMousePointer(Ui::vbDefault);
        ui.MsgBox("Printer error : " + std::to_string(e.Number) + "\n" + e.Description, Ui::vbExclamation,
                  Mod_main::TitoloApplicazione);
        return;
    }
    ui.SetMousePointer(Ui::vbDefault);
}

}  // namespace frmDettaglio1
