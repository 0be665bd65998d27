// Start-up, the selection chain of the main window, languages and captions,
// the brand, and exit; on the model of the windows.
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>
#include <sys/syscall.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "build_info.h"
#include "common/AccessoTecnico.h"
#include "common/CondizioniStampa.h"
#include "common/DatiAzienda.h"
#include "common/DatiLingua.h"
#include "common/DatiVersione.h"
#include "common/ElencoFamiglie.h"
#include "common/ElencoModelli.h"
#include "common/SelezioneCorrente.h"
#include "common/ValoriModo.h"
#include "common/causa.h"
#include "common/controlli.h"
#include "common/messaggi.h"
#include "common/program_folder.h"
#include "data/ConnessioniDati.h"
#include "data/connessioni.h"
#include "inputs/condizioni.h"
#include "shell/shell.h"
#include "tests/figlio.h"
#include "tests/filtro_support.h"
#include "tests/front_support.h"

namespace {

namespace fs = std::filesystem;

// Records the end of the program instead of ending it.
struct Fine : Ui::GestoreFinestre {
    // Starts at -99, a value no exit passes, so a test can tell whether Termina ran at all; the
    // exit test expects 0 here.
    int codice = -99;
    // Only stores the code, so the test process keeps running after the program asks to end.
    void Termina(int c) override { codice = c; }
};

// Returns the entries of a list control on the main window, such as lstFam, in display order.
std::vector<std::string> Voci(const char* controllo) {
    return Ui::Forms("frminput")(controllo).Voci();
}

// Reads the Tipo_Versione row with the given indice as fourteen integers: the seven optTipoVer
// columns first, then the seven optTipoMac columns. The expected vectors in the tests must follow
// this same layout.
std::vector<int> Riga(const std::string& indice) {
    auto rs =
        Connessioni::Dati().OpenRecordset("SELECT * FROM \"Tipo_Versione\" WHERE \"indice\" = ?", {indice});
    std::vector<int> out;
    // Seven version options, indices 0 to 6, then seven machine types, also 0 to 6.
    for (int v = 0; v < 7; ++v)
        out.push_back(static_cast<int>(rs.Field("optTipoVer" + std::to_string(v)).AsLong()));
    for (int t = 0; t < 7; ++t)
        out.push_back(static_cast<int>(rs.Field("optTipoMac" + std::to_string(t)).AsLong()));
    return out;
}

// Each test gets a fresh ProvaFront::Base and has the window manager pointed at fine_, so program
// exit only records its code.
class Avvio : public ::testing::Test {
  protected:
    // Members are built before this body runs, so base_ and fine_ already exist here. Stato_DB is
    // set to 5 before start-up; the exit test then expects 0, which shows that exit wrote it.
    Avvio() {
        Ui::ImpostaGestore(&fine_);
        Connessioni::Dati().Execute("UPDATE \"Stato_DataBase\" SET \"Stato_DB\" = 5");
    }
    // Clears the manager before fine_ is destroyed, so no later call reaches a dead object.
    ~Avvio() override { Ui::ImpostaGestore(nullptr); }
    // Showing frminput runs the whole start-up chain. The form is returned so a test can index its
    // controls.
    Ui::Modulo& Avvia() {
        auto& f = Ui::Forms("frminput");
        f.Show();
        return f;
    }
    ProvaFront::Base base_;
    Fine fine_;
};

TEST_F(Avvio, StartUpEndsOnTheFirstAvailableTypeVersionAndFamily) {
    auto& f = Avvia();
    auto& s = SelezioneCorrente;
    EXPECT_EQ(s.TipoMacchina, "AW");
    EXPECT_EQ(double(s.FlagPDC), 0);
    EXPECT_EQ(s.IdFamiglia, "TAW");
    EXPECT_EQ(s.Refrigerante, "R410A");
    EXPECT_EQ(s.ModoFunzionamento, "Raffreddamento");
    EXPECT_TRUE(f("optTipoMac", 0).Value());
    EXPECT_TRUE(f("optTipoVer", 0).Value());
    EXPECT_TRUE(f("optModo", 0).Value());
    // Hidden families and families of other brands are not listed.
    EXPECT_EQ(Voci("lstFam"), (std::vector<std::string>{"Chiller TAW", "Chiller TAWN"}));
    EXPECT_EQ(f("lstFam").ListIndex(), 0);
    EXPECT_TRUE(f("cmdCalcola").Enabled());
    // Availability: AW (cooling only, heat pump), WW, PA (4-pipe, and 3 and 4
    // through the family with all four flags); PW only for another brand.
    const std::vector<int> tipi = {-1, -1, 0, 0, 0, -1, 0};
    // Appends the shared type flags to a row's seven version flags, giving the fourteen-value
    // layout that Riga returns.
    auto riga = [&](std::vector<int> versioni) {
        versioni.insert(versioni.end(), tipi.begin(), tipi.end());
        return versioni;
    };
    // Row "00" enables versions 0 and 2; row "50" enables versions 3, 4 and 6, and row "60"
    // enables none.
    EXPECT_EQ(Riga("00"), riga({-1, 0, -1, 0, 0, 0, 0}));
    EXPECT_EQ(Riga("10"), riga({-1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Riga("50"), riga({0, 0, 0, -1, -1, 0, -1}));
    EXPECT_EQ(Riga("60"), riga({0, 0, 0, 0, 0, 0, 0}));
    for (int t = 0; t < 7; ++t) EXPECT_EQ(ElencoFamiglie.TipiAbilitati(t), tipi[static_cast<size_t>(t)]);
    // Type 6 is 0 in tipi, so its option is greyed out.
    EXPECT_FALSE(f("optTipoMac", 6).Enabled());
    EXPECT_FALSE(f("optTipoVer", 1).Enabled());
    EXPECT_TRUE(f("optTipoVer", 2).Enabled());
    // The family's modes, its limits, defaults and picture.
    EXPECT_TRUE(f("optModo", 0).Enabled());
    EXPECT_FALSE(f("optModo", 1).Enabled());
    EXPECT_EQ(f("txtUtTw1C").Text(), "12");
    EXPECT_EQ(ValoriModo.Raffreddamento.txtDSTsaC, 35);
    // Cartella::File turns the relative picture path into the one the form is expected to hold.
    EXPECT_EQ(f("imgChiller").Picture(), Cartella::File("Immagini/QXA.png"));
    // The caption keeps a leading space before the refrigerant name.
    EXPECT_EQ(f("Refriger").Caption(), " R410A");
    EXPECT_EQ(f("Descriz").Text(), "Refrigeratore di prova");
    EXPECT_FALSE(f("frmFrequenza").Visible());
    EXPECT_EQ(f("txtFreq").Text(), "0");
    EXPECT_TRUE(f("frmCooling").Visible());
    EXPECT_FALSE(f("frmHeating").Visible());
    EXPECT_TRUE(f.Visible());
    // Versions and the settings file.
    EXPECT_EQ(DatiVersione.LetteraVersione, "C");
    EXPECT_EQ(DatiVersione.VersioneProgramma, "0.8.8C");
    EXPECT_EQ(DatiVersione.VersioneDatabase, "1.0");
    EXPECT_EQ(Ui::Forms("Info")("lblDBver").Caption(), "1.0");
    EXPECT_TRUE(Ui::Forms("Info")("lblDBver").Visible());
    EXPECT_EQ(AccessoTecnico.ModoTecnico, 0);
    // After start-up the settings file holds only the current language number, 0. The language
    // test expects "Multi= 3" after choosing language 3.
    std::ifstream ini(mic1::FileIni());
    std::string testo((std::istreambuf_iterator<char>(ini)), {});
    EXPECT_EQ(testo, "[Common]\nMulti= 0\n");
}

TEST_F(Avvio, StartUpAppliesItalianCaptionsToEveryWindow) {
    auto& f = Avvia();
    // The title is text number 60 followed by the program version.
    EXPECT_EQ(f.Caption(), Stringa(60) + " 0.8.8C");
    const std::pair<const char*, const char*> didascalie[] = {
        {"lbltitolo", "Selezione refrigeratori e pompe di calore"},
        {"lblUtTw1C", "Temp. acqua ingresso / uscita (\u00b0C)"},
        {"lblDSTsaC", "Temperatura aria (\u00b0C)"},
        {"lblfrmutenza", "Lato utenza"},
        {"lblfrmSorgente", "Lato sorgente"},
        {"lblFreq", "Frequenza (Hz)"},
        {"cmdCalcola", "Calcola"},
        {"cmdFine", "Fine"},
    };
    // Streaming the control name makes a failure report which caption differs.
    for (auto& [c, t] : didascalie) EXPECT_EQ(f(c).Caption(), t) << c;
    EXPECT_EQ(f("lbloptTipoMac", 5).Caption(), "Polivalente ad Aria");
    EXPECT_EQ(f("lbloptTipoVer", 2).Caption(), "Pompa di calore");
    EXPECT_EQ(f("lbloptModo", 3).Caption(), "Raffreddamento + Riscaldamento");
    // Labels follow their options: hidden types stay hidden, unavailable ones grey.
    EXPECT_FALSE(f("lbloptTipoMac", 3).Visible());
    EXPECT_TRUE(f("lbloptTipoMac", 6).Visible());
    EXPECT_FALSE(f("lbloptTipoMac", 6).Enabled());
    EXPECT_EQ(Ui::Forms("frmDettaglio").Caption(), "Risultati della selezione");
    EXPECT_EQ(Ui::Forms("frmDettaglio")("cmdCalcola").Caption(), "Calcola il modello selezionato");
    EXPECT_EQ(Ui::Forms("frmDettaglio1").Caption(), "Dettaglio del modello");
    EXPECT_EQ(Ui::Forms("frmDettaglio1")("lblDistanza").Caption(), "Distanza (m)");
    EXPECT_EQ(Ui::Forms("frmDettaglio1")("lblfrmSorgente").Caption(), "Lato sorgente");
    EXPECT_EQ(Ui::Forms("frmsonoro1")("lbltitolo").Caption(), "Spettro di pressione sonora");
    EXPECT_EQ(Ui::Forms("frmErrori")("CmdEsci").Caption(), "Fine");
    EXPECT_EQ(Ui::Forms("frmDatiStampa")("Offerta").Caption(), "Offerta");
    EXPECT_EQ(Ui::Forms("Info")("Text2").Text(), "Tutti i diritti riservati.");
    // Every caption loaded the windows, hidden.
    for (const char* w : {"frmDettaglio", "frmDettaglio1", "frmcondensatore", "frmsonoro1", "frmErrori",
                          "Info", "frmDatiStampa", "PSWD"}) {
        // Caricato true with Visible false: applying the captions loaded these windows without
        // showing them.
        EXPECT_TRUE(Ui::Forms(w).Caricato()) << w;
        EXPECT_FALSE(Ui::Forms(w).Visible()) << w;
    }
    // In technical mode the title carries the build.
    AccessoTecnico.ModoTecnico = 1;
    mic1::CaricaLingua();
    EXPECT_EQ(f.Caption(), Stringa(60) + " 0.8.8C- 20130412-00");
}

TEST_F(Avvio, TheBrandOfTheBuildColoursTheWindowAndPlacesItsLogo) {
    auto& f = Avvia();
    EXPECT_EQ(DatiAzienda.Azienda, "Quarneti");
    EXPECT_EQ(DatiAzienda.IndiceLogo, 2);
    EXPECT_EQ(DatiAzienda.PiedeAzienda, "FootQuarneti");
    EXPECT_EQ(f.Icon(), ":/ICOQUARNETI");
    // The build's brand colour is applied to the form and to its frames, options and labels alike.
    EXPECT_EQ(f.BackColor(), 0xF8E4D8);
    EXPECT_EQ(f("frmTipomac").BackColor(), 0xF8E4D8);
    EXPECT_EQ(f("optModo", 4).BackColor(), 0xF8E4D8);
    EXPECT_EQ(f("lblfrmFrequenza").BackColor(), 0xF8E4D8);
    // The cast compares the low 32 bits as unsigned, so a signed field holding this top-bit value
    // still matches.
    EXPECT_EQ(static_cast<unsigned>(DatiAzienda.ColoreGriglia), 0x80000005u);
    EXPECT_EQ(DatiAzienda.ColoreGrigliaSel, 0x800000);
    auto& logo = f("LogoImage");
    EXPECT_EQ(logo.Height(), 975);
    EXPECT_EQ(logo.Width(), 2676);
    EXPECT_EQ(logo.Left(), 9492);
    EXPECT_EQ(logo.Top(), 5640);
    EXPECT_TRUE(logo.Visible());
    EXPECT_EQ(logo.Picture(), ":/LogoQuarneti");
    EXPECT_EQ(f("imgBackground").Picture(), ":/Sfondo Quarneti");
    // The window's outer width: its client area of 12540 twips and the borders.
    EXPECT_EQ(f("imgBackground").Width(), 12540 + 120 + 200);
}

// Each case applies one brand word and checks the name, logo, background and colours it yields.
TEST_F(Avvio, EveryBrandRowGivesItsLookAndAnUnknownWordTheAllBrandsRow) {
    Avvia();
    auto& f = Ui::Forms("frminput");
    struct Caso {
        const char* parola;
        const char* azienda;
        int logo, altezza, larghezza;
        bool sfondo;
        long colore, selezione;
    };
    // The brand name can differ from the word given, as with the two-word row. Wrong case or a
    // trailing space matches no row. Such a word gets the row with an empty name, logo 0 and no
    // visible logo.
    const Caso casi[] = {
        {"Zirel", "Zirel", 1, 615, 2661, true, 0xFFFFFF, 0xC0C0C0},
        {"Palvin", "Palvin", 3, 1980, 1376, false, 0xE0E0E0, 0xC0C0C0},
        {"Orba", "Orba", 4, 810, 2676, false, 0xF7F4DB, 0xC0C0C0},  // no selection colour of its own
        {"Zirel Estero", "ZirelEstero", 1, 615, 2661, true, 0xFFFFFF, 0xC0C0C0},
        {"Bexara", "Bexara", 7, 1106, 2676, false, 0xF7F4DB, 0xC0C0C0},
        {"quarneti", "", 0, 0, 0, false, 0xE0E0E0, 0xC0C0C0},
        {"Quarneti ", "", 0, 0, 0, false, 0xE0E0E0, 0xC0C0C0},
    };
    for (auto& c : casi) {
        // Called after start-up on the same window. Each case overwrites the previous brand's
        // look, so no reset is needed between cases.
        frminput::SELEZIONE_AZIENDA(c.parola);
        EXPECT_EQ(DatiAzienda.Azienda, c.azienda) << c.parola;
        EXPECT_EQ(DatiAzienda.IndiceLogo, c.logo) << c.parola;
        EXPECT_EQ(f("LogoImage").Height(), c.altezza) << c.parola;
        EXPECT_EQ(f("LogoImage").Width(), c.larghezza) << c.parola;
        // The logo is shown exactly when the brand has a logo index other than 0.
        EXPECT_EQ(f("LogoImage").Visible(), c.logo != 0) << c.parola;
        EXPECT_EQ(f("imgBackground").Visible(), c.sfondo) << c.parola;
        EXPECT_EQ(f.BackColor(), c.colore) << c.parola;
        EXPECT_EQ(DatiAzienda.ColoreGrigliaSel, c.selezione) << c.parola;
    }
}

// Start-up takes the brand word it applies: the build's unless it is given
// another, whose families then decide the type, version and family chosen.
TEST_F(Avvio, StartUpUnderAnotherBrandWordOffersThatBrandsFamilies) {
    // Must be set before Show, because start-up reads it then. It is set back to VANTIX_BRAND
    // right after, so later tests start under the build's own word.
    frminput::MarchioAvvio("Zirel");
    auto& f = Avvia();
    frminput::MarchioAvvio(VANTIX_BRAND);
    EXPECT_EQ(DatiAzienda.Azienda, "Zirel");
    EXPECT_EQ(f.BackColor(), 0xFFFFFF);
    // Under this brand only type 6 (PW) has families, so the chain selects it and disables type 0.
    EXPECT_EQ(SelezioneCorrente.TipoMacchina, "PW");
    EXPECT_TRUE(f("optTipoMac", 6).Value());
    EXPECT_FALSE(f("optTipoMac", 0).Enabled());
    EXPECT_EQ(SelezioneCorrente.IdFamiglia, "TZIR");
    EXPECT_EQ(Voci("lstFam"), std::vector<std::string>{"Zirel PW"});
}

// The words a build may take (VANTIX_BRAND) are the eight words of the brand
// table, the build's own among them.
TEST_F(Avvio, TheBrandWordsOfTheBuildAreTheRowsOfTheBrandTable) {
    Avvia();
    std::vector<std::string> parole;
    // VANTIX_BRANDS is one ';'-separated string; getline splits it into words.
    std::stringstream elenco(VANTIX_BRANDS);
    for (std::string p; std::getline(elenco, p, ';');) parole.push_back(p);
    EXPECT_EQ(parole.size(), 8u);
    EXPECT_NE(std::find(parole.begin(), parole.end(), VANTIX_BRAND), parole.end());
    std::set<std::string> colonne;
    for (const auto& p : parole) {
        frminput::SELEZIONE_AZIENDA(p);
        // Each word must lead to a brand that has its own column in the brand table.
        EXPECT_TRUE(Aziende::ColonnaAzienda(DatiAzienda.Azienda)) << p;
        colonne.insert(DatiAzienda.Azienda);
    }
    // Equal sizes show that no two words map to the same brand name.
    EXPECT_EQ(colonne.size(), parole.size());
}

TEST_F(Avvio, ATypeChoiceRunsTheWholeChain) {
    auto& f = Avvia();
    // Marks version 0 as unavailable before the type click. Version 0 is still chosen below, so
    // the click computes availability again instead of reading this stale value.
    ElencoFamiglie.VersioniAbilitate(0) = 0;
    // Pressing the label acts like clicking its option.
    f("lbloptTipoMac", 1).Premi();  // the label chooses its option
    auto& s = SelezioneCorrente;
    EXPECT_EQ(s.TipoMacchina, "WW");
    EXPECT_TRUE(f("optTipoVer", 0).Value());
    EXPECT_EQ(s.IdFamiglia, "TWW");
    EXPECT_EQ(s.Refrigerante, "R134a");
    EXPECT_EQ(Voci("lstFam"), std::vector<std::string>{"Acqua acqua TWW"});
    EXPECT_TRUE(f("optModo", 1).Enabled());
    EXPECT_EQ(f("Descriz").Text(), "Acqua-acqua di prova");
    // A water-source type shows the water-temperature box and hides the air-temperature one.
    EXPECT_TRUE(f("txtDsTw1C").Visible());  // water source
    EXPECT_FALSE(f("txtDSTsaC").Visible());
    // PA: the first available version is the one of the family with all four flags.
    f("optTipoMac", 5).SetValue(true);
    EXPECT_TRUE(f("optTipoVer", 3).Value());
    EXPECT_TRUE(f("optTipoVer", 4).Enabled());
    EXPECT_FALSE(f("optTipoVer", 0).Enabled());
    // That version lists the families of its own flags (all four false): none.
    EXPECT_EQ(Voci("lstFam"), (std::vector<std::string>{"Available on request.", "Please contact the",
                                                        "tecnical department."}));
    EXPECT_FALSE(f("cmdCalcola").Enabled());
    // The current family is not cleared when the new version lists none.
    EXPECT_EQ(s.IdFamiglia, "TWW");  // the previous family stays current
    EXPECT_EQ(f("imgChiller").Picture(), "");
    EXPECT_EQ(f("Descriz").Text(), "");
    // "WA" puts 50 into the user-side humidity, even when it finds no version.
    f("txtUTUrC").SetText("70");
    frminput::optTipoMac_Click(3);
    EXPECT_EQ(f("txtUTUrC").Text(), "50");
    EXPECT_EQ(s.TipoMacchina, "WA");
    // The label of a disabled option does nothing.
    f("lbloptTipoMac", 6).Premi();
    // A disabled option's label does not select it.
    EXPECT_FALSE(f("optTipoMac", 6).Value());
}

TEST_F(Avvio, AVersionChoiceEmptiesTheReportTablesAndListsItsFamilies) {
    auto& f = Avvia();
    {
        auto stampa = Connessioni::ApriStampa();
        stampa.AddNew("T_OUTPUT_3", {{"Descrizione", "vecchia"}});
    }
    f("optTipoVer", 2).SetValue(true);
    {
        auto stampa = Connessioni::ApriStampa();
        // Fine() true means the recordset has no rows, so the old report row is gone.
        EXPECT_TRUE(stampa.OpenRecordset("SELECT * FROM \"T_OUTPUT_3\"").Fine());
    }
    auto& s = SelezioneCorrente;
    // Version 2 is the heat-pump version, so FlagPDC becomes -1 and the family TAWH is chosen.
    EXPECT_EQ(double(s.FlagPDC), -1);
    EXPECT_EQ(s.IdFamiglia, "TAWH");
    EXPECT_EQ(s.Refrigerante, "R32");
    // A variable-frequency family: its range on the window, in the store and in LimitiTemp.
    EXPECT_TRUE(f("frmFrequenza").Visible());
    EXPECT_EQ(f("lblHzMin").Caption(), "25");
    EXPECT_EQ(f("lblHzMax").Caption(), "120");
    // The frequency box starts at the family's maximum, 120. The same value is written to the
    // selection, the ACS store and the print conditions.
    EXPECT_EQ(f("txtFreq").Text(), "120");
    EXPECT_EQ(s.FrequenzaLavoro, 120);
    EXPECT_EQ(ValoriModo.ACS.txtFreq, 120);
    EXPECT_EQ(CondizioniStampa.FlagInverter, -1);
    // LimitiTemp gains a txtFreq row with the family's range 25 to 120 and default 120.
    auto rs = Connessioni::Dati().OpenRecordset(
        "SELECT \"minimo\", \"massimo\", \"default\" FROM \"LimitiTemp\" WHERE \"campo\" = 'txtFreq'");
    EXPECT_EQ(rs.Field("minimo").AsDouble(), 25);
    EXPECT_EQ(rs.Field("massimo").AsDouble(), 120);
    EXPECT_EQ(rs.Field("default").AsDouble(), 120);
    // A family without description or picture clears the previous ones.
    EXPECT_EQ(f("Descriz").Text(), "");
    EXPECT_EQ(f("imgChiller").Picture(), "");
    // Versions 5 and 6 keep the heat-pump-free flags; 3 keeps nothing of 5 but the one it sets.
    frminput::optTipoVer_Click(5);
    frminput::optTipoVer_Click(3);
    EXPECT_EQ(s.FlagMotoevaporante, -1);
    EXPECT_EQ(double(s.FlagDueTubi), 0);
    frminput::optTipoVer_Click(5);
    EXPECT_EQ(s.FlagMotoevaporante, -1);
    EXPECT_EQ(double(s.FlagDueTubi), -1);
}

TEST_F(Avvio, AModeChoiceStoresTheOldModeAndRestoresTheNewOne) {
    auto& f = Avvia();
    // Switch to TAWH first, whose family allows heating, so mode 1 can be chosen.
    f("optTipoVer", 2).SetValue(true);  // TAWH: cooling and heating
    f("txtUtTw1C").SetText("11");
    // Changing mode saves the cooling box value 11 into the cooling store and loads heating's
    // stored 40 into the window.
    f("lbloptModo", 1).Premi();
    EXPECT_EQ(SelezioneCorrente.ModoFunzionamento, "Riscaldamento");
    EXPECT_EQ(ValoriModo.Raffreddamento.txtUtTw1C, 11);
    EXPECT_EQ(f("txtUtTw1H").Text(), "40");
    EXPECT_TRUE(f("frmHeating").Visible());
    EXPECT_EQ(f("lblfrmUtRisc").Caption(), "Lato utenza");
    f("txtUtTw1H").SetText("38");
    // Pressing the current mode's label does not save: the store keeps 40 though the box shows 38.
    f("lbloptModo", 1).Premi();  // already selected: nothing
    EXPECT_EQ(ValoriModo.Riscaldamento.txtUtTw1H, 40);
    // Leaving heating saves 38 and brings back cooling's 11.
    f("optModo", 0).SetValue(true);
    EXPECT_EQ(f("txtUtTw1C").Text(), "11");
    EXPECT_EQ(ValoriModo.Riscaldamento.txtUtTw1H, 38);
    // Back to a family that forbids heating: its first allowed mode.
    f("optModo", 1).SetValue(true);
    // The version's family does not allow heating, so the mode falls back to its first allowed
    // mode, cooling.
    f("optTipoVer", 0).SetValue(true);
    EXPECT_EQ(SelezioneCorrente.ModoFunzionamento, "Raffreddamento");
    EXPECT_TRUE(f("optModo", 0).Value());
}

TEST_F(Avvio, AModeMirroredWhileAModalWindowCoversTheMainWindowLeavesTheStoreAlone) {
    auto& f = Avvia();
    f("optTipoVer", 2).SetValue(true);
    f("txtUtTw1C").SetText("11");
    // A manager that, while a modal window is open, switches the main window to mode 1, as an
    // event arriving during the modal wait.
    struct Modale : Fine {
        void EseguiModale(Ui::Modulo&) override { Ui::Forms("frminput")("optModo", 1).SetValue(true); }
    } modale;
    // Installed only for the modal call. fine_ is restored before the checks, so the fixture
    // destructor and later code see the usual manager.
    Ui::ImpostaGestore(&modale);
    auto prima = ValoriModo.Raffreddamento.txtUtTw1C;
    Ui::Forms("frmDettaglio1").MostraModale();
    Ui::ImpostaGestore(&fine_);
    EXPECT_EQ(SelezioneCorrente.ModoFunzionamento, "Riscaldamento");
    // The mode and frames change, but the cooling store keeps its earlier value and the box keeps
    // 11: nothing is saved while the modal window covers the main one.
    EXPECT_EQ(ValoriModo.Raffreddamento.txtUtTw1C, prima);
    EXPECT_EQ(f("txtUtTw1C").Text(), "11");
    EXPECT_TRUE(f("frmHeating").Visible());
}

TEST_F(Avvio, FamilyChoicesInModeACSSetTheHotWaterTemperatures) {
    auto& f = Avvia();
    // Type 5 with version 6 gives family TPA, whose modes include ACS (option 5).
    f("optTipoMac", 5).SetValue(true);
    f("optTipoVer", 6).SetValue(true);
    EXPECT_EQ(SelezioneCorrente.IdFamiglia, "TPA");
    f("optModo", 5).SetValue(true);
    f("txtUtTw1H").SetText("30");
    // Choosing the family again in ACS mode overwrites the user's 30 with the hot-water
    // temperatures 45 and 50.
    frminput::lstFam_Click();
    EXPECT_EQ(f("txtUtTw1H").Text(), "45");
    EXPECT_EQ(f("txtUtTw2H").Text(), "50");
    EXPECT_EQ(SelezioneCorrente.ModoFunzionamento, "ACS");  // kept: the family allows it
    EXPECT_EQ(f("lblfrmUtRisc").Caption(), "Acqua calda sanitaria");
    // Mode 4 moves the hot-water caption to the source side, on the main window and on
    // frmDettaglio1 alike.
    f("optModo", 4).SetValue(true);
    EXPECT_EQ(f("lblfrmutenza").Caption(), "Lato utenza");
    EXPECT_EQ(f("lblfrmSorgente").Caption(), "Acqua calda sanitaria");
    EXPECT_EQ(Ui::Forms("frmDettaglio1")("lblfrmSorgente").Caption(), "Acqua calda sanitaria");
}

TEST_F(Avvio, TheLinesOfAnEmptyListAndALanguageChangeThenChangeNothing) {
    auto& f = Avvia();
    // A type with no families makes Elenco_Famiglie list the three fixed lines.
    SelezioneCorrente.TipoMacchina = "AA";
    frminput::Elenco_Famiglie();
    EXPECT_EQ(f("lstFam").ListCount(), 3);
    // Clicking one of those lines does not change the current family.
    f("lstFam").SceltaUtente(1);
    EXPECT_EQ(SelezioneCorrente.IdFamiglia, "TAW");
    // A language change with an empty list leaves family and refrigerant as they were.
    f("cboLingue").SceltaUtente(3);
    EXPECT_EQ(SelezioneCorrente.IdFamiglia, "TAW");
    EXPECT_EQ(SelezioneCorrente.Refrigerante, "R410A");
}

TEST_F(Avvio, ALanguageChoiceLoadsItsColumnAndChoosesTheFamilyAgain) {
    auto& f = Avvia();
    // Moving the mouse over the flag shows the language box; clicking the flag leaves it shown.
    f("imgFlagLingue").MouseMove();
    EXPECT_TRUE(f("cboLingue").Visible());
    f("imgFlagLingue").Premi();  // clicking the flag does nothing
    EXPECT_TRUE(f("cboLingue").Visible());
    // A user choice in the box hides it, keeps it enabled and loads language 3's column and
    // settings.
    f("cboLingue").SceltaUtente(3);
    EXPECT_FALSE(f("cboLingue").Visible());
    EXPECT_TRUE(f("cboLingue").Enabled());
    EXPECT_EQ(DatiLingua.CodiceLingua, "3");
    EXPECT_EQ(DatiLingua.LinguaColonna, "TEDESCO");
    EXPECT_EQ(DatiLingua.OffsetLingua, 0);
    EXPECT_EQ(fs::path(DatiLingua.FileGuida).filename(), "chiller70.html");
    EXPECT_EQ(f("imgFlagLingue").Picture(), ":/FlagTedesco");
    // The family is chosen again: its description now in German.
    EXPECT_EQ(f("Descriz").Text(), "Testkaltwassersatz");
    std::ifstream ini(mic1::FileIni());
    std::string testo((std::istreambuf_iterator<char>(ini)), {});
    EXPECT_EQ(testo, "[Common]\nMulti= 3\n");
    // A number without a text gives the empty text.
    EXPECT_EQ(Stringa(951), "");
    EXPECT_EQ(Stringa(123456), "");
    // The same language again: the whole load runs again.
    f("Descriz").SetText("x");
    f("cboLingue").SceltaUtente(3);
    EXPECT_EQ(f("Descriz").Text(), "Testkaltwassersatz");
}

TEST_F(Avvio, AClickOnAFamilyMakesItCurrent) {
    auto& f = Avvia();
    // Choosing TAWN, a family with no limit row and no row of modes.
    f("lstFam").SceltaUtente(1);
    EXPECT_EQ(SelezioneCorrente.IdFamiglia, "TAWN");
    // No limit record: the technical limits, the store and the boxes unchanged.
    auto rs = Connessioni::Dati().OpenRecordset(
        "SELECT \"minimo\" FROM \"LimitiTemp\" WHERE \"campo\" = 'txtUtTw2C'");
    // The limit stays at -10, so no other family's limit was written.
    EXPECT_EQ(rs.Field("minimo").AsDouble(), -10);
    // No row of modes: the modes of the previous family.
    EXPECT_TRUE(f("optModo", 0).Enabled());
    EXPECT_FALSE(f("optModo", 1).Enabled());
}

TEST_F(Avvio, TheModelListIsOrderedAndFilteredByRefrigerantAndHeatPump) {
    Avvia();
    // Builds the model list for the current family and its refrigerant and heat-pump flag.
    frminput::Elenco_Macchine();
    EXPECT_EQ(ElencoModelli.NumModelli, 3);
    EXPECT_EQ(ElencoModelli.Modelli(1), "TAW 10");
    EXPECT_EQ(ElencoModelli.Modelli(2), "TAW 15");
    EXPECT_EQ(ElencoModelli.Modelli(3), "TAW 20");
    // A family far longer than any sample one: every model is listed.
    auto& db = Connessioni::Dati();
    // 70 extra TAW models with Ordinale 9 and names X100 to X169. With the three sample models
    // this makes 73.
    for (int i = 0; i < 70; ++i)
        db.AddNew("Macchine", {{"Macchina", "TAW X" + std::to_string(100 + i)},
                               {"ID_Famiglia", "TAW"},
                               {"Fluido", "R410A"},
                               {"PDC", 0},
                               {"Ordinale", 9}});
    frminput::Elenco_Macchine();
    EXPECT_EQ(ElencoModelli.NumModelli, 73);
    // The last entry is TAW X169, so the new models come after the sample ones and keep their name
    // order.
    EXPECT_EQ(ElencoModelli.Modelli(73), "TAW X169");
}

TEST_F(Avvio, ExitMarksTheDatabaseClosesItAndEndsTheProgram) {
    auto& f = Avvia();
    // Fails the test if frmDettaglio's unload handler runs when the main window's exit button is
    // pressed.
    Ui::Forms("frmDettaglio").Scarica = [] { ADD_FAILURE() << "another window's handler ran"; };
    f("cmdFine").Premi();
    EXPECT_EQ(fine_.codice, 0);
    EXPECT_FALSE(ConnessioniDati.DatabaseDati.IsOpen());
    // Opened anew with the data file's key after exit closed the program's connection. Stato_DB
    // must have gone from the fixture's 5 to 0.
    auto db = Db::Database::Open(Connessioni::PercorsoDati(), Db::Database::Mode::Encrypted, "qem5831");
    auto rs = db.OpenRecordset("SELECT \"Stato_DB\" FROM \"Stato_DataBase\"");
    EXPECT_EQ(rs.Field("Stato_DB").AsLong(), 0);
    // Clears the handler so it cannot fail a later test.
    Ui::Forms("frmDettaglio").Scarica = nullptr;
}

TEST_F(Avvio, ABrandWithoutFamiliesStartsWithTheLinesOfAnEmptyList) {
    // Clearing the brand column hides every family. Start-up must still finish, keeping the
    // refrigerant and leaving IdFamiglia empty.
    Connessioni::Dati().Execute("UPDATE \"Famiglie\" SET \"Quarneti\" = 0");
    auto& f = Avvia();
    EXPECT_EQ(SelezioneCorrente.Refrigerante, "R410A");
    EXPECT_EQ(SelezioneCorrente.IdFamiglia, "");
    EXPECT_EQ(f("lstFam").ListCount(), 3);
    EXPECT_FALSE(f("cmdCalcola").Enabled());
}

// Start-up that cannot go on: one message naming the problem, nothing started.
struct Guasto {
    // Suffix of the test name.
    const char* nome;
    // Breaks one file, table or setting before start-up.
    void (*rompi)();
    // Text the failure message must contain.
    const char* parola;
};

// Each parameter is run by TheMessageNamesTheProblem.
class AvvioGuasto : public ::testing::TestWithParam<Guasto> {};

// Opens the data file on its own, with its encryption key, because the test has closed the
// program's connection first.
void SqlDati(const char* sql) {
    auto db = Db::Database::Open(Connessioni::PercorsoDati(), Db::Database::Mode::Encrypted, "qem5831");
    db.Execute(sql);
}

// Runs one statement on the print database through a connection of its own that lasts for that
// call.
void SqlStampa(const char* sql) {
    auto db = Connessioni::ApriStampa();
    db.Execute(sql);
}

// Overwrites the start of a page in the middle of a database file: the file
// still opens, its schema reads, one page is damaged.
void Danneggia(const std::string& percorso) {
    {
        // Fold the write-ahead log into the file first.
        auto db = Db::Database::Open(percorso, percorso == Connessioni::PercorsoDati()
                                                   ? Db::Database::Mode::Encrypted
                                                   : Db::Database::Mode::Plain,
                                     "qem5831");
        // A truncating checkpoint writes the log into the main file, so the bytes written below
        // land in the file start-up reads.
        db.Execute("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    const auto dimensione = fs::file_size(percorso);
    // At least three 4096-byte pages, so the middle page is neither the first one nor past the
    // end.
    ASSERT_GT(dimensione, 8192u);
    std::fstream f(percorso, std::ios::in | std::ios::out | std::ios::binary);
    // Aligns to 4096-byte pages and picks the middle one. For example, 40960 bytes gives 10 pages,
    // so the write starts at page 5, offset 20480.
    f.seekp(static_cast<std::streamoff>(dimensione / 4096 / 2 * 4096));
    // 1024 filler bytes cover the start of that page.
    const std::string rumore(1024, '\x5a');
    f.write(rumore.data(), static_cast<std::streamsize>(rumore.size()));
}

TEST_P(AvvioGuasto, TheMessageNamesTheProblem) {
    // Its own base, since this suite has no fixture.
    ProvaFront::Base base;
    // Closes the data database so the file can be removed, resized or rewritten.
    Connessioni::ChiudiDatabaseDati();
    GetParam().rompi();
    std::string messaggio = "started";
    try {
        Ui::Forms("frminput").Show();
    } catch (const Causa::Fallimento& e) {
        messaggio = e.what();
    }
    // Clears the wrong key before any check, so it does not carry into the next case.
    unsetenv("VANTIX_DATABASE_KEY");
    EXPECT_NE(messaggio.find(GetParam().parola), std::string::npos) << messaggio;
    // In the program's own words: SQLite's none.
    for (int codice = 1; codice <= 28; ++codice)
        EXPECT_EQ(messaggio.find(sqlite3_errstr(codice)), std::string::npos) << messaggio;
    for (const char* inglese : {"Cannot", "SQL", "not found", "wrong key"})
        EXPECT_EQ(messaggio.find(inglese), std::string::npos) << messaggio;
    // A failed start leaves the data database closed and the main window hidden.
    EXPECT_FALSE(ConnessioniDati.DatabaseDati.IsOpen());
    EXPECT_FALSE(Ui::Forms("frminput").Visible());
}

// The engineering database that the system refuses to open (a permission,
// a disk that fails it: a listener of the child's own system calls answers
// for it) or that is no database at all stops the start with its file and
// the cause in Italian, the program's language before the language's texts
// are read; neither SQLite's text nor any other language's.
TEST(AvvioDatiTecnici, ADatabaseThatCannotBeOpenedIsNamedWithItsCauseInItalian) {
    // The test data lives in a temporary folder for the whole test.
    Prova::CartellaTemporanea cartella(false);
    const std::string dati = Connessioni::PercorsoDati();
    const struct {
        const char* caso;
        // errno returned for every opening of the data file; 0 lets the opening go ahead.
        int errore;   // of every opening of the file; 0: none
        bool rumore;  // the file's bytes are no database's
        int causa;
    } casi[] = {
        {"a permission", EACCES, false, Messaggi::SenzaPermesso},
        {"a disk that fails", EIO, false, Messaggi::ErroreDisco},
        {"no database", 0, true, Messaggi::ChiaveErrata},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        // The lambda runs in a child process, and its returned string is what the parent sees.
        const std::string visto = Prova::RispostaDelFiglio([&](int) -> std::string {
            // Emptying the loaded texts makes the message come from the program's built-in Italian
            // words.
            DatiLingua.Stringhe = {};
            // 8192 bytes that form no database header.
            if (c.rumore) std::ofstream(dati, std::ios::trunc) << std::string(8192, 'Z');
            std::string messaggio = "no listener";
            // Refuses openat only for the data file's path and only when the case sets an error. A
            // return of 0 lets every other call go ahead.
            const auto rifiuto = [&](const seccomp_notif& n) {
                return c.errore && Prova::PercorsoDi(n) == dati ? c.errore : 0;
            };
            Prova::ConRifiuti(__NR_openat, rifiuto, [&] {
                try {
                    ::Avvio::ApriDatabase();
                    messaggio = "opened";
                } catch (const Causa::Fallimento& e) {
                    messaggio = e.what();
                }
            });
            return messaggio;
        });
        // The marker text is never replaced when the listener cannot be set up, so the test is
        // skipped rather than failed.
        if (visto == "no listener")
            GTEST_SKIP() << "this machine lets no process listen to its own system calls";
        // The message must name the file and give the cause in its Italian text.
        EXPECT_EQ(visto, Causa::Frase(Messaggi::DatiTecniciNonAperti, dati, Messaggi::Testo(c.causa)));
    }
}

// Each Guasto runs as its own test, named by its nome field through the last argument.
INSTANTIATE_TEST_SUITE_P(
    Guasti, AvvioGuasto,
    ::testing::Values(
        Guasto{"InfoVuota", [] { SqlDati("DELETE FROM \"Info\""); }, "Info"},
        Guasto{"VersioneVuota", [] { SqlDati("UPDATE \"Info\" SET \"Database\" = ''"); }, "Info"},
        Guasto{"SenzaStato", [] { SqlDati("DROP TABLE \"Stato_DataBase\""); }, "Stato_DataBase"},
        Guasto{"ChiaveSbagliata", [] { setenv("VANTIX_DATABASE_KEY", "sbagliata", 1); }, "vantix_data.db"},
        Guasto{"SenzaDatabase", [] { fs::remove(Connessioni::PercorsoDati()); }, "vantix_data.db"},
        Guasto{"SenzaStampa", [] { fs::remove(Connessioni::PercorsoStampa()); }, "vantix_stampa.db"},
        Guasto{"DatiVuoto", [] { fs::resize_file(Connessioni::PercorsoDati(), 0); }, "non \u00e8 un database"},
        Guasto{"StampaVuota", [] { fs::resize_file(Connessioni::PercorsoStampa(), 0); }, "non \u00e8 un database"},
        Guasto{"SenzaRegistroErrori", [] { SqlStampa("DROP TABLE \"tbl_ERRORI\""); }, "tbl_ERRORI"},
        Guasto{"RegistroErroriSenzaData",
               [] {
                   SqlStampa("DROP TABLE \"tbl_ERRORI\"");
                   SqlStampa("CREATE TABLE \"tbl_ERRORI\" (\"NomeFunzione\" TEXT, \"NomeFamiglia\" TEXT, "
                             "\"NomeModello\" TEXT, \"CodiceErrore\" TEXT, \"Descrizione\" TEXT)");
               },
               "Data"},
        Guasto{"DatiDanneggiati", [] { Danneggia(Connessioni::PercorsoDati()); }, "danneggiato"},
        Guasto{"StampaDanneggiata", [] { Danneggia(Connessioni::PercorsoStampa()); }, "danneggiato"}),
    [](const ::testing::TestParamInfo<Guasto>& i) { return std::string(i.param.nome); });

}  // namespace
