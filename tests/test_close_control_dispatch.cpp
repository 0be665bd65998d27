// The close-control dispatchers on the sample models: the solver each path
// runs, the factors C1, C2 and C3 of Coeff_CCAC (with the sensible heat ratio
// kept at 1 at most), a model without factors, the arrangements no branch
// computes, the condenser water side and the air flow typed for a
// chilled-water unit.
#include <gtest/gtest.h>

#include <functional>

#include "common/CoeffCCAC.h"
#include "common/DatiLingua.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "components/circuito_acqua.h"
#include "data/connessioni.h"
#include "data/error_log.h"
#include "shell/shell.h"
#include "solvers/calcola_close_control.h"
#include "tests/close_control_support.h"
#include "tests/records_support.h"
#include "tests/strings_support.h"
#include "tests/support.h"

namespace {

using Prova::Registro;

// The factors of a model in the test's copy of the database.
void Fattori(const std::string& modello, double c1, double c2, double c3) {
    Connessioni::Dati().Execute("UPDATE Coeff_CCAC SET C1 = ?, C2 = ?, C3 = ? WHERE ID_Macc = ?",
                                {c1, c2, c3, modello});
}

// A model of a close-control family computed by its dispatcher.
void Calcola(const std::string& tipo, const std::string& famiglia, const std::string& modello,
             const Prova::CondizioniCC& c = {}, bool motoevaporante = false) {
    Prova::SelezioneCloseControl(tipo, famiglia, c, motoevaporante);
    Prova::PreparaModello(modello);
    if (tipo == "AA") Mod_main::CalcolaAriaAria(modello);
    if (tipo == "WA") Mod_main::CalcolaAcquaAria(modello);
    if (tipo == "WR") Mod_main::CalcolaAcquaRefrigerata(modello);
}

struct Caso {
    const char *tipo, *famiglia, *modello;
    bool motoevaporante;
};

const Caso kCasi[] = {
    {"AA", "CCA", "CCA 25", false}, {"AA", "CCA", "CCA 40", false}, {"AA", "CCA", "CCA 25", true},
    {"WA", "CCW", "CCW 25", false}, {"WR", "CCR", "CCR 25", false},
};

}  // namespace

// Each path, first with neutral factors, then with the model's: C1 on the
// capacity (Pot_batt_acqua for a chilled-water unit), C2 on the compressor
// power (not for a chilled-water unit), C3 on the sensible heat ratio, and
// Pot_term as the solver left it.
TEST(CloseControlDispatch, FactorsOnEveryPath) {
    for (const auto& c : kCasi) {
        SCOPED_TRACE(std::string(c.modello) + (c.motoevaporante ? " motoevaporante" : ""));
        Prova::CartellaTemporanea cartella;
        Prova::StringheDiProva();
        Fattori(c.modello, 1, 1, 1);
        Calcola(c.tipo, c.famiglia, c.modello, {}, c.motoevaporante);
        const auto neutri = Prova::LetteCC();
        Fattori(c.modello, 0.9, 1.1, 0.8);
        RisultatiUnita.Pot_ass = 123;
        Calcola(c.tipo, c.famiglia, c.modello, {}, c.motoevaporante);
        const auto f = Prova::LetteCC();
        EXPECT_TRUE(Registro().empty());
        EXPECT_EQ(DatiMacchina.CodiceModello, c.modello);
        EXPECT_FLOAT_EQ(CoeffCCAC.C1, 0.9f);
        EXPECT_FLOAT_EQ(CoeffCCAC.C2, 1.1f);
        EXPECT_FLOAT_EQ(CoeffCCAC.C3, 0.8f);
        EXPECT_FLOAT_EQ(f.shr, Single(neutri.shr * double(Single(0.8))));
        if (std::string(c.tipo) == "WR") {
            EXPECT_FLOAT_EQ(f.acqua, Single(neutri.acqua * double(Single(0.9))));
            EXPECT_EQ(f.assorbita, 123) << "C2 is not used";
            continue;
        }
        EXPECT_FLOAT_EQ(f.frigo, Single(neutri.frigo * double(Single(0.9))));
        EXPECT_FLOAT_EQ(f.assorbita, Single(neutri.assorbita * double(Single(1.1))));
        EXPECT_FLOAT_EQ(f.termica, neutri.termica);
        EXPECT_EQ(f.tc, neutri.tc);
        EXPECT_EQ(StatoCiclo.Quota_evap, 1);
        if (c.motoevaporante) {
            EXPECT_EQ(f.tc, CondizioniCalcolo.Tc_fissa);
        }
    }
}

// A sensible heat ratio above 1 after C3 becomes 1.
TEST(CloseControlDispatch, SensibleHeatRatioKeptAtOne) {
    for (const auto& c : kCasi) {
        SCOPED_TRACE(c.modello);
        Prova::CartellaTemporanea cartella;
        Fattori(c.modello, 1, 1, 1.5);
        Calcola(c.tipo, c.famiglia, c.modello, {}, c.motoevaporante);
        EXPECT_EQ(RisultatiUnita.SHR, 1);
    }
}

// The air-cooled dispatcher: one type runs ARIAARIA with the second type
// off; two types and two compressors run one compressor of each on one
// evaporator, and the counts stay so; the version without condenser runs
// MOTOEVAPORANTI at Tc_fissa whatever the condenser record holds.
TEST(CloseControlDispatch, AirCooledArrangements) {
    Prova::CartellaTemporanea cartella;
    Calcola("AA", "CCA", "CCA 25");
    EXPECT_EQ(ParzialiCompressori.FlagSecondoTipo, 0);
    EXPECT_EQ(DatiMacchina.N_compressori, 1);
    const double tcCondensatore = StatoCiclo.Tc_calc;
    EXPECT_NE(tcCondensatore, 45);

    Calcola("AA", "CCA", "CCA 40");
    EXPECT_EQ(ParzialiCompressori.FlagSecondoTipo, -1.0);
    EXPECT_EQ(DatiMacchina.N_compressori, 1);
    EXPECT_EQ(DatiMacchina.Num_Evaporatori, 1);
    EXPECT_GT(ParzialiCompressori.Pot_frig_tipo1, 0.4 * double(RisultatiUnita.Pot_frig));
    EXPECT_LT(ParzialiCompressori.Pot_frig_tipo1, 0.7 * double(RisultatiUnita.Pot_frig));

    // The same model with another condenser record and hardly any condenser
    // air gives the same figures at the condensing temperature given.
    Prova::CopiaRiga("Macchine", "Macchina", "CCA 25",
                     {{"Macchina", "CCA 25 C"}, {"Id_Condensatore", "CND-55"}, {"Portata_aria_cn", 100}});
    Prova::CopiaRiga("Coeff_CCAC", "ID_Macc", "CCA 25", {{"ID_Macc", "CCA 25 C"}});
    double frigo = 0;
    for (double tcFissa : {40.0, 45.0, 50.0}) {
        SCOPED_TRACE(tcFissa);
        Prova::CondizioniCC k;
        k.tcFissa = tcFissa;
        Calcola("AA", "CCA", "CCA 25", k, true);
        EXPECT_EQ(StatoCiclo.Tc_calc, tcFissa);
        const auto a = Prova::LetteCC();
        Calcola("AA", "CCA", "CCA 25 C", k, true);
        const auto b = Prova::LetteCC();
        EXPECT_EQ(a.frigo, b.frigo);
        EXPECT_EQ(a.te, b.te);
        // A higher condensing temperature, a smaller capacity.
        if (frigo > 0) {
            EXPECT_LT(a.frigo, frigo);
        }
        frigo = a.frigo;
    }
    EXPECT_TRUE(Registro().empty());
}

// Arrangements that no branch computes: an air-cooled model with two types
// and a compressor count other than 2, a water-cooled one with two types.
// Their results are 0 and the model is reported as failed; nothing is read.
TEST(CloseControlDispatch, ArrangementsNoBranchComputes) {
    struct Caso {
        const char *tipo, *famiglia, *modello, *funzione;
        std::vector<std::pair<std::string, Variant>> modifiche;
    } casi[] = {
        {"AA", "CCA", "CCA 40", "CalcolaAriaAria", {{"N_compressori", 3}}},
        {"WA", "CCW", "CCW 25", "CalcolaAcquaAria", {{"Id_Compr2", "SCC-13"}}},
    };
    for (auto& c : casi) {
        SCOPED_TRACE(c.funzione);
        Prova::CartellaTemporanea cartella;
        Prova::StringheDiProva();
        const std::string nome = std::string(c.modello) + " X";
        c.modifiche.push_back({"Macchina", nome});
        Prova::CopiaRiga("Macchine", "Macchina", c.modello, c.modifiche);
        Calcola(c.tipo, c.famiglia, c.modello);  // figures of a model that is computed
        ASSERT_GT(RisultatiUnita.Pot_frig, 0);
        CoeffCCAC.C1 = 7;
        Calcola(c.tipo, c.famiglia, nome);
        const auto f = Prova::LetteCC();
        EXPECT_EQ(f.frigo, 0);
        EXPECT_EQ(f.assorbita, 0);
        EXPECT_EQ(f.termica, 0);
        EXPECT_EQ(f.corrente, 0);
        EXPECT_EQ(CoeffCCAC.C1, 7) << "no factors read";
        auto r = Registro();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].funzione, c.funzione);
        EXPECT_EQ(r[0].modello, nome);
        EXPECT_EQ(r[0].codice, "006");
        EXPECT_TRUE(Prova::Boxes().empty());
    }
}

// A model without factors: "Errore lettura macchine" and the name, the
// failure logged, the factors of the last read applied.
TEST(CloseControlDispatch, ModelWithoutFactors) {
    Prova::CartellaTemporanea cartella;
    Prova::StringheDiProva();
    Prova::CopiaRiga("Macchine", "Macchina", "CCA 25", {{"Macchina", "CCA 25 N"}});
    Calcola("AA", "CCA", "CCA 25");
    const auto prima = Prova::LetteCC();
    Ui::FinestreDiProva().TakeEvents();
    Calcola("AA", "CCA", "CCA 25 N");
    const auto dopo = Prova::LetteCC();
    EXPECT_EQ(DatiMacchina.CodiceModello, "CCA 25 N");
    EXPECT_FLOAT_EQ(CoeffCCAC.C1, 0.95f);
    EXPECT_EQ(dopo.frigo, prima.frigo);
    auto b = Prova::Boxes();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].testo, "Errore lettura macchineCCA 25 N");
    auto r = Registro();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].funzione, "LeggiCoeffCCAC");
    EXPECT_EQ(r[0].codice, "006");
}

// The water-cooled dispatcher computes the condenser water flow and drop of
// the heat the solver left, before the factors, and leaves the condenser
// plate's flow in l/s.
TEST(CloseControlDispatch, WaterCooledCondenserWaterSide) {
    Prova::CartellaTemporanea cartella;
    Calcola("WA", "CCW", "CCW 25");
    const Single termica = RisultatiUnita.Pot_term;
    const auto& h = RisultatiIdraulici;
    const Single portata = h.Portata_acqua_cn, perdita = h.DP_acqua_cn;
    EXPECT_NEAR(termica, RisultatiUnita.Pot_frig / 0.95 + 0.95 * RisultatiUnita.Pot_ass / 1.03, 1);
    EXPECT_FLOAT_EQ(portata, Mod_main::PortataAcquaCond(termica));
    EXPECT_FLOAT_EQ(perdita, Mod_main::DP_WATER_REALE_CN(portata));
    EXPECT_NEAR(h.Portata_acqua_ev, portata, 0.02 * double(portata));
    EXPECT_GT(perdita, 20);
    EXPECT_LT(perdita, 45);
}

// The chilled-water dispatcher: one coil; the air flow typed in the detail
// window when it is a number other than 0, else the catalogue air flow.
TEST(CloseControlDispatch, ChilledWaterAirFlow) {
    struct Caso {
        const char* testo;
        double aria;
    } casi[] = {{"0", 5000}, {"6000", 6000}, {" 4500 ", 4500}, {"abc", 5000}, {"", 5000}, {"12x", 5000}};
    Prova::CartellaTemporanea cartella;
    double q5000 = 0, q6000 = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        Ui::Finestre().SetText("frmDettaglio1.txtaria", c.testo);
        CondizioniBatteriaAcqua.Num_batterie = 3;
        Calcola("WR", "CCR", "CCR 25");
        EXPECT_EQ(CondizioniBatteriaAcqua.Num_batterie, 1);
        EXPECT_EQ(CondizioniBatteriaAcqua.Portata_aria_batt, c.aria);
        EXPECT_EQ(CondizioniBatteriaAcqua.Portata_aria_txt, c.aria == 5000 ? 0 : c.aria);
        if (c.aria == 5000) q5000 = RisultatiUnita.Pot_batt_acqua;
        if (c.aria == 6000) q6000 = RisultatiUnita.Pot_batt_acqua;
    }
    EXPECT_GT(q6000, 1.05 * q5000);
    EXPECT_TRUE(Registro().empty());
}

// The chilled-water coil of KCDC0025 and CCR 25 rated as every caller rates a
// model, around 18 degC room air and water 14 -> 21.5 degC. Water leaving no
// colder than the air cannot be reached (counterflow: the outlet faces the
// entering air); air too dry to wet the coil (its enthalpy below that of air
// at 80 % just above the water inlet) is rated dry; air within about half a
// kelvin of the water inlet gives up less than the least heat the search
// starts from. A failure names its cause, never a run-time error.
TEST(CloseControlDispatch, ChilledWaterCoilRatesOrNamesItsCause) {
    struct Caso {
        double aria, ur, ingresso, uscita;
        int causa;  // 0: rated; else the string of the logged cause
    };
    const Caso casi[] = {
        {18, 32, 14, 21.5, 904}, {18, 32, 14, 18, 904},    {18, 70, 14, 21.5, 904}, {20, 32, 14, 21.5, 904},
        {18, 32, 14, 17.5, 0},   {18, 32, 12, 17, 0},      {18, 30, 14, 16, 0},     {20, 32, 14, 16, 0},
        {24.8, 30.5, 16.9, 21.8, 0}, {18, 32, 17.6, 17.95, 905}, {19, 32, 17.6, 17.95, 0},
    };
    // The causes as the run's language gives them (the string table put back
    // afterwards).
    Prova::CartellaTemporanea cartella;
    const auto lingua = DatiLingua;
    DatiLingua.LinguaColonna = "INGLESE";
    mic1::CaricaStringhe();
    ASSERT_EQ(Stringa(904), "air no warmer than the chilled-water outlet");
    for (const char* modello : {"KCDC0025", "CCR 25"}) {
        for (const auto& c : casi) {
            SCOPED_TRACE(std::string(modello) + " air " + std::to_string(c.aria) + " / " + std::to_string(c.ur) +
                         " %, water " + std::to_string(c.ingresso) + " -> " + std::to_string(c.uscita));
            Mod_main::SvuotaErrori();
            Prova::CondizioniCC condizioni;
            condizioni.tsaEv = c.aria;
            condizioni.urEv = c.ur;
            condizioni.twInBatt = c.ingresso;
            condizioni.twOutBatt = c.uscita;
            Prova::SelezioneCloseControl("WR", modello[0] == 'K' ? "KCDC" : "CCR", condizioni);
            const std::string esito = Prova::Valuta(modello);
            const auto log = Prova::Log();
            if (c.causa == 0) {
                EXPECT_EQ(esito, "ok");
                EXPECT_TRUE(log.empty());
                // A dry coil: sensible heat all but the whole capacity.
                EXPECT_GT(RisultatiUnita.Pot_batt_acqua, 0);
                EXPECT_GT(RisultatiUnita.SHR, 0.95);
                continue;
            }
            EXPECT_EQ(esito, "failed");
            ASSERT_EQ(log.size(), 1u);
            EXPECT_EQ(log[0].funzione, "CalcolaBatteriaAcqua");
            EXPECT_EQ(log[0].codice, "006");
            EXPECT_EQ(log[0].descrizione, Stringa(900) + "-" + Stringa(c.causa));
        }
    }
    DatiLingua = lingua;
}
