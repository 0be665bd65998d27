// The sample compressors against the law they were generated from
// (db/tools/compressor_maps.py, documented in db/README.md): the map gives
// the law inside its points and straight lines outside; the variable-speed
// wrapper clamps the frequency and scales by the first compressor's
// polynomials.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "common/CoeffScala.h"
#include "common/DatiCompressore.h"
#include "common/DatiCompressoreComuni.h"
#include "common/DatiMacchina.h"
#include "common/RisultatiUnita.h"
#include "common/SelezioneCorrente.h"
#include "data/compressor_records.h"
#include "data/compressore.h"
#include "data/connessioni.h"
#include "data/refrigerant.h"
#include "probe/probe.h"
#include "tests/support.h"

namespace {

// The law per m3/h of swept volume: c1 + c2 Te + c3 Tc + c4 Te^2 + c5 Te Tc
// + c6 Tc^2 + c7 Te^3 + c8 Te^2 Tc + c9 Te Tc^2 + c10 Tc^3 (W).
using Coefficienti = std::array<double, 10>;
constexpr Coefficienti kQ{1747.69,   57.2887,    -15.1054,    0.776648,   -0.31728,
                          0.0701207, 0.00340186, -0.00566756, -0.0021827, -0.00119726};
constexpr Coefficienti kP{-2.93155,   -8.50511,    9.74361,    -0.229975,   0.320604,
                          -0.0839485, -0.00189843, 0.00360086, -0.00217708, 0.000679012};
// The power of the heat-pump compressors, whose efficiency falls faster with
// the pressure ratio.
constexpr Coefficienti kPPompaDiCalore{-0.956694, -11.3081,    12.7331,    -0.351091,   0.536803,
                                       -0.173286, -0.00346091, 0.00740297, -0.00542293, 0.00164036};

double Legge(const Coefficienti& c, double S, double D) {
    return c[0] + c[1] * S + c[2] * D + c[3] * S * S + c[4] * S * D + c[5] * D * D + c[6] * S * S * S +
           c[7] * S * S * D + c[8] * S * D * D + c[9] * D * D * D;
}

// A compressor: the law times its swept volume (rated capacity at Te 5 /
// Tc 50 over the reference's), and its current P / (sqrt(3) 400 V cos phi).
struct Compressore {
    const char* id;
    double capacitaNominale, cosPhi;
    std::array<double, 4> te, tc;  // map points
    const Coefficienti& potenza;
    double Volume() const { return capacitaNominale / Legge(kQ, 5, 50); }
    double Q(double te, double tc) const { return Volume() * Legge(kQ, te, tc); }
    double P(double te, double tc) const { return Volume() * Legge(potenza, te, tc); }
    double I(double te, double tc) const { return P(te, tc) / (std::sqrt(3.0) * 400 * cosPhi); }
};

const Compressore kRaffreddamento{"SCR-20", 20500, 0.84, {-10, 0, 7.5, 15}, {25, 40, 52.5, 65}, kP};
const Compressore kPompaDiCalore{"SCH-35",           35000,          0.86, {-25, -10, 2.5, 15},
                                 {25, 40, 52.5, 65}, kPPompaDiCalore};

// Inside the map points: the law; outside: the straight line through the
// two outermost points, first in Te, then in Tc.
template <class F>
double Atteso(const Compressore& c, F legge, double te, double tc) {
    auto inTe = [&](double t) {
        const auto& e = c.te;
        if (te <= e[0])
            return legge(e[0], t) + (te - e[0]) / (e[1] - e[0]) * (legge(e[1], t) - legge(e[0], t));
        if (te >= e[3])
            return legge(e[3], t) + (te - e[3]) / (e[3] - e[2]) * (legge(e[3], t) - legge(e[2], t));
        return legge(te, t);
    };
    const auto& k = c.tc;
    if (tc <= k[0]) return inTe(k[0]) + (tc - k[0]) / (k[1] - k[0]) * (inTe(k[1]) - inTe(k[0]));
    if (tc >= k[3]) return inTe(k[3]) + (tc - k[3]) / (k[3] - k[2]) * (inTe(k[3]) - inTe(k[2]));
    return inTe(tc);
}

struct Punto {
    double te, tc;
};

TEST(CompressoriCampione, TheMapFollowsTheGeneratorsLaw) {
    Prova::CartellaTemporanea cartella;
    for (const Compressore* c : {&kRaffreddamento, &kPompaDiCalore}) {
        Mod_main::LeggiCompressore1(c->id);
        auto& m = Compressore1;
        const Punto punti[] = {
            {5, 50},  {7.5, 45}, {0, 35}, {c->te[0], 25}, {c->te[3], 65}, {-2, 58}, {-30, 45},
            {20, 45}, {5, 20},   {5, 70}, {-35, 15},      {18, 68},       {12, 30}, {c->te[1], c->tc[2]}};
        for (const Punto& p : punti) {
            auto q = [&](double s, double d) { return c->Q(s, d); };
            auto w = [&](double s, double d) { return c->P(s, d); };
            auto i = [&](double s, double d) { return c->I(s, d); };
            const double aq = Atteso(*c, q, p.te, p.tc), ap = Atteso(*c, w, p.te, p.tc);
            const double ai = Atteso(*c, i, p.te, p.tc);
            EXPECT_NEAR(Mod_main::InterpolaMappa(m.PtFr, m.PolInt, p.tc, p.te), aq, 1e-4 * std::fabs(aq))
                << c->id << " te " << p.te << " tc " << p.tc;
            EXPECT_NEAR(Mod_main::InterpolaMappa(m.PtAs, m.PolInt, p.tc, p.te), ap, 1e-4 * std::fabs(ap))
                << c->id << " te " << p.te << " tc " << p.tc;
            Single corrente;
            Mod_main::CalcolaCorrenteCompressore(p.tc, p.te, corrente, m.CrAs, m.PolInt);
            EXPECT_NEAR(corrente, ai, 1e-4 * std::fabs(ai)) << c->id << " te " << p.te << " tc " << p.tc;
        }
    }
}

TEST(CompressoriCampione, RatedPointAndSubcooling) {
    Prova::CartellaTemporanea cartella;
    Mod_main::CaricaTabelleRefrigerante("R410A");
    Mod_main::LeggiCompressore1("SCR-20");
    auto& m = Compressore1;
    auto& r = RisultatiUnita;
    DatiMacchina.Sottoraf = m.SottorafNominale;  // the catalogue's own subcooling (0 K)
    Mod_main::PrestazioniCompressore(50.0, 5.0, r.Pot_frig, r.Pot_ass, m.TcNominale, m.SottorafNominale,
                                     m.PtFr, m.PtAs, m.PolInt);
    EXPECT_NEAR(r.Pot_frig, 20500, 1);
    EXPECT_NEAR(r.Pot_frig / r.Pot_ass, 3.29, 0.005);
    const double portata = r.Portata_ref;
    DatiMacchina.Sottoraf = 4;  // the sample units
    Mod_main::PrestazioniCompressore(50.0, 5.0, r.Pot_frig, r.Pot_ass, m.TcNominale, m.SottorafNominale,
                                     m.PtFr, m.PtAs, m.PolInt);
    EXPECT_EQ(r.Portata_ref, portata);
    EXPECT_GT(r.Pot_frig, 20500 * 1.03);  // about 1.1 % per K of subcooling
    EXPECT_LT(r.Pot_frig, 20500 * 1.06);
}

// ---------------------------------------------------------------- variable speed

class Inverter : public ::testing::Test {
  protected:
    Prova::CartellaTemporanea cartella;
    void SetUp() override {
        Mod_main::CaricaTabelleRefrigerante("R410A");
        DatiMacchina.Id_Compr1 = "SCV-30";
        DatiMacchina.Sottoraf = 4;
        Mod_main::LeggiCompressore1("SCV-30");
    }
    // The map at Te 5 / Tc 50 through the wrapper with compressor 1 or 2.
    void Calcola(double& f, TDatiCompressore& m = Compressore1) {
        auto& r = RisultatiUnita;
        Mod_main::CalcolaCompressoreInverter(50.0, 5.0, f, r.Pot_frig, r.Pot_ass, m.TcNominale,
                                             m.SottorafNominale, m.PtFr, m.PtAs, m.PolInt);
    }
    // The same without frequency scaling.
    void Mappa(TDatiCompressore& m = Compressore1) {
        auto& r = RisultatiUnita;
        Mod_main::PrestazioniCompressore(50.0, 5.0, r.Pot_frig, r.Pot_ass, m.TcNominale, m.SottorafNominale,
                                         m.PtFr, m.PtAs, m.PolInt);
    }
};

TEST_F(Inverter, ClampsTheFrequencyInPlace) {
    struct Caso {
        double prima, dopo;
    };
    for (const Caso& c : {Caso{100, 90}, Caso{20, 30}, Caso{30, 30}, Caso{90, 90}, Caso{61.5, 61.5}}) {
        double f = c.prima;
        Calcola(f);
        EXPECT_EQ(f, c.dopo) << c.prima;
    }
    // Compared as Singles: a hair above the limit is the limit itself.
    double f = 90.000000001;
    Calcola(f);
    EXPECT_EQ(f, 90.000000001);
    // The clamp stays for the next call, through the variable.
    SelezioneCorrente.FrequenzaLavoro = 120;
    auto& r = RisultatiUnita;
    auto& m = Compressore1;
    Mod_main::CalcolaCompressoreInverter(50.0, 5.0, SelezioneCorrente.FrequenzaLavoro, r.Pot_frig, r.Pot_ass,
                                         m.TcNominale, m.SottorafNominale, m.PtFr, m.PtAs, m.PolInt);
    EXPECT_EQ(SelezioneCorrente.FrequenzaLavoro, 90.0);
}

TEST_F(Inverter, ScalesCapacityMassFlowAndPower) {
    Mappa();
    const double q = RisultatiUnita.Pot_frig, p = RisultatiUnita.Pot_ass, m = RisultatiUnita.Portata_ref;
    struct Caso {
        double f, capacita, potenza;  // factors of the sample polynomials
    };
    for (const Caso& c :
         {Caso{50, 1.0, 1.0}, Caso{70, -2e-5 * 4900 + 0.022 * 70 - 0.05, 1.2e-4 * 4900 + 0.7 + 0.2},
          Caso{30, -2e-5 * 900 + 0.022 * 30 - 0.05, 1.2e-4 * 900 + 0.3 + 0.2}}) {
        double f = c.f;
        Calcola(f);
        EXPECT_NEAR(RisultatiUnita.Pot_frig, q * c.capacita, 1e-3 * q) << c.f;
        EXPECT_NEAR(RisultatiUnita.Portata_ref, m * c.capacita, 1e-6 * m) << c.f;
        EXPECT_NEAR(RisultatiUnita.Pot_ass, p * c.potenza, 1e-3 * p) << c.f;
    }
    EXPECT_NEAR(CoeffScala.ScalaCapacity(3), 0.022, 1e-12);  // read again at each call
}

TEST_F(Inverter, SecondCompressorUsesThePolynomialsOfTheFirst) {
    // A second compressor with polynomials of its own (capacity x 2, power x 3).
    auto& db = Connessioni::Dati();
    for (int p = 0; p <= 4; ++p) {
        db.AddNew("Compr_Coeff_scala", {{"ID_Compr", "SCV-ALT"},
                                        {"Gruppo", "Capacity"},
                                        {"Posizione", p},
                                        {"Coefficiente", p == 4 ? 2.0 : 0.0}});
        db.AddNew("Compr_Coeff_scala", {{"ID_Compr", "SCV-ALT"},
                                        {"Gruppo", "Input"},
                                        {"Posizione", p},
                                        {"Coefficiente", p == 4 ? 3.0 : 0.0}});
    }
    Mod_main::LeggiCompressore2("SCR-20");  // the same map points; the range stays SCV-30's
    DatiCompressoreComuni.Freq_Min = 30;
    DatiCompressoreComuni.Freq_Max = 90;
    Mappa(Compressore2);
    const double q = RisultatiUnita.Pot_frig, p = RisultatiUnita.Pot_ass;
    double f = 70;
    Calcola(f, Compressore2);
    EXPECT_NEAR(RisultatiUnita.Pot_frig, q * 1.392, 1e-3 * q);  // SCV-30's polynomial at 70 Hz
    EXPECT_NEAR(RisultatiUnita.Pot_ass, p * 1.488, 1e-3 * p);
    DatiMacchina.Id_Compr1 = "SCV-ALT";
    Calcola(f, Compressore2);
    EXPECT_NEAR(RisultatiUnita.Pot_frig, q * 2, 1e-3 * q);
    EXPECT_NEAR(RisultatiUnita.Pot_ass, p * 3, 1e-3 * p);
}

TEST_F(Inverter, ThroughTheProbe) {
    Sonda::Sonda s;
    for (const char* c : {"set SelezioneCorrente.FrequenzaLavoro 95", "set StatoCiclo.Tc_calc 50",
                          "set StatoCiclo.Te_calc 5"})
        EXPECT_EQ(s.Esegui(c), "ok");
    EXPECT_EQ(s.Esegui("call Mod_main.CalcolaCompressoreInverter StatoCiclo.Tc_calc StatoCiclo.Te_calc "
                       "SelezioneCorrente.FrequenzaLavoro RisultatiUnita.Pot_frig RisultatiUnita.Pot_ass "
                       "Compressore1.TcNominale Compressore1.SottorafNominale \"Compressore1.PtFr\" "
                       "\"Compressore1.PtAs\" \"Compressore1.PolInt\""),
              "ok");
    EXPECT_EQ(s.Esegui("get SelezioneCorrente.FrequenzaLavoro"), "90");
}

}  // namespace
