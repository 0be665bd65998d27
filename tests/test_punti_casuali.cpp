// Random points inside the limits, rated as the detail window rates them. On
// the sample database, every family of every machine type in every enabled
// mode, as the main window selects them (the close-control types under the
// brands that sell them, which choose the type at start-up), once within each
// family's own limits and once within the technical limits, the one row that
// the access dialog's technical mode applies to every family (with the
// solvers' technical condensing floor). Each shown condition box takes a
// value in tenths from a fixed sequence between the bounds the window
// enforces (LimitiTemp, the supply-frequency range included), one time in
// four at an end of its range; a point whose water pairs the window refuses
// is drawn again, by the window's own check; the glycol is raised to its
// minimum by the rating's glycol check. A few models of the family are rated
// at each point.
//
// Every row a failed rating leaves in the log must name a cause the user can
// act on: a text of the string table (outside the unit's limits, no
// convergence, a cause in words), alone or after "Calcolo non possibile-".
// Any other text fails the test: a run-time error ("11 Division by zero",
// "5 Invalid procedure call or argument") or a text of the code's own (a
// model's step limit, a missing coefficient). Each test prints the texts its
// points reached, with their counts.
//
// One test per machine type and set of limits, so that they run side by side.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "build_info.h"
#include "common/AccessoTecnico.h"
#include "common/DatiLingua.h"
#include "common/ElencoModelli.h"
#include "common/SelezioneCorrente.h"
#include "common/codici.h"
#include "common/controlli.h"
#include "common/number_format.h"
#include "common/settings.h"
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
// versions), and some 6,000 ratings, within each set of limits.
constexpr int PuntiPerModo = 56;
constexpr int ModelliPerPunto = 4;
// The first number of each type's sequence is this plus the type's index.
constexpr unsigned Seme = 3;
// A box is drawn at each end of its range one time in this many.
constexpr int Estremi = 8;
// Draws of one point at most while the window refuses its water pairs.
constexpr int MaxEstrazioni = 1000;

// A fixed sequence of whole numbers, the same with any standard library (the
// library's distributions are not).
class Sequenza {
  public:
    explicit Sequenza(unsigned seme) : g_(seme) {}
    int Tra(int a, int b) { return a + static_cast<int>(g_() % static_cast<unsigned>(b - a + 1)); }
    // Between a and b, each end one time in Estremi: the ends of a range are
    // where a model's brackets meet the box's bounds.
    int TraOAgliEstremi(int a, int b) {
        const int scelta = Tra(1, Estremi);
        return scelta == 1 ? a : scelta == 2 ? b : Tra(a, b);
    }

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

// Whose limits bound the boxes: each family's own, or the technical row that
// the access dialog's technical mode applies to every family (with the
// solvers' technical floor).
enum class Limiti { Famiglia, Tecnici };

void PrintTo(const Tipo& t, std::ostream* os) {
    *os << Codici::Codice(t.tipo);
}
void PrintTo(Limiti l, std::ostream* os) {
    *os << (l == Limiti::Tecnici ? "technical limits" : "family limits");
}

using Caso = std::tuple<Tipo, Limiti>;

std::string NomeCaso(const ::testing::TestParamInfo<Caso>& i) {
    return std::string(Codici::Codice(std::get<0>(i.param).tipo)) +
           (std::get<1>(i.param) == Limiti::Tecnici ? "_TechnicalLimits" : "_FamilyLimits");
}

class PuntiCasuali : public ::testing::TestWithParam<Caso> {
  protected:
    PuntiCasuali() {
        setenv("XDG_CONFIG_HOME", cartella_.Path().c_str(), 1);
        frminput::MarchioAvvio(std::get<0>(GetParam()).marchio);
    }
    ~PuntiCasuali() override { frminput::MarchioAvvio(VANTIX_BRAND); }
    Prova::CartellaTemporanea cartella_;
};

TEST_P(PuntiCasuali, EveryFailureInsideTheLimitsNamesItsCause) {
    const auto [tipoMacchina, limiti] = GetParam();
    const int tipo = static_cast<int>(tipoMacchina.tipo);
    auto& f = Ui::Forms("frminput");
    f.Show();
    if (limiti == Limiti::Tecnici) {
        // The technical code typed into the access dialog.
        auto& accesso = Ui::Carica("PSWD");
        accesso("pass").SetText(Settings::Get(Settings::CodiceTecnico));
        accesso("OK").Premi();
        ASSERT_EQ(AccessoTecnico.ModoTecnico, 1);
        Ui::FinestreDiProva().TakeEvents();
    }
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
                    c.c->SetText(
                        FormatoNumeri::TestoDouble(caso.TraOAgliEstremi(c.minimo, c.massimo) / 10.0));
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
    riepilogo << Codici::TipiMacchina[tipo]
              << (limiti == Limiti::Tecnici ? ", technical limits" : ", family limits") << ": " << modi
              << " modes, " << punti << " points (" << rifiutati << " more drawn and refused by the window), "
              << valutazioni << " ratings, " << valutate << " rated";
    for (const auto& [testo, n] : fallimenti) riepilogo << "\n  " << n << " x " << testo;
    std::cout << riepilogo.str() << "\n";
    EXPECT_EQ(righeSenzaCausa, 0) << senzaCausa.str();
    EXPECT_GT(modi, 0);
    // Most points inside a family's limits are rated; the technical limits
    // reach well beyond what the units are made for (air up to 52 degC with
    // hot water up to 65 degC), and the ends of the ranges are drawn often:
    // there a fifth.
    EXPECT_GT(valutate, valutazioni / (limiti == Limiti::Famiglia ? 2 : 5));
}

INSTANTIATE_TEST_SUITE_P(
    Tipi, PuntiCasuali,
    ::testing::Combine(::testing::Values(Tipo{Codici::Tipo::AW, VANTIX_BRAND}, Tipo{Codici::Tipo::WW, VANTIX_BRAND},
                                         Tipo{Codici::Tipo::AA, "Palvin"}, Tipo{Codici::Tipo::WA, "Orba"},
                                         Tipo{Codici::Tipo::WR, "Epra"}, Tipo{Codici::Tipo::PA, VANTIX_BRAND},
                                         Tipo{Codici::Tipo::PW, VANTIX_BRAND}),
                       ::testing::Values(Limiti::Famiglia, Limiti::Tecnici)),
    NomeCaso);

}  // namespace
