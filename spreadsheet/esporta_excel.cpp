// The export run: the six tables emptied, every listed model recomputed in
// every enabled mode and its rows appended, then the workbook.
#include <optional>
#include <string>

#include "common/ElencoFamiglie.h"
#include "common/ElencoModelli.h"
#include "common/StatoStampa.h"
#include "common/codici.h"
#include "common/segnali.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "data/db.h"
#include "print/stampa.h"
#include "spreadsheet/esportazione.h"

namespace Esportazione {

namespace {

// The writes of an export run: one connection to the spreadsheet print
// database and one transaction, begun at the first write and committed once
// the run's rows are all written (Conferma); before a message box waits for
// the user it is committed too, and the next write begins another. Rolled
// back when the run stops before. While an instance lives, the table writer
// and the workbook builder use its connection.
class ScritturaCorsa {
  public:
    ScritturaCorsa() : db_(Connessioni::ApriStampaXL()), prima_([this] { Chiudi(); }) { Corrente() = this; }
    ~ScritturaCorsa() { Corrente() = nullptr; }
    ScritturaCorsa(const ScritturaCorsa&) = delete;
    ScritturaCorsa& operator=(const ScritturaCorsa&) = delete;
    static ScritturaCorsa*& Corrente() {
        static ScritturaCorsa* s = nullptr;
        return s;
    }
    // The connection, inside the run's transaction until the run's rows are
    // committed.
    Db::Database& Db() {
        if (!t_ && !confermata_ && !errore_) t_.emplace(db_);
        return db_;
    }
    void Conferma() {
        Chiudi();
        confermata_ = true;
        if (errore_) throw *errore_;
    }

  private:
    // Commits what the run wrote so far. A failure is reported when the run
    // ends (a message box on its way must not fail in its place).
    void Chiudi() {
        if (!t_) return;
        try {
            t_->Commit();
        } catch (const Db::Error& e) {
            errore_ = e;
        }
        t_.reset();
    }
    Db::Database db_;
    std::optional<Db::Transaction> t_;
    bool confermata_ = false;
    std::optional<Db::Error> errore_;
    Ui::PrimaDiUnMessaggio prima_;
};

}  // namespace

Db::Database* ConnessioneCorsa() {
    ScritturaCorsa* s = ScritturaCorsa::Corrente();
    return s ? &s->Db() : nullptr;
}

InCorso::InCorso() : Stampa::InCorso(StatoStampa.EsportazioneInCorso, StatoStampa.FallitiEsportazione) {}

const Stampa::Uscita& UscitaFoglio() {
    static const Stampa::Uscita u{.dellaCorsa = &ConnessioneCorsa,
                                  .apri = &Connessioni::ApriStampaXL,
                                  .righe = &Righe,
                                  .contesto = &ContestoDi,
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
    // One connection and one transaction for the run: the tables emptied, every
    // model's rows appended, committed, then the workbook read through it.
    std::optional<Esportazione::ScritturaCorsa> scrittura;
    scrittura.emplace();
    for (int i = 0; i < Codici::NumModi; ++i)
        scrittura->Db().Execute("DELETE FROM " + Db::QuoteIdentifier(Stampa::TabellaDelModo(i)));
    Stampa::Fallimenti::Azzera(StatoStampa.FallitiEsportazione);
    {
        Connessioni::Corsa corsa;
        const int modelli = ElencoModelli.NumModelli;
        // Each model is made current while it is rated in each mode, then the
        // user's model and mode are back. An end asked meanwhile stops the
        // run before the next model: its rows are given up with the run.
        for (int k = 0; k < Codici::NumModi; ++k) {
            if (ElencoFamiglie.ModiAbilitati(k) == 0) continue;
            for (int j = 1; j <= modelli; ++j) {
                Segnali::FermaSeChiesta();
                RicalcolaStampaXL(ElencoModelli.Modelli(j), Codici::Modi[k]);
            }
        }
        Segnali::FermaSeChiesta();
    }
    scrittura->Conferma();
    StampaExcel();
}

}  // namespace Mod_main
