// The detail window's engine side on the sample models: the display masks of
// its grids, the recompute table row by row with the real dispatchers, the
// detail grid of each machine type and mode, the air-to-air grid, the
// catalogue rows of a failed model and the height fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "common/AccessoTecnico.h"
#include "common/CondizioniBatteriaAcqua.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiBatteria.h"
#include "common/DatiCompressoreComuni.h"
#include "common/DatiFamiglia.h"
#include "common/DatiLingua.h"
#include "common/DatiMacchina.h"
#include "common/PrevalenzePompe.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoCiclo.h"
#include "common/StatoForm.h"
#include "common/controlli.h"
#include "common/number_format.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "data/Mod_Math.h"
#include "data/error_log.h"
#include "data/machine_records.h"
#include "detail/dettaglio.h"
#include "detail/ricalcolo.h"
#include "print/stampa.h"
#include "probe/probe.h"
#include "spreadsheet/esportazione.h"
#include "tests/esportazione_support.h"
#include "tests/foglio_finto_support.h"
#include "tests/support.h"

namespace {

using FormatoNumeri::Maschera;

// Masks: half away from zero at the mask's last digit, the separator kept,
// no digit for a zero integer part under "#" only.
TEST(MaschereDettaglio, EveryMaskInBothSeparators) {
    struct Caso {
        double v;
        const char* maschera;
        const char* atteso;  // with a point; the comma case swaps it
    };
    const Caso casi[] = {
        {1234.5, "###0", "1235"},  {0, "###0", "0"},           {0.4, "###0", "0"},
        {2.5, "###0", "3"},        {-2.5, "###0", "-3"},       {79, "##0", "79"},
        {0, "##0", "0"},           {3.14159, "#0.00", "3.14"}, {0, "####", ""},
        {40.6, "####", "41"},      {0.4, "####", ""},          {460, "0", "460"},
        {0.125, "##0.00", "0.13"}, {2.675, "##0.00", "2.68"},  {4.04, "##.00", "4.04"},
        {0.5, "##.00", ".50"},     {12.25, "##0.0", "12.3"},   {0.25, "#0.0", "0.3"},
        {0.04, "##.0", ".0"},      {5, "##.##", "5."},         {5.126, "##.##", "5.13"},
        {0, "##.##", "."},         {-0.004, "##.##", "."},     {0.85, "##0.##", "0.85"},
        {1.5, "#0.##", "1.5"},     {7, "#0.##", "7."},         {99.996, "##0.00", "100.00"},
    };
    for (char sep : {'.', ','}) {
        FormatoNumeri::ImpostaSeparatoreDecimale(sep);
        for (const auto& c : casi) {
            std::string atteso = c.atteso;
            for (char& ch : atteso)
                if (ch == '.') ch = sep;
            EXPECT_EQ(Maschera(c.v, c.maschera), atteso) << c.v << " " << c.maschera << " sep " << sep;
        }
    }
    FormatoNumeri::ImpostaSeparatoreDecimale('.');
    EXPECT_EQ(FormatoNumeri::ArrotondaDecimali(2.5, 0), 2);
    EXPECT_EQ(FormatoNumeri::ArrotondaDecimali(40.6, 0), 41);
}

class DettaglioMotore : public ::testing::Test {
  protected:
    DettaglioMotore() {
        Ui::AzzeraModuli();
        Sonda::CaricaTestiItaliani();
        auto& d = D();
        d.Carica();
        for (const char* v : {"1", "2", "4", "8"}) d("cboDirezione").AddItem(v);
        d("cboDirezione").SetListIndex(1);
        AccessoTecnico.ModoTecnico = 0;
        Ui::FinestreDiProva().TakeEvents();
    }
    ~DettaglioMotore() override { Ui::AzzeraModuli(); }
    static Ui::Modulo& D() { return Ui::Forms("frmDettaglio1"); }
    // The selection of a family, its flags read.
    void Selezione(const char* tipo, const char* famiglia, const char* modo, double pdc = 0, double frc = 0,
                   const char* fluido = "R410A") {
        auto& s = SelezioneCorrente;
        s.TipoMacchina = tipo;
        s.IdFamiglia = famiglia;
        s.ModoFunzionamento = modo;
        s.FlagPDC = pdc;
        s.FlagFRC = frc;
        s.Refrigerante = fluido;
        Mod_main::LeggiFamiglia();
    }
    void Calcola(const char* modello) {
        SelezioneCorrente.ModelloCorrente = modello;
        frmDettaglio1::CalcolaModello();
    }
    std::vector<std::string> Colonna(int c, const char* griglia = "grdDett") {
        auto& g = D()(griglia);
        std::vector<std::string> out;
        for (int r = 0; r < g.Rows(); ++r) out.push_back(g.TextMatrix(r, c));
        return out;
    }
    // The value cell of the first row with that caption.
    std::string Valore(const std::string& didascalia) {
        auto& g = D()("grdDett");
        for (int r = 0; r < g.Rows(); ++r)
            if (g.TextMatrix(r, 0) == didascalia) return g.TextMatrix(r, 2);
        ADD_FAILURE() << "no row " << didascalia;
        return {};
    }
    // The value of the row of that caption in a table's rows (caption, unit
    // and value their last three fields); "<none>" without such a row.
    static std::string ValoreTabella(const std::vector<std::string>& righe, const std::string& didascalia) {
        for (const auto& r : righe) {
            const auto c = ProvaTabelle::Campi(r);
            if (c.size() >= 3 && c[c.size() - 3] == didascalia) return c.back();
        }
        return "<none>";
    }
    Prova::CartellaTemporanea cartella_;
    Sonda::Sonda sonda_;
};

// Every row of the recompute table: the boxes (sentinel values) land in the
// members the row names, the glycol boxes after the check, the fixed values,
// the steps before and after the dispatcher; a pair without a row reads no box.
TEST_F(DettaglioMotore, TheRecomputeTableRowByRow) {
    const std::pair<const char*, const char*> caselle[] = {
        {"txtUtTw1C", "13"},  {"txtUtTw2C", "8"},  {"txtDSTsaC", "33"},    {"txtUtTw1H", "41"},
        {"txtUtTw2H", "46"},  {"txtDSTsaH", "6"},  {"Text_RH_S_Ev", "87"}, {"txtDsTw1C", "31"},
        {"txtDsTw2C", "36"},  {"txtDsTw1H", "14"}, {"txtDsTw2H", "9"},     {"txtUtGlic", "10"},
        {"txtdsGlic", "20"},  {"txtUtTsaC", "26"}, {"txtUtUrC", "48"},     {"txtDSUrC", "45"},
        {"txtDSTcond", "47"}, {"txtTwifc", "14"},  {"txtTaiFc", "-4"}};
    struct Caso {
        const char *tipo, *famiglia, *modello, *modo;
        double pdc, frc;
        std::vector<std::pair<const char*, const char*>> attesi;  // member, value
    };
    const Caso casi[] = {
        {"AW",
         "QXA",
         "QXA 50",
         "Raffreddamento",
         0,
         0,
         {{"CondizioniCalcolo.Tw_in_ev", "13"},
          {"CondizioniCalcolo.Tw_out_ev", "8"},
          {"CondizioniCalcolo.Tsa_cn", "33"},
          {"CondizioniCalcolo.Ur_cn", "40"},
          {"CondizioniCalcolo.Glic_ev", "10"},
          {"RisultatiUnita.Pot_batt_acqua", "0"}}},
        {"AW",
         "QXA",
         "QXA 50 H",
         "Riscaldamento",
         -1,
         0,
         {{"CondizioniCalcolo.Tsa_ev", "6"},
          {"CondizioniCalcolo.Tw_in_cn", "41"},
          {"CondizioniCalcolo.Tw_out_cn", "46"},
          {"CondizioniCalcolo.Ur_ev", "87"},
          {"CondizioniCalcolo.Glic_cn", "10"}}},
        {"AW",
         "QXAF",
         "QXAF 50",
         "Freecool",
         0,
         -1,
         {{"CondizioniCalcolo.Tw_in_ev", "13"},
          {"CondizioniCalcolo.Tw_out_ev", "8"},
          {"CondizioniCalcolo.Tsa_cn", "33"},
          {"CondizioniCalcolo.Ur_cn", "40"},
          {"CondizioniCalcolo.Ur_ev", "50"},
          // the free-cooling air at -4 degC raises the glycol to 15 %
          {"CondizioniCalcolo.Glic_ev", "15"},
          {"CondizioniBatteriaAcqua.Tw_in_batt", "14"},
          {"CondizioniBatteriaAcqua.Tsa_batt", "-4"},
          {"RisultatiUnita.Pot_frig", "0"},
          {"RisultatiUnita.Pot_ass", "0"},
          {"RisultatiUnita.Corrente_compr", "0"}}},
        {"WW",
         "QWA",
         "QWA 25",
         "Raffreddamento",
         0,
         0,
         {{"CondizioniCalcolo.Tw_in_ev", "13"},
          {"CondizioniCalcolo.Tw_out_ev", "8"},
          {"CondizioniCalcolo.Tw_in_cn", "31"},
          {"CondizioniCalcolo.Tw_out_cn", "36"},
          {"CondizioniCalcolo.Glic_cn", "20"},
          {"CondizioniCalcolo.Glic_ev", "10"}}},
        {"WW",
         "QWA",
         "QWA 25 H",
         "Riscaldamento",
         -1,
         0,
         {{"CondizioniCalcolo.Tw_in_cn", "41"},
          {"CondizioniCalcolo.Tw_out_cn", "46"},
          {"CondizioniCalcolo.Tw_in_ev", "14"},
          {"CondizioniCalcolo.Tw_out_ev", "9"},
          {"CondizioniCalcolo.Glic_cn", "10"},
          {"CondizioniCalcolo.Glic_ev", "20"}}},
        {"PA",
         "QYA",
         "QYA 35",
         "Raffreddamento_Riscaldamento",
         0,
         0,
         {{"CondizioniCalcolo.Tw_in_ev", "13"},
          {"CondizioniCalcolo.Tw_out_ev", "8"},
          {"CondizioniCalcolo.Tw_in_cn", "31"},
          {"CondizioniCalcolo.Tw_out_cn", "36"},
          {"CondizioniCalcolo.Glic_ev", "10"},
          {"CondizioniCalcolo.Glic_cn", "20"}}},
        {"PA",
         "QYA",
         "QYA 35",
         "Raffreddamento_ACS",
         0,
         0,
         {{"CondizioniCalcolo.Tw_in_ev", "13"},
          {"CondizioniCalcolo.Tw_in_cn", "31"},
          {"CondizioniCalcolo.Glic_cn", "20"}}},
        {"PA",
         "QYA",
         "QYA 35",
         "Riscaldamento",
         0,
         0,
         {{"CondizioniCalcolo.Tsa_ev", "6"},
          {"CondizioniCalcolo.Tw_in_cn", "41"},
          {"CondizioniCalcolo.Tw_out_cn", "46"},
          {"CondizioniCalcolo.Glic_cn", "10"},
          {"CondizioniCalcolo.Ur_ev", "87"}}},
        {"PA",
         "QYA",
         "QYA 35",
         "ACS",
         0,
         0,
         {{"CondizioniCalcolo.Tsa_ev", "6"},
          {"CondizioniCalcolo.Tw_in_cn", "41"},
          {"CondizioniCalcolo.Tw_out_cn", "46"},
          {"CondizioniCalcolo.Glic_cn", "10"},
          {"CondizioniCalcolo.Ur_ev", "87"}}},
        {"PW",
         "QWP",
         "QWP 25",
         "ACS",
         0,
         0,
         {{"CondizioniCalcolo.Tw_in_cn", "41"},
          {"CondizioniCalcolo.Tw_out_cn", "46"},
          {"CondizioniCalcolo.Tw_in_ev", "14"},
          {"CondizioniCalcolo.Tw_out_ev", "9"},
          {"CondizioniCalcolo.Glic_ev", "20"},
          {"CondizioniCalcolo.Glic_cn", "10"}}},
        {"AA",
         "CCA",
         "CCA 25",
         "Raffreddamento",
         0,
         0,
         {{"CondizioniCalcolo.Tsa_ev", "26"},
          {"CondizioniCalcolo.Tsa_cn", "33"},
          {"CondizioniCalcolo.Ur_ev", "48"},
          {"CondizioniCalcolo.Ur_cn", "45"},
          {"CondizioniCalcolo.Tc_fissa", "47"},
          {"RisultatiIdraulici.Portata_acqua_ev", "0"},
          {"RisultatiIdraulici.DP_acqua_cn", "0"}}},
        {"WA",
         "CCW",
         "CCW 25",
         "Raffreddamento",
         0,
         0,
         {{"CondizioniCalcolo.Tsa_ev", "26"},
          {"CondizioniCalcolo.Ur_ev", "48"},
          {"CondizioniCalcolo.Tw_in_cn", "31"},
          {"CondizioniCalcolo.Tw_out_cn", "36"},
          {"CondizioniCalcolo.Glic_cn", "20"}}},
        // The coil's water enters at the lower of the two temperatures.
        {"WR",
         "CCR",
         "CCR 25",
         "Raffreddamento",
         0,
         0,
         {{"CondizioniBatteriaAcqua.Tsa_batt", "26"},
          {"CondizioniBatteriaAcqua.Ur_batt", "48"},
          {"CondizioniCalcolo.Glic_ev", "10"},
          {"CondizioniBatteriaAcqua.Tw_in_batt", "8"},
          {"CondizioniBatteriaAcqua.Tw_out_batt", "13"}}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.modo + " " + c.modello);
        for (auto& [n, v] : caselle) D()(n).SetText(v);
        Selezione(c.tipo, c.famiglia, c.modo, c.pdc, c.frc);
        ASSERT_NE(CasiCalcolo::Trova(Dettaglio::CasiDettaglio(), c.tipo, c.modo), nullptr);
        Calcola(c.modello);
        for (auto& [membro, valore] : c.attesi)
            EXPECT_EQ(sonda_.Esegui(std::string("get ") + membro), valore) << membro;
        EXPECT_EQ(Ui::Finestre().MousePointer(), Ui::vbDefault);
        EXPECT_FALSE(Ui::InputUtenteSospeso());
        // The steps after the heat-pump dispatchers and the close-control ones.
        const auto& i = RisultatiIdraulici;
        if (std::string(c.modo) == "Riscaldamento" && std::string(c.tipo) != "WW") {
            EXPECT_EQ(double(i.Portata_acqua_ev), double(i.Portata_acqua_cn));
            EXPECT_EQ(double(i.DP_acqua_ev), double(i.DP_acqua_cn));
        }
        if (std::string(c.tipo) == "WA") {
            EXPECT_EQ(double(DatiMacchina.Portata_aria_cn), double(DatiMacchina.Portata_aria_ev));
            EXPECT_EQ(double(i.Portata_acqua_ev), double(i.Portata_acqua_cn));
        }
        if (std::string(c.tipo) == "WR") {
            EXPECT_EQ(double(RisultatiUnita.Pot_frig), double(RisultatiUnita.Pot_batt_acqua));
        }
    }

    // Pairs without a row: no box is read, the last results stay.
    for (auto [tipo, modo] :
         {std::pair{"WW", "Freecool"}, std::pair{"AW", "ACS"}, std::pair{"PW", "Freecool"}}) {
        SCOPED_TRACE(std::string(tipo) + " " + modo);
        EXPECT_EQ(CasiCalcolo::Trova(Dettaglio::CasiDettaglio(), tipo, modo), nullptr);
        CondizioniCalcolo.Tw_in_ev = 99;
        RisultatiUnita.Pot_frig = 1234;
        Selezione(tipo, "QWA", modo);
        Calcola("QWA 25");
        EXPECT_EQ(double(CondizioniCalcolo.Tw_in_ev), 99);
        EXPECT_EQ(double(RisultatiUnita.Pot_frig), 1234);
        EXPECT_EQ(DatiMacchina.CodiceModello, "QWA 25");  // the record is read again
    }
}

// Every box, glycol included, is read in the regional format.
TEST_F(DettaglioMotore, BoxesAreReadInTheRegionalFormat) {
    FormatoNumeri::ImpostaSeparatoreDecimale(',');
    Selezione("AW", "QXA", "Raffreddamento");
    D()("txtUtTw1C").SetText("12,5");
    D()("txtUtTw2C").SetText("7,5");
    D()("txtUtGlic").SetText("12,5");
    Calcola("QXA 50");
    FormatoNumeri::ImpostaSeparatoreDecimale('.');
    EXPECT_EQ(double(CondizioniCalcolo.Tw_in_ev), 12.5);
    EXPECT_EQ(double(CondizioniCalcolo.Tw_out_ev), 7.5);
    EXPECT_EQ(double(CondizioniCalcolo.Glic_ev), 12.5);
}

// "Freecool" on a four-circuit unit rates the two halves of the coils through
// the same narrow waist as the probe's rate; the compressor figures are 0.
TEST_F(DettaglioMotore, FreeCoolingOfAFourCircuitUnitMatchesTheRating) {
    Selezione("AW", "QXAF", "Freecool", 0, -1);
    D()("txtTwifc").SetText("15");
    D()("txtTaiFc").SetText("-5");
    D()("txtUtGlic").SetText("20");
    Calcola("QXAF 150");
    ASSERT_EQ(double(DatiMacchina.Circuiti), 4);
    const double dettaglio = RisultatiUnita.Pot_batt_acqua;
    EXPECT_GT(dettaglio, 0);
    EXPECT_EQ(double(RisultatiUnita.Pot_frig), 0);
    EXPECT_EQ(sonda_.Esegui("rate \"QXAF 150\" \"Freecool\""), "ok");
    EXPECT_EQ(double(RisultatiUnita.Pot_batt_acqua), dettaglio);
}

// A chilled-water unit: the probe's rate, given the members as the detail
// window reads its boxes, rates what the window rates, whichever way round the
// water is typed (the coil's water enters at the lower temperature in both).
// Every figure is the same but the cooling capacity, which the window copies
// from the coil's for its grid.
TEST_F(DettaglioMotore, ChilledWaterRatedByTheProbeAsByTheWindow) {
    Selezione("WR", "CCR", "Raffreddamento");
    auto figure = [&] {
        std::string out;
        for (const char* g : {"RisultatiUnita", "StatoCiclo", "RisultatiIdraulici"}) {
            std::istringstream righe(sonda_.Esegui(std::string("dump ") + g));
            for (std::string r; std::getline(righe, r);)
                if (r.rfind("RisultatiUnita.Pot_frig=", 0) != 0) out += r + "\n";
        }
        return out;
    };
    for (auto [primo, secondo] : {std::pair{"12", "7"}, {"7", "12"}}) {
        SCOPED_TRACE(std::string(primo) + " / " + secondo);
        for (auto [n, v] : {std::pair{"txtUtTsaC", "26"},
                            {"txtUtUrC", "48"},
                            {"txtUtGlic", "0"},
                            {"txtUtTw1C", primo},
                            {"txtUtTw2C", secondo},
                            {"txtaria", "0"}})
            D()(n).SetText(v);
        Calcola("CCR 25");
        ASSERT_EQ(sonda_.Esegui("log"), "0");
        EXPECT_EQ(double(CondizioniBatteriaAcqua.Tw_in_batt), 7);
        const std::string finestra = figure();
        RisultatiUnita.Pot_batt_acqua = -1;
        for (auto [m, v] : {std::pair{"CondizioniBatteriaAcqua.Tsa_batt", "26"},
                            {"CondizioniBatteriaAcqua.Ur_batt", "48"},
                            {"CondizioniCalcolo.Glic_ev", "0"},
                            {"CondizioniBatteriaAcqua.Tw_in_batt", primo},
                            {"CondizioniBatteriaAcqua.Tw_out_batt", secondo}})
            ASSERT_EQ(sonda_.Esegui(std::string("set ") + m + " " + v), "ok");
        EXPECT_EQ(sonda_.Esegui("rate \"CCR 25\" \"Raffreddamento\""), "ok");
        EXPECT_GT(double(RisultatiUnita.Pot_batt_acqua), 0);
        EXPECT_EQ(figure(), finestra);
    }
}

// The condensation-control label shows exactly when the condensing
// temperature, as a Single, equals the family's control temperature.
TEST_F(DettaglioMotore, CondensationControlLabelOnBothSidesOfTheEquality) {
    Selezione("WW", "QWA", "Raffreddamento");
    for (auto [n, v] : {std::pair{"txtUtTw1C", "12"},
                        {"txtUtTw2C", "7"},
                        {"txtDsTw1C", "10"},
                        {"txtDsTw2C", "15"},
                        {"txtUtGlic", "0"},
                        {"txtdsGlic", "0"}})
        D()(n).SetText(v);
    Calcola("QWA 25");
    ASSERT_EQ(static_cast<float>(StatoCiclo.Tc_calc), DatiFamiglia.TempControlloCondensazione.Value());
    EXPECT_TRUE(D()("lblWarningControlloCondensazione").Visible());
    // Warmer source water: the condensing temperature stays above it.
    D()("txtDsTw1C").SetText("30");
    D()("txtDsTw2C").SetText("35");
    D()("warning").SetVisible(true);
    Calcola("QWA 25");
    EXPECT_NE(static_cast<float>(StatoCiclo.Tc_calc), DatiFamiglia.TempControlloCondensazione.Value());
    EXPECT_FALSE(D()("lblWarningControlloCondensazione").Visible());
    EXPECT_FALSE(D()("warning").Visible());
}

std::vector<std::string> S(std::initializer_list<int> numeri) {
    std::vector<std::string> out;
    for (int n : numeri) out.push_back(Stringa(n));
    return out;
}

// The rows of an air-cooled chiller in cooling: captions, units, values.
TEST_F(DettaglioMotore, GridOfAnAirCooledChillerInCooling) {
    Selezione("AW", "QXA", "Raffreddamento");
    D()("txtDistanza").SetText("10");
    Calcola("QXA 50");
    const std::string u = " " + Stringa(34);
    std::vector<std::string> attese = S({15, 36, 231, 236, 38, 53, 37, 97, 247});
    for (int n : {90, 91, 164, 165}) attese.push_back(Stringa(n) + u);
    for (auto s : S({55, 56, 57, 257})) attese.push_back(s);
    attese.push_back(Stringa(258) + " @ 10 m");
    for (auto s : S({47, 103, 39, 54, 267, 102, 21, 128, 106})) attese.push_back(s);
    EXPECT_EQ(Colonna(0), attese);
    EXPECT_EQ(Colonna(1),
              (std::vector<std::string>{"",     "kW",  "l/h", "kPa", "kW", "A", "kW", "A",     "",
                                        "kPa",  "kPa", "kPa", "kPa", "A",  "A", "A",  "db(A)", "db(A)",
                                        "m3/h", " ",   "kW",  "A",   "",   " ", " ",  "mm",    "kg"}));
    auto& g = D()("grdDett");
    EXPECT_EQ(g.TextMatrix(0, 2), "QXA 50");
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.ColAlignment(2), 4);
    EXPECT_EQ(Valore(Stringa(36)),
              Mod_Math::FormattaValore(Variant(double(Single(RisultatiUnita.Pot_frig / 1000)))));
    EXPECT_EQ(
        Valore(Stringa(231)),
        Maschera(FormatoNumeri::ArrotondaPari(Single(RisultatiIdraulici.Portata_acqua_ev * 3600)), "###0"));
    EXPECT_EQ(Valore(Stringa(55)), "41");
    EXPECT_EQ(Valore(Stringa(56)), "166");
    EXPECT_EQ(Valore(Stringa(57)), "100");  // LRAss off: the catalogue value
    EXPECT_EQ(Valore(Stringa(257)), "79");
    EXPECT_EQ(Valore(Stringa(258) + " @ 10 m"), "51");
    EXPECT_EQ(Valore(Stringa(103)), "2");
    EXPECT_EQ(Valore(Stringa(267)), "2 / 1");
    EXPECT_EQ(Valore(Stringa(21)), "R410A");
    EXPECT_EQ(Valore(Stringa(106)), "460");
    // The pump heads shown are kept in their slots.
    EXPECT_EQ(Valore(Stringa(90) + u),
              Maschera(FormatoNumeri::ArrotondaPari(PrevalenzePompe.Prev_Bp_OR), "###0"));
    EXPECT_EQ(double(PrevalenzePompe.Prevalenza), double(PrevalenzePompe.Prev_Hp_AND));
    // Every row is 240 twips high: the height fits the rows.
    EXPECT_EQ(g.Height(), 240 * g.Rows() + 100);
    // QXA 50 stores no seasonal efficiency (two compressor types); a model
    // the rating rates shows its stored figure after the EER.
    Calcola("QXA 35");
    const auto righe = Colonna(0);
    const auto eer = std::find(righe.begin(), righe.end(), Stringa(247));
    ASSERT_NE(eer, righe.end());
    ASSERT_NE(eer + 1, righe.end());
    EXPECT_EQ(*(eer + 1), Stringa(126));
    EXPECT_EQ(Valore(Stringa(126)), "3.62");
}

// The technical rows, the soft-start rule and its exceptions.
TEST_F(DettaglioMotore, TechnicalRowsAndTheSoftStartRule) {
    Selezione("AW", "QXA", "Raffreddamento");
    AccessoTecnico.ModoTecnico = 1;
    Calcola("QXA 50");
    auto righe = Colonna(0);
    ASSERT_GE(righe.size(), 2u);
    EXPECT_EQ(righe[righe.size() - 2], Stringa(41));
    EXPECT_EQ(righe.back(), Stringa(42));
    EXPECT_EQ(Valore(Stringa(41)), Maschera(StatoCiclo.Te_calc, "##.##"));
    AccessoTecnico.ModoTecnico = 0;

    DatiFamiglia.LRAss = -1;
    Calcola("QXA 50");
    EXPECT_EQ(Valore(Stringa(57)), "108");  // 0.65 x 166
    EXPECT_EQ(double(DatiMacchina.LRAs), double(Single(166 * 0.65)));
    for (const char* esclusa : {"QYACL1", "QYAF", "KQV", "WOJ"}) {
        SelezioneCorrente.IdFamiglia = esclusa;
        Calcola("QXA 50");
        auto c = Colonna(0);
        EXPECT_EQ(std::count(c.begin(), c.end(), Stringa(57)), 0) << esclusa;
        EXPECT_EQ(double(DatiMacchina.LRAs), 100) << esclusa;
    }
}

// The rows each mode adds or leaves out, on the sample models of each type.
TEST_F(DettaglioMotore, RowsOfEachTypeAndMode) {
    struct Caso {
        const char *tipo, *famiglia, *modello, *modo;
        double pdc, frc;
        std::vector<int> presenti, assenti;  // string numbers of row captions
    };
    const Caso casi[] = {
        {"AW",
         "QXA",
         "QXA 50 H",
         "Riscaldamento",
         -1,
         0,
         {64, 231, 236, 38, 53, 37, 97, 254, 47},
         {36, 247, 126}},
        {"AW",
         "QXAF",
         "QXAF 50",
         "Freecool",
         0,
         -1,
         {40, 231, 242, 47, 103, 39, 54},
         {38, 53, 37, 97, 247, 126}},
        {"WW",
         "QWA",
         "QWA 25",
         "Raffreddamento",
         0,
         0,
         {36, 231, 236, 232, 237, 37, 97, 247},
         {38, 53, 47, 126}},  // water-cooled units store no seasonal efficiency
        {"WW",
         "QWA",
         "QWA 25 H",
         "Riscaldamento",
         -1,
         0,
         {64, 231, 236, 232, 237, 37, 97, 254},
         {36, 38, 126}},
        {"PA",
         "QYA",
         "QYA 35",
         "Raffreddamento_Riscaldamento",
         0,
         0,
         {64, 36, 234, 233, 37, 97, 228, 47, 103},
         {236, 240, 38, 53, 39, 54}},
        {"PA",
         "QYA",
         "QYA 35",
         "Raffreddamento_ACS",
         0,
         0,
         {64, 36, 231, 235, 236, 240, 37, 97, 228},
         {38, 53}},
        {"PA", "QYA", "QYA 35", "ACS", 0, 0, {64, 235, 240, 38, 53, 37, 97, 254}, {36, 231}},
        {"PW",
         "QWP",
         "QWP 25",
         "Raffreddamento_Riscaldamento",
         0,
         0,
         {64, 36, 234, 239, 233, 238, 37, 97, 228},
         {38, 53}},
        {"PW", "QWP", "QWP 25", "ACS", 0, 0, {64, 235, 240, 232, 237, 37, 97, 254}, {36, 38}},
        {"WA", "CCW", "CCW 25", "Raffreddamento", 0, 0, {36, 38, 53, 37, 97, 247}, {231, 232, 126}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.modo + " " + c.modello);
        Selezione(c.tipo, c.famiglia, c.modo, c.pdc, c.frc);
        Calcola(c.modello);
        auto righe = Colonna(0);
        EXPECT_EQ(righe[0], Stringa(15));
        for (int n : c.presenti)
            EXPECT_NE(std::find(righe.begin(), righe.end(), Stringa(n)), righe.end()) << n;
        for (int n : c.assenti)
            EXPECT_EQ(std::find(righe.begin(), righe.end(), Stringa(n)), righe.end()) << n;
    }
    // The pump captions name their side: hot water in "ACS", the combined
    // names in "Raffreddamento_Riscaldamento".
    Selezione("PW", "QWP", "ACS");
    Calcola("QWP 25");
    auto righe = Colonna(0);
    EXPECT_NE(std::find(righe.begin(), righe.end(), Stringa(164) + " " + Stringa(215)), righe.end());
    EXPECT_NE(std::find(righe.begin(), righe.end(), Stringa(90) + " " + Stringa(26)), righe.end());
    Selezione("PW", "QWP", "Raffreddamento_Riscaldamento");
    Calcola("QWP 25");
    righe = Colonna(0);
    EXPECT_NE(std::find(righe.begin(), righe.end(), Stringa(90) + " " + Stringa(213)), righe.end());
    EXPECT_NE(std::find(righe.begin(), righe.end(), Stringa(91) + " " + Stringa(214)), righe.end());
}

// In "Freecool" each fill adds the coil drop to both evaporator drops once.
TEST_F(DettaglioMotore, FreeCoolingCoilDropJoinsTheEvaporatorDrops) {
    Selezione("AW", "QXAF", "Freecool", 0, -1);
    Calcola("QXAF 50");
    const double ev = RisultatiIdraulici.DP_acqua_ev, reale = RisultatiIdraulici.DP_reale_ev;
    const double scala = double(BatteriaFreecooling.TipoAletta) == 1.0 ? 1e6 : 100;
    const double aggiunta = double(RisultatiIdraulici.DP_acqua_FC) * scala;
    EXPECT_GT(aggiunta, 0);
    Mod_main::CaricaGrdDett();  // a second fill without a recompute adds it again
    EXPECT_NEAR(double(RisultatiIdraulici.DP_acqua_ev), ev + aggiunta, 1e-4 * (ev + aggiunta));
    EXPECT_NEAR(double(RisultatiIdraulici.DP_reale_ev), reale + aggiunta, 1e-4 * (reale + aggiunta));
    EXPECT_EQ(Valore(Stringa(242)),
              Maschera(FormatoNumeri::ArrotondaPari(RisultatiIdraulici.DP_acqua_ev), "###0"));
}

// The air-to-air grid: its own list and masks; the indoor air flow shown.
TEST_F(DettaglioMotore, AirToAirGrid) {
    Selezione("AA", "CCA", "Riscaldamento");
    Calcola("CCA 25");
    std::vector<std::string> attese = S({15, 64, 36});
    attese.push_back("SHR ");
    for (auto s : S({37, 38, 39, 53, 54, 55, 56, 43, 44, 47, 49, 50, 51})) attese.push_back(s);
    EXPECT_EQ(Colonna(0), attese);
    EXPECT_EQ(Colonna(1)[3], " -- ");
    EXPECT_EQ(double(DatiMacchina.Portata_aria_cn), double(DatiMacchina.Portata_aria_ev));
    EXPECT_EQ(Valore(Stringa(47)), Maschera(DatiMacchina.Portata_aria_ev, "####"));
    EXPECT_EQ(Valore(Stringa(55)), "17.6");
    EXPECT_EQ(Valore(Stringa(43)), "72");
    EXPECT_EQ(D()("grdDett").FixedRows(), 1);
}

// A model whose code begins with "K" (or "P") shows the close-control grid
// with its workbook's figures when it rates; any other model the detail grid.
TEST_F(DettaglioMotore, CloseControlCodesShowTheirOwnGrid) {
    // The workbook of the first family, in the fake engine.
    auto& motore = Prova::MotoreFintoKADC();
    Selezione("AA", "KADC", "Raffreddamento");
    StatoForm.DirezioneFlusso = "D";
    DatiLingua.LinguaColonna = "ITALIANO";
    for (auto [nome, testo] : {std::pair{"txtUtTsaC", "24"}, {"txtUtUrC", "50"}, {"txtDSTsaC", "35"}})
        D()(nome).SetText(testo);
    Calcola("KADC0025");
    EXPECT_EQ(StatoForm.FlagModelloFallito, 0);
    EXPECT_TRUE(D()("Grid_CCAC").Visible());
    EXPECT_FALSE(D()("grdDett").Visible());
    EXPECT_EQ(D()("Grid_CCAC").Rows(), 47);
    EXPECT_EQ(D()("Grid_CCAC").TextMatrix(0, 2), "KADC0025");
    EXPECT_EQ(D()("Grid_CCAC").TextMatrix(1, 2), "v3");
    // A close-control code the recompute cannot rate (no machine record):
    // its failure in the detail grid, no workbook.
    motore.Eventi.clear();
    Selezione("AW", "KQV", "Raffreddamento", -1, 0, "R407C");
    Calcola("KQV 20 H");
    EXPECT_EQ(StatoForm.FlagModelloFallito, -1);
    EXPECT_FALSE(D()("Grid_CCAC").Visible());
    EXPECT_TRUE(D()("grdDett").Visible());
    EXPECT_TRUE(motore.Eventi.empty());
    Selezione("AW", "QXA", "Raffreddamento");
    Calcola("QXA 50");
    EXPECT_FALSE(D()("Grid_CCAC").Visible());
    EXPECT_TRUE(D()("grdDett").Visible());
    MotoreFoglio::Imposta(nullptr);
}

// Values the grid cannot compute show an empty cell.
TEST_F(DettaglioMotore, ValuesThatCannotBeComputedShowNothing) {
    Selezione("AW", "QXA", "Raffreddamento");
    D()("cboDirezione").Clear();  // no directivity
    Calcola("QXA 50");
    EXPECT_EQ(Valore(Stringa(258) + " @ 10 m"), "");
    DatiMacchina.Alimentazione = "n";  // no supply: no current
    DatiCompressoreComuni.CosPhi = 0;
    Mod_main::CaricaGrdDett();
    EXPECT_EQ(Valore(Stringa(53)), "");
    EXPECT_EQ(Valore(Stringa(97)), "");
    RisultatiUnita.Pot_ass_input = 0;
    DatiMacchina.Potenza_ventilatori = 0;
    Mod_main::CaricaGrdDett();
    EXPECT_EQ(Valore(Stringa(247)), "");
}

// A chilled-water unit whose water would freeze: before its coil is rated the
// colder water of the pair (-8 °C, on the second box) asks for 25 % glycol,
// the user is told, the box is raised and the coil is rated with it.
TEST_F(DettaglioMotore, AChilledWaterUnitAtFreezingWaterTakesTheGlycolItNeeds) {
    Selezione("WR", "CCR", "Raffreddamento");
    for (auto [casella, testo] : {std::pair{"txtUtTsaC", "24"},
                                  {"txtUtUrC", "50"},
                                  {"txtUtTw1C", "-3"},
                                  {"txtUtTw2C", "-8"},
                                  {"txtUtGlic", "0"}})
        D()(casella).SetText(testo);
    D()("txtUtGlic").SetVisible(true);
    Ui::FinestreDiProva().TakeEvents();
    Calcola("CCR 25");
    std::vector<std::string> messaggi;
    for (const auto& e : Ui::FinestreDiProva().TakeEvents())
        if (e.IsMessage) messaggi.push_back(e.Msg.Testo);
    EXPECT_EQ(messaggi, std::vector<std::string>{Stringa(73) + " 25% "});
    EXPECT_EQ(D()("txtUtGlic").Text(), "25");
    EXPECT_EQ(double(CondizioniCalcolo.Glic_ev), 25);
    EXPECT_EQ(double(CondizioniBatteriaAcqua.Tw_in_batt), -8);
    // At the rating conditions nothing is asked.
    D()("txtUtTw1C").SetText("12");
    D()("txtUtTw2C").SetText("7");
    D()("txtUtGlic").SetText("0");
    Calcola("CCR 25");
    for (const auto& e : Ui::FinestreDiProva().TakeEvents()) EXPECT_FALSE(e.IsMessage) << e.Msg.Testo;
    EXPECT_EQ(double(CondizioniCalcolo.Glic_ev), 0);
}

// A unit without compressors (the chilled-water units) has neither a
// compressor current nor a refrigerant cycle: the detail grid, the report and
// the workbook leave those rows empty in one way, whatever the model rated
// before it left in the calculation state, where a unit with compressors
// shows them in all three.
TEST_F(DettaglioMotore, AUnitWithoutCompressorsShowsNoCompressorFiguresInAnyOutput) {
    AccessoTecnico.ModoTecnico = 1;  // the cycle temperatures are technical rows
    for (auto [casella, testo] : {std::pair{"txtUtTw1C", "12"},
                                  {"txtUtTw2C", "7"},
                                  {"txtDSTsaC", "35"},
                                  {"txtUtGlic", "0"},
                                  {"txtUtTsaC", "24"},
                                  {"txtUtUrC", "50"}})
        D()(casella).SetText(testo);
    struct Caso {
        const char *tipo, *famiglia, *modello;
        bool compressori;
    };
    for (const Caso& c : {Caso{"AW", "QXA", "QXA 50", true}, Caso{"WR", "CCR", "CCR 25", false}}) {
        SCOPED_TRACE(c.modello);
        Selezione(c.tipo, c.famiglia, "Raffreddamento");
        Calcola(c.modello);
        const std::string report = Stampa::TabellaDelModo(0);
        Mod_main::ScriviTOutput(report, "Raffreddamento");
        Connessioni::ApriStampaXL().Execute("DELETE FROM \"T_OUTPUT_0\"");
        Mod_main::ScriviTOutputXL("T_OUTPUT_0", c.modello, "Raffreddamento");
        // Compressor current, unit current, evaporating and condensing temperature.
        for (int n : {53, 97, 41, 42}) {
            const std::string didascalia = Stringa(n);
            const std::pair<const char*, std::string> uscite[] = {
                {"grid", Valore(didascalia)},
                {"report", ValoreTabella(ProvaTabelle::Righe(report), didascalia)},
                {"workbook", ValoreTabella(ProvaEsportazione::Righe(0), didascalia)}};
            for (const auto& [uscita, valore] : uscite) {
                EXPECT_NE(valore, "<none>") << uscita << " " << didascalia;
                EXPECT_EQ(valore.empty(), !c.compressori) << uscita << " " << didascalia << ": " << valore;
            }
        }
    }
}

// The unit's air flow of a model with a second pair of circuits (QXAF 150:
// 29,000 m3/h a pair) is the two pairs' in the detail window, the report and
// the workbook alike, whether the rating succeeded, failed in the first pair
// (the calculation state still holds one pair's air flow; in commercial mode
// the detail window shows the catalogue rows, in technical mode its grid) or
// failed after the dispatcher added the second pair's (in the free-cooling
// coils).
TEST_F(DettaglioMotore, TheUnitsAirFlowIsBothPairsWhetherTheRatingSucceedsOrFails) {
    struct Caso {
        const char* come;
        const char* modo;
        const char* aria;    // txtDSTsaC
        const char* ariaFc;  // txtTaiFc: as warm as the water (15), the coils fail
        int tecnico;
        bool fallito;
        double statoLasciato;  // what the rating leaves in DatiMacchina.Portata_aria_cn
    };
    const Caso casi[] = {
        {"rated", "Raffreddamento", "35", "-5", 0, false, 58000},
        {"failed in the first pair", "Raffreddamento", "70", "-5", 0, true, 29000},
        {"failed in the first pair, technical mode", "Raffreddamento", "70", "-5", 1, true, 29000},
        {"failed after the second pair's air flow was added", "Freecool", "35", "15", 0, true, 58000},
    };
    D().Show();  // shown: a failure in commercial mode shows the catalogue rows
    for (const auto& c : casi) {
        SCOPED_TRACE(c.come);
        AccessoTecnico.ModoTecnico = c.tecnico;
        Selezione("AW", "QXAF", c.modo, 0, -1);
        for (auto [casella, testo] : {std::pair{"txtUtTw1C", "12"},
                                      {"txtUtTw2C", "7"},
                                      {"txtUtGlic", "0"},
                                      {"txtDSTsaC", c.aria},
                                      {"txtTwifc", "15"},
                                      {"txtTaiFc", c.ariaFc}})
            D()(casella).SetText(testo);
        Calcola("QXAF 150");
        ASSERT_EQ(double(StatoForm.FlagModelloFallito) != 0, c.fallito);
        EXPECT_EQ(double(DatiMacchina.Portata_aria_cn), c.statoLasciato);
        // The catalogue rows: a capacity without a value.
        EXPECT_EQ(Valore(Stringa(c.modo == std::string("Freecool") ? 40 : 36)).empty(),
                  c.fallito && !c.tecnico);
        const std::string aria = Stringa(47);
        EXPECT_EQ(Valore(aria), "58000") << "detail window";
        const int modo = Codici::IndiceModo(c.modo);
        const std::string report = Stampa::TabellaDelModo(modo);
        Mod_main::ScriviTOutput(report, c.modo);
        EXPECT_EQ(ValoreTabella(ProvaTabelle::Righe(report), aria), "58000") << "report";
        const std::string foglio = "T_OUTPUT_" + std::to_string(modo);
        Connessioni::ApriStampaXL().Execute("DELETE FROM " + Db::QuoteIdentifier(foglio));
        Mod_main::ScriviTOutputXL(foglio, "QXAF 150", c.modo);
        EXPECT_EQ(ValoreTabella(ProvaEsportazione::Righe(modo), aria), "58000") << "workbook";
    }
    Ui::Finestre().SetMousePointer(Ui::vbDefault);
    Ui::FinestreDiProva().TakeEvents();
}

// While the print run is in progress the recompute leaves the grids alone and
// its blocking reports do not raise the detail window's flag.
TEST_F(DettaglioMotore, APrintRunLeavesTheGridsAndTheFlagAlone) {
    Selezione("AW", "QXA", "Raffreddamento");
    Calcola("QXA 50");
    D().Show();
    {
        Stampa::InCorso stampa;
        D()("txtDSTsaC").SetText("70");  // a blocking report
        Calcola("QXA 80");
        EXPECT_EQ(D()("grdDett").TextMatrix(0, 2), "QXA 50");
        EXPECT_EQ(double(StatoForm.FlagErroreDettaglio), 0);
        EXPECT_TRUE(Mod_main::ModelloConErroreBloccante("QXA 80"));
    }
    Calcola("QXA 80");
    EXPECT_EQ(D()("grdDett").TextMatrix(0, 2), "QXA 80");
    Ui::FinestreDiProva().TakeEvents();
}

// The recompute and the grids through the probe.
TEST_F(DettaglioMotore, ReachableFromTheProbe) {
    Selezione("AW", "QXA", "Raffreddamento");
    Prova::Esegui(sonda_, {{"set SelezioneCorrente.ModelloCorrente \"QXA 35\"", "ok"},
                           {"set frmDettaglio1.txtUtTw1C 12", "ok"},
                           {"call frmDettaglio1.CalcolaModello", "ok"},
                           {"get DatiMacchina.CodiceModello", "QXA 35"},
                           {"get frmDettaglio1.Grid_CCAC", "1\n\t\t"}});
    const std::string griglia = sonda_.Esegui("get frmDettaglio1.grdDett");
    EXPECT_EQ(griglia.rfind(std::to_string(D()("grdDett").Rows()) + "\n" + Stringa(15) + "\t\tQXA 35\n", 0),
              0u)
        << griglia;
    EXPECT_EQ(sonda_.Esegui("call Mod_main.CaricaDatiTecnici"), "ok");
    EXPECT_EQ(D()("grdDett").TextMatrix(1, 2), "");
}

TEST(AltezzaDettaglio, TheHeightFitStopsAfterTheDesignHeight) {
    Ui::AzzeraModuli();
    Ui::Modulo f("prova", [](Ui::Modulo& m) { m.Aggiungi(Ui::TipoControllo::Griglia, "g"); });
    f.Carica();
    auto& g = f("g");
    g.SetRows(20);
    EXPECT_EQ(Dettaglio::AltezzaAdattata(g, 7335), 4900);
    g.SetRows(40);
    EXPECT_EQ(Dettaglio::AltezzaAdattata(g, 7335), 7540);
    g.SetRows(0);
    EXPECT_EQ(Dettaglio::AltezzaAdattata(g, 7335), 100);
}

// A blocking error in commercial mode: the catalogue rows replace the grid and
// the flag is cleared; in technical mode the grid stays with the warnings
// button.
TEST_F(DettaglioMotore, CatalogueRowsOfAFailedModel) {
    Selezione("AW", "QXA", "Raffreddamento");
    auto& d = D();
    d.Show();  // shown: the error logger raises the flag
    d("txtDSTsaC").SetText("70");
    Calcola("QXA 50");
    EXPECT_EQ(double(StatoForm.FlagErroreDettaglio), 0);
    // No seasonal-efficiency row: QXA 50 stores none.
    std::vector<std::string> attese = S({15, 36, 45, 46, 37, 97,  38, 53, 90, 91,  164, 165, 55,
                                         56, 57, 43, 44, 47, 103, 39, 54, 48, 102, 21,  128, 106});
    EXPECT_EQ(Colonna(0), attese);
    auto valori = Colonna(2);
    EXPECT_EQ(valori[1], "");      // capacity: no value
    EXPECT_EQ(valori[12], "41");   // FLA, "####"
    EXPECT_EQ(valori[14], "100");  // QXA keeps its catalogue LRAs
    EXPECT_EQ(valori[16], "51");   // sound pressure at 10 m, Q 2
    EXPECT_EQ(valori[21], "0");    // no tank
    EXPECT_FALSE(d("cmdVisErrori").Visible());

    // A family outside the exceptions with the soft-start rule: 0.65 x LRA.
    SelezioneCorrente.IdFamiglia = "QXT";
    DatiFamiglia.LRAss = -1;
    Calcola("QXA 50");
    EXPECT_EQ(Colonna(2)[14], "108");

    AccessoTecnico.ModoTecnico = 1;
    Ui::Finestre().SetMousePointer(Ui::vbDefault);
    Calcola("QXA 50");
    EXPECT_EQ(Colonna(0)[1], Stringa(36));
    EXPECT_NE(Colonna(2)[1], "");
    EXPECT_TRUE(d("cmdVisErrori").Visible());
    Ui::FinestreDiProva().TakeEvents();
}

}  // namespace
