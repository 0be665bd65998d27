// The seasonal-efficiency window: the stored ESEER of the model shown in the
// detail window, the weighting formula and the stored part-load table behind
// it (table ESEER of the engineering database). Nothing is computed here.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "common/DatiAzienda.h"
#include "common/DatiLingua.h"
#include "common/controlli.h"
#include "common/number_format.h"
#include "common/runtime.h"
#include "common/stringhe.h"
#include "data/connessioni.h"
#include "data/db.h"
#include "detail/dettaglio.h"
#include "detail/viste.h"
#include "shell/finestre.h"
#include "shell/shell.h"

namespace frmESEER {

namespace {

using T = Ui::TipoControllo;

// Background colour given to every label that Etichetta builds.
constexpr long Bianco = 0xFFFFFF;
constexpr long BluScuro = 0x800000;  // BGR

// The columns of the part-load table: width (twips), caption (string
// number), unit, field of ESEER and display mask ("": the number's general
// text form).
struct Colonna {
    int larghezza;
    // Passed to Stringa, so it is a number in the language string table rather than the text
    // itself.
    int didascalia;
    const char* unita;
    const char* campo;
    // An empty mask sends Cella to TestoSingle instead of Maschera; only Perc_Carico has one.
    const char* maschera;
};
// The entry order is the grid's column order left to right, and the first four entries
// (ColonneFisse) become the fixed columns.
const Colonna Colonne[] = {
    {1200, 246, "%", "Perc_Carico", ""},
    {1300, 250, "\u00b0C", "TAria", "##0.00"},
    {1500, 251, "\u00b0C", "TAcquaIN", "##0.00"},
    {1500, 252, "\u00b0C", "TAcquaOUT", "##0.00"},
    {1500, 36, "kW", "PFrigo", "##0.00"},
    {1800, 38, "kW", "PAssComp", "##0.00"},
    {1900, 39, "kW", "PAssVen", "##0.00"},
    {1800, 45, "l/h", "PortataAcqua", "##0"},
    {1600, 47, "m3/h", "PortataAria", "##0"},
    {1600, 217, "Hz", "Frequenza", "##0.00"},
    {800, 247, "", "EER", "##0.00"},
};
// Derived from the array, so a new entry in Colonne also widens the grid and adds a caption, a
// unit and a cell to every row.
constexpr int NumeroColonne = static_cast<int>(std::size(Colonne));

// Given to the captions row only, which is row 1 at the moment TabellaESEER sets it.
constexpr int AltezzaTitoli = 650;  // twips
// Vertical gap between the bottom of the grid and the top of CmdEsci.
constexpr int SpazioPulsante = 250;
// The captions row and the units row.
constexpr int RigheFisse = 2;
constexpr int ColonneFisse = 4;

// One value of the table: Null an empty cell.
std::string Cella(const Variant& v, const char* maschera) {
    // A Null field gives an empty cell and never reaches the number formatting.
    if (v.IsNull()) return {};
    if (*maschera == '\0') return FormatoNumeri::TestoSingle(v.AsDouble());
    return FormatoNumeri::Maschera(v.AsDouble(), maschera);
}

// Joins the cells with tabs, the row form every AddItem here takes; {"a","b"} gives "a\tb" and an
// empty vector gives "".
std::string Riga(const std::vector<std::string>& celle) {
    std::string out;
    for (size_t i = 0; i < celle.size(); ++i) {
        if (i) out += '\t';
        out += celle[i];
    }
    return out;
}

// The cast to unsigned char keeps std::toupper defined for bytes above 127.
std::string Maiuscolo(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Looks the window up by its registered name on every call.
Ui::Modulo& F() {
    return Ui::Forms("frmESEER");
}

// A label of the window: bold, centred unless told, on white.
Ui::Controllo& Etichetta(Ui::Modulo& f, const char* nome, Ui::Geometria g, const std::string& testo,
                         bool titolo, bool centrata = true) {
    auto& l = f.Aggiungi(T::Etichetta, nome, g, testo);
    l.SetBackColor(Bianco);
    // A title is bold in dark blue without a border; a value box is bold at 9.75 points with a
    // border.
    if (titolo) {
        l.SetFont({"", 0, true, 0});
        l.SetForeColor(BluScuro);
    } else {
        l.SetFont({"", 9.75, true, 0});
        l.Bordo = true;
    }
    if (centrata) l.Allinea = Ui::Allineamento::Centro;
    return l;
}

void Definisci(Ui::Modulo& f) {
    f.SetCaption("ESEER");
    f.SetClientSize(12270, 5445);
    f.PulsanteMinimizza = false;
    f.PulsanteMassimizza = false;
    f.CentraSchermo = false;
    // One background per brand picture number; the brands 1 and 2 have one.
    for (int i = 0; i <= 6; ++i) {
        // All seven pictures share one name and differ by the index i, which Activate matches
        // against IndiceLogo.
        auto& sfondo = f.Aggiungi(T::Immagine, "imgBackground", {0, 0, 0, 0}, "", nullptr, i);
        sfondo.Stretch = true;
        // Hidden until Activate shows the one for the current brand.
        sfondo.SetVisible(false);
        if (i == 1) sfondo.SetPicture(":/Sfondo Zirel");
        if (i == 2) sfondo.SetPicture(":/Sfondo Quarneti");
    }
    Etichetta(f, "lblselmod", {480, 240, 1935, 255}, "Modello selezionato", true);
    Etichetta(f, "lblModello", {480, 540, 1935, 375}, "", false);
    Etichetta(f, "lblESEERLab", {480, 1200, 1935, 255}, "ESEER", true);
    Etichetta(f, "lblESEER", {480, 1440, 1935, 375}, "", false);
    Etichetta(f, "lblFormula", {4080, 1200, 855, 255}, "Formula", true, false);
    auto& formula = Etichetta(f, "lblformulaESEER", {4080, 1440, 7575, 375}, "", false, false);
    // Replaces the 9.75-point font that Etichetta gave the formula box.
    formula.SetFont({"", 0, true, 0});
    auto& g = f.Aggiungi(T::Griglia, "Grid_ESEER", {480, 2160, 11175, 2055});
    // The grid starts with one empty row and no fixed rows, the state that TabellaESEER's
    // RemoveItem(0) expects.
    g.SetRows(1);
    g.SetCols(1);
    g.SetFixedRows(0);
    g.SetFixedCols(0);
    f.Aggiungi(T::Comando, "CmdEsci", {10080, 4440, 1600, 372}, "Precedente");

    f.Activate = Activate;
    f("CmdEsci").Click = CmdEsci_Click;
}

}  // namespace

// Must run before any F() or Ui::Forms lookup of "frmESEER", because the name is bound to
// Definisci here.
void Registra() {
    Ui::RegistraModulo("frmESEER", Definisci);
}

void Activate() {
    auto& f = F();
    const auto& a = DatiAzienda;
    mic1::ImpostaCharset(DatiLingua.LinguaColonna);
    // Uses the same detail-window caption that CmdESEER_Click copies into lblModello, so the table
    // and the model box match.
    Mod_main::TabellaESEER(Ui::Forms("frmDettaglio1")("lblModello").Caption());
    // The icon resource name is upper-cased; for example IconaAzienda "abc" gives ":/ABC".
    f.SetIcon(":/" + Maiuscolo(a.IconaAzienda));
    // A brand picture number without a background of its own shows none.
    if (auto* sfondo = f.Trova("imgBackground", a.IndiceLogo)) {
        sfondo->SetVisible(true);
        sfondo->SetHeight(f.Height() + 100);
        sfondo->SetWidth(f.Width() + 200);
    }
    f.SetBackColor(a.ColoreSfondo);
    f("Grid_ESEER").SetColoriGriglia(a.ColoreGriglia, a.ColoreGrigliaFondo, a.ColoreGrigliaFisse,
                                     a.ColoreGrigliaSel);
    f("lblselmod").SetCaption(Stringa(15));
    f("lblFormula").SetCaption(Stringa(253));
    f("CmdEsci").SetCaption(Stringa(19));
}

// Fixed rows are cleared before the row count drops to one, which returns the grid to the one-row,
// no-fixed state that Definisci builds. The window is only hidden, so the next opening fills it
// again from that state.
void CmdEsci_Click() {
    auto& g = F()("Grid_ESEER");
    g.SetFixedRows(0);
    g.SetRows(1);
    F().Hide();
}

}  // namespace frmESEER

namespace Mod_main {

// Rebuilds the grid in this order: columns, the two header rows, one row per stored record, then
// the fixed rows and the layout.
void TabellaESEER(const std::string& Macchina) {
    using namespace frmESEER;
    auto& f = F();
    auto& g = f("Grid_ESEER");
    g.SetCols(NumeroColonne);
    int larghezza = 0;
    for (int c = 0; c < NumeroColonne; ++c) {
        g.SetColWidth(c, Colonne[c].larghezza);
        larghezza += Colonne[c].larghezza;
    }
    // With the widths in Colonne the sum is 16500, so the grid is 16600 twips wide and the form is
    // 16600 + 2 × 480 = 17560.
    g.SetWidth(larghezza + 100);
    f.SetSize(g.Width() + 2 * g.Left(), f.Height());
    // Centred both ways; the cells wrap their text.
    for (int c = 0; c < NumeroColonne; ++c) g.SetColAlignment(c, 4);

    std::vector<std::string> titoli, unita;
    for (const auto& c : Colonne) {
        titoli.push_back(Stringa(c.didascalia));
        unita.push_back(c.unita);
    }
    // This row follows the initial empty row, so it is row 1; the units become row 2.
    // RemoveItem(0) then moves the captions to row 0 and the units to row 1, which RigheFisse
    // covers.
    g.AddItem(Riga(titoli));
    g.SetRowHeight(1, AltezzaTitoli);
    g.AddItem(Riga(unita));
    g.RemoveItem(0);

    try {
        // Rows run from the highest load down, for example 100, 75, 50, 25, and rowid orders equal
        // loads. A model without records leaves only the two header rows.
        auto rs = Connessioni::Dati().OpenRecordset(
            "SELECT * FROM \"ESEER\" WHERE \"Macchina\" = ? ORDER BY \"Perc_Carico\" DESC, rowid", {Macchina});
        for (rs.MoveFirst(); !rs.Fine(); rs.MoveNext()) {
            std::vector<std::string> celle;
            for (const auto& c : Colonne) celle.push_back(Cella(rs.Field(c.campo), c.maschera));
            g.AddItem(Riga(celle));
        }
    } catch (const Db::Error& e) {
        // The table cannot be read: the window shows its captions and units.
        Rt::ShowApplicationError("ESEER", "Mod_main.TabellaESEER", e);
    }

    // The grid is resized to fit every row plus 100 twips.
    int altezza = 0;
    for (int r = 0; r < g.Rows(); ++r) altezza += g.RowHeight(r);
    g.SetHeight(altezza + 100);
    // Fixed columns and rows are set only after the grid already has more rows and columns than it
    // fixes.
    g.SetFixedCols(ColonneFisse);
    g.SetFixedRows(RigheFisse);
    auto& esci = f("CmdEsci");
    // The button's right edge lines up with the grid's right edge, and it sits SpazioPulsante
    // below the grid.
    esci.Move(g.Left() + g.Width() - esci.Width(), g.Top() + g.Height() + SpazioPulsante, esci.Width(),
              esci.Height());
}

}  // namespace Mod_main

namespace frmDettaglio1 {

void CmdESEER_Click() {
    // Read before the window loads, so the caption comes from the detail window while it is still
    // the one shown.
    const std::string modello = Ui::Forms("frmDettaglio1")("lblModello").Caption();
    auto& f = Ui::Carica("frmESEER");
    f("lblModello").SetCaption(modello);
    f("lblformulaESEER")
        .SetCaption("ESEER = 0.03 x EER(100%) + 0.33 x EER(75%) + 0.41 x EER(50%) + 0.23 x EER(25%)");
    // The stored value; a model without a record or with none stored (0)
    // shows an empty box.
    std::string valore;
    try {
        auto rs = Connessioni::Dati().OpenRecordset("SELECT \"ESEER\" FROM \"Macchine\" WHERE \"Macchina\" = ?",
                                                    {modello});
        // No record, a Null value or a stored 0 all leave valore empty.
        if (!rs.Fine() && !rs.Field("ESEER").IsNull() && rs.Field("ESEER").AsDouble() != 0)
            valore = FormatoNumeri::TestoSingle(rs.Field("ESEER").AsDouble());
    } catch (const Db::Error& e) {
        Rt::ShowApplicationError("Macchine", "frmDettaglio1.CmdESEER_Click", e);
    }
    // Set even when the query failed, so the box never keeps the text of an earlier model.
    f("lblESEER").SetCaption(valore);
    f.MostraModale();
}

}  // namespace frmDettaglio1
