// The catalogue rows of a model whose calculation failed in commercial mode:
// the rated rows keep caption and unit without a value, the catalogue data of
// the machine record are shown. One table, read in order.
#include <functional>
#include <string>
#include <vector>

#include "common/DatiFamiglia.h"
#include "common/DatiMacchina.h"
#include "common/SelezioneCorrente.h"
#include "common/codici.h"
#include "common/number_format.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "data/machine_records.h"
#include "detail/dettaglio.h"

namespace {

using FormatoNumeri::Maschera;

using Codici::Modo;
using Codici::Tipo;

// Compares against the operating mode of the current selection; the mode is read afresh each time
// a row's condition runs.
bool InModo(Modo m) {
    return SelezioneCorrente.ModoFunzionamento == m;
}
bool DiTipo(Tipo t) {
    return SelezioneCorrente.TipoMacchina == t;
}
// Linear scan that stops at the first family code equal to the current selection's IdFamiglia; an
// empty list gives false.
bool Famiglia(const std::vector<const char*>& elenco) {
    for (const char* f : elenco)
        if (SelezioneCorrente.IdFamiglia == f) return true;
    return false;
}

// Families whose row 57 shows the machine record's LRAs; every other family may instead get the
// estimate of 65 % of LRA further down.
const std::vector<const char*> EccezioniAvviamentoDolce = {
    "QXACL1", "QXA",    "QXACL2", "QXACL4", "QXACQ1", "QXACQ2", "QXACQ4", "QXACS1", "QXACS2", "QXACS4",
    "QXAHL1", "QXAHL2", "QXAHL4", "QXAHQ1", "QXAHQ2", "QXAHQ4", "QXAHS1", "QXAHS2", "QXAHS4"};
// Families that get captions 69, 70 and 71 (including the Kvs_AESP row) instead of the sound rows
// 43 and 44.
const std::vector<const char*> FamiglieStatica = {"QXBCL", "QXBCS", "QXBHS", "QXBHL", "QXBFS", "QXBFL"};

std::string Testo(double v) {
    return FormatoNumeri::TestoSingle(v);
}
// Gives an empty cell when Dettaglio::PressioneSonora returns no value for the sound power.
std::string Pressione() {
    auto p = Dettaglio::PressioneSonora(DatiMacchina.Potenza_sonora);
    return p ? Testo(*p) : std::string();
}

// One possible grid row: the caption is Stringa(stringa) and the unit is put in the second column.
// When valore is null the third column is left empty, which is how the rated rows show caption and
// unit only.
struct Riga {
    std::function<bool()> quando;
    int stringa;
    const char* unita;
    std::function<std::string()> valore;  // nullptr: the row shows no value
};

// A reference, not a copy, so every lambda reads the machine record as it is when the grid is
// loaded.
const auto& M = DatiMacchina;

// Fan rows appear only for AW machines with a non-zero NumVent. WW machines, or a fan count of 0,
// skip all of them.
bool ConVentilatori() {
    return DiTipo(Tipo::AW) && double(M.NumVent) != 0;
}

// Built once on first use. Vector order is the order of the grid, and each condition is evaluated
// again on every load.
const std::vector<Riga>& Righe() {
    static const std::vector<Riga> righe = {
        {[] { return InModo(Modo::Riscaldamento); }, 64, "kW", nullptr},
        {[] { return InModo(Modo::Raffreddamento); }, 36, "kW", nullptr},
        {[] { return InModo(Modo::Freecool); }, 40, "kW", nullptr},
        {[] {
             // Only families QXDCL and QXDCS show caption 104.
             return Famiglia({"QXDCL", "QXDCS"});
         },
         104, "kW", nullptr},
        {[] { return DiTipo(Tipo::AW) && InModo(Modo::Raffreddamento); }, 45, "l/h", nullptr},
        {[] { return DiTipo(Tipo::AW) && InModo(Modo::Raffreddamento); }, 46, "kPa", nullptr},
        {[] { return DiTipo(Tipo::AW) && InModo(Modo::Riscaldamento); }, 45, "l/h", nullptr},
        {[] { return DiTipo(Tipo::AW) && InModo(Modo::Riscaldamento); }, 46, "kPa", nullptr},
        {[] { return DiTipo(Tipo::AW) && InModo(Modo::Freecool); }, 45, "l/h", nullptr},
        {[] { return DiTipo(Tipo::AW) && InModo(Modo::Freecool); }, 68, "kPa", nullptr},
        {[] { return DiTipo(Tipo::WW) && InModo(Modo::Raffreddamento); }, 45, "l/h", nullptr},
        {[] { return DiTipo(Tipo::WW) && InModo(Modo::Raffreddamento); }, 46, "kPa", nullptr},
        {[] { return DiTipo(Tipo::WW) && InModo(Modo::Raffreddamento); }, 58, "l/h", nullptr},
        {[] { return DiTipo(Tipo::WW) && InModo(Modo::Raffreddamento); }, 59, "kPa", nullptr},
        {[] { return DiTipo(Tipo::WW) && InModo(Modo::Riscaldamento); }, 45, "l/h", nullptr},
        {[] { return DiTipo(Tipo::WW) && InModo(Modo::Riscaldamento); }, 46, "kPa", nullptr},
        {[] { return DiTipo(Tipo::WW) && InModo(Modo::Riscaldamento); }, 58, "l/h", nullptr},
        {[] { return DiTipo(Tipo::WW) && InModo(Modo::Riscaldamento); }, 59, "kPa", nullptr},
        {[] { return !InModo(Modo::Freecool); }, 37, "kW", nullptr},
        {[] { return !InModo(Modo::Freecool); }, 97, "A", nullptr},
        {[] { return double(M.ESEER) != 0 && InModo(Modo::Raffreddamento); }, 126, " ",
         [] { return Maschera(M.ESEER, "##.##"); }},
        {[] { return ConVentilatori() && !InModo(Modo::Freecool); }, 38, "kW", nullptr},
        {[] { return ConVentilatori() && !InModo(Modo::Freecool); }, 53, "A", nullptr},
        {[] { return M.Pompa_Bp_OR != "n"; }, 90, "kPa", nullptr},
        {[] { return M.Pompa_Hp_OR != "n"; }, 91, "kPa", nullptr},
        {[] { return M.Pompa_Bp_AND != "n"; }, 164, "kPa", nullptr},
        {[] { return M.Pompa_Hp_AND != "n"; }, 165, "kPa", nullptr},
        {[] { return true; }, 55, "A", [] { return Maschera(M.FLA, "####"); }},
        {[] { return true; }, 56, "A", [] { return Maschera(M.LRA, "####"); }},
        {[] { return Famiglia(EccezioniAvviamentoDolce); }, 57, "A", [] { return Maschera(M.LRAs, "####"); }},
        {[] {
             // Excludes the previous row, so caption 57 appears at most once. Example: LRA 200 in
             // a non-exception family with compressors and a non-zero LRAss shows 130.
             return !Famiglia(EccezioniAvviamentoDolce) && double(M.N_compressori) != 0 &&
                    DatiFamiglia.LRAss != 0;
         },
         57, "A", [] { return Maschera(Single(double(M.LRA) * 0.65), "####"); }},
        {[] { return Famiglia(FamiglieStatica); }, 69, "db(A)", [] { return Testo(M.Potenza_sonora); }},
        {[] { return Famiglia(FamiglieStatica); }, 70, "db(A)", Pressione},
        {[] { return Famiglia(FamiglieStatica); }, 71, "Pa", [] { return Testo(M.Kvs_AESP); }},
        {[] { return !Famiglia(FamiglieStatica); }, 43, "db(A)", [] { return Testo(M.Potenza_sonora); }},
        {[] { return !Famiglia(FamiglieStatica); }, 44, "db(A)", Pressione},
        {ConVentilatori, 47, "m3/h",
         [] { return Maschera(Mod_main::PortataAriaUnita(M.CodiceModello), "####"); }},
        {ConVentilatori, 103, " ", [] { return Testo(M.NumVent); }},
        {ConVentilatori, 39, "kW",
         [] { return Maschera(Single(double(M.Potenza_ventilatori) / 1000), "#0.##"); }},
        {ConVentilatori, 54, "A", [] { return Maschera(M.Corrente_ventilatori, "##0.##"); }},
        {[] { return true; }, 48, "l", [] { return Testo(M.Taglia_serbatoio); }},
        {[] { return M.Alimentazione != "n"; }, 102, " ", [] { return M.Alimentazione; }},
        {[] { return true; }, 21, " ", [] { return M.Fluido; }},
        {[] { return true; }, 128, "mm",
         [] { return Testo(M.Lunghezza) + " x " + Testo(M.Profondita) + " x " + Testo(M.Altezza); }},
        {[] { return double(M.Peso) != 0; }, 106, "kg", [] { return Testo(M.Peso); }},
    };
    return righe;
}

}  // namespace

namespace Mod_main {

// Rebuilds the grid from nothing. The first row holds caption 15 and the model code in the value
// column, followed by each catalogue row whose condition holds.
void CaricaDatiTecnici() {
    auto& g = Ui::Forms("frmDettaglio1")("grdDett");
    // Fixed rows go to 0 before the rows are cleared and back to 1 at the end, which turns the
    // model row into the fixed header.
    g.SetFixedRows(0);
    g.SetRows(0);
    g.AddItem(Stringa(15) + "\t\t" + DatiMacchina.CodiceModello);
    // Sets the alignment of column 2, the value column.
    g.SetColAlignment(2, 4);
    for (const auto& r : Righe()) {
        if (!r.quando()) continue;
        // Caption, unit and value are separated by tabs so that each lands in its own grid column.
        g.AddItem(Stringa(r.stringa) + "\t" + r.unita + "\t" + (r.valore ? r.valore() : std::string()));
    }
    g.SetFixedRows(1);
    // Puts back the default mouse pointer once the grid is filled.
    Ui::Finestre().SetMousePointer(Ui::vbDefault);
}

}  // namespace Mod_main
