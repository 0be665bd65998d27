// One evaluation of each finned-coil model, as a unit solver makes one at
// every inner step (evaporator coils) or a caller once per model (water coils).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_support.h"
#include "common/CondizioniBatteriaAcqua.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiBatteria.h"
#include "common/DatiMacchina.h"
#include "common/LineaAspirazione.h"
#include "common/LineaMandata.h"
#include "common/ProprietaAcquaGlicole.h"
#include "common/RisultatiUnita.h"
#include "common/StatoCiclo.h"
#include "common/StatoRefrigerante.h"
#include "common/program_folder.h"
#include "components/coils.h"
#include "data/connessioni.h"
#include "data/refrigerant.h"

namespace {

// A private copy of the built program folder's databases with R410A loaded,
// for the life of one benchmark (the models log to the print database).
class R410A {
  public:
    R410A() : copia_("vantix-bench-coils-") {
        Mod_main::CaricaTabelleRefrigerante(std::string("R410A"));
        DatiMacchina.Fluido = "R410A";
    }

  private:
    Banco::CopiaDatabase copia_;
};

// 3/8" tubes at 25 x 22 mm, fins every 2.1 mm.
void Batteria(TDatiBatteria& b, double lunghezza, double altezza, int ranghi, int tubi, int circuiti) {
    b.Diam_Tubo = 0.00952;
    b.DiamInterno = 0.00882;
    b.DiamEsterno = 0.00952;
    b.Lunghezza = lunghezza;
    b.Altezza = altezza;
    b.Ranghi = ranghi;
    b.Tubi_Rango = tubi;
    b.Circuiti = circuiti;
    b.PassoTubi = 0.025;
    b.PassoRanghi = 0.022;
    b.Passo_Aletta = 0.0021;
    b.TipoAletta = 1;
    b.CodiceGeometria = 2;
}

}  // namespace

// Close-control coil, 24 degC / 50 % room air, Te 8 degC: a wet rating.
static void BM_CalcolaBatteriaEvaporante(benchmark::State& state) {
    R410A db;
    Batteria(BatteriaEvaporatore, 1.2, 0.9, 4, 36, 12);
    DatiMacchina.Portata_aria_ev = 5500;
    StatoRefrigerante.T_liquido = 40;
    RisultatiUnita.Portata_ref = 0.133;
    StatoCiclo.Quota_evap = 1;
    for (auto _ : state) {
        CondizioniCalcolo.Tsa_ev = 24;
        CondizioniCalcolo.Ur_ev = 50;
        RisultatiUnita.Pot_frig = 20000;
        LineaAspirazione.Te_asp = 8;
        Mod_main::CalcolaBatteriaEvaporante(LineaAspirazione.Te_asp, LineaMandata.Tc_mand);
        benchmark::DoNotOptimize(StatoCiclo.Pot_batt_ev);
    }
}
BENCHMARK(BM_CalcolaBatteriaEvaporante);

// Heat-pump outdoor coil, 7 degC / 87 % outdoor air, Te -1 degC.
static void BM_CalcolaBatteriaEvaporantePDC(benchmark::State& state) {
    R410A db;
    Batteria(BatteriaEvaporatore, 2.0, 1.2, 3, 48, 16);
    DatiMacchina.Portata_aria_ev = 15000;
    CondizioniCalcolo.Tsa_ev = 7;
    CondizioniCalcolo.Ur_ev = 87;
    StatoRefrigerante.T_liquido = 42;
    RisultatiUnita.Portata_ref = 0.2;
    StatoCiclo.Quota_evap = 1;
    StatoCiclo.Te_sing = -1;
    LineaAspirazione.Te_asp = -1;
    for (auto _ : state) {
        Mod_main::CalcolaBatteriaEvaporantePDC();
        benchmark::DoNotOptimize(StatoCiclo.Pot_batt_ev);
    }
}
BENCHMARK(BM_CalcolaBatteriaEvaporantePDC);

// Two free-cooling coils, 30000 m3/h of air at 2 degC (or Ta), water at
// 12 degC.
static void BatterieFreecooling(benchmark::State& state, double Ta) {
    Batteria(BatteriaFreecooling, 2.0, 1.2, 2, 48, 12);
    BatteriaFreecooling.Diam_Tubo = 0.00882;
    auto& c = CondizioniBatteriaAcqua;
    c.Num_batterie = 2;
    c.Tsa_batt = Ta;
    c.Tw_in_batt = 12;
    c.Portata_acqua_batt = 0.95;
    CondizioniCalcolo.Tw_out_ev = 7;
    CondizioniCalcolo.Glic_ev = 0;
    DatiMacchina.Coeff_FC = 1;
    for (auto _ : state) {
        c.Portata_aria_batt = 30000;
        ProprietaAcquaGlicole.Tw_media = 9.5;
        Mod_main::CalcolaBatteriaFreecooling();
        benchmark::DoNotOptimize(RisultatiUnita.Pot_batt_acqua);
    }
}

static void BM_CalcolaBatteriaFreecooling(benchmark::State& state) {
    BatterieFreecooling(state, 2);
}
BENCHMARK(BM_CalcolaBatteriaFreecooling);

// The air 1 K colder than the water: the coils warm it by less than 1 K.
static void BM_CalcolaBatteriaFreecoolingAriaVicina(benchmark::State& state) {
    BatterieFreecooling(state, 11);
}
BENCHMARK(BM_CalcolaBatteriaFreecoolingAriaVicina);

// Chilled-water close-control coil, 24 degC / 50 %, water 7/12 degC.
static void BM_CalcolaBatteriaAcqua(benchmark::State& state) {
    auto& b = BatteriaFreecooling;
    b.Diam_Tubo = 0.00882;
    b.Lunghezza = 1.0;
    b.Ranghi = 4;
    b.Tubi_Rango = 24;
    b.Circuiti = 12;
    auto& c = CondizioniBatteriaAcqua;
    c.Portata_aria_batt = 5000;
    c.Tsa_batt = 24;
    c.Ur_batt = 50;
    c.Tw_in_batt = 7;
    c.Tw_out_batt = 12;
    CondizioniCalcolo.Glic_ev = 0;
    for (auto _ : state) {
        Mod_main::CalcolaBatteriaAcqua();
        benchmark::DoNotOptimize(RisultatiUnita.Pot_batt_acqua);
    }
}
BENCHMARK(BM_CalcolaBatteriaAcqua);
