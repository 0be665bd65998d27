// The fields shown by machine type, version and mode, and the supply-frequency
// range; under the point and the comma locale.
#include <gtest/gtest.h>

#include "common/SelezioneCorrente.h"
#include "common/controlli.h"
#include "inputs/condizioni.h"
#include "spreadsheet/esportazione.h"
#include "tests/front_support.h"

namespace {

using ProvaFront::Messaggio;
using ProvaFront::Mostrati;
using ProvaFront::N;

class Visibilita : public ::testing::Test {
  protected:
    Visibilita() {
        auto& f = Ui::Forms("frminput");
        // The options only select here: their handlers belong to the selection chain.
        for (const char* g : {"optTipoMac", "optTipoVer", "optModo"})
            for (int i = 0; i < f.Conta(g); ++i) f(g, i).Click = nullptr;
    }
    void Scegli(int tipo, int versione, int modo) {
        auto& f = Ui::Forms("frminput");
        f("optTipoMac", tipo).SetValue(true);
        f("optTipoVer", versione).SetValue(true);
        f("optModo", modo).SetValue(true);
        mic1::VisualizzaCampi(f);
    }
    ProvaFront::Base base_;
};

TEST_F(Visibilita, TheRowOfTheCombinationDecidesBoxesLabelsAndFrames) {
    auto& f = Ui::Forms("frminput");
    struct Caso {
        int tipo, versione, modo;
        std::vector<const char*> visibili, nascosti;
    };
    const Caso casi[] = {
        {0,
         0,
         0,
         {"frmCooling", "txtUtTw1C", "lblUtTw1C", "txtUtTw2C", "txtDSTsaC", "lblDSTsaC", "txtUtGlic"},
         {"frmHeating", "txtUTTsaC", "lblUTTsaC", "txtDsTw1C", "lblDsTw1C", "txtDsTw2C", "txtdsGlic",
          "lbldsGlic", "frmFreecooling"}},
        {0,
         2,
         1,
         {"frmHeating", "frmSorRisc", "txtDSTsaH", "Text_RH_S_Ev", "txtUtTw1H"},
         {"frmCooling", "txtDsTw1H", "lblDsTw1H", "txtUtTsaH"}},
        {0,
         1,
         2,
         {"frmCooling", "frmFreecooling", "txtTwifc", "lblTwifc", "txtTaiFc", "lblTaiFc"},
         {"frmHeating"}},
        {1,
         0,
         0,
         {"txtDsTw1C", "lblDsTw1C", "txtDsTw2C", "txtdsGlic", "lbldsGlic"},
         {"txtDSTsaC", "lblDSTsaC"}},
        {6,
         0,
         5,
         {"frmHeating", "txtDsTw1H", "txtUtTw1H", "txtdsGlic"},
         {"txtDSTsaH", "Text_RH_S_Ev", "frmCooling"}},
    };
    for (auto& c : casi) {
        Scegli(c.tipo, c.versione, c.modo);
        std::string ctx = std::to_string(c.tipo) + std::to_string(c.versione) + std::to_string(c.modo);
        for (auto* n : c.visibili) EXPECT_TRUE(f(n).Visible()) << ctx << " " << n;
        for (auto* n : c.nascosti) EXPECT_FALSE(f(n).Visible()) << ctx << " " << n;
    }
}

TEST_F(Visibilita, ControlsThatNoColumnNamesKeepTheirState) {
    auto& f = Ui::Forms("frminput");
    // The frames' title labels and the options' labels follow no column.
    f("lblfrmSorRisc").SetVisible(false);
    Scegli(0, 2, 1);
    EXPECT_TRUE(f("Text_RH_S_Ev").Visible());
    EXPECT_FALSE(f("lblfrmSorRisc").Visible());
    // A combination without a row leaves the window as it is.
    f("txtUtTw1H").SetVisible(false);
    Scegli(0, 2, 3);
    EXPECT_FALSE(f("txtUtTw1H").Visible());
}

// The humidity label of the heating source side, whose name the label rule
// does not make, is shown and hidden with its box: on the water source of
// water-to-water and multi-purpose units in heating and hot water it does not
// stand alone.
TEST_F(Visibilita, TheHumidityLabelOfTheHeatingSourceFollowsItsBox) {
    auto& f = Ui::Forms("frminput");
    struct Caso {
        int tipo, versione, modo;
        bool mostrata;
    } casi[] = {{0, 2, 1, true}, {1, 2, 1, false}, {6, 6, 5, false}, {5, 6, 5, true}, {6, 6, 1, false}};
    for (const auto& c : casi) {
        f("lbl_S_RH_Ev").SetVisible(!c.mostrata);
        Scegli(c.tipo, c.versione, c.modo);
        std::string ctx = std::to_string(c.tipo) + std::to_string(c.versione) + std::to_string(c.modo);
        EXPECT_EQ(f("Text_RH_S_Ev").Visible(), c.mostrata) << ctx;
        EXPECT_EQ(f("lbl_S_RH_Ev").Visible(), c.mostrata) << ctx;
    }
}

TEST_F(Visibilita, AHiddenFrameHidesItsBoxesWhateverTheirOwnFlags) {
    auto& f = Ui::Forms("frminput");
    f.Show();
    Scegli(1, 0, 0);
    EXPECT_TRUE(f("txtDsTw1C").Mostrato());
    // A row that hides the cooling frames but sets the box visible.
    Connessioni::Dati().Execute("UPDATE \"Vis_Campi\" SET \"txtDsTw1C\" = -1 WHERE \"Chiave\" = '101'");
    Scegli(1, 0, 1);
    EXPECT_TRUE(f("txtDsTw1C").Visible());
    EXPECT_FALSE(f("txtDsTw1C").Mostrato());
}

TEST_F(Visibilita, AGroupWithoutSelectionShortensTheKey) {
    auto& f = Ui::Forms("frminput");
    f("optTipoVer", 0).SetValue(true);
    f("optModo", 0).SetValue(true);
    f("frmCooling").SetVisible(false);
    mic1::VisualizzaCampi(f);  // key "00": no row
    EXPECT_FALSE(f("frmCooling").Visible());
}

class Frequenza : public ::testing::TestWithParam<char> {
  protected:
    Frequenza() : base_(GetParam()) { Mod_main::CreaLimitiTemp("TAWH"); }
    std::vector<double> RigaFrequenza() {
        auto rs = Connessioni::Dati().OpenRecordset(
            "SELECT \"minimo\", \"massimo\", \"default\" FROM \"LimitiTemp\" WHERE \"campo\" = 'txtFreq'");
        return {rs.Field("minimo").AsDouble(), rs.Field("massimo").AsDouble(),
                rs.Field("default").AsDouble()};
    }
    ProvaFront::Base base_;
};

TEST_P(Frequenza, TheFamilyRangeSpansItsVariableSpeedCompressors) {
    auto r = Condizioni::RangeFamiglia("TAWH");
    EXPECT_TRUE(r.Variabile);
    EXPECT_EQ(double(r.Minimo), 25);  // the empty minimum of CVN does not pin it to 0
    EXPECT_EQ(double(r.Massimo), 120);
    SelezioneCorrente.IdFamiglia = "TAWH";
    Mod_main::AggiornaLimitiFrequenza();
    EXPECT_EQ(RigaFrequenza(), (std::vector<double>{25, 120, 120}));
    // A family without a variable-speed compressor writes nothing.
    EXPECT_FALSE(Condizioni::RangeFamiglia("TAW").Variabile);
    SelezioneCorrente.IdFamiglia = "TAW";
    Mod_main::AggiornaLimitiFrequenza();
    EXPECT_EQ(RigaFrequenza(), (std::vector<double>{25, 120, 120}));
    // Limits with decimals reach the table as numbers in every locale.
    Connessioni::Dati().Execute(
        "UPDATE \"Compressori\" SET \"Freq_Min\" = 22.5, \"Freq_Max\" = 130.5 WHERE \"ID_Compr\" = 'CV2'");
    SelezioneCorrente.IdFamiglia = "TAWH";
    Mod_main::AggiornaLimitiFrequenza();
    EXPECT_EQ(RigaFrequenza(), (std::vector<double>{22.5, 130.5, 130.5}));
    // The field check then accepts the family range.
    EXPECT_EQ(Mod_main::ControlloLimitiCampo("txtFreq", N("130.5")), N("130.5"));
    EXPECT_EQ(Mod_main::ControlloLimitiCampo("txtFreq", "131"), N("130.5"));
}

TEST_P(Frequenza, AModelIsComputedInsideTheRangeOfItsFirstCompressor) {
    const std::string titolo = "TAWH 10";
    auto sopra = [](const std::string& m, const char* f) {
        return Messaggio{"Il modello " + m + " funziona alla frequenza massima di " + N(f) + " Hz",
                         Ui::vbOKOnly | Ui::vbInformation, m};
    };
    auto sotto = [](const std::string& m, const char* f) {
        return Messaggio{"Il modello " + m + " funziona alla frequenza minima di " + N(f) + " Hz",
                         Ui::vbOKOnly | Ui::vbExclamation, m};
    };
    auto& dettaglio = Ui::Forms("frmDettaglio1");
    auto& excel = Ui::Forms("frmDettaglio")("cmdExcel");
    struct Caso {
        const char* modello;
        double richiesta;
        const char* contesto;  // "", "dettaglio", "excel"
        double risultato;
        std::vector<Messaggio> messaggi;
    };
    const std::vector<Caso> casi = {
        {"TAWH 10", 50, "", 50, {}},
        {"TAWH 10", 90, "", 90, {}},
        {"TAWH 10", 30, "", 30, {}},
        {"TAWH 10", 100, "", 90, {sopra(titolo, "90")}},
        {"TAWH 10", 100, "dettaglio", 90, {}},
        {"TAWH 10", 100, "excel", 90, {}},
        {"TAWH 10", 20, "", 30, {sotto(titolo, "30")}},
        {"TAWH 10", 20, "dettaglio", 30, {sotto(titolo, "30")}},
        {"TAWH 10", 20, "excel", 30, {sotto(titolo, "30")}},
        {"TAWH 30", 10, "", 10, {}},      // no minimum: nothing below
        {"TAW 10", 50, "", -1, {}},       // fixed speed
        {"NESSUNO", 47.5, "", 47.5, {}},  // a model missing from the tables: as requested
    };
    for (auto& c : casi) {
        std::string contesto = c.contesto;
        if (contesto == "dettaglio") dettaglio.Show();
        std::function<void()> premi = [&] {
            EXPECT_EQ(Mod_main::ControlloFrequenza(c.modello, c.richiesta), c.risultato)
                << c.modello << " " << c.richiesta;
        };
        if (contesto == "excel") {
            // The export runs while its button is down.
            excel.Click = [&premi] {
                Esportazione::InCorso inCorso;
                premi();
            };
            excel.SetVisible(true);
            excel.Premi();
            excel.Click = nullptr;
        } else {
            premi();
        }
        dettaglio.Hide();
        EXPECT_EQ(Mostrati(), c.messaggi) << c.modello << " " << c.richiesta << " " << contesto;
    }
}

INSTANTIATE_TEST_SUITE_P(Separatori, Frequenza, ::testing::Values('.', ','));

}  // namespace
