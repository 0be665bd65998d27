// Polynomial evaluation, decimal logarithm and value formatting.
#include <gtest/gtest.h>

#include "common/number_format.h"
#include "data/Mod_Math.h"

// The first element, whatever its index, is the highest power. {1, 2, 3} is x^2 + 2x + 3, so x = 2
// gives 4 + 4 + 3 = 11 and x = -0.5 gives 0.25 - 1 + 3 = 2.25.
TEST(ValutaPolinomio, CoefficientsFromHighestPowerAnyLowerBound) {
    VArray<double, 0, 2> da0;
    VArray<double, 1, 3> da1;
    double c[] = {1, 2, 3};
    for (int i = 0; i < 3; ++i) da0(i) = da1(i + 1) = c[i];
    struct {
        double x, atteso;
    } casi[] = {{1, 6}, {0, 3}, {-1, 2}, {2, 11}, {-0.5, 2.25}};
    for (auto& k : casi) {
        EXPECT_DOUBLE_EQ(Mod_Math::ValutaPolinomio(da0, k.x), k.atteso) << k.x;
        EXPECT_DOUBLE_EQ(Mod_Math::ValutaPolinomio(da1, k.x), k.atteso) << k.x;
    }
}

TEST(ValutaPolinomio, SingleElementAndQuartic) {
    VArray<double, 1, 1> uno;
    uno(1) = 4.5;
    for (double x : {0.0, -3.0, 1e6}) EXPECT_EQ(Mod_Math::ValutaPolinomio(uno, x), 4.5);
    // The test relies on the four unset coefficients starting at zero, so the result is 3^4 = 81.
    VArray<double, 0, 4> q;
    q(0) = 1;  // x^4
    EXPECT_DOUBLE_EQ(Mod_Math::ValutaPolinomio(q, 3.0), 81.0);
    EXPECT_EQ(Mod_Math::ValutaPolinomio(q, 0.0), 0.0);
}

TEST(ValutaPolinomio, OverflowRaises) {
    VArray<double, 0, 4> q;
    q(0) = 1;
    try {
        // (1e100)^4 exceeds the double range. The call raises Rt::Error number 6 instead of
        // returning infinity.
        Mod_Math::ValutaPolinomio(q, 1e100);
        FAIL();
    } catch (const Rt::Error& e) {
        EXPECT_EQ(e.Number, 6);
    }
}

TEST(Log10, ValuesAndInvalidArguments) {
    EXPECT_NEAR(Mod_main::Log10(1000), 3.0, 1e-15);
    EXPECT_EQ(Mod_main::Log10(1), 0.0);
    // Zero and negative arguments raise error 5.
    for (double bad : {0.0, -1.0}) {
        try {
            Mod_main::Log10(bad);
            FAIL();
        } catch (const Rt::Error& e) {
            EXPECT_EQ(e.Number, 5);
        }
    }
}

TEST(FormattaValore, TwoDecimalsBelowTenOneFromTen) {
    // Sets the point without a guard, so the expected texts use '.'.
    FormatoNumeri::ImpostaSeparatoreDecimale('.');
    struct {
        double v;
        const char* atteso;
    } casi[] = {{9.994, "9.99"}, {9.996, "10.00"}, {10, "10.0"}, {12.34, "12.3"}, {0.5, "0.50"},
                {-3, "-3.00"},   {0.125, "0.12"},  {0.375, "0.38"}, {1234.56, "1234.6"}, {-0.001, "0.00"}};
    for (auto& c : casi) EXPECT_EQ(Mod_Math::FormattaValore(c.v), c.atteso) << c.v;
    // An empty Variant formats as empty text.
    EXPECT_EQ(Mod_Math::FormattaValore(Variant()), "");
}

TEST(FormattaValore, RegionalDecimalSeparator) {
    FormatoNumeri::ImpostaSeparatoreDecimale(',');
    EXPECT_EQ(Mod_Math::FormattaValore(9.994), "9,99");
    EXPECT_EQ(Mod_Math::FormattaValore(12.34), "12,3");
    // Puts the point back for the tests that follow. EXPECT failures do not stop the test, so this
    // line always runs.
    FormatoNumeri::ImpostaSeparatoreDecimale('.');
}
