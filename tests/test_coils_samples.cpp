// The sample coils of the engineering database, read by their readers and
// rated at the conditions of the units they are meant for.
#include <gtest/gtest.h>

#include <string>

#include "common/CondizioniBatteriaAcqua.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiBatteria.h"
#include "common/DatiMacchina.h"
#include "common/ProprietaAcquaGlicole.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "components/coils.h"
#include "data/coil_plate_records.h"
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

}  // namespace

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
