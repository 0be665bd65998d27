// Sound pressure at a distance and the compressors' absorbed current.
#include <gtest/gtest.h>

#include "common/number_format.h"

#include "common/runtime.h"
#include "components/sonoro_corrente.h"
#include "probe/probe.h"

namespace {

struct CasoSuono {
    int lw, distanza, direttivita, atteso;
};

TEST(PressioneSonora, FromSoundPowerDistanceAndDirectivity) {
    // Going by the case comments, the level is Lw + 10 log10(Q / (4 pi r^2)) with pi taken as 3.14
    // (4 pi = 12.56), rounded to the nearest integer. For example 70 dB at 10 m with Q 2 gives 70
    // - 27.98 = 42.02, so 42. Negative results round too, and a distance of 0 returns 0 without an
    // error.
    const CasoSuono casi[] = {
        {70, 10, 2, 42},  // 70 - 27.98 = 42.02
        {80, 1, 1, 69},   // 80 + 10 log10(1 / 12.56) = 69.01
        {80, 1, 2, 72},   // 72.02
        {75, 5, 4, 56},   // 10 log10(4 / 314) = -18.95: 56.05
        {90, 20, 8, 62},  // 10 log10(8 / 5024) = -27.98: 62.02
        {40, 30, 1, -1},  // 40 - 40.53 = -0.53
        {80, 0, 2, 0},    // no distance: no value
    };
    for (auto& c : casi)
        EXPECT_EQ(Mod_main::CalcolaPressioneSonora(c.lw, c.distanza, c.direttivita), c.atteso)
            << c.lw << " " << c.distanza << " " << c.direttivita;
}

// A directivity of 0 makes the logarithm's argument zero. A power of 32767 plus about 9 dB goes
// beyond the 16-bit result, so it overflows.
TEST(PressioneSonora, ImpossibleArgumentsRaiseRunTimeErrors) {
    try {
        Mod_main::CalcolaPressioneSonora(80, 1, 0);  // logarithm of zero
        FAIL();
    } catch (const Rt::Error& e) {
        EXPECT_EQ(e.Number, Rt::ErrInvalidCall);
    }
    try {
        Mod_main::CalcolaPressioneSonora(32767, 1, 100);  // above the 16-bit range
        FAIL();
    } catch (const Rt::Error& e) {
        EXPECT_EQ(e.Number, Rt::ErrOverflow);
    }
}

struct CasoCorrente {
    double potenza;
    const char* alimentazione;
    double cosphi, atteso;
};

TEST(CorrenteAssorbita, FromPowerSupplyAndPowerFactor) {
    // Three-phase current is P / (V sqrt3 cosphi) and single-phase is P / (V cosphi), with the
    // voltage and the phase count read from the supply text. Any of these that cannot be read, or
    // a power factor of 0, gives 0 instead of an error.
    const CasoCorrente casi[] = {
        {10000, "400 V 3~ 50 Hz", 0.85, 10000 / (400 * std::sqrt(3.0) * 0.85)},  // 16.98 A
        {10000, "400 V 1~ 50 Hz", 0.85, 10000 / (400 * 0.85)},                   // 29.41 A
        {2300, "230 V 1~ 50 Hz", 1.0, 10.0},
        {10000, "400 V 3", 0.85, 10000 / (400 * std::sqrt(3.0) * 0.85)},  // exactly seven characters
        // No value (0): no supply data, no voltage, no phase count, no power factor.
        {10000, "n", 0.85, 0},
        {10000, "", 0.85, 0},
        {10000, "400 V", 0.85, 0},
        {10000, "400 V ~~ 50 Hz", 0.85, 0},
        {10000, "V 400 3~", 0.85, 0},
        {10000, "400 V 3~ 50 Hz", 0, 0},
    };
    // The tolerance scales with the expected value, so the cases that expect 0 must return exactly
    // 0.
    for (auto& c : casi)
        EXPECT_NEAR(Mod_main::CalcolaCorrenteAssorbita(c.potenza, c.alimentazione, c.cosphi), c.atteso,
                    1e-5 * c.atteso)
            << c.alimentazione << " " << c.cosphi;
}

TEST(CorrenteAssorbita, ThreePhaseAndSinglePhaseAt400V) {
    EXPECT_NEAR(Mod_main::CalcolaCorrenteAssorbita(10000, "400 V 3~ 50 Hz", 0.85), 16.98, 0.005);
    EXPECT_NEAR(Mod_main::CalcolaCorrenteAssorbita(10000, "400 V 1~ 50 Hz", 0.85), 29.41, 0.005);
}

TEST(SupplyText, ValReadsTheLeadingNumberSkippingBlanks) {
    // Blanks are skipped anywhere ("4 0 0" is 400). Reading stops at the first other character
    // ("23O" with a letter O is 23) and at a second decimal point. A leading sign or point is
    // allowed, while a leading "~" gives 0.
    const std::pair<const char*, double> casi[] = {
        {"400", 400}, {"4 0 0", 400}, {"400V", 400}, {"", 0},     {"n", 0}, {"-12.5x", -12.5},
        {" 3", 3},    {"1.2.3", 1.2}, {"~3", 0},     {".5", 0.5}, {"-", 0}, {"23O", 23},
    };
    for (auto& [testo, atteso] : casi) EXPECT_DOUBLE_EQ(FormatoNumeri::Val(testo), atteso) << testo;
}

// The probe's argument names such as DatiMacchina.Alimentazione resolve to the values set just
// before. A quoted argument passes the text itself, and results come back as text.
TEST(SuonoECorrente, ThroughTheProbe) {
    Sonda::Sonda s;
    EXPECT_EQ(s.Esegui("call Mod_main.CalcolaPressioneSonora 70 10 2"), "42");
    EXPECT_EQ(s.Esegui("set DatiMacchina.Alimentazione 400 V 3~ 50 Hz"), "ok");
    EXPECT_EQ(s.Esegui("set DatiCompressoreComuni.CosPhi 0.85"), "ok");
    EXPECT_EQ(s.Esegui("call Mod_main.CalcolaCorrenteAssorbita 10000 DatiMacchina.Alimentazione "
                       "DatiCompressoreComuni.CosPhi"),
              "16.9808903");
    EXPECT_EQ(s.Esegui("call Mod_main.CalcolaCorrenteAssorbita 10000 \"n\" 0.85"), "0");
}

}  // namespace
