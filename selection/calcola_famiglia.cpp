// The selection run: every model of the family rated at the conditions of the
// main window, one grid row each.
#include "common/AccessoTecnico.h"
#include "common/CondizioniBatteriaAcqua.h"
#include "common/CondizioniCalcolo.h"
#include "common/ElencoModelli.h"
#include "common/SelezioneCorrente.h"
#include "common/number_format.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "inputs/condizioni.h"
#include "selection/selezione.h"
#include "solvers/valuta_modello.h"

namespace Mod_main {

namespace {

// A temperature or humidity box, in the regional format.
Single Casella(Ui::Modulo& f, const char* nome) {
    return Condizioni::LeggiCasella(f(nome).Text());
}

// A glycol box: its leading number, the point as decimal mark.
Single Glicole(Ui::Modulo& f, const char* nome) {
    return FormatoNumeri::Val(f(nome).Text());
}

// Heating with water on both sides: the user's water through the condenser,
// the source water through the evaporator.
void AcquaRiscaldamento(Ui::Modulo& f) {
    auto& c = CondizioniCalcolo;
    c.Tw_in_cn = Casella(f, "txtUtTw1H");
    c.Tw_out_cn = Casella(f, "txtUtTw2H");
    c.Tw_in_ev = Casella(f, "txtDsTw1H");
    c.Tw_out_ev = Casella(f, "txtDsTw2H");
}

// The condition boxes of a code and mode, before the glycol check.
void LeggiCondizioni(Ui::Modulo& f, int caso, const std::string& modo) {
    auto& c = CondizioniCalcolo;
    switch (caso) {
        case 0:
        case 1:
            c.Tsa_cn = Casella(f, "txtDSTsaC");
            c.Ur_cn = 40;
            if (caso == 0) c.Ur_ev = 50;
            c.Tw_in_ev = Casella(f, "txtUtTw1C");
            c.Tw_out_ev = Casella(f, "txtUtTw2C");
            if (caso == 0 && SelezioneCorrente.FlagFRC != 0) {
                CondizioniBatteriaAcqua.Tw_in_batt = Casella(f, "txtTwifc");
                CondizioniBatteriaAcqua.Tsa_batt = Casella(f, "txtTaiFc");
            }
            break;
        case 2:
            c.Tsa_ev = Casella(f, "txtDSTsaH");
            c.Tw_in_cn = Casella(f, "txtUtTw1H");
            c.Tw_out_cn = Casella(f, "txtUtTw2H");
            c.Ur_ev = Casella(f, "Text_RH_S_Ev");
            break;
        case 3:
        case 4:
            if (modo == "Riscaldamento") {
                AcquaRiscaldamento(f);
            } else {
                c.Tw_in_ev = Casella(f, "txtUtTw1C");
                c.Tw_out_ev = Casella(f, "txtUtTw2C");
                c.Tw_in_cn = Casella(f, "txtDsTw1C");
                c.Tw_out_cn = Casella(f, "txtDsTw2C");
            }
            break;
        case 5:
            c.Tw_in_cn = Casella(f, "txtUtTw1H");
            c.Tw_out_cn = Casella(f, "txtUtTw2H");
            c.Ur_ev = Casella(f, "Text_RH_S_Ev");
            c.Tsa_ev = Casella(f, "txtDSTsaH");
            break;
        case 6:
            AcquaRiscaldamento(f);
            break;
    }
}

// The glycol percentages, after the check may have raised them.
void LeggiGlicoli(Ui::Modulo& f, int caso, const std::string& modo) {
    auto& c = CondizioniCalcolo;
    switch (caso) {
        case 0:
        case 1:
            c.Glic_ev = Glicole(f, "txtUtGlic");
            break;
        case 2:
        case 5:
            c.Glic_cn = Glicole(f, "txtUtGlic");
            break;
        case 3:
        case 4:
            if (modo == "Riscaldamento") {
                c.Glic_cn = Glicole(f, "txtUtGlic");
                c.Glic_ev = Glicole(f, "txtdsGlic");
            } else {
                c.Glic_ev = Glicole(f, "txtUtGlic");
                c.Glic_cn = Glicole(f, "txtdsGlic");
            }
            break;
        case 6:
            c.Glic_cn = Glicole(f, "txtUtGlic");
            c.Glic_ev = Glicole(f, "txtdsGlic");
            break;
    }
}

// The header rows of a run: captions, units, and the empty row the grid had
// before taken away.
void Intestazioni(Ui::Controllo& g, const std::string& titoli, const std::string& unita) {
    g.AddItem(titoli);
    g.AddItem(unita);
    g.RemoveItem(0);
}

}  // namespace

void CalcolaFamiglia() {
    auto& f = Ui::Forms("frminput");
    auto& risultati = Ui::Carica("frmDettaglio");
    auto& g = risultati("grdResult");
    auto& sel = SelezioneCorrente;
    auto& ui = Ui::Finestre();
    // The report print database stays open for the run (the error log lives
    // there), and the engineering database is read in one transaction.
    Connessioni::Corsa corsa;
    struct Puntatore {
        ~Puntatore() { Ui::Finestre().SetMousePointer(Ui::vbDefault); }
    } puntatore;

    const std::string modo = sel.ModoFunzionamento;
    int caso = static_cast<int>(ElencoModelli.CasoCalcolo);
    bool nuovaDisposizione = g.FixedRows() == 0;
    if (nuovaDisposizione) {
        Risultati::ApplicaDisposizione(g, sel.TipoMacchina, modo);
        caso = Risultati::CasoDi(sel.TipoMacchina, sel.FlagPDC, sel.FlagFRC, modo);
        if (caso >= 0) ElencoModelli.CasoCalcolo = caso;
    }

    const int n = ElencoModelli.NumModelli;
    auto& barra = f("pgbCalcola");
    if (caso < 0) {
        // A combination that no layout covers rates nothing: the models are
        // listed by name, so that each can still be opened.
        Intestazioni(g, Stringa(52), "");
        for (int i = 1; i <= n; ++i) g.AddItem(ElencoModelli.Modelli(i));
        if (g.FixedRows() == 0) g.SetFixedRows(2);
        barra.SetValoreBarra(100);
    } else if (Risultati::RamoDi(caso, modo)) {
        Intestazioni(g, Risultati::RigaTitoli(caso, modo, sel.IdFamiglia), Risultati::RigaUnita(caso));
        LeggiCondizioni(f, caso, modo);
        ControlloGlicole();
        LeggiGlicoli(f, caso, modo);
        const std::string dispatcher = DispatcherDelCaso(caso);
        const bool tecnico = AccessoTecnico.ModoTecnico == 1;
        for (int i = 1; i <= n; ++i) {
            const std::string modello = ElencoModelli.Modelli(i);
            sel.ModelloCorrente = modello;
            if (f("frmFrequenza").Visible())
                sel.FrequenzaLavoro = ControlloFrequenza(modello, FormatoNumeri::Val(f("txtFreq").Text()));
            auto esito = ValutaModello(modello, dispatcher, caso == 0);
            std::string riga = Risultati::RigaModello(caso, modo, modello);
            const bool fallito = esito != EsitoModello::Calcolato;
            // A model without a record shows its name only, in both modes.
            if (esito == EsitoModello::MacchinaMancante || (fallito && !tecnico)) riga = modello;
            g.AddItem(riga);
            if (tecnico) {
                g.SetRow(i + 1);
                for (int c = 0; c < g.Cols(); ++c) {
                    g.SetCol(c);
                    if (fallito) g.SetCellBackColor(Risultati::Rosso);
                }
            }
            barra.SetValoreBarra(static_cast<int>(FormatoNumeri::ArrotondaPari(double(i) / n * 100)));
            ui.DoEvents();
        }
        if (g.FixedRows() == 0) g.SetFixedRows(2);
    }
    Risultati::Dimensiona(g, risultati);
}

}  // namespace Mod_main
