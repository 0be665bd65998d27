// Rating a model of the current selection, caller by caller: the selection
// run, the detail window's recompute, the print run, the workbook export and
// the probe's rate. Each names the model it rates in every row it logs, learns
// the outcome of that rating (not of whatever was rated before) and leaves the
// model that was current before where it should.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/AccessoTecnico.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiMacchina.h"
#include "common/ElencoModelli.h"
#include "common/RisultatiUnita.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoStampa.h"
#include "common/ValoriModo.h"
#include "common/controlli.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "data/error_log.h"
#include "detail/dettaglio.h"
#include "print/stampa.h"
#include "selection/selezione.h"
#include "probe/probe.h"
#include "shell/shell.h"
#include "solvers/casi_calcolo.h"
#include "spreadsheet/esportazione.h"
#include "tests/tabelle_support.h"

namespace {

// The model that was current before each caller runs.
constexpr const char Precedente[] = "QXA 150";

// The three ways a rating ends: QXA 50 at its design air, the same at an air
// its condenser cannot reject heat to, a model the catalogue lacks.
struct Situazione {
    const char* nome;
    const char* modello;
    const char* aria;  // the condenser air, degC
};
const Situazione Calcolato{"rated", "QXA 50", "35"};
const Situazione Fallito{"failed", "QXA 50", "60"};
const Situazione Mancante{"missing record", "QXA 999", "35"};

// The cooling conditions where every caller reads them: the main window's and
// the detail window's boxes, the per-mode store, the calculation state.
void Condizioni(const Situazione& s) {
    const double aria = std::stod(s.aria);
    for (const char* finestra : {"frminput", "frmDettaglio1"}) {
        auto& f = Ui::Forms(finestra);
        for (auto [box, testo] : {std::pair{"txtUtTw1C", "12"}, {"txtUtTw2C", "7"}, {"txtUtGlic", "0"},
                                  {"txtDSTsaC", s.aria}})
            f(box).SetText(testo);
    }
    auto& r = ValoriModo.Raffreddamento;
    r.txtUtTw1C = 12, r.txtUtTw2C = 7, r.txtDSTsaC = aria;
    ValoriModo.GlicoleFreddo = 0;
    auto& c = CondizioniCalcolo;
    c.Tw_in_ev = 12, c.Tw_out_ev = 7, c.Tsa_cn = aria, c.Ur_cn = 40, c.Glic_ev = 0;
}

// What a caller shows of the rating of `modello`.
using Chiamante = std::function<std::string(const std::string& modello)>;

std::string Griglia(const std::string& modello) {
    ElencoModelli.Modelli.ReDim(0, 1);
    ElencoModelli.Modelli(1) = modello;
    ElencoModelli.NumModelli = 1;
    Mod_main::CalcolaFamiglia();
    auto& g = Ui::Forms("frmDettaglio")("grdResult");
    return g.TextMatrix(2, 1).empty() ? "name only" : "values";
}

std::string Dettaglio(const std::string& modello) {
    SelezioneCorrente.ModelloCorrente = modello;  // the model the window shows
    auto& d = Ui::Carica("frmDettaglio1");
    d.Show();
    frmDettaglio1::CalcolaModello();
    return d("grdDett").TextMatrix(1, 2).empty() ? "catalogue" : "values";
}

// Whether the run recorded the rating as failed, and whether rows were
// written.
std::string Esito(const TFallimentiCorsa& falliti, const std::string& modello, bool righe) {
    return std::string(Stampa::Fallimenti::Fallito(falliti, modello, 0) ? "failed" : "rated") +
           (righe ? ", rows" : ", no rows");
}

// The print run's recompute of the cooling mode.
std::string Stampa_(const std::string& modello) {
    {
        Stampa::InCorso stampa;
        Mod_main::RicalcolaStampa(modello, "Raffreddamento");
    }
    return Esito(StatoStampa.FallitiStampa, modello, !ProvaTabelle::Righe("T_OUTPUT_0").empty());
}

// The export of one model, through the probe as a script would run it.
std::string Esportazione_(const std::string& modello) {
    Sonda::Sonda s;
    EXPECT_EQ(s.Esegui("call Mod_main.RicalcolaStampaXL \"" + modello + "\" \"Raffreddamento\""), "ok");
    auto rs = Connessioni::ApriStampaXL().OpenRecordset("SELECT 1 FROM T_OUTPUT_0 WHERE Macchina = ?", {modello});
    return Esito(StatoStampa.FallitiEsportazione, modello, !rs.Fine());
}

std::string Sonda_(const std::string& modello) {
    Sonda::Sonda s;
    return s.Esegui("rate \"" + modello + "\" \"Raffreddamento\"");
}

// The models the error log's rows name, in order.
std::vector<std::string> ModelliNelLog() {
    std::vector<std::string> out;
    for (auto rs = Connessioni::ApriStampa().OpenRecordset("SELECT NomeModello FROM tbl_ERRORI ORDER BY rowid");
         !rs.Fine(); rs.MoveNext())
        out.push_back(rs.Field("NomeModello").AsText());
    return out;
}

struct Caso {
    const char* chiamante;
    Chiamante esegui;
    const Situazione& situazione;
    std::string mostra;   // what the caller shows of the outcome
    const char* corrente; // ModelloCorrente afterwards
};

TEST(ModelloDellaSelezione, EveryCallerNamesTheModelItRatesAndLearnsItsOutcome) {
    const std::vector<Caso> casi = {
        {"selection run", Griglia, Calcolato, "values", "QXA 50"},
        {"selection run", Griglia, Fallito, "name only", "QXA 50"},
        {"selection run", Griglia, Mancante, "name only", "QXA 999"},
        {"detail", Dettaglio, Calcolato, "values", "QXA 50"},
        {"detail", Dettaglio, Fallito, "catalogue", "QXA 50"},
        {"detail", Dettaglio, Mancante, "catalogue", "QXA 999"},
        {"print run", Stampa_, Calcolato, "rated, rows", Precedente},
        {"print run", Stampa_, Fallito, "failed, rows", Precedente},
        {"print run", Stampa_, Mancante, "failed, no rows", Precedente},
        {"export", Esportazione_, Calcolato, "rated, rows", Precedente},
        {"export", Esportazione_, Fallito, "failed, rows", Precedente},
        {"export", Esportazione_, Mancante, "failed, no rows", Precedente},
        {"probe rate", Sonda_, Calcolato, "ok", "QXA 50"},
        {"probe rate", Sonda_, Fallito, "failed", "QXA 50"},
        {"probe rate", Sonda_, Mancante, "failed", "QXA 999"},
    };
    for (const auto& c : casi) {
        const Situazione& s = c.situazione;
        SCOPED_TRACE(std::string(c.chiamante) + ", " + s.nome);
        Prova::CartellaTemporanea cartella;
        Ui::AzzeraModuli();
        Sonda::CaricaTestiItaliani();
        ProvaTabelle::Scegli({"AW", "QXA", 0, 0, 0, {0}});
        AccessoTecnico.ModoTecnico = 0;
        auto& sel = SelezioneCorrente;
        sel.ModoFunzionamento = "Raffreddamento";
        sel.ModelloCorrente = Precedente;
        Condizioni(s);

        EXPECT_EQ(c.esegui(s.modello), c.mostra);
        const auto log = ModelliNelLog();
        if (&s == &Calcolato)
            EXPECT_TRUE(log.empty());
        else
            EXPECT_FALSE(log.empty());
        for (const auto& m : log) EXPECT_EQ(m, s.modello);
        EXPECT_EQ(Mod_main::ModelloConErroreBloccante(s.modello), &s != &Calcolato);
        EXPECT_FALSE(Mod_main::ModelloConErroreBloccante(Precedente));
        EXPECT_EQ(sel.ModelloCorrente, c.corrente);
        EXPECT_EQ(sel.ModoFunzionamento, "Raffreddamento");
        Ui::FinestreDiProva().TakeEvents();
    }
    Ui::AzzeraModuli();
}

// The one entry point: the mode, the model and the frequency of the rating
// while it runs and while its results are written, put back when asked; a type
// and mode without a case rates nothing and keeps the last results.
TEST(ModelloDellaSelezione, TheRatingsSelectionIsInPlaceUntilItsResultsAreWritten) {
    Prova::CartellaTemporanea cartella;
    Ui::AzzeraModuli();
    Sonda::CaricaTestiItaliani();
    ProvaTabelle::Scegli({"PW", "QWP", 0, 0, 0, {0, 1}});
    auto& sel = SelezioneCorrente;
    sel.ModoFunzionamento = "Raffreddamento";
    sel.ModelloCorrente = "QWP 25";
    sel.FrequenzaLavoro = 50;
    Ui::Forms("frminput")("frmFrequenza").SetVisible(true);
    CasiCalcolo::ValoriDelModo memoria("Riscaldamento");
    std::string modoVisto, modelloVisto;
    double frequenzaVista = 0;
    auto esito = CasiCalcolo::Valuta({.modello = "QWP 55",
                                      .modo = "Riscaldamento",
                                      .casi = &Stampa::CasiRicalcolo(),
                                      .sorgente = &memoria,
                                      .rimetti = CasiCalcolo::RimettiTutto,
                                      .poi = [&](Mod_main::EsitoModello) {
                                          modoVisto = sel.ModoFunzionamento;
                                          modelloVisto = sel.ModelloCorrente;
                                          frequenzaVista = sel.FrequenzaLavoro;
                                      }});
    EXPECT_EQ(esito, Mod_main::EsitoModello::Calcolato);
    EXPECT_EQ(modoVisto, "Riscaldamento");
    EXPECT_EQ(modelloVisto, "QWP 55");
    EXPECT_EQ(frequenzaVista, -1);  // a fixed-speed compressor
    EXPECT_GT(RisultatiUnita.Pot_term, 0);
    EXPECT_EQ(sel.ModoFunzionamento, "Raffreddamento");
    EXPECT_EQ(sel.ModelloCorrente, "QWP 25");
    EXPECT_EQ(sel.FrequenzaLavoro, 50);

    // No case for "ACS" of a water-to-water unit in this table: nothing rated,
    // the record read, the figures of the last rating kept; nothing put back.
    const Single termica = RisultatiUnita.Pot_term;
    sel.TipoMacchina = "WW";
    esito = CasiCalcolo::Valuta(
        {.modello = "QWP 25", .modo = "ACS", .casi = &Stampa::CasiRicalcolo(), .sorgente = &memoria});
    EXPECT_EQ(esito, Mod_main::EsitoModello::NessunCaso);
    EXPECT_EQ(RisultatiUnita.Pot_term, termica);
    EXPECT_EQ(DatiMacchina.CodiceModello, "QWP 25");
    EXPECT_EQ(sel.ModoFunzionamento, "ACS");
    EXPECT_EQ(sel.ModelloCorrente, "QWP 25");
    Ui::AzzeraModuli();
}

}  // namespace
