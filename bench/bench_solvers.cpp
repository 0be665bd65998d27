// Rating the sample chillers as the probe's "rate" does it (family, machine
// record, refrigerant tables, dispatcher): one model, and every model of the
// sample family in cooling at 12/7 degC water and 35 degC air.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/CondizioniCalcolo.h"
#include "common/SelezioneCorrente.h"
#include "common/program_folder.h"
#include "data/connessioni.h"
#include "probe/probe.h"

namespace {

// A private copy of the sample databases, so that the error log of the
// program folder is never written.
void Prepara(const std::string& famiglia) {
    static bool fatto = false;
    if (!fatto) {
        namespace fs = std::filesystem;
        fs::path dir = fs::temp_directory_path() / "vantix-bench-solvers";
        fs::create_directories(dir);
        for (const char* f : {"vantix_data.db", "vantix_stampa.db", "vantix_stampaXL.db"})
            fs::copy_file(fs::path(VANTIX_PROGRAM_DIR) / f, dir / f, fs::copy_options::overwrite_existing);
        Cartella::ImpostaProgramma(dir.string());
        Connessioni::ApriDatabaseDati();
        fatto = true;
    }
    auto& s = SelezioneCorrente;
    s.TipoMacchina = "AW";
    s.IdFamiglia = famiglia;
    s.Refrigerante = "R410A";
    s.FlagPDC = 0;
    auto& c = CondizioniCalcolo;
    c.Tw_in_ev = 12;
    c.Tw_out_ev = 7;
    c.Glic_ev = 0;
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
