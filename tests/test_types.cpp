// Single precision storage, checked arithmetic and bounded arrays.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "common/types.h"
#include "common/varray.h"

TEST(Single, ArithmeticInDoubleRoundedOnlyWhenStored) {
    // a*b*c of three Singles runs in double and is rounded once when stored;
    // float arithmetic would round after each product. Over a grid of values
    // the two must disagree somewhere, and the Single must always match the
    // double computation.
    int differenze = 0;
    for (int i = 1; i <= 200; ++i) {
        Single a = 1.0 + i * 0.0137;
        Single b = 3.0 - i * 0.0071;
        Single c = 0.7 + i * 0.0213;
        Single p = a * b * c;
        double d = double(a.Value()) * double(b.Value()) * double(c.Value());
        EXPECT_EQ(p.Value(), static_cast<float>(d));
        float f = a.Value() * b.Value();
        f = f * c.Value();
        if (f != p.Value()) ++differenze;
    }
    EXPECT_GT(differenze, 0);
}

TEST(Single, ReadsAsDoubleOfStoredValue) {
    Single s = 0.1;
    EXPECT_EQ(static_cast<double>(s), static_cast<double>(0.1f));
    EXPECT_NE(static_cast<double>(s), 0.1);
    s += 0.2;
    EXPECT_EQ(s.Value(), static_cast<float>(static_cast<double>(0.1f) + 0.2));
}

TEST(Single, OverflowAndNaNRaiseOverflow) {
    Single s;
    for (double bad : {1e39, -1e39, double(INFINITY), double(NAN)}) {
        try {
            s = bad;
            FAIL() << bad;
        } catch (const Rt::Error& e) {
            EXPECT_EQ(e.Number, 6);
            EXPECT_EQ(e.Description, "Overflow");
        }
    }
    EXPECT_EQ(s.Value(), 0.0f);  // the failed assignment stored nothing
    s = double(FLT_MAX);
    EXPECT_EQ(s.Value(), FLT_MAX);
}

TEST(Single, DivisionByZeroInCompoundAssignment) {
    Single s = 3;
    EXPECT_THROW(s /= 0.0, Rt::Error);
}

struct CasoAritmetica {
    const char* nome;
    double (*f)();
    int errore;  // 0: no error
};

TEST(CheckedArithmetic, RaisesDivisionByZeroOverflowAndInvalidArgument) {
    const CasoAritmetica casi[] = {
        {"div by zero", [] { return Rt::Div(1, 0); }, 11},
        {"zero by zero", [] { return Rt::Div(0, 0); }, 11},
        {"div ok", [] { return Rt::Div(1, 4); }, 0},
        {"div overflow", [] { return Rt::Div(1e308, 1e-10); }, 6},
        {"log zero", [] { return Rt::Log(0); }, 5},
        {"log negative", [] { return Rt::Log(-1); }, 5},
        {"log ok", [] { return Rt::Log(1); }, 0},
        {"sqr negative", [] { return Rt::Sqr(-1e-9); }, 5},
        {"sqr zero", [] { return Rt::Sqr(0); }, 0},
        {"exp overflow", [] { return Rt::Exp(1000); }, 6},
        {"pow negative base fractional", [] { return Rt::Pow(-8, 1.0 / 3); }, 5},
        {"pow negative base integer", [] { return Rt::Pow(-2, 3); }, 0},
        {"pow zero negative", [] { return Rt::Pow(0, -1); }, 5},
        {"pow overflow", [] { return Rt::Pow(10, 400); }, 6},
        {"finite nan", [] { return Rt::Finite(NAN); }, 6},
        // An infinite or NaN operand overflows, whatever the result would be.
        {"log infinity", [] { return Rt::Log(INFINITY); }, 6},
        {"log nan", [] { return Rt::Log(NAN); }, 6},
        {"sqr infinity", [] { return Rt::Sqr(INFINITY); }, 6},
        {"sqr nan", [] { return Rt::Sqr(NAN); }, 6},
        {"exp minus infinity", [] { return Rt::Exp(-INFINITY); }, 6},
        {"div by infinity", [] { return Rt::Div(1, INFINITY); }, 6},
        {"div of nan", [] { return Rt::Div(NAN, 2); }, 6},
        {"pow infinite exponent", [] { return Rt::Pow(0.5, INFINITY); }, 6},
        {"pow infinite base", [] { return Rt::Pow(-INFINITY, -1); }, 6},
        {"clng ok", [] { return double(Rt::CLng(2.5)); }, 0},
        {"clng nan", [] { return double(Rt::CLng(NAN)); }, 6},
        {"clng infinity", [] { return double(Rt::CLng(-INFINITY)); }, 6},
        {"clng beyond long", [] { return double(Rt::CLng(2147483648.0)); }, 6},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        if (c.errore == 0) {
            EXPECT_TRUE(std::isfinite(c.f()));
        } else {
            try {
                c.f();
                ADD_FAILURE() << "no error";
            } catch (const Rt::Error& e) {
                EXPECT_EQ(e.Number, c.errore);
                EXPECT_EQ(e.Description, Rt::ErrorText(c.errore));
            }
        }
    }
    EXPECT_EQ(Rt::Pow(-2, 3), -8);
    EXPECT_EQ(Rt::CLng(2.5), 2);  // halves to even
    EXPECT_EQ(Rt::CLng(-3.5), -4);
}

// The whole powers give the general power operation's value bit for bit, and
// its errors: over floats and doubles of every range the engine meets (and
// far beyond), the values near rounding midpoints that take the general
// operation, exact powers, powers of two, and the ends of the range.
TEST(CheckedArithmetic, WholePowersAreThePowerOperationsValues) {
    auto bit = [](double v) {
        std::uint64_t b;
        std::memcpy(&b, &v, sizeof b);
        return b;
    };
    std::mt19937_64 g(20240613);
    std::uniform_real_distribution<double> temperatura(-60.0, 160.0), ampio(-1e60, 1e60);
    std::uniform_int_distribution<int> esponente2(-300, 300);
    std::vector<double> valori = {0.0,  -0.0,    1.0,       -1.0,      2.0,     0.5,     -0.25,   3.0,
                                  7.0,  12.5,    1e-300,    -1e-300,   1e100,   -1e100,  1e61,    1e77,
                                  1e150, -1e150, 1.5e102,   5.6e102,   -6e102,  1e154,   DBL_MIN, DBL_MAX,
                                  0.1,  -273.15, 4.9e-324,  3.4e38,    -3.4e38, 1.0 / 3};
    for (int i = 0; i < 200000; ++i) {
        valori.push_back(temperatura(g));
        valori.push_back(static_cast<float>(temperatura(g)));  // the Singles of the engine
        valori.push_back(std::ldexp(temperatura(g), esponente2(g)));
        valori.push_back(ampio(g));
    }
    int fatti = 0;
    for (double x : valori)
        for (int n = 2; n <= 5; ++n) {
            double atteso = 0, ottenuto = 0;
            int erroreAtteso = 0, erroreOttenuto = 0;
            try {
                atteso = Rt::Pow(x, n);
            } catch (const Rt::Error& e) {
                erroreAtteso = e.Number;
            }
            try {
                ottenuto = Rt::PowInt(x, n);
            } catch (const Rt::Error& e) {
                erroreOttenuto = e.Number;
            }
            ASSERT_EQ(erroreOttenuto, erroreAtteso) << x << "^" << n;
            ASSERT_EQ(bit(ottenuto), bit(atteso)) << std::hexfloat << x << "^" << n;
            ++fatti;
        }
    EXPECT_EQ(fatti, 4 * 800030);
    // Not finite: the errors of the power operation; other exponents are its own.
    for (double x : {double(INFINITY), -double(INFINITY), double(NAN)}) EXPECT_THROW(Rt::PowInt(x, 2), Rt::Error);
    EXPECT_EQ(Rt::PowInt(3, 7), Rt::Pow(3, 7));
    EXPECT_EQ(Rt::PowInt(2, -2), 0.25);
}

TEST(CheckedArithmetic, ApplicationErrorText) {
    EXPECT_EQ(Rt::ApplicationErrorText("MyMsgBox", "CHILLER", 11, "Division by zero"),
              "APPLICATION: MyMsgBox --- Function: CHILLER --- Error: (11--Division by zero)");
}

TEST(VArray, BoundsAsDeclared) {
    VArray<double, 1, 3> a;
    a(1) = 1;
    a(3) = 3;
    EXPECT_EQ(a.Data[0], 1);
    EXPECT_EQ(a.Data[2], 3);
    EXPECT_THROW(a(0), Rt::Error);
    EXPECT_THROW(a(4), Rt::Error);
    VArray2<int, 0, 4, 1, 2> m;
    m(4, 2) = 7;
    EXPECT_EQ(m.Data.back(), 7);
    EXPECT_THROW(m(0, 0), Rt::Error);
    VDynArray<std::string> d;
    EXPECT_THROW(d(0), Rt::Error);
    d.ReDim(0, 2);
    d(2) = "x";
    d.ReDimPreserve(5);
    EXPECT_EQ(d(2), "x");
    EXPECT_EQ(d.UBound(), 5);
}
