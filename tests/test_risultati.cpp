// The selection run and the results grid on the model of the windows: the
// layout code of each combination, the captions, units and rows of every
// code, failed and missing models in commercial and technical mode, and the
// runs that rate nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/AccessoTecnico.h"
#include "common/CondizioniBatteriaAcqua.h"
#include "common/DatiLingua.h"
#include "common/DatiMacchina.h"
#include "common/ElencoModelli.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "common/SelezioneCorrente.h"
#include "common/controlli.h"
#include "common/number_format.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "data/error_log.h"
#include "data/machine_records.h"
#include "selection/selezione.h"
#include "solvers/valuta_modello.h"
#include "tests/support.h"

namespace {

// The Italian string table, as the language load leaves it.
void CaricaStringhe() {
    // The language column is set before the table is read. Rows come in ascending ID order, so
    // each ReDimPreserve(n) only grows the array and keeps the strings already loaded. Missing IDs
    // leave gaps, and a repeated ID keeps the last text read.
    DatiLingua.LinguaColonna = "ITALIANO";
    auto rs = Connessioni::Dati().OpenRecordset("SELECT * FROM \"Lingue\" ORDER BY \"ID_Stringa\"");
    for (; !rs.Fine(); rs.MoveNext()) {
        int n = static_cast<int>(rs.Field("ID_Stringa").AsLong());
        DatiLingua.Stringhe.ReDimPreserve(n);
        DatiLingua.Stringhe(n) = rs.Field("ITALIANO").AsText();
    }
}

void Modelli(const std::vector<std::string>& nomi) {
    // The model list is 1-based: nomi[0] goes to index 1, and NumModelli is set to the count.
    ElencoModelli.Modelli.ReDimPreserve(static_cast<int>(nomi.size()));
    for (size_t i = 0; i < nomi.size(); ++i) ElencoModelli.Modelli(static_cast<int>(i) + 1) = nomi[i];
    ElencoModelli.NumModelli = static_cast<int>(nomi.size());
}

// Every cell of grid row r, column 0 first, for comparison with whole expected rows.
std::vector<std::string> Riga(const Ui::Controllo& g, int r) {
    std::vector<std::string> out;
    for (int c = 0; c < g.Cols(); ++c) out.push_back(g.TextMatrix(r, c));
    return out;
}

// String IDs are turned into texts of the loaded language, so headers can be compared with
// captions.
std::vector<std::string> Titoli(std::vector<int> numeri) {
    std::vector<std::string> out;
    for (int n : numeri) out.push_back(Stringa(n));
    return out;
}

Ui::Controllo& Griglia() {
    return Ui::Forms("frmDettaglio")("grdResult");
}

// Leaves fixed results for every model, as a dispatcher would; a model named
// in `falliti` reports a blocking failure, one in `avvisi` a capped water
// drop ("001") only.
struct DispatcherDiProva {
    std::vector<std::string> falliti, avvisi;
    int chiamate = 0;
    // Every call writes the same values whatever the model, so all rated rows are identical. By
    // the conversions checked in Formati, 10000 W shows as "10.00", 12500 W as "12.50", a flow of
    // 0.5 as "1800" and 0.6 as "2160".
    void operator()(const std::string& modello) {
        ++chiamate;
        auto& r = RisultatiUnita;
        r.Pot_frig = 10000;
        r.Pot_term = 12500;
        r.Pot_ass_input = 3000;
        r.Pot_batt_acqua = 4000;
        DatiMacchina.Potenza_ventilatori = 250;
        DatiMacchina.Potenza_sonora = 78;
        RisultatiIdraulici.Portata_acqua_ev = 0.5;
        RisultatiIdraulici.Portata_acqua_cn = 0.6;
        CondizioniBatteriaAcqua.Num_batterie = 1;
        // Only after the fixed values are written is the failure raised, so a failed model still
        // leaves values that technical mode can show.
        for (auto& m : falliti)
            if (m == modello) Mod_main::ErroreCalcolo("CHILLER", "prova");
        int nuovo = 1;
        // A warned model gets only the "001" message, which is never a blocking error.
        for (auto& m : avvisi)
            if (m == modello)
                Mod_main::MyMsgBox("DP_WATER_EV", SelezioneCorrente.IdFamiglia, modello, "001", "180 kPa", nuovo,
                                   Ui::vbExclamation, modello);
    }
};

class Selezione : public ::testing::Test {
  protected:
    // The string table is loaded, the error list cleared and any pending window events drained, so
    // a test sees only the events of its own run.
    Selezione() {
        CaricaStringhe();
        Mod_main::SvuotaErrori();
        Ui::FinestreDiProva().TakeEvents();
    }
    // A run of the sample family QXA with the dispatcher of the code replaced.
    void Esegui(const std::string& tipo, double pdc, double frc, const std::string& modo,
                const std::string& famiglia = "QXA") {
        auto& s = SelezioneCorrente;
        s.TipoMacchina = tipo;
        s.FlagPDC = pdc;
        s.FlagFRC = frc;
        s.ModoFunzionamento = modo;
        s.IdFamiglia = famiglia;
        Mod_main::CalcolaFamiglia();
    }
    void Sostituisci(const std::string& nome) {
        // The registered lambda forwards to prova_, so the fixture's lists and call counter apply
        // to every model rated. It captures this, so it is valid only while the fixture lives.
        Mod_main::RegistraDispatcher(nome, [this](const std::string& m) { prova_(m); });
    }
    Prova::CartellaTemporanea cartella_{true};
    DispatcherDiProva prova_;
};

TEST(CasoCalcolo, TheRulesOfTypeVersionAndMode) {
    struct Caso {
        const char* tipo;
        double pdc, frc;
        const char* modo;
        int caso;
    };
    // Each type, flag pair and mode maps to a layout code, with -1 meaning no layout. AW with both
    // flags set, the unknown type "AA", and lower-case "aw" all give -1, so type matching is
    // case-sensitive.
    const Caso casi[] = {
        {"AW", 0, 0, "Raffreddamento", 1},
        {"AW", 0, 0, "Riscaldamento", 1},
        {"AW", 0, -1, "Raffreddamento", 1},
        {"AW", 0, -1, "Freecool", 0},
        {"AW", 0, -1, "Riscaldamento", -1},
        {"AW", -1, 0, "Raffreddamento", 1},
        {"AW", -1, 0, "Riscaldamento", 2},
        {"AW", -1, 0, "Freecool", -1},
        {"AW", -1, -1, "Raffreddamento", -1},
        {"WW", 0, 0, "Riscaldamento", 3},
        {"WW", -1, 0, "Freecool", 3},
        {"PA", 0, 0, "Raffreddamento", 1},
        {"PA", 0, 0, "Riscaldamento", 2},
        {"PA", 0, 0, "Raffreddamento_Riscaldamento", 4},
        {"PA", 0, 0, "Raffreddamento_ACS", 4},
        {"PA", 0, 0, "ACS", 5},
        {"PA", -1, 0, "ACS", -1},
        {"PW", 0, 0, "Raffreddamento", 3},
        {"PW", 0, 0, "Riscaldamento", 3},
        {"PW", 0, 0, "Raffreddamento_ACS", 4},
        {"PW", 0, 0, "ACS", 6},
        {"PW", 0, -1, "ACS", -1},
        {"AA", 0, 0, "Raffreddamento", -1},
        {"aw", 0, 0, "Raffreddamento", -1},
    };
    for (const auto& c : casi)
        EXPECT_EQ(Risultati::CasoDi(c.tipo, c.pdc, c.frc, c.modo), c.caso) << c.tipo << " " << c.pdc << " "
                                                                            << c.frc << " " << c.modo;
}

TEST(Formati, PowersInKilowattsAndFlowsInLitresPerHour) {
    // Powers are watts over 1000 with two decimals and the current separator: 12345.6 gives
    // 12.3456, shown as "12,35"; 999.4 rounds up to "1.00".
    FormatoNumeri::ImpostaSeparatoreDecimale(',');
    EXPECT_EQ(Risultati::Potenza(12345.6), "12,35");
    EXPECT_EQ(Risultati::Potenza(0), "0,00");
    EXPECT_EQ(Risultati::Potenza(123456789), "123456,79");
    // The separator is set back to '.', which the expected texts of every later test use.
    FormatoNumeri::ImpostaSeparatoreDecimale('.');
    EXPECT_EQ(Risultati::Potenza(999.4), "1.00");
    EXPECT_EQ(Risultati::Portata(0), "");
    EXPECT_EQ(Risultati::Portata(0.0001), "");
    // Flows are multiplied by 3600: 1.25 gives "4500". Zero and 0.0001 give empty text.
    EXPECT_EQ(Risultati::Portata(1.25), "4500");
    EXPECT_EQ(Risultati::Portata(0.5), "1800");
}

// Every code with its branches: layout, captions, units and the formatted row
// of each model of the sample family QXA.
TEST_F(Selezione, EachLayoutCodeHasItsCaptionsUnitsAndRows) {
    struct Caso {
        const char* tipo;
        double pdc;
        const char* modo;
        int caso, left;
        std::vector<int> larghezze, titoli;
        std::vector<std::string> unita, valori;
    };
    // Column widths shared by several codes; per case, left is the grid's Left, titoli are string
    // IDs of the caption row, and valori are the texts after the model name.
    const std::vector<int> cinque = {1500, 2000, 2200, 2500, 1700};
    const std::vector<int> ww = {1400, 2000, 2230, 2300, 2650, 1870};
    const std::vector<Caso> casi = {
        {"AW", 0, "Raffreddamento", 1, 990, cinque, {52, 36, 37, 231, 65},
         {"", "kW", "kW", "l/h", "db(A)"}, {"10.00", "3.25", "1800", "78"}},
        {"AW", -1, "Riscaldamento", 2, 990, cinque, {52, 64, 37, 231, 65},
         {"", "kW", "kW", "l/h", "db(A)"}, {"12.50", "3.25", "2160", "78"}},
        {"WW", 0, "Raffreddamento", 3, 240, ww, {52, 36, 37, 231, 232, 65},
         {"", "kW", "kW", "l/h", "l/h", "db(A)"}, {"10.00", "3.25", "1800", "2160", "78"}},
        {"WW", 0, "Riscaldamento", 3, 240, ww, {52, 64, 37, 231, 232, 65},
         {"", "kW", "kW", "l/h", "l/h", "db(A)"}, {"12.50", "3.25", "2160", "1800", "78"}},
        {"PW", 0, "Riscaldamento", 3, 990, {1500, 2000, 2300, 2300, 2600, 1870}, {52, 64, 37, 231, 232, 65},
         {"", "kW", "kW", "l/h", "l/h", "db(A)"}, {"12.50", "3.25", "2160", "1800", "78"}},
        {"PA", 0, "Raffreddamento_Riscaldamento", 4, 340, {1400, 1900, 1800, 2200, 2550, 2500, 1800},
         {52, 36, 64, 37, 234, 233, 65}, {"", "kW", "kW", "kW", "l/h", "l/h", "db(A)"},
         {"10.00", "12.50", "3.25", "1800", "2160", "78"}},
        {"PW", 0, "Raffreddamento_ACS", 4, 340, {1400, 2000, 1800, 2300, 2600, 2600, 1800},
         {52, 36, 64, 37, 231, 235, 65}, {"", "kW", "kW", "kW", "l/h", "l/h", "db(A)"},
         {"10.00", "12.50", "3.25", "1800", "2160", "78"}},
        {"PA", 0, "ACS", 5, 990, cinque, {52, 64, 37, 235, 65}, {"", "kW", "kW", "l/h", "db(A)"},
         {"12.50", "3.25", "2160", "78"}},
        {"PW", 0, "ACS", 6, 990, {1500, 2000, 2300, 2300, 2600}, {52, 64, 37, 235, 65},
         {"", "kW", "kW", "l/h", "db(A)"}, {"12.50", "3.25", "2160", "78"}},
    };
    const std::vector<std::string> nomi = {"QXA 20", "QXA 35", "QXA 50"};
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.modo);
        // Windows are reset for each case so the grid of the previous case cannot carry over.
        Ui::AzzeraModuli();
        // The dispatcher that the code would call is replaced with the fixed-value one, so every
        // row is predictable.
        Sostituisci(Mod_main::DispatcherDelCaso(c.caso));
        Modelli(nomi);
        Esegui(c.tipo, c.pdc, 0, c.modo);
        auto& g = Griglia();
        EXPECT_EQ(ElencoModelli.CasoCalcolo, c.caso);
        EXPECT_EQ(g.Left(), c.left);
        ASSERT_EQ(g.Cols(), static_cast<int>(c.larghezze.size()));
        int somma = 0;
        for (int k = 0; k < g.Cols(); ++k) {
            EXPECT_EQ(g.ColWidth(k), c.larghezze[static_cast<size_t>(k)]);
            EXPECT_EQ(g.ColAlignment(k), k == 0 ? -1 : 4);
            somma += g.ColWidth(k);
        }
        // The grid is the column widths plus 200, and the form adds 2*left plus 100. For code 1:
        // widths sum to 9900, the grid is 10100, and the form is 1980 + 10100 + 100 = 12180.
        EXPECT_EQ(g.Width(), somma + 200);
        EXPECT_EQ(Ui::Forms("frmDettaglio").Width(), 2 * c.left + somma + 200 + 100);
        EXPECT_EQ(g.FixedRows(), 2);
        // Two fixed rows hold captions and units, then one row per model: 2 + 3 = 5.
        ASSERT_EQ(g.Rows(), 5);
        EXPECT_EQ(Riga(g, 0), Titoli(c.titoli));
        EXPECT_EQ(Riga(g, 1), c.unita);
        for (int i = 0; i < 3; ++i) {
            std::vector<std::string> atteso = {nomi[static_cast<size_t>(i)]};
            atteso.insert(atteso.end(), c.valori.begin(), c.valori.end());
            EXPECT_EQ(Riga(g, i + 2), atteso);
        }
        // After the run the cursor sits on the first model row, the progress bar is full, and the
        // pointer is back to default.
        EXPECT_EQ(g.Row(), 2);
        EXPECT_EQ(g.Col(), 0);
        EXPECT_EQ(Ui::Forms("frminput")("pgbCalcola").ValoreBarra(), 100);
        EXPECT_EQ(Ui::Finestre().MousePointer(), Ui::vbDefault);
    }
}

TEST_F(Selezione, TheSoundCaptionOfFamilyKQV) {
    Sostituisci("Mod_main.CalcolaChiller");
    Modelli({"QXA 20"});
    Esegui("AW", 0, 0, "Raffreddamento", "KQV");
    // Family KQV captions the sound column with string 229 instead of 65. The next check makes
    // sure the two texts actually differ.
    EXPECT_EQ(Griglia().TextMatrix(0, 4), Stringa(229));
    EXPECT_NE(Stringa(229), Stringa(65));
}

// Failed models: name only in commercial mode, every value on a red row in
// technical mode; a capped water drop alone never marks a model failed.
TEST_F(Selezione, FailedRowsInCommercialAndTechnicalMode) {
    // Both modes are run, with windows and errors reset each time so the first run cannot colour
    // or fill the second.
    for (int tecnico : {0, 1}) {
        SCOPED_TRACE(tecnico);
        Ui::AzzeraModuli();
        Mod_main::SvuotaErrori();
        AccessoTecnico.ModoTecnico = tecnico;
        prova_.falliti = {"QXA 35"};
        prova_.avvisi = {"QXA 20"};
        Sostituisci("Mod_main.CalcolaChiller");
        Modelli({"QXA 20", "QXA 35", "QXA 50"});
        Esegui("AW", 0, 0, "Raffreddamento");
        auto& g = Griglia();
        const std::vector<std::string> valori = {"10.00", "3.25", "1800", "78"};
        auto conValori = [&](const std::string& m) {
            std::vector<std::string> r = {m};
            r.insert(r.end(), valori.begin(), valori.end());
            return r;
        };
        EXPECT_EQ(Riga(g, 2), conValori("QXA 20"));
        const std::vector<std::string> soloNome = {"QXA 35", "", "", "", ""};
        // The failed model shows only its name in commercial mode and all its values in technical
        // mode. QXA 20, merely warned, stays an ordinary row.
        EXPECT_EQ(Riga(g, 3), tecnico ? conValori("QXA 35") : soloNome);
        EXPECT_EQ(Riga(g, 4), conValori("QXA 50"));
        for (int r = 2; r <= 4; ++r)
            for (int k = 0; k < g.Cols(); ++k)
                EXPECT_EQ(g.ColoreCella(r, k), tecnico && r == 3 ? Risultati::Rosso : -1) << r << "," << k;
    }
}

// A model missing from Macchine: its name only, in both modes, never the
// values of the model before it.
TEST_F(Selezione, AModelWithoutRecordShowsItsNameOnly) {
    for (int tecnico : {0, 1}) {
        SCOPED_TRACE(tecnico);
        Ui::AzzeraModuli();
        Mod_main::SvuotaErrori();
        AccessoTecnico.ModoTecnico = tecnico;
        Sostituisci("Mod_main.CalcolaChiller");
        prova_.chiamate = 0;
        Modelli({"QXA 20", "QXA 999"});
        Esegui("AW", 0, 0, "Raffreddamento");
        auto& g = Griglia();
        const std::vector<std::string> soloNome = {"QXA 999", "", "", "", ""};
        EXPECT_EQ(Riga(g, 3), soloNome);
        // The dispatcher runs once, for QXA 20 only: the model without a record is never rated, is
        // marked as a blocking error, and is coloured red only in technical mode.
        EXPECT_EQ(prova_.chiamate, 1);
        EXPECT_TRUE(Mod_main::ModelloConErroreBloccante("QXA 999"));
        EXPECT_EQ(g.ColoreCella(3, 0), tecnico ? Risultati::Rosso : -1);
    }
}

// No layout covers the combination: nothing is rated, the models are listed
// by name, unmarked, and the code of the run before is kept.
TEST_F(Selezione, ACombinationWithoutLayoutListsTheModelsByName) {
    // Code 3 is preset to show that the run keeps it. Both dispatchers are replaced so any call
    // would be counted. AW with both flags set has no layout in the table above.
    ElencoModelli.CasoCalcolo = 3;
    Sostituisci("Mod_main.CalcolaAcquaAcqua");
    Sostituisci("Mod_main.CalcolaChiller");
    Modelli({"QXA 20", "QXA 35"});
    Esegui("AW", -1, -1, "Raffreddamento");
    auto& g = Griglia();
    EXPECT_EQ(prova_.chiamate, 0);
    EXPECT_EQ(ElencoModelli.CasoCalcolo, 3);
    // Two fixed rows plus one name-only row per model.
    ASSERT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.FixedRows(), 2);
    EXPECT_EQ(g.TextMatrix(0, 0), Stringa(52));
    EXPECT_EQ(Riga(g, 2), (std::vector<std::string>{"QXA 20", "", "", "", ""}));
    EXPECT_EQ(g.Row(), 2);
    EXPECT_FALSE(Mod_main::VisualizzaButErrori(""));
}

// "WW" in a mode its code has no branch for: no rows, the layout of the type.
TEST_F(Selezione, ACodeWithoutBranchForTheModeLeavesTheEmptyRow) {
    Modelli({"QXA 20"});
    // WW in ACS mode has no branch: a single row with no fixed rows, but the six columns of the WW
    // layout.
    Esegui("WW", 0, 0, "ACS");
    auto& g = Griglia();
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_EQ(g.FixedRows(), 0);
    EXPECT_EQ(g.Cols(), 6);
    EXPECT_EQ(Ui::Finestre().MousePointer(), Ui::vbDefault);
}

// A dispatcher that is not built in fails each model cleanly with "006".
TEST_F(Selezione, AMissingDispatcherFailsEveryModelWithACalculationReport) {
    // With no dispatcher registered, each model fails. The query checks the second model, showing
    // that failures are logged per model with code "006" and the calling function's name.
    Mod_main::RegistraDispatcher("Mod_main.CalcolaPompaDiCalore", nullptr);
    Modelli({"QXA 20 H", "QXA 35 H"});
    Esegui("AW", -1, 0, "Riscaldamento");
    auto& g = Griglia();
    EXPECT_EQ(Riga(g, 2), (std::vector<std::string>{"QXA 20 H", "", "", "", ""}));
    auto rs = Connessioni::ApriStampa().OpenRecordset(
        "SELECT * FROM tbl_ERRORI WHERE NomeModello = ? AND CodiceErrore = '006'", {std::string("QXA 35 H")});
    ASSERT_FALSE(rs.Fine());
    EXPECT_EQ(rs.Field("NomeFunzione").AsText(), "CalcolaPompaDiCalore");
}

// A free-cooling unit whose dispatcher left no water coil fails instead of
// dividing by zero.
TEST_F(Selezione, AFreeCoolingUnitWithoutCoilsFails) {
    // The dispatcher sets a water flow but zero coils, so the model fails with a name-only
    // six-column row.
    Mod_main::RegistraDispatcher("Mod_main.CalcolaChiller", [](const std::string&) {
        RisultatiIdraulici.Portata_acqua_ev = 0.5;
        CondizioniBatteriaAcqua.Num_batterie = 0;
    });
    Modelli({"QXAF 20"});
    Esegui("AW", 0, -1, "Freecool", "QXAF");
    EXPECT_EQ(Riga(Griglia(), 2), (std::vector<std::string>{"QXAF 20", "", "", "", "", ""}));
    EXPECT_TRUE(Mod_main::ModelloConErroreBloccante("QXAF 20"));
}

// The sample free-cooling family rated for real: six columns, the coil's
// capacity and the whole water flow of the unit in the last model's row.
TEST_F(Selezione, TheSampleFreeCoolingFamily) {
    auto& f = Ui::Forms("frminput");
    // Water and air conditions are typed into the main window and the family is read, so the four
    // models are rated by the real calculation; AW with the FRC flag set in Freecool mode is code
    // 0.
    const std::pair<const char*, const char*> caselle[] = {{"txtUtTw1C", "15"}, {"txtUtTw2C", "10"},
                                                           {"txtUtGlic", "30"}, {"txtDSTsaC", "35"},
                                                           {"txtTwifc", "15"},  {"txtTaiFc", "-5"}};
    for (auto& [nome, testo] : caselle) f(nome).SetText(testo);
    SelezioneCorrente.IdFamiglia = "QXAF";
    SelezioneCorrente.Refrigerante = "R410A";
    Mod_main::LeggiFamiglia();
    Modelli({"QXAF 20", "QXAF 50", "QXAF 110", "QXAF 150"});
    Esegui("AW", 0, -1, "Freecool", "QXAF");
    auto& g = Griglia();
    ASSERT_EQ(g.Rows(), 6);
    EXPECT_EQ(ElencoModelli.CasoCalcolo, 0);
    EXPECT_EQ(Riga(g, 0), Titoli({52, 40, 36, 37, 231, 65}));
    EXPECT_EQ(Riga(g, 1), (std::vector<std::string>{"", "kW", "kW", "kW", "l/h", "db(A)"}));
    std::string ultima;
    // The last row is joined with tabs so it can be compared with the text RigaModello builds for
    // the same code, mode and model.
    for (int k = 0; k < g.Cols(); ++k) ultima += (k ? "\t" : "") + g.TextMatrix(5, k);
    EXPECT_EQ(ultima, Risultati::RigaModello(0, "Freecool", "QXAF 150"));
    // Every model is rated with no blocking error, and its first and fourth value columns are
    // filled.
    for (int r = 2; r < 6; ++r) {
        EXPECT_FALSE(Mod_main::ModelloConErroreBloccante(g.TextMatrix(r, 0))) << g.TextMatrix(r, 0);
        EXPECT_NE(g.TextMatrix(r, 1), "") << r;
        EXPECT_NE(g.TextMatrix(r, 4), "") << r;
    }
}

}  // namespace
