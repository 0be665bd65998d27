// The start-up clean-up of what killed sessions left, at 1,000 and 5,000
// ended sessions: each one's folder (its lock free) lists the program
// folder's Report/ as written into, and has a partial document there, beside
// as many finished documents, which stay. Each iteration lays the sessions
// and their partial documents anew (outside the timing) and checks after the
// clean-up that they went and the finished documents stayed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/bench_support.h"
#include "common/avanzi.h"
#include "tests/avanzi_support.h"

namespace {

namespace fs = std::filesystem;

long Voci(const fs::path& cartella) {
    return std::distance(fs::directory_iterator(cartella), fs::directory_iterator());
}

void BM_PuliziaDiAvvio(benchmark::State& state) {
    const long n = state.range(0);
    const fs::path base = Banco::RadicePrivata() / ("avanzi-" + std::to_string(n));
    const fs::path run = base / "run", tmp = base / "tmp", report = base / "Report";
    for (const fs::path& d : {run, tmp, report}) fs::create_directories(d);
    const Prova::CartelleDiSessione cartelle(run, tmp);
    for (long i = 0; i < n; ++i) std::ofstream(report / ("QXA-" + std::to_string(i) + ".docx")) << "x";
    const std::string sessione = "vantix-" + std::to_string(getpid()) + "-";
    for (auto _ : state) {
        state.PauseTiming();
        for (long i = 0; i < n; ++i) {
            const std::string nome = sessione + std::to_string(i);
            std::ofstream(Prova::SessioneFinita(run / nome) / "documenti") << report.string() << '\n';
            std::ofstream(report / (".QXA-" + std::to_string(i) + ".docx." + nome + ".tmp")) << "x";
        }
        state.ResumeTiming();
        Avanzi::RimuoviDiProcessiFiniti(report);
        state.PauseTiming();
        const bool fatto = Voci(run) == 0 && Voci(report) == n;
        state.ResumeTiming();
        if (!fatto) {
            state.SkipWithError("the clean-up left an ended session's files, or removed a finished document");
            break;
        }
    }
    fs::remove_all(base);
}
BENCHMARK(BM_PuliziaDiAvvio)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
