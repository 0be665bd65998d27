// A whole print run of the detail window: the largest multi-purpose sample
// models of each kind (air-source QYA 50 and water-source QWP 55) recomputed
// in every enabled mode (cooling, heating, the two combined modes and hot
// water), each writing its report result table.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_support.h"
#include "common/CondizioniStampa.h"
#include "common/ElencoFamiglie.h"
#include "common/SelezioneCorrente.h"
#include "common/controlli.h"
#include "data/connessioni.h"
#include "data/machine_records.h"
#include "inputs/condizioni.h"
#include "print/stampa.h"

namespace {

// Prepara points the program at its private folder and selects the family in cooling, with the
// four-pipe flag set (-1) and the two-pipe flag cleared. It then fills the detail window with the
// model, a distance of 10 and the second of four direction choices. Everything here runs once,
// outside the timed loop.
void Prepara(const std::string& tipo, const std::string& famiglia, const std::string& modello) {
    Banco::CartellaPrivata("vantix-bench-stampa");
    Banco::Selezione(tipo, famiglia);
    auto& s = SelezioneCorrente;
    s.ModoFunzionamento = "Raffreddamento";
    s.FlagQuattroTubi = -1;
    s.FlagDueTubi = 0;
    Mod_main::LeggiFamiglia();
    Mod_main::CaricaDefaultModi(famiglia);
    CondizioniStampa.FlagInverter = 0;
    auto& m = Ui::Forms("frminput");
    m("frmFrequenza").SetVisible(false);
    for (const char* c : {"txtUtUrC", "txtDSUrC", "txtDSTcond"}) m(c).SetVisible(false);
    // Modes 0 to 5 are all enabled (-1) except mode 2, which leaves five modes to print.
    for (int i = 0; i < 6; ++i) ElencoFamiglie.ModiAbilitati(i) = i == 2 ? 0 : -1;
    auto& d = Ui::Forms("frmDettaglio1");
    d("lblModello").SetCaption(modello);
    d("txtDistanza").SetText("10");
    auto& q = d("cboDirezione");
    q.Clear();
    for (const char* v : {"1", "2", "4", "8"}) q.AddItem(v);
    q.SetListIndex(1);
    // This runs after the boxes above are filled, so the cooling values are restored onto the
    // prepared window.
    Mod_main::RipristinaValoriModo(d, "Raffreddamento");
}

// Only cmdStampa_Click is timed. The tables are checked after the loop, and Fine() on a table with
// no rows marks the benchmark failed.
void Esegui(benchmark::State& state, const char* tipo, const char* famiglia, const char* modello) {
    Prepara(tipo, famiglia, modello);
    for (auto _ : state) frmDettaglio1::cmdStampa_Click();
    auto db = Connessioni::ApriStampa();
    // These table numbers are the mode indices enabled in Prepara; 2 is left out to match.
    for (const char* t : {"T_OUTPUT_0", "T_OUTPUT_1", "T_OUTPUT_3", "T_OUTPUT_4", "T_OUTPUT_5"})
        if (db.OpenRecordset(std::string("SELECT * FROM ") + t).Fine()) state.SkipWithError("a table was not written");
}

}  // namespace

static void BM_StampaPolivalenteQYA50(benchmark::State& state) { Esegui(state, "PA", "QYA", "QYA 50"); }
BENCHMARK(BM_StampaPolivalenteQYA50)->Unit(benchmark::kMillisecond);

static void BM_StampaPolivalenteQWP55(benchmark::State& state) { Esegui(state, "PW", "QWP", "QWP 55"); }
BENCHMARK(BM_StampaPolivalenteQWP55)->Unit(benchmark::kMillisecond);
