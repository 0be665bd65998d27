// The results grid: the column layout, the result layout code of a run, the
// header rows and model rows of each code, read from the tables of
// casi_selezione.cpp; the cell formats and the final sizing.
#include <algorithm>

#include "common/DatiMacchina.h"
#include "common/number_format.h"
#include "common/stringhe.h"
#include "selection/selezione.h"

namespace Risultati {

namespace {

// An empty list matches any code; otherwise the code must equal one of its elements. For example,
// modi {} matches any mode, and a list without the given code gives false. Each element is
// compared with the std::string through ==.
template <class Nome>
bool Elenca(const std::vector<Nome>& elenco, const std::string& codice) {
    if (elenco.empty()) return true;
    for (Nome e : elenco)
        if (codice == e) return true;
    return false;
}

// Joins the fields with a tab between each pair and none at the ends: {"a","b","c"} gives
// "a\tb\tc", and an empty vector gives "".
std::string Unisci(const std::vector<std::string>& campi) {
    std::string out;
    for (size_t i = 0; i < campi.size(); ++i) {
        if (i) out += '\t';
        out += campi[i];
    }
    return out;
}

}  // namespace

// A rule flag of 1 means the flag is not tested; any other value must equal the flag exactly. A
// rule with pdc 1 and frc -1 holds for any FlagPDC but only for FlagFRC -1. The first rule that
// holds wins, so the order of the table decides overlaps.
int CasoDi(const std::string& tipo, double pdc, double frc, const std::string& modo) {
    auto flag = [](double regola, double valore) { return regola == 1 || regola == valore; };
    for (const auto& r : RegoleCodice())
        if (tipo == r.tipo && flag(r.pdc, pdc) && flag(r.frc, frc) && Elenca(r.modi, modo)) return r.codice;
    return -1;
}

// Takes the first branch whose code matches and whose case lists the mode, or lists no modes. The
// pointer refers into the table returned by Rami().
const Ramo* RamoDelCaso(int caso, const std::string& modo) {
    for (const auto& r : Rami())
        if (r.codice == caso && Elenca(r.caso.modi, modo)) return &r;
    return nullptr;
}

// When no row matches, the default Disposizione is returned: Left 0 and no widths, so
// ApplicaDisposizione then sets zero columns.
Disposizione DisposizioneDi(const std::string& tipo, const std::string& modo) {
    for (const auto& d : Disposizioni())
        if (Elenca(d.tipi, tipo) && Elenca(d.modi, modo)) return d.disposizione;
    return {};
}

void ApplicaDisposizione(Ui::Controllo& g, const std::string& tipo, const std::string& modo) {
    const auto d = DisposizioneDi(tipo, modo);
    g.SetLeft(d.Left);
    g.SetCols(static_cast<int>(d.Larghezze.size()));
    // The column count was just set from the widths, so c indexes Larghezze within its size.
    // Column 0 keeps its alignment.
    for (int c = 0; c < g.Cols(); ++c) {
        g.SetColWidth(c, d.Larghezze[static_cast<size_t>(c)]);
        if (c > 0) g.SetColAlignment(c, 4);
    }
}

bool RamoDi(int caso, const std::string& modo) {
    return RamoDelCaso(caso, modo) != nullptr;
}

// Gives an empty string when the code has no branch for the mode. Only the sound-power column
// changes its caption, and only for family "KQV".
std::string RigaTitoli(int caso, const std::string& modo, const std::string& famiglia) {
    const Ramo* r = RamoDelCaso(caso, modo);
    if (!r) return {};
    std::vector<std::string> t;
    for (const auto& c : r->colonne)
        t.push_back(Stringa(c.stringa == ColonnaSonoro && famiglia == "KQV" ? 229 : c.stringa));
    return Unisci(t);
}

// Unlike RamoDelCaso, an empty mode takes the first branch of the code whatever modes it lists.
// With a mode given, the lookup is the same. The unit texts are used as they stand.
std::string RigaUnita(int caso, const std::string& modo) {
    const Ramo* r = nullptr;
    for (const auto& k : Rami())
        if (k.codice == caso && (modo.empty() || Elenca(k.caso.modi, modo))) {
            r = &k;
            break;
        }
    if (!r) return {};
    std::vector<std::string> u;
    for (const auto& c : r->colonne) u.push_back(c.unita);
    return Unisci(u);
}

// For example, 1500 W becomes 1.5, which gives "1.50".
std::string Potenza(double w) {
    return FormatoNumeri::Maschera(w / 1000, "##0.00");
}

// For example, 0.5 l/s times 3600 gives 1800 l/h, which gives "1800".
std::string Portata(double ls) {
    return FormatoNumeri::Maschera(ls * 3600, "#####");
}

// Without a branch, the row is only the model name, with no tabs.
std::string RigaModello(int caso, const std::string& modo, const std::string& modello) {
    const Ramo* r = RamoDelCaso(caso, modo);
    if (!r) return modello;
    std::vector<std::string> c;
    for (const auto& k : r->colonne) {
        // The columns are compared by address, so only the first column itself gets the name;
        // another column equal to it would not.
        if (&k == &r->colonne.front())
            c.push_back(modello);
        else if (k.stringa == ColonnaSonoro)
            c.push_back(std::to_string(DatiMacchina.Potenza_sonora));
        else
            c.push_back(k.cella());
    }
    return Unisci(c);
}

// Negative column widths count as 0. For example, columns of 1000, 800 and 800 give 2600. The grid
// is 2800 wide when its height holds all rows and 3050 when it does not. With Left 120, the window
// becomes 240 + 2800 + 100 = 3140 wide, and its height is kept.
void Dimensiona(Ui::Controllo& g, Ui::Modulo& finestra) {
    int altezze = 0, larghezze = 0;
    for (int r = 0; r < g.Rows(); ++r) altezze += g.RowHeight(r);
    for (int c = 0; c < g.Cols(); ++c) larghezze += std::max(0, g.ColWidth(c));
    g.SetWidth(larghezze + (g.Height() >= altezze ? 200 : 450));
    finestra.SetSize(2 * g.Left() + g.Width() + 100, finestra.Height());
    // Cell (2, 0) is selected. A grid with fewer than three rows keeps its current selection.
    if (g.Rows() >= 3) {
        g.SetRow(2);
        g.SetCol(0);
    }
}

// Fixed rows, rows out of range and a grid with no columns all give an empty string.
std::string ModelloDellaRiga(const Ui::Controllo& g, int riga) {
    if (riga < g.FixedRows() || riga < 0 || riga >= g.Rows() || g.Cols() == 0) return {};
    return g.TextMatrix(riga, 0);
}

}  // namespace Risultati

namespace Mod_main {

// The mode is ignored here: the first branch with the code supplies the dispatcher name.
std::string DispatcherDelCaso(int caso) {
    for (const auto& r : Risultati::Rami())
        if (r.codice == caso) return r.caso.dispatcher.Nome();
    return {};
}

}  // namespace Mod_main
