// The water-temperature pairs and the glycol minimum, on the windows and on
// the per-mode store; under the point and the comma locale.
#include <gtest/gtest.h>

#include "common/CondizioniBatteriaAcqua.h"
#include "common/CondizioniCalcolo.h"
#include "common/SelezioneCorrente.h"
#include "common/ValoriModo.h"
#include "common/controlli.h"
#include "inputs/condizioni.h"
#include "tests/front_support.h"

namespace {

using ProvaFront::Messaggio;
using ProvaFront::Mostrati;
using ProvaFront::N;

class Coppie : public ::testing::TestWithParam<char> {
  protected:
    Coppie() : base_(GetParam()) {}
    ProvaFront::Base base_;
};

const std::string Raff =
    "Temperature dell'acqua non coerenti in raffreddamento: sono stati ripristinati i valori predefiniti.";
const std::string Risc =
    "Temperature dell'acqua non coerenti in riscaldamento: sono stati ripristinati i valori predefiniti.";
const std::string Fc =
    "La temperatura dell'aria per il free cooling deve essere inferiore a quella dell'acqua: sono stati "
    "ripristinati i valori predefiniti.";

TEST_P(Coppie, EachWrongPairIsReportedAndResetFromItsOwnDefaults) {
    // Defaults of the AW record: user 12/7 (cooling) 40/45 (heating), source
    // 30/35 (cooling) 10/7 (heating), free cooling water 15, air -5.
    struct Caso {
        const char* modo;
        const char *a, *b;  // boxes
        std::string va, vb;
        std::string ra, rb;     // texts afterwards
        std::string messaggio;  // empty: none
    };
    const std::vector<Caso> casi = {
        {"Raffreddamento", "txtUtTw1C", "txtUtTw2C", "12", "7", "12", "7", ""},
        {"Raffreddamento", "txtUtTw1C", "txtUtTw2C", "7", "7", "12", "7",
         Raff},  // equal values break the rule
        {"Raffreddamento", "txtUtTw1C", "txtUtTw2C", N("7.5"), N("7.2"), N("7.5"), N("7.2"), ""},
        {"Raffreddamento", "txtDsTw1C", "txtDsTw2C", "40", "45", "40", "45", ""},
        {"Raffreddamento", "txtDsTw1C", "txtDsTw2C", "45", "40", "30", "35", Raff},
        {"Riscaldamento", "txtUtTw1H", "txtUtTw2H", "40", "45", "40", "45", ""},
        {"Riscaldamento", "txtUtTw1H", "txtUtTw2H", "45", "40", "40", "45", Risc},
        {"Raffreddamento_Riscaldamento", "txtUtTw1H", "txtUtTw2H", "45", "40", "40", "45", Risc},
        {"ACS", "txtUtTw1H", "txtUtTw2H", "50", "45", "45", "50", Risc},
        {"Riscaldamento", "txtDsTw1H", "txtDsTw2H", "15", "10", "15", "10", ""},
        {"Riscaldamento", "txtDsTw1H", "txtDsTw2H", "10", "15", "10", "7", Risc},
        {"Freecool", "txtTwifc", "txtTaiFc", "15", "-5", "15", "-5", ""},
        {"Freecool", "txtTwifc", "txtTaiFc", "15", "15", "15", "-5", Fc},
        {"Raffreddamento", "txtTwifc", "txtTaiFc", "15", "15", "15", "-5", Fc},
    };
    auto& f = Ui::Forms("frminput");
    for (auto& c : casi) {
        // Every other pair holds valid values.
        for (auto [a, b, va, vb] : {std::tuple{"txtUtTw1C", "txtUtTw2C", "12", "7"},
                                    {"txtDsTw1C", "txtDsTw2C", "30", "35"},
                                    {"txtUtTw1H", "txtUtTw2H", "40", "45"},
                                    {"txtDsTw1H", "txtDsTw2H", "10", "7"},
                                    {"txtTwifc", "txtTaiFc", "15", "-5"}}) {
            f(a).SetText(va);
            f(b).SetText(vb);
        }
        SelezioneCorrente.ModoFunzionamento = c.modo;
        f(c.a).SetText(c.va);
        f(c.b).SetText(c.vb);
        Mod_main::ControlloTemperatureAcqua(f, "TAW");
        EXPECT_EQ(f(c.a).Text(), c.ra) << c.modo << " " << c.a << " " << c.va << "/" << c.vb;
        EXPECT_EQ(f(c.b).Text(), c.rb) << c.modo << " " << c.a << " " << c.va << "/" << c.vb;
        std::vector<Messaggio> attesi;
        if (!c.messaggio.empty())
            attesi.push_back({c.messaggio, Ui::vbOKOnly | Ui::vbExclamation, "Controllo dei dati"});
        EXPECT_EQ(Mostrati(), attesi) << c.modo << " " << c.a << " " << c.va << "/" << c.vb;
    }
}

TEST_P(Coppie, HiddenBoxesAndFamiliesWithoutLimitsAreNotTested) {
    auto& f = Ui::Forms("frmDettaglio1");
    SelezioneCorrente.ModoFunzionamento = "Raffreddamento";
    f("txtUtTw1C").SetText("7");
    f("txtUtTw2C").SetText("9");
    f("txtUtTw2C").SetVisible(false);
    Mod_main::ControlloTemperatureAcqua(f, "TAW");
    EXPECT_EQ(f("txtUtTw1C").Text(), "7");
    EXPECT_TRUE(Mostrati().empty());
    f("txtUtTw2C").SetVisible(true);
    // Inside a hidden frame the boxes' own flags still count.
    f("frmCooling").SetVisible(false);
    Mod_main::ControlloTemperatureAcqua(f, "TAWN");
    EXPECT_TRUE(Mostrati().empty());
    Mod_main::ControlloTemperatureAcqua(f, "TAW");
    EXPECT_EQ(f("txtUtTw1C").Text(), "12");
    EXPECT_EQ(Mostrati().size(), 1u);
}

TEST_P(Coppie, ResetValuesAreRoundedHalfToEven) {
    Connessioni::Dati().Execute(
        "UPDATE \"LimitiTipo\" SET \"txtUtTw1C_def\" = 7.5, \"txtUtTw2C_def\" = 6.5 WHERE \"IDTipoLimite\" = "
        "'AW'");
    auto& f = Ui::Forms("frminput");
    SelezioneCorrente.ModoFunzionamento = "Raffreddamento";
    f("txtUtTw1C").SetText("5");
    f("txtUtTw2C").SetText("6");
    Mod_main::ControlloTemperatureAcqua(f, "TAW");
    EXPECT_EQ(f("txtUtTw1C").Text(), "8");
    EXPECT_EQ(f("txtUtTw2C").Text(), "6");
}

INSTANTIATE_TEST_SUITE_P(Separatori, Coppie, ::testing::Values('.', ','));

class Glicole : public ::testing::TestWithParam<char> {
  protected:
    Glicole() : base_(GetParam()) {}
    ProvaFront::Base base_;
    static std::string Testo(int nn) {
        return "Percentuale di glicole insufficiente per la temperatura richiesta. La percentuale \u00e8 "
               "stata "
               "portata al minimo di " +
               std::to_string(nn) + "% ";
    }
};

TEST_P(Glicole, LaddersByTypeModeAndTemperature) {
    struct Caso {
        const char* tipo;
        const char* modo;
        double ev, cn, aria;
        std::string ut, ds;  // glycol boxes before
        std::string utDopo, dsDopo;
        std::vector<int> messaggi;  // minimum of each message, in order
    };
    const std::vector<Caso> casi = {
        // water ladder edges (AW, cooling: the evaporator's leaving water)
        {"AW", "Raffreddamento", 2, 30, 0, "0", "0", "10", "0", {10}},
        {"AW", "Raffreddamento", 2.01, 30, 0, "0", "0", "0", "0", {}},
        {"AW", "Raffreddamento", -1, 30, 0, "0", "0", "15", "0", {15}},
        {"AW", "Raffreddamento", -5, 30, 0, "0", "0", "25", "0", {25}},
        {"AW", "Raffreddamento", -10, 30, 0, "0", "0", "30", "0", {30}},
        {"AW", "Raffreddamento", -15, 30, 0, "0", "0", "40", "0", {40}},
        {"AW", "Raffreddamento", -7, 30, 0, "20", "0", "25", "0", {25}},
        {"AW", "Raffreddamento", -7, 30, 0, "25", "0", "25", "0", {}},  // equal to the minimum
        {"PA", "Riscaldamento", 30, 1, 0, "0", "0", "10", "0", {10}},   // the condenser's leaving water
        // air ladder edges (free cooling, any type, user side only)
        {"AW", "Freecool", -20, -20, -1.5, "0", "0", "10", "0", {10}},
        {"AW", "Freecool", 7, 45, -1.4, "0", "0", "0", "0", {}},
        {"WW", "Freecool", 7, 45, -4, "0", "0", "15", "0", {15}},
        {"AA", "Freecool", 7, 45, -6.5, "0", "0", "20", "0", {20}},
        {"PW", "Freecool", 7, 45, -9.5, "0", "0", "25", "0", {25}},
        {"AW", "Freecool", 7, 45, -12.5, "0", "0", "30", "0", {30}},
        {"AW", "Freecool", 7, 45, -18, "0", "0", "40", "0", {40}},
        {"AW", "Freecool", 7, 45, -7, "20", "0", "20", "0", {}},
        {"AW", "Freecool", 7, 45, -5, "10", "0", "15", "0", {15}},
        // two ladders: the user side first, then the source side
        {"PW", "Raffreddamento", -3, 1, 0, "0", "0", "15", "10", {15, 10}},
        {"WW", "Riscaldamento", 1, -3, 0, "0", "0", "15", "10", {15, 10}},
        {"PA", "Raffreddamento_Riscaldamento", -3, 1, 0, "0", "0", "15", "10", {15, 10}},
        {"PW", "ACS", -3, 1, 0, "0", "0", "10", "15", {10, 15}},
        // no rule
        {"AA", "Raffreddamento", -20, -20, -20, "0", "0", "0", "0", {}},
        {"WA", "Raffreddamento", -20, -20, -20, "0", "0", "0", "0", {}},
        {"WR", "Riscaldamento", -20, -20, -20, "0", "0", "0", "0", {}},
        {"AW", "Raffreddamento_ACS", -20, -20, -20, "0", "0", "0", "0", {}},
        // the number of a box is read in the regional format
        {"AW", "Raffreddamento", -1, 30, 0, N("12.5"), "0", "15", "0", {15}},
        {"AW", "Raffreddamento", -1, 30, 0, N("15.5"), "0", N("15.5"), "0", {}},
    };
    auto& f = Ui::Forms("frminput");
    auto& d = Ui::Forms("frmDettaglio1");
    for (auto& c : casi) {
        SelezioneCorrente.TipoMacchina = c.tipo;
        SelezioneCorrente.ModoFunzionamento = c.modo;
        CondizioniCalcolo.Tw_out_ev = c.ev;
        CondizioniCalcolo.Tw_out_cn = c.cn;
        CondizioniBatteriaAcqua.Tsa_batt = c.aria;
        // Each window's check on its own boxes: the same rule.
        for (auto* w : {&f, &d}) {
            (*w)("txtUtGlic").SetText(c.ut);
            (*w)("txtdsGlic").SetText(c.ds);
            Mod_main::ControlloGlicole(*w);
            std::string ctx = std::string(c.tipo) + " " + c.modo + " " + w->Nome();
            EXPECT_EQ((*w)("txtUtGlic").Text(), c.utDopo) << ctx;
            EXPECT_EQ((*w)("txtdsGlic").Text(), c.dsDopo) << ctx;
            std::vector<Messaggio> attesi;
            for (int nn : c.messaggi) attesi.push_back({Testo(nn), Ui::vbOKOnly, ""});
            EXPECT_EQ(Mostrati(), attesi) << ctx;
        }
    }
}

// A chilled-water unit's coil takes the water at the colder temperature of
// its pair, whichever box holds it: that temperature decides the user-side
// glycol on the water ladder, as the leaving water does for a chiller.
TEST_P(Glicole, TheChilledWaterCoilsColderWaterDecidesForAChilledWaterUnit) {
    struct Caso {
        double uno, due;  // the coil's water pair as the boxes give it
        std::string ut, utDopo;
        std::vector<int> messaggi;
    };
    const Caso casi[] = {
        {-3, -8, "0", "25", {25}},   // -8 on the second box
        {-8, -3, "0", "25", {25}},   // the same pair, not yet exchanged
        {12, 7, "0", "0", {}},       // the defaults
        {7, 2, "0", "10", {10}},     // the water ladder's edge
        {7, 2.5, "0", "0", {}},
        {0, -1, "20", "20", {}},     // above the minimum of -1 (15 %)
        {0, -1, "15", "15", {}},     // equal to it
    };
    auto& d = Ui::Forms("frmDettaglio1");
    SelezioneCorrente.TipoMacchina = "WR";
    SelezioneCorrente.ModoFunzionamento = "Raffreddamento";
    CondizioniCalcolo.Tw_out_ev = 20;
    CondizioniCalcolo.Tw_out_cn = 20;
    for (const auto& c : casi) {
        CondizioniBatteriaAcqua.Tw_in_batt = c.uno;
        CondizioniBatteriaAcqua.Tw_out_batt = c.due;
        d("txtUtGlic").SetText(c.ut);
        d("txtdsGlic").SetText("0");
        Mod_main::ControlloGlicole(d);
        const std::string ctx = std::to_string(c.uno) + " / " + std::to_string(c.due);
        EXPECT_EQ(d("txtUtGlic").Text(), c.utDopo) << ctx;
        EXPECT_EQ(d("txtdsGlic").Text(), "0") << ctx;
        std::vector<Messaggio> attesi;
        for (int nn : c.messaggi) attesi.push_back({Testo(nn), Ui::vbOKOnly, ""});
        EXPECT_EQ(Mostrati(), attesi) << ctx;
    }
}

TEST_P(Glicole, OnlyTheBoxesInUseOfTheCheckedWindowAndBelowTheMinimumAreRaised) {
    // The selection run checks the main window, the detail recompute the
    // detail window: the other window's box is never looked at, so 30 % on
    // the main window asks for nothing, whatever the hidden detail box holds.
    struct Caso {
        const char* principale;
        const char* dettaglio;
        bool dettaglioVisibile;
        const char* controllata;
        const char* principaleDopo;
        const char* dettaglioDopo;
        size_t messaggi;
    };
    const Caso casi[] = {
        {"30", "0", true, "frminput", "30", "0", 0},  // a box above the minimum keeps its value
        {"30", "0", false, "frminput", "30", "0", 0},
        {"10", "30", true, "frminput", "15", "30", 1},
        {"10", "0", false, "frminput", "15", "0", 1},
        {"10", "0", true, "frmDettaglio1", "10", "15", 1},
        {"0", "30", true, "frmDettaglio1", "0", "30", 0},
        {"10", "0", false, "frmDettaglio1", "10", "0", 0},  // a hidden detail box is not looked at
    };
    auto& f = Ui::Forms("frminput");
    auto& d = Ui::Forms("frmDettaglio1");
    SelezioneCorrente.TipoMacchina = "AW";
    SelezioneCorrente.ModoFunzionamento = "Raffreddamento";
    CondizioniCalcolo.Tw_out_ev = -3;
    for (auto& c : casi) {
        f("txtUtGlic").SetText(c.principale);
        d("txtUtGlic").SetText(c.dettaglio);
        d("txtUtGlic").SetVisible(c.dettaglioVisibile);
        Mod_main::ControlloGlicole(Ui::Forms(c.controllata));
        const std::string ctx = std::string(c.controllata) + " " + c.principale + " " + c.dettaglio;
        EXPECT_EQ(f("txtUtGlic").Text(), c.principaleDopo) << ctx;
        EXPECT_EQ(d("txtUtGlic").Text(), c.dettaglioDopo) << ctx;
        EXPECT_EQ(Mostrati().size(), c.messaggi) << ctx;
    }
}

TEST_P(Glicole, StoredPercentagesAreRaisedInTheSlotOfTheirMode) {
    struct Slot {
        const char* tipo;
        std::string modo;
        float quattroTubi;
        double* slot;
        double atteso;
    };
    auto& v = ValoriModo;
    const std::vector<Slot> casi = {
        {"PA", "Raffreddamento_ACS", 0, &v.GlicoleACS, 10},  // second ladder: the hot water
        {"PA", "Raffreddamento_Riscaldamento", 0, &v.GlicoleSorgente, 10},
        {"PW", "ACS", 0, &v.GlicoleACS, 10},  // first ladder: the hot water
        {"AW", "Riscaldamento", 0, &v.GlicoleFreddo, 10},
        {"AW", "Riscaldamento", -1, &v.GlicoleCaldo, 10},  // 4-pipe: the hot circuit
        {"PA", "Raffreddamento_Riscaldamento", -1, &v.GlicoleCaldo, 10},
    };
    CondizioniCalcolo.Tw_out_ev = 7;
    CondizioniCalcolo.Tw_out_cn = 1;  // only the condenser side asks for glycol (10 %)
    for (auto& c : casi) {
        ValoriModo = {};
        SelezioneCorrente.TipoMacchina = c.tipo;
        SelezioneCorrente.FlagQuattroTubi = c.quattroTubi;
        std::string modo = c.modo;
        Mod_main::ControlloGlicoleValori(modo);
        EXPECT_EQ(*c.slot, c.atteso) << c.tipo << " " << c.modo << " " << c.quattroTubi;
        EXPECT_EQ(Mostrati().size(), 1u);
        Mod_main::ControlloGlicoleValori(modo);  // the corrected slot asks for nothing more
        EXPECT_TRUE(Mostrati().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Separatori, Glicole, ::testing::Values('.', ','));

}  // namespace
