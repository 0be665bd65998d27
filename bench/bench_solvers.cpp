// Rating the sample chillers as the probe's "rate" does it (family, machine
// record, refrigerant tables, dispatcher): one model, and every model of the
// sample family in cooling at 12/7 degC water and 35 degC air.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "common/CondizioniCalcolo.h"
#include "common/SelezioneCorrente.h"
#include "probe/probe.h"

namespace {

// A private copy of the sample databases; 12/7 degC water and 35 degC air.
void Prepara(const std::string& famiglia) {
    Banco::CartellaPrivata("vantix-bench-solvers");
    Banco::Selezione("AW", famiglia);
    SelezioneCorrente.FlagPDC = 0;
    Banco::AcquaEvaporatore12_7();
    auto& c = CondizioniCalcolo;
    c.Tsa_cn = 35;
    c.Ur_cn = 40;
}

}  // namespace

static void BM_RateUnModello(benchmark::State& state) {
    Prepara("QXA");
    Sonda::Sonda sonda;
    for (auto _ : state) benchmark::DoNotOptimize(sonda.Esegui("rate \"QXA 50\" \"Raffreddamento\""));
}
BENCHMARK(BM_RateUnModello)->Unit(benchmark::kMillisecond);

static void BM_RateFamigliaQXA(benchmark::State& state) {
    Prepara("QXA");
    Sonda::Sonda sonda;
    const std::vector<std::string> modelli = {"QXA 20", "QXA 35", "QXA 50", "QXA 80", "QXA 110", "QXA 150"};
    for (auto _ : state)
        for (const auto& m : modelli)
            benchmark::DoNotOptimize(sonda.Esegui("rate \"" + m + "\" \"Raffreddamento\""));
}
BENCHMARK(BM_RateFamigliaQXA)->Unit(benchmark::kMillisecond);
