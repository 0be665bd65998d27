// The selection run: every model of the family rated at the conditions of the
// main window, one grid row each.
#include "common/AccessoTecnico.h"
#include "common/ElencoModelli.h"
#include "common/SelezioneCorrente.h"
#include "common/number_format.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "selection/selezione.h"
#include "solvers/valuta_modello.h"

namespace Mod_main {

namespace {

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
    // One run: the engineering database read in one transaction, the error
    // log on one print connection.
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
    } else if (const Risultati::Ramo* ramo = Risultati::RamoDelCaso(caso, modo)) {
        Intestazioni(g, Risultati::RigaTitoli(caso, modo, sel.IdFamiglia), Risultati::RigaUnita(caso, modo));
        // The conditions once for the run (the glycol check before the first
        // model); each model then starts from the typed frequency.
        CasiCalcolo::CaselleFinestra caselle(f);
        CasiCalcolo::LeggiCondizioni(ramo->caso, caselle);
        const bool tecnico = AccessoTecnico.ModoTecnico == 1;
        for (int i = 1; i <= n; ++i) {
            const std::string modello = ElencoModelli.Modelli(i);
            const auto esito = CasiCalcolo::Valuta(
                {.modello = modello, .modo = modo, .caso = &ramo->caso, .sorgente = &caselle, .condizioniLette = true});
            std::string riga = Risultati::RigaModello(caso, modo, modello);
            const bool fallito = Fallito(esito);
            // A model without a record shows its name only, in both modes.
            if (esito == EsitoModello::MacchinaMancante || (fallito && !tecnico)) riga = modello;
            g.AddItem(riga);
            // Technical mode: a failed model's cells in red. The current
            // cell moves only where a cell is coloured (each move costs the
            // view's selection work); the run leaves it on the last cell of
            // the last row, as a pass over every row would.
            if (tecnico && fallito) {
                g.SetRow(i + 1);
                for (int c = 0; c < g.Cols(); ++c) {
                    g.SetCol(c);
                    g.SetCellBackColor(Risultati::Rosso);
                }
            }
            barra.SetValoreBarra(static_cast<int>(FormatoNumeri::ArrotondaPari(double(i) / n * 100)));
            ui.DoEvents();
        }
        if (tecnico && n > 0) {
            g.SetRow(n + 1);
            if (g.Cols() > 0) g.SetCol(g.Cols() - 1);
        }
        if (g.FixedRows() == 0) g.SetFixedRows(2);
    }
    Risultati::Dimensiona(g, risultati);
}

}  // namespace Mod_main
