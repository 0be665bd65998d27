// The main window: its controls, start-up, activation and exit.
#include "build_info.h"
#include "common/codici.h"
#include "common/lingue.h"
#include "common/AccessoTecnico.h"
#include "data/ConnessioniDati.h"
#include "common/DatiVersione.h"
#include "common/SelezioneCorrente.h"
#include "data/connessioni.h"
#include "inputs/condizioni.h"
#include "shell/finestre.h"
#include "shell/shell.h"

namespace frminput {

namespace {

using T = Ui::TipoControllo;

// The brand word the next start-up applies.
std::string& Marchio() {
    // Starts as the build's brand word. MarchioAvvio replaces it, and Load passes it to
    // SELEZIONE_AZIENDA, so a change takes effect only if it is made before Load runs.
    static std::string m = VANTIX_BRAND;
    return m;
}

// An option group in a frame with a title: each option with its caption label.
void Gruppo(Ui::Modulo& f, Ui::Controllo& cornice, const char* titolo, const char* testoTitolo,
            const char* opzioni, const char* etichette, const std::vector<const char*>& testi,
            const std::vector<int>& righe, void (*clickOpzione)(int), void (*clickEtichetta)(int)) {
    // The title is inset 120 twips on each side of the frame. Option i sits at 390 + righe[i] *
    // 300 twips from the frame's top, so row 2 is at 990, and its label is 300 to the right and 15
    // lower. righe needs at least as many entries as testi, and options given the same row
    // overlap.
    auto& t = f.Aggiungi(T::Etichetta, titolo, {120, 60, cornice.Width() - 240, 255}, testoTitolo, &cornice);
    t.SetFont({"", 0, true, 0});
    for (int i = 0; i < static_cast<int>(testi.size()); ++i) {
        int y = 390 + righe[static_cast<size_t>(i)] * 300;
        auto& o = f.Aggiungi(T::Opzione, opzioni, {120, y, 255, 255}, "", &cornice, i);
        auto& l = f.Aggiungi(T::Etichetta, etichette, {420, y + 15, cornice.Width() - 480, 255},
                             testi[static_cast<size_t>(i)], &cornice, i);
        l.Trasparente = true;
        // Each lambda captures its own index, so one handler per group serves every option and is
        // told which one was clicked. Captions have a separate handler of their own.
        o.Click = [clickOpzione, i] { clickOpzione(i); };
        l.Click = [clickEtichetta, i] { clickEtichetta(i); };
    }
}

// Lays out the main window in three columns and ties each control to its handler; Registra hands
// this function to Ui::RegistraModulo. The window's Load, Activate and Scarica hooks are set last.
void Definisci(Ui::Modulo& f) {
    // 12540 x 10260 twips, fixed border, no maximise button, centred.
    f.SetClientSize(12540, 10260);
    f.BordoFisso = true;
    f.PulsanteMassimizza = false;
    f.CentraSchermo = true;

    auto& sfondo = f.Aggiungi(T::Immagine, "imgBackground", {0, 0, 0, 0});
    sfondo.Stretch = true;
    sfondo.SetVisible(false);

    // Header: title and language choice.
    auto& testata = f.Aggiungi(T::Figura, "Picture2", {0, 0, 12420, 900});
    auto& titolo = f.Aggiungi(T::Etichetta, "lbltitolo", {240, 200, 9000, 540},
                              "Selezione refrigeratori e pompe di calore", &testata);
    titolo.SetFont({"", 15, true, 0});
    titolo.Trasparente = true;
    auto& cbo = f.Aggiungi(T::Combo, "cboLingue", {9600, 255, 1800, 315}, "", &testata);
    // The combo starts hidden. CaricaListaLingue fills it during Load, and CambiaLingua reads its
    // index as the language code.
    cbo.SetVisible(false);
    cbo.Click = cboLingue_Click;
    auto& bandiera = f.Aggiungi(T::Immagine, "imgFlagLingue", {11520, 210, 660, 450}, "", &testata);
    bandiera.Stretch = true;
    bandiera.Bordo = true;
    bandiera.MouseMove = imgFlagLingue_MouseMove;
    // Flags are added in Lingue::Elenco order, the same order CaricaListaLingue uses for the
    // combo, so CambiaLingua can pick the flag by the combo's ListIndex.
    auto& flags = f.Aggiungi(T::ElencoImmagini, "lstFlagLingua");
    for (const auto& l : Lingue::Elenco) flags.AddItem(l.bandiera);
    auto& loghi = f.Aggiungi(T::ElencoImmagini, "lstLogo");
    for (const char* k :
         {"LogoZirel", "LogoQuarneti", "LogoPalvin", "LogoOrba", "LogoEpra", "LogoMorvalinda", "LogoBexara"})
        loghi.AddItem(k);
    auto& sfondi = f.Aggiungi(T::ElencoImmagini, "lstBackground");
    sfondi.AddItem("Sfondo Zirel");
    sfondi.AddItem("Sfondo Quarneti");

    // Left column: machine type, version, mode.
    // The options of the types the window shows stack from the top; the others
    // stay hidden on the first row for the whole run.
    std::vector<const char*> testiTipi;
    std::vector<int> righeTipi;
    int mostrati = 0;
    // Shown types take consecutive rows and hidden ones all take row 0. For example, visibility
    // {yes, no, yes} gives rows {0, 0, 1} and mostrati = 2.
    for (const auto& t : Codici::FattiTipi) {
        testiTipi.push_back(t.didascalia);
        righeTipi.push_back(t.visibile ? mostrati++ : 0);
    }
    // The height covers only the shown rows: 390 at the top, 300 per row and a 60 margin. With 3
    // shown rows that is 390 + 900 + 60 = 1350.
    auto& tipi = f.Aggiungi(T::Cornice, "frmTipomac", {120, 1020, 3540, 390 + mostrati * 300 + 60});
    tipi.Bordo = true;
    Gruppo(f, tipi, "lblfrmTipomac", "Tipo macchina", "optTipoMac", "lbloptTipoMac", testiTipi, righeTipi,
           optTipoMac_Click, lbloptTipoMac_Click);
    // The hidden types lie on row 0 under the first shown option. Their table flags set the
    // initial state, which AbilitaTipiMacchina later overrides from the brand's families.
    for (int i = 0; i < Codici::NumTipi; ++i) {
        const auto& t = Codici::FattiTipi[i];
        for (const char* nome : {"optTipoMac", "lbloptTipoMac"}) {
            f(nome, i).SetVisible(t.visibile);
            f(nome, i).SetEnabled(t.abilitato);
        }
    }

    // Seven rows to match the seven captions below: 390 + 7 * 300 + 60 = 2550, ending at 5340,
    // above the mode frame at 5460.
    auto& versioni = f.Aggiungi(T::Cornice, "frmVersione", {120, 2790, 3540, 390 + 7 * 300 + 60});
    versioni.Bordo = true;
    Gruppo(f, versioni, "lblfrmVersione", "Versione", "optTipoVer", "lbloptTipoVer",
           {"Solo freddo", "Freecooling", "Pompa di calore", "Motoevaporante", "Motocondensante",
            "Impianto 2 Tubi", "Impianto 4 Tubi"},
           {0, 1, 2, 3, 4, 5, 6}, optTipoVer_Click, lbloptTipoVer_Click);
    // Version 4 starts disabled; AbilitaVersioni later sets the state of every version from the
    // Tipo_Versione row.
    f("optTipoVer", 4).SetEnabled(false);
    f("lbloptTipoVer", 4).SetEnabled(false);

    auto& modi =
        f.Aggiungi(T::Cornice, "frmFunzionamento", {120, 5460, 3540, 390 + Codici::NumModi * 300 + 60});
    modi.Bordo = true;
    std::vector<const char*> testiModi;
    std::vector<int> righeModi;
    // Modes take consecutive rows in table order, so mode i is on row i.
    for (const auto& m : Codici::FattiModi) {
        righeModi.push_back(static_cast<int>(testiModi.size()));
        testiModi.push_back(m.didascalia);
    }
    Gruppo(f, modi, "lblfrmFunzionamento", "Funzionamento", "optModo", "lbloptModo", testiModi, righeModi,
           optModo_Click, lbloptModo_Click);
    // Modes 1 and 2 start disabled until AbilitaModi sets each mode from the family's
    // Famiglia_Modo row.
    for (int i : {1, 2}) {
        f("optModo", i).SetEnabled(false);
        f("lbloptModo", i).SetEnabled(false);
    }

    auto& barra = f.Aggiungi(T::Progresso, "pgbCalcola", {120, 7980, 3540, 300});
    barra.SetVisible(false);
    auto& tecnico = f.Aggiungi(T::Etichetta, "lblTecnico2", {120, 8400, 3540, 480}, "");
    tecnico.Trasparente = true;
    tecnico.Allinea = Ui::Allineamento::Centro;
    tecnico.SetFont({"Arial", 12, true, 0});
    // Clicking the technical label opens the access dialog.
    tecnico.Click = PSWD::Apri;

    // Middle column: family list, refrigerant, description, conditions.
    f.Aggiungi(T::Etichetta, "lblfamiglia", {3780, 1020, 5460, 255}, "Famiglia").Trasparente = true;
    auto& lista = f.Aggiungi(T::Lista, "lstFam", {3780, 1290, 5460, 1740});
    lista.Click = lstFam_Click;
    f.Aggiungi(T::Etichetta, "lblRefrig", {3780, 3120, 1800, 255}, "Refrigerante").Trasparente = true;
    auto& refr = f.Aggiungi(T::Etichetta, "Refriger", {5580, 3120, 1500, 255}, "");
    refr.Trasparente = true;
    refr.SetFont({"", 0, true, 0});
    auto& tiporef = f.Aggiungi(T::Combo, "cboTiporef", {7800, 3090, 1440, 315});
    tiporef.SetVisible(false);
    tiporef.Click = cboTiporef_Click;
    auto& titoloDescr = f.Aggiungi(T::Etichetta, "lbldescriz", {3780, 3420, 5460, 255}, "Descrizione");
    titoloDescr.Trasparente = true;
    titoloDescr.SetVisible(false);
    auto& descr = f.Aggiungi(T::Testo, "Descriz", {3780, 3690, 5460, 900});
    descr.MultiLine = true;
    descr.SolaLettura = true;
    descr.SetVisible(false);

    // The left column of the conditions panels sits at x 3780, below the description box, and the
    // right-hand panels at x 9360. CollegaGestori then connects their handlers.
    Condizioni::PosizioneRiquadri p;
    p.Left = 3780;
    p.Top = 4680;
    p.Width = 5460;
    p.LeftDestra = 9360;
    p.TopGlicole = 3600;
    p.TopFrequenza = 6720;
    p.WidthDestra = 2940;
    Condizioni::DefinisciRiquadri(f, p);
    Condizioni::CollegaGestori(f, true);

    // Right column: family picture, brand logo, buttons.
    auto& chiller = f.Aggiungi(T::Immagine, "imgChiller", {9600, 1020, 2460, 2460});
    chiller.Stretch = true;
    auto& logo = f.Aggiungi(T::Immagine, "LogoImage", {9480, 5640, 2676, 975});
    logo.Stretch = true;
    logo.SetVisible(false);

    auto& calcola = f.Aggiungi(T::Comando, "cmdCalcola", {3780, 9120, 1800, 450}, "Calcola");
    calcola.SetFont({"", 0, true, 0});
    calcola.Click = cmdCalcola_Click;
    f.Aggiungi(T::Comando, "Informazioni", {9360, 9120, 600, 450}, "?").Click = Informazioni_Click;
    f.Aggiungi(T::Comando, "cmdFine", {10500, 9120, 1800, 450}, "Fine").Click = cmdFine_Click;

    // Scarica is the unload hook, so closing the window runs Unload, which ends the program.
    f.Load = Load;
    f.Activate = Activate;
    f.Scarica = Unload;
}

}  // namespace

void Registra() {
    Ui::RegistraModulo("frminput", Definisci);
}

// Only takes effect if called before Load, which is where the brand word is used.
void MarchioAvvio(const std::string& parola) {
    Marchio() = parola;
}

// The order matters. The database is opened before the language list, the brand selection and the
// Info query, all of which read it. Mode 0 is selected before the types are enabled, so the click
// on the first available type runs with a mode already chosen.
void Load() {
    auto& f = Ui::Forms("frminput");
    DatiVersione.LetteraVersione = Avvio::LetteraEdizione(VANTIX_EDITION);
    AccessoTecnico.ModoTecnico = 0;
    AccessoTecnico.CodiceAccesso = "";
    // Loading PSWD here also clears its code box to the empty access code.
    Ui::Carica("PSWD")("pass").SetText(AccessoTecnico.CodiceAccesso);
    SelezioneCorrente.Refrigerante = "R407C";
    Avvio::ApriDatabase();
    mic1::CaricaListaLingue();
    Avvio::CopieDiStampa();
    Avvio::ControllaStampa();
    SELEZIONE_AZIENDA(Marchio());
    {
        auto& db = Connessioni::Dati();
        // Only the first row of Info is read. Its Database field is shown in the about box and
        // also kept in DatiVersione.
        ConnessioniDati.RecordsetComune = db.OpenRecordset("SELECT * FROM \"Info\" ORDER BY rowid");
        std::string versione = ConnessioniDati.RecordsetComune.Field("Database").AsText();
        auto& info = Ui::Carica("Info");
        info("lblDBver").SetCaption(versione);
        info("lblDBver").SetVisible(true);
        // The program version is the build's base string followed by the edition letter.
        DatiVersione.VersioneProgramma = std::string(VANTIX_VERSION_BASE) + DatiVersione.LetteraVersione;
        DatiVersione.VersioneDatabase = versione;
    }
    auto& ref = f("cboTiporef");
    for (const char* r : {"R22", "R407C", "R410A", "R134a"}) ref.AddItem(r);
    ref.SetListIndex(2);
    // Start-up defaults: type AW, cooling mode, and every version flag set to 0.
    SelezioneCorrente.TipoMacchina = Codici::Codice(Codici::Tipo::AW);
    SelezioneCorrente.ModoFunzionamento = Codici::Codice(Codici::Modo::Raffreddamento);
    SelezioneCorrente.FlagPDC = 0;
    SelezioneCorrente.FlagDueTubi = 0;
    SelezioneCorrente.FlagQuattroTubi = 0;
    Mod_main::CaricaDefaultModi("");
    Mod_main::RipristinaValoriModo(f, Codici::Codice(Codici::Modo::Raffreddamento));
    f("optModo", 0).SetValue(true);
    // Rebuilds the availability table for the brand just selected, before the type options are
    // enabled from it.
    mic1::AggiornaTipoVersione();
    mic1::AbilitaTipiMacchina();
}

// Runs on every activation, so each one reloads the strings, recaptions every loaded window and
// rewrites the language entry in the settings file.
void Activate() {
    mic1::CaricaLingua();
}

// The update runs only when the data database is open. A database error is swallowed so that the
// close below still runs.
void SegnaUscita() {
    if (ConnessioniDati.DatabaseDati.IsOpen()) {
        try {
            // Every row ends holding 0; only a row that holds anything else
            // is written, so a database already marked is left untouched.
            ConnessioniDati.DatabaseDati.Execute(
                "UPDATE \"Stato_DataBase\" SET \"Stato_DB\" = 0 WHERE \"Stato_DB\" IS NOT 0");
        } catch (const Db::Error&) {
            // the program ends all the same
        }
    }
    Connessioni::ChiudiDatabaseDati();
}

// Marks the database, closes it, then ends the program with code 0.
void Unload() {
    SegnaUscita();
    Ui::TerminaProgramma(0);
}

void Informazioni_Click() {
    Info::Apri();
}

// Unloading the main window runs Unload through Scarica, which ends the program.
void cmdFine_Click() {
    Ui::Forms("frminput").Unload();
}

}  // namespace frminput
