// Water, water-glycol and moist-air properties.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/CondizioniCalcolo.h"
#include "common/ProprietaAcquaGlicole.h"
#include "data/connessioni.h"
#include "data/error_log.h"
#include "data/properties.h"
#include "probe/probe.h"
#include "tests/support.h"

namespace {

// W is a reference to the shared ProprietaAcquaGlicole state. The water and glycol calls take
// their temperature from W.Tw_media and write their results back into W, so a test must set
// Tw_media before each call.
auto& W = ProprietaAcquaGlicole;

// a within the last digit of b as the reference values give it.
::testing::AssertionResult Circa(double a, double b, double tolleranza) {
    // The bound is inclusive. For example, Circa(998.254, 998.25, 0.005) passes because 0.004 <=
    // 0.005, and a failure reports all three numbers.
    if (std::abs(a - b) <= tolleranza) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " is not " << b << " +/- " << tolleranza;
}

using Prova::Log;

// CalcolaPsicrometria fills every member by reference from the dry bulb T. UR goes in as the
// caller's percentage and comes back rewritten as a fraction.
struct Psicrometria {
    Single Tbu, Trug, X, H, UR, Pv, Cp, VolSpecifico, VolMiscela;
    Psicrometria(double T, double ur) : UR(ur) {
        Mod_main::CalcolaPsicrometria(T, Tbu, Trug, X, H, UR, Pv, Cp, VolSpecifico, VolMiscela);
    }
};

// The members start at -1, so any property that ProprietaAria leaves unwritten shows up as -1
// instead of passing by chance.
struct Aria {
    Single Densita = -1, Cp = -1, Conducibilita = -1, Viscosita = -1;
    Aria(double T, double ur) { Mod_main::ProprietaAria(T, ur, Densita, Cp, Conducibilita, Viscosita); }
};

}  // namespace

// ---------------------------------------------------------------- water

TEST(WaterAndGlycol, PureWater) {
    Prova::CartellaTemporanea cartella(false);
    struct Caso {
        double t, rho, cp, k, mu;
    };
    // The 20 and 7 degC rows are checked to the last digit given. The 40 degC handbook row gets
    // the wider tolerances chosen by c.t == 40 below.
    for (const Caso& c : {Caso{20, 998.25, 4182.0, 0.5996, 1.0013e-3}, Caso{7, 999.90, 4198.0, 0.5763, 1.4299e-3},
                          Caso{40, 992.2, 4178.0, 0.631, 0.653e-3}}) {  // handbook values at 40 degC
        W.Tw_media = c.t;
        Mod_main::ProprietaAcqua();
        // At 40 degC a density from 991.7 to 992.7 passes. At 20 degC it must lie within 0.005 of
        // 998.25.
        EXPECT_TRUE(Circa(W.Rho_acqua, c.rho, c.t == 40 ? 0.5 : 0.005)) << c.t;
        EXPECT_TRUE(Circa(W.Cp_acqua, c.cp, c.t == 40 ? 5 : 0.05)) << c.t;
        EXPECT_TRUE(Circa(W.K_acqua, c.k, c.t == 40 ? 0.003 : 0.00005)) << c.t;
        EXPECT_TRUE(Circa(W.Mu_acqua, c.mu, c.t == 40 ? 0.005e-3 : 0.00005e-3)) << c.t;
    }
    // Water is densest near 4 degC.
    auto rho = [](double t) {
        // The lambda changes the shared W, so the checks below leave W at 8 degC.
        W.Tw_media = t;
        Mod_main::ProprietaAcqua();
        return double(W.Rho_acqua);
    };
    // Both neighbours, at 0 and 8 degC, must come out lighter than 4 degC.
    EXPECT_GT(rho(4), rho(0));
    EXPECT_GT(rho(4), rho(8));
}

TEST(WaterAndGlycol, GlycolMixture) {
    Prova::CartellaTemporanea cartella(false);
    // Every ProprietaGlicole call in this test, including the loop below, works at this 20 degC.
    W.Tw_media = 20;
    Single perc = 30;
    // perc is passed as a Single variable rather than a literal, so the call could write through
    // it. The next line checks that it does not.
    Mod_main::ProprietaGlicole(perc);
    EXPECT_EQ(perc, 30.0);  // the caller's percentage is not touched
    EXPECT_TRUE(Circa(W.Rho_acqua, 1043.61, 0.005));
    EXPECT_TRUE(Circa(W.Cp_acqua, 3639.6, 0.05));
    EXPECT_TRUE(Circa(W.K_acqua, 0.4583, 0.00005));
    EXPECT_TRUE(Circa(W.Mu_acqua, 2.328e-3, 0.0005e-3));
    // The glycol set is its own correlation: at 0 % it does not meet pure water.
    Mod_main::ProprietaGlicole(0);
    // 4172.5 is not the 4182.0 that ProprietaAcqua gives at 20 degC.
    EXPECT_TRUE(Circa(W.Cp_acqua, 4172.5, 0.05));
    // More glycol: denser, more viscous, lower specific heat and conductivity.
    Single rho = 0, mu = 0, cp = 1e9, k = 1e9;
    for (double g : {10, 20, 30, 40, 50}) {
        Mod_main::ProprietaGlicole(g);
        EXPECT_GT(W.Rho_acqua, rho);
        EXPECT_GT(W.Mu_acqua, mu);
        EXPECT_LT(W.Cp_acqua, cp);
        EXPECT_LT(W.K_acqua, k);
        rho = W.Rho_acqua, mu = W.Mu_acqua, cp = W.Cp_acqua, k = W.K_acqua;
    }
}

// ---------------------------------------------------- saturation, dew point

TEST(MoistAir, SaturationPressure) {
    struct Caso {
        double t, mmHg, tolleranza;
    };
    // Results are in mmHg. The ice branch at -0.001 gives 4.583, above the 4.581 at 0, so the two
    // branches do not meet exactly at 0. At 100 degC the tolerance of 1e-9 demands exactly 760.
    for (const Caso& c : {Caso{20, 17.53, 0.005}, Caso{10, 9.205, 0.0005}, Caso{0, 4.581, 0.0005},
                          Caso{-0.001, 4.583, 0.0005},  // over ice, just below the triple point
                          Caso{-10, 1.949, 0.0005}, Caso{100, 760.0, 1e-9},  // the steam point
                          Caso{30, 31.8, 0.05}, Caso{-20, 0.7745, 0.002}})   // handbook values
        EXPECT_TRUE(Circa(Mod_main::PressioneSaturazione(c.t), c.mmHg, c.tolleranza)) << c.t;
}

TEST(MoistAir, DewPointAndSaturatedEnthalpy) {
    // The round trip is not exact: the dew point of the 20 degC saturation pressure comes back as
    // 19.98.
    EXPECT_TRUE(Circa(Mod_main::TemperaturaRugiada(Mod_main::PressioneSaturazione(20)), 19.98, 0.005));
    EXPECT_TRUE(Circa(Mod_main::TemperaturaRugiada(Mod_main::PressioneSaturazione(-10)), -10.00, 0.005));
    // Exactly 4.54066 mmHg takes the polynomial of the ice side.
    const double L = Single(std::log(4.54066));
    EXPECT_DOUBLE_EQ(Mod_main::TemperaturaRugiada(4.54066), 0.4959 * L * L + 10.6098 * L - 17.298);
    // The second argument is the total pressure in mmHg. The result is in J/kg.
    EXPECT_TRUE(Circa(Mod_main::EntalpiaSatura(20, 760), 57248, 0.5));
    // The inverse started at the answer needs one step and returns it exactly.
    EXPECT_EQ(Mod_main::TemperaturaDaEntalpia(Mod_main::EntalpiaSatura(20, 760), 20), 20.0);
    // Elsewhere it stops within 10 J/kg of the enthalpy sought.
    for (double t : {-15.0, 5.0, 32.5, 60.0}) {
        const double h = Mod_main::EntalpiaSatura(t, 760);
        // The search starts 8 K above the answer, so it has to move to converge.
        const Single trovata = Mod_main::TemperaturaDaEntalpia(h, t + 8);
        EXPECT_LE(std::abs(Mod_main::EntalpiaSatura(trovata, 760) - h), 10) << t;
        EXPECT_TRUE(Circa(trovata, t, 0.01)) << t;
    }
}

// Error 11 is division by zero and error 5 is an invalid procedure call, as the probe's reply text
// shows. At 100 degC the saturation pressure equals the whole 760 mmHg.
TEST(MoistAir, RunTimeErrorsOfTheFormulas) {
    struct Caso {
        const char* nome;
        double (*f)();
        int errore;
    };
    for (const Caso& c : {Caso{"absolute zero", [] { return Mod_main::PressioneSaturazione(-273.16); }, 11},
                          Caso{"below absolute zero", [] { return Mod_main::PressioneSaturazione(-300); }, 5},
                          Caso{"dew point of 0 mmHg", [] { return Mod_main::TemperaturaRugiada(0); }, 5},
                          Caso{"760 mmHg of vapour", [] { return Mod_main::EntalpiaSatura(100, 760); }, 11}}) {
        try {
            c.f();
            // This is reached only when no error was raised. An exception of another type escapes
            // the loop.
            ADD_FAILURE() << c.nome << ": no error";
        } catch (const Rt::Error& e) {
            EXPECT_EQ(e.Number, c.errore) << c.nome;
        }
    }
}

TEST(MoistAir, SecantSearchStopsAndReports) {
    // Close to 100 degC the saturated enthalpy rises so steeply that a
    // single-precision temperature cannot come within 10 J/kg.
    struct Caso {
        double h, inizio;
        const char* dettaglio;
        double atteso;
    };
    // For the third case the search cannot move, and the start value of 1e9 is what it returns.
    for (const Caso& c : {Caso{7.8e6, 99, "stopped after 100 steps", 94.6158},
                          Caso{8e6, 95, "stopped on equal errors", 94.7374},
                          Caso{0, 1e9, "stopped on equal errors", 1e9}}) {  // both guesses round to one Single
        Prova::CartellaTemporanea cartella(false);
        const Single t = Mod_main::TemperaturaDaEntalpia(c.h, c.inizio);
        // The tolerance is relative: about 0.0095 K near 94.6 degC and 1e5 for the 1e9 case.
        EXPECT_TRUE(Circa(t, c.atteso, 1e-4 * std::abs(c.atteso))) << c.h;
        auto log = Log();
        ASSERT_EQ(log.size(), 1u) << c.h;
        EXPECT_EQ(log[0].funzione, "TemperaturaDaEntalpia");
        EXPECT_EQ(log[0].codice, "006");
        EXPECT_NE(log[0].descrizione.find(c.dettaglio), std::string::npos) << log[0].descrizione;
    }
}

// ------------------------------------------------------ psychrometrics

TEST(MoistAir, PsychrometricState) {
    Prova::CartellaTemporanea cartella(false);
    Psicrometria p(20, 50);
    EXPECT_EQ(p.UR, 0.5);  // the caller's humidity becomes a fraction
    // This is half the saturation pressure at 20 degC: 0.5 x 17.53 = 8.765 mmHg.
    EXPECT_TRUE(Circa(p.Pv, 8.766, 0.0005));
    EXPECT_TRUE(Circa(p.Trug, 9.25, 0.005));
    EXPECT_TRUE(Circa(p.X, 0.007257, 0.0000005));
    EXPECT_TRUE(Circa(p.H, 38456, 0.5));
    EXPECT_TRUE(Circa(p.Cp, 1018.8, 0.05));
    EXPECT_TRUE(Circa(p.Tbu, 13.74, 0.005));
    EXPECT_TRUE(Circa(p.VolSpecifico, 0.8410, 0.00005));
    EXPECT_TRUE(Circa(p.VolMiscela, 0.8349, 0.00005));
    // Chart values at 35 degC and 40 %: wet bulb about 24 degC, 14.1 g/kg.
    Psicrometria q(35, 40);
    EXPECT_TRUE(Circa(q.Tbu, 24.0, 0.3));
    EXPECT_TRUE(Circa(q.X, 0.0141, 0.0003));
    // Neither state writes a row to the error log.
    EXPECT_TRUE(Log().empty());
}

TEST(MoistAir, SaturatedAir) {
    Prova::CartellaTemporanea cartella(false);
    for (double t : {-10.0, 20.0, 35.0}) {
        Psicrometria p(t, 100);
        // The comparison is exact, with no tolerance.
        EXPECT_EQ(p.Tbu, t);  // the wet bulb of saturated air is its dry bulb
        // Vapour pressure and humidity ratio are those of saturation.
        const Single ps = Mod_main::PressioneSaturazione(t);
        EXPECT_EQ(p.Pv, ps) << t;
        // At 20 degC this gives 0.62198 x 17.53 / 742.47 = 0.014685.
        EXPECT_TRUE(Circa(p.X, 0.62198 * ps / (760 - ps), 1e-6 * p.X)) << t;
        // The dew point inverse is only approximate (19.98 at 20 degC), hence the 0.03 K.
        EXPECT_TRUE(Circa(p.Trug, t, 0.03)) << t;
    }
}

TEST(MoistAir, DryAirIsComputedAsVeryDryAir) {
    Prova::CartellaTemporanea cartella(false);
    Psicrometria p(20, 0);
    EXPECT_EQ(p.UR, 0.0);
    // Zero humidity is rated as 0.1 %: at 20 degC, 0.001 x 17.53 = 0.01753 mmHg.
    EXPECT_TRUE(Circa(p.Pv, 0.001 * Mod_main::PressioneSaturazione(20), 1e-7));
    // 0.62198 x 0.01753 / 759.98 is about 1.4e-5, under the 2e-5 bound.
    EXPECT_LT(p.X, 2e-5);
    EXPECT_TRUE(Circa(p.Tbu, 5.8, 0.3));  // wet bulb of dry air at 20 degC
    EXPECT_LT(p.Trug, -40);
    EXPECT_TRUE(Circa(p.VolSpecifico, 0.8313, 0.0005));
    EXPECT_TRUE(Log().empty());
}

// -------------------------------------------------------- air properties

TEST(MoistAir, AirProperties) {
    struct Caso {
        double t, ur, densita, cp, k, mu;
    };
    for (const Caso& c : {Caso{20, 50, 1.1995, 1006.91, 0.02594, 1.7965e-5}}) {
        Aria a(c.t, c.ur);
        EXPECT_TRUE(Circa(a.Densita, c.densita, 0.00005));
        EXPECT_TRUE(Circa(a.Cp, c.cp, 0.005));
        EXPECT_TRUE(Circa(a.Conducibilita, c.k, 0.000005));
        EXPECT_TRUE(Circa(a.Viscosita, c.mu, 0.00005e-5));
    }
    EXPECT_TRUE(Circa(Aria(35, 40).Densita, 1.1365, 0.00005));
    // 0 % is again rated as 0.1 %, so the density is only close to dry air's, hence the looser
    // 0.0005.
    EXPECT_TRUE(Circa(Aria(0, 0).Densita, 1.2930, 0.0005));  // dry air at 0 degC, 1 atm
    EXPECT_LT(Aria(30, 90).Densita, Aria(30, 10).Densita);     // moist air is lighter
}

TEST(MoistAir, AirPropertiesOutsideTheRangeTakeTheNearerEnd) {
    struct Caso {
        double t, estremo;
    };
    // Temperatures above 75 degC give the 75 degC values and those below -30 degC give the -30
    // degC values, compared exactly.
    for (const Caso& c : {Caso{80, 75}, Caso{200, 75}, Caso{-35, -30}, Caso{-40, -30}, Caso{-60, -30}}) {
        Aria fuori(c.t, 50), estremo(c.estremo, 50);
        EXPECT_EQ(fuori.Densita, estremo.Densita) << c.t;
        EXPECT_EQ(fuori.Cp, estremo.Cp) << c.t;
        EXPECT_EQ(fuori.Conducibilita, estremo.Conducibilita) << c.t;
        EXPECT_EQ(fuori.Viscosita, estremo.Viscosita) << c.t;
        // Even at 200 degC the clamped density stays a plausible value above 0.9.
        EXPECT_GT(fuori.Densita, 0.9) << c.t;
    }
}

// ---------------------------------------------------------------- probe

TEST(PropertiesProbe, CallsWithMembers) {
    Prova::CartellaTemporanea cartella;
    Sonda::Sonda s;
    // Members named as arguments are written back and literal zeros are discarded. Ur_cn becomes
    // 0.5, and Tsa_ev receives the 13.74 wet bulb of PsychrometricState. ProprietaAria writes its
    // density into Rho_acqua, matching the 1.1995 of AirProperties. The inverse started at the
    // exact enthalpy answers 20.
    Prova::Esegui(
        s,
        {{"set ProprietaAcquaGlicole.Tw_media 20", "ok"},
         {"call Mod_main.ProprietaAcqua", "ok"},
         {"get ProprietaAcquaGlicole.Cp_acqua", "4182"},
         {"call Mod_main.ProprietaGlicole 30", "ok"},
         {"get ProprietaAcquaGlicole.Rho_acqua", "1043.60864"},
         {"call Mod_main.PressioneSaturazione 100", "760"},
         {"call Mod_main.EntalpiaSatura 20 760", "57247.865213446101"},
         {"call Mod_main.TemperaturaDaEntalpia 57247.865213446101 20", "20"},
         {"call Mod_main.TemperaturaRugiada 0", "error: 5 Invalid procedure call or argument"},
         {"set CondizioniCalcolo.Tsa_cn 20", "ok"},
         {"set CondizioniCalcolo.Ur_cn 50", "ok"},
         {"call Mod_main.CalcolaPsicrometria CondizioniCalcolo.Tsa_cn CondizioniCalcolo.Tsa_ev 0 0 0 "
          "CondizioniCalcolo.Ur_cn 0 0 0 0",
          "ok"},
         {"get CondizioniCalcolo.Ur_cn", "0.5"},
         {"get CondizioniCalcolo.Tsa_ev", "13.7394934"},
         {"call Mod_main.ProprietaAria 20 50 ProprietaAcquaGlicole.Rho_acqua ProprietaAcquaGlicole.Cp_acqua "
          "ProprietaAcquaGlicole.K_acqua ProprietaAcquaGlicole.Mu_acqua",
          "ok"},
         {"get ProprietaAcquaGlicole.Rho_acqua", "1.19953024"}});
}
