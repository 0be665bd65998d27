// The selection chain of the main window: machine type, version, family list,
// family, mode, refrigerant and language choice, and the model list.
#include <algorithm>
#include <filesystem>

#include "common/CondizioniStampa.h"
#include "common/DatiAzienda.h"
#include "common/DatiLingua.h"
#include "common/ElencoFamiglie.h"
#include "common/ElencoModelli.h"
#include "common/SelezioneCorrente.h"
#include "common/ValoriModo.h"
#include "common/codici.h"
#include "common/number_format.h"
#include "common/program_folder.h"
#include "common/stringhe.h"
#include "data/connessioni.h"
#include "inputs/condizioni.h"
#include "inputs/valori_modo.h"
#include "shell/shell.h"

namespace frminput {

namespace {

// The number of families loaded into lstFam and ElencoFamiglie, counted from 1. It stays 0 while
// the list shows the placeholder lines, so lstFam_Click ignores those lines.
int g_famiglieElencate = 0;

Ui::Modulo& F() {
    return Ui::Forms("frminput");
}

// Grows the array, keeping its contents, so index i is valid. It never shrinks, so entries beyond
// the current count stay from earlier loads.
template <class T>
void Assicura(VDynArray<T>& a, int i) {
    if (a.UBound() < i) a.ReDimPreserve(i);
}

}  // namespace

int FamiglieElencate() {
    return g_famiglieElencate;
}

// The family list and its count are cleared before the type changes. Index addresses FattiTipi and
// TipiMacchina in parallel.
void optTipoMac_Click(int Index) {
    auto& f = F();
    f("lstFam").Clear();
    g_famiglieElencate = 0;
    // Choosing the water-cooled close-control type sets the room humidity to 50 %.
    if (Codici::FattiTipi[Index].genere == Codici::Genere::AcquaAria) f("txtUTUrC").SetText("50");
    SelezioneCorrente.TipoMacchina = Codici::TipiMacchina[Index];
    mic1::AbilitaVersioni(Index);
}

void optTipoVer_Click(int Index) {
    {
        // The report print database's result tables, one per mode option of
        // the detail window.
        auto db = Connessioni::ApriStampa();
        // At most NumModi tables are emptied, one per mode option of the detail window. The
        // database object lives only inside this block.
        int n = std::min<int>(Ui::Forms("frmDettaglio1").Conta("optModo"), Codici::NumModi);
        for (int i = 0; i < n; ++i)
            db.Execute("DELETE FROM " + Db::QuoteIdentifier(Codici::FattiModi[i].tabella));
    }
    auto& s = SelezioneCorrente;
    // Flags use 0 for off and -1 for on. Index 4 and indexes above 6 leave every flag as it was.
    // Indexes 5 and 6 do not touch FlagMotoevaporante, so it keeps its previous value.
    switch (Index) {
        case 0:
            s.FlagPDC = 0, s.FlagFRC = 0, s.FlagDueTubi = 0, s.FlagQuattroTubi = 0, s.FlagMotoevaporante = 0;
            break;
        case 1:
            s.FlagPDC = 0, s.FlagFRC = -1, s.FlagDueTubi = 0, s.FlagQuattroTubi = 0, s.FlagMotoevaporante = 0;
            break;
        case 2:
            s.FlagPDC = -1, s.FlagFRC = 0, s.FlagDueTubi = 0, s.FlagQuattroTubi = 0, s.FlagMotoevaporante = 0;
            break;
        case 3:
            s.FlagPDC = 0, s.FlagFRC = 0, s.FlagDueTubi = 0, s.FlagQuattroTubi = 0, s.FlagMotoevaporante = -1;
            break;
        case 4:
            break;  // "Motocondensante" keeps the flags of the previous version
        case 5:
            s.FlagPDC = 0, s.FlagFRC = 0, s.FlagDueTubi = -1, s.FlagQuattroTubi = 0;
            break;
        case 6:
            s.FlagPDC = 0, s.FlagFRC = 0, s.FlagDueTubi = 0, s.FlagQuattroTubi = -1;
            break;
        default:
            break;
    }
    Elenco_Famiglie();
}

// The order matters. The old mode's boxes are checked and stored under the old mode before
// ModoFunzionamento changes. Only then are the new mode's fields, language and stored values
// loaded. Reversing these steps would store the boxes under the new mode.
void optModo_Click(int Index) {
    auto& f = F();
    // The store is left alone while a modal window covers the main window.
    // The old mode's boxes are checked as "Calcola" checks them before they
    // are stored: the print run and the export rate every mode from the store.
    if (f.Enabled()) {
        Mod_main::ControlloTemperatureAcqua(f, SelezioneCorrente.IdFamiglia);
        Mod_main::SalvaValoriModo(f, SelezioneCorrente.ModoFunzionamento);
    }
    SelezioneCorrente.ModoFunzionamento = Codici::Modi[Index];
    mic1::VisualizzaCampi(f);
    mic1::CaricaLingua();
    if (f.Enabled()) Mod_main::RipristinaValoriModo(f, SelezioneCorrente.ModoFunzionamento);
}

void lbloptTipoMac_Click(int Index) {
    F()("optTipoMac", Index).SetValue(true);
}
void lbloptTipoVer_Click(int Index) {
    F()("optTipoVer", Index).SetValue(true);
}
void lbloptModo_Click(int Index) {
    F()("optModo", Index).SetValue(true);
}

// No families are queried unless the brand name is a column in the brand table. Rows must match
// the type and the four version flags, and both the brand column and "Visualizza" must be -1. Rows
// come in rowid order and fill the arrays from index 1, so the third row gives k = 3. A null
// ID_Descriz is stored as 0, meaning no description.
void Elenco_Famiglie() {
    auto& f = F();
    auto& lst = f("lstFam");
    lst.Clear();
    g_famiglieElencate = 0;
    auto& s = SelezioneCorrente;
    int k = 0;
    // The brand column comes from the brand table only; values are bound.
    if (Aziende::ColonnaAzienda(DatiAzienda.Azienda)) {
        auto rs = Connessioni::Dati().OpenRecordset(
            "SELECT * FROM \"Famiglie\" WHERE \"Tipo\" = ? AND \"PDC\" = ? AND \"FRC\" = ? AND \"DueTubi\" = "
            "? AND "
            "\"QuattroTubi\" = ? AND " +
                Db::QuoteIdentifier(DatiAzienda.Azienda) + " = -1 AND \"Visualizza\" = -1 ORDER BY rowid",
            {s.TipoMacchina, int(s.FlagPDC), int(s.FlagFRC), int(s.FlagDueTubi), int(s.FlagQuattroTubi)});
        auto& e = ElencoFamiglie;
        for (; !rs.Fine(); rs.MoveNext()) {
            lst.AddItem(rs.Field("Descrizione").AsText());
            ++k;
            Assicura(e.ImmaginiFamiglie, k);
            Assicura(e.IdFamiglie, k);
            Assicura(e.DescrizFamiglie, k);
            Assicura(e.FluidoFamiglie, k);
            e.ImmaginiFamiglie(k) = rs.Field("Immagine").AsText();
            e.IdFamiglie(k) = rs.Field("ID_Famiglia").AsText();
            const Variant& d = rs.Field("ID_Descriz");
            e.DescrizFamiglie(k) = d.IsNull() ? 0.0 : d.AsDouble();
            e.FluidoFamiglie(k) = rs.Field("Fluido").AsText();
        }
    }
    g_famiglieElencate = k;
    // With families, the first one is selected and "Calcola" is enabled. Otherwise the list shows
    // three placeholder lines, the picture and description are cleared, and "Calcola" is disabled.
    if (k > 0) {
        lst.SetListIndex(0);
        f("cmdCalcola").SetEnabled(true);
    } else {
        f("imgChiller").SetPicture("");
        f("Descriz").SetText("");
        lst.AddItem("Available on request.");
        lst.AddItem("Please contact the");
        lst.AddItem("tecnical department.");
        f("cmdCalcola").SetEnabled(false);
    }
}

void lstFam_Click() {
    auto& f = F();
    // The lines of an empty list, or no line selected: nothing changes.
    int k = f("lstFam").ListIndex() + 1;
    if (g_famiglieElencate == 0 || k < 1 || k > g_famiglieElencate) return;
    auto& e = ElencoFamiglie;
    auto& s = SelezioneCorrente;
    s.IdFamiglia = e.IdFamiglie(k);
    FoglioCCAC::FamigliaScelta(s.TipoMacchina, s.IdFamiglia);
    mic1::CaricaLingua();
    Mod_main::CaricaDefaultModi(s.IdFamiglia);
    ImpostaDefaultCampi(s.IdFamiglia);
    // These values are written after ImpostaDefaultCampi, so in ACS mode they replace its
    // defaults.
    if (s.ModoFunzionamento == Codici::Modo::ACS) {
        f("txtUtTw1H").SetText("45");
        f("txtUtTw2H").SetText("50");
    }
    // A family without a picture (or whose file is missing) shows none.
    std::string immagine = e.ImmaginiFamiglie(k);
    // The picture path lies under "Immagini" in the program folder. A path that is not a regular
    // file, or whose check fails, becomes empty.
    std::string percorso = immagine.empty() ? std::string() : Cartella::File("Immagini/" + immagine);
    std::error_code ec;
    if (!percorso.empty() && !std::filesystem::is_regular_file(percorso, ec)) percorso.clear();
    f("imgChiller").SetPicture(percorso);
    f("Refriger").SetCaption(" " + e.FluidoFamiglie(k));
    s.Refrigerante = e.FluidoFamiglie(k);
    f("Descriz").SetVisible(true);
    f("lbldescriz").SetVisible(true);
    // A family without a description clears the previous one.
    int descrizione = static_cast<int>(double(e.DescrizFamiglie(k)));
    f("Descriz").SetText(descrizione != 0 ? Stringa(descrizione) : std::string());
    Mod_main::CreaLimitiTemp(s.IdFamiglia);
    // A fixed-speed family gets maximum and minimum 0, a hidden frequency frame and FlagInverter
    // 0. A variable family gets -1, its range shown, and txtFreq and FrequenzaLavoro set to the
    // maximum. Every mode's stored txtFreq is overwritten with the maximum, so restoring a mode
    // never brings back a previous family's frequency. Limits are written only for a variable
    // family.
    auto range = Condizioni::RangeFamiglia(s.IdFamiglia);
    double massimo = range.Variabile ? double(range.Massimo) : 0.0;
    double minimo = range.Variabile ? double(range.Minimo) : 0.0;
    f("frmFrequenza").SetVisible(range.Variabile);
    CondizioniStampa.FlagInverter = range.Variabile ? -1 : 0;
    f("lblHzMax").SetCaption(FormatoNumeri::TestoSingle(massimo));
    f("lblHzMin").SetCaption(FormatoNumeri::TestoSingle(minimo));
    f("txtFreq").SetText(FormatoNumeri::TestoSingle(massimo));
    s.FrequenzaLavoro = massimo;
    for (const char* modo : Codici::Modi)
        for (auto& [nome, slot] : MemoriaModi::Slot(modo))
            if (std::string(nome) == "txtFreq") *slot = massimo;
    if (range.Variabile) Condizioni::ScriviLimitiFrequenza(massimo, minimo);
    mic1::AbilitaModi(s.IdFamiglia);
}

// NumModelli restarts at 0, and Modelli fills from index 1 in order of Ordinale and then name.
// Rows are filtered by family, refrigerant and the PDC flag. Older entries past NumModelli stay in
// the array but are outside the count.
void Elenco_Macchine() {
    auto& s = SelezioneCorrente;
    auto rs = Connessioni::Dati().OpenRecordset(
        "SELECT \"Macchina\" FROM \"Macchine\" WHERE \"ID_Famiglia\" = ? AND \"Fluido\" = ? AND \"PDC\" = ? "
        "ORDER BY \"Ordinale\", \"Macchina\"",
        {s.IdFamiglia, s.Refrigerante, int(s.FlagPDC)});
    auto& m = ElencoModelli;
    m.NumModelli = 0;
    for (; !rs.Fine(); rs.MoveNext()) {
        ++m.NumModelli;
        Assicura(m.Modelli, m.NumModelli);
        m.Modelli(m.NumModelli) = rs.Field("Macchina").AsText();
    }
}

// Rebuilding the family list also resets the family count and the selection.
void cboTiporef_Click() {
    SelezioneCorrente.Refrigerante = F()("cboTiporef").Text();
    Elenco_Famiglie();
}

void cboLingue_Click() {
    auto& f = F();
    // The language box is hidden before the language changes; imgFlagLingue_MouseMove shows it
    // again.
    f("cboLingue").SetVisible(false);
    mic1::CambiaLingua(f);
}

void imgFlagLingue_MouseMove() {
    F()("cboLingue").SetVisible(true);
}

}  // namespace frminput
