// The report result tables: one table per mode in the report print database,
// rewritten from the calculation state right after the mode's recompute.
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
#include "print/stampa_word.h"

namespace Stampa {

namespace {

// The only names a result table may have, by mode number.
const char* const Tabelle[Codici::NumModi] = {"T_OUTPUT_0", "T_OUTPUT_1", "T_OUTPUT_2",
                                              "T_OUTPUT_3", "T_OUTPUT_4", "T_OUTPUT_5"};

}  // namespace

const char* TabellaDelModo(int modo) { return modo >= 0 && modo < Codici::NumModi ? Tabelle[modo] : nullptr; }

InCorso::InCorso() : InCorso(StatoStampa.StampaInCorso, &EsitoStampa::Azzera) {}

InCorso::InCorso(Integer& bandiera, void (*azzeraFalliti)()) : bandiera_(bandiera), prima_(bandiera) {
    bandiera_ = -1;
    azzeraFalliti();
}

InCorso::~InCorso() { bandiera_ = prima_; }

bool StampaInCorso() { return StatoStampa.StampaInCorso != 0; }

}  // namespace Stampa

namespace Mod_main {

void ScriviTOutput(const std::string& Tabella, const std::string& Modo) {
    const char* tabella = nullptr;
    for (int i = 0; i < Codici::NumModi; ++i)
        if (Tabella == Stampa::TabellaDelModo(i)) tabella = Stampa::TabellaDelModo(i);
    if (!tabella) throw Stampa::Errore("Tabella dei risultati sconosciuta: " + Tabella);
    Ui::Clessidra clessidra;  // the hourglass while the table is written, whatever ends it

    // The rows first, from the calculation state as the recompute left it (the
    // pump heads open the engineering database and may log to the report
    // database, so nothing is held open meanwhile).
    ImpostaDatiStampa(SelezioneCorrente.TipoMacchina, Modo);
    std::vector<Db::Params> record;
    for (const auto& r : Report::Valuta(Report::Righe(), Report::ContestoDi(Modo)))
        record.push_back({Variant(r.descrizione), r.unita ? Variant(*r.unita) : Variant(),
                          r.valore ? Variant(*r.valore) : Variant(), Variant(r.indice), Variant(r.gruppo)});

    // Then the table, emptied and filled in one transaction: a failure leaves
    // it as it was.
    try {
        Db::Database db = Connessioni::ApriStampa();
        Db::Transaction t(db);
        db.Execute("DELETE FROM " + Db::QuoteIdentifier(tabella));
        Db::Inserimento ins =
            db.PreparaInserimento(tabella, {"Descrizione", "UnitaMis", "ValoreMin", "Indice", "Gruppo"});
        for (const auto& valori : record) ins.Aggiungi(valori);
        t.Commit();
    } catch (const Db::Error& e) {
        throw Stampa::Errore(std::string(tabella) + ": " + e.what());
    }
}

}  // namespace Mod_main
