// The limits of the sample families promise what their units rate. On the
// sample database, as a user goes through the main window: every family in
// every enabled mode, each condition shown at its lowest and at its highest
// accepted value, the other conditions at the family's defaults, "Calcola".
// Every model is rated, or its failure is reported with its cause: never a
// run-time error text nor an iteration that ran out of steps. Free cooling
// also with the air a little colder than the water, down to 8 K below it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/SelezioneCorrente.h"
#include "common/codici.h"
#include "common/controlli.h"
#include "common/number_format.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "data/error_log.h"
#include "tests/famiglie_support.h"
#include "tests/support.h"

namespace {

// The models of the last "Calcola"; the results window closed with
// "Precedente", as the user does.
struct Gestore : Ui::GestoreFinestre {
    std::vector<std::string> modelli;
    void EseguiModale(Ui::Modulo& m) override {
        if (m.Nome() != "frmDettaglio") return;
        auto& g = m("grdResult");
        for (int r = 2; r < g.Rows(); ++r) modelli.push_back(g.TextMatrix(r, 0));
        m("cmdPreced").Premi();
    }
    void Termina(int) override {}
};

struct Limite {
    std::string campo;
    Variant minimo, massimo, predefinito;
};

std::vector<Limite> LimitiCorrenti() {
    std::vector<Limite> out;
    auto rs = Connessioni::Dati().OpenRecordset("SELECT * FROM \"LimitiTemp\"");
    for (; !rs.Fine(); rs.MoveNext())
        out.push_back({rs.Field("campo").AsText(), rs.Field("minimo"), rs.Field("massimo"), rs.Field("default")});
    return out;
}

// A row of the log that names no cause: a run-time error ("Calcolo non
// possibile-5 Invalid procedure call or argument"), an iteration that did not
// converge or ran out of steps.
bool SenzaCausa(const std::string& codice, const std::string& descrizione) {
    if (codice == "004" || codice == "005") return true;
    const std::string impossibile = Stringa(Mod_main::StringaCalcoloImpossibile) + "-";
    if (codice != "006" || descrizione.rfind(impossibile, 0) != 0) return false;
    const std::string dettaglio = descrizione.substr(impossibile.size());
    static const std::regex erroreRunTime(R"(^\d+ )");
    return std::regex_search(dettaglio, erroreRunTime) || dettaglio.find("non convergente") != std::string::npos;
}

// A message box that shows a run-time error or a solver's own words.
bool MessaggioSenzaCausa(const std::string& testo) {
    for (const char* t : {"Division by zero", "Invalid procedure call", "Overflow", "bisezione", "non convergente"})
        if (testo.find(t) != std::string::npos) return true;
    return false;
}

class LimitiFamiglie : public ::testing::Test {
  protected:
    LimitiFamiglie() {
        setenv("XDG_CONFIG_HOME", cartella_.Path().c_str(), 1);
        Ui::ImpostaGestore(&gestore_);
    }
    ~LimitiFamiglie() override { Ui::ImpostaGestore(nullptr); }

    // The family's conditions at their defaults.
    static void Predefiniti(Ui::Modulo& f, const std::vector<Limite>& limiti) {
        for (const auto& d : limiti)
            if (auto* c = f.Trova(d.campo); c && !d.predefinito.IsNull())
                c->SetText(FormatoNumeri::TestoSingle(d.predefinito.AsDouble()));
    }

    // "Calcola" at the point the boxes hold; what names no cause (a row of
    // the log, a message box) goes to senzaCausa under the point's name.
    // False when no model was listed (a pair the water check refuses is
    // reported there, with its message).
    bool Calcola(Ui::Modulo& f, const std::string& punto) {
        gestore_.modelli.clear();
        Ui::FinestreDiProva().TakeEvents();
        f("cmdCalcola").Premi();
        ++punti;
        for (const auto& e : Ui::FinestreDiProva().TakeEvents())
            if (e.IsMessage && MessaggioSenzaCausa(e.Msg.Testo)) senzaCausa << punto << ": " << e.Msg.Testo << "\n";
        if (gestore_.modelli.empty()) return false;
        auto log = Connessioni::ApriStampa().OpenRecordset(
            "SELECT \"NomeModello\", \"CodiceErrore\", \"Descrizione\" FROM \"tbl_ERRORI\"");
        for (; !log.Fine(); log.MoveNext()) {
            const std::string codice = log.Field("CodiceErrore").AsText();
            const std::string testo = log.Field("Descrizione").AsText();
            if (SenzaCausa(codice, testo))
                senzaCausa << punto << ": " << log.Field("NomeModello").AsText() << " " << codice << " " << testo
                           << "\n";
        }
        for (const auto& m : gestore_.modelli)
            if (!Mod_main::ModelloConErroreBloccante(m)) ++valutati;
        return true;
    }

    Prova::CartellaTemporanea cartella_;
    Gestore gestore_;
    int punti = 0, valutati = 0;
    std::ostringstream senzaCausa;
};

TEST_F(LimitiFamiglie, EveryLimitOfEveryFamilyIsRatedOrReportedWithItsCause) {
    auto& f = Ui::Forms("frminput");
    f.Show();
    ProvaFamiglie::PerOgniModo(f, [&](const std::string&, int) {
        const std::string famiglia = SelezioneCorrente.IdFamiglia;
        const auto limiti = LimitiCorrenti();
        for (const auto& l : limiti) {
            auto* casella = f.Trova(l.campo);
            if (!casella || !casella->Mostrato()) continue;
            for (const Variant* v : {&l.minimo, &l.massimo}) {
                if (v->IsNull()) continue;
                // The other conditions at the family's defaults.
                Predefiniti(f, limiti);
                casella->SetText(FormatoNumeri::TestoSingle(v->AsDouble()));
                Calcola(f, famiglia + ", " + SelezioneCorrente.ModoFunzionamento + ", " + l.campo + " = " +
                               casella->Text());
            }
        }
    });
    EXPECT_EQ(senzaCausa.str(), "");
    EXPECT_GE(punti, 200);
    EXPECT_GT(valutati, punti);
}

// Free cooling with the air a little colder than the water: in every family
// with the free-cooling mode, the free-cooling water at its lowest value, at
// 10 and 12 degC and at its default, the air from the water temperature down
// to 8 K below it in 0.5 K steps (within the air's limits), and the points
// 10 / 9.9, 10.1 / 10 and 8.5 / 8; the other conditions at the defaults.
TEST_F(LimitiFamiglie, FreeCoolingAirJustBelowTheWaterIsRatedOrReportedWithItsCause) {
    auto& f = Ui::Forms("frminput");
    f.Show();
    int famiglie = 0;
    ProvaFamiglie::PerOgniModo(f, [&](const std::string&, int modo) {
        if (modo != int(Codici::Modo::Freecool)) return;
        ++famiglie;
        const auto limiti = LimitiCorrenti();
        auto limite = [&](const std::string& campo) {
            for (const auto& l : limiti)
                if (l.campo == campo) return l;
            ADD_FAILURE() << campo;
            return Limite{};
        };
        const Limite acqua = limite("txtTwifc"), aria = limite("txtTaiFc");
        struct Punto {
            double acqua, aria;
        };
        std::vector<Punto> sweep = {{10, 9.9}, {10.1, 10}, {8.5, 8}};
        for (double tw : {acqua.minimo.AsDouble(), 10.0, 12.0, acqua.predefinito.AsDouble()})
            for (int k = 0; k <= 16; ++k) sweep.push_back({tw, tw - 0.5 * k});
        for (const Punto& p : sweep) {
            if (p.acqua < acqua.minimo.AsDouble() || p.acqua > acqua.massimo.AsDouble() ||
                p.aria < aria.minimo.AsDouble() || p.aria > aria.massimo.AsDouble())
                continue;
            Predefiniti(f, limiti);
            f("txtTwifc").SetText(FormatoNumeri::TestoSingle(p.acqua));
            f("txtTaiFc").SetText(FormatoNumeri::TestoSingle(p.aria));
            const int valutatiPrima = valutati;
            const std::string punto = SelezioneCorrente.IdFamiglia + ", acqua " + f("txtTwifc").Text() +
                                      ", aria " + f("txtTaiFc").Text();
            // Air colder than the water: every model listed, none refused.
            if (p.aria < p.acqua) {
                EXPECT_TRUE(Calcola(f, punto)) << punto;
                EXPECT_EQ(valutati - valutatiPrima, int(gestore_.modelli.size())) << punto;
            } else {
                Calcola(f, punto);
            }
        }
    });
    EXPECT_EQ(senzaCausa.str(), "");
    EXPECT_GE(famiglie, 1);
    EXPECT_GE(punti, 50);
}

}  // namespace
