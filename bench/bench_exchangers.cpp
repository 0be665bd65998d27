// One plate-evaporator and one condenser-coil evaluation of the sample
// chiller QXA 50 at its nominal point (12/7 degC water, 35 degC air).
#include <benchmark/benchmark.h>

#include "common/CondizioniCalcolo.h"
#include "common/DatiMacchina.h"
#include "common/LineaAspirazione.h"
#include "common/LineaMandata.h"
#include "common/RisultatiUnita.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoCiclo.h"
#include "common/program_folder.h"
#include "components/condenser_coils.h"
#include "components/plate_exchangers.h"
#include "data/coil_plate_records.h"
#include "data/connessioni.h"
#include "data/machine_records.h"
#include "data/refrigerant.h"

namespace {

// The records of QXA 50 and the R410A tables of the built sample database,
// with the state of a solver step near its balance point.
void PreparaQXA50() {
    // The static flag opens the program folder and the data database on the first call only, since
    // both benchmarks call this in one process; later calls just re-read the records and reset the
    // step state.
    static bool fatto = false;
    if (!fatto) {
        Cartella::ImpostaProgramma(VANTIX_PROGRAM_DIR);
        Connessioni::ApriDatabaseDati();
        fatto = true;
    }
    SelezioneCorrente.IdFamiglia = "QXA";
    SelezioneCorrente.ModelloCorrente = "QXA 50";
    Mod_main::LeggiMacchina("QXA 50");
    // The refrigerant comes from the machine record just read, so LeggiMacchina must run before
    // the tables are loaded.
    Mod_main::CaricaTabelleRefrigerante(Variant(DatiMacchina.Fluido));
    Mod_main::LeggiPiastreEvap(DatiMacchina.Id_Evaporatore1);
    Mod_main::LeggiPiastreCond(DatiMacchina.Id_Evaporatore1);
    Mod_main::LeggiBatteriaCondensatore(DatiMacchina.Id_Condensatore);
    auto& c = CondizioniCalcolo;
    c.Tw_in_ev = 12;
    c.Tw_out_ev = 7;
    c.Glic_ev = 0;
    c.Tsa_cn = 35;
    c.Ur_cn = 40;
    // The cycle and line temperatures are set alike, so both exchangers start from Te 3.3 and Tc
    // 49.5 degC.
    StatoCiclo.Te_calc = 3.3;
    StatoCiclo.Tc_calc = 49.5;
    LineaAspirazione.Te_asp = 3.3;
    LineaMandata.Tc_mand = 49.5;
    StatoCiclo.Quota_cond = 1;
    RisultatiUnita.Pot_frig = 50000;
    RisultatiUnita.Pot_term = 64300;
    RisultatiUnita.Portata_ref = 0.33;
}

}  // namespace

static void BM_EvaporatorePiastre(benchmark::State& state) {
    PreparaQXA50();
    // The plate count is copied out of the record before the timed loop, and every iteration
    // evaluates the evaporator with it.
    Single n = DatiMacchina.Num_Piastre1;
    for (auto _ : state) {
        Mod_main::CalcolaEvaporatorePiastre(n);
        benchmark::DoNotOptimize(StatoCiclo.Pot_evap);
    }
}
BENCHMARK(BM_EvaporatorePiastre);

static void BM_BatteriaCondensante(benchmark::State& state) {
    PreparaQXA50();
    const auto& c = CondizioniCalcolo;
    for (auto _ : state) {
        // The air at 35 degC and 40 % and the refrigerant flow of 0.33 come from PreparaQXA50 and
        // are not reset inside the loop.
        Mod_main::CalcolaBatteriaCondensante(c.Tsa_cn, c.Ur_cn, RisultatiUnita.Portata_ref,
                                             DatiMacchina.N_compressori);
        benchmark::DoNotOptimize(StatoCiclo.Pot_cond);
    }
}
BENCHMARK(BM_BatteriaCondensante);
