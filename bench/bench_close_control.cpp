// The close-control workbooks in the detail window (KADC0025, air-cooled,
// cooling) with LibreOffice computing them:
//   - BM_DettaglioCloseControl: a warm recompute of the detail window (the
//     unit solver, then the calculation workbook: its session copy, kept
//     open, written in one go, recalculated and read back; the grid);
//   - BM_PrimoDettaglioCloseControl: the first recompute of a session, the
//     engine having been started in the background by the choice of the
//     close-control family 2 seconds before (the time a user looks at the
//     family chosen), as the program starts it;
//   - BM_SpettroSonoro: a warm recompute of the sound spectrum.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "bench/bench_support.h"
#include "common/AccessoTecnico.h"
#include "common/DatiLingua.h"
#include "common/DatiMacchina.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoForm.h"
#include "common/codici.h"
#include "common/controlli.h"
#include "common/program_folder.h"
#include "data/machine_records.h"
#include "detail/dettaglio.h"
#include "probe/probe.h"
#include "shell/shell.h"
#include "spreadsheet/foglio_ccac.h"
#include "spreadsheet/motore_foglio.h"

namespace {

// The detail window of KADC0025 ready to recompute, the workbooks in a
// private program folder; the spreadsheet engine not started.
Ui::Modulo& Dettaglio() {
    namespace fs = std::filesystem;
    Banco::CartellaPrivata("vantix-bench-close-control");
    for (const auto& e : fs::directory_iterator(VANTIX_PROGRAM_DIR))
        if (e.path().extension() == ".xls")
            fs::copy_file(e.path(), fs::path(Cartella::Programma()) / e.path().filename(),
                          fs::copy_options::overwrite_existing);
    Sonda::CaricaTestiItaliani();
    Banco::Selezione(Codici::Codice(Codici::Tipo::AA), "KADC");
    auto& s = SelezioneCorrente;
    s.ModoFunzionamento = Codici::Codice(Codici::Modo::Raffreddamento);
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
    return d;
}

bool HaFigure(Ui::Modulo& d) {
    return d("Grid_CCAC").Rows() == 47 && !d("Grid_CCAC").TextMatrix(1, 2).empty();
}

void BM_DettaglioCloseControl(benchmark::State& state) {
    auto& d = Dettaglio();
    frmDettaglio1::CalcolaModello();  // starts the engine
    for (auto _ : state) {
        frmDettaglio1::CalcolaModello();
        benchmark::DoNotOptimize(d("Grid_CCAC").Rows());
    }
    if (!HaFigure(d)) state.SkipWithError("the workbook gave no figures");
    MotoreFoglio::Termina();
}
BENCHMARK(BM_DettaglioCloseControl)->Unit(benchmark::kMillisecond);

void BM_PrimoDettaglioCloseControl(benchmark::State& state) {
    auto& d = Dettaglio();
    for (auto _ : state) {
        state.PauseTiming();
        MotoreFoglio::Termina();
        MotoreFoglio::AvvioAnticipato(true);
        FoglioCCAC::FamigliaScelta(Codici::Codice(Codici::Tipo::AA), "KADC");
        MotoreFoglio::AvvioAnticipato(false);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        state.ResumeTiming();
        frmDettaglio1::CalcolaModello();
        benchmark::DoNotOptimize(d("Grid_CCAC").Rows());
    }
    if (!HaFigure(d)) state.SkipWithError("the workbook gave no figures");
    MotoreFoglio::Termina();
}
BENCHMARK(BM_PrimoDettaglioCloseControl)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SpettroSonoro(benchmark::State& state) {
    Dettaglio();
    frmDettaglio1::CalcolaModello();
    auto& f = Ui::Carica("frmsonoro1");
    f("txtDistanza").SetText("2");
    Mod_main::SpettroSonoro();  // starts the engine
    for (auto _ : state) {
        Mod_main::SpettroSonoro();
        benchmark::DoNotOptimize(f("Grid_sonoro").Rows());
    }
    if (f("Grid_sonoro").Rows() != 2 || f("Grid_sonoro").TextMatrix(1, 8).empty())
        state.SkipWithError("the spectrum workbook gave no levels");
    MotoreFoglio::Termina();
}
BENCHMARK(BM_SpettroSonoro)->Unit(benchmark::kMillisecond);

}  // namespace
