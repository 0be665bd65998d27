// One seasonal-efficiency calculation: a tandem chiller rated at its four
// points, the part-load points stepping through its compressor pack.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_support.h"
#include "common/SelezioneCorrente.h"
#include "data/refrigerant.h"
#include "solvers/calcolo_eseer.h"

namespace {

// A private copy of the sample databases and the selection of QXT 60.
void Prepara() {
    Banco::CartellaPrivata("vantix-bench-eseer");
    Banco::Selezione("AW", "QXT");
    SelezioneCorrente.ModelloCorrente = "QXT 60";
    Mod_main::CaricaTabelleRefrigerante("R410A");
}

}  // namespace

static void BM_CalcolaESEER(benchmark::State& state) {
    Prepara();
    std::string modello = "QXT 60";
    for (auto _ : state) benchmark::DoNotOptimize(Calcolo_ESEER::CalcolaESEER(modello));
}
BENCHMARK(BM_CalcolaESEER)->Unit(benchmark::kMillisecond);
