// The common solver skeleton on simple analytic models of compressor,
// evaporator and condenser: brackets, scaling regimes, floors, step limits,
// reports and the calculation failures that must never leave a NaN.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "common/AccessoTecnico.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiMacchina.h"
#include "common/LineaAspirazione.h"
#include "common/LineaMandata.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoCiclo.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "solvers/scheletro.h"
#include "tests/support.h"

namespace {

Mod_main::MatriceCompressore vuota;
Single zero = 0;

// A compressor whose capacity rises with Te and falls with Tc, a water
// evaporator and an air-cooled condenser with fixed conductances.
class Analitico : public Mod_main::Scheletro {
public:
    Analitico(const Mod_main::LimitiCompressore& l) : Scheletro("CHILLER", l) {}

    double UAe = 2000;             // W/K
    double UAc = 1400;             // W/K
    double tEvap = 0;              // water temperature the evaporator works against; 0: the mean
    int mappe = 0;                 // compressor evaluations
    std::function<void()> guasto;  // runs inside the evaporator when set

protected:
    void StatoLinee() override {
        LineaAspirazione.Te_asp = StatoCiclo.Te_sing;
        LineaMandata.Tc_mand = StatoCiclo.Tc_sing;
    }
    void Compressori() override {
        ++mappe;
        double te = StatoCiclo.Te_calc, tc = StatoCiclo.Tc_calc;
        RisultatiUnita.Pot_frig = 10000 + 350 * te - 100 * (tc - 45);
        RisultatiUnita.Pot_ass = 3000 + 60 * (tc - 45) - 10 * te;
        RisultatiUnita.Portata_ref = RisultatiUnita.Pot_frig / 160000.0;
    }
    double Evaporatore() override {
        if (guasto) guasto();
        const auto& c = CondizioniCalcolo;
        double t = tEvap != 0 ? tEvap : (double(c.Tw_in_ev) + double(c.Tw_out_ev)) / 2;
        StatoCiclo.Pot_evap = UAe * (t - StatoCiclo.Te_calc);
        return StatoCiclo.Pot_evap;
    }
    double Condensatore() override { return UAc * (StatoCiclo.Tc_calc - double(CondizioniCalcolo.Tsa_cn)); }
    void Corrente() override { RisultatiUnita.Corrente_compr = 20.0 * DatiMacchina.N_compressori; }
    bool InElencoAvvisi(const std::string& codice) const override {
        return codice == "002" || codice == "003";
    }
};

struct Fissa {
    Prova::CartellaTemporanea cartella{false};
    Single TC_Min = 25, TC_Max = 60, TE_Min = -10, TE_Max = 12.5;
    Mod_main::LimitiCompressore lim{TC_Min, TC_Max, TE_Min, TE_Max};
    Fissa() {
        CondizioniCalcolo.Tw_in_ev = 12;
        CondizioniCalcolo.Tw_out_ev = 7;
        CondizioniCalcolo.Tsa_cn = 35;
        DatiMacchina.N_compressori = 1;
        DatiMacchina.Num_Evaporatori = 1;
        SelezioneCorrente.IdFamiglia = "QXA";
        SelezioneCorrente.ModelloCorrente = "QXA 20";
    }
};

struct Riga {
    std::string funzione, codice, descrizione;
};

std::vector<Riga> Registro() {
    std::vector<Riga> out;
    auto rs = Connessioni::ApriStampa().OpenRecordset(
        "SELECT NomeFunzione, CodiceErrore, Descrizione FROM tbl_ERRORI");
    for (; !rs.Fine(); rs.MoveNext())
        out.push_back({rs.Field("NomeFunzione").AsText(), rs.Field("CodiceErrore").AsText(),
                       rs.Field("Descrizione").AsText()});
    return out;
}

}  // namespace

TEST(SolverSkeleton, BalancesBothExchangersWithinTheTolerances) {
    Fissa f;
    Analitico s(f.lim);
    EXPECT_TRUE(s.Esegui());
    EXPECT_TRUE(Registro().empty());
    double te = StatoCiclo.Te_calc, tc = StatoCiclo.Tc_calc;
    double q = 10000 + 350 * te - 100 * (tc - 45);
    EXPECT_NEAR(double(RisultatiUnita.Pot_frig), q, 1.0);
    // The inner balance holds to 1 % of the capacity, the outer one to 1 % of
    // the heat rejected.
    EXPECT_LE(std::fabs(s.UAe * (9.5 - te) - q) / q, 0.012);
    double ass = 3000 + 60 * (tc - 45) - 10 * te;
    EXPECT_NEAR(double(RisultatiUnita.Pot_term), q + 0.95 * ass, 1.0);
    EXPECT_LE(std::fabs(s.UAc * (tc - 35) - (q + 0.95 * ass)) / (q + 0.95 * ass), 0.01);
    EXPECT_GT(tc, 35.0);
    EXPECT_LT(tc, 60.0);
    // Analytic balance: Te from the inner balance at the Tc found.
    EXPECT_NEAR(te, (9000 + 100 * (tc - 45)) / 2350.0, 0.06);
    EXPECT_LE(StatoCiclo.Cont_int, 100);
    EXPECT_GE(StatoCiclo.Cont_int, StatoCiclo.Cont_est);
    EXPECT_FLOAT_EQ(RisultatiUnita.Corrente_compr, 20.0f);
    EXPECT_FLOAT_EQ(RisultatiIdraulici.Portata_acqua_ev,
                    float(double(RisultatiUnita.Pot_frig) * 0.86 / 5 / 3600));
    // One first evaluation, one per inner step, one per outer step.
    EXPECT_EQ(s.mappe, 1 + StatoCiclo.Cont_int + StatoCiclo.Cont_est);
}

// With more compressors than evaporators every evaluation is the group's;
// with as many it is one compressor's and the end scales; with fewer nothing
// is scaled.
TEST(SolverSkeleton, ScalingRegimes) {
    struct Caso {
        double compressori, evaporatori, uaScala, fattoreFinale;
    } casi[] = {
        {2, 1, 2, 1},  // the group: the exchangers see twice the duty
        {2, 2, 1, 2},  // one circuit of two: scaled at the end
        {1, 2, 1, 1},  // nothing scaled
    };
    double riferimento = 0;
    for (const auto& c : casi) {
        Fissa f;
        DatiMacchina.N_compressori = c.compressori;
        DatiMacchina.Num_Evaporatori = c.evaporatori;
        Analitico s(f.lim);
        s.UAe *= c.uaScala;
        s.UAc *= c.uaScala;
        s.Esegui();
        ASSERT_TRUE(Registro().empty());
        double te = StatoCiclo.Te_calc, tc = StatoCiclo.Tc_calc;
        double uno = 10000 + 350 * te - 100 * (tc - 45);
        double atteso = uno * (c.compressori > c.evaporatori ? c.compressori : 1) * c.fattoreFinale;
        EXPECT_NEAR(double(RisultatiUnita.Pot_frig), atteso, atteso * 1e-6)
            << c.compressori << "/" << c.evaporatori;
        double n = c.compressori > c.evaporatori ? c.compressori : c.fattoreFinale;
        EXPECT_NEAR(double(RisultatiUnita.Portata_ref), uno * n / 160000.0, 1e-6);
        EXPECT_NEAR(double(RisultatiUnita.Pot_term),
                    double(RisultatiUnita.Pot_frig) + 0.95 * double(RisultatiUnita.Pot_ass), 0.01);
        // The exchangers scaled with the duty they see: the same point.
        if (riferimento == 0) riferimento = te;
        EXPECT_NEAR(te, riferimento, 0.1);
    }
}

TEST(SolverSkeleton, InnerStepBudgetCountsTheWholeCallAndReports005) {
    Fissa f;
    Analitico s(f.lim);
    s.UAe = 1e6;  // a strong evaporator: each inner balance needs some 17 halvings
    s.tEvap = 4;
    s.UAc = 1e5;  // and so does each outer one
    EXPECT_TRUE(s.Esegui());
    auto r = Registro();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].funzione, "CHILLER");
    EXPECT_EQ(r[0].codice, "005");
    EXPECT_EQ(StatoCiclo.Cont_int, 101);
    EXPECT_GT(StatoCiclo.Cont_est, 1);  // several outer steps shared the budget
    EXPECT_TRUE(Ui::Finestre().ListItems("frmDettaglio.lstErrore").empty());
}

TEST(SolverSkeleton, RangeChecksAtTheEndWithTheWarningsList) {
    struct Caso {
        double te_max, tc_min;
        const char* codice;
    } casi[] = {{2.0, 25, "002"}, {12.5, 50, "003"}, {2.0, 50, "002"}};
    for (const auto& c : casi) {
        Fissa f;
        f.TE_Max = c.te_max;
        f.TC_Min = c.tc_min;
        RisultatiUnita.Corrente_compr = 7;
        RisultatiIdraulici.Portata_acqua_ev = 3;
        Analitico s(f.lim);
        EXPECT_TRUE(s.Esegui());  // a report: the caller goes on with the state left
        auto r = Registro();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].codice, c.codice);
        EXPECT_EQ(Ui::Finestre().ListItems("frmDettaglio.lstErrore"), std::vector<std::string>{"QXA 20"});
        // The current and the water flow keep the values of an earlier calculation.
        EXPECT_EQ(double(RisultatiUnita.Corrente_compr), 7.0);
        EXPECT_EQ(double(RisultatiIdraulici.Portata_acqua_ev), 3.0);
    }
}

// Chilled water leaving at or below the compressor's lowest evaporating
// temperature leaves the evaporating bracket without room: "002" before the
// evaporator is rated at a temperature difference of zero, with or without a
// condensing search. Just above it the bracket holds and the evaporator runs.
TEST(SolverSkeleton, ChilledWaterAtTheLowestEvaporatingTemperatureEndsWith002) {
    class TcFissa : public Analitico {
    public:
        using Analitico::Analitico;

    protected:
        bool CercaCondensazione() const override { return false; }
    };
    struct Caso {
        double twOut;
        bool tcFissa;
        const char* codice;  // "" for no report at the start
    } casi[] = {{-10, false, "002"}, {-12, false, "002"}, {-10, true, "002"}, {-9.9, false, ""}};
    for (const auto& c : casi) {
        Fissa f;
        CondizioniCalcolo.Tw_out_ev = c.twOut;
        StatoCiclo.Tc_calc = 45;
        int evaporatori = 0;
        std::unique_ptr<Analitico> s =
            c.tcFissa ? std::make_unique<TcFissa>(f.lim) : std::make_unique<Analitico>(f.lim);
        s->guasto = [&] { ++evaporatori; };
        EXPECT_TRUE(s->Esegui()) << c.twOut;  // a report: the caller goes on
        auto r = Registro();
        if (*c.codice) {
            ASSERT_EQ(r.size(), 1u) << c.twOut;
            EXPECT_EQ(r[0].funzione, "CHILLER");
            EXPECT_EQ(r[0].codice, c.codice);
            EXPECT_EQ(evaporatori, 0) << c.twOut;
            EXPECT_EQ(StatoCiclo.Cont_int, 0);
        } else {
            EXPECT_GT(evaporatori, 0) << c.twOut;
            for (const auto& riga : r) EXPECT_NE(riga.codice, "006") << riga.descrizione;
        }
    }
}

// A condenser that can reject far more than the compressors give drives Tc
// down: in commercial mode the iteration stops after the first outer step at
// or below 30 degC, whatever its balance error, and the end checks decide; in
// technical mode it goes on until the condenser balances.
TEST(SolverSkeleton, CondensingFloorOfCommercialMode) {
    struct Caso {
        double tecnico, tc_min;
        const char* codice;
    } casi[] = {{0.0, 20, ""}, {0.0, 32, "003"}, {1.0, 20, ""}};
    for (const auto& c : casi) {
        Fissa f;
        CondizioniCalcolo.Tsa_cn = 20;
        f.TC_Min = c.tc_min;
        AccessoTecnico.ModoTecnicoCalcolo = c.tecnico;
        Analitico s(f.lim);
        s.UAc = 3000;
        s.Esegui();
        auto r = Registro();
        if (c.tecnico == 0) {
            // 20..60: midpoints 40, then 30, where the floor stops it.
            EXPECT_EQ(StatoCiclo.Cont_est, 2);
            EXPECT_EQ(StatoCiclo.Tc_calc, 30.0);
            EXPECT_GT(StatoCiclo.Errore_est, 50.0);
        } else {
            EXPECT_LT(StatoCiclo.Tc_calc, 26.0);
            EXPECT_GT(StatoCiclo.Tc_calc, 24.0);
            EXPECT_LE(StatoCiclo.Errore_est, 1.0);
        }
        if (*c.codice) {
            ASSERT_EQ(r.size(), 1u);
            EXPECT_EQ(r[0].codice, c.codice);
        } else {
            EXPECT_TRUE(r.empty());
        }
    }
}

// A balance divided by a capacity that is not positive, and a run-time
// error inside a model, end the solver with "006" and never leave a NaN.
TEST(SolverSkeleton, CalculationFailuresAreLoggedAs006) {
    struct Caso {
        const char* nome;
        std::function<void()> guasto;
        const char* dettaglio;
    } casi[] = {
        {"zero capacity", [] { RisultatiUnita.Pot_frig = 0; }, "Pot_frig 0"},
        {"negative capacity", [] { RisultatiUnita.Pot_frig = -5; }, "Pot_frig -5"},
        {"division by zero", [] { RisultatiUnita.Pot_frig = Rt::Div(1.0, 0.0); }, "11 Division by zero"},
        {"overflow", [] { RisultatiUnita.Pot_frig = 1e300; }, "6 Overflow"},
        {"log of zero", [] { RisultatiUnita.Pot_frig = Rt::Log(0); }, "5 Invalid procedure call"},
    };
    for (const auto& c : casi) {
        Fissa f;
        Analitico s(f.lim);
        s.guasto = c.guasto;
        EXPECT_FALSE(s.Esegui()) << c.nome;  // the caller must end the calculation
        auto r = Registro();
        ASSERT_EQ(r.size(), 1u) << c.nome;
        EXPECT_EQ(r[0].funzione, "CHILLER");
        EXPECT_EQ(r[0].codice, "006");
        EXPECT_NE(r[0].descrizione.find(c.dettaglio), std::string::npos) << r[0].descrizione;
        for (double v : {double(RisultatiUnita.Pot_frig), double(RisultatiUnita.Pot_ass),
                         double(RisultatiUnita.Pot_term), StatoCiclo.Tc_calc, StatoCiclo.Te_calc,
                         StatoCiclo.Errore_int, StatoCiclo.Errore_est})
            EXPECT_TRUE(std::isfinite(v)) << c.nome;
        EXPECT_EQ(StatoCiclo.Cont_int, 1);  // ended at the first inner step
    }
}

TEST(SolverSkeleton, EqualWaterTemperaturesEndAs006) {
    // The balance itself works without a water temperature difference; the
    // water flow of the end divides by it.
    Fissa f;
    CondizioniCalcolo.Tw_in_ev = 7;
    CondizioniCalcolo.Tw_out_ev = 7;
    RisultatiIdraulici.Portata_acqua_ev = 2;
    Analitico s(f.lim);
    s.UAe = 4000;
    EXPECT_FALSE(s.Esegui());
    auto r = Registro();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].codice, "006");
    EXPECT_NE(r[0].descrizione.find("Division by zero"), std::string::npos);
    EXPECT_EQ(double(RisultatiIdraulici.Portata_acqua_ev), 2.0);
    EXPECT_FLOAT_EQ(RisultatiUnita.Corrente_compr, 20.0f);  // the end had begun
}

// Equal duties lower the upper bound of the bracket, inner and outer.
TEST(SolverSkeleton, TiesLowerTheUpperBound) {
    class Pari : public Analitico {
    public:
        using Analitico::Analitico;
        int passi = 0;

    protected:
        double Evaporatore() override {
            StatoCiclo.Pot_evap = RisultatiUnita.Pot_frig;
            return StatoCiclo.Pot_evap;
        }
        double Condensatore() override { return RisultatiUnita.Pot_term; }
    };
    Fissa f;
    Pari s(f.lim);
    s.Esegui();
    EXPECT_TRUE(Registro().empty());
    // One outer step and one inner step: both balances are exact at once, and
    // each moved its upper bound to the midpoint.
    EXPECT_EQ(StatoCiclo.Cont_est, 1);
    EXPECT_EQ(StatoCiclo.Cont_int, 1);
    EXPECT_EQ(double(StatoCiclo.Te_sup), double(Single(StatoCiclo.Te_calc)));
    EXPECT_EQ(double(StatoCiclo.Te_inf), -10.0);
    EXPECT_EQ(StatoCiclo.Tc_sup, StatoCiclo.Tc_calc);
    EXPECT_EQ(StatoCiclo.Tc_inf, 35.0);
    EXPECT_EQ(StatoCiclo.Tc_calc, 47.5);
    EXPECT_EQ(StatoCiclo.Te_calc, -1.5);
}

// A solver that keeps the condensing temperature it is given runs one inner
// bisection there and leaves the condensing bracket and the outer state as
// they were.
TEST(SolverSkeleton, FixedCondensingTemperature) {
    class TcFissa : public Analitico {
    public:
        using Analitico::Analitico;

    protected:
        bool CercaCondensazione() const override { return false; }
    };
    Fissa f;
    StatoCiclo.Tc_calc = 45;
    StatoCiclo.Tc_inf = 11;
    StatoCiclo.Tc_sup = 12;
    StatoCiclo.Errore_est = 13;
    StatoCiclo.Tc_ciclo = 14;
    TcFissa s(f.lim);
    EXPECT_TRUE(s.Esegui());
    EXPECT_TRUE(Registro().empty());
    EXPECT_EQ(StatoCiclo.Tc_calc, 45.0);
    EXPECT_EQ(StatoCiclo.Tc_inf, 11.0);
    EXPECT_EQ(StatoCiclo.Tc_sup, 12.0);
    EXPECT_EQ(StatoCiclo.Errore_est, 13.0);
    EXPECT_EQ(double(StatoCiclo.Tc_ciclo), 14.0);
    EXPECT_EQ(StatoCiclo.Cont_est, 0);
    EXPECT_LE(StatoCiclo.Errore_int, 1.0);
    EXPECT_NEAR(StatoCiclo.Te_calc, 9000 / 2350.0, 0.06);  // the inner balance at Tc 45
}
