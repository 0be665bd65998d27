// The recompute of one model in one mode with the conditions stored for that
// mode, shared by the report and the workbook export: a table of machine type
// x mode -> conditions -> glycol check -> dispatcher -> steps, read by the
// calculation-case interpreter, and the one recompute that rates a model
// through it and has its rows written. The close-control types read their
// conditions from a window's boxes; the print command is not offered for
// them, so their rows serve the workbook export.
#include <string>
#include <vector>

#include "common/CondizioniBatteriaAcqua.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiMacchina.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "common/SelezioneCorrente.h"
#include "common/codici.h"
#include "common/controlli.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "data/db.h"
#include "data/error_log.h"
#include "inputs/condizioni.h"
#include "print/stampa.h"
#include "print/stampa_word.h"
#include "solvers/casi_calcolo.h"

namespace Stampa {

namespace {

using namespace Codici;
using namespace CasiCalcolo;

auto& c = CondizioniCalcolo;
auto& b = CondizioniBatteriaAcqua;
auto& r = RisultatiUnita;
auto& h = RisultatiIdraulici;

// The conditions of the air-cooled units in cooling (and free cooling); the
// free-cooling water and air of the free-cooling record go to the coils of a
// free-cooling unit whatever the mode.
const std::vector<Condizione> FRC = {DaConFRC(b.Tw_in_batt, Modo::Freecool, "txtTwifc"),
                                     DaConFRC(b.Tsa_batt, Modo::Freecool, "txtTaiFc")};
std::vector<Condizione> ConFRC(std::vector<Condizione> v) {
    v.insert(v.begin(), FRC.begin(), FRC.end());
    return v;
}

const Glicole UtenteFreddo{&c.Glic_ev, "GlicoleFreddo", "GlicoleFreddo4Tubi"};
const SceltaDispatcher Chiller{Dispatcher::Chiller, Dispatcher::ChillerVite};

}  // namespace

const Tabella& CasiRicalcolo() {
    static const Tabella t = {
        {.tipi = {Tipo::AW, Tipo::PA},
         .modi = {Modo::Raffreddamento},
         .condizioni = ConFRC({Fisso(c.Ur_cn, 40), Da(c.Tw_in_ev, "txtUtTw1C"), Da(c.Tw_out_ev, "txtUtTw2C"),
                               Da(c.Tsa_cn, "txtDSTsaC")}),
         .controlloGlicole = true,
         .glicoli = {UtenteFreddo},
         .dispatcher = Chiller,
         .dopo = {Azzera(r.Pot_batt_acqua)}},
        {.tipi = {Tipo::AW, Tipo::PA},
         .modi = {Modo::Riscaldamento},
         .condizioni = ConFRC({Da(c.Tsa_ev, "txtDSTsaH"), Da(c.Tw_in_cn, "txtUtTw1H"), Da(c.Tw_out_cn, "txtUtTw2H"),
                               Da(c.Ur_ev, "Text_RH_S_Ev")}),
         .controlloGlicole = true,
         .glicoli = {{&c.Glic_cn, "GlicoleFreddo", "GlicoleCaldo"}},
         .dispatcher = {Dispatcher::PompaDiCalore},
         .prima = Passi::PreparaPompaDiCalore(),
         .dopo = Passi::AcquaUtenteAlCondensatore()},
        {.tipi = {Tipo::AW},
         .modi = {Modo::Freecool},
         .condizioni = ConFRC({Fisso(c.Ur_cn, 40), Fisso(c.Ur_ev, 50), Da(c.Tw_in_ev, "txtUtTw1C"),
                               Da(c.Tw_out_ev, "txtUtTw2C"), Da(c.Tsa_cn, "txtDSTsaC")}),
         .controlloGlicole = true,
         .glicoli = {UtenteFreddo},
         .dispatcher = Chiller,
         .dopo = Insieme(Passi::BatterieFreecooling(),
                         {Azzera(r.Pot_frig), Azzera(r.Pot_ass), Azzera(r.Corrente_compr)})},
        {.tipi = {Tipo::WW, Tipo::PW},
         .modi = {Modo::Raffreddamento},
         .condizioni = {Da(c.Tw_in_ev, "txtUtTw1C"), Da(c.Tw_out_ev, "txtUtTw2C"), Da(c.Tw_in_cn, "txtDsTw1C"),
                        Da(c.Tw_out_cn, "txtDsTw2C")},
         .controlloGlicole = true,
         .glicoli = {UtenteFreddo, {&c.Glic_cn, "GlicoleSorgente"}},
         .dispatcher = {Dispatcher::AcquaAcqua}},
        {.tipi = {Tipo::WW, Tipo::PW},
         .modi = {Modo::Riscaldamento},
         .condizioni = {Da(c.Tw_in_cn, "txtUtTw1H"), Da(c.Tw_out_cn, "txtUtTw2H"), Da(c.Tw_in_ev, "txtDsTw1H"),
                        Da(c.Tw_out_ev, "txtDsTw2H")},
         .controlloGlicole = true,
         .glicoli = {{&c.Glic_cn, "GlicoleFreddo", "GlicoleCaldo"}, {&c.Glic_ev, "GlicoleSorgente"}},
         .dispatcher = {Dispatcher::AcquaAcqua}},
        {.tipi = {Tipo::AA},
         .condizioni = {Da(c.Tsa_ev, "txtUtTsaC"), Da(c.Tsa_cn, "txtDSTsaC"), Da(c.Ur_ev, "txtUtUrC"),
                        Da(c.Ur_cn, "txtDSUrC"), Da(c.Tc_fissa, "txtDSTcond")},
         .dispatcher = {Dispatcher::AriaAria},
         .dopo = {Azzera(h.Portata_acqua_ev), Azzera(h.Portata_acqua_cn), Azzera(h.DP_acqua_ev), Azzera(h.DP_acqua_cn)}},
        {.tipi = {Tipo::WA},
         .condizioni = {Da(c.Tsa_ev, "txtUtTsaC"), Da(c.Ur_ev, "txtUtUrC"), Da(c.Tw_in_cn, "txtDsTw1C"),
                        Da(c.Tw_out_cn, "txtDsTw2C")},
         .glicoli = {{&c.Glic_cn, "txtdsGlic"}},
         .dispatcher = {Dispatcher::AcquaAria},
         .dopo = {Copia(DatiMacchina.Portata_aria_cn, DatiMacchina.Portata_aria_ev), Copia(h.DP_acqua_ev, h.DP_acqua_cn),
                  Copia(h.Portata_acqua_ev, h.Portata_acqua_cn)}},
        {.tipi = {Tipo::WR},
         .condizioni = {Da(b.Tsa_batt, "txtUtTsaC"), Da(b.Ur_batt, "txtUtUrC"), Da(b.Tw_in_batt, "txtUtTw1C"),
                        Da(b.Tw_out_batt, "txtUtTw2C")},
         .controlloGlicole = true,
         // The typed air flow is read by its leading number, like a glycol.
         .glicoli = {{&c.Glic_ev, "txtUtGlic"}, {&b.Portata_aria_txt, "txtaria"}},
         .dispatcher = {Dispatcher::AcquaRefrigerata},
         .prima = Passi::AcquaBatteriaDalBasso(),
         .dopo = {Copia(r.Pot_frig, r.Pot_batt_acqua)}},
        {.tipi = {Tipo::PA, Tipo::PW},
         .modi = {Modo::RaffreddamentoRiscaldamento},
         .condizioni = {Da(c.Tw_in_ev, "txtUtTw1C"), Da(c.Tw_out_ev, "txtUtTw2C"), Da(c.Tw_in_cn, "txtDsTw1C"),
                        Da(c.Tw_out_cn, "txtDsTw2C")},
         .controlloGlicole = true,
         .glicoli = {UtenteFreddo, {&c.Glic_cn, "GlicoleSorgente", "GlicoleCaldo"}},
         .dispatcher = {Dispatcher::ModoCombinato}},
        {.tipi = {Tipo::PA, Tipo::PW},
         .modi = {Modo::RaffreddamentoACS},
         .condizioni = {Da(c.Tw_in_ev, "txtUtTw1C"), Da(c.Tw_out_ev, "txtUtTw2C"), Da(c.Tw_in_cn, "txtDsTw1C"),
                        Da(c.Tw_out_cn, "txtDsTw2C")},
         .controlloGlicole = true,
         .glicoli = {UtenteFreddo, {&c.Glic_cn, "GlicoleACS"}},
         .dispatcher = {Dispatcher::ModoCombinato}},
        {.tipi = {Tipo::PA},
         .modi = {Modo::ACS},
         .condizioni = {Da(c.Tw_in_cn, "txtUtTw1H"), Da(c.Tw_out_cn, "txtUtTw2H"), Da(c.Tsa_ev, "txtDSTsaH"),
                        Da(c.Ur_ev, "Text_RH_S_Ev")},
         .controlloGlicole = true,
         .glicoli = {{&c.Glic_cn, "GlicoleACS"}},
         .dispatcher = {Dispatcher::AriaAcquaACS},
         .prima = Passi::PreparaPompaDiCalore(),
         .dopo = Passi::AcquaUtenteAlCondensatore()},
        {.tipi = {Tipo::PW},
         .modi = {Modo::ACS},
         .condizioni = {Da(c.Tw_in_cn, "txtUtTw1H"), Da(c.Tw_out_cn, "txtUtTw2H"), Da(c.Tsa_ev, "txtDSTsaH"),
                        Da(c.Tw_in_ev, "txtDsTw1H"), Da(c.Tw_out_ev, "txtDsTw2H")},
         .controlloGlicole = true,
         .glicoli = {{&c.Glic_cn, "GlicoleACS"}, {&c.Glic_ev, "GlicoleSorgente"}},
         .dispatcher = {Dispatcher::AcquaAcquaACS},
         .prima = Passi::PreparaPompaDiCalore()},
    };
    return t;
}

namespace {

// The conditions of a recompute: the per-mode store of the mode; for the
// close-control types the boxes of the output's window, the typed air flow
// always the detail window's (the chilled-water dispatcher reads it there
// too). The glycol check where the output asks for it, on what the rating
// reads; the frequency the mode's.
class CondizioniRicalcolo : public Sorgente {
  public:
    CondizioniRicalcolo(const Uscita& uscita, const std::string& modo)
        : uscita_(uscita),
          memoria_(modo),
          caselle_(Ui::Forms(uscita.finestraCloseControl)),
          dettaglio_(Ui::Forms("frmDettaglio1")),
          closeControl_(CaselleDiValutazione(uscita) != nullptr) {}
    double Numero(const std::string& slot) override {
        return closeControl_ ? caselle_.Numero(slot) : memoria_.Numero(slot);
    }
    double Glicole(const std::string& slot) override {
        if (!closeControl_) return memoria_.Glicole(slot);
        return slot == "txtaria" ? dettaglio_.Glicole(slot) : caselle_.Glicole(slot);
    }
    // The check on what the rating reads: the boxes of a close-control
    // unit, the store otherwise.
    void ControlloGlicole() override {
        if (!uscita_.controlloGlicole) return;
        if (closeControl_)
            caselle_.ControlloGlicole();
        else
            memoria_.ControlloGlicole();
    }
    double Frequenza() override { return memoria_.Frequenza(); }

  private:
    const Uscita& uscita_;
    ValoriDelModo memoria_;
    CaselleFinestra caselle_, dettaglio_;
    bool closeControl_;
};

// Empties a result table of the report: a mode that computes nothing shows
// nothing.
void SvuotaTabella(const Uscita& uscita, const char* tabella) {
    ConnessioneUscita connessione(uscita);
    connessione.Db().Execute("DELETE FROM " + Db::QuoteIdentifier(tabella));
}

}  // namespace

Mod_main::EsitoModello Ricalcola(const Uscita& uscita, const std::string& Macchina, const std::string& Modo) {
    Ui::Clessidra clessidra;
    const int numero = Codici::IndiceModo(Modo);
    const char* tabella = TabellaDelModo(numero);
    const bool scrivi = tabella && (!uscita.scriviSolo || *uscita.scriviSolo != 0);
    CondizioniRicalcolo condizioni(uscita, Modo);
    // The rows are written from the state the rating left, with the model,
    // the mode and the frequency of the rating still current; nothing is
    // computed in between.
    auto scriviRighe = [&](Mod_main::EsitoModello esito) {
        using Mod_main::EsitoModello;
        if (!scrivi) return;
        if (Mod_main::Fallito(esito) || (esito == EsitoModello::NessunCaso && uscita.senzaCasoFallito))
            Fallimenti::Segna(uscita.falliti, Macchina, numero);
        if (esito == EsitoModello::Calcolato || esito == EsitoModello::Fallito)
            ScriviTabella(uscita, tabella, Macchina, Modo);
        else if (!uscita.perModello)
            SvuotaTabella(uscita, tabella);  // nothing computed: the table shows no other model
    };
    return CasiCalcolo::Valuta({.modello = Macchina,
                                .modo = Modo,
                                .casi = &CasiRicalcolo(),
                                .sorgente = &condizioni,
                                .rimetti = CasiCalcolo::RimettiTutto,
                                .poi = scriviRighe});
}

}  // namespace Stampa

namespace Mod_main {

void RicalcolaStampa(const std::string& Macchina, const std::string& Modo) {
    Stampa::Ricalcola(Stampa::UscitaReport(), Macchina, Modo);
}

}  // namespace Mod_main
