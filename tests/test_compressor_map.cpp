// The compressor map: two-stage interpolation inside the map points, straight
// lines outside them, the current map.
#include <gtest/gtest.h>

#include "common/DatiCompressore.h"
#include "common/DatiCompressoreComuni.h"
#include "common/LavoroMappa.h"
#include "common/registry.h"
#include "data/compressore.h"
#include "probe/probe.h"
#include "tests/compressor_law.h"

namespace {

struct Punto {
    double te, tc;
    const char* dove;
};

// Relative agreement of a Single result with the law: the sums of the
// second stage are kept in single precision.
void Confronta(double ottenuto, double atteso, const Punto& p) {
    EXPECT_NEAR(ottenuto, atteso, 2e-5 * std::fabs(atteso) + 1e-3)
        << p.dove << " te " << p.te << " tc " << p.tc;
}

const Punto kPunti[] = {
    {5, 50, "inside"},
    {-3.3, 31.7, "inside"},
    {12.25, 60.5, "inside"},
    {7.5, 40, "on an inner map point"},
    {-10, 45, "te on the first point"},
    {15, 45, "te on the last point"},
    {5, 25, "tc on the first point"},
    {5, 65, "tc on the last point"},
    {-10, 25, "corner"},
    {15, 65, "corner"},
    {-15, 45, "te below the map"},
    {20, 45, "te above the map"},
    {5, 20, "tc below the map"},
    {5, 70, "tc above the map"},
    {-20, 15, "both below"},
    {22, 72, "both above"},
    {-14, 68, "te below, tc above"},
};

void PrintTo(const Punto& p, std::ostream* os) {
    *os << "Te " << p.te << " Tc " << p.tc << " " << p.dove;
}

class MappaCompressore : public ::testing::TestWithParam<Punto> {
  protected:
    void SetUp() override {
        Stato::Azzera();
        Prova::CaricaMappa(Compressore1);
    }
};

TEST_P(MappaCompressore, FollowsTheLawInsideAndStraightLinesOutside) {
    const Punto& p = GetParam();
    auto& c = Compressore1;
    Confronta(Mod_main::InterpolaMappa(c.PtFr, c.PolInt, p.tc, p.te),
              Prova::AttesoMappa(Prova::kCapacita, p.te, p.tc), p);
    Confronta(Mod_main::InterpolaMappa(c.PtAs, c.PolInt, p.tc, p.te),
              Prova::AttesoMappa(Prova::kPotenza, p.te, p.tc), p);
    Single corrente;
    Mod_main::CalcolaCorrenteCompressore(p.tc, p.te, corrente, c.CrAs, c.PolInt);
    Confronta(corrente, Prova::AttesoMappa(Prova::kCorrente, p.te, p.tc), p);
}

INSTANTIATE_TEST_SUITE_P(Punti, MappaCompressore, ::testing::ValuesIn(kPunti),
                         [](const ::testing::TestParamInfo<Punto>& i) {
                             return "P" + std::to_string(i.index);
                         });

TEST(MappaCompressore, OutsideTheMapIsLinear) {
    Stato::Azzera();
    Prova::CaricaMappa(Compressore1);
    auto& c = Compressore1;
    auto q = [&](double te, double tc) { return double(Mod_main::InterpolaMappa(c.PtFr, c.PolInt, tc, te)); };
    // Equal steps beyond the last points give equal differences.
    EXPECT_NEAR(q(16, 45) - q(15, 45), q(17, 45) - q(16, 45), 0.2);
    EXPECT_NEAR(q(5, 66) - q(5, 65), q(5, 67) - q(5, 66), 0.2);
    EXPECT_NEAR(q(-12, 45) - q(-11, 45), q(-11, 45) - q(-10, 45), 0.2);
    EXPECT_NEAR(q(5, 23) - q(5, 24), q(5, 24) - q(5, 25), 0.2);
}

TEST(MappaCompressore, TakesTheTemperaturesAsSingles) {
    Stato::Azzera();
    Prova::CaricaMappa(Compressore1);
    auto& c = Compressore1;
    // A Double just above the last evaporating point rounds onto it as a
    // Single, so the result is that of the point itself.
    const double te = 15.0 + 1e-9;
    EXPECT_EQ(Mod_main::InterpolaMappa(c.PtFr, c.PolInt, 45.0, te).Value(),
              Mod_main::InterpolaMappa(c.PtFr, c.PolInt, 45.0, 15.0).Value());
}

TEST(MappaCompressore, LeavesItsWorkingValues) {
    Stato::Azzera();
    Prova::CaricaMappa(Compressore1);
    auto& c = Compressore1;
    Mod_main::InterpolaMappa(c.PtFr, c.PolInt, 50.0, -12.0);
    // Below the map in te: the end values are those of the first two points.
    for (int j = 1; j <= 4; ++j) {
        EXPECT_NEAR(LavoroMappa.EstremoA(j), Prova::kCapacita(-10, Prova::kPuntiTC[j]), 1e-6);
        EXPECT_NEAR(LavoroMappa.EstremoB(j), Prova::kCapacita(0, Prova::kPuntiTC[j]), 1e-6);
    }
    // W holds the cubic in tc from the third power down: W(4) is its value at 0.
    const auto& law = Prova::kCapacita;
    EXPECT_NEAR(LavoroMappa.CoeffW(4), law(-10, 0) - 0.2 * (law(0, 0) - law(-10, 0)), 1.0);
}

}  // namespace

TEST(MappaCompressore, ThroughTheProbe) {
    Stato::Azzera();
    Prova::CaricaMappa(Compressore1);
    Sonda::Sonda s;
    EXPECT_EQ(s.Esegui("call Mod_main.CalcolaCorrenteCompressore 50 5 RisultatiUnita.Corrente_compr "
                       "\"Compressore1.CrAs\" \"Compressore1.PolInt\""),
              "ok");
    EXPECT_NEAR(std::stod(s.Esegui("get RisultatiUnita.Corrente_compr")), Prova::kCorrente(5, 50), 1e-3);
    EXPECT_NEAR(std::stod(s.Esegui(
                    "call Mod_main.InterpolaMappa \"Compressore1.PtFr\" \"Compressore1.PolInt\" 50 5")),
                Prova::kCapacita(5, 50), 1.0);
    EXPECT_EQ(s.Esegui("call Mod_main.InterpolaMappa \"Compressore3.PtFr\" \"Compressore1.PolInt\" 50 5"),
              "error: a compressor matrix is expected, as \"Compressore1.PtFr\"");
}
