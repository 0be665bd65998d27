// The coil models reached through the engine probe: the same figures as a
// direct call, with the evaporating temperature passed by reference.
#include <gtest/gtest.h>

#include <string>

#include "common/CondizioniBatteriaAcqua.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiMacchina.h"
#include "common/LineaAspirazione.h"
#include "common/LineaMandata.h"
#include "common/RisultatiUnita.h"
#include "common/StatoCiclo.h"
#include "common/StatoRefrigerante.h"
#include "components/coils.h"
#include "data/coil_plate_records.h"
#include "data/refrigerant.h"
#include "probe/probe.h"
#include "probe/procedures.h"
#include "tests/support.h"

// Each of the four coil routines must appear exactly once in the probe's procedure table; a
// failure prints the missing name.
TEST(CoilProbe, EveryCoilModelIsRegistered) {
    for (const char* p : {"Mod_main.CalcolaBatteriaEvaporante", "Mod_main.CalcolaBatteriaEvaporantePDC",
                          "Mod_main.CalcolaBatteriaFreecooling", "Mod_main.CalcolaBatteriaAcqua"})
        EXPECT_EQ(Sonda::Procedure().count(p), 1u) << p;
}

TEST(CoilProbe, DirectExpansionCoilThroughTheProbe) {
    // Each command is replayed through the probe and must answer "ok". Together they set the same
    // inputs that the direct run below assigns field by field.
    const char* script[] = {
        "call Mod_main.CaricaTabelleRefrigerante \"R410A\"",
        "call Mod_main.LeggiBatteriaEvaporatore \"EVD-25\"",
        "set DatiMacchina.Portata_aria_ev 5500",
        "set CondizioniCalcolo.Tsa_ev 24",
        "set CondizioniCalcolo.Ur_ev 50",
        "set StatoRefrigerante.T_liquido 45.9",
        "set RisultatiUnita.Portata_ref 0.169",
        "set RisultatiUnita.Pot_frig 24600",
        "set StatoCiclo.Quota_evap 1",
        "set LineaAspirazione.Te_asp 8.8",
    };
    // The probe's readings are kept outside the inner block, so its temporary folder and probe are
    // gone before the direct run starts.
    double sonda, shr;
    {
        Prova::CartellaTemporanea c;
        Sonda::Sonda s;
        for (const char* r : script) ASSERT_EQ(s.Esegui(r), "ok") << r;
        // The arguments are field names, so the probe hands the routine the fields themselves, as
        // the direct call does by reference.
        ASSERT_EQ(
            s.Esegui("call Mod_main.CalcolaBatteriaEvaporante LineaAspirazione.Te_asp LineaMandata.Tc_mand"),
            "ok");
        // The probe answers "get" with text, which is parsed back to a double here.
        sonda = std::stod(s.Esegui("get StatoCiclo.Pot_batt_ev"));
        shr = std::stod(s.Esegui("get RisultatiUnita.SHR"));
    }
    // The direct run gets its own temporary folder.
    Prova::CartellaTemporanea c;
    Mod_main::CaricaTabelleRefrigerante(std::string("R410A"));
    Mod_main::LeggiBatteriaEvaporatore("EVD-25");
    DatiMacchina.Portata_aria_ev = 5500;
    CondizioniCalcolo.Tsa_ev = 24;
    CondizioniCalcolo.Ur_ev = 50;
    StatoRefrigerante.T_liquido = 45.9;
    RisultatiUnita.Portata_ref = 0.169;
    RisultatiUnita.Pot_frig = 24600;
    StatoCiclo.Quota_evap = 1;
    LineaAspirazione.Te_asp = 8.8;
    Mod_main::CalcolaBatteriaEvaporante(LineaAspirazione.Te_asp, LineaMandata.Tc_mand);
    // Turning the parsed double back into a Single makes an exact comparison possible.
    EXPECT_EQ(StatoCiclo.Pot_batt_ev, Single(sonda));  // a Single printed with 9 digits
    EXPECT_EQ(RisultatiUnita.SHR, Single(shr));
    // The sample coil near its balance with one SCR-20 compressor.
    EXPECT_NEAR(StatoCiclo.Pot_batt_ev, 24600, 0.05 * 24600);
    // The sensible heat ratio must be above 0.8 and no more than 1.
    EXPECT_GT(RisultatiUnita.SHR, 0.8);
    EXPECT_LE(RisultatiUnita.SHR, 1.0);
}
