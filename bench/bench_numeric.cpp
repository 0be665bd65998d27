/*
 * Times one evaluation of a fourth-degree polynomial with fixed coefficients, moving x by 1e-9
 * each iteration.
 */
#include <benchmark/benchmark.h>

#include "data/Mod_Math.h"

static void BM_ValutaPolinomioQuartica(benchmark::State& state) {
    VArray<double, 0, 4> c;
    c(0) = 1.2e-4;
    c(1) = -3.1e-3;
    c(2) = 0.021;
    c(3) = 0.94;
    c(4) = 0.05;
    double x = 50.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Mod_Math::ValutaPolinomio(c, x));
        x += 1e-9;
    }
}
BENCHMARK(BM_ValutaPolinomioQuartica);
