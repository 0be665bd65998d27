// The limits of the sample families promise what their units rate. On the
// sample database, as a user goes through the main window: every family in
// every enabled mode, each condition shown at its lowest and at its highest
// accepted value, the other conditions at the family's defaults, "Calcola".
// Every model is rated, or its failure is reported with its cause: never a
// run-time error text nor an iteration that ran out of steps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/SelezioneCorrente.h"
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

class LimitiFamiglie : public ::testing::Test {
  protected:
    LimitiFamiglie() {
        setenv("XDG_CONFIG_HOME", cartella_.Path().c_str(), 1);
        Ui::ImpostaGestore(&gestore_);
    }
    ~LimitiFamiglie() override { Ui::ImpostaGestore(nullptr); }
    Prova::CartellaTemporanea cartella_;
    Gestore gestore_;
};

TEST_F(LimitiFamiglie, EveryLimitOfEveryFamilyIsRatedOrReportedWithItsCause) {
    auto& f = Ui::Forms("frminput");
    f.Show();
    int punti = 0, valutati = 0;
    std::ostringstream senzaCausa;
    ProvaFamiglie::PerOgniModo(f, [&](const std::string&, int) {
        const std::string famiglia = SelezioneCorrente.IdFamiglia;
        const auto limiti = LimitiCorrenti();
        for (const auto& l : limiti) {
            auto* casella = f.Trova(l.campo);
            if (!casella || !casella->Mostrato()) continue;
            for (const Variant* v : {&l.minimo, &l.massimo}) {
                if (v->IsNull()) continue;
                // The other conditions at the family's defaults.
                for (const auto& d : limiti)
                    if (auto* c = f.Trova(d.campo); c && !d.predefinito.IsNull())
                        c->SetText(FormatoNumeri::TestoSingle(d.predefinito.AsDouble()));
                casella->SetText(FormatoNumeri::TestoSingle(v->AsDouble()));
                const std::string punto = famiglia + ", " + SelezioneCorrente.ModoFunzionamento +
                                          ", " + l.campo + " = " + casella->Text();
                gestore_.modelli.clear();
                Ui::FinestreDiProva().TakeEvents();
                f("cmdCalcola").Premi();
                ++punti;
                // A pair the water check refuses is reported there, with its message.
                if (gestore_.modelli.empty()) continue;
                auto log = Connessioni::ApriStampa().OpenRecordset(
                    "SELECT \"NomeModello\", \"CodiceErrore\", \"Descrizione\" FROM \"tbl_ERRORI\"");
                for (; !log.Fine(); log.MoveNext()) {
                    const std::string codice = log.Field("CodiceErrore").AsText();
                    const std::string testo = log.Field("Descrizione").AsText();
                    if (SenzaCausa(codice, testo))
                        senzaCausa << punto << ": " << log.Field("NomeModello").AsText() << " " << codice
                                   << " " << testo << "\n";
                }
                for (const auto& m : gestore_.modelli)
                    if (!Mod_main::ModelloConErroreBloccante(m)) ++valutati;
            }
        }
    });
    EXPECT_EQ(senzaCausa.str(), "");
    EXPECT_GE(punti, 200);
    EXPECT_GT(valutati, punti);
}

}  // namespace
