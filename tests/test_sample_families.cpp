// The sample families tell the truth. On the sample database, as a user goes
// through the main window: every machine type, version, family and enabled
// mode rates each model with "Calcola" at the family's default conditions,
// in the dispatcher of that mode (the grid's headings are those of the mode),
// without a blocking failure, and every capacity lies inside the "NN-MM kW"
// that the family's description names. Every family has its description in
// the six languages, naming the same range, and its picture; no model code
// starts with the letters of the close-control units; the stored seasonal
// efficiency of every model is the engine's rating.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "build_info.h"
#include "common/ElencoFamiglie.h"
#include "common/SelezioneCorrente.h"
#include "common/controlli.h"
#include "common/number_format.h"
#include "common/program_folder.h"
#include "common/stringhe.h"
#include "data/connessioni.h"
#include "data/error_log.h"
#include "shell/shell.h"
#include "solvers/calcolo_eseer.h"
#include "tests/chiller_support.h"
#include "tests/famiglie_support.h"
#include "tests/strings_support.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;

// "QXA - ... 20-150 kW": the range of a description, or {0, 0}.
std::pair<double, double> Campo(const std::string& testo) {
    static const std::regex r(R"((\d+)-(\d+) kW)");
    std::smatch m;
    if (!std::regex_search(testo, m, r)) return {0, 0};
    return {std::stod(m[1]), std::stod(m[2])};
}

// What one "Calcola" left in the results grid.
struct Griglia {
    std::vector<std::string> titoli, unita;
    std::vector<std::vector<std::string>> righe;
    std::vector<std::string> bloccati;
};

// Keeps the results grid of each run and closes the window with
// "Precedente", as the user does; the end of the program is recorded.
struct Gestore : Ui::GestoreFinestre {
    Griglia ultima;
    void EseguiModale(Ui::Modulo& m) override {
        if (m.Nome() != "frmDettaglio") return;
        auto& g = m("grdResult");
        ultima = {};
        for (int r = 0; r < g.Rows(); ++r) {
            std::vector<std::string> riga;
            for (int c = 0; c < g.Cols(); ++c) riga.push_back(g.TextMatrix(r, c));
            if (r == 0) ultima.titoli = riga;
            else if (r == 1) ultima.unita = riga;
            else ultima.righe.push_back(riga);
        }
        for (auto& riga : ultima.righe)
            if (Mod_main::ModelloConErroreBloccante(riga[0])) ultima.bloccati.push_back(riga[0]);
        m("cmdPreced").Premi();
    }
    void Termina(int) override {}
};

// The heading that a mode's layout must carry.
int TitoloDelModo(int modo) {
    switch (modo) {
        case 0: return 36;  // cooling capacity
        case 2: return 40;  // free-cooling capacity
        default: return 64;  // heating capacity
    }
}

class FamiglieCampione : public ::testing::Test {
  protected:
    FamiglieCampione() {
        setenv("XDG_CONFIG_HOME", cartella_.Path().c_str(), 1);
        Ui::ImpostaGestore(&gestore_);
    }
    ~FamiglieCampione() override { Ui::ImpostaGestore(nullptr); }
    Prova::CartellaTemporanea cartella_;
    Gestore gestore_;
};

TEST_F(FamiglieCampione, EveryModeOfEveryFamilyRatesItsModelsInsideTheDescribedRange) {
    auto& f = Ui::Forms("frminput");
    f.Show();
    int corse = 0;
    std::set<std::string> famiglie;
    ProvaFamiglie::PerOgniModo(f, [&](const std::string& descrizione, int modo) {
        const auto [minimo, massimo] = Campo(descrizione);
        famiglie.insert(SelezioneCorrente.IdFamiglia);
        EXPECT_GT(massimo, minimo) << descrizione << ": no \"NN-MM kW\"";
        const std::string ctx = descrizione + ", " + SelezioneCorrente.ModoFunzionamento;
        gestore_.ultima = {};
        f("cmdCalcola").Premi();
        const Griglia& g = gestore_.ultima;
        ++corse;
        ASSERT_FALSE(g.righe.empty()) << ctx;
        EXPECT_TRUE(g.bloccati.empty()) << ctx << ": " << g.bloccati.front();
        // The layout of the mode: a heating mode never lists cooling
        // figures alone.
        bool titolo = false;
        for (auto& t : g.titoli) titolo = titolo || t == Stringa(TitoloDelModo(modo));
        EXPECT_TRUE(titolo) << ctx;
        for (auto& riga : g.righe) {
            for (size_t c = 1; c < riga.size(); ++c) {
                if (g.unita[c] != "kW" || g.titoli[c] == Stringa(37)) continue;
                const double kw = FormatoNumeri::Val(riga[c]);
                EXPECT_FALSE(riga[c].empty()) << ctx << " " << riga[0] << " " << g.titoli[c];
                EXPECT_GE(kw, minimo) << ctx << " " << riga[0] << " " << g.titoli[c];
                EXPECT_LE(kw, massimo) << ctx << " " << riga[0] << " " << g.titoli[c];
            }
        }
    });
    EXPECT_GE(corse, 20);
    EXPECT_GE(famiglie.size(), 12u);
}

// The families a start-up offers: the code and machine type of each family
// listed under every enabled type and version of the main window.
std::set<std::pair<std::string, std::string>> FamiglieOfferte(Ui::Modulo& f) {
    std::set<std::pair<std::string, std::string>> out;
    for (int tipo = 0; tipo < f.Conta("optTipoMac"); ++tipo) {
        if (!f("optTipoMac", tipo).Enabled()) continue;
        f("optTipoMac", tipo).Premi();
        for (int versione = 0; versione < f.Conta("optTipoVer"); ++versione) {
            if (!f("optTipoVer", versione).Enabled()) continue;
            f("optTipoVer", versione).Premi();
            for (int i = 0; i < frminput::FamiglieElencate(); ++i) {
                f("lstFam").SceltaUtente(i);
                out.insert({SelezioneCorrente.IdFamiglia, SelezioneCorrente.TipoMacchina});
            }
        }
    }
    return out;
}

// Each close-control type is the whole offer of a sample brand: started under
// that brand word, the program chooses the type although its option is
// hidden, and lists only families of that type, its workbook families ("K…",
// "P…") among them. The build's brand keeps every sample family.
struct MarchioCampione {
    const char* marchio;
    const char* tipo;  // "": the build's brand, every type
    int indice;
    std::set<std::string> famiglie;
};

void PrintTo(const MarchioCampione& c, std::ostream* os) {
    *os << c.marchio;
}

class MarchiCampione : public FamiglieCampione, public ::testing::WithParamInterface<MarchioCampione> {
  protected:
    ~MarchiCampione() override { frminput::MarchioAvvio(VANTIX_BRAND); }
};

TEST_P(MarchiCampione, StartUpChoosesTheTypeOfTheBrandsFamilies) {
    const auto& c = GetParam();
    frminput::MarchioAvvio(c.marchio);
    auto& f = Ui::Forms("frminput");
    f.Show();
    if (*c.tipo) {
        EXPECT_EQ(SelezioneCorrente.TipoMacchina, c.tipo);
        EXPECT_TRUE(f("optTipoMac", c.indice).Value());
        EXPECT_FALSE(f("optTipoMac", c.indice).Visible());
        for (int t = 0; t < f.Conta("optTipoMac"); ++t)
            EXPECT_EQ(f("optTipoMac", t).Enabled(), t == c.indice) << t;
        ASSERT_GT(frminput::FamiglieElencate(), 0);
        EXPECT_TRUE(f("cmdCalcola").Enabled());
    } else {
        EXPECT_EQ(SelezioneCorrente.TipoMacchina, "AW");
        EXPECT_EQ(SelezioneCorrente.IdFamiglia, "QXA");
    }
    std::set<std::string> famiglie;
    for (const auto& [famiglia, tipo] : FamiglieOfferte(f)) {
        famiglie.insert(famiglia);
        if (*c.tipo) {
            EXPECT_EQ(tipo, c.tipo) << famiglia;
        }
    }
    EXPECT_EQ(famiglie, c.famiglie);
}

INSTANTIATE_TEST_SUITE_P(
    Campione, MarchiCampione,
    ::testing::Values(MarchioCampione{"Palvin", "AA", 2, {"CCA", "KADC", "KADR", "PADR"}},
                      MarchioCampione{"Orba", "WA", 3, {"CCW", "KWDC"}},
                      MarchioCampione{"Epra", "WR", 4, {"CCR", "KCDC", "PCDR"}},
                      MarchioCampione{VANTIX_BRAND, "", 0, {"QXA", "QXAH", "QXAI", "QXAF", "QXB", "QXDCL", "QXV", "QXT",
                                                            "QXS", "QWA", "QWAH", "QYA", "QWP", "KQV", "CCA", "CCW",
                                                            "CCR", "KADC", "KWDC", "KCDC", "KADR", "PADR", "PCDR"}}),
    [](const auto& info) { return std::string(info.param.marchio); });

// Every sample family: a description in each language naming the range of
// its list text, and a picture in the program folder.
TEST_F(FamiglieCampione, EveryFamilyHasItsDescriptionInSixLanguagesAndItsPicture) {
    auto& db = Connessioni::Dati();
    auto rs = db.OpenRecordset("SELECT * FROM \"Famiglie\" ORDER BY rowid");
    int n = 0;
    for (; !rs.Fine(); rs.MoveNext(), ++n) {
        const std::string id = rs.Field("ID_Famiglia").AsText();
        const std::string testo = rs.Field("Descrizione").AsText();
        SCOPED_TRACE(testo);
        const auto [minimo, massimo] = Campo(testo);
        EXPECT_GT(massimo, minimo);
        const std::string immagine = rs.Field("Immagine").AsText();
        EXPECT_FALSE(immagine.empty());
        EXPECT_TRUE(fs::is_regular_file(fs::path(Cartella::Programma()) / "Immagini" / immagine)) << immagine;
        const long numero = rs.Field("ID_Descriz").AsLong();
        ASSERT_GT(numero, 0);
        auto s = db.OpenRecordset("SELECT * FROM \"Lingue\" WHERE \"ID_Stringa\" = ?", {double(numero)});
        ASSERT_FALSE(s.Fine()) << numero;
        for (const char* lingua : {"ITALIANO", "INGLESE", "FRANCESE", "TEDESCO", "SPAGNOLO", "RUSSO"}) {
            const std::string d = s.Field(lingua).AsText();
            EXPECT_NE(d.find(std::to_string(int(minimo))), std::string::npos) << lingua << ": " << d;
            EXPECT_NE(d.find(std::to_string(int(massimo))), std::string::npos) << lingua << ": " << d;
        }
    }
    EXPECT_GE(n, 12);
    // A code starting with "K" or "P" marks a close-control unit.
    auto m = db.OpenRecordset(
        "SELECT \"Macchine\".\"Macchina\" FROM \"Macchine\", \"Famiglie\" WHERE "
        "\"Macchine\".\"ID_Famiglia\" = \"Famiglie\".\"ID_Famiglia\" AND \"Famiglie\".\"Tipo\" NOT IN ('AA', 'WA', 'WR')");
    for (; !m.Fine(); m.MoveNext()) {
        const std::string nome = m.Field("Macchina").AsText();
        EXPECT_TRUE(nome[0] != 'K' && nome[0] != 'P') << nome;
    }
}


// The remote-condenser and sound viewers show what a model's calculation
// workbook gives, and only the close-control models (codes "K…", "P…") have
// one: a family offers the viewers only for such models.
TEST_F(FamiglieCampione, OnlyFamiliesWithCalculationWorkbooksOfferTheirViewers) {
    auto rs = Connessioni::Dati().OpenRecordset(
        "SELECT \"Famiglie\".\"ID_Famiglia\", \"Macchine\".\"Macchina\" FROM \"Famiglie\", \"Macchine\" WHERE "
        "\"Macchine\".\"ID_Famiglia\" = \"Famiglie\".\"ID_Famiglia\" AND "
        "(\"Famiglie\".\"Condensatori\" = -1 OR \"Famiglie\".\"Spettro\" = -1)");
    std::set<std::string> famiglie;
    for (; !rs.Fine(); rs.MoveNext()) {
        const std::string nome = rs.Field("Macchina").AsText();
        famiglie.insert(rs.Field("ID_Famiglia").AsText());
        EXPECT_TRUE(nome[0] == 'K' || nome[0] == 'P') << rs.Field("ID_Famiglia").AsText() << " " << nome;
    }
    EXPECT_EQ(famiglie, (std::set<std::string>{"KADC", "KWDC", "KCDC", "KADR", "PADR", "PCDR"}));
}

// The stored seasonal efficiency of every sample model is what the engine's
// seasonal-efficiency rating gives for it, to two decimals: the figure of a
// rating that ends without a failure, 0 ("none") where the rating reports one
// (two compressor types, compressors without capacity steps, water-cooled,
// screw and close-control units). The scroll chillers land between 3.6 and
// 4.6.
TEST(EseerCampione, TheStoredSeasonalEfficiencyIsTheRating) {
    struct Modello {
        std::string nome, famiglia, tipo, fluido;
        double pdc, frc, eseer;
    };
    std::vector<Modello> modelli;
    {
        Prova::CartellaTemporanea c;
        auto rs = Connessioni::Dati().OpenRecordset(
            "SELECT \"Macchine\".\"Macchina\", \"Macchine\".\"ID_Famiglia\", \"Macchine\".\"Fluido\", "
            "\"Macchine\".\"ESEER\", \"Famiglie\".\"Tipo\", \"Famiglie\".\"PDC\", \"Famiglie\".\"FRC\" "
            "FROM \"Macchine\", \"Famiglie\" WHERE \"Macchine\".\"ID_Famiglia\" = \"Famiglie\".\"ID_Famiglia\" "
            "ORDER BY \"Macchine\".rowid, \"Famiglie\".rowid");
        std::set<std::string> visti;
        for (; !rs.Fine(); rs.MoveNext()) {
            std::string nome = rs.Field("Macchina").AsText();
            if (!visti.insert(nome).second) continue;  // a family with two version rows
            modelli.push_back({nome, rs.Field("ID_Famiglia").AsText(), rs.Field("Tipo").AsText(),
                               rs.Field("Fluido").AsText(), rs.Field("PDC").AsDouble(), rs.Field("FRC").AsDouble(),
                               rs.Field("ESEER").AsDouble()});
        }
    }
    ASSERT_GE(modelli.size(), 40u);
    int chiller = 0;
    for (const auto& m : modelli) {
        SCOPED_TRACE(m.nome);
        Prova::CartellaTemporanea c;
        Prova::StringheDiProva();
        const double e = Prova::EseerDelModello(m.nome, m.famiglia, m.tipo, m.fluido, m.pdc, m.frc);
        const double valutata = Prova::Registro().empty() ? std::round(e * 100) / 100 : 0;
        EXPECT_NEAR(m.eseer, valutata, 1e-6);
        if (m.tipo == "AW" && m.pdc == 0 && valutata != 0) {
            ++chiller;
            EXPECT_GE(valutata, 3.6);
            EXPECT_LE(valutata, 4.6);
        }
    }
    EXPECT_GE(chiller, 12);
}

}  // namespace
