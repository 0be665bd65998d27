// The two evaporator-coil models: the direct-expansion coil of the
// close-control units and the outdoor coil of a heat pump in heating, on the
// R410A tables of the sample database.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/CondizioniCalcolo.h"
#include "common/DatiBatteria.h"
#include "common/DatiBatteriaComuni.h"
#include "common/DatiMacchina.h"
#include "common/LineaAspirazione.h"
#include "common/LineaMandata.h"
#include "common/RisultatiUnita.h"
#include "common/ScambiatorePiastre.h"
#include "common/StatoCiclo.h"
#include "common/StatoRefrigerante.h"
#include "components/calcolo_interrotto.h"
#include "components/coils.h"
#include "data/connessioni.h"
#include "data/refrigerant.h"
#include "tests/support.h"

namespace {

using Prova::Log;

// The sample database open and R410A loaded, the kept coefficients cleared.
class R410A {
  public:
    R410A() {
        Mod_main::CaricaTabelleRefrigerante(std::string("R410A"));
        Batterie::CoefficientiEvaporatoreCorrenti() = {};
        DatiMacchina.Fluido = "R410A";
    }

  private:
    Prova::CartellaTemporanea cartella_;
};

// A coil of 3/8" tubes (0.35 mm wall) at 25 x 22 mm with fins every 2.1 mm.
void Batteria(double lunghezza, double altezza, int ranghi, int tubi, int circuiti, int codice = 2,
              int tipo = 1) {
    auto& b = BatteriaEvaporatore;
    b.Diam_Tubo = 0.00952;
    b.DiamInterno = 0.00882;
    b.Lunghezza = lunghezza;
    b.Altezza = altezza;
    b.Ranghi = ranghi;
    b.Tubi_Rango = tubi;
    b.Circuiti = circuiti;
    b.PassoTubi = 0.025;
    b.PassoRanghi = 0.022;
    b.Passo_Aletta = 0.0021;
    b.TipoAletta = tipo;
    b.CodiceGeometria = codice;
}

// The direct-expansion coil of a 20 kW close-control unit: 1.2 m x 0.9 m, four
// rows, 5500 m3/h of room air, at an evaporating temperature Te with the
// refrigerant flow Portata_ref.
void CloseControl(double Tsa, double Ur, double Te, double portata = 0.133) {
    Batteria(1.2, 0.9, 4, 36, 12);
    DatiMacchina.Portata_aria_ev = 5500;
    CondizioniCalcolo.Tsa_ev = Tsa;
    CondizioniCalcolo.Ur_ev = Ur;
    StatoRefrigerante.T_liquido = 40;
    RisultatiUnita.Portata_ref = portata;
    RisultatiUnita.Pot_frig = 20000;
    StatoCiclo.Quota_evap = 1;
    LineaAspirazione.Te_asp = Te;
}

void Evaporante() {
    Mod_main::CalcolaBatteriaEvaporante(LineaAspirazione.Te_asp, LineaMandata.Tc_mand);
}

// The outdoor coil of a heat pump: 2 m x 1.2 m, three rows, 15000 m3/h of
// outdoor air, at the evaporating temperature Te.
void PompaDiCalore(double Tsa, double Ur, double Te, double portata = 0.2, int codice = 2) {
    Batteria(2.0, 1.2, 3, 48, 16, codice);
    DatiMacchina.Portata_aria_ev = 15000;
    CondizioniCalcolo.Tsa_ev = Tsa;
    CondizioniCalcolo.Ur_ev = Ur;
    StatoRefrigerante.T_liquido = 42;
    RisultatiUnita.Portata_ref = portata;
    StatoCiclo.Quota_evap = 1;
    StatoCiclo.Te_sing = Te;
    LineaAspirazione.Te_asp = Te;
}

double Pdc() {
    Mod_main::CalcolaBatteriaEvaporantePDC();
    return StatoCiclo.Pot_batt_ev;
}

}  // namespace

// --- direct-expansion coil ------------------------------------------------

TEST(DirectExpansionCoil, WetOrDryByTheDewPointOfTheRoomAir) {
    struct Caso {
        double Tsa, Ur, Te;
        bool umida;
    };
    // 24 degC at 50 % has its dew point at 12.9 degC, at 20 % at -0.1 degC.
    for (const Caso& c : {Caso{24, 50, 6, true}, Caso{24, 50, 8, true}, Caso{24, 20, 8, false},
                          Caso{24, 50, 14, false}, Caso{28, 60, 8, true}}) {
        R410A db;
        CloseControl(c.Tsa, c.Ur, c.Te);
        Evaporante();
        SCOPED_TRACE(std::to_string(c.Tsa) + " " + std::to_string(c.Ur) + " " + std::to_string(c.Te));
        EXPECT_GT(StatoCiclo.Pot_batt_ev, 5000);
        if (c.umida) {
            EXPECT_LT(RisultatiUnita.SHR, 0.95);  // latent heat removed
        } else {
            EXPECT_EQ(RisultatiUnita.SHR, 1.0);  // sensible only: capped
        }
        EXPECT_EQ(CondizioniCalcolo.Tsa_ev, Single(c.Tsa));
        EXPECT_TRUE(Log().empty());
    }
}

TEST(DirectExpansionCoil, DryCoilCapacityDoesNotDependOnHumidity) {
    R410A db;
    std::vector<double> potenze;
    for (double ur : {15.0, 20.0, 25.0}) {
        CloseControl(24, ur, 9);
        Evaporante();
        potenze.push_back(StatoCiclo.Pot_batt_ev);
    }
    // Only the humid specific heat and density of the air change.
    EXPECT_NEAR(potenze[0], potenze[2], 0.01 * potenze[0]);
    // A wet coil takes latent heat as well.
    CloseControl(24, 60, 9);
    Evaporante();
    EXPECT_GT(StatoCiclo.Pot_batt_ev, 1.1 * potenze[2]);
}

TEST(DirectExpansionCoil, SensibleHeatRatioNeverAboveOne) {
    R410A db;
    int capped = 0, below = 0;
    for (double Tsa : {20.0, 24.0, 28.0})
        for (double Ur : {30.0, 50.0, 70.0})
            for (double Te : {2.0, 6.0, 10.0, 14.0}) {
                CloseControl(Tsa, Ur, Te);
                Evaporante();
                EXPECT_LE(RisultatiUnita.SHR, 1.0) << Tsa << " " << Ur << " " << Te;
                (RisultatiUnita.SHR == 1.0 ? capped : below)++;
            }
    EXPECT_GT(capped, 0);
    EXPECT_GT(below, 0);
    EXPECT_TRUE(Log().empty());
}

TEST(DirectExpansionCoil, CapacityFallsAsTheEvaporatingTemperatureRises) {
    R410A db;
    double prima = 1e9;
    for (double Te : {4.0, 6.0, 8.0, 10.0, 12.0}) {
        CloseControl(24, 50, Te);
        Evaporante();
        EXPECT_LT(StatoCiclo.Pot_batt_ev, prima) << Te;
        prima = StatoCiclo.Pot_batt_ev;
    }
}

TEST(DirectExpansionCoil, SecondArgumentIsNotUsed) {
    R410A db;
    CloseControl(24, 50, 8);
    Single tc = 30;
    Mod_main::CalcolaBatteriaEvaporante(LineaAspirazione.Te_asp, tc);
    const double q = StatoCiclo.Pot_batt_ev, shr = RisultatiUnita.SHR;
    CloseControl(24, 50, 8);
    tc = 60;
    Mod_main::CalcolaBatteriaEvaporante(LineaAspirazione.Te_asp, tc);
    EXPECT_EQ(StatoCiclo.Pot_batt_ev, q);
    EXPECT_EQ(RisultatiUnita.SHR, shr);
}

TEST(DirectExpansionCoil, DryCoilRaisesRoomAirColderThanTheRefrigerant) {
    R410A db;
    // Room air at 6 degC over refrigerant at 8 degC, with a negative capacity
    // estimate: the dry rating lifts the room air to 1.5 K above the mean
    // refrigerant temperature, in the calculation state.
    CloseControl(6, 30, 8);
    RisultatiUnita.Pot_frig = -3000;
    Evaporante();
    const double Tr = Single((ScambiatorePiastre.T_ref_in + LineaAspirazione.Te_asp) / 2);
    EXPECT_EQ(CondizioniCalcolo.Tsa_ev, Single(Tr + 1.5));
}

TEST(DirectExpansionCoil, InletStateOfTheRefrigerant) {
    R410A db;
    CloseControl(24, 50, 8);
    Evaporante();
    // The last lookups are the saturated state at the evaporating temperature.
    EXPECT_NEAR(StatoRefrigerante.T_vap, 8.0, 1e-4);
    EXPECT_GT(StatoRefrigerante.H_liquido, 250);  // liquid at 40 degC, kJ/kg
    EXPECT_LT(StatoRefrigerante.H_liquido, 300);
}

TEST(DirectExpansionCoil, AirSideLawsOfTheOtherGeometries) {
    // Codes 7 to 11 of the evaporator reader take the laws of the outdoor coil.
    struct Caso {
        int codice, ranghi;
        double k, n;
    };
    for (const Caso& c : {Caso{5, 4, 52.335, 0.35}, Caso{7, 4, 37, 0.47}, Caso{8, 3, 71, 0.35},
                          Caso{8, 4, 45, 0.35}, Caso{9, 4, 52.335, 0.35}, Caso{11, 4, 45, 0.35}}) {
        R410A db;
        CloseControl(24, 50, 8);
        BatteriaEvaporatore.CodiceGeometria = c.codice;
        BatteriaEvaporatore.Ranghi = c.ranghi;
        Evaporante();
        const double v = Single(Single(5500.0 / 3600) / Single(Single(0.9) * Single(1.2)));
        EXPECT_NEAR(Batterie::CoefficientiEvaporatoreCorrenti().Alfa_aria, c.k * std::pow(v, c.n), 1e-3)
            << c.codice;
        EXPECT_TRUE(Log().empty());
    }
}

TEST(DirectExpansionCoil, CoilWithoutALawKeepsThePreviousCoefficients) {
    R410A db;
    CloseControl(24, 50, 8);
    BatteriaEvaporatore.CodiceGeometria = 8;
    BatteriaEvaporatore.Ranghi = 3;
    Evaporante();
    const auto prima = Batterie::CoefficientiEvaporatoreCorrenti();
    BatteriaEvaporatore.Ranghi = 2;  // code 8 has laws for 3 and 4 rows only
    BatteriaEvaporatore.TipoAletta = 4;
    Evaporante();
    EXPECT_EQ(Batterie::CoefficientiEvaporatoreCorrenti().Alfa_aria, prima.Alfa_aria);
    EXPECT_EQ(Batterie::CoefficientiEvaporatoreCorrenti().Alfa_ref, prima.Alfa_ref);
    EXPECT_GT(StatoCiclo.Pot_batt_ev, 0);
    EXPECT_TRUE(Log().empty());
}

TEST(EvaporatorCoils, CoilThatNeverHadACoefficientEndsTheCalculation) {
    struct Caso {
        const char* nome;
        void (*prepara)();
        void (*calcola)();
    };
    for (const Caso& c : {Caso{"CalcolaBatteriaEvaporante", [] { CloseControl(24, 50, 8); }, Evaporante},
                          Caso{"CalcolaBatteriaEvaporantePDC", [] { PompaDiCalore(7, 87, -1); },
                               [] { Mod_main::CalcolaBatteriaEvaporantePDC(); }}}) {
        R410A db;
        c.prepara();
        BatteriaEvaporatore.CodiceGeometria = 8;  // laws for 3 and 4 rows only
        BatteriaEvaporatore.Ranghi = 2;
        StatoCiclo.Pot_batt_ev = 1234;
        EXPECT_THROW(c.calcola(), Mod_main::CalcoloInterrotto) << c.nome;
        EXPECT_EQ(StatoCiclo.Pot_batt_ev, 1234);
        auto log = Log();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].funzione, c.nome);
        EXPECT_EQ(log[0].codice, "006");
    }
}

TEST(DirectExpansionCoil, EachIterationEndsAtItsBoundAndIsReported) {
    struct Caso {
        const char* nome;
        double Tsa, Ur, Te, portata;
        const char* dettaglio;
        double stima = 20000;  // the first capacity estimate, Pot_frig
    };
    for (const Caso& c : {
             // A starved coil in hot saturated air: the wall temperature swings.
             Caso{"wall", 35, 95, -10, 0.0001, "temperatura di parete"},
             // Warm wet air at an evaporating temperature above its wet bulb:
             // the condition line never reaches the outlet enthalpy.
             Caso{"condition line", 35, 95, 20, 0.133, "linea di condizione"},
             // A starved coil with a first estimate some thousand times what it
             // can take: the dry estimate moves 1 % of the capacity a pass.
             Caso{"dry", 24, 50, 8, 0.0001, "batteria secca", 2e7},
         }) {
        R410A db;
        CloseControl(c.Tsa, c.Ur, c.Te, c.portata);
        RisultatiUnita.Pot_frig = c.stima;
        Evaporante();
        auto log = Log();
        ASSERT_EQ(log.size(), 1u) << c.nome;
        EXPECT_EQ(log[0].funzione, "CalcolaBatteriaEvaporante");
        EXPECT_EQ(log[0].codice, "006");
        EXPECT_NE(log[0].descrizione.find(c.dettaglio), std::string::npos) << log[0].descrizione;
        EXPECT_LE(RisultatiUnita.SHR, 1.0);
    }
}

// --- heat-pump outdoor coil -----------------------------------------------

TEST(HeatPumpCoil, CapacityAtTheRatingPoint) {
    R410A db;
    // Outdoor air at 7 degC and 87 %: the capacity falls as Te rises.
    double prima = 1e9;
    for (double Te : {-5.0, -3.0, -1.0, 1.0}) {
        PompaDiCalore(7, 87, Te);
        const double q = Pdc();
        EXPECT_LT(q, prima);
        EXPECT_GT(q, 10000);
        prima = q;
    }
    EXPECT_TRUE(Log().empty());
}

TEST(HeatPumpCoil, AirMassFlowOnTheDryAirBasis) {
    // Regression figures at Te -1 degC, wet at 7 degC / 87 % and dry at
    // 7 degC / 30 %: the air mass flow is the volume flow over the specific
    // volume per kg of dry air, the basis of the enthalpies (over the
    // mixture's volume the coil would give 24258.2 and 21705.6 W).
    R410A db;
    PompaDiCalore(7, 87, -1);
    EXPECT_NEAR(Pdc(), 24199.15, 0.05);
    PompaDiCalore(7, 30, -1);
    EXPECT_NEAR(Pdc(), 21695.12, 0.05);
    EXPECT_TRUE(Log().empty());
}

TEST(HeatPumpCoil, WetOrDryByTheDewPointOfTheOutdoorAir) {
    R410A db;
    // Dry outdoor air (dew point far below the surface): the dry balance, in
    // which humidity only changes the air's specific heat and density.
    PompaDiCalore(7, 25, -1);
    const double secca25 = Pdc();
    PompaDiCalore(7, 30, -1);
    const double secca30 = Pdc();
    EXPECT_NEAR(secca25, secca30, 0.01 * secca25);
    // Humid air: the wet balance, with latent heat.
    PompaDiCalore(7, 87, -1);
    const double umida87 = Pdc();
    PompaDiCalore(7, 95, -1);
    const double umida95 = Pdc();
    EXPECT_GT(umida87, 1.05 * secca30);
    EXPECT_GT(umida95, umida87);
}

TEST(HeatPumpCoil, DryGeometriesNineAndTenRaiseTheCoefficient) {
    R410A db;
    auto potenza = [](double Ur, int codice) {
        PompaDiCalore(7, Ur, -1, 0.2, codice);
        return Pdc();
    };
    // Wet: codes 5, 9 and 10 share one law.
    EXPECT_EQ(potenza(87, 5), potenza(87, 9));
    EXPECT_EQ(potenza(87, 5), potenza(87, 10));
    // Dry: 9 and 10 multiply the overall coefficient by 1.07 and 1.11.
    const double q5 = potenza(25, 5), q9 = potenza(25, 9), q10 = potenza(25, 10);
    EXPECT_NE(q5, q9);
    EXPECT_NE(q9, q10);
}

TEST(HeatPumpCoil, StartingSurfaceTemperatureDependsOnTheRefrigerant) {
    R410A db;
    PompaDiCalore(7, 87, -1);
    const double r410a = Pdc();
    PompaDiCalore(7, 87, -1);
    DatiMacchina.Fluido = "R407C";  // same tables, 5 degC start
    const double altro = Pdc();
    EXPECT_NE(r410a, altro);
    EXPECT_NEAR(r410a, altro, 0.05 * r410a);  // both converge on the same balance
}

TEST(HeatPumpCoil, FlowOfOneCoilIsTheShareOfTheTotal) {
    R410A db;
    PompaDiCalore(7, 87, -1, 0.2);
    const double uno = Pdc();
    PompaDiCalore(7, 87, -1, 0.4);
    StatoCiclo.Quota_evap = 2;
    EXPECT_EQ(Pdc(), uno);
}

TEST(HeatPumpCoil, CoefficientsKeptBetweenCallsAndWithTheOtherEvaporator) {
    R410A db;
    CloseControl(24, 50, 8);
    BatteriaEvaporatore.CodiceGeometria = 8;
    BatteriaEvaporatore.Ranghi = 4;
    Evaporante();
    const auto dx = Batterie::CoefficientiEvaporatoreCorrenti();
    PompaDiCalore(7, 87, -1, 0.2, 8);
    BatteriaEvaporatore.Ranghi = 2;  // no law: the direct-expansion coil's stays
    BatteriaEvaporatore.TipoAletta = 0;
    Pdc();
    EXPECT_EQ(Batterie::CoefficientiEvaporatoreCorrenti().Alfa_aria, dx.Alfa_aria);
    EXPECT_EQ(Batterie::CoefficientiEvaporatoreCorrenti().Alfa_ref, dx.Alfa_ref);
    EXPECT_TRUE(Log().empty());
}

TEST(HeatPumpCoil, EachBisectionEndsAtItsBoundAndIsReported) {
    struct Caso {
        double Tsa, Ur, Te, portata;
        const char* dettaglio;
    };
    for (const Caso& c : {
             // A starved coil in hot saturated air.
             Caso{30, 95, -30, 0.0001, "superficie umida"},
             // A starved coil in mild air: the dry balance never settles.
             Caso{7, 87, -1, 0.00001, "superficie secca"},
         }) {
        R410A db;
        PompaDiCalore(c.Tsa, c.Ur, c.Te, c.portata);
        Pdc();
        auto log = Log();
        ASSERT_EQ(log.size(), 1u) << c.dettaglio;
        EXPECT_EQ(log[0].funzione, "CalcolaBatteriaEvaporantePDC");
        EXPECT_EQ(log[0].codice, "006");
        EXPECT_NE(log[0].descrizione.find(c.dettaglio), std::string::npos) << log[0].descrizione;
    }
}

// --- both -------------------------------------------------------------------

TEST(EvaporatorCoils, FinThicknessSetToElevenHundredthsOfAMillimetre) {
    R410A db;
    DatiBatteriaComuni.Spess_Aletta = 0.0002;
    CloseControl(24, 50, 8);
    Evaporante();
    EXPECT_EQ(DatiBatteriaComuni.Spess_Aletta, Single(0.00011));
    DatiBatteriaComuni.Spess_Aletta = 0.0002;
    PompaDiCalore(7, 87, -1);
    Pdc();
    EXPECT_EQ(DatiBatteriaComuni.Spess_Aletta, Single(0.00011));
}
