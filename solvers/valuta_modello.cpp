#include "solvers/valuta_modello.h"

#include <map>

#include "common/DatiMacchina.h"
#include "components/calcolo_interrotto.h"
#include "data/db.h"
#include "data/error_log.h"
#include "data/letture.h"
#include "data/machine_records.h"
#include "data/refrigerant.h"
#include "solvers/calcola_acquaacqua.h"
#include "solvers/calcola_chiller.h"
#include "solvers/calcola_close_control.h"
#include "solvers/calcola_pompa_di_calore.h"

namespace Mod_main {

namespace {

// The dispatchers built into the program. A dispatcher that another part of
// the engine provides is added here by name.
std::map<std::string, Dispatcher>& Registro() {
    static std::map<std::string, Dispatcher> r = {
        {"Mod_main.CalcolaChiller", &CalcolaChiller},
        {"Mod_main.CalcolaChillerVite", &CalcolaChillerVite},
        {"Mod_main.CalcolaPompaDiCalore", &CalcolaPompaDiCalore},
        {"Mod_main.CalcolaAriaAcquaACS", &CalcolaAriaAcquaACS},
        {"Mod_main.CalcolaAcquaAcqua", &CalcolaAcquaAcqua},
        {"Mod_main.CalcolaAcquaAcquaACS", &CalcolaAcquaAcquaACS},
        {"Mod_main.CalcolaModoCombinato", &CalcolaModoCombinato},
        {"Mod_main.CalcolaAriaAria", &CalcolaAriaAria},
        {"Mod_main.CalcolaAcquaAria", &CalcolaAcquaAria},
        {"Mod_main.CalcolaAcquaRefrigerata", &CalcolaAcquaRefrigerata},
    };
    return r;
}

std::string NomeBreve(const std::string& nome) {
    size_t p = nome.find('.');
    return p == std::string::npos ? nome : nome.substr(p + 1);
}

bool MacchinaPresente(const std::string& modello) {
    Db::Table t = Letture::ApriTabella("Macchine", "ID_Macc");
    t.Seek(modello);
    return !t.NoMatch();
}

}  // namespace

void RegistraDispatcher(const std::string& nome, Dispatcher d) {
    Registro()[nome] = std::move(d);
}

const Dispatcher* TrovaDispatcher(const std::string& nome) {
    auto it = Registro().find(nome);
    return it == Registro().end() || !it->second ? nullptr : &it->second;
}

std::vector<std::string> DispatcherRegistrati() {
    std::vector<std::string> out;
    for (const auto& [n, d] : Registro())
        if (d) out.push_back(n);
    return out;
}

namespace {

// Runs a rating's steps under the name of the step in progress: a run-time
// error ends the model's calculation with "006" under it.
template <class F>
void Protetto(std::string& passo, F&& corpo) {
    try {
        corpo();
    } catch (const RegistroNonScritto&) {
        throw;  // the run stops: nothing more can be logged
    } catch (const CalcoloInterrotto&) {
        // reported by the model where it happened
    } catch (const Rt::Error& e) {
        ErroreCalcolo(passo, e);
    } catch (const Db::Error& e) {
        // A database that cannot answer (a table or field it lacks, a disk
        // that fails under it) ends this model's calculation like any other
        // failure, its cause in words; the run goes on.
        ErroreCalcolo(passo, e);
    }
}

}  // namespace

EsitoModello ValutaModello(const std::string& modello, const std::string& nomeDispatcher,
                           const std::vector<PassoModello>& prima, const std::vector<PassoModello>& dopo) {
    auto& m = DatiMacchina;
    std::string passo = "LeggiMacchina";
    EsitoInCorso esito(modello);
    bool mancante = false, letta = false, senzaDispatcher = false;
    Protetto(passo, [&] {
        if (!MacchinaPresente(modello)) {
            // The reader shows and logs the missing record; nothing is rated
            // with the record of another model.
            LeggiMacchina(modello);
            mancante = true;
            return;
        }
        LeggiMacchina(modello);
        letta = true;
        passo = "CaricaTabelleRefrigerante";
        CaricaTabelleRefrigerante(m.Fluido);
        passo = NomeBreve(nomeDispatcher);
        const Dispatcher* d = TrovaDispatcher(nomeDispatcher);
        if (!d) {
            ErroreCalcolo(passo.empty() ? "ValutaModello" : passo, "procedura di calcolo non disponibile " + nomeDispatcher);
            senzaDispatcher = true;
            return;
        }
        for (const auto& p : prima) {
            passo = p.nome.empty() ? NomeBreve(nomeDispatcher) : p.nome;
            p.esegui();
        }
        passo = NomeBreve(nomeDispatcher);
        (*d)(modello);
        for (const auto& p : dopo) {
            passo = p.nome.empty() ? NomeBreve(nomeDispatcher) : p.nome;
            p.esegui();
        }
    });
    // A record that could not be read whole (the database failed while it
    // was read, its failure logged) is no record of this model: what the
    // machine's members hold is partly another model's, so nothing is
    // rated or written with it.
    if (mancante || !letta) return EsitoModello::MacchinaMancante;
    return senzaDispatcher || esito.Fallito() ? EsitoModello::Fallito : EsitoModello::Calcolato;
}

EsitoModello SenzaCalcolo(const std::string& modello) {
    std::string passo = "LeggiMacchina";
    bool mancante = false, letta = false;
    Protetto(passo, [&] {
        mancante = !MacchinaPresente(modello);
        LeggiMacchina(modello);
        if (mancante) return;
        letta = true;
        passo = "CaricaTabelleRefrigerante";
        CaricaTabelleRefrigerante(DatiMacchina.Fluido);
    });
    return mancante || !letta ? EsitoModello::MacchinaMancante : EsitoModello::NessunCaso;
}

}  // namespace Mod_main
