/*
 * Chooses how a model is rated from the machine type and the operating mode, and runs that rating.
 * A table of cases is searched in order, and the first row whose type and mode lists match wins;
 * an empty list matches anything. A row gives the dispatcher, the input conditions to read, and
 * the steps to run before and after the dispatcher. Conditions come through a Sorgente: either the
 * input window's boxes (CaselleFinestra) or the stored values of a mode (ValoriDelModo). Valuta
 * sets the current model and mode for the run and puts back what the request asks for, even when
 * the rating throws.
 */
#include "solvers/casi_calcolo.h"

#include <string_view>

#include "common/CondizioniBatteriaAcqua.h"
#include "common/DatiFamiglia.h"
#include "common/DatiMacchina.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoCiclo.h"
#include "common/codici.h"
#include "common/number_format.h"
#include "common/runtime.h"
#include "common/stringhe.h"
#include "components/coils.h"
#include "data/coil_plate_records.h"
#include "common/ValoriModo.h"
#include "inputs/condizioni.h"
#include "inputs/valori_modo.h"

namespace CasiCalcolo {

namespace {

template <class Nome>
bool Contiene(const std::vector<Nome>& elenco, const std::string& codice) {
    // An empty list places no restriction, which is how the table's catch-all rows match every
    // type or mode.
    if (elenco.empty()) return true;
    for (Nome e : elenco)
        if (codice == e) return true;
    return false;
}

}  // namespace

double CaselleFinestra::Numero(const std::string& slot) {
    return Condizioni::LeggiCasella(f_(slot).Text());
}

double CaselleFinestra::Glicole(const std::string& slot) {
    return FormatoNumeri::Val(f_(slot).Text());
}

void CaselleFinestra::ControlloGlicole() {
    Mod_main::ControlloGlicole(f_);
}

double CaselleFinestra::Frequenza() {
    return FormatoNumeri::Val(f_("txtFreq").Text());
}

double ValoriDelModo::Numero(const std::string& slot) {
    std::string modo = modo_, nome = slot;
    // "Modo.nome" reads a value of another mode; the split is at the first dot, and a slot with no
    // dot uses this source's own mode.
    if (size_t p = slot.find('.'); p != std::string::npos) {
        modo = slot.substr(0, p);
        nome = slot.substr(p + 1);
    }
    for (auto [n, valore] : MemoriaModi::Slot(modo))
        if (nome == n) return *valore;
    // An unknown slot reads as 0 and is not reported.
    return 0.0;
}

double ValoriDelModo::Glicole(const std::string& slot) {
    auto& v = ValoriModo;
    const std::pair<const char*, double*> glicoli[] = {{"GlicoleFreddo", &v.GlicoleFreddo},
                                                       {"GlicoleFreddo4Tubi", &v.GlicoleFreddo4Tubi},
                                                       {"GlicoleCaldo", &v.GlicoleCaldo},
                                                       {"GlicoleSorgente", &v.GlicoleSorgente},
                                                       {"GlicoleACS", &v.GlicoleACS}};
    for (auto [n, valore] : glicoli)
        if (slot == n) return *valore;
    // Only the five glycol names are known; any other slot gives 0.
    return 0.0;
}

void ValoriDelModo::ControlloGlicole() {
    Mod_main::ControlloGlicoleValori(modo_);
}

double ValoriDelModo::Frequenza() {
    return Numero("txtFreq");
}

std::vector<Passo> Insieme(std::vector<Passo> primi, const std::vector<Passo>& poi) {
    // primi is taken by value, so the caller's vector is left unchanged and the result is primi
    // followed by poi.
    primi.insert(primi.end(), poi.begin(), poi.end());
    return primi;
}

std::string SceltaDispatcher::Nome() const {
    // The screw-compressor dispatcher is chosen only when the row names one and the family has a
    // non-zero Cp_vite; a missing name gives an empty string.
    if (vite && DatiFamiglia.Cp_vite != 0) return vite;
    return nome ? nome : "";
}

bool Corrisponde(const Caso& caso, const std::string& tipo, const std::string& modo) {
    return Contiene(caso.tipi, tipo) && Contiene(caso.modi, modo);
}

const Caso* Trova(const Tabella& tabella, const std::string& tipo, const std::string& modo) {
    for (const auto& c : tabella)
        if (Corrisponde(c, tipo, modo)) return &c;
    return nullptr;
}

void LeggiCondizioni(const Caso& caso, Sorgente& sorgente) {
    for (const auto& c : caso.condizioni) {
        // Conditions marked for free cooling are skipped when FlagFRC is 0, so their members keep
        // their previous values.
        if (c.quando == Condizione::Quando::SoloConFRC && SelezioneCorrente.FlagFRC == 0) continue;
        if (!c.slot)
            *c.membro = c.valore;
        else if (c.modo)
            *c.membro = sorgente.Numero(std::string(Codici::Codice(*c.modo)) + "." + c.slot);
        else
            *c.membro = sorgente.Numero(c.slot);
    }
    // The glycol check runs before the glycol values are read.
    if (caso.controlloGlicole) sorgente.ControlloGlicole();
    // -1 is the true value of the flag; with four pipes a glycol entry reads its four-pipe slot
    // when it has one.
    const bool quattroTubi = SelezioneCorrente.FlagQuattroTubi == -1;
    for (const auto& g : caso.glicoli)
        *g.membro = sorgente.Glicole(quattroTubi && g.slot4Tubi ? g.slot4Tubi : g.slot);
}

namespace {

std::vector<Mod_main::PassoModello> Programma(const std::vector<Passo>& passi) {
    std::vector<Mod_main::PassoModello> out;
    for (const Passo& p : passi) {
        switch (p.tipo) {
            case Passo::Tipo::Copia:
                // p is captured by value, so each step keeps its own pointers after the source
                // vector is gone; the copy happens when the step runs, not when it is built.
                out.push_back({"", [p] { *p.membro = *p.da; }});
                break;
            case Passo::Tipo::Valore:
                out.push_back({"", [p] { *p.membro = p.valore; }});
                break;
            case Passo::Tipo::Procedura:
                // Only procedures carry a name; copies and constants go in unnamed.
                out.push_back({p.nome ? p.nome : "", p.procedura});
                break;
        }
    }
    return out;
}

}  // namespace

namespace {

// The water pairs the row reads (its conditions from both boxes of a pair of
// the window check): a pair whose two temperatures are one gives no water
// flow, so the model fails with the pair's cause instead of dividing by the
// range.
void ControllaCoppie(const Caso& caso) {
    for (const Condizioni::CoppiaCaselle& coppia : Condizioni::CoppieCaselle()) {
        // A pair with cause 0 is never checked.
        if (coppia.causa == 0) continue;
        const Single *prima = nullptr, *seconda = nullptr;
        for (const Condizione& c : caso.condizioni) {
            // Only conditions read from this mode's own boxes count; constants and values read
            // from other modes are left out.
            if (!c.slot || c.modo) continue;
            if (c.quando == Condizione::Quando::SoloConFRC && SelezioneCorrente.FlagFRC == 0) continue;
            if (std::string_view(c.slot) == coppia.prima) prima = c.membro;
            if (std::string_view(c.slot) == coppia.seconda) seconda = c.membro;
        }
        // Both boxes must be among the row's conditions, so a row that reads just one of them is
        // not stopped.
        if (prima && seconda && double(*prima) == double(*seconda))
            Batterie::Interrompi("ControlloTemperatureAcqua", Stringa(coppia.causa));
    }
}

}  // namespace

Mod_main::EsitoModello ValutaCaso(const Caso& caso, const std::string& modello) {
    // The water-pair check always runs first, ahead of the row's own preliminary steps.
    std::vector<Mod_main::PassoModello> prima = {{"ControlloTemperatureAcqua", [&caso] { ControllaCoppie(caso); }}};
    for (auto& p : Programma(caso.prima)) prima.push_back(std::move(p));
    return Mod_main::ValutaModello(modello, caso.dispatcher.Nome(), prima, Programma(caso.dopo));
}

namespace Passi {

namespace {

void LeggiBatteria() {
    Mod_main::LeggiBatteriaFreecooling(DatiMacchina.ID_Condensatore_FRC);
}

// The free-cooling coils take the evaporator water flow, shared among the
// coils; a four-circuit unit is rated as two halves on their own air flows.
void CalcolaBatterie() {
    auto& m = DatiMacchina;
    auto& b = CondizioniBatteriaAcqua;
    auto& r = RisultatiUnita;
    // Example for four circuits: an evaporator flow of 10 with Num_batterie 2 gives 2.5 per coil;
    // the two halves are rated on their own air flows and their duties added, and the flow is then
    // restored to 10.
    if (double(m.Circuiti) == 4) {
        b.Portata_acqua_batt = Rt::Div(RisultatiIdraulici.Portata_acqua_ev, 2 * double(b.Num_batterie));
        Mod_main::CalcolaBatteriaFreecooling();
        Single q1 = r.Pot_batt_acqua;
        // The second half uses the second pair's air flow, and Portata_aria_batt keeps it after
        // the step ends.
        b.Portata_aria_batt = m.Portata_aria_cn_02;
        Mod_main::CalcolaBatteriaFreecooling();
        r.Pot_batt_acqua = r.Pot_batt_acqua + q1;
        b.Portata_acqua_batt = 2 * double(b.Num_batterie) * b.Portata_acqua_batt;
    } else {
        b.Portata_acqua_batt = Rt::Div(RisultatiIdraulici.Portata_acqua_ev, b.Num_batterie);
        Mod_main::CalcolaBatteriaFreecooling();
        // Multiplying back restores the total flow, so later steps see the evaporator flow again.
        b.Portata_acqua_batt = b.Portata_acqua_batt * b.Num_batterie;
    }
}

void AcquaDalBasso() {
    auto& b = CondizioniBatteriaAcqua;
    // After the swap Tw_in_batt is the lower temperature, and T_scambio is left holding the former
    // inlet.
    if (double(b.Tw_in_batt) > double(b.Tw_out_batt)) {
        b.T_scambio = b.Tw_in_batt;
        b.Tw_in_batt = b.Tw_out_batt;
        b.Tw_out_batt = b.T_scambio;
    }
}

}  // namespace

const std::vector<Passo>& PreparaPompaDiCalore() {
    // The list is built on the first call only; Copia keeps the addresses of the globals, so the
    // values are copied each time the step runs.
    static const std::vector<Passo> p = {
        Copia(DatiMacchina.Portata_aria_ev, DatiMacchina.Portata_aria_cn),
        Copia(StatoCiclo.Num_Evaporatori_calc, DatiMacchina.Num_Evaporatori),
    };
    return p;
}

const std::vector<Passo>& AcquaBatteriaDalBasso() {
    static const std::vector<Passo> p = {Chiama("AcquaBatteriaDalBasso", &AcquaDalBasso)};
    return p;
}

const std::vector<Passo>& BatterieFreecooling() {
    static const std::vector<Passo> p = {
        Chiama("LeggiBatteriaFreecooling", &LeggiBatteria),
        Chiama("CalcolaBatteriaFreecooling", &CalcolaBatterie),
    };
    return p;
}

const std::vector<Passo>& AcquaUtenteAlCondensatore() {
    auto& i = RisultatiIdraulici;
    // The condenser takes over the user-side water flow and pressure drop found on the evaporator.
    static const std::vector<Passo> p = {Copia(i.Portata_acqua_ev, i.Portata_acqua_cn),
                                         Copia(i.DP_acqua_ev, i.DP_acqua_cn)};
    return p;
}

}  // namespace Passi

const Tabella& DispatchDelTipoEModo() {
    using namespace Codici;
    // Both names are given, and SceltaDispatcher::Nome picks the screw dispatcher per family when
    // the rating runs.
    static const SceltaDispatcher chiller{Dispatcher::Chiller, Dispatcher::ChillerVite};
    // Order matters: PW in Riscaldamento matches the AcquaAcqua row before the catch-all heat-pump
    // row, while PA in Riscaldamento reaches PompaDiCalore; the last row, with no lists, catches
    // every other case as a chiller.
    static const Tabella t = {
        {.tipi = {Tipo::PA, Tipo::PW},
         .modi = {Modo::RaffreddamentoRiscaldamento, Modo::RaffreddamentoACS},
         .dispatcher = {Dispatcher::ModoCombinato}},
        {.tipi = {Tipo::PA}, .modi = {Modo::ACS}, .dispatcher = {Dispatcher::AriaAcquaACS},
         .prima = Passi::PreparaPompaDiCalore()},
        {.tipi = {Tipo::PW}, .modi = {Modo::ACS}, .dispatcher = {Dispatcher::AcquaAcquaACS},
         .prima = Passi::PreparaPompaDiCalore()},
        {.tipi = {Tipo::WW}, .dispatcher = {Dispatcher::AcquaAcqua}},
        {.tipi = {Tipo::PW}, .modi = {Modo::Raffreddamento, Modo::Riscaldamento},
         .dispatcher = {Dispatcher::AcquaAcqua}},
        {.tipi = {Tipo::AA}, .dispatcher = {Dispatcher::AriaAria}},
        {.tipi = {Tipo::WA}, .dispatcher = {Dispatcher::AcquaAria}},
        {.tipi = {Tipo::WR},
         .dispatcher = {Dispatcher::AcquaRefrigerata},
         .prima = Passi::AcquaBatteriaDalBasso()},
        {.modi = {Modo::Riscaldamento}, .dispatcher = {Dispatcher::PompaDiCalore},
         .prima = Passi::PreparaPompaDiCalore()},
        {.modi = {Modo::Freecool}, .dispatcher = chiller, .dopo = Passi::BatterieFreecooling()},
        {.dispatcher = chiller},
    };
    return t;
}

Mod_main::EsitoModello Valuta(const Richiesta& r) {
    auto& sel = SelezioneCorrente;
    // What the caller wants back, put back however the rating ends.
    struct Ripristino {
        const Rimetti& rimetti;
        // These members are initialised when ripristino is built, which is before the lines below
        // overwrite the selection.
        const std::string modo = SelezioneCorrente.ModoFunzionamento;
        const std::string modello = SelezioneCorrente.ModelloCorrente;
        const double frequenza = SelezioneCorrente.FrequenzaLavoro;
        // The destructor also runs when the rating throws, and it restores only what rimetti asks
        // for.
        ~Ripristino() {
            auto& s = SelezioneCorrente;
            if (rimetti.modo) s.ModoFunzionamento = modo;
            if (rimetti.modello) s.ModelloCorrente = modello;
            if (rimetti.frequenza) s.FrequenzaLavoro = frequenza;
        }
    } ripristino{r.rimetti};

    sel.ModelloCorrente = r.modello;
    sel.ModoFunzionamento = r.modo;
    // The working frequency is read only from a source and only while the frequency frame of the
    // input window is visible.
    if (r.sorgente && Ui::Forms("frminput")("frmFrequenza").Visible())
        sel.FrequenzaLavoro = Mod_main::ControlloFrequenza(r.modello, r.sorgente->Frequenza());
    // An explicit case wins; otherwise the table is searched by the current machine type; with
    // neither, the model goes to SenzaCalcolo.
    const Caso* caso = r.caso ? r.caso : r.casi ? Trova(*r.casi, sel.TipoMacchina, r.modo) : nullptr;
    Mod_main::EsitoModello esito;
    if (caso) {
        // condizioniLette lets a caller that has already filled the conditions skip reading them
        // again.
        if (r.sorgente && !r.condizioniLette) LeggiCondizioni(*caso, *r.sorgente);
        esito = ValutaCaso(*caso, r.modello);
    } else {
        esito = Mod_main::SenzaCalcolo(r.modello);
    }
    // poi runs before ripristino is destroyed, so it still sees the request's model and mode.
    if (r.poi) r.poi(esito);
    return esito;
}

}  // namespace CasiCalcolo
