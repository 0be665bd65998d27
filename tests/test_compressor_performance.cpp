// Capacity, power and mass flow of the compressor map with the refrigerant
// tables: the subcooling correction and the rated liquid state.
#include <gtest/gtest.h>

#include "common/DatiCompressore.h"
#include "common/DatiMacchina.h"
#include "common/RisultatiUnita.h"
#include "common/StatoRefrigerante.h"
#include "data/compressore.h"
#include "data/refrigerant.h"
#include "probe/probe.h"
#include "tests/compressor_law.h"
#include "tests/support.h"

namespace {

class Prestazioni : public ::testing::Test {
  protected:
    Prova::CartellaTemporanea cartella;
    void SetUp() override {
        Mod_main::CaricaTabelleRefrigerante("R410A");
        Prova::CaricaMappa(Compressore1);
        Compressore1.SottorafNominale = 5;
        Compressore1.TcNominale = 50;
    }
    // Runs the map at (tc, te) with the unit's subcooling.
    void Calcola(double tc, double te, double sottoraf) {
        DatiMacchina.Sottoraf = sottoraf;
        auto& c = Compressore1;
        Mod_main::PrestazioniCompressore(tc, te, RisultatiUnita.Pot_frig, RisultatiUnita.Pot_ass,
                                         c.TcNominale, c.SottorafNominale, c.PtFr, c.PtAs, c.PolInt);
    }
};

TEST_F(Prestazioni, RatedSubcoolingGivesTheMapCapacity) {
    Calcola(50, 5, 5);
    auto& r = RisultatiUnita;
    EXPECT_NEAR(r.Pot_frig, Prova::kCapacita(5, 50), 2e-5 * r.Pot_frig);
    EXPECT_NEAR(r.Pot_ass, Prova::kPotenza(5, 50), 2e-5 * r.Pot_ass);
    // R410A: vapour at 5 degC about 424 kJ/kg, liquid at 45 degC about
    // 280 kJ/kg: some 0.3 kg/s for 42.8 kW.
    const auto& s = StatoRefrigerante;
    EXPECT_FLOAT_EQ(s.T_liquido, 45);
    EXPECT_NEAR(s.H_liquido, 280, 5);
    EXPECT_NEAR(r.Portata_ref, r.Pot_frig / (424.0 - 280.0) / 1000.0, 0.01);
}

TEST_F(Prestazioni, MoreSubcoolingRaisesOnlyTheCapacity) {
    Calcola(50, 5, 5);
    const double q5 = RisultatiUnita.Pot_frig, p5 = RisultatiUnita.Pot_ass, m5 = RisultatiUnita.Portata_ref;
    const double hLiquido = StatoRefrigerante.H_liquido;
    Calcola(50, 5, 8);
    auto& r = RisultatiUnita;
    EXPECT_GT(r.Pot_frig, q5 * 1.02);  // some 1.1 % per K for R410A
    EXPECT_LT(r.Pot_frig, q5 * 1.05);
    EXPECT_EQ(r.Pot_ass, p5);
    EXPECT_EQ(r.Portata_ref, m5);
    // The rated liquid state stays; the saturated state is that of the unit's liquid.
    EXPECT_FLOAT_EQ(StatoRefrigerante.T_liquido, 45);
    EXPECT_EQ(StatoRefrigerante.H_liquido, hLiquido);
    EXPECT_FLOAT_EQ(StatoRefrigerante.T_liq, 42);
    EXPECT_LT(StatoRefrigerante.H_liq, hLiquido);
    // Less subcooling than the catalogue lowers it.
    Calcola(50, 5, 2);
    EXPECT_LT(r.Pot_frig, q5);
}

// The condensing side (the liquid) leaving the table is told apart, for the
// solver to name that cause.
TEST_F(Prestazioni, OutsideTheRefrigerantTableStopsTheCalculation) {
    struct Caso {
        double tc, te;
        bool condensazione;
    };
    for (const Caso& c : {Caso{50, -45, false}, Caso{80, 5, true}}) {
        try {
            Calcola(c.tc, c.te, 5);
            ADD_FAILURE() << c.tc << " " << c.te;
        } catch (const Rt::Error& e) {
            EXPECT_EQ(e.Number, Rt::ErrInvalidCall);
            EXPECT_NE(e.Description.find("outside the refrigerant table"), std::string::npos);
            EXPECT_EQ(dynamic_cast<const Mod_main::CondensazioneFuoriTabella*>(&e) != nullptr, c.condensazione)
                << c.tc << " " << c.te;
        }
    }
}

TEST_F(Prestazioni, ThroughTheProbe) {
    Sonda::Sonda s;
    for (const char* c :
         {"set DatiMacchina.Sottoraf 5", "set StatoCiclo.Tc_calc 50", "set StatoCiclo.Te_calc 5"})
        EXPECT_EQ(s.Esegui(c), "ok");
    EXPECT_EQ(s.Esegui("call Mod_main.PrestazioniCompressore StatoCiclo.Tc_calc StatoCiclo.Te_calc "
                       "RisultatiUnita.Pot_frig RisultatiUnita.Pot_ass Compressore1.TcNominale "
                       "Compressore1.SottorafNominale \"Compressore1.PtFr\" \"Compressore1.PtAs\" "
                       "\"Compressore1.PolInt\""),
              "ok");
    EXPECT_NEAR(std::stod(s.Esegui("get RisultatiUnita.Pot_frig")), Prova::kCapacita(5, 50), 1.0);
    EXPECT_EQ(s.Esegui("get StatoRefrigerante.T_liquido"), "45");
}

}  // namespace
