#include <benchmark/benchmark.h>

#include "common/DatiCompressore.h"
#include "common/DatiCompressoreComuni.h"
#include "common/DatiMacchina.h"
#include "common/RisultatiUnita.h"
#include "common/program_folder.h"
#include "data/compressore.h"
#include "data/connessioni.h"
#include "data/refrigerant.h"

namespace {

// A map on the usual points (Te -10 .. 15, Tc 25 .. 65) with curves of the
// size of a 40 kW scroll compressor; the values do not change the work done.
void MappaDiProva() {
    auto& C = DatiCompressoreComuni;
    const double te[] = {-10, 0, 7.5, 15}, tc[] = {25, 40, 52.5, 65};
    C.NumPunti = 4;
    for (int i = 1; i <= 4; ++i) {
        C.PuntiTE(i) = te[i - 1];
        C.PuntiTC(i) = tc[i - 1];
        for (int j = 1; j <= 4; ++j) {
            Compressore1.PtFr(i, j) = (i == 4 ? 50000.0 : 1.0) / (i * j);
            Compressore1.PolInt(i, j) = (i + j) % 3 - 1;
        }
    }
}

// The R410A tables of the built program folder's database (read only).
void TabelleR410A() {
    Cartella::ImpostaProgramma(VANTIX_PROGRAM_DIR);
    Connessioni::ApriDatabaseDati();
    Mod_main::CaricaTabelleRefrigerante("R410A");
    Connessioni::ChiudiDatabaseDati();
}

}  // namespace

// One evaluation of a curve matrix inside the map (capacity or power).
static void BM_InterpolaMappa(benchmark::State& state) {
    MappaDiProva();
    double te = 5.0;
    const double tc = 45.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Mod_main::InterpolaMappa(Compressore1.PtFr, Compressore1.PolInt, tc, te));
        te += 1e-9;
    }
}
BENCHMARK(BM_InterpolaMappa);

// The same outside the map, where the end values are computed as well.
static void BM_InterpolaMappaFuori(benchmark::State& state) {
    MappaDiProva();
    double te = -12.0;
    const double tc = 68.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Mod_main::InterpolaMappa(Compressore1.PtFr, Compressore1.PolInt, tc, te));
        te -= 1e-9;
    }
}
BENCHMARK(BM_InterpolaMappaFuori);

// One evaluation of the compressor map as the solvers make it at every step:
// capacity and power, three refrigerant lookups, mass flow and subcooling.
static void BM_PrestazioniCompressore(benchmark::State& state) {
    MappaDiProva();
    TabelleR410A();
    DatiMacchina.Sottoraf = 6;
    Compressore1.SottorafNominale = 5;
    double te = 5.0;
    const double tc = 45.0;
    auto& c = Compressore1;
    for (auto _ : state) {
        Mod_main::PrestazioniCompressore(tc, te, RisultatiUnita.Pot_frig, RisultatiUnita.Pot_ass,
                                         c.TcNominale, c.SottorafNominale, c.PtFr, c.PtAs, c.PolInt);
        benchmark::DoNotOptimize(RisultatiUnita.Portata_ref);
        te += 1e-9;
    }
}
BENCHMARK(BM_PrestazioniCompressore);
