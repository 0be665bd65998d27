// The selection run over the sample family QXA in cooling (six models, the
// largest sample family): the whole run as "Calcola" makes it, database reads
// included, against the same six ratings with the machine records and the
// refrigerant tables already in memory (the dispatcher's own component reads
// and the error-log query stay).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiMacchina.h"
#include "common/ElencoModelli.h"
#include "common/SelezioneCorrente.h"
#include "common/TabelleRefrigerante.h"
#include "common/controlli.h"
#include "data/error_log.h"
#include "data/machine_records.h"
#include "data/refrigerant.h"
#include "selection/selezione.h"
#include "solvers/valuta_modello.h"

namespace {

const std::vector<std::string> Famiglia = {"QXA 20", "QXA 35", "QXA 50", "QXA 80", "QXA 110", "QXA 150"};

// A private copy of the sample databases; the main window's boxes at 12/7 degC
// water and 35 degC air.
void Prepara() { Banco::FamigliaAriaAcquaInRaffreddamento("vantix-bench-selezione", "QXA", Famiglia); }

}  // namespace

static void BM_SelezioneFamigliaQXA(benchmark::State& state) {
    Prepara();
    Banco::CalcolaFamigliaNellaGriglia(state, 6);
}
BENCHMARK(BM_SelezioneFamigliaQXA)->Unit(benchmark::kMillisecond);

static void BM_ValutazioniInMemoriaQXA(benchmark::State& state) {
    Prepara();
    Mod_main::SvuotaErrori();
    Mod_main::LeggiFamiglia();
    std::vector<TDatiMacchina> record;
    for (const auto& m : Famiglia) {
        Mod_main::LeggiMacchina(m);
        record.push_back(DatiMacchina);
    }
    Mod_main::CaricaTabelleRefrigerante(Variant(std::string("R410A")));
    const auto tabelle = TabelleRefrigerante;
    const auto* chiller = Mod_main::TrovaDispatcher("Mod_main.CalcolaChiller");
    for (auto _ : state) {
        TabelleRefrigerante = tabelle;
        for (size_t i = 0; i < Famiglia.size(); ++i) {
            Banco::AcquaEvaporatore12_7();
            auto& c = CondizioniCalcolo;
            c.Tsa_cn = 35;
            c.Ur_cn = 40;
            SelezioneCorrente.ModelloCorrente = Famiglia[i];
            DatiMacchina = record[i];
            (*chiller)(Famiglia[i]);
            benchmark::DoNotOptimize(Risultati::RigaModello(1, "Raffreddamento", Famiglia[i]));
            benchmark::DoNotOptimize(Mod_main::ModelloConErroreBloccante(Famiglia[i]));
        }
    }
}
BENCHMARK(BM_ValutazioniInMemoriaQXA)->Unit(benchmark::kMillisecond);
