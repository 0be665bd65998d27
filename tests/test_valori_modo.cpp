// The per-mode store and the family defaults of the main window; under the
// point and the comma locale.
#include <gtest/gtest.h>

#include <map>

#include "common/SelezioneCorrente.h"
#include "common/ValoriModo.h"
#include "common/codici.h"
#include "common/controlli.h"
#include "inputs/condizioni.h"
#include "inputs/valori_modo.h"
#include "tests/front_support.h"

namespace {

using ProvaFront::N;

// Fixture for every store test: it builds a ProvaFront::Base from the test parameter, so each test
// runs once with '.' and once with ',' as the separator.
class Memoria : public ::testing::TestWithParam<char> {
  protected:
    Memoria() : base_(GetParam()) {}
    ProvaFront::Base base_;
};

// The boxes that the store keeps for each mode (then the glycol boxes).
const std::map<std::string, std::vector<std::string>> Caselle = {
    {"Raffreddamento", {"txtUtTw1C", "txtUtTw2C", "txtDSTsaC", "txtDsTw1C", "txtDsTw2C", "txtFreq"}},
    {"Riscaldamento",
     {"txtUtTw1H", "txtUtTw2H", "txtDSTsaH", "Text_RH_S_Ev", "txtDsTw1H", "txtDsTw2H", "txtFreq"}},
    {"Freecool", {"txtUtTw1C", "txtUtTw2C", "txtDSTsaC", "txtTwifc", "txtTaiFc", "txtFreq"}},
    {"Raffreddamento_Riscaldamento", {"txtUtTw1C", "txtUtTw2C", "txtDsTw1C", "txtDsTw2C", "txtFreq"}},
    {"Raffreddamento_ACS", {"txtUtTw1C", "txtUtTw2C", "txtDsTw1C", "txtDsTw2C", "txtFreq"}},
    {"ACS", {"txtUtTw1H", "txtUtTw2H", "txtDSTsaH", "Text_RH_S_Ev", "txtDsTw1H", "txtDsTw2H", "txtFreq"}},
};

// Checks both 2-pipe (0) and 4-pipe (-1) flag values for each mode. The mode's boxes are filled
// with 1.5, 2.5, … in list order and saved from frminput. Every text box of frmDettaglio1 is then
// set to "x" and the mode is restored there, so a box the mode does not keep shows up as a
// leftover "x". For example, Raffreddamento's sixth box, txtFreq, must come back as 6.5.
TEST_P(Memoria, EveryModeRoundTripsItsBoxesAndNoOthers) {
    for (float quattro : {0.0f, -1.0f}) {
        SelezioneCorrente.FlagQuattroTubi = quattro;
        for (auto& [modo, caselle] : Caselle) {
            auto& f = Ui::Forms("frminput");
            auto& d = Ui::Forms("frmDettaglio1");
            // Clearing the store for each mode keeps a previous mode's values from passing its
            // checks.
            ValoriModo = {};
            int k = 1;
            for (auto& c : caselle) f(c).SetText(N(std::to_string(k++) + ".5"));
            f("txtUtGlic").SetText(N("20.5"));
            f("txtdsGlic").SetText("30");
            Mod_main::SalvaValoriModo(f, modo);
            // Restored into the other window, box by box.
            for (auto& p : Ui::Forms("frmDettaglio1").Controlli())
                if (p->Tipo() == Ui::TipoControllo::Testo) p->SetText("x");
            Mod_main::RipristinaValoriModo(d, modo);
            k = 1;
            for (auto& c : caselle) EXPECT_EQ(d(c).Text(), N(std::to_string(k++) + ".5")) << modo << " " << c;
            EXPECT_EQ(d("txtUtGlic").Text(), N("20.5")) << modo;
            // Freecool does not restore the source-side glycol box, so it keeps the "x"; every
            // other mode brings back the 30.
            EXPECT_EQ(d("txtdsGlic").Text(), modo == "Freecool" ? "x" : "30") << modo;
            EXPECT_EQ(d("txtUTTsaC").Text(), "x");  // boxes of no mode keep their text
            // In Freecool the source-side glycol box stands for no slot.
            if (modo == "Freecool") {
                // The store was cleared just before, so zeros here show that this save wrote
                // nothing to either slot.
                EXPECT_EQ(ValoriModo.GlicoleSorgente, 0);
                EXPECT_EQ(ValoriModo.GlicoleCaldo, 0);
            }
        }
    }
}

// Each case names the slot that the user glycol box (ut) and the source glycol box (ds) are saved
// into, by mode and pipe flag. A null ds marks a mode whose source box is not checked. For
// example, 4-pipe Raffreddamento_Riscaldamento puts 11 in GlicoleFreddo4Tubi and 22 in
// GlicoleCaldo.
TEST_P(Memoria, GlycolBoxesStandForTheSlotsOfTheModeAndVersion) {
    auto& f = Ui::Forms("frminput");
    struct Caso {
        float quattro;
        const char* modo;
        double* ut;
        double* ds;
    };
    auto& v = ValoriModo;
    const Caso casi[] = {
        {0, "Raffreddamento", &v.GlicoleFreddo, &v.GlicoleSorgente},
        {-1, "Raffreddamento", &v.GlicoleFreddo4Tubi, &v.GlicoleSorgente},
        {0, "Riscaldamento", &v.GlicoleFreddo, &v.GlicoleSorgente},
        {-1, "Riscaldamento", &v.GlicoleCaldo, &v.GlicoleSorgente},
        {0, "Freecool", &v.GlicoleFreddo, nullptr},
        {-1, "Freecool", &v.GlicoleFreddo4Tubi, nullptr},
        {0, "Raffreddamento_Riscaldamento", &v.GlicoleFreddo, &v.GlicoleSorgente},
        {-1, "Raffreddamento_Riscaldamento", &v.GlicoleFreddo4Tubi, &v.GlicoleCaldo},
        {0, "Raffreddamento_ACS", &v.GlicoleFreddo, &v.GlicoleACS},
        {-1, "Raffreddamento_ACS", &v.GlicoleFreddo4Tubi, &v.GlicoleACS},
        {0, "ACS", &v.GlicoleACS, &v.GlicoleSorgente},
        {-1, "ACS", &v.GlicoleACS, &v.GlicoleSorgente},
        {-0.5f, "Riscaldamento", &v.GlicoleFreddo, &v.GlicoleSorgente},  // only -1 is 4-pipe
    };
    // Each case starts from an empty store, so the 11 and 22 found can only come from this one
    // save.
    for (auto& c : casi) {
        ValoriModo = {};
        SelezioneCorrente.FlagQuattroTubi = c.quattro;
        f("txtUtGlic").SetText("11");
        f("txtdsGlic").SetText("22");
        Mod_main::SalvaValoriModo(f, c.modo);
        EXPECT_EQ(*c.ut, 11) << c.modo << " " << c.quattro;
        if (c.ds) {
            EXPECT_EQ(*c.ds, 22) << c.modo << " " << c.quattro;
        }
    }
}

// One chain of saves and restores over a single store that is never cleared between steps, so each
// step depends on the slots left by the ones before it.
TEST_P(Memoria, ValuesTravelBetweenModesAndWindowsThroughTheStore) {
    auto& f = Ui::Forms("frminput");
    auto& d = Ui::Forms("frmDettaglio1");
    ValoriModo = {};
    // 2-pipe: the user glycol typed in heating shows again in cooling.
    SelezioneCorrente.FlagQuattroTubi = 0;
    f("txtUtGlic").SetText("25");
    Mod_main::SalvaValoriModo(f, "Riscaldamento");
    f("txtUtGlic").SetText("0");
    // In 2-pipe, heating and cooling both keep the user glycol in GlicoleFreddo, so the 25 saved
    // in heating reappears here.
    Mod_main::RipristinaValoriModo(f, "Raffreddamento");
    EXPECT_EQ(f("txtUtGlic").Text(), "25");
    // 4-pipe: in Raffreddamento_Riscaldamento the source box shows the hot circuit of Riscaldamento.
    SelezioneCorrente.FlagQuattroTubi = -1;
    f("txtUtGlic").SetText("35");
    Mod_main::SalvaValoriModo(f, "Riscaldamento");
    // 4-pipe Riscaldamento saves the user glycol into GlicoleCaldo, which is the source box's slot
    // in 4-pipe Raffreddamento_Riscaldamento.
    Mod_main::RipristinaValoriModo(f, "Raffreddamento_Riscaldamento");
    EXPECT_EQ(f("txtdsGlic").Text(), "35");
    // "ACS": its user box is the source box of "Raffreddamento_ACS".
    d("txtdsGlic").SetText("12");
    // The 12 goes to GlicoleACS, the slot that ACS reads for its user glycol box.
    Mod_main::SalvaValoriModo(d, "Raffreddamento_ACS");
    Mod_main::RipristinaValoriModo(f, "ACS");
    EXPECT_EQ(f("txtUtGlic").Text(), "12");
    // A value stored from the detail window is what the main window shows next.
    d("txtDSTsaH").SetText(N("-2.5"));
    Mod_main::SalvaValoriModo(d, "Riscaldamento");
    Mod_main::RipristinaValoriModo(f, "Riscaldamento");
    EXPECT_EQ(f("txtDSTsaH").Text(), N("-2.5"));
    // A mode name in another case matches no record.
    f("txtUtTw1C").SetText("1");
    // The lower-case save stores nothing and the upper-case restore writes nothing, so the box
    // keeps its 1 and the record never receives it.
    Mod_main::SalvaValoriModo(f, "raffreddamento");
    Mod_main::RipristinaValoriModo(f, "RAFFREDDAMENTO");
    EXPECT_EQ(f("txtUtTw1C").Text(), "1");
    EXPECT_NE(ValoriModo.Raffreddamento.txtUtTw1C, 1);
    // A box that does not hold a number leaves its slot as it was.
    ValoriModo.Raffreddamento.txtUtTw2C = 6;
    f("txtUtTw2C").SetText("abc");
    // "abc" is not read as a number, so the 6 set above survives the save.
    Mod_main::SalvaValoriModo(f, "Raffreddamento");
    EXPECT_EQ(ValoriModo.Raffreddamento.txtUtTw2C, 6);
}

TEST_P(Memoria, DefaultsFillEveryRecordAndClearThreeGlycolSlots) {
    // Distinct starting values show which glycol slots the defaults clear (set to 5) and which
    // they keep (6 and 7).
    ValoriModo.GlicoleFreddo = ValoriModo.GlicoleSorgente = ValoriModo.GlicoleACS = 5;
    ValoriModo.GlicoleFreddo4Tubi = 6;
    ValoriModo.GlicoleCaldo = 7;
    Mod_main::CaricaDefaultModi("");  // the general defaults ("TEC")
    auto& v = ValoriModo;
    EXPECT_EQ(v.Raffreddamento.txtDsTw1C, 30);
    EXPECT_EQ(v.Riscaldamento.Text_RH_S_Ev, 87);
    EXPECT_EQ(v.Freecool.txtTaiFc, -5);
    // Goes through the name and slot pairs that MemoriaModi::Slot gives for each mode; every
    // txtFreq slot must be 50.
    for (const char* modo : Codici::Modi)
        for (auto& [nome, slot] : MemoriaModi::Slot(modo))
            if (std::string(nome) == "txtFreq") {
                EXPECT_EQ(*slot, 50) << modo;
            }
    EXPECT_EQ(v.GlicoleFreddo, 0);
    EXPECT_EQ(v.GlicoleSorgente, 0);
    EXPECT_EQ(v.GlicoleACS, 0);
    EXPECT_EQ(v.GlicoleFreddo4Tubi, 6);
    EXPECT_EQ(v.GlicoleCaldo, 7);
    Mod_main::CaricaDefaultModi("TPA");  // the PA record
    EXPECT_EQ(v.Raffreddamento_ACS.txtDsTw2C, 45);
    EXPECT_EQ(v.ACS.txtUtTw1H, 40);
    EXPECT_EQ(v.Raffreddamento.txtFreq, 50);
    // A family without a limit record leaves the store as it was.
    v.Raffreddamento.txtUtTw1C = 99;
    v.GlicoleFreddo = 3;
    Mod_main::CaricaDefaultModi("TAWN");
    EXPECT_EQ(v.Raffreddamento.txtUtTw1C, 99);
    EXPECT_EQ(v.GlicoleFreddo, 3);
    // An empty default keeps its slot.
    Connessioni::Dati().Execute(
        "UPDATE \"LimitiTipo\" SET \"txtUtTw2C_def\" = NULL WHERE \"IDTipoLimite\" = 'PA'");
    // The PA record's default for this slot is now NULL, so reloading "TPA" must leave the 4 in
    // place.
    v.Raffreddamento.txtUtTw2C = 4;
    Mod_main::CaricaDefaultModi("TPA");
    EXPECT_EQ(v.Raffreddamento.txtUtTw2C, 4);
}

// Every text box is set to "x" first, and the AW record's user glycol default is set to 12.5 in
// the database. Applying the "TAW" defaults must then give the nineteen listed values and leave
// the two boxes at the end of the map at "x". The 12.5 shows that the user glycol value is read
// from that record.
TEST_P(Memoria, FamilyDefaultsResetNineteenBoxesOfTheMainWindow) {
    auto& f = Ui::Forms("frminput");
    for (auto& p : f.Controlli())
        if (p->Tipo() == Ui::TipoControllo::Testo) p->SetText("x");
    Connessioni::Dati().Execute(
        "UPDATE \"LimitiTipo\" SET \"txtUtGlic_def\" = 12.5 WHERE \"IDTipoLimite\" = 'AW'");
    frminput::ImpostaDefaultCampi("TAW");
    const std::map<std::string, std::string> attesi = {
        {"txtUTTsaC", "27"}, {"txtUTUrC", "50"},  {"txtUtTw1C", "12"},      {"txtUtTw2C", "7"},
        {"txtDSTsaC", "35"}, {"txtDSUrC", "50"},  {"txtDsTw1C", "30"},      {"txtDsTw2C", "35"},
        {"txtUtTw1H", "40"}, {"txtUtTw2H", "45"}, {"txtDSTsaH", "7"},       {"Text_RH_S_Ev", "87"},
        {"txtDsTw1H", "10"}, {"txtDsTw2H", "7"},  {"txtUtGlic", N("12.5")}, {"txtdsGlic", "0"},
        {"txtTwifc", "15"},  {"txtTaiFc", "-5"},  {"txtFreq", "50"},        {"txtUtTsaH", "x"},
        {"txtDSTcond", "x"},  // not touched
    };
    for (auto& [box, testo] : attesi) EXPECT_EQ(f(box).Text(), testo) << box;
    f("txtUtTw1C").SetText("x");
    // "TAWN" has no limit record, so the box keeps the text it had.
    frminput::ImpostaDefaultCampi("TAWN");
    EXPECT_EQ(f("txtUtTw1C").Text(), "x");
}

// Runs every Memoria test under both separators, '.' and ','.
INSTANTIATE_TEST_SUITE_P(Separatori, Memoria, ::testing::Values('.', ','));

}  // namespace
