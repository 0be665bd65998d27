// The data sheet of a close-control unit: the direct-expansion template read,
// walked with the texts of a workbook run (42 result rows and both condenser
// tables) and written whole, as "Anteprima" does before it opens the file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/DatiLingua.h"
#include "common/DatiMacchina.h"
#include "common/RisultatiFoglioCCAC.h"
#include "common/StatoForm.h"
#include "print/documento_docx.h"
#include "print/scheda_ccac.h"

namespace {

namespace fs = std::filesystem;

void BM_SchedaCCAC(benchmark::State& state) {
    DatiLingua.LinguaColonna = "ITALIANO";
    DatiMacchina.CodiceModello = "KADC0040";
    DatiMacchina.Fluido = "R410A";
    StatoForm.DirezioneFlusso = "D";
    auto& r = RisultatiFoglioCCAC;
    for (int k = 1; k <= 44; ++k) {
        r.DescrizioniCCAC(k) = "Descrizione " + std::to_string(k);
        r.UnitaCCAC(k) = "kW";
        r.ValoriCCAC(k) = std::to_string(10 + k) + ".5";
        r.DescrizioniCond(k) = "Condensatore " + std::to_string(k);
        r.UnitaCond(k) = "kW";
        r.ValoriCondStd(k) = r.ValoriCondLn(k) = std::to_string(k);
    }
    const fs::path modello = fs::path(VANTIX_PROGRAM_DIR) / "Stampa" / "MODELLO_ITALIANO.docx";
    const fs::path file = fs::temp_directory_path() / ("vantix-bench-scheda-" + std::to_string(getpid()) + ".docx");
    for (auto _ : state) {
        Documento::Docx doc(modello);
        SchedaCCAC::Scrivi(doc, "13/12/2026");
        const fs::path scritto = doc.Salva(file);
        // A document never replaces one: the next takes the same name.
        state.PauseTiming();
        std::error_code ec;
        fs::remove(scritto, ec);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SchedaCCAC)->Unit(benchmark::kMillisecond);

}  // namespace
