// One seasonal-efficiency calculation: a tandem chiller rated at its four
// points, the part-load points stepping through its compressor pack.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "common/SelezioneCorrente.h"
#include "common/program_folder.h"
#include "data/connessioni.h"
#include "data/refrigerant.h"
#include "solvers/calcolo_eseer.h"

namespace {

// A private copy of the sample databases, so that the error log of the
// program folder is never written.
void Prepara() {
    static bool fatto = false;
    if (!fatto) {
        namespace fs = std::filesystem;
        fs::path dir = fs::temp_directory_path() / "vantix-bench-eseer";
        fs::create_directories(dir);
        for (const char* f : {"vantix_data.db", "vantix_stampa.db", "vantix_stampaXL.db"})
            fs::copy_file(fs::path(VANTIX_PROGRAM_DIR) / f, dir / f, fs::copy_options::overwrite_existing);
        Cartella::ImpostaProgramma(dir.string());
        Connessioni::ApriDatabaseDati();
        fatto = true;
    }
    auto& s = SelezioneCorrente;
    s.TipoMacchina = "AW";
    s.IdFamiglia = "QXT";
    s.Refrigerante = "R410A";
    s.ModelloCorrente = "QXT 60";
    Mod_main::CaricaTabelleRefrigerante("R410A");
}

}  // namespace

static void BM_CalcolaESEER(benchmark::State& state) {
    Prepara();
    std::string modello = "QXT 60";
    for (auto _ : state) benchmark::DoNotOptimize(Calcolo_ESEER::CalcolaESEER(modello));
}
BENCHMARK(BM_CalcolaESEER)->Unit(benchmark::kMillisecond);
