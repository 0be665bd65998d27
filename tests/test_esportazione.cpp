// The workbook export of a family: the tables of sample families compared with
// the expected lists in tests/data/esportazione (one file per case and decimal
// separator; VANTIX_AGGIORNA_ATTESI=1 rewrites them after a deliberate change
// of the sample figures); the export run (tables emptied, only enabled modes,
// glycol raises kept, the user's mode restored, failed models marked); the
// condition rows of the close-control types; the workbook read back; the same
// workbook converted by LibreOffice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "common/AccessoTecnico.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiLingua.h"
#include "common/StatoStampa.h"
#include "common/ValoriModo.h"
#include "common/codici.h"
#include "common/lingue.h"
#include "common/windows_interface.h"
#include "common/stringhe.h"
#include "data/error_log.h"
#include "print/righe_report.h"
#include "selection/selezione.h"
#include "spreadsheet/esportazione.h"
#include "tests/esportazione_support.h"
#include "tests/libreoffice.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;
using ProvaEsportazione::Caso;

const Caso Casi[] = {
    {"chiller_QXA", {"AW", "QXA", 0, 0, 0, {0}}, 0, {"QXA 50", "QXA 150"}},
    {"freecooling_QXAF", {"AW", "QXAF", 0, -1, 0, {0, 2}}, 1, {"QXAF 150"}},
    {"pompa_di_calore_QXA_H", {"AW", "QXAH", -1, 0, 0, {0, 1}}, 2, {"QXA 50 H"}, "2.5"},
    {"inverter_QXAI", {"AW", "QXAI", 0, 0, 0, {0}}, 0, {"QXAI 30"}},
    {"acqua_acqua_QWA_H", {"WW", "QWA", -1, 0, 0, {0, 1}}, 2, {"QWA 55 H"}},
    {"polivalente_QYA", {"PA", "QYA", 0, 0, -1, {0, 1, 3, 4, 5}}, 6, {"QYA 50"}},
    {"polivalente_QWP", {"PW", "QWP", 0, 0, -1, {0, 1, 3, 4, 5}}, 6, {"QWP 55"}},
    {"pompa_di_calore_KQV", {"AW", "KQV", -1, 0, 0, {0, 1}}, 2, {"QKV 40 H"}},
    {"close_control_CCA", {"AA", "CCA", 0, 0, 0, {0}}, 0, {"CCA 25", "CCA 40"}},
};

std::string Attesi(const std::string& nome, char separatore) {
    return std::string(VANTIX_TEST_DATA) + "/esportazione/" + nome + (separatore == ',' ? "_virgola" : "_punto") +
           ".txt";
}

class Esportazione_ : public ::testing::Test {
  protected:
    Esportazione_() {
        Sonda::CaricaTestiItaliani();
        ProvaEsportazione::RegistraAperture();
        AccessoTecnico.ModoTecnico = 0;
    }
    ~Esportazione_() override { FormatoNumeri::ImpostaSeparatoreDecimale('.'); }
    Prova::CartellaTemporanea cartella_;
};

class TabelleEsportazione : public Esportazione_, public ::testing::WithParamInterface<char> {};

TEST_P(TabelleEsportazione, SampleFamiliesGiveTheExpectedRows) {
    FormatoNumeri::ImpostaSeparatoreDecimale(GetParam());
    for (const auto& c : Casi) {
        SCOPED_TRACE(c.nome);
        ProvaEsportazione::Scegli(c);
        {
            Esportazione::InCorso inCorso;
            Mod_main::EsportaExcel();
        }
        std::ostringstream testo;
        for (int m : c.famiglia.modi) {
            testo << "[T_OUTPUT_" << m << " " << Codici::Modi[m] << "]\n";
            for (const auto& r : ProvaEsportazione::Righe(m)) testo << r << "\n";
        }
        ProvaTabelle::ConfrontaConAttesi(testo.str(), Attesi(c.nome, GetParam()));
    }
}

INSTANTIATE_TEST_SUITE_P(Separatori, TabelleEsportazione, ::testing::Values('.', ','),
                         [](const auto& i) { return std::string(i.param == ',' ? "Virgola" : "Punto"); });

// The texts of the message boxes shown since the last call.
// "&Excel" on the results window, as the user presses it.
void Premi() {
    auto& b = Ui::Forms("frmDettaglio")("cmdExcel");
    b.SetVisible(true);
    b.SetEnabled(true);
    b.Click = frmDettaglio::cmdExcel_Click;
    b.Premi();
}

TEST_F(Esportazione_, TheRunEmptiesEveryTableComputesOnlyEnabledModesAndRestoresTheWindow) {
    const Caso c{"", {"AW", "QXA", -1, 0, 0, {0, 1}}, 2, {"QXA 35 H", "QXA 50 H"}};
    ProvaEsportazione::Scegli(c);
    // Rows of an earlier export, also in modes not enabled now.
    auto db = Connessioni::ApriStampaXL();
    for (int m = 0; m < 6; ++m)
        db.Execute("INSERT INTO T_OUTPUT_" + std::to_string(m) +
                   " (Macchina, Descrizione, ValoreMin, Indice, Gruppo) VALUES ('VECCHIO', 'x', '1', 1, 0)");
    // A glycol below what the cooling water asks for: one message, at the
    // first model; the raised value is kept.
    ValoriModo.Raffreddamento.txtUtTw2C = 1;
    ValoriModo.GlicoleFreddo = 0;
    SelezioneCorrente.ModoFunzionamento = "Riscaldamento";
    // While the workbook is opened the run is still on: the button disabled
    // and counting as pressed, the pointer the hourglass.
    std::vector<std::string> aperti;
    bool abilitato = true;
    int inCorso = 0, puntatore = 0;
    Mod_main::ImpostaApritore([&](const std::string& p) {
        aperti.push_back(p);
        abilitato = Ui::Forms("frmDettaglio")("cmdExcel").Enabled();
        inCorso = StatoStampa.EsportazioneInCorso;
        puntatore = Ui::Finestre().MousePointer();
        return 42;
    });
    // The run holds no write transaction while a message box waits: another
    // connection finds the old rows gone already and writes (a held lock
    // would refuse it and end the run).
    std::vector<size_t> vecchieAlMessaggio;
    Ui::PrimaDiUnMessaggio spia([&] {
        auto altra = Connessioni::ApriStampaXL();
        vecchieAlMessaggio.push_back(
            altra.OpenRecordset("SELECT 1 FROM T_OUTPUT_0 WHERE Macchina = 'VECCHIO'").RecordCount());
        Db::Transaction t(altra);
        altra.Execute("DELETE FROM T_OUTPUT_5 WHERE Macchina = 'ALTRO'");
        t.Commit();
    });
    auto& registro = Ui::FinestreDiProva();
    registro.TakeEvents();
    Premi();
    EXPECT_EQ(vecchieAlMessaggio, std::vector<size_t>{0});
    EXPECT_FALSE(abilitato);
    EXPECT_EQ(inCorso, -1);
    EXPECT_EQ(puntatore, Ui::vbHourglass);
    const auto messaggi = Prova::TestiMostrati();

    EXPECT_EQ(SelezioneCorrente.ModoFunzionamento, "Riscaldamento");
    EXPECT_TRUE(Ui::Forms("frmDettaglio")("cmdExcel").Enabled());
    EXPECT_EQ(StatoStampa.EsportazioneInCorso, 0);
    EXPECT_EQ(registro.MousePointer(), Ui::vbDefault);
    int glicole = 0;
    for (const auto& m : messaggi) glicole += m.rfind(Stringa(73), 0) == 0;
    EXPECT_EQ(glicole, 1);
    EXPECT_EQ(ValoriModo.GlicoleFreddo, 10);
    for (int m = 0; m < 6; ++m) {
        auto righe = ProvaEsportazione::Righe(m);
        SCOPED_TRACE(m);
        if (m > 1) {
            EXPECT_TRUE(righe.empty());
            continue;
        }
        ASSERT_FALSE(righe.empty());
        EXPECT_EQ(righe.front().substr(0, 9), "QXA 35 H\t");
        EXPECT_EQ(righe.back().substr(0, 9), "QXA 50 H\t");
        for (const auto& r : righe) EXPECT_EQ(r.find("VECCHIO"), std::string::npos);
    }
    // Cooling took the raised glycol.
    bool dieci = false;
    for (const auto& r : ProvaEsportazione::Righe(0)) dieci = dieci || r == "QXA 35 H\t0\t2\t" + Stringa(14) + "\t%\t10";
    EXPECT_TRUE(dieci);
    // One workbook, opened.
    auto file = ProvaEsportazione::Cartelle(cartella_.Path());
    ASSERT_EQ(file.size(), 1u);
    ASSERT_EQ(aperti.size(), 1u);
    EXPECT_EQ(fs::path(aperti[0]), file[0]);
    EXPECT_EQ(file[0].filename().string().substr(0, 4), "QXA-");
}

// A chilled-water unit rates the water pair of the main window's boxes: the
// colder water (-8 °C) asks for 25 % glycol, once for the run, raised in the
// box the rating reads and rated with it.
TEST_F(Esportazione_, AChilledWaterUnitTakesTheGlycolItsColderWaterNeeds) {
    const Caso c{"", {"WR", "CCR", 0, 0, 0, {0}}, 0, {"CCR 25", "CCR 40"}};
    ProvaEsportazione::Scegli(c);
    auto& m = Ui::Forms("frminput");
    m("txtUtTw1C").SetText("-3");
    m("txtUtTw2C").SetText("-8");
    Prova::TestiMostrati();
    Premi();
    int glicole = 0;
    for (const auto& t : Prova::TestiMostrati()) glicole += t == Stringa(73) + " 25% ";
    EXPECT_EQ(glicole, 1);
    EXPECT_EQ(m("txtUtGlic").Text(), "25");
    EXPECT_EQ(double(CondizioniCalcolo.Glic_ev), 25);
}

// A close-control unit is rated from the main window's boxes, not from the
// per-mode store, which the detail window rewrites with its own boxes
// whenever it becomes active: the workbook's condition rows show the boxes
// the rating read, as the other types' rows show the store they are rated
// from.
TEST_F(Esportazione_, CloseControlConditionRowsShowTheBoxesTheRatingRead) {
    struct Riga {
        int gruppo, stringa;
        std::string valore;
    };
    struct CasoCC {
        Caso caso;
        std::function<void(TValoriModo&)> memoria;  // what the store holds instead
        std::vector<Riga> righe;                    // of the first model
    };
    const CasoCC casi[] = {
        {{"", {"WR", "CCR", 0, 0, 0, {0}}, 0, {"CCR 25"}},
         [](TValoriModo& v) {
             v.Raffreddamento.txtUtTw1C = 10;
             v.Raffreddamento.txtUtTw2C = 15;
             v.GlicoleFreddo = 30;
         },
         {{0, 540, "12 / 7"}, {0, 14, "0"}}},
        {{"", {"WA", "CCW", 0, 0, 0, {0}}, 0, {"CCW 25"}},
         [](TValoriModo& v) {
             v.Raffreddamento.txtDsTw1C = 25;
             v.Raffreddamento.txtDsTw2C = 28;
             v.GlicoleSorgente = 20;
         },
         {{1, 28, "30 / 35"}, {1, 14, "0"}}},
        {{"", {"AA", "CCA", 0, 0, 0, {0}}, 0, {"CCA 25"}},
         [](TValoriModo& v) { v.Raffreddamento.txtDSTsaC = 30; },
         {{1, 30, "35"}}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso.famiglia.tipo);
        ProvaEsportazione::Scegli(c.caso);
        c.memoria(ValoriModo);
        {
            Esportazione::InCorso inCorso;
            Mod_main::EsportaExcel();
        }
        std::vector<std::string> righe;
        for (const auto& r : ProvaEsportazione::Righe(0)) {
            const auto k = ProvaTabelle::Campi(r);
            if (k[1] == "0" || k[1] == "1") righe.push_back(k[1] + " " + k[3] + ": " + k[5]);
        }
        for (const auto& r : c.righe) {
            const std::string atteso = std::to_string(r.gruppo) + " " + Stringa(r.stringa) + ": " + r.valore;
            EXPECT_NE(std::find(righe.begin(), righe.end(), atteso), righe.end())
                << atteso << " in " << ::testing::PrintToString(righe);
        }
    }
}

TEST_F(Esportazione_, AFailureEndsTheRunWithAMessageAndTheWindowUsable) {
    const Caso c{"", {"AW", "QXA", 0, 0, 0, {0}}, 0, {"QXA 50"}};
    ProvaEsportazione::Scegli(c);
    fs::remove(cartella_.Path() / "vantix_stampaXL.db");
    fs::create_directory(cartella_.Path() / "vantix_stampaXL.db");  // cannot be opened
    SelezioneCorrente.ModoFunzionamento = "Raffreddamento";
    Ui::FinestreDiProva().TakeEvents();
    Premi();
    const auto messaggi = Prova::TestiMostrati();
    ASSERT_EQ(messaggi.size(), 1u);
    EXPECT_EQ(messaggi[0].rfind("Esportazione interrotta: ", 0), 0u) << messaggi[0];
    EXPECT_TRUE(Ui::Forms("frmDettaglio")("cmdExcel").Enabled());
    EXPECT_EQ(StatoStampa.EsportazioneInCorso, 0);
    EXPECT_TRUE(ProvaEsportazione::Cartelle(cartella_.Path()).empty());
}

// The workbook of two models whose row sets differ, one of them failed.
class Cartella : public Esportazione_ {
  protected:
    void SetUp() override {
        const Caso c{"", {"AW", "QXA", 0, 0, 0, {0, 1}}, 0, {"A 1", "B 2", "C 3"}};
        ProvaEsportazione::Scegli(c);
        ProvaEsportazione::Seleziona("optTipoMac", 0);
        auto db = Connessioni::ApriStampaXL();
        auto riga = [&](int m, const char* macchina, const char* d, const char* u, const char* v, int i, int g) {
            db.Execute("INSERT INTO T_OUTPUT_" + std::to_string(m) +
                           " (Macchina, Descrizione, UnitaMis, ValoreMin, Indice, Gruppo) VALUES (?,?,?,?,?,?)",
                       {macchina, d, u, v ? Variant(v) : Variant(), i, g});
        };
        for (int m = 0; m < 6; ++m) db.Execute("DELETE FROM T_OUTPUT_" + std::to_string(m));
        riga(0, "A 1", "Potenza frigorifera", "kW", "12,5", 1, 4);
        riga(0, "A 1", "Perdita di carico", "kPa", "<5", 2, 4);
        riga(0, "A 1", "Pompa", "kPa", "64", 3, 4);
        riga(0, "A 1", "Peso", "kg", "460", 1, 5);
        riga(0, "B 2", "Potenza frigorifera", "kW", "20,25", 1, 4);
        riga(0, "B 2", "Perdita di carico", "kPa", "7", 2, 4);
        riga(0, "B 2", "ESEER", " ", "4,1", 3, 4);
        riga(0, "B 2", "Peso", "kg", "730", 1, 5);
        riga(0, "B 2", "Dimensioni", "mm", "2500 x 1100 x 1800", 2, 5);
        riga(1, "A 1", "Potenza termica", "kW", "14", 1, 4);
        auto& falliti = StatoStampa.FallitiEsportazione;
        Stampa::Fallimenti::Azzera(falliti);
        Stampa::Fallimenti::Segna(falliti, "B 2", 0);
        Stampa::Fallimenti::Segna(falliti, "C 3", 0);
        FormatoNumeri::ImpostaSeparatoreDecimale(',');
    }
};

TEST_F(Cartella, SheetsRowsAlignedByCaptionNumbersAndTheFailedMark) {
    Mod_main::StampaExcel();
    auto file = ProvaEsportazione::Cartelle(cartella_.Path());
    ASSERT_EQ(file.size(), 1u);
    auto fogli = ProvaEsportazione::LeggiXlsx(file[0]);
    ASSERT_EQ(fogli.size(), 2u);
    EXPECT_EQ(fogli[0].nome, "Raffreddamento");
    EXPECT_EQ(fogli[1].nome, "Riscaldamento");
    const auto& f = fogli[0];
    auto testo = [&](const char* rif) { return f[rif] ? f[rif]->testo : std::string("<vuota>"); };
    EXPECT_EQ(testo("A1"), "Nome");
    EXPECT_TRUE(f["A1"]->grassetto);
    EXPECT_EQ(testo("B2"), "Unit\u00e0 di Misura");
    EXPECT_TRUE(f["B2"]->grassetto);
    EXPECT_EQ(testo("C1"), "A 1");
    EXPECT_EQ(testo("D1"), "B 2");
    EXPECT_EQ(testo("E1"), "C 3");
    EXPECT_TRUE(f["C1"]->grassetto);
    EXPECT_EQ(f["C1"]->allineamento, "center");
    // Row 2: empty, but for the failed models.
    EXPECT_EQ(testo("C2"), "<vuota>");
    EXPECT_EQ(testo("D2"), Stringa(Mod_main::StringaCalcoloImpossibile));
    EXPECT_EQ(testo("E2"), Stringa(Mod_main::StringaCalcoloImpossibile));
    // The union of the rows in first-seen order; a model lacking a row has an
    // empty cell there.
    const std::vector<std::string> etichette = {"Potenza frigorifera", "Perdita di carico", "Pompa", "ESEER", "Peso",
                                                "Dimensioni"};
    for (size_t i = 0; i < etichette.size(); ++i) {
        const std::string r = std::to_string(i + 3);
        EXPECT_EQ(testo(("A" + r).c_str()), etichette[i]);
        EXPECT_TRUE(f[("A" + r).c_str()]->grassetto);
    }
    EXPECT_EQ(testo("B3"), "kW");
    EXPECT_EQ(testo("B8"), "mm");
    // Numbers are numbers with their format, "<5" text.
    ASSERT_TRUE(f["C3"]);
    EXPECT_TRUE(f["C3"]->numero);
    EXPECT_EQ(f["C3"]->testo, "12.5");
    EXPECT_EQ(f["C3"]->formato, "#0.#0");
    EXPECT_EQ(f["C3"]->allineamento, "center");
    EXPECT_FALSE(f["C4"]->numero);
    EXPECT_EQ(testo("C4"), "<5");
    EXPECT_EQ(testo("C5"), "64");
    EXPECT_EQ(testo("C6"), "<vuota>");
    EXPECT_EQ(testo("C7"), "460");
    EXPECT_EQ(testo("C8"), "<vuota>");
    // The failed model in commercial mode shows no performance figures.
    EXPECT_EQ(testo("D3"), "<vuota>");
    EXPECT_EQ(testo("D6"), "<vuota>");
    EXPECT_EQ(testo("D7"), "730");
    EXPECT_EQ(testo("D8"), "2500 x 1100 x 1800");
    EXPECT_FALSE(f["D8"]->numero);
    // Widths fitted to the texts.
    ASSERT_GE(f.larghezze.size(), 5u);
    EXPECT_GT(f.larghezze[0], f.larghezze[1]);
    EXPECT_GT(f.larghezze[3], f.larghezze[2]);  // "2500 x 1100 x 1800" is wider than "460"
    // In technical mode the failed model's figures are shown.
    AccessoTecnico.ModoTecnico = 1;
    auto tecnici = Esportazione::Fogli();
    EXPECT_EQ(tecnici[0].righe[0].valori[1], std::optional<std::string>("20,25"));
}

TEST(NomiFogli, CaptionsAreMadeValidSheetNames) {
    const auto nomi = Esportazione::NomiFogli(
        {"Raff/Risc [1]", "", "Una didascalia davvero molto lunga per un foglio", "raff_risc _1_", "ACS"},
        {"Raffreddamento_Riscaldamento", "Riscaldamento", "Freecool", "Raffreddamento_ACS", "ACS"});
    EXPECT_EQ(nomi, (std::vector<std::string>{"Raff_Risc _1_", "Riscaldamento", "Una didascalia davvero molto lu",
                                              "raff_risc _1_ (2)", "ACS"}));
}

// Texts XML cannot hold (U+FFFE, U+FFFF, a surrogate half, bytes that are
// not UTF-8) in a sheet name, a caption, a unit, a model and a value: the
// workbook is still one LibreOffice reads, with the rest of each text.
TEST(CartellaCaratteri, CharactersXmlCannotHoldAreMendedAndLibreOfficeReadsTheWorkbook) {
    if (!Prova::LibreOffice::Installato()) GTEST_SKIP() << "LibreOffice is not installed";
    Prova::CartellaTemporanea cartella;
    Esportazione::Foglio f;
    f.nome = "Raff\xEF\xBF\xBE";
    f.modelli = {"QXA\xEF\xBF\xBF 50"};
    f.falliti = {false};
    f.righe.push_back({1, "Cliente\xED\xA0\x80", "k\xFFW", {std::string("Rossi\xC3\x28")}});
    const fs::path file = cartella.Path() / "caratteri.xlsx";
    Esportazione::ScriviCartella({f}, file.string());
    Prova::LibreOffice lo;
    const fs::path csv = lo.Converti(file, "csv", cartella.Path() / "csv", "Text - txt - csv (StarCalc):44,34,76");
    std::ifstream in(csv);
    std::stringstream letto;
    letto << in.rdbuf();
    EXPECT_EQ(letto.str(), "Nome,,QXA 50\n,Unit\u00e0 di Misura,\nCliente\uFFFD\uFFFD\uFFFD,k\uFFFDW,Rossi\uFFFD(\n");
}

TEST(NomeFile, TheFamilyMadeSafeWithDateAndTime) {
    std::tm t{};
    t.tm_year = 113;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 14;
    t.tm_min = 7;
    t.tm_sec = 9;
    EXPECT_EQ(Esportazione::NomeFile("QXA", t), "QXA-05-03-2013-14-07-09.xlsx");
    EXPECT_EQ(Esportazione::NomeFile("../Q:X", t), "_Q_X-05-03-2013-14-07-09.xlsx");
}

// The export of a family with a failed model, converted by LibreOffice: the
// first sheet as CSV, and as a page image in the build folder.
TEST_F(Esportazione_, LibreOfficeReadsTheWorkbook) {
    if (!Prova::LibreOffice::Installato()) GTEST_SKIP() << "LibreOffice is not installed";
    const Caso c{"", {"AW", "QXS", 0, 0, 0, {0}}, 0, {"QXS 17", "QXS 220", "NESSUNO"}};
    ProvaEsportazione::Scegli(c);
    {
        Esportazione::InCorso inCorso;
        Mod_main::EsportaExcel();
    }
    auto file = ProvaEsportazione::Cartelle(cartella_.Path());
    ASSERT_EQ(file.size(), 1u);
    Prova::LibreOffice lo;
    const auto righe = lo.PrimoFoglio(file[0], cartella_.Path() / "csv");
    ASSERT_GT(righe.size(), 10u);
    EXPECT_EQ(righe[0][0], "Nome");
    EXPECT_EQ(righe[0][2], "QXS 17");
    EXPECT_EQ(righe[0][4], "NESSUNO");
    EXPECT_EQ(righe[1][1], "Unit\u00e0 di Misura");
    EXPECT_EQ(righe[1][4], Stringa(Mod_main::StringaCalcoloImpossibile));
    // The values as the workbook shows them, by caption: the same as the table.
    std::map<std::string, std::string> tabella;
    for (const auto& r : ProvaEsportazione::Righe(0)) {
        const auto k = ProvaTabelle::Campi(r);
        if (k[0] == "QXS 220") tabella[k[3]] = k.size() > 5 ? k[5] : "";
    }
    int confrontate = 0;
    for (size_t i = 2; i < righe.size(); ++i) {
        const auto& r = righe[i];
        ASSERT_GE(r.size(), 4u);
        auto it = tabella.find(r[0]);
        if (r[3].empty()) {
            // QXS 220 has no pump: its cell under a pump row is empty.
            EXPECT_TRUE(it == tabella.end() || it->second.empty()) << r[0];
            continue;
        }
        ASSERT_NE(it, tabella.end()) << r[0];
        double atteso = 0;
        if (FormatoNumeri::LeggiRegionale(it->second, atteso)) {
            EXPECT_NEAR(std::stod(r[3]), atteso, 0.006) << r[0];
        } else {
            EXPECT_EQ(r[3], it->second) << r[0];
        }
        ++confrontate;
    }
    EXPECT_GT(confrontate, 15);
    // A picture of the first sheet in the build folder.
    const fs::path pdf = lo.Converti(file[0], "pdf", cartella_.Path() / "pdf");
    const auto pagine = Prova::PaginePng(pdf, fs::path(VANTIX_BUILD_DIR) / "esportazione" / "cartella", 70);
    ASSERT_FALSE(pagine.empty());
    EXPECT_GT(fs::file_size(pagine.front()), 1000u);
}

// A chilled-water unit rates its water pair the other way round from a
// chiller: the first box holds the water leaving its coil, the second the
// water entering it. The workbook's row of the pair says so in every
// language, as the main window's boxes do, and LibreOffice reads it so; a
// page image of the sheet is left in the build folder.
TEST_F(Esportazione_, AChilledWaterUnitsWaterRowSaysWhichWaterLeavesTheCoil) {
    if (!Prova::LibreOffice::Installato()) GTEST_SKIP() << "LibreOffice is not installed";
    const Caso c{"", {"WR", "CCR", 0, 0, 0, {0}}, 0, {"CCR 25", "CCR 40"}};
    // Italian last: its workbook is the one LibreOffice reads.
    for (int lingua : {1, 2, 3, 4, 5, 0}) {
        DatiLingua.LinguaColonna = Lingue::Elenco[lingua].colonna;
        mic1::CaricaStringhe();
        SCOPED_TRACE(DatiLingua.LinguaColonna);
        ASSERT_NE(Report::Didascalia(540), Report::Didascalia(28));
        ProvaEsportazione::Scegli(c);
        for (const auto& f : ProvaEsportazione::Cartelle(cartella_.Path())) fs::remove(f);
        {
            Esportazione::InCorso inCorso;
            Mod_main::EsportaExcel();
        }
        // The user-side rows holding a pair: one per model, captioned 540.
        std::vector<std::string> coppie;
        for (const auto& r : ProvaEsportazione::Righe(0)) {
            const auto k = ProvaTabelle::Campi(r);
            if (k[1] == "0" && k[5].find(" / ") != std::string::npos) coppie.push_back(k[0] + ": " + k[3]);
        }
        EXPECT_EQ(coppie, (std::vector<std::string>{"CCR 25: " + Report::Didascalia(540),
                                                    "CCR 40: " + Report::Didascalia(540)}));
    }
    auto file = ProvaEsportazione::Cartelle(cartella_.Path());
    ASSERT_EQ(file.size(), 1u);
    Prova::LibreOffice lo;
    const auto righe = lo.PrimoFoglio(file[0], cartella_.Path() / "csv");
    std::vector<std::vector<std::string>> acqua;
    for (const auto& r : righe)
        if (r.size() > 1 && r[1] == "\u00b0C" && r[0].find("acqua") != std::string::npos) acqua.push_back(r);
    EXPECT_EQ(acqua, (std::vector<std::vector<std::string>>{
                         {"Temp. acqua uscita / ingresso", "\u00b0C", "12 / 7", "12 / 7"}}));
    const fs::path pdf = lo.Converti(file[0], "pdf", cartella_.Path() / "pdf");
    const auto pagine =
        Prova::PaginePng(pdf, fs::path(VANTIX_BUILD_DIR) / "esportazione" / "acqua_refrigerata", 70);
    ASSERT_FALSE(pagine.empty());
    EXPECT_GT(fs::file_size(pagine.front()), 1000u);
}

}  // namespace

namespace {

TEST_F(Esportazione_, ReachableThroughTheProbe) {
    const Caso c{"", {"PA", "QYA", 0, 0, -1, {0, 3}}, 6, {"QYA 50"}};
    ProvaEsportazione::Scegli(c);
    Sonda::Sonda s;
    Prova::Esegui(s, {{"call Mod_main.ImpostaDatiStampaXL \"PA\" \"Raffreddamento\"", "ok"},
                      {"call Mod_main.RicalcolaStampaXL \"QYA 50\" \"Raffreddamento_Riscaldamento\"", "ok"},
                      {"call Mod_main.ScriviTOutputXL \"T_OUTPUT_0\" \"QYA 50\" \"Raffreddamento\"", "ok"},
                      {"get StatoStampa.EsportazioneInCorso", "0"}});
    EXPECT_FALSE(ProvaEsportazione::Righe(0).empty());
    EXPECT_FALSE(ProvaEsportazione::Righe(3).empty());
    EXPECT_EQ(s.Esegui("call Mod_main.ScriviTOutputXL \"T_OUTPUT_9\" \"QYA 50\" \"ACS\"").rfind("error:", 0), 0u);
    EXPECT_EQ(s.Esegui("call frmDettaglio.cmdExcel_Click"), "ok");
    EXPECT_EQ(ProvaEsportazione::Cartelle(cartella_.Path()).size(), 1u);
}

}  // namespace
