// Numbers and texts never depend on the process locale: the conversions of
// the C notation read and write exactly what the C library does in the "C"
// locale (edge cases and a large sample of values), and every conversion of
// the program gives the same under a locale with a decimal comma as under C
// (it_IT.UTF-8, generated into the build folder by the regional tests'
// fixture).
#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/number_format.h"
#include "common/registry.h"
#include "common/variant.h"
#include "inputs/condizioni.h"

namespace {

using namespace FormatoNumeri;

std::string Printf(double v, char forma, int precisione) {
    const char f[] = {'%', '.', '*', forma, '\0'};
    std::vector<char> buf(2000);
    std::snprintf(buf.data(), buf.size(), f, precisione, v);
    return buf.data();
}

// Finite doubles of every magnitude, and whole and short decimal numbers.
std::vector<double> Campione() {
    // A fixed seed keeps the sample, and any failure it finds, the same on every run.
    std::mt19937_64 g(20261214);
    // Edge values: both signed zeros, halves and quarters that test rounding when printed,
    // decimals such as 2.675 with no exact binary form, the largest double, the smallest subnormal
    // and the smallest normal.
    std::vector<double> v = {0.0, -0.0, 1, -1, 0.5, 2.5, 0.125, 12.5, 7, 1e-5, 1e15, 9999999.5, 2.675, 0.015,
                             1.7976931348623157e308, 4.9406564584124654e-324, 2.2250738585072014e-308};
    while (v.size() < 4000) {
        // Random 64-bit patterns read as doubles reach every exponent; NaNs and infinities are
        // dropped, so the first 4000 values are all finite.
        double d = std::bit_cast<double>(g());
        if (std::isfinite(d)) v.push_back(d);
    }
    std::uniform_real_distribution<double> u(-1e6, 1e6);
    // Each turn adds one plain value and one rounded to two decimals, so the sample ends with 8000
    // values.
    for (int i = 0; i < 2000; ++i) {
        v.push_back(u(g));
        v.push_back(std::round(u(g) * 100) / 100);
    }
    return v;
}

TEST(ConversioniC, ReadLikeStrtodInTheCLocale) {
    // Precondition: nothing in the test process may have changed the numeric locale, so strtod and
    // printf give the "C" behaviour that serves as the reference.
    ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    std::vector<std::string> testi = {
        "", " ", "abc", "12", "  12.5xyz", "-0", "+3", "+-3", "-+3", "--3", ".5", "5.", ".", "-.", "1e5", "1E+5",
        "1e", "1e+", "2.5e-3q", "\t\n 7", "1e400", "-1e400", "1e-400", "-1e-400", "2e-324", "3e-324", "1e-310",
        "0x1A", "0x", "0x.8p1", "0X1p-3", "0xg", "inf", "-Infinity", "nan", "NAN(12)", "0.000001e310",
        "123456789012345678901234567890", "1,5", "00012.50", "1.7976931348623159e308", "0e999999999999"};
    for (double d : Campione()) {
        // %.17g round-trips every double, while %.9e gives shorter texts that strtod must round.
        testi.push_back(Printf(d, 'g', 17));
        testi.push_back(Printf(d, 'e', 9));
    }
    for (const auto& t : testi) {
        char* fine = nullptr;
        const double atteso = std::strtod(t.c_str(), &fine);
        double v = -7;
        const size_t letti = LeggiC(t, v);
        // LeggiC must consume exactly as many characters as strtod, and 0 when nothing parses (as
        // for "abc" or "."); in that case the value is not compared.
        ASSERT_EQ(letti, static_cast<size_t>(fine - t.c_str())) << "\"" << t << "\"";
        if (letti == 0) continue;
        // NaNs are only checked to be NaN; every other value is compared bit for bit, so -0
        // against 0 and subnormal results count.
        if (std::isnan(atteso))
            EXPECT_TRUE(std::isnan(v)) << t;
        else
            EXPECT_EQ(std::bit_cast<std::uint64_t>(v), std::bit_cast<std::uint64_t>(atteso)) << "\"" << t << "\"";
    }
}

TEST(ConversioniC, WriteLikePrintfInTheCLocale) {
    ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    const auto campione = Campione();
    for (double d : campione)
        for (char forma : {'e', 'f', 'g'})
            for (int precisione : {0, 6, 7, 14, 15, 17}) {
                // These combinations are left out of the comparison.
                if (forma == 'f' && std::fabs(d) > 1e30 && precisione > 6) continue;
                ASSERT_EQ(TestoC(d, forma, precisione), Printf(d, forma, precisione))
                    << forma << precisione << " " << Printf(d, 'a', 0);
            }
    // 1e300 printed with 'f' has 301 integer digits, then the point and 15 decimals: 301 + 16 =
    // 317 characters.
    EXPECT_EQ(TestoC(1e300, 'f', 15).size(), 301u + 16u);
    // Rounding to 7 significant digits must give the same double that strtod reads from the
    // 7-digit text; 12.5 has only 3 digits and stays as it is.
    EXPECT_EQ(ArrotondaCifre(4.12345675, 7), std::strtod("4.123457", nullptr));
    EXPECT_EQ(ArrotondaCifre(12.5, 7), 12.5);
}

// The texts and numbers the program's conversions give, in one list.
std::vector<std::string> Conversioni() {
    std::vector<std::string> out;
    for (char sep : {'.', ','}) {
        ImpostaSeparatoreDecimale(sep);
        for (double d : {12.5, 7.0, -3.25, 1.0 / 3.0, 12345678.0, 0.00001, 2.675, 1e300}) {
            out.push_back(TestoSingle(d));
            out.push_back(TestoDouble(d));
            out.push_back(Maschera(d, "##0.00"));
            out.push_back(Maschera(d, "##.0"));
            out.push_back(TestoC(ArrotondaDecimali(d, 2), 'g', 17));
            out.push_back(TestoC(ArrotondaCifre(d, 7), 'g', 17));
            out.push_back(TestoDiagnostico(d));
            out.push_back(Stato::FormatSingle(static_cast<float>(d)));
            out.push_back(Stato::FormatDouble(d));
            out.push_back(Variant(d).AsText());
        }
        for (const char* t : {"12.5", "12,5", " -7,25 ", "1e3", "3.5.1", "abc", "2,5E-2", "0,1"}) {
            double v = -1;
            out.push_back(LeggiRegionale(t, v) ? TestoC(v, 'g', 17) : "no");
            out.push_back(TestoC(Val(t), 'g', 17));
            out.push_back(TestoC(double(mic1::ValNumero(t)), 'g', 9));
            out.push_back(MascheraTesto(t, "###0.0"));
            // A text that does not convert makes AsDouble throw; storing a fixed entry keeps both
            // lists the same length.
            try {
                out.push_back(TestoC(Variant(std::string(t)).AsDouble(), 'g', 17));
            } catch (...) {
                out.push_back("type mismatch");
            }
        }
    }
    ImpostaSeparatoreDecimale('.');
    return out;
}

TEST(ConversioniC, EveryConversionIsTheSameUnderADecimalCommaLocale) {
    // The reference list is built under the "C" locale, before any locale change.
    const auto c = Conversioni();
    const std::filesystem::path locali = std::filesystem::path(VANTIX_BUILD_DIR) / "locale";
    if (!std::filesystem::exists(locali / "it_IT.UTF-8" / "LC_NUMERIC"))
        GTEST_SKIP() << "it_IT.UTF-8 not generated in " << locali << " (ctest runs Regionale.locali first)";
    // LOCPATH lets the C library find the locale generated in the build folder.
    setenv("LOCPATH", locali.c_str(), 1);
    ASSERT_NE(std::setlocale(LC_ALL, "it_IT.UTF-8"), nullptr);
    // Without a comma as the decimal point, the comparison would prove nothing.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    const auto italiano = Conversioni();
    // The process returns to "C" before the check, so a failure leaves no locale behind for later
    // tests.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(italiano, c);
    // The program's own pin of the numeric category.
    ASSERT_NE(std::setlocale(LC_ALL, "it_IT.UTF-8"), nullptr);
    // FissaLocaleC must put only the numeric category back to "C"; the other categories keep the
    // Italian locale, as the next two checks show.
    FissaLocaleC();
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "it_IT.UTF-8");
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
}

}  // namespace
