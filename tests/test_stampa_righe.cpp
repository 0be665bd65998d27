// The report table writer on a calculation state set by hand: the numbering of
// the groups, the value rules (flows, drops, capacities, masks), the changes it
// makes to the state (the free-cooling coil drop, the soft-start current), the
// values it cannot compute, the summary line, and a table left as it was when
// writing fails.
#include <gtest/gtest.h>

#include <map>

#include "common/AccessoTecnico.h"
#include "common/DatiBatteria.h"
#include "common/DatiCompressoreComuni.h"
#include "common/DatiFamiglia.h"
#include "common/DatiMacchina.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "common/StatoCiclo.h"
#include "common/ValoriModo.h"
#include "common/causa.h"
#include "common/codici.h"
#include "common/messaggi.h"
#include "common/stringhe.h"
#include "print/stampa.h"
#include "tests/tabelle_support.h"

namespace {

// One report row as read back: group, index, caption, unit, value, in the column order Campi
// returns.
struct Riga {
    int gruppo, indice;
    std::string descrizione, unita, valore;
};

// Each stored row is split into fields; stoi throws if the group or index is not a number.
std::vector<Riga> Leggi(const std::string& tabella) {
    std::vector<Riga> out;
    for (const auto& t : ProvaTabelle::Righe(tabella)) {
        const auto c = ProvaTabelle::Campi(t);
        out.push_back({std::stoi(c[0]), std::stoi(c[1]), c[2], c[3], c[4]});
    }
    return out;
}

// Every test runs once with '.' and once with ',' as the decimal separator. The destructor puts
// back '.' so suites that run later see the default.
class Scrittore : public ::testing::TestWithParam<char> {
  protected:
    Scrittore() {
        FormatoNumeri::ImpostaSeparatoreDecimale(GetParam());
        Sonda::CaricaTestiItaliani();
        auto& s = SelezioneCorrente;
        s.TipoMacchina = "AW";
        s.IdFamiglia = "QXA";
        CondizioniStampa.FlagInverter = 0;
        auto& m = Ui::Forms("frminput");
        for (const char* c : {"txtUtUrC", "txtDSUrC", "txtDSTcond"}) m(c).SetVisible(false);
        auto& d = Ui::Forms("frmDettaglio1");
        // The distance of 10 and directivity "2" (list index 1) produce the sound-pressure caption
        // "@ 10 m Q=2".
        d("txtDistanza").SetText("10");
        auto& q = d("cboDirezione");
        q.Clear();
        for (const char* v : {"1", "2", "4", "8"}) q.AddItem(v);
        q.SetListIndex(1);
        auto& dm = DatiMacchina;
        dm.Alimentazione = "400/50/3";
        dm.Fluido = "R410A";
        // An "n" marks absent data, as in ValuesThatCannotBeComputedAreEmpty where Alimentazione =
        // "n" means no supply data. Here every pump is marked absent.
        dm.Compressori_Circuiti_Reali = "n";
        dm.N_compressori = 2;  // a unit with compressors, their current and cycle shown
        for (auto* p : {&dm.Pompa_Bp_OR, &dm.Pompa_Hp_OR, &dm.Pompa_Bp_AND, &dm.Pompa_Hp_AND, &dm.Pompa_Bp_OR_Recupero,
                        &dm.Pompa_Bp_ACS_AND, &dm.Pompa_Bp_OR_Sorgente, &dm.Pompa_Hp_OR_Sorgente})
            *p = "n";
        // The power factor takes part in row 97, which goes empty when CosPhi is 0.
        DatiCompressoreComuni.CosPhi = 0.85;
    }
    ~Scrittore() override { FormatoNumeri::ImpostaSeparatoreDecimale('.'); }
    // Writes the table of the mode and returns its rows.
    std::vector<Riga> Scrivi(const std::string& modo) {
        // The mode's table is written through ScriviTOutput and read back. The state must already
        // be set, because nothing is computed here.
        int n = Codici::IndiceModo(modo);
        Mod_main::ScriviTOutput(Stampa::TabellaDelModo(n), modo);
        return Leggi(Stampa::TabellaDelModo(n));
    }
    // The value of the row of group g whose caption is string n.
    static std::string Valore(const std::vector<Riga>& righe, int g, int n, int lato = 0) {
        const std::string d = lato ? Stringa(n) + " " + Stringa(lato) : Stringa(n);
        for (auto& r : righe)
            if (r.gruppo == g && r.descrizione == d) return r.valore;
        return "<none>";
    }
    // An expectation written with '.' is converted to the current separator, so the same literals
    // hold for both parameters.
    static std::string N(const std::string& s) { return FormatoNumeri::ConSeparatore(s); }
    Prova::CartellaTemporanea cartella_;
};

TEST_P(Scrittore, GroupsAreNumberedFromOneWithoutGaps) {
    SelezioneCorrente.FrequenzaLavoro = 50;
    CondizioniStampa.FlagInverter = -1;
    ValoriModo.Freecool.txtTwifc = 10;
    ValoriModo.Freecool.txtTaiFc = -5;
    // Free cooling with an inverter at 50 Hz: group 0 gains the frequency row before the user
    // water and glycol rows.
    auto righe = Scrivi("Freecool");
    std::map<int, std::vector<int>> indici;
    for (auto& r : righe) indici[r.gruppo].push_back(r.indice);
    EXPECT_EQ(indici[0], (std::vector<int>{1, 2, 3}));  // frequency, user water, glycol
    EXPECT_EQ(indici[1], (std::vector<int>{1}));        // air
    EXPECT_EQ(indici[2], (std::vector<int>{1, 2}));
    EXPECT_EQ(indici[3], (std::vector<int>{1, 2, 3}));
    for (size_t i = 0; i < indici[4].size(); ++i) EXPECT_EQ(indici[4][i], int(i) + 1);
    EXPECT_EQ(righe[0].descrizione, Stringa(216));
    EXPECT_EQ(righe[0].valore, "50");
    // A zero capacity prints as ".0", with no leading zero.
    EXPECT_EQ(Valore(righe, 4, 40), N(".0"));  // the free-cooling capacity opens group 4
    EXPECT_EQ(righe.back().gruppo, 6);
    EXPECT_EQ(righe.back().indice, 1);
    // The summary line is built from the free-cooling inlet water, the air and the frequency, and
    // it carries no value.
    EXPECT_EQ(righe.back().descrizione, "@10\u00b0C;-5\u00b0C;[50Hz]");
    EXPECT_EQ(righe.back().valore, "<Null>");
    // Another type in free cooling: no free-cooling rows, group 4 still from 1.
    SelezioneCorrente.TipoMacchina = "WW";
    righe = Scrivi("Freecool");
    // For a WW unit free cooling writes no group-3 rows.
    for (auto& r : righe) EXPECT_NE(r.gruppo, 3);
}

TEST_P(Scrittore, SummaryLineAndAFixedSpeedModelWithoutFrequency) {
    auto& v = ValoriModo.Raffreddamento;
    v.txtUtTw1C = 12;
    v.txtUtTw2C = 7;
    v.txtDSTsaC = 35;
    CondizioniStampa.FlagInverter = -1;
    SelezioneCorrente.FrequenzaLavoro = 50;
    EXPECT_EQ(Scrivi("Raffreddamento").back().descrizione, "@12/7\u00b0C;35\u00b0C;[50Hz]");
    // A fixed-speed compressor in a variable-speed family: no "-1 Hz".
    SelezioneCorrente.FrequenzaLavoro = -1;
    auto righe = Scrivi("Raffreddamento");
    // A frequency of -1 drops both the "[..Hz]" part of the summary and the frequency row 216.
    EXPECT_EQ(righe.back().descrizione, "@12/7\u00b0C;35\u00b0C;");
    EXPECT_EQ(Valore(righe, 0, 216), "<none>");
    EXPECT_EQ(Valore(righe, 0, 28, 34), "12 / 7");
    v.txtUtTw1C = 12.5;
    // Only the decimal value goes through the separator; the integer 7 does not.
    EXPECT_EQ(Valore(Scrivi("Raffreddamento"), 0, 28, 34), N("12.5") + " / 7");
    // Flags all 0, nothing visible, no inverter: "@".
    SelezioneCorrente.TipoMacchina = "AA";
    CondizioniStampa.FlagInverter = 0;
    // With AA, no inverter and the input boxes hidden, the summary has nothing after "@".
    EXPECT_EQ(Scrivi("Raffreddamento").back().descrizione, "@");
}

// The user-side water row is captioned by the rule of the windows' boxes: a
// chilled-water unit's first temperature is the water leaving its coil. The
// print conditions of the close-control types flag no input row, so the row
// is evaluated with its flag set.
TEST_P(Scrittore, TheUserWaterRowIsCaptionedAsTheBoxesOfTheType) {
    auto& s = CondizioniStampa;
    s.UtTw1C = 12;
    s.UtTw2C = 7;
    for (Codici::Tipo t : {Codici::Tipo::AW, Codici::Tipo::WW, Codici::Tipo::WR}) {
        SelezioneCorrente.TipoMacchina = Codici::Codice(t);
        SCOPED_TRACE(SelezioneCorrente.TipoMacchina);
        // The row is forced on through its flag, because the close-control print conditions flag
        // no input row. Report::Valuta then evaluates the rows without writing a table.
        s.StampaUtTw1C = -1;
        std::vector<std::string> coppie;
        for (const auto& r : Report::Valuta(Report::Righe(), Report::ContestoDi("Raffreddamento")))
            if (r.gruppo == 0 && r.valore == "12 / 7") coppie.push_back(r.descrizione);
        // A WR unit captions the pair with string 540, the others with string 28, each followed by
        // string 34.
        const int atteso = t == Codici::Tipo::WR ? 540 : 28;
        EXPECT_EQ(coppie, std::vector<std::string>{Stringa(atteso) + " " + Stringa(34)});
    }
}

TEST_P(Scrittore, FlowsDropsAndCapacities) {
    auto& h = RisultatiIdraulici;
    struct Caso {
        double dp;
        const char* soglia;  // row 30 of an air-cooled unit
        const char* netta;   // row 32 of a water-cooled one
    };
    // An air-cooled unit shows "<5" under 5 and rounds half up otherwise, so 12.5 gives "13". A
    // water-cooled unit shows the rounded value with halves going to the even digit: 12.5 gives
    // "12", 2.5 gives "2" and 3.5 gives "4".
    for (auto c : {Caso{4.99, "<5", "5"}, Caso{5, "5", "5"}, Caso{0, "<5", "0"}, Caso{12.3, "12", "12"},
                   Caso{12.5, "13", "12"}, Caso{2.5, "<5", "2"}, Caso{3.5, "<5", "4"}, Caso{4.2, "<5", "4"}}) {
        h.DP_acqua_ev = c.dp;
        SelezioneCorrente.TipoMacchina = "AW";
        EXPECT_EQ(Valore(Scrivi("Raffreddamento"), 4, 236), c.soglia) << c.dp;
        SelezioneCorrente.TipoMacchina = "WW";
        EXPECT_EQ(Valore(Scrivi("Raffreddamento"), 4, 236), c.netta) << c.dp;
    }
    SelezioneCorrente.TipoMacchina = "AW";
    // The flow row is the flow times 3600: 0.5 gives 1800, and 0.0001 gives 0.36, which prints as
    // "0".
    for (auto [q, atteso] : {std::pair{0.5, "1800"}, {10.0, "36000"}, {0.0, "0"}, {0.0001, "0"}}) {
        h.Portata_acqua_ev = q;
        EXPECT_EQ(Valore(Scrivi("Raffreddamento"), 4, 231), atteso) << q;
    }
    // The capacity row is in thousands with one decimal and no leading zero: 1250 gives "1.2", 500
    // gives ".5" and 12345.6 gives "12.3".
    for (auto [p, atteso] : {std::pair{1250.0, "1.2"}, {0.0, ".0"}, {500.0, ".5"}, {12345.6, "12.3"}}) {
        RisultatiUnita.Pot_frig = p;
        EXPECT_EQ(Valore(Scrivi("Raffreddamento"), 4, 36), N(atteso)) << p;
    }
}

TEST_P(Scrittore, FreeCoolingCoilDropJoinsTheEvaporatorsOncePerTable) {
    auto& h = RisultatiIdraulici;
    // The state is reset before each write because writing adds the coil drop to the state itself.
    // With fin type 1, a drop of 0.000012 adds 12, so 30 becomes 42 and 20 becomes 32. With fin
    // type 2 it adds 0.0012, so the row still shows 30.
    for (auto [aletta, atteso, reale] : {std::tuple{1.0, "42", 32.0}, {2.0, "30", 20.0012}}) {
        h.DP_acqua_ev = 30;
        h.DP_reale_ev = 20;
        h.DP_acqua_FC = 0.000012;
        BatteriaFreecooling.TipoAletta = aletta;
        EXPECT_EQ(Valore(Scrivi("Freecool"), 4, 242), atteso) << aletta;
        EXPECT_FLOAT_EQ(h.DP_acqua_ev, aletta == 1.0 ? 42 : 30.0012) << aletta;
        EXPECT_FLOAT_EQ(h.DP_reale_ev, reale) << aletta;
    }
    // Another type: the pump circuit's drop only.
    SelezioneCorrente.TipoMacchina = "WW";
    h.DP_acqua_ev = 30;
    h.DP_reale_ev = 20;
    BatteriaFreecooling.TipoAletta = 1;
    Scrivi("Freecool");
    EXPECT_FLOAT_EQ(h.DP_acqua_ev, 30);
    EXPECT_FLOAT_EQ(h.DP_reale_ev, 32);
}

TEST_P(Scrittore, SoftStartCurrent) {
    auto& m = DatiMacchina;
    struct Caso {
        const char* famiglia;
        int regola;
        double compressori, lra, lras;
        const char* riga;
        double dopo;
    };
    // With the family rule -1, two compressors, an LRA of 100 and a zero LRAs, the row shows 65
    // and LRAs becomes 65. With LRA 0, or with rule 0 and a zero LRAs, there is no row and LRAs is
    // cleared. With no compressors an existing 40 is kept. The QYAF1 and KQV families write no row
    // and leave LRAs as it was.
    for (auto c : {Caso{"QXA", -1, 2, 100, 0, "65", 65}, Caso{"QXA", -1, 2, 0, 30, "<none>", 0},
                   Caso{"QXA", 0, 2, 100, 40, "40", 40}, Caso{"QXA", 0, 2, 100, 0, "<none>", 0},
                   Caso{"QXA", -1, 0, 100, 40, "40", 40}, Caso{"QYAF1", -1, 2, 100, 40, "<none>", 40},
                   Caso{"KQV", -1, 2, 100, 40, "<none>", 40}}) {
        SelezioneCorrente.IdFamiglia = c.famiglia;
        DatiFamiglia.LRAss = c.regola;
        m.N_compressori = c.compressori;
        m.LRA = c.lra;
        m.LRAs = c.lras;
        EXPECT_EQ(Valore(Scrivi("Raffreddamento"), 5, 57), c.riga) << c.famiglia << " " << c.lra;
        EXPECT_FLOAT_EQ(m.LRAs, c.dopo);
    }
}

TEST_P(Scrittore, ValuesThatCannotBeComputedAreEmpty) {
    auto& m = DatiMacchina;
    m.Potenza_sonora = 70;
    m.Potenza_ventilatori = 0;
    RisultatiUnita.Pot_ass_input = 0;
    RisultatiUnita.Pot_frig = 1000;
    auto righe = Scrivi("Raffreddamento");
    EXPECT_EQ(Valore(righe, 5, 257), "70");
    // The sound rows end group 5, just before the summary line.
    EXPECT_EQ(righe[righe.size() - 2].gruppo, 5);
    bool trovata = false;
    for (auto& r : righe)
        if (r.gruppo == 5 && r.descrizione == Stringa(258) + " @ 10 m Q=2") {
            EXPECT_EQ(r.valore, "42");  // 70 + 10 log10(2 / (100 x 12.56)) = 42.02
            trovata = true;
        }
    EXPECT_TRUE(trovata);
    // With Pot_ass_input at 0 the efficiency row is written with an empty value rather than left
    // out.
    EXPECT_EQ(Valore(righe, 4, 247), "");  // an efficiency over no power
    // No supply data, no power factor, no distance, a directivity of 0.
    m.Alimentazione = "n";
    Ui::Forms("frmDettaglio1")("txtDistanza").SetText("0");
    righe = Scrivi("Raffreddamento");
    EXPECT_EQ(Valore(righe, 4, 97), "");
    EXPECT_EQ(Valore(righe, 4, 53), "");
    // Every sound-pressure row goes empty when the distance is 0, whatever its directivity.
    for (auto& r : righe) {
        if (r.descrizione.rfind(Stringa(258), 0) == 0) {
            EXPECT_EQ(r.valore, "");
        }
    }
    m.Alimentazione = "400/50/3";
    // Supply data alone is not enough: a zero power factor also empties row 97.
    DatiCompressoreComuni.CosPhi = 0;
    EXPECT_EQ(Valore(Scrivi("Raffreddamento"), 4, 97), "");
}

TEST_P(Scrittore, UnitDataMasks) {
    auto& m = DatiMacchina;
    m.Lunghezza = 1200;
    m.Profondita = 800;
    m.Altezza = 1500.5;
    m.Peso = 0;
    m.ESEER = 0.85;
    AccessoTecnico.ModoTecnico = 1;
    StatoCiclo.Te_calc = 5;
    auto righe = Scrivi("Raffreddamento");
    // The dimensions are joined with " x ", and only the decimal part goes through the separator.
    EXPECT_EQ(Valore(righe, 5, 128), "1200 x 800 x " + N("1500.5"));
    // With a weight of 0 the row is left out, not written empty.
    EXPECT_EQ(Valore(righe, 5, 106), "<none>");
    EXPECT_EQ(Valore(righe, 4, 126), N(".85"));
    // The evaporation temperature is shown only because technical mode is on here; 5 prints as
    // "5.".
    EXPECT_EQ(Valore(righe, 4, 41), N("5."));
    SelezioneCorrente.IdFamiglia = "DYQ";
    // For DYQ the caption carries note 279 in brackets, so the exact-caption lookup finds nothing.
    // The rows are then read again from the table just written.
    EXPECT_EQ(Valore(Scrivi("Raffreddamento"), 5, 128), "<none>");  // the caption carries the note
    righe = Leggi("T_OUTPUT_0");
    bool nota = false;
    for (auto& r : righe) nota |= r.descrizione == Stringa(128) + " (" + Stringa(279) + ")";
    EXPECT_TRUE(nota);
}

TEST_P(Scrittore, AFailureWhileWritingLeavesTheTableAsItWas) {
    Scrivi("Raffreddamento");
    auto prima = ProvaTabelle::Righe("T_OUTPUT_0");
    ASSERT_FALSE(prima.empty());
    {
        auto db = Connessioni::ApriStampa();
        db.ExecuteScript(
            "CREATE TRIGGER rifiuta BEFORE INSERT ON T_OUTPUT_0 WHEN NEW.Gruppo = 5 "
            "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END;");
    }
    // The capacity is changed so a write that went through would change the table. The equality
    // check then proves the old rows were kept.
    RisultatiUnita.Pot_frig = 99999;
    try {
        Mod_main::ScriviTOutput("T_OUTPUT_0", "Raffreddamento");
        ADD_FAILURE() << "no failure";
    } catch (const Causa::Fallimento& e) {
        // SQLite's refusal, by its number, not its text.
        EXPECT_EQ(std::string(e.what()),
                  Causa::Frase(Messaggi::DatiNonScritti, "vantix_stampa.db",
                               Messaggi::Testo(Messaggi::RispostaDelDatabase) + " 1811"));
    }
    EXPECT_EQ(ProvaTabelle::Righe("T_OUTPUT_0"), prima);
    // A name outside the six tables is refused before anything is written.
    EXPECT_THROW(Mod_main::ScriviTOutput("tbl_ERRORI", "Raffreddamento"), Causa::Fallimento);
}

// The cases are named "Punto" and "Virgola" after the separator, since a test name cannot hold the
// character itself.
INSTANTIATE_TEST_SUITE_P(Separatori, Scrittore, ::testing::Values('.', ','),
                         [](const auto& i) { return std::string(i.param == ',' ? "Virgola" : "Punto"); });

}  // namespace
