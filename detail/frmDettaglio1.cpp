// The detail window: its controls. The condition frames and boxes bear the
// main window's names; the boxes check their values when they lose the focus.
// The window's recomputation and its other handlers come with the detail.
#include "common/controlli.h"
#include "inputs/condizioni.h"
#include "print/stampa_diretta.h"
#include "shell/finestre.h"
#include "shell/shell.h"

namespace frmDettaglio1 {

namespace {

void Definisci(Ui::Modulo& f) {
    using T = Ui::TipoControllo;
    f.SetCaption("Dettaglio");
    f.SetSize(12540, 10260);
    auto& sfondo = f.Aggiungi(T::Immagine, "imgBackground", {0, 0, 0, 0});
    sfondo.Stretch = true;
    sfondo.SetVisible(false);

    f.Aggiungi(T::Etichetta, "lblselmod", {120, 240, 2400, 255}, "Modello selezionato").Trasparente = true;
    auto& modello = f.Aggiungi(T::Etichetta, "lblModello", {2640, 240, 2400, 255}, "");
    modello.Trasparente = true;
    modello.SetFont({"", 0, true, 0});
    f.Aggiungi(T::Combo, "cboListaMacchine", {5160, 210, 2400, 315});

    auto& modi = f.Aggiungi(T::Cornice, "frmFunzionamento", {120, 720, 3540, 390 + 6 * 300 + 60});
    modi.Bordo = true;
    f.Aggiungi(T::Etichetta, "lblfrmFunzionamento", {120, 60, 3720, 255}, "Funzionamento", &modi)
        .SetFont({"", 0, true, 0});
    const char* testi[] = {"Raffreddamento",       "Riscaldamento",
                           "Free cooling",         "Raffreddamento + Riscaldamento",
                           "Raffreddamento + ACS", "Solo ACS"};
    for (int i = 0; i < 6; ++i) {
        int y = 390 + i * 300;
        f.Aggiungi(T::Opzione, "optModo", {120, y, 255, 255}, "", &modi, i);
        f.Aggiungi(T::Etichetta, "lbloptModo", {420, y + 15, 3060, 255}, testi[i], &modi, i).Trasparente =
            true;
    }
    auto& avviso = f.Aggiungi(T::Etichetta, "warning", {120, 3060, 3540, 480},
                              "I risultati non corrispondono alle condizioni mostrate");
    avviso.SetVisible(false);
    f.Aggiungi(T::Griglia, "grdDett", {120, 3600, 3540, 4500});

    Condizioni::PosizioneRiquadri p;
    p.Left = 3780;
    p.Top = 720;
    p.Width = 5460;
    p.LeftDestra = 9360;
    p.TopGlicole = 3600;
    p.TopFrequenza = 6720;
    p.WidthDestra = 2940;
    Condizioni::DefinisciRiquadri(f, p);
    Condizioni::CollegaGestori(f, false);

    auto& chiller = f.Aggiungi(T::Immagine, "imgChiller", {9600, 1020, 2460, 2460});
    chiller.Stretch = true;
    auto& aria = f.Aggiungi(T::Cornice, "frmaria", {9360, 4560, 2940, 1080});
    aria.SetVisible(false);
    f.Aggiungi(T::Comando, "Cmdaria", {120, 120, 2700, 375}, "Cambia portata aria", &aria);
    f.Aggiungi(T::Etichetta, "lblaria", {120, 600, 1500, 255}, "Portata aria", &aria);
    f.Aggiungi(T::Testo, "txtaria", {1740, 570, 1080, 315}, "0", &aria);
    auto& logo = f.Aggiungi(T::Immagine, "LogoImage", {9480, 5640, 2676, 975});
    logo.Stretch = true;
    logo.SetVisible(false);

    auto& direzione = f.Aggiungi(T::Cornice, "Frame1", {120, 8220, 3540, 600});
    direzione.SetVisible(false);
    const char* flussi[] = {"Downflow", "Upflow", "Displacement"};
    for (int i = 0; i < 3; ++i)
        f.Aggiungi(T::Opzione, "optFlusso", {120 + i * 1140, 180, 1080, 255}, flussi[i], &direzione, i);
    auto& distanza = f.Aggiungi(T::Cornice, "Frame5", {120, 8220, 3540, 780});
    f.Aggiungi(T::Etichetta, "lblDistanza", {120, 90, 2400, 255}, "Distanza (m)", &distanza);
    f.Aggiungi(T::Testo, "txtDistanza", {2640, 60, 1200, 315}, "1", &distanza);
    f.Aggiungi(T::Etichetta, "lblDirezione", {120, 450, 2400, 255}, "Direttivit\u00e0", &distanza);
    f.Aggiungi(T::Combo, "cboDirezione", {2640, 420, 1200, 315}, "", &distanza);
    auto& sonoro = f.Aggiungi(T::Cornice, "frmsonoro", {120, 8220, 3540, 780});
    sonoro.SetVisible(false);
    f.Aggiungi(T::Comando, "cmdsonoro", {120, 180, 2400, 375}, "Dati sonori", &sonoro);

    auto& cond = f.Aggiungi(T::Etichetta, "lblWarningControlloCondensazione", {3780, 8280, 5460, 480}, "");
    cond.SetVisible(false);
    auto& tecnico = f.Aggiungi(T::Etichetta, "lblTecnico2", {3780, 8760, 5460, 300}, "");
    tecnico.Trasparente = true;
    tecnico.Allinea = Ui::Allineamento::Centro;
    tecnico.SetFont({"Arial", 12, true, 0});
    tecnico.Click = PSWD::Apri;

    struct Pulsante {
        const char* nome;
        const char* testo;
        bool visibile;
    };
    const Pulsante pulsanti[] = {
        {"cmdRicalcola", "Ricalcola", true},        {"cmdStampa", "Stampa", true},
        {"CmdAnteprima", "Anteprima", false},       {"cmdConfiguratore", "Configuratore", false},
        {"cmdcondensatore", "Condensatori", false}, {"cmdVisErrori", "AVVISI", false}};
    int x = 120;
    for (auto& b : pulsanti) {
        auto& c = f.Aggiungi(T::Comando, b.nome, {x, 9120, 1500, 450}, b.testo);
        c.SetVisible(b.visibile);
        x += 1560;
    }
    f.Aggiungi(T::Comando, "cmdFine", {10500, 9120, 1800, 450}, "Chiudi dettaglio");
    // The direct printout's button: created hidden, and nothing shows it.
    auto& vecchia = f.Aggiungi(T::Comando, "cmdStampaOld", {13200, 2160, 1600, 372}, "Stampa_old");
    vecchia.SetBackColor(0xC7B993);
    vecchia.SetVisible(false);
    vecchia.Click = cmdStampaOld_Click;
}

}  // namespace

void Registra() {
    Ui::RegistraModulo("frmDettaglio1", Definisci);
}

}  // namespace frmDettaglio1
