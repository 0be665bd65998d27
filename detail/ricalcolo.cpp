// The detail window's recomputation of the model it shows: the conditions of
// its own boxes by machine type and mode (one table), the rating through the
// narrow waist every single-model computation shares, then the warning
// labels, the grid on show, the warnings button and the catalogue rows.
#include "detail/ricalcolo.h"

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
#include "common/codici.h"
#include "common/controlli.h"
#include "common/windows_interface.h"
#include "data/db.h"
#include "data/error_log.h"
#include "detail/dettaglio.h"
#include "print/stampa.h"
#include "solvers/casi_calcolo.h"
#include "spreadsheet/foglio_ccac.h"

namespace Dettaglio {

using namespace Codici;
using namespace CasiCalcolo;

namespace {

// References to the shared global records the table's rows read into and write from; no copy of
// the records is made here.
auto& C = CondizioniCalcolo;
auto& B = CondizioniBatteriaAcqua;
auto& R = RisultatiUnita;
auto& I = RisultatiIdraulici;
auto& M = DatiMacchina;

}  // namespace

// The table is built on the first call, as a function-local static, and the same instance is
// returned on every later call. Rows are tried in order, so the AW/PA cooling row takes PA cooling
// before the PA heating row is reached. The PA heating and PA ACS rows read the user glycol as a
// plain condition with no glycol check, unlike the other water rows.
const Tabella& CasiDettaglio() {
    // The pair of chiller dispatchers used by both the AW/PA cooling row and the AW free-cooling
    // row.
    static const SceltaDispatcher chiller{Dispatcher::Chiller, Dispatcher::ChillerVite};
    static const Tabella t = {
        {.tipi = {Tipo::AW, Tipo::PA},
         .modi = {Modo::Raffreddamento},
         .condizioni = {Da(C.Tw_in_ev, "txtUtTw1C"), Da(C.Tw_out_ev, "txtUtTw2C"), Da(C.Tsa_cn, "txtDSTsaC"),
                        Fisso(C.Ur_cn, 40)},
         .controlloGlicole = true,
         .glicoli = {{&C.Glic_ev, "txtUtGlic"}},
         .dispatcher = chiller,
         .dopo = {Azzera(R.Pot_batt_acqua)}},
        {.tipi = {Tipo::AW},
         .modi = {Modo::Riscaldamento},
         .condizioni = {Da(C.Tsa_ev, "txtDSTsaH"), Da(C.Tw_in_cn, "txtUtTw1H"), Da(C.Tw_out_cn, "txtUtTw2H"),
                        Da(C.Ur_ev, "Text_RH_S_Ev")},
         .controlloGlicole = true,
         .glicoli = {{&C.Glic_cn, "txtUtGlic"}},
         .dispatcher = {Dispatcher::PompaDiCalore},
         .prima = Passi::PreparaPompaDiCalore(),
         .dopo = Passi::AcquaUtenteAlCondensatore()},
        {.tipi = {Tipo::AW},
         .modi = {Modo::Freecool},
         .condizioni = {Da(C.Tw_in_ev, "txtUtTw1C"), Da(C.Tw_out_ev, "txtUtTw2C"), Da(C.Tsa_cn, "txtDSTsaC"),
                        Fisso(C.Ur_cn, 40), Fisso(C.Ur_ev, 50)},
         .controlloGlicole = true,
         .glicoli = {{&C.Glic_ev, "txtUtGlic"}},
         .dispatcher = chiller,
         .dopo = Insieme(Passi::BatterieFreecooling(),
                         {Azzera(R.Pot_frig), Azzera(R.Pot_ass), Azzera(R.Corrente_compr)})},
        {.tipi = {Tipo::WW, Tipo::PW},
         .modi = {Modo::Raffreddamento},
         .condizioni = {Da(C.Tw_in_ev, "txtUtTw1C"), Da(C.Tw_out_ev, "txtUtTw2C"),
                        Da(C.Tw_in_cn, "txtDsTw1C"), Da(C.Tw_out_cn, "txtDsTw2C")},
         .controlloGlicole = true,
         .glicoli = {{&C.Glic_cn, "txtdsGlic"}, {&C.Glic_ev, "txtUtGlic"}},
         .dispatcher = {Dispatcher::AcquaAcqua}},
        {.tipi = {Tipo::WW, Tipo::PW},
         .modi = {Modo::Riscaldamento},
         .condizioni = {Da(C.Tw_in_cn, "txtUtTw1H"), Da(C.Tw_out_cn, "txtUtTw2H"),
                        Da(C.Tw_in_ev, "txtDsTw1H"), Da(C.Tw_out_ev, "txtDsTw2H")},
         .controlloGlicole = true,
         .glicoli = {{&C.Glic_cn, "txtUtGlic"}, {&C.Glic_ev, "txtdsGlic"}},
         .dispatcher = {Dispatcher::AcquaAcqua}},
        {.tipi = {Tipo::PA, Tipo::PW},
         .modi = {Modo::RaffreddamentoRiscaldamento, Modo::RaffreddamentoACS},
         .condizioni = {Da(C.Tw_in_ev, "txtUtTw1C"), Da(C.Tw_out_ev, "txtUtTw2C"),
                        Da(C.Tw_in_cn, "txtDsTw1C"), Da(C.Tw_out_cn, "txtDsTw2C")},
         .controlloGlicole = true,
         .glicoli = {{&C.Glic_ev, "txtUtGlic"}, {&C.Glic_cn, "txtdsGlic"}},
         .dispatcher = {Dispatcher::ModoCombinato}},
        {.tipi = {Tipo::PA},
         .modi = {Modo::Riscaldamento},
         .condizioni = {Da(C.Tsa_ev, "txtDSTsaH"), Da(C.Tw_in_cn, "txtUtTw1H"), Da(C.Tw_out_cn, "txtUtTw2H"),
                        Da(C.Glic_cn, "txtUtGlic"), Da(C.Ur_ev, "Text_RH_S_Ev")},
         .dispatcher = {Dispatcher::PompaDiCalore},
         .prima = Passi::PreparaPompaDiCalore(),
         .dopo = Passi::AcquaUtenteAlCondensatore()},
        {.tipi = {Tipo::PA},
         .modi = {Modo::ACS},
         .condizioni = {Da(C.Tw_in_cn, "txtUtTw1H"), Da(C.Tw_out_cn, "txtUtTw2H"), Da(C.Glic_cn, "txtUtGlic"),
                        Da(C.Ur_ev, "Text_RH_S_Ev"), Da(C.Tsa_ev, "txtDSTsaH")},
         .dispatcher = {Dispatcher::AriaAcquaACS},
         .prima = Passi::PreparaPompaDiCalore(),
         .dopo = Passi::AcquaUtenteAlCondensatore()},
        {.tipi = {Tipo::PW},
         .modi = {Modo::ACS},
         .condizioni = {Da(C.Tw_in_cn, "txtUtTw1H"), Da(C.Tw_out_cn, "txtUtTw2H"),
                        Da(C.Tw_in_ev, "txtDsTw1H"), Da(C.Tw_out_ev, "txtDsTw2H")},
         .controlloGlicole = true,
         .glicoli = {{&C.Glic_ev, "txtdsGlic"}, {&C.Glic_cn, "txtUtGlic"}},
         .dispatcher = {Dispatcher::AcquaAcquaACS},
         .prima = Passi::PreparaPompaDiCalore()},
        {.tipi = {Tipo::AA},
         .condizioni = {Da(C.Tsa_ev, "txtUtTsaC"), Da(C.Tsa_cn, "txtDSTsaC"), Da(C.Ur_ev, "txtUtUrC"),
                        Da(C.Ur_cn, "txtDSUrC"), Da(C.Tc_fissa, "txtDSTcond")},
         .dispatcher = {Dispatcher::AriaAria},
         .dopo = {Azzera(I.Portata_acqua_ev), Azzera(I.Portata_acqua_cn), Azzera(I.DP_acqua_ev),
                  Azzera(I.DP_acqua_cn)}},
        {.tipi = {Tipo::WA},
         .condizioni = {Da(C.Tsa_ev, "txtUtTsaC"), Da(C.Ur_ev, "txtUtUrC"), Da(C.Tw_in_cn, "txtDsTw1C"),
                        Da(C.Tw_out_cn, "txtDsTw2C"), Da(C.Glic_cn, "txtdsGlic")},
         .dispatcher = {Dispatcher::AcquaAria},
         .dopo = {Copia(M.Portata_aria_cn, M.Portata_aria_ev), Copia(I.DP_acqua_ev, I.DP_acqua_cn),
                  Copia(I.Portata_acqua_ev, I.Portata_acqua_cn)}},
        {.tipi = {Tipo::WR},
         .condizioni = {Da(B.Tsa_batt, "txtUtTsaC"), Da(B.Ur_batt, "txtUtUrC"), Da(B.Tw_in_batt, "txtUtTw1C"),
                        Da(B.Tw_out_batt, "txtUtTw2C")},
         .controlloGlicole = true,
         .glicoli = {{&C.Glic_ev, "txtUtGlic"}},
         .dispatcher = {Dispatcher::AcquaRefrigerata},
         .prima = Passi::AcquaBatteriaDalBasso(),
         .dopo = {Copia(R.Pot_frig, R.Pot_batt_acqua)}},
    };
    // A reference to the static, valid for the whole run, so its address can be handed to the
    // interpreter as `.casi`.
    return t;
}

// Glycol boxes get no path of their own: each slot is read as the number its box shows, like every
// other condition.
double CaselleDettaglio::Glicole(const std::string& slot) {
    return Numero(slot);
}

// The supply frequency always comes from the single right-hand box "txtFreq".
double CaselleDettaglio::Frequenza() {
    return Numero("txtFreq");
}

// The free-cooling coil inputs are written before Valuta so the rows' steps find them. When the
// type has no free cooling or FlagFRC is zero, the coil record keeps whatever it held, and the WR
// row fills its own coil members from its boxes.
Mod_main::EsitoModello ValutaDalleCaselle(const std::string& modello, CasiCalcolo::Sorgente& fonte) {
    const auto& sel = SelezioneCorrente;
    try {
        // Any non-zero FlagFRC counts as set, whatever the current mode.
        if (Codici::FattiDelTipo(sel.TipoMacchina).freecooling && double(sel.FlagFRC) != 0) {
            CondizioniBatteriaAcqua.Tw_in_batt = fonte.Numero("txtTwifc");
            CondizioniBatteriaAcqua.Tsa_batt = fonte.Numero("txtTaiFc");
        }
        // A pair no row covers computes nothing: the record is read again and
        // the results of the last computation stay.
        return CasiCalcolo::Valuta(
            {.modello = modello, .modo = sel.ModoFunzionamento, .casi = &CasiDettaglio(), .sorgente = &fonte});
    } catch (const Rt::Error& e) {
        // Only run-time and database errors are caught; both are logged and fall through to the
        // failed outcome, and any other exception propagates to the caller.
        Mod_main::ErroreCalcolo("CalcolaModello", e);
    } catch (const Db::Error& e) {
        Mod_main::ErroreCalcolo("CalcolaModello", e);
    }
    // Reached only after one of the two caught errors.
    return Mod_main::EsitoModello::Fallito;
}

}  // namespace Dettaglio

namespace frmDettaglio1 {

namespace {

// While the window computes: the hourglass, and the user's input held back
// from every window; both restored however the computation ends.
struct Occupato {
    // Constructed before the constructor body sets the hourglass. On destruction the body restores
    // the pointer first, and input is released afterwards when this member is destroyed.
    Ui::InputSospeso input;
    Occupato() { Ui::Finestre().SetMousePointer(Ui::vbHourglass); }
    ~Occupato() { Ui::Finestre().SetMousePointer(Ui::vbDefault); }
};

}  // namespace

// Forwards to the print module, so every check in this window uses the same print state.
bool StampaInCorso() {
    return Stampa::StampaInCorso();
}

// Runs the rating, sets the two failure flags, updates the labels, fills the grid that fits the
// model, then sets the warnings button and possibly reloads the catalogue rows. Occupato covers
// every path, the early return included.
void CalcolaModello() {
    auto& f = Ui::Forms("frmDettaglio1");
    auto& sel = SelezioneCorrente;
    Occupato occupato;
    // Cleared at the start so a value from an earlier run cannot survive into this one; it is set
    // again right after the rating.
    StatoForm.FlagErroreDettaglio = 0;
    // Taken once and used both for the rating and for the warnings-button check at the end.
    const std::string modello = sel.ModelloCorrente;
    // The source reads its condition boxes from this window's controls.
    Dettaglio::CaselleDettaglio fonte(f);
    const Mod_main::EsitoModello esito = Dettaglio::ValutaDalleCaselle(modello, fonte);
    // The outcome of the rating decides the catalogue rows: in commercial
    // mode, while the window shows and is not serving a print run (a failure
    // filling the grid below raises the flag as well, through the log).
    StatoForm.FlagErroreDettaglio = Mod_main::Fallito(esito) && Ui::Finestre().Visible("frmDettaglio1") &&
                                            AccessoTecnico.ModoTecnico == 0 && !StampaInCorso()
                                        ? 1.0
                                        : 0.0;

    // -1 on failure and 0 otherwise, whatever the window, mode or print state.
    StatoForm.FlagModelloFallito = Mod_main::Fallito(esito) ? -1 : 0;

    // The generic warning is hidden on every run; nothing here shows it again.
    f("warning").SetVisible(false);
    // The comparison is exact and in single precision: the computed condensing temperature is
    // narrowed to float before it is compared, so a double that rounds to the family's value still
    // shows the label.
    f("lblWarningControlloCondensazione")
        .SetVisible(static_cast<float>(StatoCiclo.Tc_calc) ==
                    DatiFamiglia.TempControlloCondensazione.Value());

    // During a print run no grid is touched; only the warnings button and the flag check below
    // still run.
    if (!StampaInCorso()) {
        // An empty model code gives '\0', which matches neither letter and avoids indexing an
        // empty string.
        const char iniziale = DatiMacchina.CodiceModello.empty() ? '\0' : DatiMacchina.CodiceModello[0];
        // Model codes starting with K or P are shown through the CCAC workbook grid instead of
        // grdDett.
        if (iniziale == 'K' || iniziale == 'P') {
            if (!Mod_main::Fallito(esito)) {
                f("Grid_CCAC").SetVisible(true);
                f("grdDett").SetVisible(false);
                Mod_main::CaricaGridCCAC();
                // The early return skips the warnings button and the catalogue-row reload.
                // Occupato's destructor resets the pointer again on the way out.
                Ui::Finestre().SetMousePointer(Ui::vbDefault);
                return;
            }
            // A rating that failed leaves the workbook nothing to compute
            // from: no workbook figures; the failure shows as for any model.
            Mod_main::SenzaFoglioCCAC();
        }
        // Reached for every other model, and for a K or P model whose rating failed.
        f("Grid_CCAC").SetVisible(false);
        f("grdDett").SetVisible(true);
        try {
            // The air-to-air units have a shorter grid of their own.
            if (Codici::FattiDelTipo(sel.TipoMacchina).genere == Codici::Genere::AriaAria)
                Mod_main::CaricaGrdDettAA();
            else
                Mod_main::CaricaGrdDett();
        } catch (const Rt::Error& e) {
            // The error is logged and execution goes on to the button, so a partly filled grid
            // stays on show.
            Mod_main::ErroreCalcolo("CaricaGrdDett", e);
        } catch (const Db::Error& e) {
            // Handled the same way as the run-time error.
            Mod_main::ErroreCalcolo("CaricaGrdDett", e);
        }
    }
    // The button appears only in technical mode, and only when VisualizzaButErrori reports
    // something for this model.
    f("cmdVisErrori").SetVisible(Mod_main::VisualizzaButErrori(modello) && AccessoTecnico.ModoTecnico == 1);
    // The flag can equal 1 only through the commercial-mode condition above or through the log
    // during grid filling. The extra mode test keeps technical mode from reloading.
    if (double(StatoForm.FlagErroreDettaglio) == 1.0 && AccessoTecnico.ModoTecnico == 0) {
        Mod_main::CaricaDatiTecnici();
        // Cleared once the catalogue rows are reloaded, so the flag does not remain set after this
        // run.
        StatoForm.FlagErroreDettaglio = 0;
    }
}

}  // namespace frmDettaglio1
