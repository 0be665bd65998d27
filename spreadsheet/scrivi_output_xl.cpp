// The workbook tables: the rows of one model in one mode appended to the
// mode's table of the spreadsheet print database, right after its recompute.
#include <vector>

#include "common/SelezioneCorrente.h"
#include "common/codici.h"
#include "common/variant.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "data/db.h"
#include "print/stampa.h"
#include "spreadsheet/esportazione.h"

namespace Mod_main {

void ScriviTOutputXL(const std::string& Tabella, const std::string& Macchina, const std::string& Modo) {
    const char* tabella = nullptr;
    for (int i = 0; i < Codici::NumModi; ++i)
        if (Tabella == Stampa::TabellaDelModo(i)) tabella = Stampa::TabellaDelModo(i);
    if (!tabella) throw Esportazione::Errore("Tabella dei risultati sconosciuta: " + Tabella);
    Ui::Clessidra clessidra;

    // The rows first, from the calculation state as the recompute left it
    // (the pump heads read the engineering database meanwhile).
    ImpostaDatiStampaXL(SelezioneCorrente.TipoMacchina, Modo);
    std::vector<Db::Params> record;
    for (const auto& r : Report::Valuta(Esportazione::Righe(), Esportazione::ContestoDi(Modo)))
        record.push_back({Variant(Macchina), Variant(r.descrizione), r.unita ? Variant(*r.unita) : Variant(),
                          r.valore ? Variant(*r.valore) : Variant(), Variant(r.indice), Variant(r.gruppo)});

    // Then the model's rows, appended in one transaction: a failure adds none.
    try {
        Db::Database db = Connessioni::ApriStampaXL();
        Db::Transaction t(db);
        Db::Inserimento ins =
            db.PreparaInserimento(tabella, {"Macchina", "Descrizione", "UnitaMis", "ValoreMin", "Indice", "Gruppo"});
        for (const auto& valori : record) ins.Aggiungi(valori);
        t.Commit();
    } catch (const Db::Error& e) {
        throw Esportazione::Errore(std::string(tabella) + ": " + e.what());
    }
}

}  // namespace Mod_main
