// The water coils (free-cooling coils of a chiller, chilled-water coil of the
// close-control units) and the correlations shared by the coil models.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/CondizioniBatteriaAcqua.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiBatteria.h"
#include "common/DatiBatteriaComuni.h"
#include "common/DatiMacchina.h"
#include "common/ProprietaAcquaGlicole.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "common/stringhe.h"
#include "components/calcolo_interrotto.h"
#include "components/coils.h"
#include "data/connessioni.h"
#include "data/properties.h"
#include "tests/support.h"

namespace {

using Prova::Log;

auto& CBA = CondizioniBatteriaAcqua;

// Two free-cooling coils of a 40 kW chiller: 48 tubes x 2 rows, 2 m finned,
// 3/8" tubes at 25 x 22 mm, 12 circuits; 30000 m3/h of outdoor air at 2 degC
// and 1.9 l/s of water returning at 12 degC.
void Freecooling(int tipo = 1, double Nb = 2) {
    auto& b = BatteriaFreecooling;
    b.Diam_Tubo = 0.00882;
    b.DiamEsterno = 0.00952;
    b.Lunghezza = 2.0;
    b.Ranghi = 2;
    b.Tubi_Rango = 48;
    b.Circuiti = 12;
    b.PassoTubi = 0.025;
    b.PassoRanghi = 0.022;
    b.Passo_Aletta = 0.0021;
    b.TipoAletta = tipo;
    b.CodiceGeometria = 2;
    CBA.Num_batterie = Nb;
    CBA.Portata_aria_batt = 30000;
    CBA.Tsa_batt = 2;
    CBA.Tw_in_batt = 12;
    CBA.Portata_acqua_batt = 1.9 / Nb;
    CondizioniCalcolo.Tw_out_ev = 7;
    CondizioniCalcolo.Glic_ev = 0;
    DatiMacchina.Coeff_FC = 1;
    ProprietaAcquaGlicole.Tw_media = 9.5;
}

// The chilled-water coil of a close-control unit: 24 tubes x 4 rows, 1 m
// finned, 12 circuits, room air at 24 degC and 50 %, water 7/12 degC.
void AcquaRefrigerata(double aria = 5000) {
    auto& b = BatteriaFreecooling;
    b.Diam_Tubo = 0.00882;
    b.Lunghezza = 1.0;
    b.Ranghi = 4;
    b.Tubi_Rango = 24;
    b.Circuiti = 12;
    CBA.Portata_aria_batt = aria;
    CBA.Tsa_batt = 24;
    CBA.Ur_batt = 50;
    CBA.Tw_in_batt = 7;
    CBA.Tw_out_batt = 12;
    CondizioniCalcolo.Glic_ev = 0;
}

// Dry-air mass flow (kg/s) and humid specific heat of air at T and Ur.
void Aria(double T, double Ur, double aria, double& ma, double& cp) {
    Single ur = Ur, tbu, trug, x, h, pv, c, vs, vm;
    Mod_main::CalcolaPsicrometria(T, tbu, trug, x, h, ur, pv, c, vs, vm);
    ma = aria / 3600 / vs;
    cp = c;
}

}  // namespace

// --- shared correlations ----------------------------------------------------

TEST(CoilCorrelations, SaturatedEnthalpySlope) {
    EXPECT_DOUBLE_EQ(Batterie::PendenzaEntalpiaSatura(0), 1858);
    EXPECT_NEAR(Batterie::PendenzaEntalpiaSatura(10), 2429.72, 1e-9);
    EXPECT_NEAR(Batterie::PendenzaEntalpiaSatura(-10), 1858 - 528.71 + 35.91 + 10.9 + 18, 1e-9);
}

TEST(CoilCorrelations, FinEfficiencyBandsTakeTheLowerRowAtTheirBounds) {
    struct Caso {
        double r, c0;
    };
    for (const Caso& c : {Caso{0.4, 1.0042}, Caso{0.5, 1.0042}, Caso{0.51, 1.0032}, Caso{2, 1.0032},
                          Caso{2.5, 1.0051}, Caso{3, 1.0051}, Caso{3.01, 1.0064}})
        EXPECT_DOUBLE_EQ(Batterie::EfficienzaAletta(0, c.r), c.c0) << c.r;
    // A longer fin is less efficient.
    EXPECT_LT(Batterie::EfficienzaAletta(1.5, 2.5), Batterie::EfficienzaAletta(0.5, 2.5));
    EXPECT_NEAR(Batterie::EfficienzaAletta(1, 2.5), 0.0038 - 0.0514 + 0.2425 - 0.4094 - 0.01338 + 1.0051,
                1e-12);
}

TEST(CoilCorrelations, LogMeanDifference) {
    struct Caso {
        double a, b, atteso;
    };
    for (const Caso& c : {Caso{10, 5, 5 / std::log(2.0)}, Caso{5, 10, 5 / std::log(2.0)},
                          Caso{-4, -2, -2 / std::log(2.0)}, Caso{6, 6, 6}, Caso{10, -2, 4}, Caso{10, 0, 5}})
        EXPECT_NEAR(Batterie::MediaLogaritmica(c.a, c.b), c.atteso, 1e-12) << c.a << " " << c.b;
}

TEST(CoilCorrelations, EvaporatorAirSideLaws) {
    struct Caso {
        int codice;
        double ranghi;
        bool legge;
        double atteso;
    };
    const double v = 2.0;
    const double fpi = 12;  // 2.1 mm fins
    for (const Caso& c :
         {Caso{1, 1, true, 40.705 * std::pow(v, 0.33)}, Caso{1, 3, true, 38.379 * std::pow(v, 0.23)},
          Caso{2, 1, true, 49.4275 * std::pow(v, 0.35)}, Caso{2, 2, true, 44.194 * std::pow(v, 0.53)},
          Caso{3, 4, true,
               14.6538 * std::pow(fpi, 0.6) * std::pow(v, std::pow(4, 0.23) * (0.66 - 0.025 * fpi))},
          Caso{5, 4, true, 52.335 * std::pow(v, 0.35)}, Caso{9, 4, true, 52.335 * std::pow(v, 0.35)},
          Caso{10, 4, true, 52.335 * std::pow(v, 0.35)}, Caso{7, 2, true, 37 * std::pow(v, 0.47)},
          Caso{8, 3, true, 71 * std::pow(v, 0.35)}, Caso{8, 4, true, 45 * std::pow(v, 0.35)},
          Caso{11, 6, true, 45 * std::pow(v, 0.35)}, Caso{8, 2, false, 0}, Caso{8, 5, false, 0},
          Caso{4, 4, false, 0}, Caso{0, 4, false, 0}}) {
        double alfa = -1;
        EXPECT_EQ(Batterie::CoefficienteAriaEvaporatore(c.codice, c.ranghi, v, 0.0021, alfa), c.legge)
            << c.codice;
        if (c.legge) {
            EXPECT_NEAR(alfa, c.atteso, 1e-9) << c.codice << " " << c.ranghi;
        }
    }
}

TEST(CoilCorrelations, EvaporatorRefrigerantSideLaws) {
    const double mc = 0.01, G = 160;
    struct Caso {
        int tipo;
        bool legge;
        double atteso;
    };
    for (const Caso& c : {Caso{1, true, 1.163 * std::pow(10, 2.0167 + 0.7797 * std::log10(0.214 * G))},
                          Caso{2, true, 1.163 * std::pow(10, 2.592 + 0.75776 * std::log10(3600 * mc))},
                          Caso{3, true, 1.163 * std::pow(10, 2.5516 + 0.768 * std::log10(3600 * mc))},
                          Caso{0, false, 0}, Caso{4, false, 0}}) {
        double alfa = -1;
        EXPECT_EQ(Batterie::CoefficienteRefrigeranteEvaporatore(c.tipo, mc, G, alfa), c.legge);
        if (c.legge) {
            EXPECT_NEAR(alfa, c.atteso, 1e-9 * c.atteso) << c.tipo;
        }
    }
}

TEST(CoilCorrelations, FreeCoolingAirSideLaws) {
    const double v = 2.5;
    struct Caso {
        int codice;
        double ranghi;
        bool legge;
        double atteso;
    };
    for (const Caso& c :
         {Caso{1, 1, true, 40.705 * std::pow(v, 0.33)}, Caso{1, 2, true, 38.379 * std::pow(v, 0.23)},
          Caso{2, 1, true, 49.4275 * std::pow(v, 0.35)}, Caso{2, 3, true, 44.194 * std::pow(v, 0.53)},
          Caso{5, 2, true, 52.335 * std::pow(v, 0.35)}, Caso{7, 2, true, 37 * std::pow(v, 0.47)},
          Caso{8, 2, true, 45 * std::pow(v, 0.35)}, Caso{9, 2, true, 45 * std::pow(v, 0.35)},
          Caso{10, 2, true, 35 * std::pow(v, 0.447)}, Caso{3, 2, false, 0}, Caso{11, 2, false, 0}}) {
        double alfa = -1;
        EXPECT_EQ(Batterie::CoefficienteAriaFreecooling(c.codice, c.ranghi, v, alfa), c.legge) << c.codice;
        if (c.legge) {
            EXPECT_NEAR(alfa, c.atteso, 1e-9) << c.codice;
        }
    }
}

// --- free-cooling coil ----------------------------------------------------

TEST(FreeCoolingCoil, CapacityAndWaterDropByTubeType) {
    double potenza = 0;
    for (int tipo : {1, 2, 3}) {
        Prova::CartellaTemporanea c;
        Freecooling(tipo);
        Mod_main::CalcolaBatteriaFreecooling();
        // The tube type selects the water-drop law only.
        if (tipo == 1) potenza = RisultatiUnita.Pot_batt_acqua;
        EXPECT_EQ(RisultatiUnita.Pot_batt_acqua, potenza);
        EXPECT_GT(potenza, 30000);
        EXPECT_LT(potenza, 60000);

        // The drop of one coil by its law, with the water properties of the
        // last pass.
        const double Di = Single(0.00882), L = 2.0, C = 12, N = 48 * 2 / C, Gw = Single(0.95);
        const auto& w = ProprietaAcquaGlicole;
        double D;
        if (tipo == 1) {
            const double vel = Single(Single(Gw / w.Rho_acqua) / (3.1416 * Di * Di / 4) / C);
            const double Re = Single(w.Rho_acqua * vel * Di / w.Mu_acqua);
            D = 0.3164 * std::pow(Re, -0.25) * ((0.3 * (N - 1) + N * L) / Di) * vel * vel / 2;
        } else {
            const double q = Gw / C * 3600;
            const double d = tipo == 2 ? 26150 * std::pow(10, 1.588 * std::log10(q) - 4.129)
                                       : 26150 * std::pow(10, 1.647 * std::log10(q) - 4.202);
            D = d * N * L + d * 50 * Di * 7;
        }
        EXPECT_NEAR(RisultatiIdraulici.DP_acqua_FC, D / 1e6, 1e-5 * D / 1e6) << tipo;
        // Shown in kPa: x 1 000 000 for type 1, x 100 for the others.
        const double kPa = RisultatiIdraulici.DP_acqua_FC * (tipo == 1 ? 1e6 : 100);
        EXPECT_GT(kPa, 10) << tipo;
        EXPECT_LT(kPa, 80) << tipo;
        EXPECT_TRUE(Log().empty());
    }
}

TEST(FreeCoolingCoil, BendsRoundedForTypesTwoAndThreeOnly) {
    // 11 tubes in one row on 2 circuits: 5.5 tubes in series, 4.5 bends,
    // rounded to 4 (halves to even).
    for (int tipo : {2, 3}) {
        Prova::CartellaTemporanea c;
        Freecooling(tipo, 1);
        BatteriaFreecooling.Tubi_Rango = 11;
        BatteriaFreecooling.Ranghi = 1;
        BatteriaFreecooling.Circuiti = 2;
        Mod_main::CalcolaBatteriaFreecooling();
        const double q = 1.9 / 2 * 3600;
        const double d = tipo == 2 ? 26150 * std::pow(10, 1.588 * std::log10(q) - 4.129)
                                   : 26150 * std::pow(10, 1.647 * std::log10(q) - 4.202);
        const double D = d * 5.5 * 2.0 + d * 50 * 0.00882 * 4;
        EXPECT_NEAR(RisultatiIdraulici.DP_acqua_FC, D / 1e6, 1e-5 * D / 1e6) << tipo;
    }
}

TEST(FreeCoolingCoil, CoefficientScalesTheCapacityNotTheDrop) {
    Prova::CartellaTemporanea c;
    Freecooling();
    Mod_main::CalcolaBatteriaFreecooling();
    const double q = RisultatiUnita.Pot_batt_acqua, dp = RisultatiIdraulici.DP_acqua_FC;
    Freecooling();
    DatiMacchina.Coeff_FC = 0.9;
    Mod_main::CalcolaBatteriaFreecooling();
    EXPECT_NEAR(RisultatiUnita.Pot_batt_acqua, 0.9 * q, 1e-6 * q);
    EXPECT_EQ(RisultatiIdraulici.DP_acqua_FC, dp);
}

TEST(FreeCoolingCoil, CoilsShareTheAirFlow) {
    Prova::CartellaTemporanea c;
    Freecooling(1, 2);
    Mod_main::CalcolaBatteriaFreecooling();
    EXPECT_EQ(CBA.Portata_aria_batt, 15000);  // left as the flow of one coil
    const double due = RisultatiUnita.Pot_batt_acqua;
    // One coil with half the air and the same water.
    Freecooling(1, 1);
    CBA.Portata_aria_batt = 15000;
    CBA.Portata_acqua_batt = 0.95;
    ProprietaAcquaGlicole.Tw_media = 9.5;
    Mod_main::CalcolaBatteriaFreecooling();
    EXPECT_NEAR(due, 2 * RisultatiUnita.Pot_batt_acqua, 1e-6 * due);
}

TEST(FreeCoolingCoil, ColderAirAndGlycol) {
    Prova::CartellaTemporanea c;
    Freecooling();
    Mod_main::CalcolaBatteriaFreecooling();
    const double acqua = RisultatiUnita.Pot_batt_acqua;
    Freecooling();
    CBA.Tsa_batt = -5;
    Mod_main::CalcolaBatteriaFreecooling();
    EXPECT_GT(RisultatiUnita.Pot_batt_acqua, acqua);
    Freecooling();
    CondizioniCalcolo.Glic_ev = 30;
    Mod_main::CalcolaBatteriaFreecooling();
    EXPECT_LT(RisultatiUnita.Pot_batt_acqua, acqua);
    EXPECT_TRUE(Log().empty());
}

TEST(FreeCoolingCoil, AirALittleColderThanTheWaterIsRated) {
    // Water at 12 degC. With the air 8 K colder the coils warm it by more
    // than 1 K; closer to the water they warm it by less (from 2 K down),
    // and within 1 K the capacity of a 1 K rise is more than the whole
    // difference gives. The coils take about the same capacity per kelvin of
    // difference all the way down, and the water leaves between the air and
    // its inlet temperature.
    auto capacita = [](double Ta) {
        Freecooling();
        CBA.Tsa_batt = Ta;
        Mod_main::CalcolaBatteriaFreecooling();
        EXPECT_TRUE(Log().empty()) << Ta;
        EXPECT_GT(ProprietaAcquaGlicole.Tw_media, Ta) << Ta;
        EXPECT_LT(ProprietaAcquaGlicole.Tw_media, 12) << Ta;
        return RisultatiUnita.Pot_batt_acqua / (12 - Ta);
    };
    Prova::CartellaTemporanea c;
    const double perKelvin = capacita(4);
    EXPECT_GT(perKelvin, 3000);
    for (double Ta : {9.0, 10.0, 11.0, 11.5, 11.9, 11.99, 11.999})
        EXPECT_NEAR(capacita(Ta), perKelvin, 0.02 * perKelvin) << Ta;
}

TEST(FreeCoolingCoil, AirWithinTheResolutionOfTheWaterReportsItsCause) {
    // 0.00005 K between air and water: the few tenths of a watt the coils
    // take cannot be resolved; the cause is logged under the coil with code
    // "006".
    Prova::CartellaTemporanea c;
    Freecooling();
    CBA.Tsa_batt = 11.99995;
    Mod_main::CalcolaBatteriaFreecooling();
    auto log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].funzione, "CalcolaBatteriaFreecooling");
    EXPECT_EQ(log[0].codice, "006");
    EXPECT_EQ(log[0].descrizione, Stringa(900) + "-" + Stringa(903));
}

TEST(FreeCoolingCoil, CoilWithoutALawEndsTheCalculation) {
    struct Caso {
        double codice, tipo;
    };
    // Code 3 and tube type 4 are not produced by the free-cooling reader.
    for (const Caso& c : {Caso{3, 1}, Caso{11, 1}, Caso{2, 4}, Caso{2, 0}}) {
        Prova::CartellaTemporanea cartella;
        Freecooling();
        BatteriaFreecooling.CodiceGeometria = c.codice;
        BatteriaFreecooling.TipoAletta = c.tipo;
        RisultatiUnita.Pot_batt_acqua = 77;
        EXPECT_THROW(Mod_main::CalcolaBatteriaFreecooling(), Mod_main::CalcoloInterrotto);
        EXPECT_EQ(RisultatiUnita.Pot_batt_acqua, 77);
        auto log = Log();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].funzione, "CalcolaBatteriaFreecooling");
        EXPECT_EQ(log[0].codice, "006");
    }
}

// --- chilled-water coil ---------------------------------------------------

TEST(ChilledWaterCoil, CloseControlRatingPoint) {
    // 24 degC / 50 % room air and 7/12 degC water: 4 to 6 kW per 1000 m3/h,
    // sensible heat ratio 0.7 to 0.9.
    for (double aria : {3000.0, 4000.0, 5000.0, 6000.0}) {
        Prova::CartellaTemporanea c;
        AcquaRefrigerata(aria);
        Mod_main::CalcolaBatteriaAcqua();
        const double perMille = RisultatiUnita.Pot_batt_acqua / aria;  // kW per 1000 m3/h
        EXPECT_GT(perMille, 4) << aria;
        EXPECT_LT(perMille, 6) << aria;
        EXPECT_GT(RisultatiUnita.SHR, 0.7) << aria;
        EXPECT_LT(RisultatiUnita.SHR, 0.9) << aria;
        // The water carries the capacity between 7 and 12 degC.
        const double qw = RisultatiIdraulici.Portata_acqua_ev * ProprietaAcquaGlicole.Cp_acqua * 5;
        EXPECT_NEAR(qw, RisultatiUnita.Pot_batt_acqua, 0.02 * qw) << aria;
    }
}

TEST(ChilledWaterCoil, DryAirIsRatedAgainDry) {
    Prova::CartellaTemporanea c;
    AcquaRefrigerata();
    CBA.Ur_batt = 30;  // dew point 5.5 degC, below the water
    Mod_main::CalcolaBatteriaAcqua();
    EXPECT_GT(RisultatiUnita.SHR, 0.95);
    EXPECT_LT(RisultatiUnita.SHR, 1.05);  // the sensible part of the dry balance, within 2 %
    EXPECT_GT(RisultatiUnita.Pot_batt_acqua, 10000);
}

TEST(ChilledWaterCoil, WaterSideCoefficientFloor) {
    // 80 and 160 circuits give laminar water well below 900 W/(m2 K): both are
    // raised to the floor and rate alike; 12 circuits are turbulent.
    auto rating = [](double circuiti) {
        Prova::CartellaTemporanea c;
        AcquaRefrigerata();
        BatteriaFreecooling.Circuiti = circuiti;
        Mod_main::CalcolaBatteriaAcqua();
        return std::vector<double>{RisultatiUnita.Pot_batt_acqua, RisultatiUnita.SHR,
                                   RisultatiIdraulici.Portata_acqua_ev};
    };
    EXPECT_EQ(rating(80), rating(160));
    EXPECT_NE(rating(12), rating(80));
}

TEST(ChilledWaterCoil, PassLimitsOfBothModes) {
    // A one-row coil 0.1 m long cannot carry even the smallest water flow: no
    // wet pass and no dry pass settles, and the rating ends after 20 of each
    // with the flow at the lower bound of the dry search.
    Prova::CartellaTemporanea c;
    AcquaRefrigerata();
    BatteriaFreecooling.Ranghi = 1;
    BatteriaFreecooling.Lunghezza = 0.1;
    Mod_main::CalcolaBatteriaAcqua();
    double ma, cpa;
    Aria(24, 50, 5000, ma, cpa);
    const double cpw = ProprietaAcquaGlicole.Cp_acqua;
    const double gLo = ma * 500 / (5 * cpw), gHi = ma * cpa * (24 - 7) / (5 * cpw);
    // Every pass lowers the upper bound to the midpoint: the 21st midpoint.
    EXPECT_NEAR(RisultatiIdraulici.Portata_acqua_ev, gLo + (gHi - gLo) / (1 << 21), 1e-6 * gLo);
    EXPECT_GT(RisultatiUnita.Pot_batt_acqua, 0);
    EXPECT_EQ(RisultatiUnita.SHR, 0);  // no pass settled: no sensible capacity
    EXPECT_TRUE(Log().empty());        // the coil's own limits are not failures
}

TEST(ChilledWaterCoil, SupersaturatedDryOutletIsComparedWithSaturation) {
    auto h = [](double T, double X) { return 4186.8 * (0.24 * T + X * (595 + 0.46 * T)); };
    struct Caso {
        double X, Tout;
        bool sovrasatura;
    };
    // Vapour pressure over saturation pressure at the outlet: 0.02 kg/kg at
    // 10 degC is 2.6 times saturation (a ratio the guard must catch although
    // it is far below 100); 0.005 kg/kg at 10 degC is 0.66; no vapour at all
    // is never supersaturated.
    for (const Caso& c : {Caso{0.02, 10, true}, Caso{0.0078, 10, true}, Caso{0.005, 10, false},
                          Caso{0.02, 26, false}, Caso{0, 5, false}, Caso{-0.001, 5, false}})
        EXPECT_EQ(Batterie::UscitaSovrasatura(h(24, c.X), 24, c.Tout), c.sovrasatura) << c.X << " " << c.Tout;
}

TEST(WaterCoils, FinThicknessSetToElevenHundredthsOfAMillimetre) {
    Prova::CartellaTemporanea c;
    DatiBatteriaComuni.Spess_Aletta = 0.0002;
    Freecooling();
    Mod_main::CalcolaBatteriaFreecooling();
    EXPECT_EQ(DatiBatteriaComuni.Spess_Aletta, Single(0.00011));
    DatiBatteriaComuni.Spess_Aletta = 0.0002;
    AcquaRefrigerata();
    Mod_main::CalcolaBatteriaAcqua();
    EXPECT_EQ(DatiBatteriaComuni.Spess_Aletta, Single(0.00011));
}
