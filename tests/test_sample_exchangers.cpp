// The exchangers of the sample air-cooled R410A chillers (family "QXA") at
// the rating point of such units, 12/7 degC water and 35 degC air, and off
// it: the plate evaporators must balance the nominal capacity at 1 to 5 degC
// of evaporation and the condenser coils the heat rejected at 46 to 54 degC
// of condensation, as real units of this kind do.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/CondizioniCalcolo.h"
#include "common/DatiMacchina.h"
#include "common/LineaAspirazione.h"
#include "common/LineaMandata.h"
#include "common/RisultatiUnita.h"
#include "common/ScambiatorePiastre.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoCiclo.h"
#include "common/StatoRefrigerante.h"
#include "components/condenser_coils.h"
#include "components/plate_exchangers.h"
#include "data/coil_plate_records.h"
#include "data/machine_records.h"
#include "data/refrigerant.h"
#include "tests/support.h"

namespace {

// EER of the sample scroll compressors near 3 / 50 degC, for the heat the
// condensers reject: capacity plus 0.95 times the absorbed power.
constexpr double kEer = 3.35;

// The temperature in [lo, hi] where f changes sign (f rising or falling).
double Radice(const std::function<double(double)>& f, double lo, double hi) {
    const double flo = f(lo);
    for (int i = 0; i < 50; ++i) {
        const double mid = (lo + hi) / 2;
        if ((f(mid) > 0) == (flo > 0))
            lo = mid;
        else
            hi = mid;
    }
    return (lo + hi) / 2;
}

// A pair of circuits, or the whole unit when it has fewer than four circuits.
struct Gruppo {
    std::string evaporatore, condensatore;
    double piastre;
    bool dueTipi;        // two compressor models on the group
    bool secondaCoppia;  // the condensers of the second pair
};

class Campione : public ::testing::Test {
  protected:
    void SetUp() override {
        SelezioneCorrente.IdFamiglia = "QXA";
        SelezioneCorrente.TipoMacchina = "AW";
        SelezioneCorrente.ModoFunzionamento = "Raffreddamento";
        Condizioni(12, 7, 0, 35);
    }

    static void Condizioni(double twIn, double twOut, double glicole, double aria) {
        auto& c = CondizioniCalcolo;
        c.Tw_in_ev = twIn;
        c.Tw_out_ev = twOut;
        c.Glic_ev = glicole;
        c.Tsa_cn = aria;
        c.Ur_cn = 40;
    }

    void Leggi(const std::string& modello) {
        SelezioneCorrente.ModelloCorrente = modello;
        Mod_main::LeggiMacchina(modello);
        Mod_main::CaricaTabelleRefrigerante(Variant(DatiMacchina.Fluido));
    }

    std::vector<Gruppo> Gruppi() const {
        const auto& m = DatiMacchina;
        const bool dueTipi = m.Id_Compr2 != "a";
        if (m.Circuiti == 4)
            return {{m.Id_Evaporatore1, m.Id_Condensatore, m.Num_Piastre1, true, false},
                    {m.Id_Evaporatore2, m.Id_Condensatore_02, m.Num_Piastre2, true, true}};
        return {{m.Id_Evaporatore1, m.Id_Condensatore, m.Num_Piastre1, dueTipi, false}};
    }

    // Catalogue capacity of the unit, W: its nominal water flow (l/h) over
    // 5 K.
    static double Capacita() { return DatiMacchina.Qwater_nom / 3600 * 0.9997 * 4195 * 5; }

    // Evaporating temperature at which the plate evaporator of the group
    // takes the given capacity (the dispatcher reads both newer records).
    static double Evaporazione(const Gruppo& g, double capacita) {
        Mod_main::LeggiPiastreEvap(g.evaporatore);
        Mod_main::LeggiPiastreCond(g.evaporatore);
        RisultatiUnita.Pot_frig = capacita;
        Single n = g.piastre;
        return Radice(
            [&](double te) {
                StatoCiclo.Te_calc = te;
                LineaAspirazione.Te_asp = te;
                Mod_main::CalcolaEvaporatorePiastre(n);
                return StatoCiclo.Pot_evap - capacita;
            },
            -10, CondizioniCalcolo.Tw_out_ev - 0.01);
    }

    // Refrigerant mass flow of a capacity: vapour at Te with 5 K of
    // superheat, liquid at Tc less the subcooling.
    static double PortataRefrigerante(double capacita, double te, double tc) {
        auto& s = StatoRefrigerante;
        s.T_vap = te;
        Mod_main::ProprietaRefrigerante(3, 0, 0);
        const double hv = s.H_vap + 5 * s.Cp_vap;
        s.T_liq = tc - DatiMacchina.Sottoraf;
        Mod_main::ProprietaRefrigerante(2, 0, 0);
        return capacita / (hv - s.H_liq) / 1000;
    }

    // Heat the condensers of the group reject at Tc, as the chiller solvers
    // evaluate and scale the coil model.
    static double Condensatori(const Gruppo& g, double tc, double capacita, double te) {
        const auto& m = DatiMacchina;
        RisultatiUnita.Pot_term = capacita * (1 + 0.95 / kEer);
        RisultatiUnita.Portata_ref = PortataRefrigerante(capacita, te, tc);
        LineaMandata.Tc_mand = tc;
        StatoCiclo.Quota_cond =
            m.NumCondensatoriCircuito == 1 ? 1.0 : m.NumCondensatoriCircuito / m.N_compressori;
        auto coil =
            g.secondaCoppia ? &Mod_main::CalcolaBatteriaCond_02 : &Mod_main::CalcolaBatteriaCondensante;
        const auto& c = CondizioniCalcolo;
        coil(c.Tsa_cn, c.Ur_cn, RisultatiUnita.Portata_ref, m.N_compressori);
        double q = StatoCiclo.Pot_cond;
        q *= (g.dueTipi || m.N_compressori > m.Num_Evaporatori) ? double(m.NumCondensatoriCircuito)
                                                                : double(StatoCiclo.Quota_cond);
        if (m.Num_Condensatori == 1) {
            coil(c.Tsa_cn, c.Ur_cn, RisultatiUnita.Portata_ref, Single(1));
            q = StatoCiclo.Pot_cond;
        }
        return q;
    }

    static double Condensazione(const Gruppo& g, double capacita, double te) {
        Mod_main::LeggiBatteriaCondensatore(g.condensatore);
        const double term = capacita * (1 + 0.95 / kEer);
        return Radice([&](double tc) { return Condensatori(g, tc, capacita, te) - term; },
                      CondizioniCalcolo.Tsa_cn + 2, 62);
    }

    Prova::CartellaTemporanea cartella;
};

const char* kModelli[] = {"QXA 20", "QXA 35", "QXA 50", "QXA 80", "QXA 110", "QXA 150"};

}  // namespace

TEST_F(Campione, PlateEvaporatorsBalanceTheRatedCapacityAtOneToFiveDegrees) {
    for (const char* modello : kModelli) {
        Leggi(modello);
        const double capacita = Capacita() / DatiMacchina.Num_Evaporatori;
        for (const auto& g : Gruppi()) {
            const double te = Evaporazione(g, capacita);
            EXPECT_GE(te, 1.0) << modello;
            EXPECT_LE(te, 5.0) << modello;
            // Approach to the leaving water 2 to 6 K; plates of a few
            // thousand W/(m2 K) on the water side, laminar to transitional
            // flow in the channels.
            const auto& s = ScambiatorePiastre;
            EXPECT_GE(7 - te, 2.0) << modello;
            EXPECT_LE(7 - te, 6.0) << modello;
            EXPECT_GT(s.Re_w, 200) << modello;
            EXPECT_LT(s.Re_w, 3000) << modello;
            EXPECT_GT(s.U_glob, 1500) << modello;
            EXPECT_LT(s.U_glob, 4500) << modello;
        }
    }
}

TEST_F(Campione, CondenserCoilsRejectTheHeatAtFortySixToFiftyFourDegrees) {
    for (const char* modello : kModelli) {
        Leggi(modello);
        const double capacita = Capacita() / DatiMacchina.Num_Evaporatori;
        for (const auto& g : Gruppi()) {
            const double tc = Condensazione(g, capacita, 3);
            EXPECT_GE(tc, 46.0) << modello;
            EXPECT_LE(tc, 54.0) << modello;
        }
    }
}

TEST_F(Campione, OffNominalConditionsMoveTheTemperaturesTheRightWay) {
    Leggi("QXA 50");
    const Gruppo g = Gruppi()[0];
    const double q = Capacita();
    const double te = Evaporazione(g, q);
    const double tc = Condensazione(g, q, te);
    // Warmer leaving water: evaporation rises with it.
    Condizioni(15, 10, 0, 35);
    const double teCaldo = Evaporazione(g, q);
    EXPECT_GT(teCaldo, te + 2);
    EXPECT_LT(teCaldo, te + 3.5);
    // Glycol 30 %: a poorer water side, a lower evaporating temperature for
    // the same duty.
    Condizioni(12, 7, 30, 35);
    const double teGlicole = Evaporazione(g, q);
    EXPECT_LT(teGlicole, te - 0.3);
    EXPECT_GT(teGlicole, te - 3);
    // Air 10 K cooler or warmer: condensation follows by about as much.
    Condizioni(12, 7, 0, 25);
    const double tcFresco = Condensazione(g, q, te);
    EXPECT_NEAR(tc - tcFresco, 10, 1.5);
    Condizioni(12, 7, 0, 45);
    const double tcCaldo = Condensazione(g, q, te);
    EXPECT_NEAR(tcCaldo - tc, 10, 1.5);
    // Part load: half the capacity on the same exchangers.
    Condizioni(12, 7, 0, 35);
    EXPECT_GT(Evaporazione(g, q / 2), te + 1);
    EXPECT_LT(Condensazione(g, q / 2, te), tc - 4);
}

TEST_F(Campione, SamplePlateAsAWaterCooledCondenser) {
    // The larger sample plate, 42 plates, as the condenser of a water-to-water
    // unit rejecting 65 kW into 30/35 degC water condenses at 37 to 45 degC.
    Leggi("QXA 50");
    Mod_main::LeggiPiastreEvap("PXD-60");
    Mod_main::LeggiPiastreCond("PXD-60");
    CondizioniCalcolo.Tw_in_cn = 30;
    CondizioniCalcolo.Tw_out_cn = 35;
    CondizioniCalcolo.Glic_cn = 0;
    RisultatiUnita.Pot_term = 65000;
    Single n = 42;
    const double tc = Radice(
        [&](double t) {
            StatoCiclo.Tc_calc = t;
            Mod_main::CalcolaCondensatorePiastre(n);
            return StatoCiclo.Pot_cond - 65000;
        },
        35.01, 60);
    EXPECT_GE(tc, 37.0);
    EXPECT_LE(tc, 45.0);
}
