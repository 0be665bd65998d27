// The sample families read like catalogue series. Every family, in every mode
// it offers, rated model by model at the default conditions of its machine
// type (the rating conditions of EN 14511; 24 degC / 50 % room air for the
// close-control units, which the main window does not offer and the detail
// window rates): every model rates, a model later in the model list (a bigger
// size) gives more of every capacity the mode lists than the one before it,
// and every capacity lies inside the "NN-MM kW" that the family's list text
// names. The electrical data of every model keep their order: running current
// below the soft-start current, soft start below the locked rotor.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "common/CondizioniBatteriaAcqua.h"
#include "common/CondizioniCalcolo.h"
#include "common/RisultatiUnita.h"
#include "common/SelezioneCorrente.h"
#include "data/connessioni.h"
#include "tests/chiller_support.h"
#include "tests/strings_support.h"
#include "tests/support.h"

namespace {

// "QXA - ... 20-155 kW": the range of a list text, or {0, 0}.
std::pair<double, double> Campo(const std::string& testo) {
    static const std::regex r(R"((\d+)-(\d+) kW)");
    std::smatch m;
    if (!std::regex_search(testo, m, r)) return {0, 0};
    return {std::stod(m[1]), std::stod(m[2])};
}

// A capacity the results of a mode list, W.
struct Potenza {
    const char* nome;
    double (*valore)();
};
const Potenza Frigo{"cooling", [] { return double(RisultatiUnita.Pot_frig); }};
const Potenza Termica{"heating", [] { return double(RisultatiUnita.Pot_term); }};
const Potenza Batteria{"water coil", [] { return double(RisultatiUnita.Pot_batt_acqua); }};

// Water on the evaporator (in, out) and on the condenser (in, out); sides
// follow the exchanger.
void Acqua(double evIn, double evOut, double cnIn, double cnOut) {
    auto& k = CondizioniCalcolo;
    k.Tw_in_ev = evIn, k.Tw_out_ev = evOut, k.Tw_in_cn = cnIn, k.Tw_out_cn = cnOut;
    k.Glic_ev = 0, k.Glic_cn = 0;
}
// Chilled water, air on the condenser coils.
void Raffreddamento() {
    Acqua(12, 7, 0, 0);
    CondizioniCalcolo.Tsa_cn = 35, CondizioniCalcolo.Ur_cn = 40;
}
// Outdoor air on the evaporating coils, hot water.
void RiscaldamentoAria() {
    Acqua(0, 0, 40, 45);
    CondizioniCalcolo.Tsa_ev = 7, CondizioniCalcolo.Ur_ev = 87;
}
// Room air of a close-control unit, outdoor air or condenser water, and the
// chilled water of its coil.
void SalaTecnica() {
    Acqua(0, 0, 30, 35);
    auto& k = CondizioniCalcolo;
    k.Tsa_ev = 24, k.Ur_ev = 50, k.Tsa_cn = 35, k.Ur_cn = 40, k.Tc_fissa = 45;
    auto& b = CondizioniBatteriaAcqua;
    b.Tsa_batt = 24, b.Ur_batt = 50, b.Tw_in_batt = 7, b.Tw_out_batt = 12;
}

// One row: the machine types and modes it covers, its conditions and the
// capacities it lists.
struct Caso {
    std::vector<std::string> tipi, modi;
    std::function<void()> condizioni;
    std::vector<Potenza> potenze;
};
const std::vector<Caso>& Casi() {
    static const std::vector<Caso> c = {
        {{"AW", "PA"}, {"Raffreddamento"}, Raffreddamento, {Frigo}},
        {{"AW"},
         {"Freecool"},
         [] {
             Raffreddamento();
             CondizioniCalcolo.Ur_ev = 50;
             CondizioniCalcolo.Glic_ev = 30;
             CondizioniBatteriaAcqua.Tw_in_batt = 15, CondizioniBatteriaAcqua.Tsa_batt = -5;
         },
         {Batteria, Frigo}},
        {{"AW", "PA"}, {"Riscaldamento", "ACS"}, RiscaldamentoAria, {Termica}},
        {{"WW", "PW"}, {"Raffreddamento"}, [] { Acqua(12, 7, 30, 35); }, {Frigo}},
        {{"WW"}, {"Riscaldamento"}, [] { Acqua(10, 7, 40, 45); }, {Termica}},
        {{"PW"}, {"Riscaldamento", "ACS"}, [] { Acqua(15, 10, 40, 45); }, {Termica}},
        {{"PA", "PW"},
         {"Raffreddamento_Riscaldamento", "Raffreddamento_ACS"},
         [] { Acqua(12, 7, 40, 45); },
         {Frigo, Termica}},
        {{"AA", "WA"}, {"Raffreddamento"}, SalaTecnica, {Frigo}},
        {{"WR"}, {"Raffreddamento"}, SalaTecnica, {Batteria}},
    };
    return c;
}

const Caso* Trova(const std::string& tipo, const std::string& modo) {
    for (const auto& c : Casi()) {
        bool t = false, m = false;
        for (const auto& x : c.tipi) t = t || x == tipo;
        for (const auto& x : c.modi) m = m || x == modo;
        if (t && m) return &c;
    }
    return nullptr;
}

const char* const Modi[] = {"Raffreddamento", "Riscaldamento", "Freecool",
                            "Raffreddamento_Riscaldamento", "Raffreddamento_ACS", "ACS"};

struct Famiglia {
    std::string id, fluido, tipo, descrizione;
    double pdc, frc, dueTubi, quattroTubi;
    std::vector<std::string> modi, modelli;
};

// Every family row (a family may have two version rows), its modes and its
// models in the order of the model list.
std::vector<Famiglia> Famiglie() {
    Prova::CartellaTemporanea c;
    auto& db = Connessioni::Dati();
    std::vector<Famiglia> out;
    for (auto f = db.OpenRecordset("SELECT * FROM \"Famiglie\" ORDER BY rowid"); !f.Fine(); f.MoveNext()) {
        Famiglia x{f.Field("ID_Famiglia").AsText(), f.Field("Fluido").AsText(), f.Field("Tipo").AsText(),
                   f.Field("Descrizione").AsText(), f.Field("PDC").AsDouble(), f.Field("FRC").AsDouble(),
                   f.Field("DueTubi").AsDouble(), f.Field("QuattroTubi").AsDouble(), {}, {}};
        auto m = db.OpenRecordset("SELECT * FROM \"Famiglia_Modo\" WHERE \"ID_Famiglia\" = ?", {x.id});
        if (!m.Fine())
            for (int i = 0; i < 6; ++i)
                if (m.Field("optModo(" + std::to_string(i) + ")").AsDouble() != 0) x.modi.push_back(Modi[i]);
        for (auto r = db.OpenRecordset(
                 "SELECT \"Macchina\" FROM \"Macchine\" WHERE \"ID_Famiglia\" = ? AND \"Fluido\" = ? "
                 "ORDER BY \"Ordinale\", \"Macchina\"",
                 {x.id, x.fluido});
             !r.Fine(); r.MoveNext())
            x.modelli.push_back(r.Field("Macchina").AsText());
        out.push_back(std::move(x));
    }
    return out;
}

}  // namespace

TEST(SerieCampione, EveryFamilyGrowsWithSizeInEveryModeInsideItsRange) {
    const auto famiglie = Famiglie();
    ASSERT_GE(famiglie.size(), 20u);
    int serie = 0;
    for (const auto& f : famiglie) {
        const auto [minimo, massimo] = Campo(f.descrizione);
        EXPECT_GT(massimo, minimo) << f.descrizione;
        EXPECT_FALSE(f.modi.empty()) << f.id;
        ASSERT_FALSE(f.modelli.empty()) << f.id;
        // The motor-evaporating version of a close-control family is the one
        // row with all four version flags.
        const bool motoevaporante = f.pdc != 0 && f.frc != 0 && f.dueTubi != 0 && f.quattroTubi != 0;
        for (const auto& modo : f.modi) {
            SCOPED_TRACE(f.descrizione + ", " + modo);
            const Caso* caso = Trova(f.tipo, modo);
            ASSERT_NE(caso, nullptr) << "no conditions for " << f.tipo << " in " << modo;
            Prova::CartellaTemporanea cartella;
            Prova::StringheDiProva();
            std::vector<std::vector<double>> rese;
            for (const auto& modello : f.modelli) {
                auto& s = SelezioneCorrente;
                s.TipoMacchina = f.tipo;
                s.IdFamiglia = f.id;
                s.Refrigerante = f.fluido;
                s.FlagPDC = f.pdc;
                s.FlagFRC = f.frc;
                s.FlagDueTubi = f.dueTubi;
                s.FlagQuattroTubi = f.quattroTubi;
                s.FlagMotoevaporante = motoevaporante ? -1 : 0;
                s.FrequenzaLavoro = 50;
                caso->condizioni();
                RisultatiUnita.Pot_frig = 0, RisultatiUnita.Pot_term = 0, RisultatiUnita.Pot_batt_acqua = 0;
                ASSERT_EQ(Prova::Valuta(modello, modo), "ok") << modello;
                std::vector<double> r;
                for (const auto& p : caso->potenze) {
                    const double kw = p.valore() / 1000;
                    EXPECT_GE(kw, minimo) << modello << " " << p.nome;
                    EXPECT_LE(kw, massimo) << modello << " " << p.nome;
                    r.push_back(kw);
                }
                if (!rese.empty()) {
                    for (size_t i = 0; i < r.size(); ++i) {
                        EXPECT_GT(r[i], rese.back()[i])
                            << modello << " " << caso->potenze[i].nome << " against " << f.modelli[rese.size() - 1];
                    }
                }
                rese.push_back(std::move(r));
            }
            ++serie;
        }
    }
    EXPECT_GE(serie, 30);
}

// Full-load current, the starting current with a soft starter and the locked
// rotor current: a soft starter cuts the inrush of the compressor that
// starts, never below what the unit draws running; a variable-speed unit has
// no inrush (all three equal).
TEST(SerieCampione, TheStartingCurrentsOfEveryModelKeepTheirOrder) {
    Prova::CartellaTemporanea c;
    auto rs = Connessioni::Dati().OpenRecordset("SELECT * FROM \"Macchine\" WHERE \"N_compressori\" > 0");
    ASSERT_GE(rs.RecordCount(), 50u);
    for (; !rs.Fine(); rs.MoveNext()) {
        SCOPED_TRACE(rs.Field("Macchina").AsText());
        const double fla = rs.Field("FLA").AsDouble(), lra = rs.Field("LRA").AsDouble(),
                     lras = rs.Field("LRAs").AsDouble();
        EXPECT_GT(fla, 0);
        if (lra == fla) {
            EXPECT_EQ(lras, fla);
            continue;
        }
        EXPECT_GT(lras, 1.5 * fla);
        EXPECT_LT(lras, 0.8 * lra);
    }
}
