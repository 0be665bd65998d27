// The report as a file: rendered from fixture result tables into the
// template, saved under Report/ and handed to the desktop, read back from
// the zip (cell texts in order, bold runs, pictures with their parts and
// relationships, header and footer, protection), and opened by LibreOffice
// headless: converted to PDF, its text read with pdftotext and its pages
// drawn into the build folder (report-pages/).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <pugixml.hpp>
#include <regex>

#include "common/settings.h"
#include "print/documento_docx.h"
#include "common/StatoStampa.h"
#include "print/stampa.h"
#include "print/stampa_word.h"
#include "shell/shell.h"
#include "tests/docx_support.h"
#include "tests/libreoffice.h"
#include "tests/report_support.h"
#include "tests/support.h"

namespace fs = std::filesystem;
using ProvaReport::Riga;
using ProvaReport::Scenario;

namespace {

using ProvaDocx::Celle;
using ProvaDocx::Parte;

// Performance, inputs and unit rows of one mode of a multi-purpose unit.
std::vector<Riga> Polivalente(const char* sommario, const char* potenza) {
    return {
        {"Temperatura acqua ingresso utenza", "\u00b0C", "12.0", 1, 0},
        {"Temperatura acqua uscita utenza", "\u00b0C", "7.0", 2, 0},
        {"Temperatura acqua ingresso sorgente", "\u00b0C", "40.0", 1, 1},
        {"Temperatura acqua uscita sorgente", "\u00b0C", "45.0", 2, 1},
        {"Distanza", "m", "1", 1, 2},
        {"Direttivit\u00e0", nullptr, "2", 2, 2},
        {"Potenza", "kW", potenza, 1, 4},
        {"Potenza assorbita", "kW", "41.7", 2, 4},
        {"Portata acqua utenza", "l/h", "22790", 3, 4},
        {"Alimentazione", "V/ph/Hz", "400/3/50", 1, 5},
        {"Peso", "kg", "1630", 2, 5},
        {"Refrigerante", nullptr, "R410A", 3, 5},
        {sommario, nullptr, nullptr, 1, 6},
    };
}

// A copy of a report in the build folder (report-pages/), beside its pages.
fs::path Copia(const fs::path& file, const char* nome) {
    fs::path dir = fs::path(VANTIX_BUILD_DIR) / "report-pages";
    fs::create_directories(dir);
    fs::copy_file(file, dir / nome, fs::copy_options::overwrite_existing);
    return dir / nome;
}

class ReportDocx : public ::testing::Test {
  protected:
    void SetUp() override {
        DatiLingua.LinguaColonna = "ITALIANO";
        mic1::CaricaStringhe();
        Stampa::Fallimenti::Azzera(StatoStampa.FallitiStampa);
        ProvaReport::FornitoreDaSorgenti();
        Mod_main::ImpostaApritore([this](const std::string& p) {
            aperti_.push_back(p);
            return 33;
        });
        ProvaReport::Tabella(0, ProvaReport::Raffreddamento());
        ProvaReport::Tabella(2, ProvaReport::Freecool());
    }
    void TearDown() override {
        Mod_main::ImpostaApritore(nullptr);
        unsetenv("VANTIX_REPORT_PASSWORD");
    }
    // Builds the report of a scenario; returns the file handed to the desktop.
    fs::path Stampa(const Scenario& s) {
        s.Applica();
        Ui::Carica("frmDatiStampa");
        s.Applica();
        aperti_.clear();
        Mod_main::StampaWord();
        EXPECT_EQ(aperti_.size(), 1u);
        return aperti_.empty() ? fs::path() : fs::path(aperti_[0]);
    }
    Prova::CartellaTemporanea cartella_;
    std::vector<std::string> aperti_;
};

}  // namespace

TEST_F(ReportDocx, TheFilledReportIsSavedUnderReportAndReadsBackCellByCell) {
    fs::path file = Stampa(Scenario{});
    EXPECT_EQ(file.parent_path(), cartella_.Path() / "Report");
    EXPECT_TRUE(std::regex_match(file.filename().string(),
                                 std::regex(R"(QXA 1020-\d\d-\d\d-\d{4}-\d\d-\d\d-\d\d\.docx)")))
        << file;
    std::string doc = Parte(file, "word/document.xml");
    auto t = Celle(doc);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0], (std::vector<std::string>{"Cliente:", "Rossi S.p.A.", "Data:", "05/03/2013", "Offerta n.:",
                                              "OF-17", "Riferimento:", "Ospedale nord"}));
    EXPECT_EQ(t[1][0], "Refrigeratore Aria-Acqua");
    // The data table: three cells a row, rows appended as the walk needs.
    const std::vector<std::string> inizio = {"Dati tecnici", "", "", "Modello", "", "QXA 1020",
                                             "Raffreddamento", "", "",
                                             "Temperatura acqua ingresso", "\u00b0C", "12.0"};
    ASSERT_GE(t[2].size(), inizio.size());
    EXPECT_EQ(std::vector<std::string>(t[2].begin(), t[2].begin() + 12), inizio);
    EXPECT_EQ(t[2].size() % 3, 0u);
    // Page 2: title, picture cell, model, summary lines, performance, unit data.
    EXPECT_EQ(t[3][0], "Vista dell'unit\u00e0");
    EXPECT_EQ(t[3][5], "QXA 1020");
    EXPECT_EQ(t[3][6], "Raffreddamento Acqua 12.0/7.0 \u00b0C, aria 35.0 \u00b0C");
    EXPECT_NE(std::find(t[3].begin(), t[3].end(), "102.5"), t[3].end());
    EXPECT_NE(std::find(t[3].begin(), t[3].end(), "400/3/50"), t[3].end());
    // Bold runs: the title and the model; rows are typed with bold off.
    pugi::xml_document d;
    d.load_string(doc.c_str());
    auto grassetto = [&d](const std::string& testo) {
        for (auto x : d.select_nodes("//w:r[w:t]")) {
            auto r = x.node();
            if (r.child("w:t").text().get() == testo)
                return std::string(r.child("w:rPr").child("w:b").attribute("w:val").value());
        }
        return std::string("?");
    };
    EXPECT_EQ(grassetto("Refrigeratore Aria-Acqua"), "1");
    EXPECT_EQ(grassetto("Temperatura acqua ingresso"), "0");
    // The family picture: its part, relationship and content type.
    auto blip = d.select_node("//a:blip").node();
    ASSERT_TRUE(blip);
    std::string rels = Parte(file, "word/_rels/document.xml.rels");
    std::string id = blip.attribute("r:embed").value();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(rels, m, std::regex("Id=\"" + id + "\"[^>]*Target=\"([^\"]+)\"")));
    EXPECT_EQ(Parte(file, "word/" + m[1].str()).substr(1, 3), "PNG");
    EXPECT_NE(Parte(file, "[Content_Types].xml").find("Extension=\"png\""), std::string::npos);
    // Header and footer: the brand pictures with their own relationships,
    // one header for every page, the document protected for comments only.
    EXPECT_NE(Parte(file, "word/header1.xml").find("a:blip"), std::string::npos);
    EXPECT_NE(Parte(file, "word/_rels/header1.xml.rels").find("media/"), std::string::npos);
    EXPECT_NE(Parte(file, "word/_rels/footer1.xml.rels").find("media/"), std::string::npos);
    EXPECT_EQ(doc.find("titlePg"), std::string::npos);
    std::string impostazioni = Parte(file, "word/settings.xml");
    EXPECT_NE(impostazioni.find("<w:documentProtection w:edit=\"comments\" w:enforcement=\"1\"/>"),
              std::string::npos)
        << impostazioni;
    // Nothing else in the folder: no temporary file, no copy of the template.
    EXPECT_EQ(std::distance(fs::directory_iterator(cartella_.Path() / "Report"), fs::directory_iterator()), 1);
}

TEST_F(ReportDocx, NoRowIsSplitAcrossTwoPages) {
    // Every row of the template, and every row the walk adds after it,
    // keeps its caption, unit and value together on one page.
    ProvaReport::Tabella(0, Polivalente("Raffreddamento: acqua 12.0/7.0 \u00b0C", "112.4"));
    ProvaReport::Tabella(1, Polivalente("Riscaldamento: acqua 40.0/45.0 \u00b0C", "128.9"));
    Scenario s;
    s.modi = {0, 1};
    s.note = "Consegna entro marzo";
    pugi::xml_document d;
    d.load_string(Parte(Stampa(s), "word/document.xml").c_str());
    auto righe = d.select_nodes("//w:tr");
    ASSERT_GT(righe.size(), 30u);
    for (auto r : righe) {
        auto pr = r.node().first_child();
        EXPECT_STREQ(pr.name(), "w:trPr");
        EXPECT_TRUE(pr.child("w:cantSplit")) << r.node().select_node(".//w:t").node().text().get();
    }
}

TEST_F(ReportDocx, APasswordOfTheSettingIsKeptOnlyAsItsSaltedHash) {
    setenv("VANTIX_REPORT_PASSWORD", "Segreta!", 1);
    fs::path file = Stampa(Scenario{});
    std::string s = Parte(file, "word/settings.xml");
    EXPECT_NE(s.find("w:algorithmName=\"SHA-512\""), std::string::npos);
    EXPECT_NE(s.find("w:hashValue=\""), std::string::npos);
    EXPECT_NE(s.find("w:saltValue=\""), std::string::npos);
    EXPECT_EQ(s.find("Segreta"), std::string::npos);
    // The hash follows the salt: another salt, another hash.
    EXPECT_NE(Documento::HashProtezione("Segreta!", "0123456789abcdef", 10),
              Documento::HashProtezione("Segreta!", "fedcba9876543210", 10));
    EXPECT_EQ(Documento::HashProtezione("Segreta!", "0123456789abcdef", 10).size(), 88u);
}

TEST_F(ReportDocx, TypedTextsAreEscapedWithoutControlCharactersAndANameTakenGetsASuffix) {
    Scenario s;
    s.cliente = "<Rossi & \"Figli\">\x01\x07";
    s.note = "prima riga\r\nseconda\triga";
    fs::path a = Stampa(s);
    auto t = Celle(Parte(a, "word/document.xml"));
    EXPECT_EQ(t[0][1], "<Rossi & \"Figli\">");
    EXPECT_NE(std::find(t[2].begin(), t[2].end(), "Note: prima riga\nsecondariga"), t[2].end())
        << [&] { std::string x; for (auto& c : t[2]) x += "[" + c + "]"; return x; }();
    EXPECT_NE(Parte(a, "word/document.xml").find("<w:tab/>"), std::string::npos);
    // Another report, in the same second or not, never overwrites the first.
    fs::path b = Stampa(s);
    EXPECT_NE(a, b);
    EXPECT_TRUE(fs::exists(a));
}

TEST_F(ReportDocx, CharactersXmlCannotHoldAreMendedAndLibreOfficeOpensTheReport) {
    Scenario s;
    // U+FFFE, U+FFFF, an unpaired surrogate as CESU-8 bytes, bytes that are
    // not UTF-8.
    s.cliente = "Bianchi\xEF\xBF\xBE \xEF\xBF\xBFSrl\xED\xA0\x80";
    s.note = "Consegna\xC3\x28 \xFF entro aprile";
    fs::path file = Stampa(s);
    const std::string xml = Parte(file, "word/document.xml");
    EXPECT_EQ(xml.find("\xEF\xBF\xBE"), std::string::npos);
    EXPECT_EQ(xml.find("\xEF\xBF\xBF"), std::string::npos);
    EXPECT_EQ(xml.find("\xED\xA0\x80"), std::string::npos);
    auto t = Celle(xml);
    EXPECT_EQ(t[0][1], "Bianchi Srl\uFFFD\uFFFD\uFFFD");
    fs::path copia = Copia(file, "caratteri.docx");
    Prova::LibreOffice lo;
    fs::path pdf = lo.Converti(copia, "pdf", lo.Cartella() / "pdf");
    std::string testo = Prova::TestoPdf(pdf);
    for (const char* atteso : {"Bianchi Srl", "Consegna", "entro aprile", "Dati tecnici"})
        EXPECT_NE(testo.find(atteso), std::string::npos) << atteso << "\n" << testo;
}

TEST_F(ReportDocx, LibreOfficeOpensTheReportOfAnAirCooledChiller) {
    Scenario s;
    s.note = "Consegna entro marzo";
    fs::path file = Stampa(s);
    fs::path copia = Copia(file, "chiller.docx");
    Prova::LibreOffice lo;
    fs::path pdf = lo.Converti(copia, "pdf", lo.Cartella() / "pdf");
    std::string testo = Prova::TestoPdf(pdf);
    for (const char* atteso : {"Rossi S.p.A.", "Offerta n.:", "Refrigeratore Aria-Acqua", "Dati tecnici", "QXA 1020",
                               "Temperatura acqua ingresso", "Free cooling", "Temperatura aria free cooling",
                               "Consegna entro marzo", "Vista dell'unit\u00e0", "Potenza frigorifera", "102.5",
                               "Alimentazione", "400/3/50"})
        EXPECT_NE(testo.find(atteso), std::string::npos) << atteso << "\n" << testo;
    // Every page's footer numbers it among the pages (the layout of the
    // extracted text may close up the blanks).
    for (const char* atteso : {"1 ?/ ?2", "2 ?/ ?2"})
        EXPECT_TRUE(std::regex_search(testo, std::regex(std::string("(^|\\s)") + atteso + "($|\\s)"))) << atteso;
    auto pagine = Prova::PaginePng(pdf, fs::path(VANTIX_BUILD_DIR) / "report-pages" / "chiller", 60);
    EXPECT_EQ(pagine.size(), 2u);
}

TEST_F(ReportDocx, LibreOfficeOpensTheReportOfAMultiPurposeUnitInFourModes) {
    ProvaReport::Tabella(0, Polivalente("Raffreddamento: acqua 12.0/7.0 \u00b0C", "112.4"));
    ProvaReport::Tabella(1, Polivalente("Riscaldamento: acqua 40.0/45.0 \u00b0C", "128.9"));
    ProvaReport::Tabella(3, Polivalente("Recupero totale: acqua 12.0/7.0 - 40.0/45.0 \u00b0C", "109.8"));
    ProvaReport::Tabella(5, Polivalente("Acqua calda sanitaria: 50.0/55.0 \u00b0C", "121.0"));
    Scenario s;
    s.modello = "QXP 1200";
    s.tipo = 5;  // "PA"
    s.quattro = -1;
    s.modi = {0, 1, 3, 5};
    s.tecnico = 1;
    fs::path file = Stampa(s);
    fs::path copia = Copia(file, "polivalente.docx");
    Prova::LibreOffice lo;
    fs::path pdf = lo.Converti(copia, "pdf", lo.Cartella() / "pdf");
    std::string testo = Prova::TestoPdf(pdf);
    for (const char* atteso : {"Unit\u00e0 polivalente Aria-Acqua", "QXP 1200", "Riscaldamento", "Solo ACS",
                               "128.9", "121.0", "Versione programma : 0.8.8C- 20130412-00"})
        EXPECT_NE(testo.find(atteso), std::string::npos) << atteso << "\n" << testo;
    auto pagine = Prova::PaginePng(pdf, fs::path(VANTIX_BUILD_DIR) / "report-pages" / "polivalente", 60);
    EXPECT_GE(pagine.size(), 2u);
}
