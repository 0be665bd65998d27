// The workbook table filler on a calculation state set by hand: which rows each
// mode and machine type writes and how they are numbered, the value rules
// (masks, flows, the "<5" drops, soft start, sound pressure), the changes it
// makes to the state (the free-cooling coil drop), the values it cannot
// compute, the field-visibility record, and the table names it refuses.
#include <gtest/gtest.h>

#include "common/CondizioniStampa.h"
#include "common/DatiBatteria.h"
#include "common/DatiCompressoreComuni.h"
#include "common/DatiFamiglia.h"
#include "common/DatiMacchina.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "common/StatoCiclo.h"
#include "common/ValoriModo.h"
#include "common/codici.h"
#include "common/stringhe.h"
#include "spreadsheet/esportazione.h"
#include "tests/esportazione_support.h"

namespace {

struct Riga {
    int gruppo, indice;
    std::string descrizione, unita, valore;
};

class Righe : public ::testing::TestWithParam<char> {
  protected:
    Righe() {
        FormatoNumeri::ImpostaSeparatoreDecimale(GetParam());
        Sonda::CaricaTestiItaliani();
        auto& s = SelezioneCorrente;
        s.TipoMacchina = "AW";
        s.IdFamiglia = "QXA";
        s.FlagQuattroTubi = 0;
        CondizioniStampa.FlagInverter = 0;
        ProvaEsportazione::Seleziona("optTipoMac", 0);
        ProvaEsportazione::Seleziona("optTipoVer", 0);
        auto& d = Ui::Forms("frmDettaglio1");
        d("lblDistanza").SetCaption("Distanza (m)");
        d("lblDirezione").SetCaption("Direttivit\u00e0");
        d("txtDistanza").SetText("10");
        auto& q = d("cboDirezione");
        q.Clear();
        for (const char* v : {"1", "2", "4", "8"}) q.AddItem(v);
        q.SetListIndex(1);
        auto& m = DatiMacchina;
        m = TDatiMacchina{};
        m.Alimentazione = "400/50/3";
        m.Fluido = "R410A";
        m.Compressori_Circuiti_Reali = "n";
        m.N_compressori = 2;  // a unit with compressors, their current and cycle shown
        for (auto* p : {&m.Pompa_Bp_OR, &m.Pompa_Hp_OR, &m.Pompa_Bp_AND, &m.Pompa_Hp_AND, &m.Pompa_Bp_OR_Recupero,
                        &m.Pompa_Bp_ACS_AND, &m.Pompa_Bp_OR_Sorgente, &m.Pompa_Hp_OR_Sorgente})
            *p = "n";
        DatiFamiglia.LRAss = 0;
        DatiCompressoreComuni.CosPhi = 0.85;
        RisultatiUnita = TRisultatiUnita{};
        RisultatiIdraulici = TRisultatiIdraulici{};
    }
    ~Righe() override { FormatoNumeri::ImpostaSeparatoreDecimale('.'); }

    // Writes the rows of model "M" in the mode and returns them.
    std::vector<Riga> Scrivi(const std::string& modo) {
        const int n = Codici::IndiceModo(modo);
        const std::string tabella = "T_OUTPUT_" + std::to_string(n);
        Connessioni::ApriStampaXL().Execute("DELETE FROM " + tabella);
        Mod_main::ScriviTOutputXL(tabella, "M", modo);
        std::vector<Riga> out;
        for (const auto& t : ProvaEsportazione::Righe(n)) {
            const auto c = ProvaTabelle::Campi(t);
            out.push_back({std::stoi(c[1]), std::stoi(c[2]), c[3], c[4], c[5]});
        }
        return out;
    }
    // The captions of a group, in order.
    static std::vector<std::string> Gruppo(const std::vector<Riga>& righe, int g) {
        std::vector<std::string> out;
        for (const auto& r : righe)
            if (r.gruppo == g) out.push_back(r.descrizione);
        return out;
    }
    // The value of the row of group g whose caption is `cap` ("-" when none).
    static std::string Valore(const std::vector<Riga>& righe, int g, const std::string& cap) {
        for (const auto& r : righe)
            if (r.gruppo == g && r.descrizione == cap) return r.valore;
        return "-";
    }
    static std::string N(std::string s) { return FormatoNumeri::ConSeparatore(std::move(s)); }
    Prova::CartellaTemporanea cartella_;
};

TEST_P(Righe, EachModeWritesItsPerformanceRowsNumberedFromOne) {
    RisultatiUnita.Pot_frig = 12346;
    RisultatiUnita.Pot_term = 16000;
    RisultatiUnita.Pot_ass_input = 800;
    RisultatiUnita.Pot_batt_acqua = 800;
    DatiMacchina.ESEER = 4.1f;
    const auto S = [](int n) { return Stringa(n); };
    struct Caso {
        const char* modo;
        std::vector<std::string> prestazioni;  // the group-4 captions before the water rows
    };
    const Caso casi[] = {
        {"Raffreddamento", {S(36), S(38), S(53), S(37), S(97), S(247), S(126)}},
        {"Riscaldamento", {S(64), S(38), S(53), S(37), S(97), S(254)}},
        {"Freecool", {S(40)}},
        {"Raffreddamento_Riscaldamento", {S(36), S(64), S(38), S(53), S(228)}},
        {"Raffreddamento_ACS", {S(36), S(64), S(38), S(53), S(228)}},
        {"ACS", {S(64), S(38), S(53), S(37), S(97), S(254)}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.modo);
        auto righe = Scrivi(c.modo);
        auto g4 = Gruppo(righe, 4);
        ASSERT_GE(g4.size(), c.prestazioni.size());
        EXPECT_EQ(std::vector<std::string>(g4.begin(), g4.begin() + long(c.prestazioni.size())), c.prestazioni);
        // Every group numbers from 1 without gaps; the cycle temperatures
        // close group 4 in every mode.
        int gruppo = -1, atteso = 0;
        for (const auto& r : righe) {
            atteso = r.gruppo == gruppo ? atteso + 1 : 1;
            gruppo = r.gruppo;
            EXPECT_EQ(r.indice, atteso) << r.descrizione;
        }
        EXPECT_EQ(g4.back(), S(42));
        // Group 2 always: distance and directivity, no unit.
        auto g2 = Gruppo(righe, 2);
        EXPECT_EQ(g2, (std::vector<std::string>{"Distanza (m)", "Direttivit\u00e0"}));
        for (const auto& r : righe) {
            if (r.gruppo == 2) {
                EXPECT_EQ(r.unita, "<Null>");
            }
        }
    }
    auto r = Scrivi("Raffreddamento");
    EXPECT_EQ(Valore(r, 4, S(36)), N("12.35"));
    EXPECT_EQ(Valore(r, 4, S(38)), N("0.8"));
    EXPECT_EQ(Valore(r, 4, S(126)), N("4.1"));
    EXPECT_EQ(Valore(Scrivi("Freecool"), 4, S(40)), N(".8"));  // no leading zero under "##.##"
    RisultatiUnita.Pot_frig = 12000;
    EXPECT_EQ(Valore(Scrivi("Raffreddamento"), 4, S(36)), N("12."));
    // The two families that repeat the heat delivered.
    SelezioneCorrente.IdFamiglia = "QXDCL";
    EXPECT_EQ(Gruppo(Scrivi("Freecool"), 4)[1], S(104));
}

TEST_P(Righe, ValuesThatCannotBeComputedAreEmpty) {
    RisultatiUnita.Pot_ass_input = 0;
    DatiMacchina.Alimentazione = "n";
    auto r = Scrivi("Raffreddamento");
    EXPECT_EQ(Valore(r, 4, Stringa(53)), "");   // current without supply data
    EXPECT_EQ(Valore(r, 4, Stringa(97)), "");
    EXPECT_EQ(Valore(r, 4, Stringa(247)), "");  // EER over no power
    // Sound pressure at a distance that is not a number: the row stays, empty.
    DatiMacchina.Potenza_sonora = 80;
    Ui::Forms("frmDettaglio1")("txtDistanza").SetText("abc");
    r = Scrivi("Raffreddamento");
    EXPECT_EQ(Valore(r, 5, Stringa(258) + " @abc m Q=2"), "");
}

TEST_P(Righe, FlowsAndDropsByTypeAndMode) {
    auto& h = RisultatiIdraulici;
    h.Portata_acqua_ev = 0.123f;
    h.Portata_acqua_cn = 0.5f;
    const std::string Q = Stringa(231), DP = Stringa(236);
    struct Caso {
        const char* tipo;
        double drop;
        const char* atteso;
    };
    for (const Caso& c : {Caso{"AW", 4.99, "<5"}, Caso{"AW", 5, "5"}, Caso{"PA", 12.6, "13"}, Caso{"WW", 4.6, "5"},
                          Caso{"PW", 0.4, ""}}) {
        SCOPED_TRACE(std::string(c.tipo) + " " + std::to_string(c.drop));
        SelezioneCorrente.TipoMacchina = c.tipo;
        h.DP_acqua_ev = c.drop;
        auto r = Scrivi("Raffreddamento");
        EXPECT_EQ(Valore(r, 4, Q), "443");
        EXPECT_EQ(Valore(r, 4, DP), c.atteso);
    }
    // Source side of a water-to-water unit, only for its types.
    EXPECT_EQ(Valore(Scrivi("Raffreddamento"), 4, Stringa(232)), "1800");
    SelezioneCorrente.TipoMacchina = "AA";
    EXPECT_EQ(Valore(Scrivi("Raffreddamento"), 4, Q), "-");
    // Hot water of an air-source unit: the condenser's flow and "<5" drop.
    SelezioneCorrente.TipoMacchina = "PA";
    h.DP_acqua_cn = 3.2f;
    auto r = Scrivi("ACS");
    EXPECT_EQ(Valore(r, 4, Stringa(235)), "1800");
    EXPECT_EQ(Valore(r, 4, Stringa(240)), "<5");
    // The other modes' water rows of a combined mode: flows only.
    r = Scrivi("Raffreddamento_ACS");
    EXPECT_EQ(Valore(r, 4, Stringa(225)), "1800");
}

TEST_P(Righe, FreeCoolingAddsTheCoilDropOnce) {
    auto& h = RisultatiIdraulici;
    h.DP_acqua_ev = 20;
    h.DP_reale_ev = 10;
    h.DP_acqua_FC = 0.000012f;
    BatteriaFreecooling.TipoAletta = 1;
    auto r = Scrivi("Freecool");
    EXPECT_EQ(Valore(r, 4, Stringa(242)), "32");
    EXPECT_FLOAT_EQ(double(h.DP_acqua_ev), 32);
    EXPECT_FLOAT_EQ(double(h.DP_reale_ev), 22);
    // Another fin type: the stored drop x 0.1 x 1000.
    h.DP_acqua_ev = 180;
    h.DP_acqua_FC = 0.3f;
    BatteriaFreecooling.TipoAletta = 2;
    EXPECT_EQ(Valore(Scrivi("Freecool"), 4, Stringa(242)), "210");
    // Not for a water-to-water unit.
    SelezioneCorrente.TipoMacchina = "WW";
    h.DP_acqua_ev = 20;
    Scrivi("Freecool");
    EXPECT_FLOAT_EQ(double(h.DP_acqua_ev), 20);
}

TEST_P(Righe, UnitDataSoftStartAndSound) {
    auto& m = DatiMacchina;
    // The minimal water-to-water unit: six rows numbered 1 to 6.
    SelezioneCorrente.TipoMacchina = "WW";
    SelezioneCorrente.IdFamiglia = "QWA";
    m.FLA = 12.4f;
    m.LRA = 10;
    m.NumVent = 2;
    m.Lunghezza = 2500;
    m.Profondita = 1100;
    m.Altezza = 1800;
    auto r = Scrivi("Raffreddamento");
    EXPECT_EQ(Gruppo(r, 5), (std::vector<std::string>{Stringa(55), Stringa(56), Stringa(48), Stringa(102), Stringa(21),
                                                       Stringa(128)}));
    EXPECT_EQ(Valore(r, 5, Stringa(55)), "12");
    EXPECT_EQ(Valore(r, 5, Stringa(128)), "2500 x 1100 x 1800");
    // Soft start: 0.65 LRA, rounded half to even.
    DatiFamiglia.LRAss = -1;
    m.N_compressori = 2;
    for (auto [lra, atteso] : {std::pair{163.0, "106"}, {10.0, "6"}}) {
        m.LRA = lra;
        EXPECT_EQ(Valore(Scrivi("Raffreddamento"), 5, Stringa(57)), atteso) << lra;
    }
    // A family that keeps its catalogue value writes no such row.
    SelezioneCorrente.IdFamiglia = "KQV";
    m.LRAs = 90;
    r = Scrivi("Raffreddamento");
    EXPECT_EQ(Valore(r, 5, Stringa(57)), "-");
    EXPECT_FLOAT_EQ(double(m.LRAs), 90);
    EXPECT_EQ(Gruppo(r, 5).back(), Stringa(128) + " (" + Stringa(279) + ")");
    // Sound at 10 m, Q 2, and at a typed distance (shown as typed, computed
    // at the nearest whole metre).
    SelezioneCorrente.IdFamiglia = "QWA";
    m.Potenza_sonora = 80;
    r = Scrivi("Raffreddamento");
    EXPECT_EQ(Valore(r, 5, Stringa(257)), "80");
    EXPECT_EQ(Valore(r, 5, Stringa(258) + " @10 m Q=2"), "52");
    Ui::Forms("frmDettaglio1")("txtDistanza").SetText(N("2.5"));
    EXPECT_EQ(Valore(Scrivi("Raffreddamento"), 5, Stringa(258) + " @" + N("2.5") + " m Q=2"), "66");
    // Fans of the air-source types: their power not in cooling + hot water.
    SelezioneCorrente.TipoMacchina = "PA";
    m.Potenza_ventilatori = 3000;
    m.Corrente_ventilatori = 4.567f;
    r = Scrivi("Raffreddamento");
    EXPECT_EQ(Valore(r, 5, Stringa(39)), N("3."));
    EXPECT_EQ(Valore(r, 5, Stringa(54)), N("4.57"));
    r = Scrivi("Raffreddamento_ACS");
    EXPECT_EQ(Valore(r, 5, Stringa(103)), "2");
    EXPECT_EQ(Valore(r, 5, Stringa(39)), "-");
}

TEST_P(Righe, FrequencyRowOnlyForAVariableSpeedCompressor) {
    CondizioniStampa.FlagInverter = -1;
    SelezioneCorrente.FrequenzaLavoro = 52.5;
    Ui::Forms("frminput")("lblfrmFrequenza").SetCaption("Frequenza");
    EXPECT_EQ(Valore(Scrivi("Freecool"), 4, "Frequenza"), N("52.5"));
    SelezioneCorrente.FrequenzaLavoro = -1;  // a fixed-speed model of the family
    EXPECT_EQ(Valore(Scrivi("Raffreddamento"), 4, "Frequenza"), "-");
}

TEST_P(Righe, InputRowsFollowTheFieldVisibilityRecord) {
    auto& v = ValoriModo;
    v.Raffreddamento.txtUtTw1C = 12;
    v.Raffreddamento.txtUtTw2C = 7.5;
    v.Raffreddamento.txtDSTsaC = 35;
    v.GlicoleFreddo = 10;
    // 000: the cooling frame with its water and glycol, the source air.
    auto r = Scrivi("Raffreddamento");
    EXPECT_EQ(Gruppo(r, 0), (std::vector<std::string>{Stringa(28), Stringa(14)}));
    EXPECT_EQ(Valore(r, 0, Stringa(28)), N("12 / 7.5"));
    EXPECT_EQ(Valore(r, 0, Stringa(14)), "10");
    EXPECT_EQ(Valore(r, 1, Stringa(30)), "35");
    // A frame that is false hides its boxes whatever their own columns say.
    Connessioni::Dati().Execute("UPDATE \"Vis_Campi\" SET \"frmutenza\" = 0 WHERE \"Chiave\" = '000'");
    EXPECT_EQ(Gruppo(Scrivi("Raffreddamento"), 0), (std::vector<std::string>{Stringa(14)}));
    // A type and version without a record: no input row at all.
    Connessioni::Dati().Execute("DELETE FROM \"Vis_Campi\" WHERE \"Chiave\" = '200'");
    ProvaEsportazione::Seleziona("optTipoMac", 2);
    EXPECT_EQ(Esportazione::ChiaveVisibilita("Raffreddamento"), "200");
    r = Scrivi("Raffreddamento");
    EXPECT_TRUE(Gruppo(r, 0).empty());
    EXPECT_TRUE(Gruppo(r, 1).empty());
    EXPECT_EQ(Gruppo(r, 2).size(), 2u);
}

TEST_P(Righe, AnUnknownTableIsRefused) {
    EXPECT_THROW(Mod_main::ScriviTOutputXL("Macchine", "M", "Raffreddamento"), Causa::Fallimento);
    EXPECT_THROW(Mod_main::ScriviTOutputXL("T_OUTPUT_6", "M", "Raffreddamento"), Causa::Fallimento);
}

INSTANTIATE_TEST_SUITE_P(Separatori, Righe, ::testing::Values('.', ','),
                         [](const auto& i) { return std::string(i.param == ',' ? "Virgola" : "Punto"); });

}  // namespace
