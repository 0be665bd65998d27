// The detail window: its controls and handlers. The condition frames and boxes
// bear the main window's names; the recompute is in detail/ricalcolo.cpp, the
// grid fillers in detail/griglia_dettaglio.cpp and detail/dati_tecnici.cpp.

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "common/AccessoTecnico.h"
#include "common/DatiAzienda.h"
#include "common/DatiFamiglia.h"
#include "common/DatiMacchina.h"
#include "common/ElencoModelli.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoForm.h"
#include "common/causa.h"
#include "common/codici.h"
#include "common/controlli.h"
#include "common/number_format.h"
#include "common/processi.h"
#include "common/program_folder.h"
#include "common/segnali.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "data/db.h"
#include "data/error_log.h"
#include "detail/dettaglio.h"
#include "inputs/condizioni.h"
#include "print/scheda_ccac.h"
#include "print/stampa.h"
#include "print/stampa_diretta.h"
#include "selection/selezione.h"
#include "shell/finestre.h"
#include "shell/shell.h"
#include "spreadsheet/foglio_ccac.h"

namespace frmDettaglio1 {

namespace {

using T = Ui::TipoControllo;

constexpr long Rosso = 255;  // BGR

// Layout, twips: the grid on the left, modes and conditions on the right.
constexpr int SinistraDestra = 7740;
constexpr int LarghezzaGriglia = 7455;
// The commands under the grid: below the tallest grid the fit to its rows
// gives (its design height, one more row of captions on two lines, the margin).
constexpr int RigaComandi = 9000;

// The boxes whose edit leaves the figures shown stale.
const char* const CaselleConAvviso[] = {"txtUtTsaC", "txtUtUrC",  "txtUtTw1C", "txtUtTw2C", "txtDSTsaC",
                                        "txtDSUrC",  "txtDsTw1C", "txtDsTw2C", "txtUtTsaH", "txtUtTw1H",
                                        "txtUtTw2H", "txtDSTsaH", "txtDsTw1H", "txtDsTw2H", "txtUtGlic",
                                        "txtdsGlic", "txtTwifc",  "txtTaiFc",  "txtFreq",   "txtDistanza"};

// The frames and titles that take the brand's back colour.
const char* const Sfondi[] = {
    "frmFunzionamento", "frmutenza",      "frmSorgente",  "frmUtRisc",     "frmSorRisc",
    "frmGlic",          "frmFreecooling", "Frame5",       "frmFrequenza",  "lblfrmFunzionamento",
    "lblfrmutenza",     "lblfrmSorgente", "lblfrmUtRisc", "lblfrmSorRisc", "lblfrmFreecooling",
    "lblfrmFrequenza"};

Ui::Modulo& F() {
    return Ui::Forms("frmDettaglio1");
}

void MostraAvviso() {
    F()("warning").SetVisible(true);
}

void Definisci(Ui::Modulo& f) {
    f.SetCaption("Dettaglio");
    f.SetClientSize(15120, 10515);
    auto& sfondo = f.Aggiungi(T::Immagine, "imgBackground", {0, 0, 0, 0});
    sfondo.Stretch = true;
    sfondo.SetVisible(false);

    // Model area.
    f.Aggiungi(T::Etichetta, "lblselmod", {120, 150, 2000, 255}, "Modello selezionato").Trasparente = true;
    auto& modello = f.Aggiungi(T::Etichetta, "lblModello", {2160, 150, 2640, 255}, "");
    modello.Trasparente = true;
    modello.Allinea = Ui::Allineamento::Centro;
    modello.SetFont({"", 0, true, 0});
    f.Aggiungi(T::Combo, "cboListaMacchine", {4920, 120, 2655, 315});
    f.Aggiungi(T::Comando, "cmdRicalcola", {120, 540, 1800, 420}, "Ricalcola");
    auto& avviso = f.Aggiungi(T::Etichetta, "warning", {2040, 600, 5535, 300},
                              "Displayed results are not under these conditions");
    avviso.SetForeColor(Rosso);
    avviso.Trasparente = true;
    avviso.SetVisible(false);
    auto& cond = f.Aggiungi(T::Etichetta, "lblWarningControlloCondensazione", {2040, 600, 5535, 300},
                            "Results under condensation control");
    cond.SetForeColor(Rosso);
    cond.Trasparente = true;
    cond.SetVisible(false);

    // Result area: the detail grid, the close-control grid in its place.
    auto& griglia =
        f.Aggiungi(T::Griglia, "grdDett", {120, 1080, LarghezzaGriglia, Dettaglio::AltezzaGriglia});
    griglia.SetCols(3);
    griglia.SetRows(1);
    griglia.SetFixedCols(2);
    griglia.SetFixedRows(0);
    griglia.RigheAGrandezza = true;
    auto& ccac =
        f.Aggiungi(T::Griglia, "Grid_CCAC", {120, 1080, LarghezzaGriglia, Dettaglio::AltezzaGriglia});
    ccac.SetCols(3);
    ccac.SetRows(1);
    ccac.SetFixedRows(0);
    // The units column holds the power supply's "V/ph/Hz" on one line.
    ccac.SetColWidth(0, 4450);
    ccac.SetColWidth(1, 900);
    ccac.SetColWidth(2, 2000);
    ccac.RigheAGrandezza = true;
    ccac.SetVisible(false);

    // Modes.
    auto& modi = f.Aggiungi(T::Cornice, "frmFunzionamento",
                            {SinistraDestra, 60, 3540, 390 + Codici::NumModi * 300 + 60});
    modi.Bordo = true;
    f.Aggiungi(T::Etichetta, "lblfrmFunzionamento", {120, 60, 3300, 255}, "Funzionamento", &modi)
        .SetFont({"", 0, true, 0});
    for (int i = 0; i < Codici::NumModi; ++i) {
        int y = 390 + i * 300;
        auto& o = f.Aggiungi(T::Opzione, "optModo", {120, y, 255, 255}, "", &modi, i);
        if (i == 1 || i == 2) o.SetEnabled(false);
        auto& l = f.Aggiungi(T::Etichetta, "lbloptModo", {420, y + 15, 3060, 255},
                             Codici::FattiModi[i].didascalia, &modi, i);
        l.Trasparente = true;
        if (i == 1 || i == 2) l.SetEnabled(false);
    }
    auto& chiller = f.Aggiungi(T::Immagine, "imgChiller", {11460, 60, 2400, 2100});
    chiller.Stretch = true;
    auto& doc = f.Aggiungi(T::Immagine, "imgDoc_pdf", {14040, 60, 480, 480});
    doc.Stretch = true;
    doc.SetPicture(":/DOCUMENTO");
    doc.SetVisible(false);
    auto& config = f.Aggiungi(T::Immagine, "imgConfig", {14040, 600, 480, 480});
    config.Stretch = true;
    config.SetVisible(false);

    // Conditions.
    Condizioni::PosizioneRiquadri p;
    p.Left = SinistraDestra;
    p.Top = 2340;
    p.Width = 4560;
    p.LeftDestra = 12420;
    p.TopGlicole = 2340;
    p.TopFrequenza = 3420;
    p.WidthDestra = 2580;
    Condizioni::DefinisciRiquadri(f, p);
    Condizioni::CollegaGestori(f, false);
    // The model's frequency range: "Min" and "Max", each beside its boxed value.
    {
        auto& fr = f("frmFrequenza");
        auto& minimo = f("lblHzMin");
        auto& massimo = f("lblHzMax");
        const int y = minimo.Top();
        f.Aggiungi(T::Etichetta, "lblFreqMin", {120, y, 480, 255}, "Min", &fr);
        f.Aggiungi(T::Etichetta, "lblFreqMax", {1320, y, 480, 255}, "Max", &fr);
        minimo.Move(600, y - 30, 600, 285);
        massimo.Move(1800, y - 30, 600, 285);
        for (auto* l : {&minimo, &massimo}) {
            l->Bordo = true;
            l->Allinea = Ui::Allineamento::Centro;
        }
    }

    auto& aria = f.Aggiungi(T::Cornice, "frmaria", {12420, 4560, 2580, 1080});
    aria.SetVisible(false);
    f.Aggiungi(T::Comando, "Cmdaria", {120, 120, 2340, 375}, "Cambia portata aria", &aria);
    f.Aggiungi(T::Etichetta, "lblaria", {120, 600, 1500, 255}, "Portata aria [m3/h]", &aria)
        .SetVisible(false);
    f.Aggiungi(T::Testo, "txtaria", {1560, 570, 900, 315}, "0", &aria).SetVisible(false);

    auto& direzione = f.Aggiungi(T::Cornice, "Frame1", {12420, 5760, 2580, 1080});
    direzione.SetVisible(false);
    const char* flussi[] = {"Downflow", "Upflow", "Displacement"};
    for (int i = 0; i < 3; ++i) {
        auto& o =
            f.Aggiungi(T::Opzione, "Optionflusso", {120, 90 + i * 300, 2340, 255}, flussi[i], &direzione, i);
        if (i == 0) o.SetValue(true);
    }

    auto& distanza = f.Aggiungi(T::Cornice, "Frame5", {SinistraDestra, 6840, 4560, 780});
    distanza.Bordo = true;
    f.Aggiungi(T::Etichetta, "lblDistanza", {120, 90, 2400, 255}, "Distanza (m)", &distanza);
    f.Aggiungi(T::Testo, "txtDistanza", {3180, 60, 1260, 315}, "10", &distanza).Allinea =
        Ui::Allineamento::Destra;
    f.Aggiungi(T::Etichetta, "lblDirezione", {120, 450, 2400, 255}, "Direttivit\u00e0", &distanza);
    f.Aggiungi(T::Combo, "cboDirezione", {3180, 420, 1260, 315}, "", &distanza);
    auto& sonoro = f.Aggiungi(T::Cornice, "frmsonoro", {SinistraDestra, 6840, 4560, 780});
    sonoro.SetVisible(false);
    f.Aggiungi(T::Comando, "cmdsonoro", {120, 180, 2400, 375}, "Dati sonori", &sonoro);

    // Commands.
    struct Pulsante {
        const char* nome;
        const char* testo;
        Ui::Geometria g;
        bool visibile;
    };
    const Pulsante pulsanti[] = {
        {"cmdStampa", "Stampa", {120, RigaComandi, 1500, 420}, true},
        {"CmdAnteprima", "Anteprima", {120, RigaComandi, 1500, 420}, false},
        {"cmdConfiguratore", "Configuratore", {1680, RigaComandi, 1500, 420}, false},
        {"cmdVisErrori", "AVVISI", {3240, RigaComandi, 1500, 420}, false},
        {"CmdESEER", "ESEER", {120, RigaComandi + 480, 1500, 420}, false},
        {"cmdcondensatore", "", {1680, RigaComandi + 480, 1500, 420}, false},
        {"cmdFine", "Chiudi dettaglio", {13200, RigaComandi + 480, 1800, 420}, true},
    };
    for (auto& b : pulsanti) f.Aggiungi(T::Comando, b.nome, b.g, b.testo).SetVisible(b.visibile);
    // The remote condensers: a picture button without caption.
    f("cmdcondensatore").SetPicture(":/CONDENSATOREPULSANTE");
    // The direct printout's button: created hidden, and nothing shows it.
    auto& vecchia = f.Aggiungi(T::Comando, "cmdStampaOld", {13200, 2160, 1600, 372}, "Stampa_old");
    vecchia.SetBackColor(0xC7B993);
    vecchia.SetVisible(false);
    vecchia.Click = cmdStampaOld_Click;
    auto& logo = f.Aggiungi(T::Immagine, "LogoImage", {4900, RigaComandi - 60, 2676, 975});
    logo.Stretch = true;
    logo.SetVisible(false);
    auto& tecnico = f.Aggiungi(T::Etichetta, "lblTecnico2", {SinistraDestra, 9120, 5300, 300}, "");
    tecnico.Trasparente = true;
    tecnico.Allinea = Ui::Allineamento::Centro;
    tecnico.SetFont({"Arial", 12, true, 0});

    // Handlers.
    f.Load = [] {
        auto& g = F()("grdDett");
        g.SetColWidth(0, 4700);
        g.SetColWidth(1, 650);
        g.SetColWidth(2, 2000);
        g.SetWidth(g.ColWidth(0) + g.ColWidth(1) + g.ColWidth(2) + 100);
        F()("imgConfig").SetVisible(DatiFamiglia.Configuratore != 0);
    };
    f.Activate = Activate;
    f("cboListaMacchine").Click = cboListaMacchine_Click;
    for (int i = 0; i < Codici::NumModi; ++i) {
        f("optModo", i).Click = [i] { optModo_Click(i); };
        f("lbloptModo", i).Click = [i] { lbloptModo_Click(i); };
    }
    for (int i = 0; i < 3; ++i) f("Optionflusso", i).Click = [i] { Optionflusso_Click(i); };
    f("cmdRicalcola").Click = cmdRicalcola_Click;
    f("Cmdaria").Click = Cmdaria_Click;
    f("cmdConfiguratore").Click = cmdConfiguratore_Click;
    f("imgConfig").Click = imgConfig_Click;
    f("imgDoc_pdf").Click = imgDoc_pdf_Click;
    f("cmdFine").Click = cmdFine_Click;
    // The window is never unloaded: its close box hides it as cmdFine does.
    f.QueryUnload = cmdFine_Click;
    f("cmdStampa").Click = cmdStampa_Click;
    f("CmdAnteprima").Click = CmdAnteprima_Click;
    f("cmdcondensatore").Click = cmdcondensatore_Click;
    f("cmdsonoro").Click = cmdsonoro_Click;
    f("CmdESEER").Click = CmdESEER_Click;
    f("cmdVisErrori").Click = cmdVisErrori_Click;
    tecnico.Click = PSWD::Apri;
    for (const char* nome : CaselleConAvviso) f(nome).Change = MostraAvviso;
    f("cboDirezione").Click = MostraAvviso;
    // The frequency box also sets the working frequency at once.
    {
        Ui::Controllo* freq = &f("txtFreq");
        freq->LostFocus = [freq] { Condizioni::PerditaFuoco(*freq, true); };
    }
    f("txtDistanza").GotFocus = txtDistanza_GotFocus;
    f("txtDistanza").LostFocus = txtDistanza_LostFocus;
    f("lblDistanza").Click = [] { F()("txtDistanza").SetFocus(); };
    f("lblDirezione").Click = [] { F()("cboDirezione").SetFocus(); };
}

std::string Maiuscolo(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Whether `modello` is one of the models of the last request.
bool ModelloDellElenco(const std::string& modello) {
    if (modello.empty()) return false;
    for (int i = 1; i <= ElencoModelli.NumModelli; ++i)
        if (ElencoModelli.Modelli(i) == modello) return true;
    return false;
}

void VisibilitaESEER() {
    const auto& s = SelezioneCorrente;
    const bool cooling = s.ModoFunzionamento == Codici::Modo::Raffreddamento;
    F()("CmdESEER").SetVisible(cooling && DatiFamiglia.TabellaESEER != 0);
}

// The recompute with cmdRicalcola disabled for its duration.
void RicalcolaBloccando() {
    auto& b = F()("cmdRicalcola");
    struct Riabilita {
        Ui::Controllo& b;
        ~Riabilita() { b.SetEnabled(true); }
    } riabilita{b};
    b.SetEnabled(false);
    CalcolaModello();
}

// The configurator program of the program folder, started with `argomenti`;
// a configurator that is not installed, or does not start, is named in a
// message.
void Configuratore(const std::vector<std::string>& argomenti) {
    const std::string programma = Cartella::Programma() + "/Plinar.exe";
    std::error_code ec;
    int messaggio = 0;
    if (!std::filesystem::is_regular_file(programma, ec))
        messaggio = 541;
    else if (!Processi::Avvia(programma, argomenti))
        messaggio = 542;
    if (messaggio)
        Ui::Finestre().MsgBox(Stringa(messaggio) + "\n" + programma, Ui::vbOKOnly | Ui::vbExclamation,
                              Mod_main::TitoloApplicazione);
}

}  // namespace

void Registra() {
    Ui::RegistraModulo("frmDettaglio1", Definisci);
}

void Activate() {
    auto& f = F();
    const auto& a = DatiAzienda;
    auto& g = f("grdDett");
    f.SetIcon(":/" + Maiuscolo(a.IconaAzienda));
    mic1::ImpostaSfondo(f("imgBackground"), f, a.IndiceLogo);
    auto& logo = f("LogoImage");
    mic1::ImpostaLogo(logo, f, a.IndiceLogo);
    logo.SetLeft(g.Left() + g.Width() - logo.Width());
    f.SetBackColor(a.ColoreSfondo);
    for (const char* nome : Sfondi) f(nome).SetBackColor(a.ColoreSfondo);
    for (int i = 0; i < f.Conta("optModo"); ++i) f("optModo", i).SetBackColor(a.ColoreSfondo);
    g.SetColoriGriglia(a.ColoreGriglia, a.ColoreGrigliaFondo, a.ColoreGrigliaFisse, a.ColoreGrigliaSel);
    // The boxes are stored at every activation (back from a window opened
    // over this one, too): a pair typed before is checked first, as the mode
    // switch checks it.
    Mod_main::ControlloTemperatureAcqua(f, SelezioneCorrente.IdFamiglia);
    Mod_main::SalvaValoriModo(f, SelezioneCorrente.ModoFunzionamento);
    VisibilitaESEER();
    f("cmdVisErrori")
        .SetVisible(Mod_main::VisualizzaButErrori(SelezioneCorrente.ModelloCorrente) &&
                    AccessoTecnico.ModoTecnico == 1);
    if (!f.Visible()) return;
    auto& principale = Ui::Forms("frminput");
    for (int i = 0; i < f.Conta("optModo"); ++i) {
        if (!f("optModo", i).Value()) continue;
        principale("optModo", i).SetValue(true);
        CalcolaModello();
    }
}

void cboListaMacchine_Click() {
    auto& f = F();
    auto& sel = SelezioneCorrente;
    if (f.Visible()) {
        f("lblModello").SetCaption(f("cboListaMacchine").Text());
        sel.ModelloCorrente = f("cboListaMacchine").Text();
    }
    const std::string modello = f("lblModello").Caption();
    auto rs = Connessioni::Dati().OpenRecordset(
        "SELECT \"Compressori\".\"Frequenza\", \"Compressori\".\"Freq_Min\", \"Compressori\".\"Freq_Max\" "
        "FROM \"Macchine\", \"Compressori\" WHERE \"Macchine\".\"ID_Compr1\" = \"Compressori\".\"ID_Compr\" "
        "AND \"Macchine\".\"Macchina\" = ? ORDER BY \"Macchine\".rowid",
        {modello});
    // A model whose compressor record is missing counts as fixed speed.
    const bool variabile =
        !rs.Fine() && !rs.Field("Frequenza").IsNull() && rs.Field("Frequenza").AsDouble() != 0;
    if (variabile) {
        const Single massimo = rs.Field("Freq_Max").IsNull() ? 0.0 : rs.Field("Freq_Max").AsDouble();
        const Single minimo = rs.Field("Freq_Min").IsNull() ? 0.0 : rs.Field("Freq_Min").AsDouble();
        f("lblHzMin").SetCaption(FormatoNumeri::TestoSingle(minimo));
        f("lblHzMax").SetCaption(FormatoNumeri::TestoSingle(massimo));
        auto& freq = f("txtFreq");
        if (Condizioni::LeggiCasella(freq.Text()) > double(massimo))
            freq.SetText(FormatoNumeri::TestoSingle(massimo));
        if (Condizioni::LeggiCasella(freq.Text()) < double(minimo))
            freq.SetText(FormatoNumeri::TestoSingle(minimo));
        try {
            Condizioni::ScriviLimitiFrequenza(massimo, minimo);
        } catch (const Db::Error& e) {
            // A limits table that cannot be written: the model is computed at
            // the frequency just clamped.
            Rt::ShowApplicationError("LimitiTemp", "frmDettaglio1.cboListaMacchine_Click", e);
        }
    }
    f("frmFrequenza").SetVisible(variabile);
    RicalcolaBloccando();
    // A model newly shown: its figures from the top, whatever row the last
    // model was scrolled to.
    for (const char* griglia : {"grdDett", "Grid_CCAC"}) f(griglia).SetTopRow(0);
}

void optModo_Click(int Index) {
    auto& f = F();
    auto& sel = SelezioneCorrente;
    // The old mode's boxes are checked as "Ricalcola" checks them before they
    // are stored: the print run and the export rate every mode from the store.
    Mod_main::ControlloTemperatureAcqua(f, sel.IdFamiglia);
    Mod_main::SalvaValoriModo(f, sel.ModoFunzionamento);
    Ui::Forms("frminput")("optModo", Index).SetValue(f("optModo", Index).Value());
    frminput::Disponi();
    VisibilitaESEER();
    Mod_main::RipristinaValoriModo(f, sel.ModoFunzionamento);
    // No model of the last request chosen yet: a run that lists its models by
    // name only (the close-control families) selects the option here, with
    // no model or the one an earlier request of another family left; there
    // is nothing to recompute until a model is opened from the results.
    if (!ModelloDellElenco(sel.ModelloCorrente)) return;
    if (f("frmFrequenza").Visible()) {
        auto& freq = f("txtFreq");
        freq.SetText(FormatoNumeri::TestoSingle(
            Mod_main::ControlloFrequenza(sel.ModelloCorrente, Condizioni::LeggiCasella(freq.Text()))));
    }
    CalcolaModello();
}

void lbloptModo_Click(int Index) {
    auto& o = F()("optModo", Index);
    if (o.Enabled()) o.SetValue(true);
}

void cmdRicalcola_Click() {
    auto& f = F();
    auto& b = f("cmdRicalcola");
    struct Riabilita {
        Ui::Controllo& b;
        ~Riabilita() { b.SetEnabled(true); }
    } riabilita{b};
    b.SetEnabled(false);
    // The store takes the pairs as the check leaves them, what is rated and
    // shown.
    Mod_main::ControlloTemperatureAcqua(f, SelezioneCorrente.IdFamiglia);
    Mod_main::SalvaValoriModo(f, SelezioneCorrente.ModoFunzionamento);
    CalcolaModello();
}

void Optionflusso_Click(int Index) {
    static const char* const codici[] = {"D", "U", "X"};
    if (Index >= 0 && Index < 3) StatoForm.DirezioneFlusso = codici[Index];
}

void CmdAnteprima_Click() {
    // A model the recompute could not rate has no data sheet.
    if (StatoForm.FlagModelloFallito != 0) {
        Ui::Finestre().MsgBox(Stringa(100), Ui::vbExclamation | Ui::vbOKOnly, Stringa(89));
        return;
    }
    StatoForm.FlagAnteprima = -1;
    Mod_main::FoglioDatiCCAC();
    if (StatoForm.FlagAnteprima != 0) return;
    // A failure with a run-time error number (a template that is not there,
    // 53; one whose tables do not follow the walk, 5941; a document's own
    // failure of the system, 75) in the application's frame; any other (a
    // folder that cannot take the document, a template that cannot be read,
    // memory that ran out) as it stands.
    try {
        Mod_main::DocumentoWordCCAC();
    } catch (const Segnali::Interrotto&) {
        // The program is ending: no message holds it.
    } catch (const Rt::Error& e) {
        Rt::ShowApplicationError("DocumentoWordCCAC", "frmDettaglio1.CmdAnteprima_Click", e);
    } catch (...) {
        const Causa::Fallimento f = Causa::Corrente();
        if (f.Numero() != 0)
            Rt::ShowApplicationError("DocumentoWordCCAC", "frmDettaglio1.CmdAnteprima_Click", f);
        else
            Ui::Finestre().MsgBox(f.what(), Ui::vbExclamation, Mod_main::TitoloApplicazione);
    }
}

void cmdcondensatore_Click() {
    Mod_main::CaricaGridCondensatore();
    Ui::Carica("frmcondensatore").MostraModale();
}

void cmdsonoro_Click() {
    Mod_main::SpettroSonoro();
    Ui::Carica("frmsonoro1").MostraModale();
}

void Cmdaria_Click() {
    F()("lblaria").SetVisible(true);
    F()("txtaria").SetVisible(true);
}

void cmdConfiguratore_Click() {
    Configuratore({});
}

void imgConfig_Click() {
    Configuratore({F()("lblModello").Caption()});
}

void imgDoc_pdf_Click() {
    namespace fs = std::filesystem;
    const std::string& nome = DatiMacchina.Dimensionale;
    // The document is one of the technical documents: a name that leads out
    // of their folder is not opened.
    fs::path relativo = fs::path(nome).lexically_normal();
    const bool dentro = !nome.empty() && relativo.is_relative() && !relativo.empty() &&
                        *relativo.begin() != ".." && relativo.filename() != "";
    if (!dentro) {
        Ui::Finestre().MsgBox(
            Mod_main::MotivoApertura(2) + " on " + Cartella::Programma() + "/Dimensionali/" + nome,
            Ui::vbOKOnly, Mod_main::TitoloApplicazione);
        return;
    }
    Mod_main::ApriDocumento("Dimensionali/" + relativo.string(), "D");
}

void cmdFine_Click() {
    F().Hide();
}

// The distance is typed over: its whole text is selected when the box takes
// the focus and again after its check.
void SelezionaDistanza() {
    auto& t = F()("txtDistanza");
    t.SetSelStart(0);
    t.SetSelLength(static_cast<int>(t.Text().size()));
}

void txtDistanza_GotFocus() {
    SelezionaDistanza();
}

void txtDistanza_LostFocus() {
    auto& t = F()("txtDistanza");
    const double v = mic1::ValNumero(t.Text());
    t.SetText(FormatoNumeri::TestoSingle(v));
    if (v < 1) t.SetText("1");
    if (v > 50) t.SetText("50");
    SelezionaDistanza();
}

}  // namespace frmDettaglio1
