// The sample chillers rated through the probe where real ones land: the
// figures of every sample model at 12/7 degC water and 35 degC air (kept as
// regression figures), and the trends with water, air, glycol and supply
// frequency.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/chiller_support.h"
#include "tests/strings_support.h"
#include "tests/support.h"

namespace {

using Prova::Condizioni;
using Prova::Lette;
using Prova::Prestazioni;
using Prova::SelezioneChiller;

Prestazioni Valuta(const std::string& famiglia, const std::string& modello, const Condizioni& c = {},
                   double frequenza = 50) {
    SelezioneChiller(famiglia, c);
    SelezioneCorrente.FrequenzaLavoro = frequenza;
    EXPECT_EQ(Prova::Valuta(modello), "ok") << modello;
    return Lette();
}

struct Figure {
    const char* famiglia;
    const char* modello;
    double kW, eer, te, tc;
    bool vite;
};

// Regression figures of the sample models at 12/7 degC water, 35 degC air
// and 40 % humidity: cooling capacity, EER (capacity over the compressors'
// electrical input), evaporating and condensing temperature.
const Figure kFigure[] = {
    {"QXA", "QXA 20", 20.52, 3.326, 3.28, 49.84, false},
    {"QXA", "QXA 35", 35.49, 3.350, 3.75, 50.04, false},
    {"QXA", "QXA 50", 50.34, 3.370, 3.28, 49.45, false},
    {"QXA", "QXA 80", 80.55, 3.370, 3.28, 49.45, false},
    {"QXA", "QXA 110", 111.39, 3.414, 3.28, 49.06, false},
    {"QXA", "QXA 150", 151.27, 3.382, 3.28, 49.34, false},
    {"QXB", "QXB 95", 99.03, 3.434, 4.54, 51.60, false},
    {"QXAI", "QXAI 30", 30.76, 3.434, 3.15, 47.89, false},
    {"QXDCL", "QXDCL 20", 20.95, 3.498, 3.21, 48.28, false},
    {"QXDCL", "QXDCL 40", 41.04, 3.326, 3.28, 49.84, false},
    {"QXDCL", "QXDCL 65", 70.09, 3.286, 3.55, 50.43, false},
    {"QXV", "QXV 180", 181.81, 3.070, 3.72, 51.25, true},
    {"QXV", "QXV 350", 351.34, 3.020, 3.78, 51.80, true},
    {"QXV", "QXV 420", 413.73, 2.990, 3.10, 51.52, true},
};

}  // namespace

TEST(ChillerTargets, EverySampleModelAtNominalConditions) {
    for (const auto& f : kFigure) {
        SCOPED_TRACE(f.modello);
        Prova::CartellaTemporanea cartella;
        Prova::StringheDiProva();
        auto p = Valuta(f.famiglia, f.modello);
        // Where real units land: scroll units evaporate at 1-5 degC and
        // condense at 46-54 degC with an EER of 2.9-3.5; screw units at 2-5
        // and 48-55 degC with 2.8-3.3.
        if (f.vite) {
            EXPECT_GE(p.te, 2.0);
            EXPECT_LE(p.te, 5.0);
            EXPECT_GE(p.tc, 48.0);
            EXPECT_LE(p.tc, 55.0);
            EXPECT_GE(p.EER(), 2.8);
            EXPECT_LE(p.EER(), 3.3);
        } else {
            EXPECT_GE(p.te, 1.0);
            EXPECT_LE(p.te, 5.0);
            EXPECT_GE(p.tc, 46.0);
            EXPECT_LE(p.tc, 54.0);
            EXPECT_GE(p.EER(), 2.9);
            EXPECT_LE(p.EER(), 3.5);
        }
        EXPECT_NEAR(p.termica, p.frigo + 0.95 * p.assorbita, 0.05);
        // Well inside the budget of 100 inner steps.
        EXPECT_LE(p.passiInterni, 70);
        // The regression figures.
        EXPECT_NEAR(p.frigo / 1000, f.kW, f.kW * 0.005);
        EXPECT_NEAR(p.EER(), f.eer, f.eer * 0.005);
        EXPECT_NEAR(p.te, f.te, 0.15);
        EXPECT_NEAR(p.tc, f.tc, 0.2);
    }
}

// From 35 to 25 degC air the scroll units gain capacity and much more
// efficiency: the condensing temperature falls by nearly the air's 10 K.
TEST(ChillerTargets, ScrollUnitsAtLowerAirTemperature) {
    for (const char* modello : {"QXA 20", "QXA 35", "QXA 50", "QXA 80", "QXA 110", "QXA 150"}) {
        SCOPED_TRACE(modello);
        Prova::CartellaTemporanea cartella;
        auto a35 = Valuta("QXA", modello);
        Condizioni c;
        c.tsa = 25;
        auto a25 = Valuta("QXA", modello, c);
        const double capacita = a25.frigo / a35.frigo - 1, eer = a25.EER() / a35.EER() - 1;
        EXPECT_GE(capacita, 0.11);
        EXPECT_LE(capacita, 0.125);
        EXPECT_GE(eer, 0.34);
        EXPECT_LE(eer, 0.37);
        EXPECT_NEAR(a35.tc - a25.tc, 9.5, 0.3);
    }
}

// Capacity and EER rise with the leaving water temperature and fall with the
// air temperature; glycol lowers the capacity and raises the water drop.
TEST(ChillerTargets, Trends) {
    struct Caso {
        const char* famiglia;
        const char* modello;
    } casi[] = {{"QXA", "QXA 20"}, {"QXA", "QXA 150"}, {"QXDCL", "QXDCL 40"}, {"QXV", "QXV 350"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.modello);
        Prova::CartellaTemporanea cartella;
        Prestazioni prima{};
        for (double uscita : {5.0, 7.0, 9.0}) {
            Condizioni k;
            k.twOut = uscita;
            k.twIn = uscita + 5;
            auto p = Valuta(c.famiglia, c.modello, k);
            if (uscita > 5) {
                EXPECT_GT(p.frigo, prima.frigo) << uscita;
                EXPECT_GT(p.EER(), prima.EER()) << uscita;
            }
            prima = p;
        }
        // The screw units stop their condensing iteration at 40 degC, so
        // they are compared from 35 degC up.
        const std::vector<double> arie = std::string(c.famiglia) == "QXV"
                                             ? std::vector<double>{35, 38, 41}
                                             : std::vector<double>{25, 30, 35, 40};
        for (size_t i = 0; i < arie.size(); ++i) {
            Condizioni k;
            k.tsa = arie[i];
            auto p = Valuta(c.famiglia, c.modello, k);
            if (i > 0) {
                EXPECT_LT(p.frigo, prima.frigo) << arie[i];
                EXPECT_LT(p.EER(), prima.EER()) << arie[i];
            }
            prima = p;
        }
        for (double glicole : {0.0, 20.0, 30.0}) {
            Condizioni k;
            k.glic = glicole;
            auto p = Valuta(c.famiglia, c.modello, k);
            if (glicole > 0) {
                EXPECT_LT(p.frigo, prima.frigo) << glicole;
                EXPECT_GT(p.dp, prima.dp) << glicole;
                if (std::string(c.famiglia) != "QXV") {
                    EXPECT_GT(p.dpReale, prima.dpReale) << glicole;  // no uncorrected side for screw units
                }
            }
            prima = p;
        }
    }
}

// A variable-speed model follows its supply frequency, clamped to the
// compressor's range and written back.
TEST(ChillerTargets, VariableSpeedFollowsTheFrequency) {
    Prova::CartellaTemporanea cartella;
    struct Caso {
        double chiesta, usata;
    } casi[] = {{20, 30}, {30, 30}, {50, 50}, {70, 70}, {90, 90}, {100, 90}};
    Prestazioni prima{};
    double frequenza = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.chiesta);
        auto p = Valuta("QXAI", "QXAI 30", {}, c.chiesta);
        EXPECT_EQ(SelezioneCorrente.FrequenzaLavoro, c.usata);
        if (c.usata == 50) {
            EXPECT_NEAR(p.frigo / 1000, 30.76, 0.15);
        }
        if (c.usata > frequenza && frequenza > 0) {
            EXPECT_GT(p.frigo, prima.frigo);
            EXPECT_LT(p.EER(), prima.EER());  // faster is less efficient
        } else if (c.usata == frequenza) {
            EXPECT_EQ(p.frigo, prima.frigo);
        }
        prima = p;
        frequenza = c.usata;
    }
}
