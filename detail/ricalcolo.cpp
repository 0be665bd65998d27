// The detail window's recomputation of the model it shows: the conditions of
// its own boxes by machine type and mode (one table), the rating through the
// narrow waist every single-model computation shares, then the warning
// labels, the grid on show, the warnings button and the catalogue rows.
#include "detail/ricalcolo.h"

#include <functional>
#include <string>
#include <vector>

#include "common/AccessoTecnico.h"
#include "common/CondizioniBatteriaAcqua.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiFamiglia.h"
#include "common/DatiMacchina.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoCiclo.h"
#include "common/StatoForm.h"
#include "common/controlli.h"
#include "common/windows_interface.h"
#include "data/db.h"
#include "data/error_log.h"
#include "data/machine_records.h"
#include "data/refrigerant.h"
#include "detail/dettaglio.h"
#include "inputs/condizioni.h"
#include "solvers/valuta_modello.h"

namespace Dettaglio {

namespace {

auto& C = CondizioniCalcolo;
auto& B = CondizioniBatteriaAcqua;

std::string Chiller() {
    return DatiFamiglia.Cp_vite != 0 ? "Mod_main.CalcolaChillerVite" : "Mod_main.CalcolaChiller";
}
std::function<std::string()> Dispatcher(const char* nome) {
    return [nome] { return std::string(nome); };
}

// Heating rows: the water of the user on the condenser side. The heat-pump
// dispatchers get the evaporator air flow and count from the machine record
// inside the rating (Mod_main::ValutaModello).
void AcquaAlEvaporatore() {
    auto& i = RisultatiIdraulici;
    i.Portata_acqua_ev = i.Portata_acqua_cn;
    i.DP_acqua_ev = i.DP_acqua_cn;
}

const std::vector<CasoDettaglio>& Casi() {
    static const std::vector<CasoDettaglio> casi = {
        {{"AW", "PA"},
         {"Raffreddamento"},
         {{"txtUtTw1C", &C.Tw_in_ev}, {"txtUtTw2C", &C.Tw_out_ev}, {"txtDSTsaC", &C.Tsa_cn}},
         {{&C.Ur_cn, 40}},
         true,
         {{"txtUtGlic", &C.Glic_ev}},
         Chiller,
         false,
         nullptr,
         [] { RisultatiUnita.Pot_batt_acqua = 0; }},
        {{"AW"},
         {"Riscaldamento"},
         {{"txtDSTsaH", &C.Tsa_ev},
          {"txtUtTw1H", &C.Tw_in_cn},
          {"txtUtTw2H", &C.Tw_out_cn},
          {"Text_RH_S_Ev", &C.Ur_ev}},
         {},
         true,
         {{"txtUtGlic", &C.Glic_cn}},
         Dispatcher("Mod_main.CalcolaPompaDiCalore"),
         false,
         nullptr,
         AcquaAlEvaporatore},
        {{"AW"},
         {"Freecool"},
         {{"txtUtTw1C", &C.Tw_in_ev}, {"txtUtTw2C", &C.Tw_out_ev}, {"txtDSTsaC", &C.Tsa_cn}},
         {{&C.Ur_cn, 40}, {&C.Ur_ev, 50}},
         true,
         {{"txtUtGlic", &C.Glic_ev}},
         Chiller,
         true,
         nullptr,
         [] {
             auto& r = RisultatiUnita;
             r.Pot_frig = 0;
             r.Pot_ass = 0;
             r.Corrente_compr = 0;
         }},
        {{"WW", "PW"},
         {"Raffreddamento"},
         {{"txtUtTw1C", &C.Tw_in_ev},
          {"txtUtTw2C", &C.Tw_out_ev},
          {"txtDsTw1C", &C.Tw_in_cn},
          {"txtDsTw2C", &C.Tw_out_cn}},
         {},
         true,
         {{"txtdsGlic", &C.Glic_cn}, {"txtUtGlic", &C.Glic_ev}},
         Dispatcher("Mod_main.CalcolaAcquaAcqua"),
         false,
         nullptr,
         nullptr},
        {{"WW", "PW"},
         {"Riscaldamento"},
         {{"txtUtTw1H", &C.Tw_in_cn},
          {"txtUtTw2H", &C.Tw_out_cn},
          {"txtDsTw1H", &C.Tw_in_ev},
          {"txtDsTw2H", &C.Tw_out_ev}},
         {},
         true,
         {{"txtUtGlic", &C.Glic_cn}, {"txtdsGlic", &C.Glic_ev}},
         Dispatcher("Mod_main.CalcolaAcquaAcqua"),
         false,
         nullptr,
         nullptr},
        {{"PA", "PW"},
         {"Raffreddamento_Riscaldamento", "Raffreddamento_ACS"},
         {{"txtUtTw1C", &C.Tw_in_ev},
          {"txtUtTw2C", &C.Tw_out_ev},
          {"txtDsTw1C", &C.Tw_in_cn},
          {"txtDsTw2C", &C.Tw_out_cn}},
         {},
         true,
         {{"txtUtGlic", &C.Glic_ev}, {"txtdsGlic", &C.Glic_cn}},
         Dispatcher("Mod_main.CalcolaModoCombinato"),
         false,
         nullptr,
         nullptr},
        {{"PA"},
         {"Riscaldamento"},
         {{"txtDSTsaH", &C.Tsa_ev},
          {"txtUtTw1H", &C.Tw_in_cn},
          {"txtUtTw2H", &C.Tw_out_cn},
          {"txtUtGlic", &C.Glic_cn},
          {"Text_RH_S_Ev", &C.Ur_ev}},
         {},
         false,
         {},
         Dispatcher("Mod_main.CalcolaPompaDiCalore"),
         false,
         nullptr,
         AcquaAlEvaporatore},
        {{"PA"},
         {"ACS"},
         {{"txtUtTw1H", &C.Tw_in_cn},
          {"txtUtTw2H", &C.Tw_out_cn},
          {"txtUtGlic", &C.Glic_cn},
          {"Text_RH_S_Ev", &C.Ur_ev},
          {"txtDSTsaH", &C.Tsa_ev}},
         {},
         false,
         {},
         Dispatcher("Mod_main.CalcolaAriaAcquaACS"),
         false,
         nullptr,
         AcquaAlEvaporatore},
        {{"PW"},
         {"ACS"},
         {{"txtUtTw1H", &C.Tw_in_cn},
          {"txtUtTw2H", &C.Tw_out_cn},
          {"txtDsTw1H", &C.Tw_in_ev},
          {"txtDsTw2H", &C.Tw_out_ev}},
         {},
         true,
         {{"txtdsGlic", &C.Glic_ev}, {"txtUtGlic", &C.Glic_cn}},
         Dispatcher("Mod_main.CalcolaAcquaAcquaACS"),
         false,
         nullptr,
         nullptr},
        {{"AA"},
         {},
         {{"txtUtTsaC", &C.Tsa_ev},
          {"txtDSTsaC", &C.Tsa_cn},
          {"txtUtUrC", &C.Ur_ev},
          {"txtDSUrC", &C.Ur_cn},
          {"txtDSTcond", &C.Tc_fissa}},
         {},
         false,
         {},
         Dispatcher("Mod_main.CalcolaAriaAria"),
         false,
         nullptr,
         [] {
             auto& i = RisultatiIdraulici;
             i.Portata_acqua_ev = 0;
             i.Portata_acqua_cn = 0;
             i.DP_acqua_ev = 0;
             i.DP_acqua_cn = 0;
         }},
        {{"WA"},
         {},
         {{"txtUtTsaC", &C.Tsa_ev},
          {"txtUtUrC", &C.Ur_ev},
          {"txtDsTw1C", &C.Tw_in_cn},
          {"txtDsTw2C", &C.Tw_out_cn},
          {"txtdsGlic", &C.Glic_cn}},
         {},
         false,
         {},
         Dispatcher("Mod_main.CalcolaAcquaAria"),
         false,
         nullptr,
         [] {
             auto& i = RisultatiIdraulici;
             DatiMacchina.Portata_aria_cn = DatiMacchina.Portata_aria_ev;
             i.DP_acqua_ev = i.DP_acqua_cn;
             i.Portata_acqua_ev = i.Portata_acqua_cn;
         }},
        {{"WR"},
         {},
         {{"txtUtTsaC", &B.Tsa_batt},
          {"txtUtUrC", &B.Ur_batt},
          {"txtUtGlic", &C.Glic_ev},
          {"txtUtTw1C", &B.Tw_in_batt},
          {"txtUtTw2C", &B.Tw_out_batt}},
         {},
         false,
         {},
         Dispatcher("Mod_main.CalcolaAcquaRefrigerata"),
         false,
         // The coil's water enters at the lower temperature.
         [] {
             if (double(B.Tw_in_batt) > double(B.Tw_out_batt)) {
                 B.T_scambio = B.Tw_in_batt;
                 B.Tw_in_batt = B.Tw_out_batt;
                 B.Tw_out_batt = B.T_scambio;
             }
         },
         [] { RisultatiUnita.Pot_frig = RisultatiUnita.Pot_batt_acqua; }},
    };
    return casi;
}

template <class Elenco>
bool Contiene(const Elenco& elenco, const std::string& v) {
    for (const char* x : elenco)
        if (v == x) return true;
    return false;
}

}  // namespace

const std::vector<CasoDettaglio>& CasiDettaglio() {
    return Casi();
}

const CasoDettaglio* CasoDi(const std::string& tipo, const std::string& modo) {
    for (const auto& c : Casi())
        if (Contiene(c.tipi, tipo) && (c.modi.empty() || Contiene(c.modi, modo))) return &c;
    return nullptr;
}

void ApplicaCaso(const CasoDettaglio& c, const Fonte& fonte, const std::string& modello) {
    for (const auto& l : c.caselle) *l.membro = fonte(l.casella);
    for (const auto& f : c.fissi) *f.membro = f.valore;
    if (c.controlloGlicole) Mod_main::ControlloGlicole();
    for (const auto& l : c.glicoli) *l.membro = fonte(l.casella);
    if (c.prima) c.prima();
    Mod_main::ValutaModello(modello, c.dispatcher(), c.freecooling);
    if (c.dopo) c.dopo();
}

}  // namespace Dettaglio

namespace frmDettaglio1 {

namespace {

// While the window computes: the hourglass, and the user's input held back
// from every window; both restored however the computation ends.
struct Occupato {
    Ui::InputSospeso input;
    Occupato() { Ui::Finestre().SetMousePointer(Ui::vbHourglass); }
    ~Occupato() { Ui::Finestre().SetMousePointer(Ui::vbDefault); }
};

}  // namespace

bool StampaInCorso() {
    auto* f = Ui::FormSeEsiste("frmDettaglio1");
    return f && (*f)("cmdStampa").Value();
}

void CalcolaModello() {
    auto& f = Ui::Forms("frmDettaglio1");
    auto& sel = SelezioneCorrente;
    Occupato occupato;
    StatoForm.FlagErroreDettaglio = 0;
    const std::string modello = sel.ModelloCorrente;
    auto fonte = [&f](const char* casella) -> double { return Condizioni::LeggiCasella(f(casella).Text()); };
    try {
        if (Ui::Forms("frminput")("frmFrequenza").Visible())
            sel.FrequenzaLavoro = Mod_main::ControlloFrequenza(modello, fonte("txtFreq"));
        if (sel.TipoMacchina == "AW" && double(sel.FlagFRC) != 0) {
            CondizioniBatteriaAcqua.Tw_in_batt = fonte("txtTwifc");
            CondizioniBatteriaAcqua.Tsa_batt = fonte("txtTaiFc");
        }
        if (const auto* caso = Dettaglio::CasoDi(sel.TipoMacchina, sel.ModoFunzionamento)) {
            Dettaglio::ApplicaCaso(*caso, fonte, modello);
        } else {
            // A pair no row covers computes nothing: the record is read again
            // and the results of the last computation stay.
            Mod_main::LeggiMacchina(modello);
            Mod_main::CaricaTabelleRefrigerante(Variant(DatiMacchina.Fluido));
        }
    } catch (const Rt::Error& e) {
        Mod_main::ErroreCalcolo("CalcolaModello", e);
    } catch (const Db::Error& e) {
        Mod_main::ErroreCalcolo("CalcolaModello", std::string(e.what()));
    }

    f("warning").SetVisible(false);
    f("lblWarningControlloCondensazione")
        .SetVisible(static_cast<float>(StatoCiclo.Tc_calc) ==
                    DatiFamiglia.TempControlloCondensazione.Value());

    if (!StampaInCorso()) {
        const char iniziale = DatiMacchina.CodiceModello.empty() ? '\0' : DatiMacchina.CodiceModello[0];
        if (iniziale == 'K' || iniziale == 'P') {
            f("Grid_CCAC").SetVisible(true);
            f("grdDett").SetVisible(false);
            Mod_main::CaricaGridCCAC();
            return;
        }
        f("Grid_CCAC").SetVisible(false);
        f("grdDett").SetVisible(true);
        try {
            if (sel.TipoMacchina == "AA")
                Mod_main::CaricaGrdDettAA();
            else
                Mod_main::CaricaGrdDett();
        } catch (const Rt::Error& e) {
            Mod_main::ErroreCalcolo("CaricaGrdDett", e);
        } catch (const Db::Error& e) {
            Mod_main::ErroreCalcolo("CaricaGrdDett", std::string(e.what()));
        }
    }
    f("cmdVisErrori").SetVisible(Mod_main::VisualizzaButErrori(modello) && AccessoTecnico.ModoTecnico == 1);
    if (double(StatoForm.FlagErroreDettaglio) == 1.0 && AccessoTecnico.ModoTecnico == 0) {
        Mod_main::CaricaDatiTecnici();
        StatoForm.FlagErroreDettaglio = 0;
    }
}

}  // namespace frmDettaglio1
