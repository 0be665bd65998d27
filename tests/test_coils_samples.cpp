// The sample coils of the engineering database, read by their readers and
// rated at the conditions of the units they are meant for.
#include <gtest/gtest.h>

#include <string>

#include "common/CondizioniBatteriaAcqua.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiBatteria.h"
#include "common/DatiCompressore.h"
#include "common/DatiMacchina.h"
#include "common/LineaAspirazione.h"
#include "common/LineaMandata.h"
#include "common/ProprietaAcquaGlicole.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "common/StatoCiclo.h"
#include "components/coils.h"
#include "data/coil_plate_records.h"
#include "data/compressor_records.h"
#include "data/compressore.h"
#include "data/machine_records.h"
#include "data/refrigerant.h"
#include "tests/records_support.h"
#include "tests/support.h"

namespace {

auto& CBA = CondizioniBatteriaAcqua;

// Free-cooling coils at the default free-cooling conditions: water back from
// the installation at 15 degC, chilled water out at 10 degC, 30 % glycol.
void Freecooling(const std::string& id, double aria, double acqua, double Nb, double Tsa) {
    Mod_main::LeggiBatteriaFreecooling(id);
    CBA.Num_batterie = Nb;
    CBA.Portata_aria_batt = aria;
    CBA.Portata_acqua_batt = acqua / Nb;
    CBA.Tsa_batt = Tsa;
    CBA.Tw_in_batt = 15;
    CondizioniCalcolo.Tw_out_ev = 10;
    CondizioniCalcolo.Glic_ev = 30;
    DatiMacchina.Coeff_FC = 1;
    ProprietaAcquaGlicole.Tw_media = 12.5;
    Mod_main::CalcolaBatteriaFreecooling();
}

// Cooling capacity (W) and refrigerant flow (kg/s) at (Tc, Te) of n of the
// first compressor, plus one of the second when asked; the map leaves the
// liquid temperature ahead of the valve in T_liquido.
void Compressori(double Tc, double Te, int n, bool secondo, double& q, double& m) {
    Single p, a;
    const auto& c1 = Compressore1;
    Mod_main::PrestazioniCompressore(Tc, Te, p, a, c1.TcNominale, c1.SottorafNominale, c1.PtFr, c1.PtAs,
                                     c1.PolInt);
    q = p * n;
    m = RisultatiUnita.Portata_ref * n;
    if (secondo) {
        const auto& c2 = Compressore2;
        Mod_main::PrestazioniCompressore(Tc, Te, p, a, c2.TcNominale, c2.SottorafNominale, c2.PtFr, c2.PtAs,
                                         c2.PolInt);
        q += p;
        m += RisultatiUnita.Portata_ref;
    }
}

// The evaporating temperature at which the coil model takes what the
// compressors give, by bisection; scarto(Te) is coil minus compressors.
template <class F>
double Bilancio(F scarto, double lo, double hi) {
    for (int i = 0; i < 30; ++i) {
        const double te = (lo + hi) / 2;
        (scarto(te) > 0 ? lo : hi) = te;
    }
    return (lo + hi) / 2;
}

}  // namespace

TEST(SampleCoils, HeatPumpOutdoorCoilsBalanceBelowZeroAtSevenDegrees) {
    // The heat pumps of the air-cooled scroll family at 7 degC / 87 % outdoor
    // air and 40/45 degC water (condensing at about 48 degC) evaporate at
    // -3 to +1 degC. Each group of compressors works on its coils as the
    // heat-pump solvers share them: the refrigerant flow split evenly, the
    // outdoor air of the unit over all its coils.
    struct Caso {
        const char* modello;
        int n;         // compressors of the first type in the group
        bool secondo;  // one of the second type as well
        int batterie;  // coils of the group
    };
    for (const Caso& c :
         {Caso{"QXA 20 H", 1, false, 1}, Caso{"QXA 35 H", 2, false, 1}, Caso{"QXA 50 H", 1, true, 1},
          Caso{"QXA 80 H", 1, false, 1}, Caso{"QXA 110 H", 1, false, 1}, Caso{"QXA 150 H", 1, true, 2}}) {
        SCOPED_TRACE(c.modello);
        Prova::CartellaTemporanea cartella;
        Mod_main::LeggiMacchina(c.modello);
        const auto& d = DatiMacchina;
        Mod_main::CaricaTabelleRefrigerante(std::string(d.Fluido));
        Mod_main::LeggiBatteriaEvaporatore(d.Id_Condensatore);
        Mod_main::LeggiCompressore1(d.Id_Compr1);
        if (c.secondo) Mod_main::LeggiCompressore2(d.Id_Compr2);
        DatiMacchina.Portata_aria_ev = d.Portata_aria_cn / d.Num_Condensatori;
        CondizioniCalcolo.Tsa_ev = 7;
        CondizioniCalcolo.Ur_ev = 87;
        StatoCiclo.Quota_evap = 1;
        double q = 0, m = 0;
        auto scarto = [&](double te) {
            Compressori(48, te, c.n, c.secondo, q, m);
            RisultatiUnita.Portata_ref = m / c.batterie;
            StatoCiclo.Te_sing = te;
            LineaAspirazione.Te_asp = te;
            Mod_main::CalcolaBatteriaEvaporantePDC();
            return c.batterie * StatoCiclo.Pot_batt_ev - q;
        };
        const double te = Bilancio(scarto, -15, 7);
        EXPECT_GT(te, -3);
        EXPECT_LT(te, 1);
        EXPECT_TRUE(Prova::RigheErrori().empty());
    }
}

TEST(SampleCoils, DirectExpansionCoilsOfTheCloseControlUnits) {
    // Room air at 24 degC / 50 %, one compressor condensing at 50 degC: the
    // coil evaporates below the 12.3 degC at which the close-control solver
    // stops, with a sensible heat ratio of 0.8 to 1.
    struct Caso {
        const char* batteria;
        const char* compressore;
        double aria, kW;
    };
    for (const Caso& c : {Caso{"EVD-25", "SCR-20", 5500, 24.6}, Caso{"EVD-42", "SCR-35", 9000, 42.0}}) {
        SCOPED_TRACE(c.batteria);
        Prova::CartellaTemporanea cartella;
        DatiMacchina.Fluido = "R410A";
        DatiMacchina.Sottoraf = 4;
        Mod_main::CaricaTabelleRefrigerante(std::string("R410A"));
        Mod_main::LeggiBatteriaEvaporatore(c.batteria);
        Mod_main::LeggiCompressore1(c.compressore);
        DatiMacchina.Portata_aria_ev = c.aria;
        StatoCiclo.Quota_evap = 1;
        double q = 0, m = 0;
        auto scarto = [&](double te) {
            CondizioniCalcolo.Tsa_ev = 24;
            CondizioniCalcolo.Ur_ev = 50;
            Compressori(50, te, 1, false, q, m);
            RisultatiUnita.Pot_frig = q;
            LineaAspirazione.Te_asp = te;
            Mod_main::CalcolaBatteriaEvaporante(LineaAspirazione.Te_asp, LineaMandata.Tc_mand);
            return StatoCiclo.Pot_batt_ev - q;
        };
        const double te = Bilancio(scarto, 0, 15);
        scarto(te);
        EXPECT_GT(te, 6);
        EXPECT_LT(te, 12.3);
        EXPECT_NEAR(q / 1000, c.kW, 0.05 * c.kW);
        EXPECT_GE(RisultatiUnita.SHR, 0.8);
        EXPECT_LT(RisultatiUnita.SHR, 1.0);
        EXPECT_TRUE(Prova::RigheErrori().empty());
    }
}

TEST(SampleCoils, FreeCoolingCoilsOfTheAirCooledChillers) {
    struct Caso {
        const char* id;
        double aria, acqua, Nb;  // condenser air of the unit (m3/h), evaporator water (l/s), coils
        double kW, kPa;          // at -5 degC air
    };
    // The coils of a 20, a 50 and a 110 kW chiller of the air-cooled scroll
    // family: at -5 degC air each takes about the whole cooling load.
    for (const Caso& c : {Caso{"FC-20", 7800, 3530 / 3600.0, 1, 23.4, 32.6},
                          Caso{"FC-50", 19500, 8600 / 3600.0, 1, 59.3, 24.2},
                          Caso{"FC-55", 43000, 18920 / 3600.0, 2, 83.9, 34.3}}) {
        SCOPED_TRACE(c.id);
        Prova::CartellaTemporanea cartella;
        Freecooling(c.id, c.aria, c.acqua, c.Nb, -5);
        EXPECT_NEAR(RisultatiUnita.Pot_batt_acqua / 1000, c.kW, 0.05 * c.kW);
        const double kPa = RisultatiIdraulici.DP_acqua_FC * (BatteriaFreecooling.TipoAletta == 1 ? 1e6 : 100);
        EXPECT_NEAR(kPa, c.kPa, 0.05 * c.kPa);
        const double pieno = RisultatiUnita.Pot_batt_acqua;
        // At 5 degC about half of it.
        Freecooling(c.id, c.aria, c.acqua, c.Nb, 5);
        EXPECT_GT(RisultatiUnita.Pot_batt_acqua, 0.4 * pieno);
        EXPECT_LT(RisultatiUnita.Pot_batt_acqua, 0.6 * pieno);
        EXPECT_TRUE(Prova::RigheErrori().empty());
        EXPECT_TRUE(Prova::Boxes().empty());
    }
}

TEST(SampleCoils, ChilledWaterCoilsOfTheCloseControlUnits) {
    struct Caso {
        const char* id;
        double aria;
    };
    // Room air at 24 degC and 50 %, water 7/12 degC: 4 to 6 kW per 1000 m3/h,
    // sensible heat ratio 0.7 to 0.9.
    for (const Caso& c : {Caso{"CW-25", 5000}, Caso{"CW-40", 8000}}) {
        SCOPED_TRACE(c.id);
        Prova::CartellaTemporanea cartella;
        Mod_main::LeggiBatteriaFreecooling(c.id);
        CBA.Portata_aria_batt = c.aria;
        CBA.Tsa_batt = 24;
        CBA.Ur_batt = 50;
        CBA.Tw_in_batt = 7;
        CBA.Tw_out_batt = 12;
        CondizioniCalcolo.Glic_ev = 0;
        Mod_main::CalcolaBatteriaAcqua();
        const double perMille = RisultatiUnita.Pot_batt_acqua / c.aria;
        EXPECT_GT(perMille, 4);
        EXPECT_LT(perMille, 6);
        EXPECT_GT(RisultatiUnita.SHR, 0.7);
        EXPECT_LT(RisultatiUnita.SHR, 0.9);
        EXPECT_TRUE(Prova::RigheErrori().empty());
        EXPECT_TRUE(Prova::Boxes().empty());
    }
}

TEST(SampleCoils, ChilledWaterCoilAirDensityOnTheDryAirBasis) {
    // CW-25 with 4000 m3/h of air at 24 degC / 50 % and 7/12 degC water: the
    // air mass flow is the volume flow over the specific volume per kg of dry
    // air, the basis of the enthalpies (over the mixture's volume the coil
    // would give 20885.8 W, 0.7749 and 1.00075 kg/s).
    Prova::CartellaTemporanea cartella;
    Mod_main::LeggiBatteriaFreecooling("CW-25");
    CBA.Portata_aria_batt = 4000;
    CBA.Tsa_batt = 24;
    CBA.Ur_batt = 50;
    CBA.Tw_in_batt = 7;
    CBA.Tw_out_batt = 12;
    CondizioniCalcolo.Glic_ev = 0;
    Mod_main::CalcolaBatteriaAcqua();
    EXPECT_NEAR(RisultatiUnita.Pot_batt_acqua, 20813.8, 0.05);
    EXPECT_NEAR(RisultatiUnita.SHR, 0.7715, 0.00005);
    EXPECT_NEAR(RisultatiIdraulici.Portata_acqua_ev, 0.99154, 0.000005);
}
