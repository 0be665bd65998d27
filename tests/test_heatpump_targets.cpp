// The sample water-to-water units, heat pumps and multi-purpose units rated
// through the probe where real ones land, with their regression figures:
// water-to-water cooling and heating, condensation control, air-to-water
// heating at 7 and -7 degC air, combined cooling and heating.
#include <gtest/gtest.h>

#include <string>

#include "tests/heatpump_support.h"
#include "tests/strings_support.h"
#include "tests/support.h"

namespace {

using Prova::Resa;

Resa Valuta(const std::string& modello, const std::string& modo) {
    EXPECT_EQ(Prova::ValutaModello(modello, modo), "ok") << modello << " " << modo;
    EXPECT_TRUE(Prova::Registro().empty()) << modello << " " << modo;
    return Prova::Letta();
}

// Regression figures: the capacity of the mode (cooling capacity in
// cooling, heat in heating, kW), its efficiency (EER, COP or cooling plus
// heating over power), the evaporating and condensing temperatures.
struct Figure {
    const char* modello;
    double kW, efficienza, te, tc;
};

void Confronta(const Figure& f, double kW, double efficienza, const Resa& r) {
    EXPECT_NEAR(kW / 1000, f.kW, f.kW * 0.005);
    EXPECT_NEAR(efficienza, f.efficienza, f.efficienza * 0.005);
    EXPECT_NEAR(r.te, f.te, 0.15);
    EXPECT_NEAR(r.tc, f.tc, 0.2);
}

struct Fissa {
    Prova::CartellaTemporanea cartella;
    Fissa() { Prova::StringheDiProva(); }
};

}  // namespace

// Water-to-water units in cooling, evaporator 12/7 degC, condenser 30/35 degC:
// evaporating 2-5 degC, condensing 36-40 degC, EER 4.5-5.8.
TEST(HeatPumpTargets, WaterToWaterCooling) {
    const Figure figure[] = {
        {"QWA 25", 23.63, 4.81, 3.18, 38.91},   {"QWA 40", 40.60, 4.85, 3.33, 38.78},
        {"QWA 55", 57.17, 4.75, 3.02, 39.10},   {"QWA 70", 73.81, 5.27, 2.97, 36.93},
        {"QWA 25 H", 23.63, 4.81, 3.18, 38.91}, {"QWA 55 H", 57.17, 4.75, 3.02, 39.10},
        {"QWA 70 H", 72.59, 4.98, 3.02, 38.71}, {"QWP 25", 25.25, 4.72, 3.28, 39.54},
        {"QWP 55", 56.64, 4.62, 3.02, 39.88},
    };
    for (const auto& f : figure) {
        SCOPED_TRACE(f.modello);
        Fissa fissa;
        Prova::Acqua(12, 7, 30, 35);
        auto r = Valuta(f.modello, "Raffreddamento");
        EXPECT_GE(r.te, 2.0);
        EXPECT_LE(r.te, 5.0);
        EXPECT_GE(r.tc, 36.0);
        EXPECT_LE(r.tc, 40.0);
        EXPECT_GE(r.EER(), 4.5);
        EXPECT_LE(r.EER(), 5.8);
        EXPECT_NEAR(r.termica, r.frigo + 0.95 * r.assorbita, 0.05);
        Confronta(f, r.frigo, r.EER(), r);
    }
}

// Condenser water at 15/20 degC: the water-to-water units would condense
// near 25 degC; the family's condensation control (30 degC) holds Tc_calc
// at exactly 30, and the capacity is the compressors' at that point.
TEST(HeatPumpTargets, CondensationControl) {
    for (const char* modello : {"QWA 25", "QWA 40", "QWA 55", "QWA 70", "QWP 25"}) {
        SCOPED_TRACE(modello);
        Fissa fissa;
        Prova::Acqua(12, 7, 15, 20);
        auto controllata = Valuta(modello, "Raffreddamento");
        EXPECT_EQ(controllata.tc, 30.0);
        EXPECT_LT(StatoCiclo.Tc_sup, 30.0);  // the balance was found below
        // Warmer condenser water where the control no longer acts: less
        // capacity than at the held 30 degC.
        Prova::Acqua(12, 7, 25, 30);
        auto libera = Valuta(modello, "Raffreddamento");
        EXPECT_GT(libera.tc, 30.0);
        EXPECT_GT(controllata.frigo, libera.frigo);
    }
}

// Water-to-water heating, source 10/7 degC, user 40/45 degC: COP 4.0-4.8.
TEST(HeatPumpTargets, WaterToWaterHeating) {
    const Figure figure[] = {
        {"QWA 25 H", 26.15, 4.23, 3.41, 48.81}, {"QWA 55 H", 63.16, 4.21, 3.02, 48.63},
        {"QWA 70 H", 78.67, 4.31, 2.63, 48.27}, {"QWP 25", 28.29, 4.37, 2.95, 48.69},
        {"QWP 55", 64.12, 4.31, 3.02, 49.34},
    };
    for (const auto& f : figure) {
        SCOPED_TRACE(f.modello);
        Fissa fissa;
        Prova::Acqua(10, 7, 40, 45);
        auto r = Valuta(f.modello, "Riscaldamento");
        EXPECT_GE(r.COP(), 4.0);
        EXPECT_LE(r.COP(), 4.8);
        Confronta(f, r.termica, r.COP(), r);
    }
}

// Air-to-water heat pumps heating 40/45 degC water at 7 degC / 87 % air:
// evaporating -3 to +1 degC, condensing 46-50 degC, COP 3.0-3.8; at -7 degC
// air the COP falls to 2.2-2.8.
TEST(HeatPumpTargets, AirToWaterHeating) {
    struct Caso {
        Figure a7, aMeno7;
    } casi[] = {
        {{"QXA 20 H", 23.20, 3.49, -2.75, 48.75}, {"QXA 20 H", 16.83, 2.67, -14.88, 47.70}},
        {{"QXA 35 H", 39.33, 3.47, -3.00, 48.75}, {"QXA 35 H", 28.73, 2.67, -14.88, 47.70}},
        {{"QXA 50 H", 56.69, 3.49, -2.68, 48.75}, {"QXA 50 H", 41.27, 2.67, -14.66, 47.81}},
        {{"QXA 80 H", 91.15, 3.51, -2.50, 48.75}, {"QXA 80 H", 66.61, 2.70, -14.31, 47.81}},
        {{"QXA 110 H", 127.06, 3.55, -2.00, 48.75}, {"QXA 110 H", 91.92, 2.71, -14.17, 47.81}},
        {{"QXA 150 H", 171.60, 3.52, -2.35, 48.75}, {"QXA 150 H", 124.50, 2.69, -14.44, 47.81}},
        {{"QYA 35", 39.48, 3.48, -2.88, 48.69}, {"QYA 35", 28.68, 2.66, -14.95, 47.70}},
        {{"QYA 50", 56.69, 3.49, -2.68, 48.75}, {"QYA 50", 41.27, 2.67, -14.66, 47.81}},
        {{"QKV 20 H", 23.63, 3.33, -0.79, 49.22}, {"QKV 20 H", 16.59, 2.45, -13.34, 48.05}},
        {{"QKV 40 H", 45.71, 3.35, -1.04, 48.98}, {"QKV 40 H", 32.19, 2.48, -13.56, 47.81}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.a7.modello);
        Fissa fissa;
        Prova::AriaAcqua(7, 87, 40, 45);
        auto a7 = Valuta(c.a7.modello, "Riscaldamento");
        EXPECT_GE(a7.te, -3.0);
        EXPECT_LE(a7.te, 1.0);
        EXPECT_GE(a7.tc, 46.0);
        EXPECT_LE(a7.tc, 50.0);
        EXPECT_GE(a7.COP(), 3.0);
        EXPECT_LE(a7.COP(), 3.8);
        Confronta(c.a7, a7.termica, a7.COP(), a7);

        Prova::AriaAcqua(-7, 87, 40, 45);
        auto aMeno7 = Valuta(c.aMeno7.modello, "Riscaldamento");
        EXPECT_GE(aMeno7.COP(), 2.2);
        EXPECT_LE(aMeno7.COP(), 2.8);
        EXPECT_LT(aMeno7.termica, a7.termica);
        Confronta(c.aMeno7, aMeno7.termica, aMeno7.COP(), aMeno7);
    }
}

// Multi-purpose units cooling 12/7 degC water while heating 40/45 degC
// water: (cooling + heating) / power 7-8.5, in both combined modes.
TEST(HeatPumpTargets, CombinedCoolingAndHeating) {
    const Figure figure[] = {
        {"QWP 25", 22.53, 7.84, 3.61, 49.07},
        {"QWP 55", 50.66, 7.74, 3.41, 49.34},
        {"QYA 35", 35.85, 7.16, 3.22, 48.13},
        {"QYA 50", 51.33, 7.18, 3.25, 48.05},
    };
    for (const auto& f : figure) {
        SCOPED_TRACE(f.modello);
        Fissa fissa;
        Prova::Acqua(12, 7, 40, 45);
        auto r = Valuta(f.modello, "Raffreddamento_Riscaldamento");
        EXPECT_GE(r.Combinata(), 7.0);
        EXPECT_LE(r.Combinata(), 8.5);
        Confronta(f, r.frigo, r.Combinata(), r);
        auto acs = Valuta(f.modello, "Raffreddamento_ACS");
        EXPECT_EQ(acs.frigo, r.frigo);
        EXPECT_EQ(acs.termica, r.termica);
    }
}

// Hot water 45/50 degC: from a 10/7 degC water source ("PW") or from 7 degC
// outdoor air ("PA").
TEST(HeatPumpTargets, HotWater) {
    struct Caso {
        Figure f;
        bool aria;
    } casi[] = {
        {{"QWP 25", 27.58, 3.87, 3.45, 53.79}, false},
        {{"QWP 55", 62.14, 3.83, 3.21, 54.06}, false},
        {{"QYA 35", 38.77, 3.11, -2.53, 53.52}, true},
        {{"QYA 50", 55.67, 3.13, -2.35, 53.44}, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.f.modello);
        Fissa fissa;
        if (c.aria)
            Prova::AriaAcqua(7, 87, 45, 50);
        else
            Prova::Acqua(10, 7, 45, 50);
        auto r = Valuta(c.f.modello, "ACS");
        Confronta(c.f, r.termica, r.COP(), r);
    }
}
