// Brazed-plate evaporator and condenser (newer and older correlations) and the
// shell-and-tube evaporator, on the R410A tables of the sample database.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/CoeffPiastra.h"
#include "common/CondizioniCalcolo.h"
#include "common/ControlloCalcolo.h"
#include "common/DatiMacchina.h"
#include "common/DatiPiastra.h"
#include "common/DatiPiastraComuni.h"
#include "common/LineaAspirazione.h"
#include "common/LineaMandata.h"
#include "common/ProprietaAcquaGlicole.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "common/ScambiatorePiastre.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoCiclo.h"
#include "common/StatoRefrigerante.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "components/calcolo_interrotto.h"
#include "components/plate_exchangers.h"
#include "data/connessioni.h"
#include "data/error_log.h"
#include "data/refrigerant.h"
#include "tests/support.h"

namespace {

// A brazed plate of about 0.1 m2 with 2 mm channels 120 mm wide, its
// hydraulic diameter as the characteristic length; water-side Nusselt law of
// chevron plates, refrigerant-side linear laws of the flow per channel.
void PiastraDiProva() {
    for (auto* p : {&Piastra, &PiastraEvapNuova, &PiastraCondNuova}) {
        p->Area_can = 2.4e-4;
        p->Area_Pias = 0.1;
        p->Larghezza = 0.004;
    }
    DatiPiastraComuni.Area_can_cn = 2.4e-4;
    auto& k = CoeffPiastra;
    k.Coeff_C = 0.25;
    k.Coeff_m = 0.7;
    k.Coeff_n = 0.4;
    k.Coeff_A = 150000;
    k.Coeff_B = 1200;
    k.Coeff_Ccn = 0.25;
    k.Coeff_mcn = 0.7;
    k.Coeff_ncn = 0.4;
    k.Coeff_Acn = 150000;
    k.Coeff_Bcn = 1500;
}

// The older models take the flow in l/h per channel and the section in l/m
// (m2 x 1000), so that their velocity comes out in m/s, and the refrigerant
// flow as kg/s x 3370.
void PiastraVecchiaDiProva() {
    Piastra.Area_can = 0.24;
    DatiPiastraComuni.Area_can_cn = 0.24;
    CoeffPiastra.Coeff_A = 5;
    CoeffPiastra.Coeff_Acn = 5;
}

class Piastre : public ::testing::Test {
  protected:
    void SetUp() override {
        Mod_main::CaricaTabelleRefrigerante(Variant("R410A"));
        SelezioneCorrente.IdFamiglia = "QXA";
        SelezioneCorrente.ModelloCorrente = "QXA 50";
        DatiMacchina.Fluido = "R410A";
        DatiMacchina.Note = "nuovo";
        DatiMacchina.Id_Evaporatore1 = "PROVA";
        DatiMacchina.Sottoraf = 3;
        DatiMacchina.Surrisc = 5;
        PiastraDiProva();
        auto& c = CondizioniCalcolo;
        c.Tw_in_ev = 12;
        c.Tw_out_ev = 7;
        c.Glic_ev = 0;
        c.Tw_in_cn = 30;
        c.Tw_out_cn = 35;
        c.Glic_cn = 0;
        StatoCiclo.Te_calc = 3;
        StatoCiclo.Tc_calc = 40;
        LineaAspirazione.Te_asp = 2.5;
        LineaMandata.Tc_mand = 39.7;
        RisultatiUnita.Pot_frig = 50000;
        RisultatiUnita.Pot_term = 64000;
        RisultatiUnita.Portata_ref = 0.3;
        Ui::FinestreDiProva().TakeEvents();
    }

    static double Evaporatore(double n) {
        Single np = n;
        Mod_main::CalcolaEvaporatorePiastre(np);
        return StatoCiclo.Pot_evap;
    }
    static double Condensatore(double n) {
        Single np = n;
        Mod_main::CalcolaCondensatorePiastre(np);
        return StatoCiclo.Pot_cond;
    }

    Prova::CartellaTemporanea cartella;
};

std::vector<Ui::FinestreRegistrate::Messaggio> Mostrati() {
    std::vector<Ui::FinestreRegistrate::Messaggio> out;
    for (auto& e : Ui::FinestreDiProva().TakeEvents())
        if (e.IsMessage) out.push_back(e.Msg);
    return out;
}

using Prova::Log;

}  // namespace

// ---------------------------------------------------------------- newer plates

TEST_F(Piastre, NewerEvaporatorWaterFlowInKgPerSecondAndRefrigeratingEffect) {
    Evaporatore(40);
    // Water at the mean 9.5 degC: about 4.195 kJ/(kg K), so 50 kW over 5 K is
    // 2.38 kg/s; split over 20 water channels.
    EXPECT_NEAR(RisultatiIdraulici.Portata_acqua_ev, 50000 / 4195.0 / 5, 0.005);
    EXPECT_NEAR(ScambiatorePiastre.Portata_w, RisultatiIdraulici.Portata_acqua_ev / 20, 1e-6);
    EXPECT_EQ(ProprietaAcquaGlicole.Tw_media, 9.5);
    // At Te_calc 5 degC the refrigerating effect is 153.0775 kJ/kg: a capacity
    // of 153077.5 W is 1 kg/s of refrigerant, 1/19 kg/s per refrigerant channel.
    StatoCiclo.Te_calc = 5;
    RisultatiUnita.Pot_frig = 153077.5;
    Evaporatore(40);
    EXPECT_NEAR(ScambiatorePiastre.Portata_ref_mod, 1.0, 1e-6);
    EXPECT_NEAR(ScambiatorePiastre.Coeff_ref_mod, 1.0 / 19, 1e-7);
}

TEST_F(Piastre, NewerEvaporatorCapacityFollowsTheLogMeanDifference) {
    // The capacity is U A (N - 2) times the log-mean difference between the
    // water and the evaporating temperature.
    auto lmtd = [](double te) { return ((12 - te) - (7 - te)) / std::log((12 - te) / (7 - te)); };
    const auto& s = ScambiatorePiastre;
    for (double te : {-2.0, 0.0, 3.0, 5.0}) {
        StatoCiclo.Te_calc = te;
        const double q = Evaporatore(40);
        EXPECT_NEAR(q, 0.1 * s.U_glob * 38 * lmtd(te), q * 1e-6) << te;
        // Overall coefficient: refrigerant, water and the wall term 1/40000
        // in series.
        EXPECT_NEAR(1 / s.U_glob, 1 / s.Alfa_ref + 1 / s.Alfa_w + 1 / 40000.0, 1e-9);
    }
    // The water side does not depend on the refrigerant: a chevron plate at
    // Re of some hundreds gives a few thousand W/(m2 K).
    EXPECT_GT(s.Re_w, 200);
    EXPECT_LT(s.Re_w, 2000);
    EXPECT_GT(s.Alfa_w, 3000);
    EXPECT_LT(s.Alfa_w, 30000);
    // The refrigerant flow per channel falls as the evaporating temperature
    // rises (a larger refrigerating effect).
    StatoCiclo.Te_calc = 0;
    Evaporatore(40);
    const double freddo = s.Coeff_ref_mod;
    StatoCiclo.Te_calc = 5;
    Evaporatore(40);
    EXPECT_LT(s.Coeff_ref_mod, freddo);
}

TEST_F(Piastre, NewerCondenserLatentHeatAndLogMeanDifference) {
    // At Tc_calc 45 degC the latent heat is 171.492 kJ/kg.
    StatoCiclo.Tc_calc = 45;
    RisultatiUnita.Pot_term = 171492;
    const double q = Condensatore(30);
    EXPECT_NEAR(ScambiatorePiastre.Portata_ref_mod, 1.0, 1e-6);
    EXPECT_NEAR(ScambiatorePiastre.Coeff_ref_mod, 1.0 / 14, 1e-7);
    // Water flow of the condenser side, kg/s, left in the evaporator's member.
    EXPECT_NEAR(RisultatiIdraulici.Portata_acqua_ev, 171492 / 4178.0 / 5, 0.02);
    EXPECT_EQ(ProprietaAcquaGlicole.Tw_media, 32.5);
    const double lmtd = ((45 - 35.0) - (45 - 30.0)) / std::log((45 - 35.0) / (45 - 30.0));
    EXPECT_NEAR(q, 0.1 * ScambiatorePiastre.U_glob * 28 * lmtd, q * 1e-6);
    EXPECT_NEAR(1 / ScambiatorePiastre.U_glob,
                1 / ScambiatorePiastre.Alfa_ref + 1 / ScambiatorePiastre.Alfa_w + 1 / 40000.0, 1e-9);
}

TEST_F(Piastre, NewerCondenserBelowTheWaterOutletReportsItsCause) {
    // Condenser: Tc_calc not above both water temperatures (ends included):
    // the hot-water outlet cannot be reached; the cause is logged under the
    // condenser with code "006" and the calculation ends, nothing computed.
    for (double tc : {25.0, 30.0, 32.0, 35.0}) {
        Mod_main::SvuotaErrori();
        StatoCiclo.Tc_calc = tc;
        StatoCiclo.Pot_cond = 123;
        EXPECT_THROW(Condensatore(30), Mod_main::CalcoloInterrotto) << tc;
        EXPECT_EQ(StatoCiclo.Pot_cond, 123) << tc;
        auto log = Log();
        ASSERT_EQ(log.size(), 1u) << tc;
        EXPECT_EQ(log[0].funzione, "CalcolaCondensatorePiastre");
        EXPECT_EQ(log[0].codice, "006");
        EXPECT_EQ(log[0].descrizione, Stringa(900) + "-" + Stringa(901)) << tc;
    }
    EXPECT_TRUE(Mostrati().empty());
}

// ---------------------------------------------------------------- older plates

TEST_F(Piastre, OlderEvaporatorUsesLineTemperaturesAndTheRefrigerantFactor) {
    DatiMacchina.Note = "";
    PiastraVecchiaDiProva();
    const double r410a = Evaporatore(40);
    const auto& s = ScambiatorePiastre;
    // Water flow in l/h: 50 kW over 5 K is about 8600 l/h.
    EXPECT_NEAR(RisultatiIdraulici.Portata_acqua_ev, 8600, 20);
    EXPECT_NEAR(s.Portata_ref_mod, 0.3 * 3370, 1e-3);
    // Liquid at Tc_mand less the subcooling; the flash after the valve is
    // between 20 and 35 % vapour for R410A from 37 to 2.5 degC.
    EXPECT_NEAR(StatoRefrigerante.T_liquido, 36.7, 1e-5);
    EXPECT_GT(s.Titolo_in, 0.2);
    EXPECT_LT(s.Titolo_in, 0.35);
    EXPECT_NEAR(s.H_vap_ev - s.H_liq_ev, 220, 15);  // latent heat of R410A near 2 degC
    // R410A glide is about 0.1 K: the inlet lies 1 K above Te_asp less the
    // part of the glide still to come.
    EXPECT_NEAR(s.T_ref_in, 2.5 + 1 - (1 - s.Titolo_in) * StatoRefrigerante.Glide, 1e-5);
    EXPECT_GT(StatoRefrigerante.Glide, 0.0);
    EXPECT_LT(StatoRefrigerante.Glide, 0.2);
    // Arithmetic mean difference: (12 - (2.5 + 5)) and (7 - T_ref_in).
    const double dt = ((12 - 7.5) + (7 - s.T_ref_in)) / 2;
    EXPECT_NEAR(r410a, 40 * 0.1 * s.U_glob * dt * 1.15, r410a * 1e-6);
    // Any other refrigerant takes 0.97 of the mean difference.
    for (const char* fluido : {"R407C", "R22", "r410a", ""}) {
        DatiMacchina.Fluido = fluido;
        EXPECT_NEAR(Evaporatore(40) / r410a, 0.97 / 1.15, 1e-6) << fluido;
    }
}

TEST_F(Piastre, OlderCondenserArrangementAndPlateCodeFactors) {
    DatiMacchina.Note = "";
    PiastraVecchiaDiProva();
    struct Caso {
        const char* disposizione;
        const char* codice;
        double fattore;
    } casi[] = {
        {"equicorrente", "PROVA", 0.665},
        {"controcorrente", "PROVA", 0.95},
        {"", "PROVA", 0.95},
        {"Equicorrente", "PROVA", 0.95},
        {"equicorrente", "BXP130", 0.92},
        {"controcorrente", "BXP130", 0.92},
        {"equicorrente", "BXP250", 0.92},
        {"", "BXP250", 0.92},
        {"equicorrente", "BXP70", 0.85},
        {"controcorrente", "BXP70", 0.85},
        {"equicorrente", "bxp70", 0.665},
        {"", "BXP95", 0.95},
    };
    for (auto& k : casi) {
        ControlloCalcolo.Disposizione_flussi = k.disposizione;
        DatiMacchina.Id_Evaporatore1 = k.codice;
        const double q = Condensatore(30);
        EXPECT_NEAR(q / ScambiatorePiastre.Pot_cond_base, k.fattore, 1e-6)
            << k.disposizione << " " << k.codice;
    }
}

TEST_F(Piastre, OlderCondenserMeanDifferenceAndWaterFlow) {
    DatiMacchina.Note = "";
    PiastraVecchiaDiProva();
    const auto& s = ScambiatorePiastre;
    Condensatore(30);
    // l/h: 64 kW over 5 K on water at 32.5 degC.
    EXPECT_NEAR(RisultatiIdraulici.Portata_acqua_ev, 64000 * 3600 / 4178.0 / 0.9949 / 5, 20);
    // Bubble point at the condensing pressure (R410A: about 0.1 K below the
    // dew point), subcooled liquid below it.
    EXPECT_NEAR(s.T_liq_cond, 39.7 - 0.08, 0.05);
    EXPECT_NEAR(StatoRefrigerante.T_liquido, s.T_liq_cond - 3, 1e-5);
    const double dt = ((s.T_liq_cond - 30) + (39.7 - 35)) / 2;
    EXPECT_NEAR(s.Pot_cond_base, 30 * 0.1 * s.U_glob * dt, s.Pot_cond_base * 1e-6);
    // Wall term 41440 in this model.
    EXPECT_NEAR(1 / s.U_glob, 1 / s.Alfa_ref + 1 / s.Alfa_w + 1 / 41440.0, 1e-9);
    // A mean difference below zero gives a negative capacity, not a failure.
    LineaMandata.Tc_mand = 25;
    EXPECT_LT(Condensatore(30), 0);
}

// ------------------------------------------------------------ glycol and sides

TEST_F(Piastre, GlycolPropertiesOnEachSide) {
    // With glycol the water side is a mixture: lower specific heat, higher
    // viscosity, a lower water-side coefficient, less capacity.
    for (const char* nota : {"nuovo", ""}) {
        DatiMacchina.Note = nota;
        if (*nota == 0) PiastraVecchiaDiProva();
        const double acqua = Evaporatore(40);
        const double alfaAcqua = ScambiatorePiastre.Alfa_w;
        CondizioniCalcolo.Glic_ev = 30;
        const double glicole = Evaporatore(40);
        EXPECT_LT(ProprietaAcquaGlicole.Cp_acqua, 3800) << nota;
        EXPECT_LT(ScambiatorePiastre.Alfa_w, alfaAcqua) << nota;
        EXPECT_LT(glicole, acqua) << nota;
        EXPECT_GT(glicole, 0.7 * acqua) << nota;
        CondizioniCalcolo.Glic_ev = 0;
        // The condenser reads its own side's glycol.
        const double cn = Condensatore(30);
        CondizioniCalcolo.Glic_ev = 30;
        EXPECT_EQ(Condensatore(30), cn) << nota;
        CondizioniCalcolo.Glic_cn = 20;
        EXPECT_LT(Condensatore(30), cn) << nota;
        CondizioniCalcolo.Glic_ev = 0;
        CondizioniCalcolo.Glic_cn = 0;
    }
}

// ------------------------------------------------------- evaporator failures

TEST_F(Piastre, EvaporatorRunTimeErrorIsShownLoggedAndEndsTheCalculation) {
    struct Caso {
        const char* nota;
        double n, twOut, te;
        int numero;
    } casi[] = {
        {"nuovo", 2, 7, 3, 11},    // no refrigerant channel
        {"", 2, 7, 3, 11},         // the same in the older model
        {"nuovo", 0, 7, 3, 11},    // no water channel
        {"nuovo", 40, 12, 3, 11},  // equal water temperatures
        {"", 40, 12, 3, 11},
        {"nuovo", 40, 7, 7, 11},  // Te_calc at the outlet: log-mean of a zero difference
        {"nuovo", 40, 7, 9, 5},   // Te_calc between the water temperatures: logarithm of a negative ratio
    };
    for (auto& k : casi) {
        Mod_main::SvuotaErrori();
        DatiMacchina.Note = k.nota;
        CondizioniCalcolo.Tw_out_ev = k.twOut;
        StatoCiclo.Te_calc = k.te;
        StatoCiclo.Pot_evap = 4321;
        try {
            Evaporatore(k.n);
            ADD_FAILURE() << "no error for N " << k.n;
        } catch (const Mod_main::CalcoloInterrotto& e) {
            EXPECT_EQ(e.Number, k.numero) << k.n;
        }
        EXPECT_EQ(StatoCiclo.Pot_evap, 4321) << k.n;
        auto m = Mostrati();
        ASSERT_EQ(m.size(), 1u) << k.n;
        EXPECT_EQ(m[0].Testo, "Errore : " + std::to_string(k.numero) + "  " + Rt::ErrorText(k.numero));
        EXPECT_EQ(m[0].Stile, Ui::vbOKOnly);
        auto log = Log();
        ASSERT_EQ(log.size(), 1u) << k.n;
        EXPECT_EQ(log[0].funzione, "CalcolaEvaporatorePiastre");
        EXPECT_EQ(log[0].codice, "006");
        EXPECT_NE(log[0].descrizione.find(std::to_string(k.numero) + " " + Rt::ErrorText(k.numero)),
                  std::string::npos);
        EXPECT_TRUE(Mod_main::ModelloConErroreBloccante("QXA 50"));
    }
}

TEST_F(Piastre, FewPlatesFollowTheCheckedArithmetic) {
    // Three plates: fractional channel counts, one plate of area: finite.
    // One plate: a negative refrigerant channel count; whatever comes out is a
    // number or a logged failure, never NaN.
    for (const char* nota : {"nuovo", ""}) {
        DatiMacchina.Note = nota;
        if (*nota == 0) PiastraVecchiaDiProva();
        EXPECT_TRUE(std::isfinite(Evaporatore(3))) << nota;
        EXPECT_TRUE(std::isfinite(Condensatore(3))) << nota;
        for (double n : {1.0, -4.0}) {
            try {
                EXPECT_TRUE(std::isfinite(Evaporatore(n)));
            } catch (const Mod_main::CalcoloInterrotto&) {
            }
            try {
                EXPECT_TRUE(std::isfinite(Condensatore(n)));
            } catch (const Rt::Error&) {
            }
        }
        try {
            Condensatore(2);
            ADD_FAILURE() << "two plates";
        } catch (const Rt::Error& e) {
            EXPECT_EQ(e.Number, Rt::ErrDivisionByZero);
        }
    }
}

// ---------------------------------------------------------- shell and tube

TEST_F(Piastre, ShellAndTubeConductanceLawsByRefrigerantFlow) {
    RisultatiUnita.Pot_frig = 100000;
    // 100 kW over 12 -> 7 degC: 17200 kg/h, 4.7778 kg/s; L1 68444.4, L2
    // 75904.8, L3 72384.4 W/K.
    struct Caso {
        double g, ua;
    } casi[] = {{3.0, 68444.4}, {3.586, 68444.4}, {4.0, 72324.6}, {4.382, 75904.8},
                {5.0, 73108.4}, {5.16, 72384.4},  {6.0, 72384.4}};
    for (auto& k : casi) {
        RisultatiUnita.Portata_ref = k.g;
        Mod_main::CalcolaEvaporatoreFascio();
        EXPECT_NEAR(RisultatiIdraulici.Portata_acqua_ev, 17200, 1e-3);
        EXPECT_NEAR(ScambiatorePiastre.Portata_w, 4.7778, 1e-4);
        EXPECT_NEAR(StatoCiclo.Pot_evap / ScambiatorePiastre.DTML / 1.001, k.ua, 0.2) << k.g;
    }
}

TEST_F(Piastre, ShellAndTubeMeanTemperatureAndGlycolFactor) {
    RisultatiUnita.Pot_frig = 100000;
    RisultatiUnita.Portata_ref = 3;
    Mod_main::CalcolaEvaporatoreFascio();
    const auto& s = ScambiatorePiastre;
    // The refrigerant's mean temperature is that of the inlet and Te_asp.
    const double tm = (s.T_ref_in + 2.5) / 2;
    EXPECT_NEAR(s.DTML, ((12 - tm) - (7 - tm)) / std::log((12 - tm) / (7 - tm)), 1e-4);
    const double acqua = StatoCiclo.Pot_evap;
    // At about 7 K of log-mean difference the shell delivers some 500 kW: the
    // fixed conductance suits units of several hundred kW.
    EXPECT_GT(acqua, 300000);
    struct Caso {
        double glicole, fattore;
    } casi[] = {{10, 0.979}, {20, 0.953}, {30, 0.923}, {40, 0.889}};
    for (auto& k : casi) {
        CondizioniCalcolo.Glic_ev = k.glicole;
        Mod_main::CalcolaEvaporatoreFascio();
        EXPECT_NEAR(StatoCiclo.Pot_evap / acqua, k.fattore / 1.001, 1e-6) << k.glicole;
    }
}

TEST_F(Piastre, ShellAndTubeSuitsUnitsOfSeveralHundredKilowatts) {
    // A screw chiller of 300 to 450 kW condensing at 50 degC: the fixed
    // conductance of about 70 kW/K takes the capacity at an evaporating
    // temperature of 1 to 5 degC.
    LineaMandata.Tc_mand = 50;
    for (double kw : {300.0, 350.0, 450.0}) {
        RisultatiUnita.Pot_frig = kw * 1000;
        RisultatiUnita.Portata_ref = kw / 165;  // about 165 kJ/kg of refrigerating effect
        double lo = -5, hi = 6.9;
        for (int i = 0; i < 40; ++i) {
            const double te = (lo + hi) / 2;
            LineaAspirazione.Te_asp = te;
            Mod_main::CalcolaEvaporatoreFascio();
            (StatoCiclo.Pot_evap > RisultatiUnita.Pot_frig ? lo : hi) = te;
        }
        EXPECT_GE(lo, 1.0) << kw;
        EXPECT_LE(lo, 5.0) << kw;
        EXPECT_NEAR(StatoCiclo.Pot_evap / ScambiatorePiastre.DTML, 72000, 3000) << kw;
    }
}

TEST_F(Piastre, ShellAndTubeFailuresPassToTheCaller) {
    CondizioniCalcolo.Tw_out_ev = 12;
    EXPECT_THROW(Mod_main::CalcolaEvaporatoreFascio(), Rt::Error);
    EXPECT_TRUE(Mostrati().empty());
    EXPECT_TRUE(Log().empty());
}

TEST_F(Piastre, ProbeCallsTheModels) {
    auto out = Prova::EseguiSonda(cartella.Path(),
                                  "call Mod_main.CaricaTabelleRefrigerante \"R410A\"\n"
                                  "set DatiMacchina.Fluido R410A\n"
                                  "set DatiMacchina.Sottoraf 3\n"
                                  "set CondizioniCalcolo.Tw_in_ev 12\n"
                                  "set CondizioniCalcolo.Tw_out_ev 7\n"
                                  "set LineaMandata.Tc_mand 45\n"
                                  "set LineaAspirazione.Te_asp 3\n"
                                  "set RisultatiUnita.Pot_frig 100000\n"
                                  "set RisultatiUnita.Portata_ref 3\n"
                                  "call Mod_main.CalcolaEvaporatoreFascio\n"
                                  "get RisultatiIdraulici.Portata_acqua_ev\n"
                                  "set DatiMacchina.Note nuovo\n"
                                  "set DatiMacchina.Num_Piastre1 2\n"
                                  "call Mod_main.CalcolaEvaporatorePiastre DatiMacchina.Num_Piastre1\n"
                                  "messages\n");
    EXPECT_EQ(out,
              "ok\nok\nok\nok\nok\nok\nok\nok\nok\nok\n17200\nok\nok\n"
              "error: 11 Division by zero\n"
              "1\nErrore : 11  Division by zero\t0\t\n");
}
