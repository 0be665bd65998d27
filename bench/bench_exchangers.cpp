// One plate-evaporator and one condenser-coil evaluation at the nominal point
// of an air-cooled R410A chiller (12/7 degC water, 35 degC air).
#include <benchmark/benchmark.h>

#include "common/CoeffPiastra.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiBatteria.h"
#include "common/DatiBatteriaComuni.h"
#include "common/DatiMacchina.h"
#include "common/DatiPiastra.h"
#include "common/LineaAspirazione.h"
#include "common/LineaMandata.h"
#include "common/RisultatiUnita.h"
#include "common/StatoCiclo.h"
#include "common/program_folder.h"
#include "components/condenser_coils.h"
#include "components/plate_exchangers.h"
#include "data/connessioni.h"
#include "data/refrigerant.h"

namespace {

// The R410A tables of the built sample database, loaded once.
void CaricaR410A() {
    static bool fatto = false;
    if (fatto) return;
    Cartella::ImpostaProgramma(VANTIX_PROGRAM_DIR);
    Connessioni::ApriDatabaseDati();
    Mod_main::CaricaTabelleRefrigerante(Variant("R410A"));
    fatto = true;
}

}  // namespace

static void BM_EvaporatorePiastreNuovo(benchmark::State& state) {
    CaricaR410A();
    DatiMacchina.Note = "nuovo";
    PiastraEvapNuova.Area_can = 2.4e-4;
    PiastraEvapNuova.Area_Pias = 0.1;
    PiastraEvapNuova.Larghezza = 0.004;
    CoeffPiastra.Coeff_C = 0.25;
    CoeffPiastra.Coeff_m = 0.7;
    CoeffPiastra.Coeff_n = 0.4;
    CoeffPiastra.Coeff_A = 150000;
    CoeffPiastra.Coeff_B = 1200;
    CondizioniCalcolo.Tw_in_ev = 12;
    CondizioniCalcolo.Tw_out_ev = 7;
    CondizioniCalcolo.Glic_ev = 0;
    StatoCiclo.Te_calc = 3;
    RisultatiUnita.Pot_frig = 50000;
    Single n = 40;
    for (auto _ : state) {
        Mod_main::CalcolaEvaporatorePiastre(n);
        benchmark::DoNotOptimize(StatoCiclo.Pot_evap);
    }
}
BENCHMARK(BM_EvaporatorePiastreNuovo);

static void BM_BatteriaCondensante(benchmark::State& state) {
    CaricaR410A();
    auto& b = BatteriaCondensatore;
    b.Diam_Tubo = 0.00952;
    b.DiamEsterno = 0.01022;
    b.Lunghezza = 2.5;
    b.Ranghi = 3;
    b.Tubi_Rango = 48;
    b.Circuiti = 12;
    b.PassoTubi = 0.025;
    b.PassoRanghi = 0.021;
    b.Passo_Aletta = 0.0021;
    b.TipoAletta = 2;
    b.CodiceGeometria = 3;
    DatiBatteriaComuni.Spess_Aletta = 0.00011;
    DatiMacchina.Portata_aria_cn = 20000;
    DatiMacchina.NumCondensatoriCircuito = 1;
    DatiMacchina.Num_Evaporatori = 1;
    DatiMacchina.Circuiti = 1;
    StatoCiclo.Quota_cond = 1;
    LineaMandata.Tc_mand = 50;
    RisultatiUnita.Pot_term = 65000;
    const Single tsa = 35, ur = 40, m = 0.35, nc = 1;
    for (auto _ : state) {
        Mod_main::CalcolaBatteriaCondensante(tsa, ur, m, nc);
        benchmark::DoNotOptimize(StatoCiclo.Pot_cond);
    }
}
BENCHMARK(BM_BatteriaCondensante);
