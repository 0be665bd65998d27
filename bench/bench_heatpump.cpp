// Rating a sample heat pump and a sample water-to-water unit as the probe's
// "rate" does it (family, machine record, refrigerant tables, dispatcher):
// the air-to-water heat pump heating 40/45 degC water at 7 degC air, the
// water-to-water unit cooling 12/7 degC water with 30/35 degC condenser water.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_support.h"
#include "common/CondizioniCalcolo.h"
#include "common/SelezioneCorrente.h"
#include "probe/probe.h"

namespace {

// A private copy of the sample databases; 12/7 degC evaporator water and
// 30/35 degC condenser water.
void Prepara(const char* tipo, const char* famiglia, double pdc) {
    Banco::CartellaPrivata("vantix-bench-heatpump");
    Banco::Selezione(tipo, famiglia);
    SelezioneCorrente.FlagPDC = pdc;
    Banco::AcquaEvaporatore12_7();
    auto& c = CondizioniCalcolo;
    c.Tw_in_cn = 30;
    c.Tw_out_cn = 35;
    c.Glic_cn = 0;
}

}  // namespace

static void BM_RatePompaDiCalore(benchmark::State& state) {
    Prepara("AW", "QXAH", -1);
    auto& c = CondizioniCalcolo;
    c.Tsa_ev = 7;
    c.Ur_ev = 87;
    c.Tw_in_cn = 40;
    c.Tw_out_cn = 45;
    Sonda::Sonda sonda;
    for (auto _ : state) benchmark::DoNotOptimize(sonda.Esegui("rate \"QXA 20 H\" \"Riscaldamento\""));
}
BENCHMARK(BM_RatePompaDiCalore)->Unit(benchmark::kMillisecond);

static void BM_RateAcquaAcqua(benchmark::State& state) {
    Prepara("WW", "QWA", 0);
    Sonda::Sonda sonda;
    for (auto _ : state) benchmark::DoNotOptimize(sonda.Esegui("rate \"QWA 25\" \"Raffreddamento\""));
}
BENCHMARK(BM_RateAcquaAcqua)->Unit(benchmark::kMillisecond);
