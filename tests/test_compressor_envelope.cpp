// The envelope check of a solved point: each segment, each edge, and what it
// reports (warnings list entry, then the log row).
#include <gtest/gtest.h>

#include <vector>

#include "common/AccessoTecnico.h"
#include "common/SelezioneCorrente.h"
#include "common/windows_interface.h"
#include "data/compressore.h"
#include "data/connessioni.h"
#include "probe/probe.h"
#include "tests/strings_support.h"
#include "tests/support.h"

namespace {

// Envelope: Te from -15 to 15; up to Te 0 the upper condensing limit rises
// from 50 to 65 and the lower one is 20; from Te 0 on only the upper limit 65.
void InserisciCompressore() {
    // Tc_1 only bounds the first segment from below, while Tc_2 and Tc_3 are the ends of the
    // sloping upper limit, as the cases in kCasi check edge by edge.
    Connessioni::Dati().AddNew("Compressori", {{"ID_Compr", "ENV-1"},
                                               {"Tev_1", -15.0},
                                               {"Tev_2", 0.0},
                                               {"Tev_3", 15.0},
                                               {"Tc_1", 20.0},
                                               {"Tc_2", 50.0},
                                               {"Tc_3", 65.0}});
}

// Collects the logged error codes in insertion order (rowid), so a case compares both which codes
// were written and their sequence; an empty log gives an empty vector.
std::vector<std::string> Codici() {
    std::vector<std::string> out;
    auto rs = Connessioni::ApriStampa().OpenRecordset("SELECT CodiceErrore FROM tbl_ERRORI ORDER BY rowid");
    for (; !rs.Fine(); rs.MoveNext()) out.push_back(rs.Field("CodiceErrore").AsText());
    return out;
}

// One point of the envelope: the temperatures passed to CONTROLLO_CP, the codes expected in the
// log, and the reason printed when the case fails.
struct Caso {
    double te, tc;
    std::vector<std::string> codici;
    const char* perche;
};

// Worked edge: at Te -7.5, halfway from Tev_1 -15 to Tev_2 0, the limit is 50 + 0.5 x (65 - 50) =
// 57.5, so 57.4 passes and 57.6 logs 003; at Te -0.01 it is 64.99. A Te outside -15..15 logs 002
// alone whatever the Tc.
const Caso kCasi[] = {
    {-20, 40, {"002"}, "te below Tev_1: 002 only"},
    {-15.01, 80, {"002"}, "te just below Tev_1, tc far above: 002 only"},
    {16, 70, {"002"}, "te above Tev_3: 002 only"},
    {-15, 50, {}, "at Tev_1 the upper limit is Tc_2"},
    {-15, 50.01, {"003"}, "above Tc_2 at Tev_1"},
    {-15, 20, {}, "on the lower limit Tc_1"},
    {-15, 19.99, {"003"}, "below Tc_1 on the first segment"},
    {-7.5, 57.4, {}, "under the sloping limit (57.5 at Te -7.5)"},
    {-7.5, 57.6, {"003"}, "over the sloping limit"},
    {-0.01, 64.98, {}, "just below Tev_2 the limit approaches Tc_3"},
    {-0.01, 64.995, {"003"}, "just below Tev_2, over the limit line"},
    {0, 65, {}, "from Tev_2 the limit is Tc_3"},
    {0, 65.01, {"003"}, "above Tc_3 at Tev_2"},
    {10, 10, {}, "no lower limit on the second segment"},
    {15, 65, {}, "on Tev_3 and Tc_3"},
    {15, 66, {"003"}, "above Tc_3 at Tev_3"},
    {15.01, 66, {"002"}, "just above Tev_3: 002 only"},
};

// Lets gtest print a failing parameter as its temperatures and reason rather than as raw bytes.
void PrintTo(const Caso& c, std::ostream* os) {
    *os << "Te " << c.te << " Tc " << c.tc << ": " << c.perche;
}

class Inviluppo : public ::testing::TestWithParam<Caso> {};

TEST_P(Inviluppo, LogsTheCodesOfTheSegment) {
    const Caso& c = GetParam();
    Prova::CartellaTemporanea cartella;
    Prova::StringheDiProva();
    InserisciCompressore();
    SelezioneCorrente.IdFamiglia = "QXA";
    SelezioneCorrente.ModelloCorrente = "QXA 50";
    // One call per case; the warnings list must gain exactly one item for each code written to the
    // log.
    Mod_main::CONTROLLO_CP("ENV-1", c.te, c.tc);
    EXPECT_EQ(Codici(), c.codici) << c.perche;
    EXPECT_EQ(Ui::Finestre().ListItems("frmDettaglio.lstErrore").size(), c.codici.size()) << c.perche;
}

// Names each instance C plus its index in kCasi, so a failing name points straight to its row.
INSTANTIATE_TEST_SUITE_P(Casi, Inviluppo, ::testing::ValuesIn(kCasi),
                         [](const ::testing::TestParamInfo<Caso>& i) {
                             return "C" + std::to_string(i.index);
                         });

TEST(Inviluppo, AddsEntry60BeforeEachRowAndDescribesTheCode) {
    Prova::CartellaTemporanea cartella;
    Prova::StringheDiProva();
    InserisciCompressore();
    SelezioneCorrente.IdFamiglia = "QXA";
    SelezioneCorrente.ModelloCorrente = "QXA 50";
    Mod_main::CONTROLLO_CP("ENV-1", -20.0, 40.0);
    Mod_main::CONTROLLO_CP("env-1", 5.0, 70.0);  // keys compare without regard to case
    auto ev = Ui::FinestreDiProva().TakeEvents();
    ASSERT_EQ(ev.size(), 2u);  // commercial mode: items only, no boxes
    for (auto& e : ev) {
        EXPECT_FALSE(e.IsMessage);
        EXPECT_EQ(e.Control, "frmDettaglio.lstErrore");
        // Both calls log different codes, 002 then 003, yet each list item is the same S60 entry;
        // only the Descrizione column tells the two apart.
        EXPECT_EQ(e.Item, "S60");
    }
    auto rs = Connessioni::ApriStampa().OpenRecordset("SELECT * FROM tbl_ERRORI ORDER BY rowid");
    ASSERT_EQ(rs.RecordCount(), 2u);
    EXPECT_EQ(rs.Field("NomeFunzione").AsText(), "CONTROLLO_CP");
    EXPECT_EQ(rs.Field("NomeFamiglia").AsText(), "QXA");
    EXPECT_EQ(rs.Field("NomeModello").AsText(), "QXA 50");
    EXPECT_EQ(rs.Field("Descrizione").AsText(), "S274-S248");
    rs.MoveNext();
    EXPECT_EQ(rs.Field("CodiceErrore").AsText(), "003");
    EXPECT_EQ(rs.Field("Descrizione").AsText(), "S274-S249");
}

// With ModoTecnico set, the list item comes first and then a message box whose text is the log
// description and whose title joins the model and the function name.
TEST(Inviluppo, TechnicalModeShowsTheWarningAfterTheListItem) {
    Prova::CartellaTemporanea cartella;
    Prova::StringheDiProva();
    InserisciCompressore();
    AccessoTecnico.ModoTecnico = 1;
    SelezioneCorrente.ModelloCorrente = "QXA 50";
    Mod_main::CONTROLLO_CP("ENV-1", 5.0, 70.0);
    auto ev = Ui::FinestreDiProva().TakeEvents();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_FALSE(ev[0].IsMessage);
    ASSERT_TRUE(ev[1].IsMessage);
    EXPECT_EQ(ev[1].Msg.Testo, "S274-S249");
    EXPECT_EQ(ev[1].Msg.Stile, 48);
    EXPECT_EQ(ev[1].Msg.Titolo, "QXA 50-CONTROLLO_CP");
}

// With no row for the id, a single 006 row naming it is logged and no list item is added, so no
// envelope code appears.
TEST(Inviluppo, MissingCompressorEndsTheCalculation) {
    Prova::CartellaTemporanea cartella;
    Prova::StringheDiProva();
    SelezioneCorrente.ModelloCorrente = "QXA 50";
    Mod_main::CONTROLLO_CP("NESSUNO", 5.0, 40.0);
    auto rs = Connessioni::ApriStampa().OpenRecordset("SELECT * FROM tbl_ERRORI");
    ASSERT_EQ(rs.RecordCount(), 1u);
    EXPECT_EQ(rs.Field("NomeFunzione").AsText(), "CONTROLLO_CP");
    EXPECT_EQ(rs.Field("CodiceErrore").AsText(), "006");
    EXPECT_EQ(rs.Field("Descrizione").AsText(), "S900-Errore lettura compressoreNESSUNO");
    EXPECT_TRUE(Ui::Finestre().ListItems("frmDettaglio.lstErrore").empty());
}

}  // namespace

// The same check driven by probe commands: set the cycle temperatures, call with them, then read
// the list back as its count followed by the items, and the head of the tab-separated log.
TEST(Inviluppo, ThroughTheProbe) {
    Prova::CartellaTemporanea cartella;
    Prova::StringheDiProva();
    InserisciCompressore();
    Sonda::Sonda s;
    EXPECT_EQ(s.Esegui("set StatoCiclo.Te_calc 5"), "ok");
    EXPECT_EQ(s.Esegui("set StatoCiclo.Tc_calc 70"), "ok");
    EXPECT_EQ(s.Esegui("call Mod_main.CONTROLLO_CP \"ENV-1\" StatoCiclo.Te_calc StatoCiclo.Tc_calc"), "ok");
    EXPECT_EQ(s.Esegui("get frmDettaglio.lstErrore"), "1\nS60");
    EXPECT_EQ(s.Esegui("log").substr(0, 20), "1\nCONTROLLO_CP\t\t\t003");
}

// SCR-20 comes from the sample database rather than InserisciCompressore; two points inside leave
// the log empty, and Te -15 falls outside its envelope, logging 002 only.
TEST(Inviluppo, SampleChillerCompressor) {
    Prova::CartellaTemporanea cartella;
    Prova::StringheDiProva();
    Mod_main::CONTROLLO_CP("SCR-20", 5.0, 50.0);   // the rating point is inside
    Mod_main::CONTROLLO_CP("SCR-20", 12.5, 60.0);  // the solvers' corner is inside
    EXPECT_TRUE(Codici().empty());
    Mod_main::CONTROLLO_CP("SCR-20", -15.0, 40.0);
    EXPECT_EQ(Codici(), std::vector<std::string>{"002"});
}
