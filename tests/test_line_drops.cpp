// Refrigerant-line pressure drops: the worked values, laminar and turbulent
// flow, the two tolerances and the end of the friction-factor search.
#include <gtest/gtest.h>

#include "common/LineaAspirazione.h"
#include "common/registry.h"
#include "components/linee.h"
#include "probe/probe.h"

namespace {

// Drop in MPa with the friction factor f: f L rho v^2 / (2 D) / 10^6.
double Darcy(double f, double D, double L, double v, double rho) {
    // With f 0.017, D 0.0221, L 5, v 10 and rho 30: 0.017·5·30·100 / 0.0442 / 10^6 = 0.005769 MPa,
    // the worked suction value.
    return f * L * rho * v * v / (2 * D) / 1e6;
}

struct Caso {
    double D, L, v, rho, mu;
    double fAspirazione, fMandata;  // friction factor each search ends with
    const char* perche;
};

// The factor of the search is a Single accumulated from 0.008 by 0.001.
float Dopo(int prove) {
    // Each step is rounded back to float, so Dopo(9) is the float the search actually holds, not
    // exactly 0.017.
    float f = 0.008f;
    for (int i = 0; i < prove; ++i) f = static_cast<float>(double(f) + 0.001);
    return f;
}

// Re = rho v D / mu with mu in millionths: 30·10·0.0221 / 12e-6 = 552 500 and 25·1.25·0.0625 /
// 976.5625e-6 = 2000. In the fourth case the suction search stops after one trial under its looser
// tolerance, while the discharge search runs to its last trial.
const Caso kCasi[] = {
    {0.0221, 5, 10, 30, 12, Dopo(9), Dopo(10), "Re 552 500: nine and ten trials (0.017 and 0.018)"},
    {0.01, 2, 0.05, 20, 12, 64 / 833.33333, 64 / 833.33333, "Re 833: laminar, f = 0.0768"},
    {0.0625, 1, 1.25, 25, 976.5625, 0.032, 0.032, "Re exactly 2000 is laminar"},
    {1.0, 1, 10, 50, 10, Dopo(1), Dopo(93), "one trial within 0.5; the tighter search runs out"},
    {2.0, 1, 30, 50, 10, Dopo(93), Dopo(93), "root below 0.008: 93 trials, f = 0.101"},
};

TEST(PerditeLinee, FrictionFactorOfTheSearch) {
    for (const Caso& c : kCasi) {
        Single dpA, dpM;
        Mod_main::PerditaCaricoAspirazione(c.D, c.L, c.v, c.rho, c.mu, dpA);
        Mod_main::PerditaCaricoMandata(c.D, c.L, c.v, c.rho, c.mu, dpM);
        // The expected drops use the inputs as rounded to Single, the same values the routines
        // receive.
        const double D = Single(c.D), v = Single(c.v), rho = Single(c.rho);
        // A relative tolerance of one millionth; the small absolute term keeps the bound above
        // zero when the drop is tiny.
        EXPECT_NEAR(dpA, Darcy(c.fAspirazione, D, c.L, v, rho), 1e-6 * dpA + 1e-15) << c.perche;
        EXPECT_NEAR(dpM, Darcy(c.fMandata, D, c.L, v, rho), 1e-6 * dpM + 1e-15) << c.perche;
    }
}

TEST(PerditeLinee, TheWorkedValues) {
    Single dp;
    Mod_main::PerditaCaricoAspirazione(0.0221, 5, 10, 30, 12, dp);
    EXPECT_NEAR(dp, 0.005769, 5e-7);
    Mod_main::PerditaCaricoMandata(0.0221, 5, 10, 30, 12, dp);
    EXPECT_NEAR(dp, 0.006109, 5e-7);
    Mod_main::PerditaCaricoAspirazione(0.01, 2, 0.05, 20, 12, dp);
    EXPECT_NEAR(dp, 3.84e-7, 1e-11);
}

// 976.5625 gives Re exactly 2000 and the laminar 64 / 2000 = 0.032. 976.0 gives Re just above
// 2000, and the search takes over.
TEST(PerditeLinee, TurbulentJustAbove2000) {
    // Just above 2000 the search takes over from 64 / Re (0.032): the
    // Colebrook factor of a smooth tube at Re 2000 is near 0.05.
    Single laminare, turbolento;
    Mod_main::PerditaCaricoMandata(0.0625, 1, 1.25, 25, 976.5625, laminare);
    Mod_main::PerditaCaricoMandata(0.0625, 1, 1.25, 25, 976.0, turbolento);
    EXPECT_NEAR(laminare, Darcy(0.032, 0.0625, 1, 1.25, 25), 1e-12);
    EXPECT_GT(turbolento, 1.3 * laminare);
}

// The grid covers laminar and turbulent flow, and both stopping tolerances, for each pair of
// inputs.
TEST(PerditeLinee, SuctionNeverUsesALargerFactorThanDischarge) {
    for (double D : {0.012, 0.0221, 0.035, 0.054, 0.2, 1.0})
        for (double v : {0.5, 3.0, 10.0, 25.0})
            for (double mu : {11.0, 14.0}) {
                Single a, m;
                Mod_main::PerditaCaricoAspirazione(D, 6, v, 35, mu, a);
                Mod_main::PerditaCaricoMandata(D, 6, v, 35, mu, m);
                EXPECT_LE(a, m) << D << " " << v << " " << mu;
            }
}

// Zero velocity gives a drop of 0. A zero diameter, density or viscosity raises a division by zero
// before the output is written.
TEST(PerditeLinee, NoFlowAndImpossibleLines) {
    Single dp = 99;
    Mod_main::PerditaCaricoAspirazione(0.0221, 5, 0, 30, 12, dp);
    EXPECT_EQ(dp, 0.0);
    const double impossibili[][5] = {{0, 5, 10, 30, 12}, {0.0221, 5, 10, 0, 12}, {0.0221, 5, 10, 30, 0}};
    for (auto& c : impossibili) {
        dp = 99;
        try {
            Mod_main::PerditaCaricoMandata(c[0], c[1], c[2], c[3], c[4], dp);
            ADD_FAILURE() << "no error for " << c[0] << " " << c[3] << " " << c[4];
        } catch (const Rt::Error& e) {
            EXPECT_EQ(e.Number, Rt::ErrDivisionByZero);
        }
        EXPECT_EQ(dp, 99.0);  // the output is left as it was
    }
}

// The inputs are set on the globals by name, and the call writes its result into
// LineaAspirazione.DP_asp, giving the same worked value.
TEST(PerditeLinee, ThroughTheProbe) {
    Stato::Azzera();
    Sonda::Sonda s;
    for (const char* c : {"set DatiMacchina.Diam_asp 0.0221", "set DatiMacchina.Lunghezza_asp 5",
                          "set LineaAspirazione.Velocita_asp 10", "set LineaAspirazione.Densita_asp 30",
                          "set LineaAspirazione.Viscosita_asp 12"})
        EXPECT_EQ(s.Esegui(c), "ok");
    EXPECT_EQ(
        s.Esegui("call Mod_main.PerditaCaricoAspirazione DatiMacchina.Diam_asp DatiMacchina.Lunghezza_asp "
                 "LineaAspirazione.Velocita_asp LineaAspirazione.Densita_asp "
                 "LineaAspirazione.Viscosita_asp LineaAspirazione.DP_asp"),
        "ok");
    EXPECT_NEAR(LineaAspirazione.DP_asp, 0.005769, 5e-7);
}

}  // namespace
