// The close-control data sheet: the walk as the operations of a recording
// cursor, the shipped templates filled and read back cell by cell for every
// unit kind (in several languages), the file written under Report/ and
// handed to the desktop with the template untouched, the failures (missing
// template, a template the walk cannot follow, a language column that is
// not a name), and one sheet opened by LibreOffice headless, its pages drawn
// into the build folder (scheda-pages/).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>

#include "common/CondizioniBatteriaAcqua.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiLingua.h"
#include "common/DatiMacchina.h"
#include "common/RisultatiFoglioCCAC.h"
#include "common/RisultatiUnita.h"
#include "common/StatoForm.h"
#include "common/causa.h"
#include "common/messaggi.h"
#include "common/runtime.h"
#include "common/stringhe.h"
#include "print/documento_docx.h"
#include "print/documento_registrato.h"
#include "print/scheda_ccac.h"
#include "probe/probe.h"
#include "shell/shell.h"
#include "tests/docx_support.h"
#include "tests/figlio.h"
#include "tests/filtro_support.h"
#include "tests/libreoffice.h"
#include "tests/support.h"

namespace fs = std::filesystem;
using ProvaDocx::Celle;
using ProvaDocx::Parte;

namespace {

// The state a workbook run and the recompute before it leave: sentinel
// figures, and lists whose entries name their list and number.
void Stato(const std::string& codice) {
    DatiMacchina.CodiceModello = codice;
    DatiMacchina.Fluido = "R410A";
    StatoForm.DirezioneFlusso = "U";
    CondizioniCalcolo.Tsa_ev = 24.5;
    CondizioniCalcolo.Ur_ev = 48;
    CondizioniCalcolo.Tw_in_cn = 30;
    CondizioniCalcolo.Tw_out_cn = 35;
    CondizioniCalcolo.Glic_ev = 20;
    CondizioniBatteriaAcqua.Tsa_batt = 26;
    CondizioniBatteriaAcqua.Ur_batt = 45;
    CondizioniBatteriaAcqua.Tw_in_batt = 7;
    CondizioniBatteriaAcqua.Tw_out_batt = 12.5;
    RisultatiUnita.Pot_frig = 25340;
    RisultatiUnita.Pot_batt_acqua = 31250;
    auto& r = RisultatiFoglioCCAC;
    for (int k = 1; k <= 50; ++k) {
        const std::string n = std::to_string(k);
        r.ValoriCCAC(k) = k <= 44 ? "V" + n : "";
        r.DescrizioniCCAC(k) = k <= 43 ? "D" + n : "";
        r.UnitaCCAC(k) = k <= 43 ? "U" + n : "";
        r.DescrizioniCond(k) = k <= 13 ? "DC" + n : "";
        r.UnitaCond(k) = k <= 13 ? "UC" + n : "";
        r.ValoriCondStd(k) = k <= 13 ? "S" + n : "";
        r.ValoriCondLn(k) = k <= 13 ? "L" + n : "";
    }
}

// The operations of result rows `da` to `a` of a list pair.
std::string Righe(const std::string& d, const std::string& u, const std::string& v, int da, int a) {
    std::string s;
    for (int k = da; k <= a; ++k)
        s += "T:" + d + std::to_string(k) + " | C1 | T:" + u + std::to_string(k) + " | C1 | T:" + v +
             std::to_string(k) + " | C1 | ";
    return s;
}

class SchedaTecnica : public ::testing::Test {
  protected:
    void SetUp() override {
        DatiLingua.LinguaColonna = "ITALIANO";
        mic1::CaricaStringhe();
        Mod_main::ImpostaApritore([this](const std::string& p) {
            aperti_.push_back(p);
            return 33;
        });
    }
    void TearDown() override { Mod_main::ImpostaApritore(nullptr); }
    std::string Cammino(const std::string& codice) {
        Stato(codice);
        Documento::Registrato doc;
        SchedaCCAC::Scrivi(doc, "13/12/2026");
        return doc.Testo();
    }
    // The sheet of a code filled into its shipped template: the cells of
    // its tables.
    std::vector<std::vector<std::string>> Scheda(const std::string& codice) {
        Stato(codice);
        fs::path modello = cartella_.Path() / "Stampa" / SchedaCCAC::Modello(codice, DatiLingua.LinguaColonna);
        Documento::Docx doc(modello);
        SchedaCCAC::Scrivi(doc, "13/12/2026");
        // (a name taken by an earlier sheet of the test gives the next)
        const fs::path file = doc.Salva(cartella_.Path() / "scheda.docx");
        return Celle(Parte(file, "word/document.xml"));
    }
    Prova::CartellaTemporanea cartella_;
    std::vector<std::string> aperti_;
};

// The value typed into row r of the configuration table.
const std::string& Valore(const std::vector<std::string>& t, int r) {
    return t.at(static_cast<size_t>(r * 3 + 2));
}

}  // namespace

TEST_F(SchedaTecnica, TheWalkOfAnAirCooledUnitWithRemoteCondensers) {
    EXPECT_EQ(Cammino("KAUC0051"),
              "C1 | T: | C2 | T: | C2 | T:13/12/2026 | D7 | "
              "C5 | T:" + Stringa(122) + " | C6 | T:R410A | C18 | T:25.34 | C6 | T:24.5 | C3 | T:48 | C3 | T:0 | C3 | C3 | "
              "C3 | T:- | C6 | T:Y | C3 | C36 | D2 | C3 | T:KAUC0051 | C1 | " +
                  Righe("D", "U", "V", 1, 42) + "D3 | T:" + Stringa(78) + " | C6 | " +
                  Righe("DC", "UC", "S", 1, 13) + "D4 | T:" + Stringa(80) + " | C6 | " +
                  Righe("DC", "UC", "L", 1, 12) + "T:DC13 | C1 | T:UC13 | C1 | T:L13 | C1");
}

TEST_F(SchedaTecnica, TheWalkOfAChilledWaterUnitStopsAtTheTitleOfItsNotes) {
    std::string w = Cammino("KCDC0071");
    EXPECT_EQ(w.substr(0, w.find(" | C36 |")),
              "C1 | T: | C2 | T: | C2 | T:13/12/2026 | D7 | "
              "C5 | T:" + Stringa(122) + " | C6 | T:" +
                  Stringa(77) +
                  " | C18 | T:31.25 | C6 | T:26 | C3 | T:45 | C3 | C3 | C3 | T:7 - 12.5 | C3 | T:20 | C6 | C3");
    EXPECT_NE(w.find("T:KCDC0071 | C1 | " + Righe("D", "U", "V", 1, 36) + "D3 | T:"), std::string::npos) << w;
    EXPECT_TRUE(w.ends_with("T:V36 | C1 | D3 | T:")) << w;
}

TEST_F(SchedaTecnica, TheWalkOfAWaterCooledUnitWithoutDryCoolersDeletesBothTables) {
    std::string w = Cammino("PZXR0120");
    EXPECT_NE(w.find("T:48 | C3 | C3 | T:30 - 35 | C3 | C3 | T:20 | C6 | C3 | C36"), std::string::npos) << w;
    EXPECT_TRUE(w.ends_with("T:V42 | C1 | D3 | XTAB | D4 | XTAB")) << w;
}

TEST_F(SchedaTecnica, TheCapacityIsTypedInKilowattsToTwoDecimals) {
    // The capacity of the conditions table reads as the workbook's figures
    // below it: kW to two decimals, not every digit of the quotient.
    struct Caso {
        const char* codice;
        double watt;
        const char* atteso;
    };
    const Caso casi[] = {
        {"KAUC0051", 23025.69, "23.03"}, {"KWDC0025", 23894.35, "23.89"}, {"PDDR0081", 9996.2, "10"},
        {"KAUC0051", 512.3, "0.51"},     {"KAUC0051", 0, "0"},            {"KCDC0025", 22535.65, "22.54"},
        {"PCUR0161", 31250, "31.25"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.codice + std::string(" ") + std::to_string(c.watt));
        Stato(c.codice);
        (c.codice[1] == 'C' ? RisultatiUnita.Pot_batt_acqua : RisultatiUnita.Pot_frig) = c.watt;
        Documento::Registrato doc;
        SchedaCCAC::Scrivi(doc, "13/12/2026");
        const std::string w = doc.Testo();
        EXPECT_NE(w.find(" | C18 | T:" + std::string(c.atteso) + " | C6 | "), std::string::npos) << w.substr(0, 200);
    }
}

TEST_F(SchedaTecnica, EveryKindFilledIntoItsTemplateReadsBackCellByCell) {
    // Per kind: the cells of electric heating, condenser water, water coil
    // and glycol, the two marks, the condenser titles (string numbers) and
    // the number of tables left.
    struct Caso {
        const char* codice;
        const char* calore;
        const char* condensatore;
        const char* batteria;
        const char* glicole;
        const char* remoto;
        const char* acqua;
        int titolo1, titolo2;
        size_t tabelle;
    };
    const Caso casi[] = {
        {"KAUC0051", "0", "", "", "-", "Y", "", 78, 80, 5},
        {"PDDR0081", "0", "", "", "20", "Y", "", 78, 80, 5},
        {"KWDR0051", "0", "30 - 35", "", "20", "", "Y", 79, 81, 5},
        {"PFDR0101", "", "30 - 35", "7 - 12.5", "20", "", "Y", 79, 81, 5},
        {"PQXR0101", "", "30 - 35", "7 - 12.5", "20", "", "Y", 79, 81, 5},
        {"KZDC0051", "", "30 - 35", "", "20", "", "", 0, 0, 3},
        {"PCUR0161", "", "", "7 - 12.5", "20", "", "", 0, 0, 4},
    };
    for (const char* lingua : {"ITALIANO", "INGLESE"}) {
        DatiLingua.LinguaColonna = lingua;
        mic1::CaricaStringhe();
        for (const auto& c : casi) {
            SCOPED_TRACE(std::string(c.codice) + " " + lingua);
            auto t = Scheda(c.codice);
            ASSERT_EQ(t.size(), c.tabelle);
            EXPECT_EQ(t[0][5], "13/12/2026");
            ASSERT_EQ(t[1].size(), 38u * 3);
            // The direction in the language of the sheet.
            EXPECT_EQ(Valore(t[1], 7), Stringa(122));
            EXPECT_EQ(Stringa(122) == "Upflow", std::string(lingua) == "INGLESE");
            const bool cw = c.codice[1] == 'C';
            EXPECT_EQ(Valore(t[1], 9), cw ? Stringa(77) : "R410A");
            EXPECT_EQ(Valore(t[1], 15), cw ? "31.25" : "25.34");
            EXPECT_EQ(Valore(t[1], 17), cw ? "26" : "24.5");
            EXPECT_EQ(Valore(t[1], 18), cw ? "45" : "48");
            EXPECT_EQ(Valore(t[1], 19), c.calore);
            EXPECT_EQ(Valore(t[1], 20), c.condensatore);
            EXPECT_EQ(Valore(t[1], 21), c.batteria);
            EXPECT_EQ(Valore(t[1], 22), c.glicole);
            EXPECT_EQ(Valore(t[1], 24), c.remoto);
            EXPECT_EQ(Valore(t[1], 25), c.acqua);
            // Technical data: heading, the model row, the results, the note;
            // no row added by the walk.
            const size_t righe = cw ? 36 : 42;
            ASSERT_EQ(t[2].size(), 1 + 4 + righe * 3 + 1);
            EXPECT_EQ(t[2][4], c.codice);
            EXPECT_EQ(std::vector<std::string>(t[2].begin() + 5, t[2].begin() + 8),
                      (std::vector<std::string>{"D1", "U1", "V1"}));
            EXPECT_EQ(t[2][5 + (righe - 1) * 3 + 2], "V" + std::to_string(righe));
            if (c.titolo1) {
                // Heading, note, title, captions, 13 rows, a blank row; the
                // second table a blank row more at its top.
                ASSERT_EQ(t[3].size(), 2u + 3 + 3 + 13 * 3 + 1);
                ASSERT_EQ(t[4].size(), 3u + 3 + 3 + 13 * 3 + 1);
                EXPECT_EQ(t[3][2], Stringa(c.titolo1));
                EXPECT_EQ(t[4][3], Stringa(c.titolo2));
                EXPECT_EQ(std::vector<std::string>(t[3].begin() + 8, t[3].begin() + 11),
                          (std::vector<std::string>{"DC1", "UC1", "S1"}));
                EXPECT_EQ(t[4][9 + 12 * 3 + 2], "L13");
            }
        }
    }
}

TEST_F(SchedaTecnica, TheSheetIsANewFileUnderReportOpenedOnceAndTheTemplateStaysAsItWas) {
    Stato("KAD:0051");
    const fs::path modello = cartella_.Path() / "Stampa" / "MODELLO_ITALIANO.docx";
    const std::string prima = Parte(modello, "word/document.xml");
    Mod_main::DocumentoWordCCAC();
    ASSERT_EQ(aperti_.size(), 1u);
    const fs::path file = aperti_[0];
    EXPECT_EQ(file.parent_path(), cartella_.Path() / "Report");
    // The code made safe for a file name.
    EXPECT_TRUE(std::regex_match(file.filename().string(),
                                 std::regex(R"(KAD_0051-\d\d-\d\d-\d{4}-\d\d-\d\d-\d\d\.docx)")))
        << file;
    EXPECT_EQ(Celle(Parte(file, "word/document.xml"))[2][4], "KAD:0051");
    EXPECT_EQ(Parte(modello, "word/document.xml"), prima);
    // A second sheet never overwrites the first.
    Mod_main::DocumentoWordCCAC();
    ASSERT_EQ(aperti_.size(), 2u);
    EXPECT_NE(aperti_[0], aperti_[1]);
    EXPECT_TRUE(fs::exists(aperti_[0]));
}

TEST_F(SchedaTecnica, AFailedSheetNamesItsCauseAndLeavesNoFile) {
    // The run-time error number and the sentence of the failure.
    auto errore = [this](const std::string& codice) -> std::pair<int, std::string> {
        Stato(codice);
        try {
            Mod_main::DocumentoWordCCAC();
        } catch (const Causa::Fallimento& e) {
            return {e.Numero(), e.what()};
        }
        return {0, ""};
    };
    const fs::path stampa = cartella_.Path() / "Stampa";
    // No template for the language, or a language column that is not a name.
    DatiLingua.LinguaColonna = "KLINGON";
    EXPECT_EQ(errore("KAUC0051"),
              std::pair(53, Causa::Frase(Messaggi::ModelloNonLetto, stampa / "MODELLO_KLINGON.docx",
                                         Messaggi::Testo(Messaggi::FileAssente))));
    DatiLingua.LinguaColonna = "../ITALIANO";
    EXPECT_EQ(errore("KAUC0051").first, 53);
    // A template whose tables do not follow the walk.
    DatiLingua.LinguaColonna = "ITALIANO";
    fs::copy_file(stampa / "Modello.docx", stampa / "MODELLO_ITALIANO.docx",
                  fs::copy_options::overwrite_existing);
    EXPECT_EQ(errore("KAUC0051"),
              std::pair(5941, Causa::Frase(Messaggi::ModelloNonLetto, stampa / "MODELLO_ITALIANO.docx",
                                           Messaggi::Testo(Messaggi::ModelloInatteso))));
    EXPECT_TRUE(aperti_.empty());
    EXPECT_TRUE(fs::is_empty(cartella_.Path() / "Report"));
}

// A template that cannot be read (its file cannot be opened, or the disk
// fails its read: a seccomp filter of a child process) ends the sheet with
// the template and the cause in the run's language, on the one line of the
// probe's answer, and leaves no file.
TEST_F(SchedaTecnica, ATemplateThatCannotBeReadIsSaidInWords) {
    if (!Prova::FiltriPermessi()) GTEST_SKIP() << "seccomp filters are not permitted here";
    const fs::path modello = cartella_.Path() / "Stampa" / SchedaCCAC::Modello("KADC0051", "ITALIANO");
    const struct {
        int chiamata, errore, causa;
    } casi[] = {
        {__NR_openat, EACCES, Messaggi::SenzaPermesso},
        {__NR_openat, ENOMEM, Messaggi::Memoria},
        {__NR_read, EIO, Messaggi::ErroreDisco},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::strerror(c.errore));
        Stato("KADC0051");
        const std::string visto = Prova::RispostaDelFiglio([&](int) -> std::string {
            Sonda::Sonda sonda;
            if (Prova::Guasta(c.chiamata, c.errore) < 0)
                return "no filter";
            return sonda.Esegui("call Mod_main.DocumentoWordCCAC");
        });
        EXPECT_EQ(visto, "error: " + Causa::InUnaRiga(
                                         Causa::Frase(Messaggi::ModelloNonLetto, modello, Stringa(c.causa))));
    }
    EXPECT_TRUE(aperti_.empty());
    EXPECT_TRUE(fs::is_empty(cartella_.Path() / "Report"));
}

TEST_F(SchedaTecnica, LibreOfficeOpensTheSheetOfAnAirCooledUnit) {
    DatiLingua.LinguaColonna = "INGLESE";
    mic1::CaricaStringhe();
    Stato("KADC0051");
    auto& r = RisultatiFoglioCCAC;
    r.DescrizioniCCAC(1) = "Total cooling capacity";
    r.UnitaCCAC(1) = "kW";
    r.ValoriCCAC(1) = "25.3";
    r.DescrizioniCond(1) = "Remote condenser";
    r.ValoriCondStd(1) = "RCA 30";
    r.ValoriCondLn(1) = "RCA 30 LN";
    Mod_main::DocumentoWordCCAC();
    ASSERT_EQ(aperti_.size(), 1u);
    fs::path dir = fs::path(VANTIX_BUILD_DIR) / "scheda-pages";
    fs::create_directories(dir);
    fs::copy_file(aperti_[0], dir / "KADC0051.docx", fs::copy_options::overwrite_existing);
    Prova::LibreOffice lo;
    fs::path pdf = lo.Converti(dir / "KADC0051.docx", "pdf", lo.Cartella() / "pdf");
    std::string testo = Prova::TestoPdf(pdf);
    for (const char* atteso : {"TECHNICAL DATA SHEET", "Upflow", "R410A", "25.34", "KADC0051",
                               "Total cooling capacity", "RCA 30 LN", "Air-cooled remote condensers - low-noise version"})
        EXPECT_NE(testo.find(atteso), std::string::npos) << atteso << "\n" << testo;
    auto pagine = Prova::PaginePng(pdf, dir / "KADC0051", 60);
    EXPECT_EQ(pagine.size(), 2u);
}
