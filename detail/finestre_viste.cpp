// The viewers of the detail window: remote condensers and sound spectrum (the
// warnings list is in frmErrori.cpp). The grids and the chart are filled by
// the close-control workbook services before a viewer is shown; closing a
// viewer hides it.
#include <algorithm>
#include <cctype>
#include <string>

#include "common/DatiAzienda.h"
#include "common/controlli.h"
#include "shell/finestre.h"
#include "shell/shell.h"
#include "spreadsheet/foglio_ccac.h"

namespace {

std::string Maiuscolo(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// The design boxes of the viewers' logos.
constexpr Ui::Geometria LogoCondensatori{240, 240, 1515, 915};
constexpr Ui::Geometria LogoSonoro{360, 240, 1515, 915};

// The brand logo of a viewer, in its bordered box at the design place.
Ui::Controllo& Logo(Ui::Modulo& f, const Ui::Geometria& box) {
    auto& logo = f.Aggiungi(Ui::TipoControllo::Immagine, "LogoImage", box);
    logo.Bordo = true;
    logo.Stretch = true;
    return logo;
}

// The brand's logo fitted into the design box of the viewer, its proportions
// kept, centred in the box.
void MostraLogo(Ui::Modulo& f, const Ui::Geometria& box) {
    auto& logo = f("LogoImage");
    mic1::ImpostaLogo(logo, f, DatiAzienda.IndiceLogo);
    if (logo.Width() <= 0 || logo.Height() <= 0) {
        logo.Move(box.Left, box.Top, 0, 0);
        return;
    }
    const double scala = std::min(double(box.Width) / logo.Width(), double(box.Height) / logo.Height());
    const int w = static_cast<int>(logo.Width() * scala), h = static_cast<int>(logo.Height() * scala);
    logo.Move(box.Left + (box.Width - w) / 2, box.Top + (box.Height - h) / 2, w, h);
}

// A grid of caption, unit and value, two fixed columns and a fixed row.
void GrigliaValori(Ui::Modulo& f, const char* nome, Ui::Geometria g) {
    auto& griglia = f.Aggiungi(Ui::TipoControllo::Griglia, nome, g);
    griglia.SetCols(3);
    griglia.SetRows(2);
    griglia.SetFixedRows(1);
    griglia.SetFixedCols(2);
}

}  // namespace

namespace frmcondensatore {

namespace {

void Definisci(Ui::Modulo& f) {
    using T = Ui::TipoControllo;
    f.SetCaption("Condensatori remoti");
    f.SetClientSize(10455, 8190);
    // The picture first: the grids lie over its right edge.
    auto& figura = f.Aggiungi(T::Immagine, "Image1", {240, 1440, 4245, 3840});
    figura.Bordo = true;
    figura.SetPicture(":/CONDENSATORE");
    Logo(f, LogoCondensatori);
    GrigliaValori(f, "Grid_std", {3960, 600, 6252, 3372});
    // The title takes the width of the grids and the height between them:
    // its caption in every language runs to two lines at this size.
    auto& titolo = f.Aggiungi(T::Etichetta, "Label2", {3960, 3990, 6252, 570}, "Versione LOW NOISE");
    titolo.SetFont({"", 12, true, 0});
    titolo.SetForeColor(0x800000);  // dark blue
    // It lies over the picture's right edge: drawn above the picture on the
    // window's colour (the button face), so that the border does not cross it.
    titolo.SetBackColor(0x8000000F);
    GrigliaValori(f, "Grid_ln", {3960, 4560, 6252, 3372});
    f.Aggiungi(T::Comando, "cmdFine", {240, 7560, 1600, 372}, "Chiudi dettaglio");

    f.Load = [] {
        auto& w = Ui::Forms("frmcondensatore");
        for (const char* nome : {"Grid_std", "Grid_ln"}) {
            auto& g = w(nome);
            g.SetColWidth(0, 3600);
            g.SetColWidth(1, 1000);
            g.SetColWidth(2, 1300);
        }
    };
    f.Activate = [] { MostraLogo(Ui::Forms("frmcondensatore"), LogoCondensatori); };
    f("cmdFine").Click = [] { Ui::Forms("frmcondensatore").Hide(); };
    f.QueryUnload = f("cmdFine").Click;  // its close box only hides it too
}

}  // namespace

void Registra() {
    Ui::RegistraModulo("frmcondensatore", Definisci);
}

}  // namespace frmcondensatore

namespace frmsonoro1 {

namespace {

void Definisci(Ui::Modulo& f) {
    using T = Ui::TipoControllo;
    f.SetCaption("Spettro sonoro");
    f.SetClientSize(8805, 7695);
    f.Aggiungi(T::Etichetta, "lbltitolo", {2040, 480, 6465, 435}, "Spettro di pressione sonora")
        .SetFont({"", 18, true, 0});
    // Both labels have room for a second line, centred on their boxes.
    auto& distanza = f.Aggiungi(T::Etichetta, "lblDistanza", {360, 1305, 1500, 585}, "Distanza (m)");
    distanza.SetFont({"", 12, false, 0});
    distanza.Trasparente = true;
    f.Aggiungi(T::Testo, "txtDistanza", {1920, 1440, 612, 288}, "2").Allinea = Ui::Allineamento::Destra;
    auto& direzione = f.Aggiungi(T::Etichetta, "lblDirezione", {3600, 1305, 2100, 585}, "Fattore di direttivit\u00e0");
    direzione.SetFont({"", 12, false, 0});
    direzione.Trasparente = true;
    auto& fattore = f.Aggiungi(T::Combo, "cboDirezione1", {5760, 1440, 852, 315});
    for (const char* v : {"1", "2", "4", "8"}) fattore.AddItem(v);
    fattore.SetListIndex(1);
    auto& griglia = f.Aggiungi(T::Griglia, "Grid_sonoro", {240, 1920, 8292, 852});
    griglia.SetCols(9);
    griglia.SetRows(2);
    griglia.SetFixedRows(0);
    griglia.SetFixedCols(0);
    for (int c = 0; c < 9; ++c) {
        griglia.SetColWidth(c, 900);
        griglia.SetColAlignment(c, 4);
    }
    f.Aggiungi(T::Grafico, "MSChart1", {720, 3120, 7332, 3612});
    f.Aggiungi(T::Comando, "cmdRicalcola", {240, 7080, 1600, 372}, "Ricalcola");
    f.Aggiungi(T::Comando, "cmdFine", {6960, 7080, 1600, 372}, "Chiudi dettaglio");
    Logo(f, LogoSonoro);

    f.Activate = [] {
        auto& w = Ui::Forms("frmsonoro1");
        w.SetIcon(":/" + Maiuscolo(DatiAzienda.IconaAzienda));
        MostraLogo(w, LogoSonoro);
    };
    f("cmdRicalcola").Click = Mod_main::SpettroSonoro;
    f("cmdFine").Click = [] { Ui::Forms("frmsonoro1").Hide(); };
    f.QueryUnload = f("cmdFine").Click;  // its close box only hides it too
}

}  // namespace

void Registra() {
    Ui::RegistraModulo("frmsonoro1", Definisci);
}

}  // namespace frmsonoro1
