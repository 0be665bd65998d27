// The result tables of the report and of the workbook export: one table per
// mode, written from the calculation state right after the mode's recompute,
// by one writer over the output's row list; the runs' flags and failures.
#include <optional>
#include <vector>

#include "common/SelezioneCorrente.h"
#include "common/StatoStampa.h"
#include "common/codici.h"
#include "common/variant.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "data/db.h"
#include "print/righe_report.h"
#include "print/stampa.h"

namespace Stampa {

// The only names a result table may have: the modes' own, by mode number.
const char* TabellaDelModo(int modo) {
    return modo >= 0 && modo < Codici::NumModi ? Codici::FattiModi[modo].tabella : nullptr;
}

namespace Fallimenti {

void Azzera(TFallimentiCorsa& f) { f = TFallimentiCorsa{}; }

void Segna(TFallimentiCorsa& f, const std::string& modello, int modo) {
    if (Fallito(f, modello, modo)) return;
    const int n = f.Modello.UBound() + 1;
    f.Modello.ReDimPreserve(n);
    f.Modo.ReDimPreserve(n);
    f.Modello(n) = modello;
    f.Modo(n) = modo;
}

bool Fallito(const TFallimentiCorsa& f, const std::string& modello, int modo) {
    for (int i = f.Modello.LBound; i <= f.Modello.UBound(); ++i)
        if (f.Modello(i) == modello && f.Modo(i) == modo) return true;
    return false;
}

}  // namespace Fallimenti

InCorso::InCorso() : InCorso(StatoStampa.StampaInCorso, StatoStampa.FallitiStampa) {}

InCorso::InCorso(Integer& bandiera, TFallimentiCorsa& falliti) : bandiera_(bandiera), prima_(bandiera) {
    bandiera_ = -1;
    Fallimenti::Azzera(falliti);
}

InCorso::~InCorso() { bandiera_ = prima_; }

bool StampaInCorso() { return StatoStampa.StampaInCorso != 0; }

const Uscita& UscitaReport() {
    static const Uscita u{.dellaCorsa = &Connessioni::StampaDellaCorsa,
                          .apri = &Connessioni::ApriStampa,
                          .righe = &Report::Righe,
                          .contesto = &Report::ContestoDi,
                          .perModello = false,
                          .scriviSolo = &StatoStampa.StampaInCorso,
                          .controlloGlicole = false,
                          .finestraCloseControl = "frmDettaglio1",
                          .senzaCasoFallito = false,
                          .falliti = StatoStampa.FallitiStampa};
    return u;
}

Ui::Modulo* CaselleDiValutazione(const Uscita& uscita) {
    if (!Codici::FattiDelTipo(SelezioneCorrente.TipoMacchina).CloseControl()) return nullptr;
    return &Ui::Forms(uscita.finestraCloseControl);
}

ConnessioneUscita::ConnessioneUscita(const Uscita& uscita) {
    if (uscita.dellaCorsa) db_ = uscita.dellaCorsa();
    if (db_) return;
    propria_ = uscita.apri();
    db_ = &propria_;
}

void ScriviTabella(const Uscita& uscita, const std::string& Tabella, const std::string& Macchina,
                   const std::string& Modo) {
    const char* tabella = nullptr;
    for (int i = 0; i < Codici::NumModi; ++i)
        if (Tabella == TabellaDelModo(i)) tabella = TabellaDelModo(i);
    if (!tabella) throw Causa::Fallimento(Messaggi::ErroreInterno).ConDettaglio("no result table " + Tabella);
    Ui::Clessidra clessidra;  // the hourglass while the table is written, whatever ends it

    // The rows first, from the calculation state as the recompute left it (the
    // pump heads open the engineering database and may log to the report
    // database, so nothing is held open meanwhile); their conditions read
    // where the rating read them.
    ImpostaCondizioniStampa(SelezioneCorrente.TipoMacchina, Modo, CaselleDiValutazione(uscita));
    std::vector<std::string> colonne = {"Descrizione", "UnitaMis", "ValoreMin", "Indice", "Gruppo"};
    if (uscita.perModello) colonne.insert(colonne.begin(), "Macchina");
    std::vector<Db::Params> record;
    for (const auto& r : Report::Valuta(uscita.righe(), uscita.contesto(Modo))) {
        Db::Params valori;
        if (uscita.perModello) valori.push_back(Variant(Macchina));
        valori.insert(valori.end(), {Variant(r.descrizione), r.unita ? Variant(*r.unita) : Variant(),
                                     r.valore ? Variant(*r.valore) : Variant(), Variant(r.indice), Variant(r.gruppo)});
        record.push_back(std::move(valori));
    }

    // Then the table, in one transaction (emptied first when it holds one
    // model): a failure leaves it as it was. A run that keeps its own
    // transaction on the connection has the rows written in it.
    ConnessioneUscita connessione(uscita);
    Db::Database& db = connessione.Db();
    std::optional<Db::Transaction> t;
    if (!db.InTransaction()) t.emplace(db);
    if (!uscita.perModello) db.Execute("DELETE FROM " + Db::QuoteIdentifier(tabella));
    Db::Inserimento ins = db.PreparaInserimento(tabella, colonne);
    for (const auto& valori : record) ins.Aggiungi(valori);
    if (t) t->Commit();
}

}  // namespace Stampa

namespace Mod_main {

void ScriviTOutput(const std::string& Tabella, const std::string& Modo) {
    Stampa::ScriviTabella(Stampa::UscitaReport(), Tabella, "", Modo);
}

}  // namespace Mod_main
