// The export run: the six tables emptied, every listed model recomputed in
// every enabled mode and its rows appended, then the workbook.
#include <set>
#include <utility>

#include "common/ElencoFamiglie.h"
#include "common/ElencoModelli.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoStampa.h"
#include "common/codici.h"
#include "common/controlli.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "data/db.h"
#include "data/error_log.h"
#include "inputs/condizioni.h"
#include "print/stampa.h"
#include "spreadsheet/esportazione.h"

namespace Esportazione {

namespace {

// The models that failed in a mode in the current run.
std::set<std::pair<std::string, int>> g_falliti;

bool ControlloRemoto(const std::string& tipo) {
    return tipo == Codici::Tipo::AA || tipo == Codici::Tipo::WA || tipo == Codici::Tipo::WR;
}

// The close-control conditions: the main window's boxes, and the catalogue
// air flow (a typed flow of "0").
class CaselleEsportazione : public CasiCalcolo::CaselleFinestra {
  public:
    using CaselleFinestra::CaselleFinestra;
    double Glicole(const std::string& slot) override {
        return slot == "txtaria" ? 0.0 : CaselleFinestra::Glicole(slot);
    }
};

}  // namespace

InCorso::InCorso() : Stampa::InCorso(StatoStampa.EsportazioneInCorso, &Azzera) {}

void Azzera() { g_falliti.clear(); }
void SegnaFallito(const std::string& modello, int modo) { g_falliti.insert({modello, modo}); }
bool Fallito(const std::string& modello, int modo) { return g_falliti.count({modello, modo}) != 0; }

const CasiCalcolo::Tabella& CasiRicalcolo() {
    static const CasiCalcolo::Tabella t = [] {
        CasiCalcolo::Tabella casi = Stampa::CasiRicalcolo();
        for (auto& c : casi) {
            bool remoto = false;
            for (const char* tipo : c.tipi) remoto = remoto || ControlloRemoto(tipo);
            c.controlloGlicole = !remoto;
        }
        return casi;
    }();
    return t;
}

}  // namespace Esportazione

namespace Mod_main {

void RicalcolaStampaXL(const std::string& Macchina, const std::string& Modo) {
    Ui::Clessidra clessidra;
    auto& sel = SelezioneCorrente;
    const int numero = Codici::IndiceModo(Modo);
    const char* tabella = Stampa::TabellaDelModo(numero);

    CasiCalcolo::ValoriDelModo memoria(Modo);
    if (Ui::Forms("frminput")("frmFrequenza").Visible())
        sel.FrequenzaLavoro = ControlloFrequenza(Macchina, numero >= 0 ? memoria.Numero("txtFreq") : 0.0);

    // A type and mode that compute nothing write nothing: the state holds
    // another model's figures.
    const CasiCalcolo::Caso* caso = CasiCalcolo::Trova(Esportazione::CasiRicalcolo(), sel.TipoMacchina, Modo);
    if (!tabella) return;
    if (!caso) {
        Esportazione::SegnaFallito(Macchina, numero);
        return;
    }
    if (Esportazione::ControlloRemoto(sel.TipoMacchina)) {
        Esportazione::CaselleEsportazione principale(Ui::Forms("frminput"));
        CasiCalcolo::LeggiCondizioni(*caso, principale);
    } else {
        CasiCalcolo::LeggiCondizioni(*caso, memoria);
    }

    // A blocking report made during this computation fails the model in
    // this mode (reports of earlier computations do not count).
    const long segnalazioni = SegnalazioniBloccanti();
    const EsitoModello esito = CasiCalcolo::ValutaCaso(*caso, Macchina);
    if (esito == EsitoModello::MacchinaMancante) {
        Esportazione::SegnaFallito(Macchina, numero);
        return;
    }
    if (esito != EsitoModello::Calcolato || SegnalazioniBloccanti() != segnalazioni)
        Esportazione::SegnaFallito(Macchina, numero);
    ScriviTOutputXL(tabella, Macchina, Modo);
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
    Esportazione::Azzera();
    {
        Connessioni::Corsa corsa;
        auto& sel = SelezioneCorrente;
        const int modelli = ElencoModelli.NumModelli;
        for (int k = 0; k < Codici::NumModi; ++k) {
            if (ElencoFamiglie.ModiAbilitati(k) == 0) continue;
            sel.ModoFunzionamento = Codici::Modi[k];
            for (int j = 1; j <= modelli; ++j) RicalcolaStampaXL(ElencoModelli.Modelli(j), sel.ModoFunzionamento);
        }
    }
    StampaExcel();
}

}  // namespace Mod_main
