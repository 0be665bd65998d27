// The print conditions of a result table, over every machine type and mode:
// the flags each pair sets, the stored values each mode copies, the values a
// mode does not fill kept from earlier calls, the frequency only for a family
// with variable-frequency compressors.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/CondizioniStampa.h"
#include "common/SelezioneCorrente.h"
#include "common/ValoriModo.h"
#include "common/codici.h"
#include "common/registry.h"
#include "print/stampa.h"
#include "probe/probe.h"
#include "tests/support.h"

namespace {

using T = TCondizioniStampa;

// Pairs a flag's name, as the sets below spell it, with a pointer to its Integer member, so one
// loop can set and check every flag of CondizioniStampa.
struct NomeFlag {
    const char* nome;
    Integer T::*flag;
};
// Sixteen flags, each named as its member without the "Stampa" prefix; Valori below uses the same
// names, so a flag and its value share one key.
const NomeFlag Flags[] = {
    {"UtTsaC", &T::StampaUtTsaC}, {"UtTw1C", &T::StampaUtTw1C}, {"UtTw2C", &T::StampaUtTw2C},
    {"DSTsaC", &T::StampaDSTsaC}, {"DsTw1C", &T::StampaDsTw1C}, {"DsTw2C", &T::StampaDsTw2C},
    {"UtTsaH", &T::StampaUtTsaH}, {"UtTw1H", &T::StampaUtTw1H}, {"UtTw2H", &T::StampaUtTw2H},
    {"DSTsaH", &T::StampaDSTsaH}, {"DsTw1H", &T::StampaDsTw1H}, {"DsTw2H", &T::StampaDsTw2H},
    {"UtGlic", &T::StampaUtGlic}, {"dsGlic", &T::StampadsGlic}, {"Twifc", &T::StampaTwifc},
    {"TaiFc", &T::StampaTaiFc},
};

struct NomeValore {
    const char* nome;
    Double T::*valore;
};
// The same sixteen names, pointing at the Double values the flags guard.
const NomeValore Valori[] = {
    {"UtTsaC", &T::UtTsaC}, {"UtTw1C", &T::UtTw1C}, {"UtTw2C", &T::UtTw2C}, {"DSTsaC", &T::DSTsaC},
    {"DsTw1C", &T::DsTw1C}, {"DsTw2C", &T::DsTw2C}, {"UtTsaH", &T::UtTsaH}, {"UtTw1H", &T::UtTw1H},
    {"UtTw2H", &T::UtTw2H}, {"DSTsaH", &T::DSTsaH}, {"DsTw1H", &T::DsTw1H}, {"DsTw2H", &T::DsTw2H},
    {"UtGlic", &T::UtGlic}, {"dsGlic", &T::dsGlic}, {"Twifc", &T::Twifc},   {"TaiFc", &T::TaiFc},
};

// Air-source sets hold DSTsaC or DSTsaH; water-source sets hold the two Ds water temperatures and
// dsGlic in its place.
const std::set<std::string> AriaC = {"UtTw1C", "UtTw2C", "DSTsaC", "UtGlic"};
const std::set<std::string> AcquaC = {"UtTw1C", "UtTw2C", "DsTw1C", "DsTw2C", "UtGlic", "dsGlic"};
const std::set<std::string> AriaH = {"UtTw1H", "UtTw2H", "DSTsaH", "UtGlic"};
const std::set<std::string> AcquaH = {"UtTw1H", "UtTw2H", "DsTw1H", "DsTw2H", "UtGlic", "dsGlic"};

// The flags set for each mode and type; every pair not listed sets none.
const std::map<std::pair<std::string, std::string>, std::set<std::string>> FlagAttesi = {
    {{"Raffreddamento", "AW"}, AriaC},
    {{"Raffreddamento", "PA"}, AriaC},
    {{"Raffreddamento", "WW"}, AcquaC},
    {{"Raffreddamento", "PW"}, AcquaC},
    {{"Riscaldamento", "AW"}, AriaH},
    {{"Riscaldamento", "PA"}, AriaH},
    {{"Riscaldamento", "WW"}, AcquaH},
    {{"Riscaldamento", "PW"}, AcquaH},
    {{"Freecool", "AW"}, {"UtTw1C", "UtTw2C", "DSTsaC", "UtGlic", "Twifc", "TaiFc"}},
    {{"Raffreddamento_Riscaldamento", "PA"}, AcquaC},
    {{"Raffreddamento_Riscaldamento", "PW"}, AcquaC},
    {{"Raffreddamento_ACS", "PA"}, AcquaC},
    {{"Raffreddamento_ACS", "PW"}, AcquaC},
    {{"ACS", "PA"}, AriaH},
    {{"ACS", "PW"}, AcquaH},
};

// Sentinels: slot k of mode m holds 100 m + k; glycols 11 .. 15; the
// frequency of mode m 40 + m.
void RiempiMemoria() {
    auto& v = ValoriModo;
    auto& r = v.Raffreddamento;
    // Heating's fourth slot is Text_RH_S_Ev (104), which no expected value names, so the copied
    // DsTw1H must be 105, not 104.
    r.txtUtTw1C = 1, r.txtUtTw2C = 2, r.txtDSTsaC = 3, r.txtDsTw1C = 4, r.txtDsTw2C = 5, r.txtFreq = 40;
    auto& h = v.Riscaldamento;
    h.txtUtTw1H = 101, h.txtUtTw2H = 102, h.txtDSTsaH = 103, h.Text_RH_S_Ev = 104, h.txtDsTw1H = 105,
    h.txtDsTw2H = 106, h.txtFreq = 41;
    auto& f = v.Freecool;
    f.txtUtTw1C = 201, f.txtUtTw2C = 202, f.txtDSTsaC = 203, f.txtTwifc = 204, f.txtTaiFc = 205, f.txtFreq = 42;
    auto& rr = v.Raffreddamento_Riscaldamento;
    rr.txtUtTw1C = 301, rr.txtUtTw2C = 302, rr.txtDsTw1C = 303, rr.txtDsTw2C = 304, rr.txtFreq = 43;
    auto& ra = v.Raffreddamento_ACS;
    ra.txtUtTw1C = 401, ra.txtUtTw2C = 402, ra.txtDsTw1C = 403, ra.txtDsTw2C = 404, ra.txtFreq = 44;
    auto& a = v.ACS;
    a.txtUtTw1H = 501, a.txtUtTw2H = 502, a.txtDSTsaH = 503, a.Text_RH_S_Ev = 504, a.txtDsTw1H = 505,
    a.txtDsTw2H = 506, a.txtFreq = 45;
    // Five distinct glycols show which store each mode copies: a 4-pipe Raffreddamento expects
    // UtGlic 12 from GlicoleFreddo4Tubi and dsGlic 14 from GlicoleSorgente.
    v.GlicoleFreddo = 11, v.GlicoleFreddo4Tubi = 12, v.GlicoleCaldo = 13, v.GlicoleSorgente = 14, v.GlicoleACS = 15;
}

// The values each mode copies (2-pipe, then the 4-pipe glycols); -1 = kept.
struct ValoriAttesi {
    std::map<std::string, double> valori;
    // ut2 and ds2 are the expected UtGlic and dsGlic for 2-pipe, ut4 and ds4 for 4-pipe; a
    // negative one means the field keeps its -7 sentinel.
    double ut2, ds2, ut4, ds4;
};
// Needs an entry for every word of Codici::Modi: the first test looks modes up with at(), which
// throws on a missing one.
const std::map<std::string, ValoriAttesi> Copiati = {
    {"Raffreddamento", {{{"UtTw1C", 1}, {"UtTw2C", 2}, {"DSTsaC", 3}, {"DsTw1C", 4}, {"DsTw2C", 5}}, 11, 14, 12, 14}},
    {"Riscaldamento",
     {{{"UtTw1H", 101}, {"UtTw2H", 102}, {"DSTsaH", 103}, {"DsTw1H", 105}, {"DsTw2H", 106}}, 11, 14, 13, 14}},
    {"Freecool", {{{"UtTw1C", 201}, {"UtTw2C", 202}, {"DSTsaC", 203}, {"Twifc", 204}, {"TaiFc", 205}}, 11, -1, 12, -1}},
    {"Raffreddamento_Riscaldamento",
     {{{"UtTw1C", 301}, {"UtTw2C", 302}, {"DsTw1C", 303}, {"DsTw2C", 304}}, 11, 14, 12, 13}},
    {"Raffreddamento_ACS", {{{"UtTw1C", 401}, {"UtTw2C", 402}, {"DsTw1C", 403}, {"DsTw2C", 404}}, 11, 15, 12, 15}},
    {"ACS",
     {{{"UtTw1H", 501}, {"UtTw2H", 502}, {"DSTsaH", 503}, {"DsTw1H", 505}, {"DsTw2H", 506}}, 15, 14, 15, 14}},
};

class CondizioniDiStampa : public ::testing::Test {
  protected:
    void SetUp() override {
        // Reset first, then fill, so every test starts from the same globals and sentinels;
        // TearDown resets again so later tests do not see them.
        Stato::Azzera();
        RiempiMemoria();
    }
    void TearDown() override { Stato::Azzera(); }
};

TEST_F(CondizioniDiStampa, EveryTypeAndModeSetsItsFlagsAndCopiesItsModesValues) {
    // 0 runs the 2-pipe case, -1 the 4-pipe one; any nonzero value selects ut4 and ds4.
    for (double quattro : {0.0, -1.0}) {
        // Every type is tried, including those absent from FlagAttesi, which must leave all flags
        // at 0.
        for (const char* tipo : Codici::TipiMacchina) {
            for (const char* modo : Codici::Modi) {
                SCOPED_TRACE(std::string(tipo) + " " + modo + (quattro ? " 4-pipe" : ""));
                SelezioneCorrente.FlagQuattroTubi = quattro;
                // Every flag and value starts at a sentinel.
                for (auto& f : Flags) CondizioniStampa.*f.flag = -1;
                // -7 marks a value the call left alone; flags start at -1 so a cleared flag reads
                // 0.
                for (auto& v : Valori) CondizioniStampa.*v.valore = -7;
                Mod_main::ImpostaDatiStampa(tipo, modo);
                // The key is mode first, then type, as FlagAttesi is built.
                auto it = FlagAttesi.find({modo, tipo});
                for (auto& f : Flags) {
                    bool atteso = it != FlagAttesi.end() && it->second.count(f.nome);
                    // A listed flag must read -1 and every other one 0, so the call has to clear
                    // each flag outside the pair's set.
                    EXPECT_EQ(CondizioniStampa.*f.flag, atteso ? -1 : 0) << f.nome;
                }
                const auto& c = Copiati.at(modo);
                for (auto& v : Valori) {
                    std::string n = v.nome;
                    double atteso = -7;
                    if (c.valori.count(n)) atteso = c.valori.at(n);
                    // UtGlic is expected for every mode, from ut2 or ut4; none of them is
                    // negative.
                    if (n == "UtGlic") atteso = quattro ? c.ut4 : c.ut2;
                    // Freecool's ds2 and ds4 are -1, so its dsGlic stays at -7 in both cases.
                    if (n == "dsGlic") atteso = (quattro ? c.ds4 : c.ds2) < 0 ? -7 : (quattro ? c.ds4 : c.ds2);
                    EXPECT_EQ(CondizioniStampa.*v.valore, atteso) << n;
                }
            }
        }
    }
}

// Cooling, then heating, on the same type: the cooling values 1, 3 and 5 stay, while the cooling
// flags go to 0 and the heating flag to -1.
TEST_F(CondizioniDiStampa, ValuesOfOtherModesAreKeptWithTheirFlagsCleared) {
    Mod_main::ImpostaDatiStampa("AW", "Raffreddamento");
    Mod_main::ImpostaDatiStampa("AW", "Riscaldamento");
    const auto& c = CondizioniStampa;
    EXPECT_EQ(c.UtTw1C, 1);
    EXPECT_EQ(c.DSTsaC, 3);
    EXPECT_EQ(c.DsTw2C, 5);
    EXPECT_EQ(c.StampaUtTw1C, 0);
    EXPECT_EQ(c.StampaDSTsaC, 0);
    EXPECT_EQ(c.StampaUtTw1H, -1);
    // A text that is no mode word clears the flags and copies nothing.
    Mod_main::ImpostaDatiStampa("AW", "raffreddamento");
    // The mode words are compared with case, so lowercase "raffreddamento" counts as no mode:
    // every flag reads 0 and values from both earlier calls stay.
    for (auto& f : Flags) EXPECT_EQ(c.*f.flag, 0) << f.nome;
    EXPECT_EQ(c.UtTw1H, 101);
    EXPECT_EQ(c.UtTw1C, 1);
}

TEST_F(CondizioniDiStampa, FrequencyOnlyForVariableFrequencyFamilies) {
    auto& c = CondizioniStampa;
    // With FlagInverter 0, Freecool leaves Freq at its sentinel 99 and does not set FlagInverter.
    c.Freq = 99;
    c.FlagInverter = 0;
    Mod_main::ImpostaDatiStampa("AW", "Freecool");
    EXPECT_EQ(c.Freq, 99);
    EXPECT_EQ(c.FlagInverter, 0);
    c.FlagInverter = -1;
    // With FlagInverter -1, mode m copies its txtFreq, 40 + m; this holds only while Codici::Modi
    // lists the modes in the order RiempiMemoria fills them.
    for (int m = 0; m < Codici::NumModi; ++m) {
        Mod_main::ImpostaDatiStampaXL("PW", Codici::Modi[m]);
        EXPECT_EQ(c.Freq, 40 + m) << Codici::Modi[m];
        EXPECT_EQ(c.FlagInverter, -1);
    }
    // A text that is no mode word leaves Freq at 45, the value copied last in the loop (ACS).
    Mod_main::ImpostaDatiStampa("PW", "nessuno");
    EXPECT_EQ(c.Freq, 45);
}

TEST_F(CondizioniDiStampa, ReachableThroughTheProbe) {
    Sonda::Sonda s;
    // PW in ACS sets StampaDsTw1H, as in AcquaH, and UtGlic comes from GlicoleACS. AA, absent from
    // FlagAttesi, clears that flag again. ImpostaCondizioniStampa reads the form's boxes as
    // numbers, so the text "13" becomes 13.
    Prova::Esegui(s, {{"set ValoriModo.ACS.txtUtTw1H 47.5", "ok"},
                      {"set ValoriModo.GlicoleACS 12.5", "ok"},
                      {"call Mod_main.ImpostaDatiStampa \"PW\" \"ACS\"", "ok"},
                      {"get CondizioniStampa.StampaDsTw1H", "-1"},
                      {"get CondizioniStampa.UtTw1H", "47.5"},
                      {"get CondizioniStampa.UtGlic", "12.5"},
                      {"call Mod_main.ImpostaDatiStampaXL \"AA\" \"ACS\"", "ok"},
                      {"get CondizioniStampa.StampaDsTw1H", "0"},
                      {"set frminput.txtUtTw1C \"13\"", "ok"},
                      {"set frminput.txtUtGlic \"20\"", "ok"},
                      {"call Stampa.ImpostaCondizioniStampa \"WR\" \"Raffreddamento\" \"frminput\"", "ok"},
                      {"get CondizioniStampa.UtTw1C", "13"},
                      {"get CondizioniStampa.UtGlic", "20"}});
}

}  // namespace
