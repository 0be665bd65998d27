// The results window: its controls and handlers. The compute action fills
// its grid through the selection run and shows it modally.
#include <algorithm>
#include <cctype>

#include "common/AccessoTecnico.h"
#include "common/DatiAzienda.h"
#include "common/DatiCompressoreComuni.h"
#include "common/ElencoModelli.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoForm.h"
#include "common/ValoriModo.h"
#include "common/controlli.h"
#include "common/number_format.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "data/error_log.h"
#include "inputs/condizioni.h"
#include "selection/selezione.h"
#include "shell/finestre.h"
#include "shell/shell.h"

namespace frmDettaglio {

namespace {

void RipristinaFrequenza();

void Definisci(Ui::Modulo& f) {
    using T = Ui::TipoControllo;
    f.SetCaption("Risultati");
    f.SetClientSize(12540, 8400);
    auto& sfondo = f.Aggiungi(T::Immagine, "imgBackground", {0, 0, 0, 0});
    sfondo.Stretch = true;
    sfondo.SetVisible(false);
    auto& griglia = f.Aggiungi(T::Griglia, "grdResult", {120, 240, 12180, 6000});
    griglia.SetRows(1);
    griglia.SetFixedRows(0);
    f.Aggiungi(T::Comando, "cmdCalcola", {120, 6480, 2700, 450}, "Calcola il modello selezionato");
    f.Aggiungi(T::Comando, "cmdPreced", {3420, 6480, 1800, 450}, "Precedente");
    f.Aggiungi(T::Comando, "cmdExcel", {3420, 7020, 1800, 450}, "&Excel").SetVisible(false);
    f.Aggiungi(T::Comando, "cmdVisErrori", {5820, 6480, 1800, 450}, "AVVISI").SetVisible(false);
    auto& logo = f.Aggiungi(T::Immagine, "LogoImage", {9600, 6480, 2676, 975});
    logo.Stretch = true;
    logo.SetVisible(false);
    auto& tecnico = f.Aggiungi(T::Etichetta, "lblTecnico2", {5820, 7080, 3600, 480}, "");
    tecnico.Trasparente = true;
    tecnico.Allinea = Ui::Allineamento::Centro;
    tecnico.SetFont({"Arial", 12, true, 0});
    tecnico.Click = PSWD::Apri;
    f.Aggiungi(T::Lista, "lstErrore", {120, 7080, 2700, 600}).SetVisible(false);

    griglia.Click = grdResult_Click;
    f("cmdCalcola").Click = cmdCalcola_Click;
    f("cmdPreced").Click = cmdPreced_Click;
    f("cmdExcel").Click = cmdExcel_Click;
    f("cmdVisErrori").Click = cmdVisErrori_Click;
    tecnico.Click = lblTecnico2_Click;
    f.Activate = Activate;
    // The export's button follows the export's switch in every results
    // window, also after one was unloaded (closed with its close box, or
    // dropped by a run the print database stopped), which puts the window
    // back to this design.
    f.Load = [] {
        Ui::Forms("frmDettaglio")("cmdExcel").SetVisible(AccessoTecnico.StampaExcelAbilitata != 0);
    };
    // Closed with its close box, the window ends the request as "Precedente"
    // does.
    f.Scarica = [] { RipristinaFrequenza(); };
}

// The frequency limits of the family back in LimitiTemp, after a model with
// a variable-frequency compressor put its own there.
void RipristinaFrequenza() {
    if (DatiCompressoreComuni.Frequenza != 0) Mod_main::AggiornaLimitiFrequenza();
}

std::string Maiuscolo(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// The model of the grid's current row.
std::string ModelloCorrenteGriglia() {
    const auto& g = Ui::Forms("frmDettaglio")("grdResult");
    return Risultati::ModelloDellaRiga(g, g.Row());
}

}  // namespace

void Registra() {
    Ui::RegistraModulo("frmDettaglio", Definisci);
}

void Activate() {
    auto& f = Ui::Forms("frmDettaglio");
    auto& g = f("grdResult");
    const auto& a = DatiAzienda;
    f.SetIcon(":/" + Maiuscolo(a.IconaAzienda));
    mic1::ImpostaSfondo(f("imgBackground"), f, a.IndiceLogo);
    PosizionaLogo();
    f.SetBackColor(a.ColoreSfondo);
    g.SetColoriGriglia(a.ColoreGriglia, a.ColoreGrigliaFondo, a.ColoreGrigliaFisse, a.ColoreGrigliaSel);
    if (g.Rows() > 2) {
        g.SetRow(2);
        g.SetCol(0);
        grdResult_Click();
    }
    f("cmdVisErrori").SetVisible(AccessoTecnico.ModoTecnico == 1 && Mod_main::VisualizzaButErrori(""));
}

void PosizionaLogo() {
    auto& f = Ui::Forms("frmDettaglio");
    const auto& g = f("grdResult");
    auto& logo = f("LogoImage");
    // The brand's logo at its own size, also before the window's first
    // activation: the window takes the same width at every showing.
    mic1::ImpostaLogo(logo, f, DatiAzienda.IndiceLogo);
    const auto& avvisi = f("cmdVisErrori");
    const auto& tecnico = f("lblTecnico2");
    const int libero = std::max(avvisi.Left() + avvisi.Width(), tecnico.Left() + tecnico.Width()) + 120;
    logo.SetLeft(std::max(g.Left() + g.Width() - logo.Width(), libero));
    // The window, sized to the grid, widened to hold the logo so moved.
    const int destra = logo.Left() + logo.Width() + g.Left() + 100;
    if (f.Width() < destra) f.SetSize(destra, f.Height());
}

void grdResult_Click() {
    const std::string modello = ModelloCorrenteGriglia();
    if (modello.empty()) return;  // a heading or an empty row
    auto& d = Ui::Carica("frmDettaglio1");
    d("lblModello").SetCaption(modello);
    auto rs = Connessioni::Dati().OpenRecordset(
        "SELECT \"Compressori\".\"Frequenza\", \"Compressori\".\"Freq_Min\", \"Compressori\".\"Freq_Max\" "
        "FROM \"Macchine\", \"Compressori\" WHERE \"Macchine\".\"Macchina\" = ? "
        "AND \"Macchine\".\"ID_Compr1\" = \"Compressori\".\"ID_Compr\" ORDER BY \"Macchine\".rowid",
        {modello});
    // A model without a compressor record counts as fixed speed.
    if (rs.Fine()) return;
    const Variant& variabile = rs.Field("Frequenza");
    if (variabile.IsNull() || variabile.AsDouble() == 0) return;
    const Single massimo = rs.Field("Freq_Max").IsNull() ? 0.0 : rs.Field("Freq_Max").AsDouble();
    const Single minimo = rs.Field("Freq_Min").IsNull() ? 0.0 : rs.Field("Freq_Min").AsDouble();
    Condizioni::ScriviLimitiFrequenza(massimo, minimo);
    const std::string testoMax = FormatoNumeri::TestoSingle(massimo);
    const std::string testoMin = FormatoNumeri::TestoSingle(minimo);
    d("lblHzMax").SetCaption(testoMax);
    d("lblHzMin").SetCaption(testoMin);
    auto& f = Ui::Forms("frminput");
    auto& sel = SelezioneCorrente;
    const std::string freq = f("txtFreq").Text();
    if (freq == f("lblHzMax").Caption()) {
        d("txtFreq").SetText(testoMax);
        sel.FrequenzaLavoro = massimo;
    }
    if (freq == f("lblHzMin").Caption()) {
        d("txtFreq").SetText(testoMin);
        sel.FrequenzaLavoro = minimo;
    }
    auto& v = ValoriModo;
    for (double* p : {&v.Raffreddamento.txtFreq, &v.Riscaldamento.txtFreq, &v.Freecool.txtFreq,
                      &v.Raffreddamento_Riscaldamento.txtFreq, &v.Raffreddamento_ACS.txtFreq, &v.ACS.txtFreq})
        *p = sel.FrequenzaLavoro;
}

void cmdCalcola_Click() {
    auto& d = Ui::Carica("frmDettaglio1");
    const std::string modello = d("lblModello").Caption();
    if (modello.empty()) return;
    auto& ui = Ui::Finestre();
    auto stampa = Connessioni::ApriStampa();
    SelezioneCorrente.ModelloCorrente = modello;
    if (Mod_main::ModelloConErroreBloccante(modello)) {
        if (AccessoTecnico.ModoTecnico == 0) {
            ui.MsgBox(Stringa(100), Ui::vbExclamation | Ui::vbOKOnly, Stringa(89));
            return;
        }
        ui.MsgBox(Stringa(98), Ui::vbExclamation | Ui::vbOKOnly, Stringa(89));
    }
    // The detail window keeps its boxes when it is closed: a pair typed there
    // before is checked, as the mode switch checks it, before the model
    // chosen below is rated with it.
    Mod_main::ControlloTemperatureAcqua(d, SelezioneCorrente.IdFamiglia);
    // Every opening computes the air flow downflow and shows it so.
    StatoForm.DirezioneFlusso = "D";
    d("Optionflusso", 0).SetValue(true);
    auto& combo = d("cboListaMacchine");
    combo.Clear();
    const std::string scelto = ModelloCorrenteGriglia();
    int indice = -1;
    for (int i = 1; i <= ElencoModelli.NumModelli; ++i) {
        combo.AddItem(ElencoModelli.Modelli(i));
        if (ElencoModelli.Modelli(i) == scelto) indice = i - 1;
    }
    if (indice >= 0) combo.SetListIndex(indice);
    d.MostraModale();
}

void cmdPreced_Click() {
    auto& f = Ui::Forms("frmDettaglio");
    auto& g = f("grdResult");
    g.SetFixedRows(0);
    g.SetRows(1);
    RipristinaFrequenza();
    f.Hide();
}

// The warnings list over the results: the whole log.
void cmdVisErrori_Click() {
    Ui::Forms("frmErrori").MostraModale();
}

void lblTecnico2_Click() {
    Ui::Carica("PSWD").MostraModale();
}

}  // namespace frmDettaglio
