// The cost of a rating with its database work, against the calculation
// itself: one rating of each machine type as the selection run makes it
// (machine record, refrigerant tables, dispatcher, error-log check, inside
// the run's connections), also with the upper halves of the vector registers
// left in use before it, and "Calcola" of the 20-model family QXS against
// the same twenty ratings with the records and tables already in memory.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "common/CondizioniBatteriaAcqua.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiMacchina.h"
#include "common/ElencoModelli.h"
#include "common/SelezioneCorrente.h"
#include "common/TabelleRefrigerante.h"
#include "common/controlli.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "data/error_log.h"
#include "data/machine_records.h"
#include "data/refrigerant.h"
#include "selection/selezione.h"
#include "solvers/casi_calcolo.h"
#include "solvers/calcolo_eseer.h"
#include "solvers/valuta_modello.h"

namespace {

struct Tipo {
    const char* tipo;
    const char* famiglia;
    double pdc;
    double motoevaporante;
    const char* modello;
    const char* modo;
};

// One model of each machine type, at the conditions of the sample figures
// (db/README.md).
const Tipo kTipi[] = {
    {"AW", "QXA", 0, 0, "QXA 50", "Raffreddamento"},          // air-cooled chiller
    {"AW", "QXV", 0, 0, "QXV 180", "Raffreddamento"},         // screw chiller
    {"WW", "QWA", 0, 0, "QWA 55", "Raffreddamento"},          // water-to-water
    {"AW", "QXA", -1, 0, "QXA 50 H", "Riscaldamento"},        // air-source heat pump
    {"AA", "CCA", 0, 0, "CCA 25", "Raffreddamento"},          // close control, air-cooled
    {"WA", "CCW", 0, 0, "CCW 25", "Raffreddamento"},          // close control, water-cooled
    {"WR", "CCR", 0, 0, "CCR 25", "Raffreddamento"},          // close control, chilled water
};

void Condizioni(const Tipo& t) {
    auto& s = SelezioneCorrente;
    s.TipoMacchina = t.tipo;
    s.IdFamiglia = t.famiglia;
    s.Refrigerante = "R410A";
    s.FlagPDC = t.pdc;
    s.FlagFRC = 0;
    s.FlagMotoevaporante = t.motoevaporante;
    s.ModoFunzionamento = t.modo;
    auto& c = CondizioniCalcolo;
    const std::string tipo = t.tipo;
    const bool cc = tipo == "AA" || tipo == "WA" || tipo == "WR";  // room air on the evaporator
    c.Tw_in_ev = 12, c.Tw_out_ev = 7, c.Glic_ev = 0, c.Glic_cn = 0;
    c.Tsa_cn = 35, c.Ur_cn = 40, c.Tw_in_cn = 30, c.Tw_out_cn = 35, c.Tc_fissa = 45;
    c.Tsa_ev = cc ? 24 : 7, c.Ur_ev = cc ? 50 : 87;
    if (std::string(t.modo) == "Riscaldamento") c.Tw_in_cn = 40, c.Tw_out_cn = 45;
    auto& b = CondizioniBatteriaAcqua;
    b.Tsa_batt = 24, b.Ur_batt = 50, b.Tw_in_batt = 7, b.Tw_out_batt = 12;
    Ui::Finestre().SetText("frmDettaglio1.txtaria", "5000");
}

// Rates `t` at each iteration inside a run, `prima` run before each rating:
// the run's print connection and read transaction stay open across the
// iterations, as across the models of a run.
template <class Prima>
void Valuta(benchmark::State& state, const Tipo& t, Prima prima) {
    Banco::CartellaPrivata("vantix-bench-velocita");
    Mod_main::SvuotaErrori();
    Condizioni(t);
    Mod_main::LeggiFamiglia();
    const CasiCalcolo::Caso caso = *CasiCalcolo::Trova(CasiCalcolo::DispatchDelTipoEModo(), t.tipo, t.modo);
    Connessioni::Corsa corsa;
    Mod_main::EsitoModello esito{};
    for (auto _ : state) {
        prima();
        SelezioneCorrente.ModelloCorrente = t.modello;
        esito = CasiCalcolo::ValutaCaso(caso, t.modello);
        benchmark::DoNotOptimize(esito);
    }
    state.SetLabel(std::string(t.modello) + " " + t.modo);
    if (esito != Mod_main::EsitoModello::Calcolato) state.SkipWithError("the model failed");
}

}  // namespace

// One rating of each machine type inside a run.
static void BM_ValutaUnModello(benchmark::State& state) { Valuta(state, kTipi[state.range(0)], [] {}); }
BENCHMARK(BM_ValutaUnModello)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// The same ratings with the upper halves of the vector registers left in use
// before each, as code built for AVX that returns without clearing them
// leaves them (bits 128-255, or 128-511 on a processor with AVX-512), against
// cleared as RegistriVettorialiPuliti clears them where control comes back
// from Qt (second argument 0): the engine, built for the base instruction
// set, then pays at its floating-point instructions.
static void BM_ValutaUnModelloRegistriSporchi(benchmark::State& state) {
    const Tipo& t = kTipi[state.range(0)];
#if defined(__x86_64__)
    switch (state.range(1)) {
        case 0:
            if (!__builtin_cpu_supports("avx")) break;
            Valuta(state, t, [] { __asm__ volatile("vzeroupper" ::: "memory"); });
            return;
        case 256:
            if (!__builtin_cpu_supports("avx")) break;
            Valuta(state, t, [] { __asm__ volatile("vcmptrueps %%ymm15, %%ymm15, %%ymm15" ::: "xmm15"); });
            return;
        case 512:
            if (!__builtin_cpu_supports("avx512f")) break;
            Valuta(state, t, [] { __asm__ volatile("vpternlogd $0xff, %%zmm15, %%zmm15, %%zmm15" ::: "xmm15"); });
            return;
    }
#endif
    state.SkipWithError("the processor has no such vector registers");
}
BENCHMARK(BM_ValutaUnModelloRegistriSporchi)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 6, 1), {0, 256, 512}})
    ->Unit(benchmark::kMillisecond);

namespace {

std::vector<std::string> ModelliQXS() {
    std::vector<std::string> out;
    for (int kw : {17, 20, 22, 28, 35, 40, 45, 50, 55, 70, 75, 80, 85, 100, 110, 125, 150, 165, 190, 220})
        out.push_back("QXS " + std::to_string(kw));
    return out;
}

// The main window's boxes at 12/7 degC water and 35 degC air, the family QXS.
void PreparaQXS() { Banco::FamigliaAriaAcquaInRaffreddamento("vantix-bench-velocita", "QXS", ModelliQXS()); }

}  // namespace

// "Calcola" of the 20 models of QXS: the whole run, database reads included,
// with the report print database held open as the compute action holds it
// while the results window is shown.
static void BM_CalcolaQXS(benchmark::State& state) {
    PreparaQXS();
    auto stampa = Connessioni::ApriStampa();
    Banco::CalcolaFamigliaNellaGriglia(state, 20);
}
BENCHMARK(BM_CalcolaQXS)->Unit(benchmark::kMillisecond);

// The same twenty ratings and grid rows with the machine records and the
// refrigerant tables already in memory (the dispatchers' component reads and
// the error-log check stay).
static void BM_ValutazioniInMemoriaQXS(benchmark::State& state) {
    PreparaQXS();
    Mod_main::SvuotaErrori();
    Mod_main::LeggiFamiglia();
    const auto modelli = ModelliQXS();
    std::vector<TDatiMacchina> record;
    for (const auto& m : modelli) {
        Mod_main::LeggiMacchina(m);
        record.push_back(DatiMacchina);
    }
    Mod_main::CaricaTabelleRefrigerante(Variant(std::string("R410A")));
    const auto tabelle = TabelleRefrigerante;
    const auto* chiller = Mod_main::TrovaDispatcher("Mod_main.CalcolaChiller");
    Connessioni::Corsa corsa;
    for (auto _ : state) {
        TabelleRefrigerante = tabelle;
        for (size_t i = 0; i < modelli.size(); ++i) {
            auto& c = CondizioniCalcolo;
            c.Tw_in_ev = 12, c.Tw_out_ev = 7, c.Glic_ev = 0, c.Tsa_cn = 35, c.Ur_cn = 40;
            SelezioneCorrente.ModelloCorrente = modelli[i];
            DatiMacchina = record[i];
            (*chiller)(modelli[i]);
            benchmark::DoNotOptimize(Risultati::RigaModello(1, "Raffreddamento", modelli[i]));
            benchmark::DoNotOptimize(Mod_main::ModelloConErroreBloccante(modelli[i]));
        }
    }
}
BENCHMARK(BM_ValutazioniInMemoriaQXS)->Unit(benchmark::kMillisecond);

// The seasonal efficiency of the trio chiller QXT 60 (four points, the part
// loads stepping through its compressor pack), with the report print
// database held open as the detail window holds it.
static void BM_CalcolaESEERDettaglio(benchmark::State& state) {
    Banco::CartellaPrivata("vantix-bench-velocita");
    Banco::Selezione("AW", "QXT");
    SelezioneCorrente.ModelloCorrente = "QXT 60";
    Mod_main::CaricaTabelleRefrigerante(std::string("R410A"));
    auto stampa = Connessioni::ApriStampa();
    std::string modello = "QXT 60";
    for (auto _ : state) benchmark::DoNotOptimize(Calcolo_ESEER::CalcolaESEER(modello));
}
BENCHMARK(BM_CalcolaESEERDettaglio)->Unit(benchmark::kMillisecond);
