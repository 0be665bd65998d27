// Opening the largest sample model (QXV 420, screw chiller, cooling) in the
// detail window: the two computations an opening makes (the model list's
// click while the window is hidden, then the activation), each with its
// machine record, refrigerant tables, dispatcher and detail grid.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "common/AccessoTecnico.h"
#include "common/SelezioneCorrente.h"
#include "common/controlli.h"
#include "data/error_log.h"
#include "data/machine_records.h"
#include "detail/dettaglio.h"
#include "probe/probe.h"

static void BM_DettaglioApertura(benchmark::State& state) {
    Banco::CartellaPrivata("vantix-bench-dettaglio");
    Sonda::CaricaTestiItaliani();
    Banco::Selezione("AW", "QXV");
    auto& s = SelezioneCorrente;
    s.ModoFunzionamento = "Raffreddamento";
    s.FlagPDC = 0;
    s.FlagFRC = 0;
    s.ModelloCorrente = "QXV 420";
    AccessoTecnico.ModoTecnico = 0;
    Mod_main::LeggiFamiglia();
    auto& d = Ui::Carica("frmDettaglio1");
    for (auto [nome, testo] : {std::pair{"txtUtTw1C", "12"},
                               {"txtUtTw2C", "7"},
                               {"txtUtGlic", "0"},
                               {"txtDSTsaC", "35"},
                               {"txtDistanza", "10"}})
        d(nome).SetText(testo);
    for (const char* v : {"1", "2", "4", "8"}) d("cboDirezione").AddItem(v);
    d("cboDirezione").SetListIndex(1);
    for (auto _ : state) {
        frmDettaglio1::CalcolaModello();
        frmDettaglio1::CalcolaModello();
        benchmark::DoNotOptimize(d("grdDett").Rows());
    }
    if (d("grdDett").Rows() < 10 || d("grdDett").TextMatrix(1, 2).empty())
        state.SkipWithError("the model was not rated");
    if (Mod_main::ModelloConErroreBloccante("QXV 420")) state.SkipWithError("the model failed");
}
BENCHMARK(BM_DettaglioApertura)->Unit(benchmark::kMillisecond);
