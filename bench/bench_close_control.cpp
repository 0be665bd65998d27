// Opening a close-control model (KADC0025, air-cooled, cooling) in the
// detail window with the spreadsheet engine already running: the unit
// solver, then the calculation workbook (written, recalculated, read back,
// saved) and the close-control grid. The first opening, which starts
// LibreOffice, is left out of the measure.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/bench_support.h"
#include "common/AccessoTecnico.h"
#include "common/DatiLingua.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoForm.h"
#include "common/controlli.h"
#include "common/program_folder.h"
#include "data/machine_records.h"
#include "detail/dettaglio.h"
#include "probe/probe.h"
#include "spreadsheet/motore_foglio.h"

static void BM_DettaglioCloseControl(benchmark::State& state) {
    namespace fs = std::filesystem;
    Banco::CartellaPrivata("vantix-bench-close-control");
    for (const auto& e : fs::directory_iterator(VANTIX_PROGRAM_DIR))
        if (e.path().extension() == ".xls")
            fs::copy_file(e.path(), fs::path(Cartella::Programma()) / e.path().filename(),
                          fs::copy_options::overwrite_existing);
    Sonda::CaricaTestiItaliani();
    Banco::Selezione("AA", "KADC");
    auto& s = SelezioneCorrente;
    s.ModoFunzionamento = "Raffreddamento";
    s.FlagPDC = 0;
    s.FlagFRC = 0;
    s.ModelloCorrente = "KADC0025";
    AccessoTecnico.ModoTecnico = 0;
    DatiLingua.LinguaColonna = "ITALIANO";
    StatoForm.DirezioneFlusso = "D";
    Mod_main::LeggiFamiglia();
    auto& d = Ui::Carica("frmDettaglio1");
    for (auto [nome, testo] : {std::pair{"txtUtTsaC", "24"}, {"txtUtUrC", "50"}, {"txtDSTsaC", "35"}})
        d(nome).SetText(testo);
    frmDettaglio1::CalcolaModello();  // starts the engine
    for (auto _ : state) {
        frmDettaglio1::CalcolaModello();
        benchmark::DoNotOptimize(d("Grid_CCAC").Rows());
    }
    if (d("Grid_CCAC").Rows() != 47 || d("Grid_CCAC").TextMatrix(1, 2).empty())
        state.SkipWithError("the workbook gave no figures");
    MotoreFoglio::Termina();
}
BENCHMARK(BM_DettaglioCloseControl)->Unit(benchmark::kMillisecond);
