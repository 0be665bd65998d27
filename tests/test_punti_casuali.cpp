// Random points inside the limits, rated as the detail window rates them. On
// the sample database, every family of every machine type in every enabled
// mode, as the main window selects them (the close-control types under the
// brands that sell them, which choose the type at start-up): each shown
// condition box a random value (in tenths, a fixed sequence) between the
// bounds the window enforces for the family (LimitiTemp, the
// supply-frequency range included); a point whose water pairs the window
// refuses is drawn again, by the window's own check; the glycol raised to its
// minimum by the rating's glycol check. A few models of the family are rated
// at each point. Every failure names a cause the user can act on: a text of
// the string table (outside the unit's limits, no convergence, a cause in
// words), never a run-time error ("5 Invalid procedure call or argument",
// "11 Division by zero") nor a solver's own text ("bisezione ... non
// convergente in 200 passi").
//
// One test per machine type, so that they run side by side.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "build_info.h"
#include "common/DatiLingua.h"
#include "common/ElencoModelli.h"
#include "common/SelezioneCorrente.h"
#include "common/codici.h"
#include "common/controlli.h"
#include "common/number_format.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "data/error_log.h"
#include "data/machine_records.h"
#include "detail/ricalcolo.h"
#include "inputs/condizioni.h"
#include "shell/shell.h"
#include "tests/famiglie_support.h"
#include "tests/support.h"

namespace {

// Some 2,400 points over the 43 modes of the sample families (with their
// versions), and some 6,000 ratings.
constexpr int PuntiPerModo = 56;
constexpr int ModelliPerPunto = 4;
// The first number of each type's sequence is this plus the type's index.
constexpr unsigned Seme = 3;
// Draws of one point at most while the window refuses its water pairs.
constexpr int MaxEstrazioni = 1000;

// A fixed sequence of whole numbers, the same with any standard library (the
// library's distributions are not).
class Sequenza {
  public:
    explicit Sequenza(unsigned seme) : g_(seme) {}
    int Tra(int a, int b) { return a + static_cast<int>(g_() % static_cast<unsigned>(b - a + 1)); }

  private:
    std::mt19937 g_;
};

// A shown box and its bounds in tenths.
struct Casella {
    Ui::Controllo* c;
    int minimo, massimo;
};

// The boxes of the main window the family's limits bound and the window shows.
std::vector<Casella> CaselleLimitate(Ui::Modulo& f) {
    std::vector<Casella> out;
    auto rs = Connessioni::Dati().OpenRecordset("SELECT * FROM \"LimitiTemp\" ORDER BY \"campo\"");
    for (; !rs.Fine(); rs.MoveNext()) {
        const Variant& mn = rs.Field("minimo");
        const Variant& mx = rs.Field("massimo");
        auto* c = f.Trova(rs.Field("campo").AsText());
        if (!c || !c->Mostrato() || mn.IsNull() || mx.IsNull()) continue;
        out.push_back({c, static_cast<int>(std::ceil(mn.AsDouble() * 10 - 1e-6)),
                       static_cast<int>(std::floor(mx.AsDouble() * 10 + 1e-6))});
    }
    return out;
}

// What the log may say of a failed rating: a text of the string table, after
// "Calcolo non possibile-" when the calculation could not go on (code
// "006"). A run-time error ("5 Invalid procedure call or argument") or any
// text of the code's own is no cause the user can act on.
class Cause {
  public:
    Cause() {
        const auto& s = DatiLingua.Stringhe;
        for (int n = s.LBound; n <= s.UBound(); ++n)
            if (!s(n).empty()) testi_.insert(s(n));
    }
    bool Nota(const Prova::RigaLog& r) const {
        const std::string impossibile = Stringa(Mod_main::StringaCalcoloImpossibile) + "-";
        std::string testo = r.descrizione;
        if (r.codice == "006") {
            if (testo.rfind(impossibile, 0) != 0) return false;
            testo = testo.substr(impossibile.size());
        }
        if (testi_.count(testo)) return true;
        // A cause followed by its detail from the string table ("Calcolo non
        // convergente-iterazione sulla temperatura di evaporazione").
        const auto trattino = testo.find('-');
        return trattino != std::string::npos && testi_.count(testo.substr(0, trattino)) &&
               testi_.count(testo.substr(trattino + 1));
    }

  private:
    std::set<std::string> testi_;
};

// A machine type and the brand whose main window offers it: the
// close-control types come with the brands that sell them, which choose the
// type at start-up.
struct Tipo {
    Codici::Tipo tipo;
    const char* marchio;
};

void PrintTo(const Tipo& t, std::ostream* os) {
    *os << Codici::Codice(t.tipo);
}

class PuntiCasuali : public ::testing::TestWithParam<Tipo> {
  protected:
    PuntiCasuali() {
        setenv("XDG_CONFIG_HOME", cartella_.Path().c_str(), 1);
        frminput::MarchioAvvio(GetParam().marchio);
    }
    ~PuntiCasuali() override { frminput::MarchioAvvio(VANTIX_BRAND); }
    Prova::CartellaTemporanea cartella_;
};

TEST_P(PuntiCasuali, EveryFailureInsideTheLimitsNamesItsCause) {
    const int tipo = static_cast<int>(GetParam().tipo);
    auto& f = Ui::Forms("frminput");
    f.Show();
    const Cause cause;
    Sequenza caso(Seme + static_cast<unsigned>(tipo));
    int modi = 0, punti = 0, rifiutati = 0, valutazioni = 0, valutate = 0;
    std::map<std::string, int> fallimenti;  // by log text
    std::ostringstream senzaCausa;
    int righeSenzaCausa = 0;
    // The print database held open, as "Calcola" holds it while its results
    // are shown: the connections of each run and of the log's reading close
    // without writing the database back each time.
    auto stampa = Connessioni::ApriStampa();
    ProvaFamiglie::PerOgniModoDelTipo(f, tipo, [&](const std::string&, int) {
        ++modi;
        auto& sel = SelezioneCorrente;
        const std::string famiglia = sel.IdFamiglia;
        // The family and its models as "Calcola" reads them.
        Mod_main::LeggiFamiglia();
        frminput::Elenco_Macchine();
        std::vector<std::string> modelli;
        for (int i = 1; i <= ElencoModelli.NumModelli; ++i) modelli.push_back(ElencoModelli.Modelli(i));
        ASSERT_FALSE(modelli.empty()) << famiglia;
        const auto caselle = CaselleLimitate(f);
        for (int p = 0; p < PuntiPerModo; ++p) {
            // Drawn again while the window refuses a water pair.
            std::string punto;
            bool accettato = false;
            for (int prova = 0; prova < MaxEstrazioni && !accettato; ++prova) {
                punto = famiglia + " " + sel.ModoFunzionamento + ":";
                for (const auto& c : caselle) {
                    c.c->SetText(FormatoNumeri::TestoDouble(caso.Tra(c.minimo, c.massimo) / 10.0));
                    punto += " " + c.c->Nome() + "=" + c.c->Text();
                }
                accettato = Mod_main::ControlloTemperatureAcqua(f, famiglia);
                Ui::FinestreDiProva().TakeEvents();
                if (!accettato) ++rifiutati;
            }
            ASSERT_TRUE(accettato) << famiglia << " " << sel.ModoFunzionamento;
            ++punti;
            std::vector<std::string> scelti = modelli;
            while (scelti.size() > ModelliPerPunto)
                scelti.erase(scelti.begin() + caso.Tra(0, static_cast<int>(scelti.size()) - 1));
            Mod_main::SvuotaErrori();
            std::map<std::string, Mod_main::EsitoModello> esiti;
            {
                Connessioni::Corsa corsa;
                for (const auto& m : scelti) {
                    Dettaglio::CaselleDettaglio fonte(f);
                    const auto esito = Dettaglio::ValutaDalleCaselle(m, fonte);
                    esiti[m] = esito;
                    ++valutazioni;
                    if (esito == Mod_main::EsitoModello::Calcolato) ++valutate;
                }
            }
            Ui::FinestreDiProva().TakeEvents();
            std::set<std::string> conCausa;
            auto log = stampa.OpenRecordset(
                "SELECT \"NomeModello\", \"NomeFunzione\", \"CodiceErrore\", \"Descrizione\" FROM \"tbl_ERRORI\"");
            for (; !log.Fine(); log.MoveNext()) {
                const Prova::RigaLog r{log.Field("NomeFunzione").AsText(), log.Field("CodiceErrore").AsText(),
                                       log.Field("Descrizione").AsText()};
                const std::string modello = log.Field("NomeModello").AsText();
                if (r.codice == "001") continue;  // a warning: the model is rated
                ++fallimenti[r.codice + " " + r.descrizione];
                if (cause.Nota(r)) {
                    conCausa.insert(modello);
                    continue;
                }
                if (++righeSenzaCausa <= 30)
                    senzaCausa << punto << ": " << modello << " " << r.funzione << " " << r.codice << " "
                               << r.descrizione << "\n";
            }
            for (const auto& [m, esito] : esiti)
                if (Mod_main::Fallito(esito) && !conCausa.count(m) && ++righeSenzaCausa <= 30)
                    senzaCausa << punto << ": " << m << " failed without a cause in the log\n";
        }
    });
    std::ostringstream riepilogo;
    riepilogo << Codici::TipiMacchina[tipo] << ": " << modi << " modes, " << punti << " points (" << rifiutati
              << " more drawn and refused by the window), " << valutazioni << " ratings, " << valutate << " rated";
    for (const auto& [testo, n] : fallimenti) riepilogo << "\n  " << n << " x " << testo;
    std::cout << riepilogo.str() << "\n";
    EXPECT_EQ(righeSenzaCausa, 0) << senzaCausa.str();
    EXPECT_GT(modi, 0);
    // Most points inside the limits are rated.
    EXPECT_GT(valutate, valutazioni / 2);
}

INSTANTIATE_TEST_SUITE_P(Tipi, PuntiCasuali,
                         ::testing::Values(Tipo{Codici::Tipo::AW, VANTIX_BRAND}, Tipo{Codici::Tipo::WW, VANTIX_BRAND},
                                           Tipo{Codici::Tipo::AA, "Palvin"}, Tipo{Codici::Tipo::WA, "Orba"},
                                           Tipo{Codici::Tipo::WR, "Epra"}, Tipo{Codici::Tipo::PA, VANTIX_BRAND},
                                           Tipo{Codici::Tipo::PW, VANTIX_BRAND}),
                         [](const ::testing::TestParamInfo<Tipo>& i) { return std::string(Codici::Codice(i.param.tipo)); });

}  // namespace
