// The six languages: the string table holds every number the program uses in
// every language, and a language choice re-captions the windows, sets the
// help file and the settings value.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "common/DatiLingua.h"
#include "common/SelezioneCorrente.h"
#include "common/codici.h"
#include "common/controlli.h"
#include "common/program_folder.h"
#include "data/connessioni.h"
#include "shell/shell.h"
#include "tests/front_support.h"

namespace {

namespace fs = std::filesystem;

const char* const Colonne[] = {"ITALIANO", "INGLESE", "FRANCESE", "TEDESCO", "SPAGNOLO", "RUSSO"};

// The text of string n in a column, as the table holds it; "<none>" when
// the table has no row n.
std::string Testo(int n, const std::string& colonna) {
    auto rs = Connessioni::Dati().OpenRecordset("SELECT * FROM \"Lingue\" WHERE \"ID_Stringa\" = ?", {n});
    if (rs.Fine()) return "<none>";
    return rs.Field(colonna).AsText();
}

// The numbers the sources pass to Stringa(n).
std::set<int> NumeriNeiSorgenti() {
    fs::path radice = fs::path(VANTIX_TEST_DATA).parent_path().parent_path();
    std::set<int> out;
    const std::regex chiamata(R"(\bStringa\((\d+)\))");
    for (const char* cartella : {"common", "data", "components", "solvers", "inputs", "selection", "shell",
                                 "detail", "print", "spreadsheet", "probe"}) {
        if (!fs::exists(radice / cartella)) continue;
        for (auto& e : fs::recursive_directory_iterator(radice / cartella)) {
            auto ext = e.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(e.path());
            std::string testo((std::istreambuf_iterator<char>(in)), {});
            for (std::sregex_iterator i(testo.begin(), testo.end(), chiamata), fine; i != fine; ++i)
                out.insert(std::stoi((*i)[1]));
        }
    }
    return out;
}

// The numbers that the detail window, its viewers, the report and the
// workbooks read as captions, row titles and headings.
const std::set<int> NumeriDettaglioStampa = {
    8,   9,   11,  12,  14,  15,  19,  21,  22,  26,  27,  28,  29,  30,  33,  34,  36,  37,  38,  39,  40,
    41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  58,  59,  63,  64,
    65,  68,  69,  70,  71,  74,  75,  76,  77,  78,  79,  80,  81,  85,  86,  89,  90,  91,  93,  94,  95,
    96,  97,  98,  100, 101, 102, 103, 104, 105, 106, 126, 127, 128, 164, 165, 213, 214, 215, 217, 225, 228,
    229, 231, 232, 233, 234, 235, 236, 237, 238, 239, 240, 242, 246, 247, 250, 251, 252, 253, 254, 257, 258,
    259, 260, 263, 264, 265, 266, 267, 268, 269, 270, 271, 272, 273, 279, 290, 291, 292};

struct Fine : Ui::GestoreFinestre {
    void Termina(int) override {}
};

class Lingue : public ::testing::Test {
  protected:
    Lingue() {
        Ui::ImpostaGestore(&fine_);
        Ui::Forms("frminput").Show();
    }
    ~Lingue() override { Ui::ImpostaGestore(nullptr); }
    ProvaFront::Base base_;
    Fine fine_;
};

TEST_F(Lingue, EveryNumberTheProgramUsesHasATextInEveryLanguage) {
    std::set<int> numeri = NumeriNeiSorgenti();
    // The captions of the language load, frame titles of every mode and the
    // captions of every machine type included.
    for (const char* modo : {"Raffreddamento", "Riscaldamento", "Freecool", "Raffreddamento_Riscaldamento",
                             "Raffreddamento_ACS", "ACS"}) {
        SelezioneCorrente.ModoFunzionamento = modo;
        for (const char* tipo : Codici::TipiMacchina) {
            SelezioneCorrente.TipoMacchina = tipo;
            mic1::CaricaLingua();
        }
    }
    auto didascalie = mic1::NumeriDidascalie();
    EXPECT_GT(didascalie.size(), 60u);
    numeri.insert(didascalie.begin(), didascalie.end());
    numeri.insert(NumeriDettaglioStampa.begin(), NumeriDettaglioStampa.end());
    EXPECT_TRUE(numeri.count(72) && numeri.count(220) && numeri.count(60));  // from the sources
    for (int n : numeri)
        for (const char* c : Colonne) EXPECT_NE(Testo(n, c), "") << "string " << n << " in " << c;
}

TEST_F(Lingue, EveryRowIsTranslatedAndTheRussianIsCyrillic) {
    // Rows 950 and 951 are the test families' descriptions, not the program's.
    auto rs = Connessioni::Dati().OpenRecordset(
        "SELECT * FROM \"Lingue\" WHERE \"ID_Stringa\" NOT IN (950, 951) ORDER BY \"ID_Stringa\"");
    int righe = 0;
    const std::set<std::string> sigle = {"ESEER", "EER", "COP", "TER"};
    for (; !rs.Fine(); rs.MoveNext(), ++righe) {
        int n = static_cast<int>(rs.Field("ID_Stringa").AsLong());
        for (const char* c : Colonne) EXPECT_NE(rs.Field(c).AsText(), "") << n << " " << c;
        std::string russo = rs.Field("RUSSO").AsText();
        if (sigle.count(russo)) continue;
        // Cyrillic letters are two bytes in UTF-8 starting with 0xD0 or 0xD1.
        bool cirillico = russo.find('\xD0') != std::string::npos || russo.find('\xD1') != std::string::npos;
        EXPECT_TRUE(cirillico) << n << " " << russo;
        // An Italian text that is not a name or an acronym is translated.
        if (rs.Field("ITALIANO").AsText().size() > 12) {
            EXPECT_NE(rs.Field("ITALIANO").AsText(), rs.Field("INGLESE").AsText()) << n;
        }
    }
    EXPECT_GT(righe, 180);
}

// A chilled-water unit rates its water pair the other way round from a
// chiller (the first box holds the water leaving its coil): on both windows,
// in every language, the boxes of that type say so.
TEST_F(Lingue, AChilledWaterUnitsBoxesSayHowItUsesItsWaterPair) {
    auto& f = Ui::Forms("frminput");
    auto& d = Ui::Forms("frmDettaglio1");
    for (int lingua = 0; lingua < 6; ++lingua) {
        f("cboLingue").SceltaUtente(lingua);
        const char* colonna = Colonne[lingua];
        EXPECT_NE(Testo(540, colonna), Testo(28, colonna)) << colonna;
        for (Codici::Tipo t : {Codici::Tipo::AW, Codici::Tipo::WR, Codici::Tipo::WA}) {
            const char* tipo = Codici::Codice(t);
            SelezioneCorrente.TipoMacchina = tipo;
            mic1::CaricaLingua();
            const int atteso = t == Codici::Tipo::WR ? 540 : 28;
            EXPECT_EQ(f("lblUtTw1C").Caption(), Testo(atteso, colonna) + " (\u00b0C)") << colonna << " " << tipo;
            EXPECT_EQ(d("lblUtTw1C").Caption(), Testo(atteso, colonna) + " (\u00b0C)") << colonna << " " << tipo;
            // The other water pairs keep their caption.
            EXPECT_EQ(d("lblUtTw1H").Caption(), Testo(28, colonna) + " (\u00b0C)") << colonna << " " << tipo;
        }
    }
}

struct Caso {
    int indice;
    const char* colonna;
    const char* guida;
    const char* ini;
};

TEST_F(Lingue, AChoiceReCaptionsTheEightWindowsAndSetsTheHelpFileAndTheSettingsValue) {
    auto& f = Ui::Forms("frminput");
    const Caso casi[] = {{1, "INGLESE", "chiller30.html", " 1"}, {2, "FRANCESE", "chiller50.html", " 2"},
                         {3, "TEDESCO", "chiller70.html", " 3"}, {4, "SPAGNOLO", "chiller90.html", " 4"},
                         {5, "RUSSO", "chiller110.html", " 5"},  {0, "ITALIANO", "chiller10.html", " 0"}};
    for (auto& c : casi) {
        f("cboLingue").SceltaUtente(c.indice);
        SCOPED_TRACE(c.colonna);
        EXPECT_EQ(DatiLingua.LinguaColonna, c.colonna);
        auto T = [&](int n) { return Testo(n, c.colonna); };
        // One caption of each window, by string number.
        EXPECT_EQ(f.Caption(), T(60) + " 0.8.8C");
        EXPECT_EQ(f("cmdCalcola").Caption(), T(6));
        EXPECT_EQ(f("lbloptTipoVer", 2).Caption(), T(18));
        EXPECT_EQ(f("lblUtTw1C").Caption(), T(28) + " (\u00b0C)");
        EXPECT_EQ(f("lblFreq").Caption(), T(217) + " (Hz)");
        EXPECT_EQ(Ui::Forms("frmDettaglio").Caption(), T(61));
        EXPECT_EQ(Ui::Forms("frmDettaglio")("cmdVisErrori").Caption(), T(89));
        EXPECT_EQ(Ui::Forms("frmDettaglio1")("lblselmod").Caption(), T(15));
        EXPECT_EQ(Ui::Forms("frmDettaglio1")("lblDistanza").Caption(), T(9) + " (m)");
        EXPECT_EQ(Ui::Forms("frmcondensatore")("Label2").Caption(), T(84));
        EXPECT_EQ(Ui::Forms("frmsonoro1")("lbltitolo").Caption(), T(87));
        EXPECT_EQ(Ui::Forms("frmErrori").Caption(), T(89));
        EXPECT_EQ(Ui::Forms("Info")("Text1").Text(), T(151) + " " + T(241));
        EXPECT_EQ(Ui::Forms("frmDatiStampa")("lblCliente").Caption(), T(94));
        // Help file and settings file.
        EXPECT_EQ(DatiLingua.FileGuida, Cartella::File(c.guida));
        std::ifstream ini(mic1::FileIni());
        std::string testo((std::istreambuf_iterator<char>(ini)), {});
        EXPECT_EQ(testo, std::string("[Common]\nMulti=") + c.ini + "\n");
        // Fonts: Arial, with the character set of the language.
        EXPECT_EQ(f("cmdCalcola").Font().Nome, "Arial");
        EXPECT_EQ(f("cmdCalcola").Font().Charset, c.indice == 5 ? 204 : 0);
        EXPECT_EQ(Ui::Forms("frmDatiStampa")("cmdStampa").Font().Charset, c.indice == 5 ? 204 : 0);
    }
}

TEST_F(Lingue, RussianCaptionsAreCyrillicAndFrameTitlesFollowTheMode) {
    auto& f = Ui::Forms("frminput");
    f("cboLingue").SceltaUtente(5);
    EXPECT_EQ(f("cmdCalcola").Caption(), "\u0420\u0430\u0441\u0441\u0447\u0438\u0442\u0430\u0442\u044c");
    EXPECT_EQ(f("lbloptModo", 0).Caption(), "\u041e\u0445\u043b\u0430\u0436\u0434\u0435\u043d\u0438\u0435");
    // The conversions keep the text.
    std::string testo = f("lblfrmutenza").Caption();
    EXPECT_EQ(mic1::ConvertiPerStampa(mic1::ConvertiPerVideo(testo, "RUSSO"), "RUSSO"), testo);
    EXPECT_EQ(mic1::ConvertiPerVideo(testo, "RUSSO"), testo);
    struct Titoli {
        const char* modo;
        int utenza, sorgente;
    };
    for (auto& t : {Titoli{"Raffreddamento", 34, 26}, Titoli{"Freecool", 34, 26},
                    Titoli{"Raffreddamento_Riscaldamento", 213, 214}, Titoli{"Raffreddamento_ACS", 34, 215},
                    Titoli{"ACS", 215, 26}}) {
        SelezioneCorrente.ModoFunzionamento = t.modo;
        mic1::CaricaLingua();
        for (const char* w : {"frminput", "frmDettaglio1"}) {
            auto& m = Ui::Forms(w);
            EXPECT_EQ(m("lblfrmutenza").Caption(), Testo(t.utenza, "RUSSO")) << t.modo << w;
            EXPECT_EQ(m("lblfrmUtRisc").Caption(), Testo(t.utenza, "RUSSO")) << t.modo << w;
            EXPECT_EQ(m("lblfrmSorgente").Caption(), Testo(t.sorgente, "RUSSO")) << t.modo << w;
            EXPECT_EQ(m("lblfrmSorRisc").Caption(), Testo(t.sorgente, "RUSSO")) << t.modo << w;
        }
    }
}

}  // namespace

namespace {

TEST(Guida, EveryLanguageHasItsHelpPageInTheProgramFolder) {
    const std::pair<const char*, const char*> pagine[] = {
        {"chiller10.html", "lang=\"it\""}, {"chiller30.html", "lang=\"en\""},
        {"chiller50.html", "lang=\"fr\""}, {"chiller70.html", "lang=\"de\""},
        {"chiller90.html", "lang=\"es\""}, {"chiller110.html", "lang=\"ru\""}};
    for (auto& [file, lingua] : pagine) {
        std::ifstream in(fs::path(VANTIX_PROGRAM_DIR) / file);
        ASSERT_TRUE(in) << file;
        std::string testo((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(testo.find(lingua), std::string::npos) << file;
        EXPECT_NE(testo.find("charset=\"utf-8\""), std::string::npos) << file;
        // How to select a unit, the fields, the modes, the results: four sections and more.
        size_t sezioni = 0;
        for (size_t p = testo.find("<h2>"); p != std::string::npos; p = testo.find("<h2>", p + 1)) ++sezioni;
        EXPECT_GE(sezioni, 4u) << file;
    }
}

}  // namespace

TEST(LingueCampione, EveryStringNumberHasOneRow) {
    // The rows come from several files: a number written twice would give
    // one of two texts depending on the order of the files.
    Prova::CartellaTemporanea cartella;
    auto rs = Connessioni::Dati().OpenRecordset(
        "SELECT \"ID_Stringa\", COUNT(*) AS n FROM \"Lingue\" GROUP BY \"ID_Stringa\" HAVING COUNT(*) > 1");
    std::string doppi;
    for (; !rs.Fine(); rs.MoveNext()) doppi += rs.Field("ID_Stringa").AsText() + " ";
    EXPECT_EQ(doppi, "");
}
