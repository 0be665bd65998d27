// The seasonal-efficiency window and the warnings list on the model of the
// windows: the part-load grid (order, masks, units, fixed rows and columns,
// sizes, the same grid after closing and reopening), a model without stored
// data, the log listed by model from the detail window and whole from the
// results window, the buttons that open them, and a whole session from the
// main window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/AccessoTecnico.h"
#include "common/DatiLingua.h"
#include "common/ElencoFamiglie.h"
#include "common/SelezioneCorrente.h"
#include "common/controlli.h"
#include "common/number_format.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "data/machine_records.h"
#include "detail/dettaglio.h"
#include "detail/viste.h"
#include "selection/selezione.h"
#include "shell/shell.h"
#include "tests/support.h"

namespace {

// The grid as rows of cells.
using Tabella = std::vector<std::vector<std::string>>;

Tabella Celle(const Ui::Controllo& g) {
    Tabella t;
    for (int r = 0; r < g.Rows(); ++r) {
        t.emplace_back();
        for (int c = 0; c < g.Cols(); ++c) t.back().push_back(g.TextMatrix(r, c));
    }
    return t;
}

// Runs the step given for a window while it is shown modally.
struct Modale : Ui::GestoreFinestre {
    std::map<std::string, std::function<void(Ui::Modulo&)>> passi;
    void EseguiModale(Ui::Modulo& m) override {
        auto it = passi.find(m.Nome());
        if (it != passi.end()) it->second(m);
    }
};

class FinestreViste : public ::testing::Test {
  protected:
    FinestreViste() {
        setenv("XDG_CONFIG_HOME", cartella_.Path().c_str(), 1);
        Ui::AzzeraModuli();
        Ui::ImpostaGestore(&modale_);
        // The program started: the main window shown, Italian applied.
        Ui::Forms("frminput").Show();
        AccessoTecnico.ModoTecnico = 0;
        Prova::TestiMostrati();
    }
    ~FinestreViste() override {
        Ui::ImpostaGestore(nullptr);
        Ui::AzzeraModuli();
        AccessoTecnico.ModoTecnico = 0;
        FormatoNumeri::ImpostaSeparatoreDecimale('.');
    }
    static Ui::Modulo& D() { return Ui::Forms("frmDettaglio1"); }
    static Ui::Modulo& E() { return Ui::Forms("frmESEER"); }
    static Ui::Modulo& L() { return Ui::Forms("frmErrori"); }

    // The stored part-load rows of a model replaced by these (load, water
    // flow, capacity, frequency; a negative frequency stands for Null).
    struct Punto {
        int carico;
        double portata, potenza, frequenza;
    };
    static void Righe(const std::string& modello, const std::vector<Punto>& punti) {
        auto& db = Connessioni::Dati();
        db.Execute("DELETE FROM \"ESEER\" WHERE \"Macchina\" = ?", {modello});
        for (const auto& p : punti)
            db.Execute(
                "INSERT INTO \"ESEER\" (\"Macchina\", \"Perc_Carico\", \"TAria\", \"TAcquaIN\", \"TAcquaOUT\", "
                "\"PFrigo\", \"PAssComp\", \"PAssVen\", \"PortataAcqua\", \"PortataAria\", \"Frequenza\", "
                "\"EER\") VALUES (?, ?, ?, 12, 7, ?, 10.5, 0.56, ?, 7800, ?, 3.456)",
                {modello, double(p.carico), 20.0 + p.carico / 5.0, p.potenza, p.portata,
                 p.frequenza < 0 ? Variant() : Variant(p.frequenza)});
    }

    // "ESEER" on the detail window showing `modello`: the grid and the two
    // values as the window shows them, then "Esci".
    struct Vista {
        Tabella celle;
        std::string modello, eseer, formula;
        bool mostrata = false;
    };
    Vista ApriESEER(const std::string& modello) {
        D()("lblModello").SetCaption(modello);
        Vista v;
        modale_.passi["frmESEER"] = [&](Ui::Modulo& f) {
            v.mostrata = f.Visible();
            v.celle = Celle(f("Grid_ESEER"));
            v.modello = f("lblModello").Caption();
            v.eseer = f("lblESEER").Caption();
            v.formula = f("lblformulaESEER").Caption();
            f("CmdEsci").Premi();
        };
        frmDettaglio1::CmdESEER_Click();
        return v;
    }

    // The warnings list opened and closed with "Esci": its grid.
    Tabella ApriAvvisi(std::function<void()> apri) {
        Tabella t;
        modale_.passi["frmErrori"] = [&](Ui::Modulo& f) {
            t = Celle(f("grdErrori"));
            EXPECT_EQ(f("grdErrori").FixedRows(), 1);
            f("CmdEsci").Premi();
        };
        apri();
        // Closing unloads it: the next load starts from the design.
        EXPECT_FALSE(L().Visible());
        EXPECT_EQ(L()("grdErrori").Cols(), 1);
        return t;
    }

    static void Log(const std::vector<std::vector<std::string>>& righe) {
        auto db = Connessioni::ApriStampa();
        db.Execute("DELETE FROM tbl_ERRORI");
        for (const auto& r : righe)
            db.Execute(
                "INSERT INTO tbl_ERRORI (NomeFunzione, NomeFamiglia, NomeModello, CodiceErrore, Descrizione, "
                "Data) VALUES (?, ?, ?, ?, ?, '2026-12-13 10:00:00')",
                {r[0], r[1], r[2], r[3], r[4]});
    }

    Prova::CartellaTemporanea cartella_;
    Modale modale_;
};

const Tabella Intestazione = {{"NOME FUNZIONE", "FAMIGLIA", "MODELLO", "CODICE ERRORE", "DESCRIZIONE"}};

// The part-load grid: captions and units fixed, the first four columns
// fixed, rows by load from the highest, each value through its mask; the
// window, the grid and the button sized and placed from the columns.
TEST_F(FinestreViste, SeasonalEfficiencyGrid) {
    Connessioni::Dati().Execute("UPDATE \"Macchine\" SET \"ESEER\" = 4.04 WHERE \"Macchina\" = 'QXA 20'");
    Righe("QXA 20", {{50, 2000, 20.1, 50}, {100, 1234.6, 45.678, 50}, {25, 999.5, 10.004, -1}, {75, 0.4, 30, 45}});
    const Vista v = ApriESEER("QXA 20");
    ASSERT_TRUE(v.mostrata);
    EXPECT_EQ(v.modello, "QXA 20");
    EXPECT_EQ(v.eseer, "4.04");
    EXPECT_EQ(v.formula, "ESEER = 0.03 x EER(100%) + 0.33 x EER(75%) + 0.41 x EER(50%) + 0.23 x EER(25%)");
    const std::vector<std::string> titoli = {Stringa(246), Stringa(250), Stringa(251), Stringa(252),
                                             Stringa(36),  Stringa(38),  Stringa(39),  Stringa(45),
                                             Stringa(47),  Stringa(217), Stringa(247)};
    ASSERT_EQ(v.celle.size(), 6u);
    EXPECT_EQ(v.celle[0], titoli);
    EXPECT_EQ(v.celle[1],
              (std::vector<std::string>{"%", "\u00b0C", "\u00b0C", "\u00b0C", "kW", "kW", "kW", "l/h", "m3/h", "Hz", ""}));
    EXPECT_EQ(v.celle[2], (std::vector<std::string>{"100", "40.00", "12.00", "7.00", "45.68", "10.50", "0.56",
                                                    "1235", "7800", "50.00", "3.46"}));
    std::vector<std::string> carichi, portate, potenze, frequenze;
    for (size_t r = 2; r < v.celle.size(); ++r) {
        carichi.push_back(v.celle[r][0]);
        potenze.push_back(v.celle[r][4]);
        portate.push_back(v.celle[r][7]);
        frequenze.push_back(v.celle[r][9]);
    }
    EXPECT_EQ(carichi, (std::vector<std::string>{"100", "75", "50", "25"}));
    EXPECT_EQ(potenze, (std::vector<std::string>{"45.68", "30.00", "20.10", "10.00"}));
    EXPECT_EQ(portate, (std::vector<std::string>{"1235", "0", "2000", "1000"}));
    EXPECT_EQ(frequenze, (std::vector<std::string>{"50.00", "45.00", "50.00", ""}));  // Null: empty

    // The grid after "Esci": one empty row, nothing fixed.
    auto& g = E()("Grid_ESEER");
    EXPECT_FALSE(E().Visible());
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_EQ(g.FixedRows(), 0);

    // Reopened: the same grid, built afresh, with its layout.
    std::map<std::string, int> misure;
    modale_.passi["frmESEER"] = [&](Ui::Modulo& f) {
        auto& g = f("Grid_ESEER");
        EXPECT_EQ(Celle(g), v.celle);
        misure = {{"righe fisse", g.FixedRows()},   {"colonne fisse", g.FixedCols()},
                  {"riga 0", g.RowHeight(0)},       {"riga 1", g.RowHeight(1)},
                  {"riga 5", g.RowHeight(5)},       {"larghezza", g.Width()},
                  {"altezza", g.Height()},          {"finestra", f.Width()},
                  {"esci sinistra", f("CmdEsci").Left()}, {"esci sopra", f("CmdEsci").Top()},
                  {"colonna 0", g.ColWidth(0)},     {"colonna 10", g.ColWidth(10)}};
        for (int c = 0; c < g.Cols(); ++c) EXPECT_EQ(g.ColAlignment(c), 4) << c;
        f("CmdEsci").Premi();
    };
    frmDettaglio1::CmdESEER_Click();
    const int altezza = 650 + 5 * 240 + 100;
    EXPECT_EQ(misure, (std::map<std::string, int>{{"righe fisse", 2},
                                                  {"colonne fisse", 4},
                                                  {"riga 0", 650},
                                                  {"riga 1", 240},
                                                  {"riga 5", 240},
                                                  {"larghezza", 16600},
                                                  {"altezza", altezza},
                                                  {"finestra", 16600 + 2 * 480},
                                                  {"esci sinistra", 480 + 16600 - 1600},
                                                  {"esci sopra", 2160 + altezza + 250},
                                                  {"colonna 0", 1200},
                                                  {"colonna 10", 800}}));
    EXPECT_TRUE(Prova::TestiMostrati().empty());
}

// The regional decimal comma in the values and in the stored ESEER; the
// captions of the current language.
TEST_F(FinestreViste, SeasonalEfficiencyInEnglishWithADecimalComma) {
    FormatoNumeri::ImpostaSeparatoreDecimale(',');
    DatiLingua.CodiceLingua = "1";
    mic1::CaricaLingua();
    Connessioni::Dati().Execute("UPDATE \"Macchine\" SET \"ESEER\" = 3.65 WHERE \"Macchina\" = 'QXA 20'");
    Righe("QXA 20", {{100, 1234.6, 45.678, 50}});
    std::map<std::string, std::string> testi;
    modale_.passi["frmESEER"] = [&](Ui::Modulo& f) {
        for (const char* c : {"lblselmod", "lblFormula", "CmdEsci", "lblESEER"}) testi[c] = f(c).Caption();
        testi["potenza"] = f("Grid_ESEER").TextMatrix(2, 4);
        testi["titolo"] = f("Grid_ESEER").TextMatrix(0, 4);
        f("CmdEsci").Premi();
    };
    D()("lblModello").SetCaption("QXA 20");
    frmDettaglio1::CmdESEER_Click();
    EXPECT_EQ(testi, (std::map<std::string, std::string>{{"lblselmod", "Selected model"},
                                                         {"lblFormula", "Formula"},
                                                         {"CmdEsci", Stringa(19)},
                                                         {"lblESEER", "3,65"},
                                                         {"potenza", "45,68"},
                                                         {"titolo", "Cooling capacity"}}));
}

// A model without a record, one with nothing stored and one without rows:
// an empty value, the caption and unit rows only, no message.
TEST_F(FinestreViste, SeasonalEfficiencyWithoutStoredData) {
    Connessioni::Dati().Execute("UPDATE \"Macchine\" SET \"ESEER\" = 0 WHERE \"Macchina\" = 'QXA 50'");
    Connessioni::Dati().Execute("UPDATE \"Macchine\" SET \"ESEER\" = NULL WHERE \"Macchina\" = 'QXA 80'");
    for (const char* modello : {"NESSUNO 99", "QXA 50", "QXA 80"}) {
        SCOPED_TRACE(modello);
        Righe(modello, {});
        const Vista v = ApriESEER(modello);
        ASSERT_TRUE(v.mostrata);
        EXPECT_EQ(v.eseer, "");
        ASSERT_EQ(v.celle.size(), 2u);
        EXPECT_EQ(v.celle[0][0], Stringa(246));
        EXPECT_EQ(v.celle[1][0], "%");
        EXPECT_EQ(E()("Grid_ESEER").Rows(), 1);  // closed as usual
    }
    EXPECT_TRUE(Prova::TestiMostrati().empty());
}

// "ESEER" only for family "KQV" in cooling; "AVVISI" only in technical mode
// and when the log holds a row of the model, a warning "001" included; on the
// results window for any row of the log.
TEST_F(FinestreViste, ButtonRules) {
    // "ESEER": in cooling, for the family whose row offers the stored
    // seasonal efficiency (the sample KQV), read as "Calcola" reads it.
    struct Caso {
        const char* famiglia;
        const char* refrigerante;
        const char* modo;
        bool eseer;
    };
    const Caso casi[] = {{"KQV", "R407C", "Raffreddamento", true},
                         {"KQV", "R407C", "Riscaldamento", false},
                         {"QXA", "R410A", "Raffreddamento", false},
                         {"KQV", "R407C", "Raffreddamento", true},
                         {"QWP", "R410A", "Raffreddamento", false}};
    D().Carica();
    for (const auto& c : casi) {
        SelezioneCorrente.IdFamiglia = c.famiglia;
        SelezioneCorrente.Refrigerante = c.refrigerante;
        Mod_main::LeggiFamiglia();
        SelezioneCorrente.ModoFunzionamento = c.modo;
        frmDettaglio1::Activate();
        EXPECT_EQ(D()("CmdESEER").Visible(), c.eseer) << c.famiglia << " " << c.modo;
    }

    struct Avvisi {
        int tecnico;
        const char* codice;  // "" no row for the model
        bool visibile;
    };
    const Avvisi avvisi[] = {{1, "001", true}, {1, "003", true}, {1, "", false}, {0, "003", false}, {0, "001", false}};
    SelezioneCorrente.ModelloCorrente = "QXA 35";
    for (const auto& a : avvisi) {
        AccessoTecnico.ModoTecnico = a.tecnico;
        if (*a.codice)
            Log({{"CHILLER", "QXA", "QXA 35", a.codice, "prova"}, {"CHILLER", "QXA", "QXA 80", "003", "altra"}});
        else
            Log({{"CHILLER", "QXA", "QXA 80", "003", "altra"}});
        frmDettaglio1::Activate();
        EXPECT_EQ(D()("cmdVisErrori").Visible(), a.visibile) << a.tecnico << " " << a.codice;
        frmDettaglio::Activate();
        EXPECT_EQ(Ui::Forms("frmDettaglio")("cmdVisErrori").Visible(), a.tecnico == 1);
    }
    Log({});
    AccessoTecnico.ModoTecnico = 1;
    frmDettaglio::Activate();
    EXPECT_FALSE(Ui::Forms("frmDettaglio")("cmdVisErrori").Visible());
}

// Over the detail window the list holds the rows of the model shown, over
// the results window every row, in the order of the table; the header in
// upper case; caption and button in the current language; a new opening
// reads the log again.
TEST_F(FinestreViste, WarningsListFilteredByTheDetailWindow) {
    const std::vector<std::vector<std::string>> righe = {
        {"CHILLER", "QXA", "QXA 80", "003", "Temperatura di condensazione fuori campo"},
        {"DP_WATER_EV", "QXA", "QXA 35", "001", "Perdita di carico acqua oltre 180 kPa"},
        {"CHILLER", "QXA", "QXA 35", "004", ""},
        {"CHILLER_A", "QXA", "QXA 110", "002", "Temperatura di evaporazione fuori campo"},
    };
    Log(righe);
    SelezioneCorrente.ModelloCorrente = "QXA 35";

    // From the results window (the detail hidden): the whole log.
    Tabella tutte = ApriAvvisi([] { frmDettaglio::cmdVisErrori_Click(); });
    Tabella attese = Intestazione;
    attese.insert(attese.end(), righe.begin(), righe.end());
    EXPECT_EQ(tutte, attese);

    // From the detail window: its model only.
    std::map<std::string, std::string> testi;
    std::map<std::string, int> misure;
    Tabella filtrate;
    modale_.passi["frmDettaglio1"] = [&](Ui::Modulo& d) {
        modale_.passi["frmErrori"] = [&](Ui::Modulo& f) {
            auto& g = f("grdErrori");
            filtrate = Celle(g);
            testi = {{"titolo", f.Caption()}, {"esci", f("CmdEsci").Caption()}};
            misure = {{"griglia", g.Width()},         {"finestra", f.Width()},   {"esci", f("CmdEsci").Left()},
                      {"colonna 0", g.ColWidth(0)},   {"colonna 4", g.ColWidth(4)},
                      {"allineamento 0", g.ColAlignment(0)}, {"allineamento 3", g.ColAlignment(3)}};
            f("CmdEsci").Premi();
        };
        d("cmdVisErrori").Premi();
    };
    D().MostraModale();
    EXPECT_EQ(filtrate, (Tabella{Intestazione[0], righe[1], righe[2]}));
    EXPECT_EQ(testi, (std::map<std::string, std::string>{{"titolo", Stringa(89)}, {"esci", Stringa(12)}}));
    EXPECT_EQ(misure, (std::map<std::string, int>{{"griglia", 11900},
                                                  {"finestra", 11900 + 2 * 240 + 100},
                                                  {"esci", 240 + 11900 - 1600},
                                                  {"colonna 0", 2000},
                                                  {"colonna 4", 5000},
                                                  {"allineamento 0", -1},
                                                  {"allineamento 3", 4}}));

    // In English, after a new row was logged: the header stays, the texts change.
    DatiLingua.CodiceLingua = "1";
    mic1::CaricaLingua();
    Log({righe[0], righe[1], righe[2], righe[3], {"CHILLER", "QXA", "QXA 20", "005", "nuova"}});
    std::string titolo, esci;
    modale_.passi["frmErrori"] = [&](Ui::Modulo& f) {
        titolo = f.Caption();
        esci = f("CmdEsci").Caption();
        EXPECT_EQ(f("grdErrori").Rows(), 6);
        EXPECT_EQ(Celle(f("grdErrori"))[0], Intestazione[0]);
        f("CmdEsci").Premi();
    };
    frmDettaglio::cmdVisErrori_Click();
    EXPECT_EQ(titolo, "WARNINGS");
    EXPECT_EQ(esci, "Exit");
    EXPECT_TRUE(Prova::TestiMostrati().empty());
}

// An empty log shows the header row alone; a log that cannot be read shows
// the message and the header, and the list closes as usual.
TEST_F(FinestreViste, WarningsListEmptyOrUnreadable) {
    Log({});
    EXPECT_EQ(ApriAvvisi([] { frmDettaglio::cmdVisErrori_Click(); }), Intestazione);
    EXPECT_TRUE(Prova::TestiMostrati().empty());

    Connessioni::ApriStampa().Execute("DROP TABLE tbl_ERRORI");
    EXPECT_EQ(ApriAvvisi([] { frmDettaglio::cmdVisErrori_Click(); }), Intestazione);
    auto m = Prova::TestiMostrati();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].rfind("APPLICATION: ", 0), 0u) << m[0];
}

// A whole session from the main window in technical mode: a family rated,
// a model opened, recomputed at an air temperature it cannot run at; its
// rows listed over the detail window, every row of the log over the results
// window; the ESEER button shown for the family "KQV" in cooling only.
TEST_F(FinestreViste, SessionFromTheMainWindow) {
    auto& p = Ui::Forms("frminput");
    AccessoTecnico.ModoTecnico = 1;
    auto scegli = [&](int tipo, int versione, const std::string& famiglia) {
        p("optTipoMac", tipo).Premi();
        p("optTipoVer", versione).Premi();
        auto& lista = p("lstFam");
        for (int i = 0; i < lista.ListCount(); ++i)
            if (ElencoFamiglie.IdFamiglie(i + 1) == famiglia) lista.SceltaUtente(i);
        ASSERT_EQ(SelezioneCorrente.IdFamiglia, famiglia);
    };
    scegli(0, 0, "QXA");
    Tabella dettaglio, risultati;
    bool avvisiDettaglio = false, avvisiRisultati = false;
    modale_.passi["frmDettaglio"] = [&](Ui::Modulo& r) {
        auto& g = r("grdResult");
        g.SetRow(2);
        g.SetCol(0);
        frmDettaglio::grdResult_Click();
        r("cmdCalcola").Premi();
        avvisiRisultati = r("cmdVisErrori").Visible();
        risultati = ApriAvvisi([&] { r("cmdVisErrori").Premi(); });
        r("cmdPreced").Premi();
    };
    modale_.passi["frmDettaglio1"] = [&](Ui::Modulo& d) {
        EXPECT_FALSE(d("CmdESEER").Visible());
        d("txtDSTsaC").SetText("70");
        d("cmdRicalcola").Premi();
        avvisiDettaglio = d("cmdVisErrori").Visible();
        dettaglio = ApriAvvisi([&] { d("cmdVisErrori").Premi(); });
        d("cmdFine").Premi();
    };
    p("cmdCalcola").Premi();
    Prova::TestiMostrati();
    const std::string modello = SelezioneCorrente.ModelloCorrente;
    EXPECT_TRUE(avvisiDettaglio);
    ASSERT_GE(dettaglio.size(), 2u);
    for (size_t r = 1; r < dettaglio.size(); ++r) EXPECT_EQ(dettaglio[r][2], modello);
    EXPECT_TRUE(avvisiRisultati);
    EXPECT_EQ(risultati.size(), Prova::Log().size() + 1);
    EXPECT_GE(risultati.size(), dettaglio.size());

    // The R407C heat pumps: the button in cooling, not in heating.
    modale_.passi.clear();
    scegli(0, 2, "KQV");
    bool raffreddamento = false, riscaldamento = true;
    modale_.passi["frmDettaglio"] = [&](Ui::Modulo& r) {
        r("grdResult").SetRow(2);
        frmDettaglio::grdResult_Click();
        r("cmdCalcola").Premi();
        r("cmdPreced").Premi();
    };
    modale_.passi["frmDettaglio1"] = [&](Ui::Modulo& d) {
        raffreddamento = d("CmdESEER").Visible();
        d("optModo", 1).Premi();
        riscaldamento = d("CmdESEER").Visible();
        d("cmdFine").Premi();
    };
    p("cmdCalcola").Premi();
    EXPECT_TRUE(raffreddamento);
    EXPECT_FALSE(riscaldamento);
    Prova::TestiMostrati();
}

}  // namespace
