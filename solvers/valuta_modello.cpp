#include "solvers/valuta_modello.h"

#include <map>

#include "common/CondizioniBatteriaAcqua.h"
#include "common/DatiFamiglia.h"
#include "common/DatiMacchina.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoCiclo.h"
#include "components/calcolo_interrotto.h"
#include "components/coils.h"
#include "data/coil_plate_records.h"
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

bool DispatcherPompaDiCalore(const std::string& nome) {
    return nome == "Mod_main.CalcolaPompaDiCalore" || nome == "Mod_main.CalcolaAriaAcquaACS" ||
           nome == "Mod_main.CalcolaAcquaAcquaACS";
}

bool MacchinaPresente(const std::string& modello) {
    Db::Table t = Letture::ApriTabella("Macchine", "ID_Macc");
    t.Seek(modello);
    return !t.NoMatch();
}

// The free-cooling coils take the evaporator water flow, shared among the
// coils; a four-circuit unit is rated as two halves on their own air flows.
void BatterieFreecooling(std::string& passo) {
    auto& m = DatiMacchina;
    auto& b = CondizioniBatteriaAcqua;
    auto& r = RisultatiUnita;
    passo = "LeggiBatteriaFreecooling";
    LeggiBatteriaFreecooling(m.ID_Condensatore_FRC);
    passo = "CalcolaBatteriaFreecooling";
    if (double(m.Circuiti) == 4) {
        b.Portata_acqua_batt = Rt::Div(RisultatiIdraulici.Portata_acqua_ev, 2 * double(b.Num_batterie));
        CalcolaBatteriaFreecooling();
        Single q1 = r.Pot_batt_acqua;
        b.Portata_aria_batt = m.Portata_aria_cn_02;
        CalcolaBatteriaFreecooling();
        r.Pot_batt_acqua = r.Pot_batt_acqua + q1;
        b.Portata_acqua_batt = 2 * double(b.Num_batterie) * b.Portata_acqua_batt;
    } else {
        b.Portata_acqua_batt = Rt::Div(RisultatiIdraulici.Portata_acqua_ev, b.Num_batterie);
        CalcolaBatteriaFreecooling();
        b.Portata_acqua_batt = b.Portata_acqua_batt * b.Num_batterie;
    }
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

std::string DispatcherDi(const std::string& tipo, const std::string& modo) {
    if ((tipo == "PA" || tipo == "PW") && (modo == "Raffreddamento_Riscaldamento" || modo == "Raffreddamento_ACS"))
        return "Mod_main.CalcolaModoCombinato";
    if (tipo == "PA" && modo == "ACS") return "Mod_main.CalcolaAriaAcquaACS";
    if (tipo == "PW" && modo == "ACS") return "Mod_main.CalcolaAcquaAcquaACS";
    if (tipo == "WW" || (tipo == "PW" && (modo == "Raffreddamento" || modo == "Riscaldamento")))
        return "Mod_main.CalcolaAcquaAcqua";
    if (tipo == "AA") return "Mod_main.CalcolaAriaAria";
    if (tipo == "WA") return "Mod_main.CalcolaAcquaAria";
    if (tipo == "WR") return "Mod_main.CalcolaAcquaRefrigerata";
    if (modo == "Riscaldamento") return "Mod_main.CalcolaPompaDiCalore";
    return DatiFamiglia.Cp_vite != 0 ? "Mod_main.CalcolaChillerVite" : "Mod_main.CalcolaChiller";
}

std::string DispatcherDelCaso(int caso) {
    switch (caso) {
        case 0:
        case 1:
            return DatiFamiglia.Cp_vite != 0 ? "Mod_main.CalcolaChillerVite" : "Mod_main.CalcolaChiller";
        case 2:
            return "Mod_main.CalcolaPompaDiCalore";
        case 3:
            return "Mod_main.CalcolaAcquaAcqua";
        case 4:
            return "Mod_main.CalcolaModoCombinato";
        case 5:
            return "Mod_main.CalcolaAriaAcquaACS";
        case 6:
            return "Mod_main.CalcolaAcquaAcquaACS";
        default:
            return {};
    }
}

EsitoModello ValutaModello(const std::string& modello, const std::string& nomeDispatcher, bool freecooling) {
    auto& m = DatiMacchina;
    // Each step runs under its own name: a run-time error ends the model's
    // calculation with "006" under it.
    std::string passo = "LeggiMacchina";
    try {
        if (!MacchinaPresente(modello)) {
            // The reader shows and logs the missing record; nothing is rated
            // with the record of another model.
            LeggiMacchina(modello);
            return EsitoModello::MacchinaMancante;
        }
        LeggiMacchina(modello);
        passo = "CaricaTabelleRefrigerante";
        CaricaTabelleRefrigerante(m.Fluido);
        passo = NomeBreve(nomeDispatcher);
        const Dispatcher* d = TrovaDispatcher(nomeDispatcher);
        if (!d) {
            ErroreCalcolo(passo.empty() ? "ValutaModello" : passo, "procedura di calcolo non disponibile " + nomeDispatcher);
            return EsitoModello::Fallito;
        }
        if (DispatcherPompaDiCalore(nomeDispatcher)) {
            m.Portata_aria_ev = m.Portata_aria_cn;
            StatoCiclo.Num_Evaporatori_calc = m.Num_Evaporatori;
        }
        (*d)(modello);
        if (freecooling) BatterieFreecooling(passo);
    } catch (const CalcoloInterrotto&) {
        // reported by the model where it happened
    } catch (const Rt::Error& e) {
        ErroreCalcolo(passo, e);
    } catch (const Db::Error& e) {
        // A database that cannot answer (a table or field it lacks) ends this
        // model's calculation like any other failure; the run goes on.
        ErroreCalcolo(passo, std::string(e.what()));
    }
    return ModelloConErroreBloccante(modello) ? EsitoModello::Fallito : EsitoModello::Calcolato;
}

}  // namespace Mod_main
