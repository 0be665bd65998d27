// The refrigerant tables: a saturated lookup, as the solvers make one at every
// step, and loading one refrigerant, as every model's calculation does.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_support.h"
#include "common/StatoRefrigerante.h"
#include "common/TabelleRefrigerante.h"
#include "data/refrigerant.h"

namespace {


}  // namespace

// A saturated lookup by dew temperature in the 211 rows of R410A, at
// temperatures spread over the evaporating and condensing range.
static void BM_ProprietaRefrigeranteSaturo(benchmark::State& state) {
    Banco::CopiaDatabase db("vantix-bench-");
    Mod_main::CaricaTabelleRefrigerante(std::string("R410A"));
    auto& s = StatoRefrigerante;
    double t = -10.0;
    for (auto _ : state) {
        s.T_vap = t;
        s.Prop_colonna = 3;
        s.Prop_tabella = 0;
        Mod_main::ProprietaRefrigerante(s.Prop_colonna, s.Prop_ingresso, s.Prop_tabella);
        benchmark::DoNotOptimize(s.P_sat.Value());
        t += 0.37;
        if (t > 60.0) t = -10.0;
    }
}
BENCHMARK(BM_ProprietaRefrigeranteSaturo);

// Loading both tables of R410A (211 saturated and 985 superheated rows) from
// the engineering database.
static void BM_CaricaTabelleRefrigerante(benchmark::State& state) {
    Banco::CopiaDatabase db("vantix-bench-");
    for (auto _ : state) {
        Mod_main::CaricaTabelleRefrigerante(std::string("R410A"));
        benchmark::DoNotOptimize(TabelleRefrigerante.NumRighePropS);
    }
    state.SetItemsProcessed(state.iterations() *
                            (TabelleRefrigerante.NumRighePropB + TabelleRefrigerante.NumRighePropS));
}
BENCHMARK(BM_CaricaTabelleRefrigerante)->Unit(benchmark::kMillisecond);
