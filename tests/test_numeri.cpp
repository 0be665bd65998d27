// Numbers as the user reads and types them: the leading-number reading, the
// text form of Singles and Doubles, the regional reading, half-to-even
// rounding to whole numbers, decimals and 16-bit integers, the display masks
// and the value of the detail grid.
#include <gtest/gtest.h>

#include "common/number_format.h"
#include "common/runtime.h"
#include "data/Mod_Math.h"
#include "inputs/condizioni.h"

namespace {

// Sets the global decimal separator for as long as the object lives, then puts back '.' rather
// than whatever separator was set before, so every test that uses it leaves the point in place.
struct Separatore {
    explicit Separatore(char c) { FormatoNumeri::ImpostaSeparatoreDecimale(c); }
    ~Separatore() { FormatoNumeri::ImpostaSeparatoreDecimale('.'); }
};

TEST(Numeri, ValReadsTheLeadingNumber) {
    struct Caso {
        const char* testo;
        double atteso;
    };
    // Val skips blanks anywhere, even inside the number ("1 2" is 12). It stops at a second point,
    // a comma or a letter, and takes D like E. "&H" and "&O" read hex and octal, with "&HFFFF"
    // read as the 16-bit value -1. Text with no digits gives 0.
    const Caso casi[] = {
        {"12.5", 12.5}, {"7.5.3", 7.5},     {"1 2", 12},    {" -3.25abc", -3.25}, {"abc", 0},
        {"", 0},        {"-", 0},           {"1e3", 1000},  {"2D2", 200},         {"1e", 1},
        {"1,5", 1},     {"&H10", 16},       {"&HFFFF", -1}, {"&O17", 15},         {"\t4\n2", 42},
        {"+.5", 0.5},   {"1.234,5", 1.234}, {"3-4", 3},
    };
    for (auto& c : casi) EXPECT_DOUBLE_EQ(FormatoNumeri::Val(c.testo), c.atteso) << c.testo;
}

TEST(Numeri, ValNumeroReadsCommasAsPoints) {
    struct Caso {
        const char* testo;
        float atteso;
    };
    const Caso casi[] = {{"12,5", 12.5f}, {"1.234,5", 1.234f}, {"letters", 0},          {"-", 0},
                         {"", 0},         {"7,5,3", 7.5f},     {"1e50", 3.40282347e38f}};
    // ValNumero reads the comma as the point. "1e50" comes out as the largest finite float rather
    // than infinity.
    for (auto& c : casi) EXPECT_EQ(float(double(mic1::ValNumero(c.testo))), c.atteso) << c.testo;
}

TEST(Numeri, TextFormOfSinglesAndDoublesInBothFormats) {
    struct Caso {
        double valore;
        const char* punto;
        const char* virgola;
    };
    // Singles show seven significant digits. 12345678 needs eight, so it switches to a mantissa
    // with an exponent. 9999999.5 rounds up to 1E+07. -0.0 loses its sign.
    const Caso singoli[] = {
        {12.5, "12.5", "12,5"},
        {7, "7", "7"},
        {-5, "-5", "-5"},
        {0.1, "0.1", "0,1"},
        {1.0 / 3.0, "0.3333333", "0,3333333"},
        {1234567.8, "1234568", "1234568"},
        {12345678, "1.234568E+07", "1,234568E+07"},
        {0.0001, "0.0001", "0,0001"},
        {0.00001, "1E-05", "1E-05"},
        {-0.0, "0", "0"},
        {9999999.5, "1E+07", "1E+07"},
    };
    for (auto& c : singoli) {
        {
            // The inner block ends this guard before the comma guard starts, so each separator
            // covers exactly one of the two checks.
            Separatore s('.');
            EXPECT_EQ(FormatoNumeri::TestoSingle(c.valore), c.punto);
        }
        Separatore s(',');
        EXPECT_EQ(FormatoNumeri::TestoSingle(c.valore), c.virgola);
    }
    Separatore s(',');
    EXPECT_EQ(FormatoNumeri::TestoDouble(0.1), "0,1");
    // Doubles show fifteen significant digits.
    EXPECT_EQ(FormatoNumeri::TestoDouble(1.0 / 3.0), "0,333333333333333");
    EXPECT_EQ(FormatoNumeri::TestoDouble(45), "45");
}

TEST(Numeri, RegionalReadingAcceptsOnlyTheRegionalSeparator) {
    struct Caso {
        char separatore;
        const char* testo;
        bool numero;
        double valore;
    };
    // A text is a number only with the current regional separator, at most once. Spaces around it
    // and a bare leading separator are accepted; empty text and a lone sign are not.
    const Caso casi[] = {
        {'.', "12.5", true, 12.5}, {'.', "12,5", false, 0}, {',', "12,5", true, 12.5},
        {',', "12.5", false, 0},   {',', " -7 ", true, -7}, {',', "1E3", true, 1000},
        {',', "", false, 0},       {',', "-", false, 0},    {',', ",5", true, 0.5},
        {',', "1,2,3", false, 0},  {',', "abc", false, 0},  {'.', "+3", true, 3},
    };
    for (auto& c : casi) {
        Separatore s(c.separatore);
        // Starts from a value no case expects. The value is checked only when the reading
        // succeeds, so nothing is asserted about v on failure.
        double v = -99;
        EXPECT_EQ(FormatoNumeri::LeggiRegionale(c.testo, v), c.numero) << c.testo;
        if (c.numero) {
            EXPECT_DOUBLE_EQ(v, c.valore) << c.testo;
        }
    }
}

TEST(Numeri, HalvesRoundToTheEvenNeighbour) {
    // 1338.5 goes down to 1338 and 6.5 to 6, where the nearer whole number is even.
    const double casi[][2] = {{7.5, 8}, {6.5, 6},     {-2.5, -2},    {2.4, 2},
                              {2.6, 3}, {1230, 1230}, {1338.5, 1338}};
    for (auto& c : casi) EXPECT_EQ(FormatoNumeri::ArrotondaPari(c[0]), c[1]) << c[0];
}

// Every display mask, written with each regional separator: the point in the
// expected text stands for the separator.
TEST(Numeri, DisplayMasksRoundHalvesAwayFromZeroAndKeepTheSeparator) {
    struct Caso {
        const char* maschera;
        double v;
        const char* atteso;
    };
    // Masks round on the decimal value, so 2.675 gives "2.68", unlike ArrotondaDecimali. A '#'
    // drops a zero that '0' keeps, so 0 under "####" is empty. Optional decimals drop trailing
    // zeros but keep the separator, as in "12.". -0.001 shows no minus sign.
    const Caso casi[] = {
        {"###0", 0, "0"},           {"###0", 12.5, "13"},        {"###0", -12.5, "-13"},
        {"###0", 4.6, "5"},         {"###0", 12345, "12345"},    {"##0", 0.4, "0"},
        {"##0", 2.5, "3"},          {"#0.00", 0.5, "0.50"},      {"#0.00", 12.346, "12.35"},
        {"#0.00", 2.675, "2.68"},   {"#0.00", -3, "-3.00"},      {"#0.00", 9.996, "10.00"},
        {"#0.00", -0.001, "0.00"},  {"####", 0, ""},             {"####", 0.4, ""},
        {"####", 1800, "1800"},     {"####", 442.8, "443"},      {"#####", 0.0001, ""},
        {"0", 0, "0"},              {"0", 7.5, "8"},             {"##0.00", 12.346, "12.35"},
        {"##0.00", 0, "0.00"},      {"##0.00", 0.9994, "1.00"},  {"##.00", 0.5, ".50"},
        {"##.00", 3, "3.00"},       {"##0.0", 0.04, "0.0"},      {"##0.0", 12.25, "12.3"},
        {"#0.0", 4.56, "4.6"},      {"##.0", 0.5, ".5"},         {"##.0", 0, ".0"},
        {"##.0", 12.3, "12.3"},     {"##.##", 12, "12."},        {"##.##", 0.8, ".8"},
        {"##.##", 12.346, "12.35"}, {"##.##", 3.456, "3.46"},    {"##0.##", 12, "12."},
        {"##0.##", 0.8, "0.8"},     {"##0.##", 2.5, "2.5"},      {"#0.##", 3, "3."},
        {"#0.##", 0.005, "0.01"},   {"#0.##", 4.567, "4.57"},    {"#0.##", -1.25, "-1.25"},
    };
    for (char sep : {'.', ','}) {
        Separatore s(sep);
        for (const auto& c : casi) {
            std::string atteso = c.atteso;
            // Swaps each point in the expected text for the separator under test.
            for (char& ch : atteso)
                if (ch == '.') ch = sep;
            EXPECT_EQ(FormatoNumeri::Maschera(c.v, c.maschera), atteso) << c.maschera << " " << c.v << " " << sep;
        }
    }
}

TEST(Numeri, AMaskOnTextFormatsTheNumberItReadsAndKeepsAnyOtherText) {
    Separatore s(',');
    // "12,346" is read with the regional comma before the mask applies. Text with no number, or
    // with other characters around it as in "<5", comes back unchanged.
    EXPECT_EQ(FormatoNumeri::MascheraTesto("12,346", "##.##"), "12,35");
    EXPECT_EQ(FormatoNumeri::MascheraTesto("7", "#0.00"), "7,00");
    EXPECT_EQ(FormatoNumeri::MascheraTesto("n", "##.##"), "n");
    EXPECT_EQ(FormatoNumeri::MascheraTesto("<5", "###0"), "<5");
}

// Rounding to n decimals works on the stored value: 2.675 and 0.015 are
// stored a little below the half; an exact half goes to the even neighbour.
TEST(Numeri, DecimalsRoundTheStoredValueHalfToEven) {
    // 0.125 and 0.375 are exact halves, so they go to 0.12 and 0.38. 12.25 is an exact half and
    // goes to 12.2. 12.35 is stored just below the half and also gives 12.3.
    const double casi[][3] = {{2.675, 2, 2.67}, {0.015, 2, 0.01}, {0.125, 2, 0.12}, {0.375, 2, 0.38},
                              {12.25, 1, 12.2}, {12.35, 1, 12.3}, {12.3456, 0, 12}, {12.5, 0, 12},
                              {13.5, 0, 14},    {-2.5, 0, -2},    {-0.001, 2, 0},   {1234.56, 1, 1234.6}};
    for (auto& c : casi)
        EXPECT_EQ(FormatoNumeri::ArrotondaDecimali(c[0], static_cast<int>(c[1])), c[2]) << c[0] << " " << c[1];
    // A tiny negative value rounds to plain zero, not negative zero.
    EXPECT_FALSE(std::signbit(FormatoNumeri::ArrotondaDecimali(-0.001, 2)));
}

TEST(Numeri, SixteenBitWholeNumbersRoundHalvesToEvenAndOverflowOutsideTheRange) {
    // Rounding comes before the range check: -32768.5 goes to the even -32768 and stays in range.
    const double casi[][2] = {{6.5, 6}, {7.5, 8}, {-6.5, -6}, {32767.4, 32767}, {-32768.5, -32768}};
    for (auto& c : casi) EXPECT_EQ(FormatoNumeri::Intero16(c[0]), c[1]) << c[0];
    // 32767.5 rounds to the even 32768, one past the top, so it overflows like the values far
    // outside.
    for (double fuori : {32767.5, -32769.0, 1e10}) {
        try {
            FormatoNumeri::Intero16(fuori);
            ADD_FAILURE() << fuori;
        } catch (const Rt::Error& e) {
            EXPECT_EQ(e.Number, Rt::ErrOverflow);
        }
    }
}

// The value of the detail grid: two decimals below 10, one from 10, rounded
// half to even on the stored value, with either separator.
TEST(Numeri, FormattaValoreRoundsTheStoredValue) {
    struct Caso {
        double v;
        const char* atteso;
    };
    // 9.996 gives "10.00": two decimals are chosen because the stored value is below 10, and only
    // then is it rounded. The -0.015 case shows that a negative result keeps its sign.
    const Caso casi[] = {{2.675, "2.67"}, {0.015, "0.01"}, {0.125, "0.12"}, {12.25, "12.2"},
                         {12.35, "12.3"}, {9.996, "10.00"}, {-0.015, "-0.01"}, {0, "0.00"}};
    for (char sep : {'.', ','}) {
        Separatore s(sep);
        for (const auto& c : casi) {
            std::string atteso = c.atteso;
            for (char& ch : atteso)
                if (ch == '.') ch = sep;
            EXPECT_EQ(Mod_Math::FormattaValore(c.v), atteso) << c.v << " " << sep;
        }
    }
}

// Details of the error log: six significant digits, always the point.
TEST(Numeri, DiagnosticNumbersKeepThePoint) {
    Separatore s(',');
    // Six significant digits, as with %g. The point stays even though ',' is the separator in
    // force.
    EXPECT_EQ(FormatoNumeri::TestoDiagnostico(0.5), "0.5");
    EXPECT_EQ(FormatoNumeri::TestoDiagnostico(-1234567), "-1.23457e+06");
    EXPECT_EQ(FormatoNumeri::TestoDiagnostico(3), "3");
}

}  // namespace
