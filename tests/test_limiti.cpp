// The limits table LimitiTemp, the check of one value and the steps of a
// condition box that loses the focus; under the point and the comma locale.
#include <gtest/gtest.h>

#include "common/AccessoTecnico.h"
#include "common/SelezioneCorrente.h"
#include "common/controlli.h"
#include "inputs/condizioni.h"
#include "tests/front_support.h"

namespace {

using ProvaFront::Messaggio;
using ProvaFront::Mostrati;
using ProvaFront::N;

struct Riga {
    std::string campo;
    Variant minimo, massimo, predefinito, descrizione;
};

// Each call runs a fresh query, so it always shows the table as the last rebuild or UPDATE left
// it. ORDER BY rowid keeps the rows in the order they were written, which Chiavi and the index 3
// used below depend on.
std::vector<Riga> LimitiTemp() {
    auto rs = Connessioni::Dati().OpenRecordset("SELECT * FROM \"LimitiTemp\" ORDER BY rowid");
    std::vector<Riga> out;
    for (; !rs.Fine(); rs.MoveNext())
        out.push_back({rs.Field("campo").AsText(), rs.Field("minimo"), rs.Field("massimo"),
                       rs.Field("default"), rs.Field("descrizione")});
    return out;
}

// The field names in table order; compared whole against Attese, so a missing, extra or reordered
// row fails the test.
std::vector<std::string> Chiavi() {
    std::vector<std::string> k;
    for (auto& r : LimitiTemp()) k.push_back(r.campo);
    return k;
}

// The twenty keys in the order every rebuild writes them; txtUtTsaH is not among them.
const std::vector<std::string> Attese = {"Text_RH_S_Ev", "txtUTTsaC",  "txtUTUrC",  "txtUtTw1C", "txtUtTw2C",
                                         "txtUtTw1H",    "txtUtTw2H",  "txtUtGlic", "txtDSTsaC", "txtDSTsaH",
                                         "txtDSUrC",     "txtDsTw1C",  "txtDsTw2C", "txtDsTw1H", "txtDsTw2H",
                                         "txtdsGlic",    "txtDSTcond", "txtTaiFc",  "txtTwifc",  "txtFreq"};

// The row of one box: minimum, maximum, default.
std::vector<double> Valori(const std::string& campo) {
    // The match is exact and case-sensitive and takes the first row found; when no row matches the
    // result is empty, so an absent key compares equal to an empty vector.
    for (auto& r : LimitiTemp())
        if (r.campo == campo) return {r.minimo.AsDouble(), r.massimo.AsDouble(), r.predefinito.AsDouble()};
    return {};
}

class Limiti : public ::testing::Test {
  protected:
    ProvaFront::Base base_;
};

// One table serves every case: each rebuild replaces the rows, the key list stays the same, and
// only the values follow the chosen record.
TEST_F(Limiti, RebuildTakesTheRecordOfTheFamilyOrTheTechnicalOne) {
    struct Caso {
        const char* famiglia;
        int tecnico;
        std::vector<double> utTw2C;  // min, max, default of txtUtTw2C
    };
    const Caso casi[] = {
        {"", 0, {-10, 25, 7}},      // no family: the technical record
        {"TAW", 0, {-8, 18, 7}},    // the family's record
        {"TAW", 1, {-10, 25, 7}},   // technical mode: every family uses "TEC"
        {"TWW", 0, {1, 18, 7}},     // another family, another record
        {"TAWN", 0, {-10, 25, 7}},  // a family without a limit record falls back to "TEC"
    };
    for (auto& c : casi) {
        // Set before each rebuild because it decides which record is read; it carries over between
        // cases, so the case after the technical one sets it back to 0.
        AccessoTecnico.ModoTecnico = c.tecnico;
        Mod_main::CreaLimitiTemp(c.famiglia);
        EXPECT_EQ(Chiavi(), Attese) << c.famiglia;
        EXPECT_EQ(Valori("txtUtTw2C"), c.utTw2C) << c.famiglia << " " << c.tecnico;
        // Row 3 is txtUtTw1C; its description number 304 is the same whichever record filled the
        // limits.
        EXPECT_EQ(LimitiTemp()[3].descrizione.AsLong(), 304);
    }
    // No row for the user-side air temperature in heating.
    EXPECT_TRUE(Valori("txtUtTsaH").empty());
}

// A second TAW link to TEC is added after the existing one; the expected -8..18 are the values of
// the family's own record, not TEC's -10..25.
TEST_F(Limiti, RebuildUsesTheFirstLinkAndKeepsEmptyLimitsEmpty) {
    auto& db = Connessioni::Dati();
    db.AddNew("Limiti", {{"ID_Famiglia", "TAW"}, {"IDTipoLimite", "TEC"}});
    // A NULL limit in the record must reach LimitiTemp as NULL, not as 0.
    db.Execute("UPDATE \"LimitiTipo\" SET \"txtDSTcond_min\" = NULL WHERE \"IDTipoLimite\" = 'AW'");
    Mod_main::CreaLimitiTemp("TAW");
    EXPECT_EQ(Valori("txtUtTw2C"), (std::vector<double>{-8, 18, 7}));
    for (auto& r : LimitiTemp())
        if (r.campo == "txtDSTcond") {
            EXPECT_TRUE(r.minimo.IsNull());
        }
}

// The TAW rebuild fills the table first. With every LimitiTipo record deleted, the TAWN rebuild
// has no TEC record to fall back on, and the earlier TAW values -8..18 remain.
TEST_F(Limiti, WithoutAnyRecordTheTableStaysAsItWas) {
    auto& db = Connessioni::Dati();
    Mod_main::CreaLimitiTemp("TAW");
    db.Execute("DELETE FROM \"LimitiTipo\"");
    Mod_main::CreaLimitiTemp("TAWN");
    EXPECT_EQ(Valori("txtUtTw2C"), (std::vector<double>{-8, 18, 7}));
}

class ControlloCampo : public ::testing::TestWithParam<char> {
  protected:
    // The decimal separator of the run goes to base_, and the table is rebuilt for TAW before each
    // test, so txtUtTw2C allows -8..18 with default 7.
    ControlloCampo() : base_(GetParam()) { Mod_main::CreaLimitiTemp("TAW"); }
    ProvaFront::Base base_;
};

// Both limits are inclusive (18 and -8 pass). An out-of-range value returns the row's default with
// one message. The key is matched without regard to case. A key without a row keeps the value. An
// empty value stays empty with no message.
TEST_P(ControlloCampo, ValuesAreTestedAgainstTheirRow) {
    const std::string fuori = "Valore fuori dai limiti ammessi: ";
    const int excl = Ui::vbOKOnly | Ui::vbExclamation;
    struct Caso {
        const char* campo;
        std::string valore, risultato;
        std::vector<Messaggio> messaggi;
    };
    const std::vector<Caso> casi = {
        {"txtUtTw2C", "18", "18", {}},  // equal to the maximum
        {"txtUtTw2C", "-8", "-8", {}},  // equal to the minimum
        {"txtUtTw2C", N("12.5"), N("12.5"), {}},
        {"txtUtTw2C", N("18.5"), "7", {{fuori + "-8 --> 18", excl, "Valore fuori limite"}}},
        {"txtUtTw2C", "-9", "7", {{fuori + "-8 --> 18", excl, "Valore fuori limite"}}},
        {"TXTUTTW2C",
         "30",
         "7",
         {{fuori + "-8 --> 18", excl, "Valore fuori limite"}}},  // key in another case
        {"txtDsTw1C", "20", "20", {}},
        {"txtUtTsaH", "999", "999", {}},  // no row: the value stays
        {"txtUtTw2C", "", "", {}},
        {"txtUtTw2C",
         "abc",
         "7",
         {{"Valore non numerico: Temperatura dell'acqua in uscita lato utenza in raffreddamento", excl,
           "Controllo dei dati"}}},
    };
    for (auto& c : casi) {
        EXPECT_EQ(Mod_main::ControlloLimitiCampo(c.campo, c.valore), c.risultato)
            << c.campo << " " << c.valore;
        // Each case expects only its own messages, so the list is read after every call.
        EXPECT_EQ(Mostrati(), c.messaggi) << c.campo << " " << c.valore;
    }
}

TEST_P(ControlloCampo, LimitsWithDecimalsAreShownInTheRegionalFormat) {
    // Fractional limits test both the comparison (7 is below 7.5, so the default 12.5 comes back)
    // and the way the message formats the limits.
    Connessioni::Dati().Execute(
        "UPDATE \"LimitiTemp\" SET \"minimo\" = 7.5, \"massimo\" = 52.5, \"default\" = 12.5 WHERE \"campo\" "
        "= "
        "'txtUtTw1C'");
    EXPECT_EQ(Mod_main::ControlloLimitiCampo("txtUtTw1C", N("7.5")), N("7.5"));
    EXPECT_EQ(Mod_main::ControlloLimitiCampo("txtUtTw1C", "7"), N("12.5"));
    auto m = Mostrati();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].testo, "Valore fuori dai limiti ammessi: " + N("7.5") + " --> " + N("52.5"));
}

// Typing alone checks nothing; the check runs when the focus moves to another box. So each case
// focuses the box, sets the text and then focuses altro. The rows trace the reading: "12abc" gives
// 12, "1 2" gives 12, and "7.5.3" gives 7.5. A blank box becomes 0, which lies inside -8..18 and
// so stays. Text_RH_S_Ev 40 is below 50, so its default 87 replaces it.
TEST_P(ControlloCampo, LostFocusNormalisesTheNumberAndChecksIt) {
    auto& f = Ui::Forms("frminput");
    struct Caso {
        const char* casella;
        std::string digitato, mostrato;
        size_t messaggi;
    };
    const std::vector<Caso> casi = {
        {"txtUtTw2C", "12,5", N("12.5"), 0},  // a decimal comma is always read
        {"txtUtTw2C", "12.5", N("12.5"), 0},
        // A text without a number: the not-a-number message and the default.
        {"txtUtTw2C", "letters", "7", 1},    {"txtUtTw2C", "x", "7", 1},
        {"txtUtTw2C", "e5", "7", 1},         {"txtUtTw2C", " abc1", "7", 1},
        {"txtUtTw2C", "\u00e8", "7", 1},     {"txtUtTw2C", "$%", "7", 1},
        {"txtUtTw2C", "_", "7", 1},          {"txtUtTw2C", "$5", "7", 1},
        {"txtUtTw2C", "-.", "7", 1},         {"txtUtTw2C", "-", "7", 1},
        {"txtUtTw2C", "+", "7", 1},          {"txtUtTw2C", ".", "7", 1},
        {"txtUtTw2C", ",", "7", 1},          {"txtUtTw2C", " / ", "7", 1},
        {"txtUtTsaH", "abc", "0", 0},        // no row: no quantity to name, read as 0
        {"txtUtTsaH", "$%", "0", 0},
        {"txtUtTw2C", "12abc", "12", 0},     // a leading number is read
        {"txtUtTw2C", "-5$", "-5", 0},
        // A blank or emptied box: read as 0, then tested.
        {"txtUtTw2C", "", "0", 0},           {"txtUtTw2C", "  ", "0", 0},
        {"txtUtTw2C", "\t", "0", 0},
        {"txtUtTw2C", "7.5.3", N("7.5"), 0}, {"txtUtTw2C", "1 2", "12", 0},
        {"txtUtTw2C", "25", "7", 1},          // out of range: the default
        {"txtUtTsaH", "33,3", N("33.3"), 0},  // no row: normalised, never rejected
        {"Text_RH_S_Ev", "40", "87", 1},      // its own key (AW: 50..100)
        {"txtDSTcond", "60", "50", 1},        // its own key (AW: 35..55)
        {"txtDSTcond", "1e3", "50", 1},
    };
    // Checked after every case: the check changes only the box that lost the focus, never the box
    // that gained it.
    auto& altro = f("txtUTUrC");  // 50, inside its range
    for (auto& c : casi) {
        auto& box = f(c.casella);
        box.SetFocus();
        box.SetText(c.digitato);
        altro.SetFocus();
        EXPECT_EQ(box.Text(), c.mostrato) << c.casella << " " << c.digitato;
        EXPECT_EQ(Mostrati().size(), c.messaggi) << c.casella << " " << c.digitato;
        EXPECT_EQ(altro.Text(), "50");
    }
}

TEST_P(ControlloCampo, LettersWithoutANumberNameTheQuantityOnBothWindows) {
    // Both windows show the same message for the same key, naming the quantity by its description.
    for (const char* finestra : {"frminput", "frmDettaglio1"}) {
        auto& f = Ui::Forms(finestra);
        f("txtUtTw2C").SetFocus();
        f("txtUtTw2C").SetText("abc");
        f("txtUTUrC").SetFocus();
        EXPECT_EQ(f("txtUtTw2C").Text(), "7") << finestra;
        EXPECT_EQ(
            Mostrati(),
            (std::vector<Messaggio>{{"Valore non numerico: Temperatura dell'acqua in uscita lato utenza in "
                                     "raffreddamento",
                                     Ui::vbOKOnly | Ui::vbExclamation, "Controllo dei dati"}}))
            << finestra;
    }
    // The frequency box takes its default, and so does the working frequency.
    auto& f = Ui::Forms("frminput");
    // The lost-focus check reads the table as it is now, so this UPDATE decides the default that
    // "Hz" falls back to.
    Connessioni::Dati().Execute("UPDATE \"LimitiTemp\" SET \"default\" = 50 WHERE \"campo\" = 'txtFreq'");
    f("txtFreq").SetFocus();
    f("txtFreq").SetText("Hz");
    f("txtUTUrC").SetFocus();
    EXPECT_EQ(f("txtFreq").Text(), "50");
    // The fallback default also becomes the working frequency, not only the box's text.
    EXPECT_DOUBLE_EQ(SelezioneCorrente.FrequenzaLavoro, 50);
    EXPECT_EQ(Mostrati().size(), 1u);
}

TEST_P(ControlloCampo, TheFrequencyBoxSetsTheWorkingFrequencyInTheRegionalFormat) {
    auto& f = Ui::Forms("frminput");
    f("txtFreq").SetFocus();
    f("txtFreq").SetText(N("52.5"));
    f("txtUTUrC").SetFocus();
    EXPECT_EQ(f("txtFreq").Text(), N("52.5"));
    EXPECT_DOUBLE_EQ(SelezioneCorrente.FrequenzaLavoro, 52.5);
    // The detail window's frequency box sets it too, at once.
    auto& d = Ui::Forms("frmDettaglio1");
    // On the detail window the working frequency is updated as soon as its box loses the focus.
    d("txtFreq").SetFocus();
    d("txtFreq").SetText("60");
    d("txtUTUrC").SetFocus();
    EXPECT_EQ(d("txtFreq").Text(), "60");
    EXPECT_DOUBLE_EQ(SelezioneCorrente.FrequenzaLavoro, 60);
}

// Some label names differ in case from their box names (lbldSGlic and txtdsGlic, lblUtTSaC and
// txtUTTsaC); pressing the label must still focus its box.
TEST_P(ControlloCampo, ACaptionLabelMovesTheFocusIntoItsBox) {
    auto& f = Ui::Forms("frminput");
    const char* coppie[][2] = {{"lblUtTw1C", "txtUtTw1C"},      {"lblDsTw1H", "txtDsTw1H"},
                               {"lbl_S_RH_Ev", "Text_RH_S_Ev"}, {"lbldSGlic", "txtdsGlic"},
                               {"lblFreq", "txtFreq"},          {"lblUtTSaC", "txtUTTsaC"}};
    for (auto& c : coppie) {
        f(c[0]).Premi();
        EXPECT_EQ(f.ControlloAttivo(), &f(c[1])) << c[0];
    }
}

// Every ControlloCampo test runs twice, once with each separator.
INSTANTIATE_TEST_SUITE_P(Separatori, ControlloCampo, ::testing::Values('.', ','));

}  // namespace
