// The workbook export of a whole family in every mode enabled for it: the
// 20 models of QXS (cooling), and the two multi-purpose models of QYA in their
// five modes. Each iteration empties the six tables, recomputes every model in
// every mode, appends its rows, builds the workbook and saves it (the file is
// removed outside the timing).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "common/CondizioniStampa.h"
#include "common/ElencoFamiglie.h"
#include "common/ElencoModelli.h"
#include "common/SelezioneCorrente.h"
#include "common/controlli.h"
#include "common/program_folder.h"
#include "data/machine_records.h"
#include "inputs/condizioni.h"
#include "shell/shell.h"
#include "spreadsheet/esportazione.h"

namespace {

namespace fs = std::filesystem;

void Prepara(const std::string& tipo, const std::string& famiglia, float quattroTubi, const std::vector<int>& modi,
             const std::vector<std::string>& modelli) {
    Banco::CartellaPrivata("vantix-bench-esportazione");
    Banco::Selezione(tipo, famiglia);
    auto& s = SelezioneCorrente;
    s.ModoFunzionamento = "Raffreddamento";
    s.FlagPDC = 0;
    s.FlagFRC = 0;
    s.FlagQuattroTubi = quattroTubi;
    s.FlagDueTubi = quattroTubi ? 0 : -1;
    Mod_main::LeggiFamiglia();
    Mod_main::CaricaDefaultModi(famiglia);
    CondizioniStampa.FlagInverter = 0;
    auto& m = Ui::Forms("frminput");
    m("frmFrequenza").SetVisible(false);
    const int tipoIndice = tipo == "PA" ? 5 : 0;
    // The options as the selection left them, without their handlers.
    auto scegli = [&m](const char* gruppo, int indice) {
        for (int i = 0; i < m.Conta(gruppo); ++i) {
            auto& c = m(gruppo, i);
            auto h = std::move(c.Click);
            c.Click = nullptr;
            c.SetValue(i == indice);
            c.Click = std::move(h);
        }
    };
    scegli("optTipoMac", tipoIndice);
    scegli("optTipoVer", quattroTubi ? 6 : 0);
    for (int i = 0; i < 6; ++i) {
        ElencoFamiglie.ModiAbilitati(i) = 0;
        m("lbloptModo", i).SetCaption(std::string("Modo ") + std::to_string(i));
    }
    for (int i : modi) ElencoFamiglie.ModiAbilitati(i) = -1;
    auto& d = Ui::Forms("frmDettaglio1");
    d("txtDistanza").SetText("10");
    auto& q = d("cboDirezione");
    q.Clear();
    for (const char* v : {"1", "2", "4", "8"}) q.AddItem(v);
    q.SetListIndex(1);
    ElencoModelli.Modelli.ReDimPreserve(static_cast<int>(modelli.size()));
    for (size_t i = 0; i < modelli.size(); ++i) ElencoModelli.Modelli(static_cast<int>(i) + 1) = modelli[i];
    ElencoModelli.NumModelli = static_cast<int>(modelli.size());
    Mod_main::ImpostaApritore([](const std::string&) { return 42; });
}

void Esegui(benchmark::State& state) {
    const fs::path report = fs::path(Cartella::Programma()) / "Report";
    for (auto _ : state) {
        {
            Esportazione::InCorso inCorso;
            Mod_main::EsportaExcel();
        }
        state.PauseTiming();
        std::error_code ec;
        fs::remove_all(report, ec);
        state.ResumeTiming();
    }
}

}  // namespace

static void BM_EsportazioneQXS(benchmark::State& state) {
    std::vector<std::string> modelli;
    for (int kw : {17, 20, 22, 28, 35, 40, 45, 50, 55, 70, 75, 80, 85, 100, 110, 125, 150, 165, 190, 220})
        modelli.push_back("QXS " + std::to_string(kw));
    Prepara("AW", "QXS", 0, {0}, modelli);
    Esegui(state);
}
BENCHMARK(BM_EsportazioneQXS)->Unit(benchmark::kMillisecond);

static void BM_EsportazioneQYA(benchmark::State& state) {
    Prepara("PA", "QYA", -1, {0, 1, 3, 4, 5}, {"QYA 35", "QYA 50"});
    Esegui(state);
}
BENCHMARK(BM_EsportazioneQYA)->Unit(benchmark::kMillisecond);
