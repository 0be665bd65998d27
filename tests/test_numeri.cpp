// Number entry: the leading-number reading, the text form of Singles and
// Doubles, the regional reading and half-to-even rounding.
#include <gtest/gtest.h>

#include "common/number_format.h"
#include "inputs/condizioni.h"

namespace {

struct Separatore {
    explicit Separatore(char c) { FormatoNumeri::ImpostaSeparatoreDecimale(c); }
    ~Separatore() { FormatoNumeri::ImpostaSeparatoreDecimale('.'); }
};

TEST(Numeri, ValReadsTheLeadingNumber) {
    struct Caso {
        const char* testo;
        double atteso;
    };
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
    for (auto& c : casi) EXPECT_EQ(float(double(mic1::ValNumero(c.testo))), c.atteso) << c.testo;
}

TEST(Numeri, TextFormOfSinglesAndDoublesInBothFormats) {
    struct Caso {
        double valore;
        const char* punto;
        const char* virgola;
    };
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
            Separatore s('.');
            EXPECT_EQ(FormatoNumeri::TestoSingle(c.valore), c.punto);
        }
        Separatore s(',');
        EXPECT_EQ(FormatoNumeri::TestoSingle(c.valore), c.virgola);
    }
    Separatore s(',');
    EXPECT_EQ(FormatoNumeri::TestoDouble(0.1), "0,1");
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
    const Caso casi[] = {
        {'.', "12.5", true, 12.5}, {'.', "12,5", false, 0}, {',', "12,5", true, 12.5},
        {',', "12.5", false, 0},   {',', " -7 ", true, -7}, {',', "1E3", true, 1000},
        {',', "", false, 0},       {',', "-", false, 0},    {',', ",5", true, 0.5},
        {',', "1,2,3", false, 0},  {',', "abc", false, 0},  {'.', "+3", true, 3},
    };
    for (auto& c : casi) {
        Separatore s(c.separatore);
        double v = -99;
        EXPECT_EQ(FormatoNumeri::LeggiRegionale(c.testo, v), c.numero) << c.testo;
        if (c.numero) {
            EXPECT_DOUBLE_EQ(v, c.valore) << c.testo;
        }
    }
}

TEST(Numeri, HalvesRoundToTheEvenNeighbour) {
    const double casi[][2] = {{7.5, 8}, {6.5, 6},     {-2.5, -2},    {2.4, 2},
                              {2.6, 3}, {1230, 1230}, {1338.5, 1338}};
    for (auto& c : casi) EXPECT_EQ(FormatoNumeri::ArrotondaPari(c[0]), c[1]) << c[0];
}

}  // namespace
