// The text sources of the shipped workbooks: directives, includes with
// values, repeated rows, caption lists over several columns, texts and
// formulas; a faulty line named by file and line; the workbook made from a
// source, sheets first, saved with its password.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/lingue.h"
#include "spreadsheet/motore_finto.h"
#include "spreadsheet/sorgente_cartella.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;
using MotoreFoglio::Valore;

// Fixture that gives each test its own scratch directory with a "comune" subfolder for included
// files. The process id in the name keeps test processes running at the same time apart, and the
// destructor removes the whole tree.
class Sorgenti : public ::testing::Test {
  protected:
    Sorgenti() {
        dir_ = fs::temp_directory_path() / ("vantix-sorgenti-" + std::to_string(getpid()));
        fs::create_directories(dir_ / "comune");
    }
    ~Sorgenti() override { fs::remove_all(dir_); }
    // Writes the text to a path relative to the scratch directory, replacing any earlier file of
    // that name. The ofstream temporary is closed at the end of the statement, so the file is
    // complete before its path is returned.
    fs::path Scrivi(const std::string& nome, const std::string& testo) {
        std::ofstream(dir_ / nome) << testo;
        return dir_ / nome;
    }
    fs::path dir_;
};

TEST_F(Sorgenti, DirectivesIncludesAndRows) {
    // The placeholders {K} and {NOME} are filled from the K=2 NOME=due pairs on the @includi line,
    // so U3 becomes =ROUND(INPUT.D17*2;2) and U4 the text 'due.
    Scrivi("comune/serie.txt", "U3 =ROUND(INPUT.D17*{K};2)\nU4 '{NOME}\n");
    // Caption list: {D} is mapped to A,C by the including line, so the part before the bar goes to
    // both A and C and the part after it to B, from row 2 down ("Capacity" to A2 and C2, "kW" to
    // B2). The empty line ends the list, and A9 is an ordinary cell again.
    Scrivi("comune/testi.txt", "@righe {D} B 2\nCapacity | kW\nFans | n\n\nA9 'after the list\n");
    // Comment lines are skipped, and blanks around a cell line are trimmed. @ripeti 2 4 expands
    // {r} over rows 2, 3 and 4. Going back to INPUT at the end adds no second sheet, and D10 keeps
    // its place in source order.
    auto f = Scrivi("prova.txt",
                    "# comment\n@cartella Prova.xls\n@foglio INPUT\nD8 24\n  D9 'text with spaces  \n"
                    "@foglio KADC\n@includi comune/serie.txt K=2 NOME=due\n@ripeti 2 4 W{r} =V{r}*2\n"
                    "@foglio ITALIANO\n@includi comune/testi.txt D=A,C\n@foglio INPUT\nD10 0\n");
    auto s = SorgenteCartella::Leggi(f);
    EXPECT_EQ(s.cartella, "Prova.xls");
    EXPECT_EQ(s.fogli, (std::vector<std::string>{"INPUT", "KADC", "ITALIANO"}));
    std::vector<std::string> celle;
    for (const auto& c : s.celle)
        celle.push_back(c.foglio + "." + c.cella + (c.testo ? " '" : " ") + c.contenuto);
    EXPECT_EQ(celle,
              (std::vector<std::string>{
                  "INPUT.D8 24", "INPUT.D9 'text with spaces", "KADC.U3 =ROUND(INPUT.D17*2;2)",
                  "KADC.U4 'due", "KADC.W2 =V2*2", "KADC.W3 =V3*2", "KADC.W4 =V4*2", "ITALIANO.A2 'Capacity",
                  "ITALIANO.C2 'Capacity", "ITALIANO.B2 'kW", "ITALIANO.A3 'Fans", "ITALIANO.C3 'Fans",
                  "ITALIANO.B3 'n", "ITALIANO.A9 'after the list", "INPUT.D10 0"}));

    // Made with an engine: every sheet first, then the cells, saved protected.
    MotoreFoglio::Finto m;
    // The fake engine records each saved workbook under its full path, together with its sheets in
    // order, its cells, its formulas and its password.
    SorgenteCartella::Costruisci(s, m, dir_, "segreta");
    auto& file = m.File_.at((dir_ / "Prova.xls").string());
    EXPECT_EQ(file.password, "segreta");
    ASSERT_EQ(file.fogli.size(), 3u);
    EXPECT_EQ(file.fogli[1].first, "KADC");
    EXPECT_EQ(file.Cella("INPUT", "D9").testo, "text with spaces");
    EXPECT_EQ(file.Trova("KADC")->formule.at("U3"), "=ROUND(INPUT.D17*2;2)");
    // No workbook is left open after the save.
    EXPECT_EQ(m.Aperte, 0);
}

// A sheet per language of the program, in list order, each from its own file.
TEST_F(Sorgenti, OneSheetPerLanguage) {
    // Each language gets its own file, named by its column, with one cell {C}1 holding that
    // language's text.
    for (const auto& l : Lingue::Elenco)
        Scrivi(std::string("comune/t_") + l.colonna + ".txt", std::string("{C}1 '") + l.testo + "\n");
    // @lingue inserts one sheet per language, named by its column, between INPUT and FINE. It
    // fills {LINGUA} in the file name, and C=B sends the {C} placeholder to column B.
    auto f = Scrivi("prova.txt", "@cartella X.xls\n@foglio INPUT\n@lingue comune/t_{LINGUA}.txt C=B\n@foglio FINE\n");
    auto s = SorgenteCartella::Leggi(f);
    std::vector<std::string> fogli = {"INPUT"}, celle;
    for (const auto& l : Lingue::Elenco) {
        fogli.push_back(l.colonna);
        celle.push_back(std::string(l.colonna) + ".B1 " + l.testo);
    }
    fogli.push_back("FINE");
    EXPECT_EQ(s.fogli, fogli);
    std::vector<std::string> lette;
    for (const auto& c : s.celle) lette.push_back(c.foglio + "." + c.cella + " " + c.contenuto);
    EXPECT_EQ(lette, celle);

    // Without the last language's file, the read fails with a message that names the missing file.
    fs::remove(dir_ / "comune" / (std::string("t_") + Lingue::Elenco[Lingue::Numero - 1].colonna + ".txt"));
    try {
        SorgenteCartella::Leggi(f);
        ADD_FAILURE() << "a language without its file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(std::string("t_") + Lingue::Elenco[Lingue::Numero - 1].colonna),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(Sorgenti, AFaultyLineIsNamedByFileAndLine) {
    // Each source is paired with a fragment of the expected message. Faults inside the read file
    // carry "file:line:", a missing include is named by its file alone, and a missing @cartella
    // line has no line number. A @ripeti whose first row is above its last is rejected, and so is
    // a lower-case @righe column.
    const std::pair<const char*, const char*> casi[] = {
        {"@cartella X.xls\nD8 1\n", "prova.txt:2: a cell before any @foglio"},
        {"@cartella X.xls\n@foglio A\n@ripeti 4 2 A{r} 1\n", "prova.txt:3: @ripeti"},
        {"@cartella X.xls\n@foglio A\n@righe A 2\n", "prova.txt:3: @righe"},
        {"@cartella X.xls\n@foglio A\n@righe a B 2\n", "prova.txt:3: @righe takes columns"},
        {"@cartella X.xls\n@foglio A\n@righe A B 2\nno bar\n", "prova.txt:4: a caption line"},
        {"@cartella X.xls\n@foglio A\n@boh\n", "prova.txt:3: unknown directive @boh"},
        {"@cartella X.xls\n@foglio A\n@includi manca.txt\n", "manca.txt: cannot be read"},
        {"@foglio A\nA1 1\n", "no @cartella line"},
    };
    for (const auto& [testo, messaggio] : casi) {
        auto f = Scrivi("prova.txt", testo);
        try {
            SorgenteCartella::Leggi(f);
            // Reached only if no exception was thrown.
            ADD_FAILURE() << testo;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(messaggio), std::string::npos) << e.what();
        }
    }
}

// The shipped sources read without a fault and name the sheets the program
// reads.
TEST_F(Sorgenti, TheShippedSourcesRead) {
    // The shipped sources are read from the source tree given at build time, not from the scratch
    // directory.
    const fs::path src = fs::path(VANTIX_SOURCE_DIR) / "resources" / "cartelle";
    const std::pair<const char*, std::vector<std::string>> attesi[] = {
        {"DATIKDAN.txt",
         {"INPUT", "KADC", "KWDC", "KZDC", "KCDC", "ITALIANO", "INGLESE", "FRANCESE", "TEDESCO", "SPAGNOLO",
          "RUSSO", "TAGLIE", "CONDENSATORI"}},
        {"DATIKDANRAD.txt",
         {"INPUT", "KADR", "KWDR", "KZDR", "KCDR", "ITALIANO", "INGLESE", "FRANCESE", "TEDESCO", "SPAGNOLO",
          "RUSSO", "TAGLIE", "CONDENSATORI"}},
        {"DATIPDAN.txt",
         {"INPUT", "PADR", "PWDR", "PZDR", "PFDR", "PCDR", "PDDR", "PQDR", "ITALIANO", "INGLESE", "FRANCESE",
          "TEDESCO", "SPAGNOLO", "RUSSO", "TAGLIE", "CONDENSATORI"}},
        {"spettro.txt", {"OUTPUT", "BANDE"}},
    };
    for (const auto& [file, fogli] : attesi) {
        auto s = SorgenteCartella::Leggi(src / file);
        EXPECT_EQ(s.fogli, fogli) << file;
    }
}

}  // namespace
