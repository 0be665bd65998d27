// The export run: the six tables emptied, every listed model recomputed in
// every enabled mode and its rows appended, then the workbook.
#include "common/ElencoFamiglie.h"
#include "common/ElencoModelli.h"
#include "common/StatoStampa.h"
#include "common/codici.h"
#include "data/connessioni.h"
#include "data/db.h"
#include "print/stampa.h"
#include "spreadsheet/esportazione.h"

namespace Esportazione {

InCorso::InCorso() : Stampa::InCorso(StatoStampa.EsportazioneInCorso, StatoStampa.FallitiEsportazione) {}

const Stampa::Uscita& UscitaFoglio() {
    static const Stampa::Uscita u{.apri = &Connessioni::ApriStampaXL,
                                  .righe = &Righe,
                                  .contesto = &ContestoDi,
                                  .condizioniStampa = &Mod_main::ImpostaDatiStampaXL,
                                  .perModello = true,
                                  .scriviSolo = nullptr,
                                  .controlloGlicole = true,
                                  .finestraCloseControl = "frminput",
                                  .senzaCasoFallito = true,
                                  .falliti = StatoStampa.FallitiEsportazione};
    return u;
}

bool Fallito(const std::string& modello, int modo) {
    return Stampa::Fallimenti::Fallito(StatoStampa.FallitiEsportazione, modello, modo);
}

}  // namespace Esportazione

namespace Mod_main {

void RicalcolaStampaXL(const std::string& Macchina, const std::string& Modo) {
    Stampa::Ricalcola(Esportazione::UscitaFoglio(), Macchina, Modo);
}

void ScriviTOutputXL(const std::string& Tabella, const std::string& Macchina, const std::string& Modo) {
    Stampa::ScriviTabella(Esportazione::UscitaFoglio(), Tabella, Macchina, Modo);
}

void EsportaExcel() {
    try {
        Db::Database db = Connessioni::ApriStampaXL();
        Db::Transaction t(db);
        for (int i = 0; i < Codici::NumModi; ++i)
            db.Execute("DELETE FROM " + Db::QuoteIdentifier(Stampa::TabellaDelModo(i)));
        t.Commit();
    } catch (const Db::Error& e) {
        throw Esportazione::Errore(std::string("vantix_stampaXL: ") + e.what());
    }
    Stampa::Fallimenti::Azzera(StatoStampa.FallitiEsportazione);
    {
        Connessioni::Corsa corsa;
        const int modelli = ElencoModelli.NumModelli;
        // Each model is made current while it is rated in each mode, then the
        // user's model and mode are back.
        for (int k = 0; k < Codici::NumModi; ++k) {
            if (ElencoFamiglie.ModiAbilitati(k) == 0) continue;
            for (int j = 1; j <= modelli; ++j) RicalcolaStampaXL(ElencoModelli.Modelli(j), Codici::Modi[k]);
        }
    }
    StampaExcel();
}

}  // namespace Mod_main
