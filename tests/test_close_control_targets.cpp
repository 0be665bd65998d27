// The sample close-control units rated through the probe's "rate", where
// real units land: air-cooled units at 24 degC / 50 % room air and 35 degC
// outdoor air, water-cooled units with 30/35 degC condenser water,
// chilled-water units with 7/12 degC water (figures kept as regression
// figures), and the compressor ranges that let a room point solve.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "common/DatiCompressore.h"
#include "common/DatiCompressoreComuni.h"
#include "data/compressor_records.h"
#include "data/connessioni.h"
#include "tests/close_control_support.h"
#include "tests/records_support.h"
#include "tests/strings_support.h"
#include "tests/support.h"

namespace {

struct Figure {
    const char *tipo, *famiglia, *modello;
    bool motoevaporante;
    double kW, eer, te, tc, shr;
};

// Capacity (Pot_batt_acqua for chilled water), EER = Pot_frig / Pot_ass
// after the factors, evaporating and condensing temperature, sensible heat
// ratio.
const Figure kFigure[] = {
    {"AA", "CCA", "CCA 25", false, 23.026, 3.456, 8.855, 51.25, 0.869},
    {"AA", "CCA", "CCA 40", false, 38.032, 3.490, 9.180, 51.25, 0.900},
    {"AA", "CCA", "CCA 42", false, 39.312, 3.456, 8.855, 51.25, 0.866},
    {"AA", "CCA", "CCA 25", true, 24.610, 4.222, 8.207, 45, 0.860},
    {"AA", "CCA", "CCA 40", true, 40.647, 4.267, 8.531, 45, 0.849},
    {"AA", "CCA", "CCA 42", true, 42.018, 4.222, 8.207, 45, 0.832},
    {"WA", "CCW", "CCW 25", false, 24.796, 4.393, 7.883, 43.594, 0.814},
    {"WA", "CCW", "CCW 42", false, 42.334, 4.393, 7.883, 43.594, 0.812},
    {"WR", "CCR", "CCR 25", false, 22.536, 0, 0, 0, 0.785},
    {"WR", "CCR", "CCR 40", false, 39.696, 0, 0, 0, 0.753},
};

}  // namespace

TEST(CloseControlTargets, EverySampleModelThroughTheProbe) {
    for (const auto& f : kFigure) {
        const std::string tipo = f.tipo;
        SCOPED_TRACE(std::string(f.modello) + (f.motoevaporante ? " motoevaporante" : ""));
        Prova::CartellaTemporanea cartella;
        Prova::StringheDiProva();
        Prova::SelezioneCloseControl(tipo, f.famiglia, {}, f.motoevaporante);
        // The compressor power input that the workbook shows and divides the
        // capacity by is this unit's: never what the model before it left.
        RisultatiUnita.Pot_ass_input = 777;
        ASSERT_EQ(Prova::Valuta(f.modello), "ok");
        const double input = tipo == "WR" ? 0.0 : double(RisultatiUnita.Pot_ass) * DatiCompressoreComuni.Coeff_Input;
        EXPECT_FLOAT_EQ(float(double(RisultatiUnita.Pot_ass_input)), float(input));
        if (tipo != "WR") {
            EXPECT_NEAR(double(RisultatiUnita.Pot_ass_input) / 1000, f.kW / f.eer, 0.01);
        }
        const auto p = Prova::LetteCC();
        if (tipo == "WR") {
            EXPECT_NEAR(p.acqua / 1000, f.kW, 0.01);
            EXPECT_NEAR(p.shr, f.shr, 0.001);
            // 4.5-5 kW per 1000 m3/h, a ratio of 0.75-0.8 at 7/12 degC.
            const double perMille = p.acqua / CondizioniBatteriaAcqua.Portata_aria_batt;
            EXPECT_GE(perMille, 4.4);
            EXPECT_LE(perMille, 5.1);
            EXPECT_GE(p.shr, 0.75);
            EXPECT_LE(p.shr, 0.8);
            continue;
        }
        EXPECT_NEAR(p.frigo / 1000, f.kW, 0.01);
        EXPECT_NEAR(p.EER(), f.eer, 0.002);
        EXPECT_NEAR(p.te, f.te, 0.001);
        EXPECT_NEAR(p.tc, f.tc, 0.001);
        EXPECT_NEAR(p.shr, f.shr, 0.001);
        EXPECT_GE(p.shr, 0.8);
        EXPECT_LE(p.shr, 1.0);
        if (tipo == "WA") {
            EXPECT_GE(p.EER(), 3.8);
            EXPECT_LE(p.EER(), 4.6);
        } else if (!f.motoevaporante) {
            EXPECT_GE(p.te, 5);
            EXPECT_LE(p.te, 10);
            EXPECT_GE(p.tc, 45);
            EXPECT_LE(p.tc, 52);
            EXPECT_GE(p.EER(), 2.8);
            EXPECT_LE(p.EER(), 3.5);
        }
    }
}

// A chilled-water unit whose room air is no warmer than the water entering
// its coil cannot cool it: the model fails with "006" under the coil, never a
// negative capacity rated as valid.
TEST(CloseControlTargets, ChilledWaterCoilThatCannotCoolTheAirFails) {
    struct Caso {
        double tsa, ur, twIn, twOut;
    };
    for (const Caso& c : {Caso{15, 80, 15, 20}, Caso{12, 50, 15, 20}, Caso{15, 80, 14.9, 20}}) {
        SCOPED_TRACE(c.tsa);
        Prova::CartellaTemporanea cartella;
        Prova::StringheDiProva();
        Prova::CondizioniCC k;
        k.tsaEv = c.tsa, k.urEv = c.ur, k.twInBatt = c.twIn, k.twOutBatt = c.twOut;
        Prova::SelezioneCloseControl("WR", "CCR", k);
        RisultatiUnita.Pot_batt_acqua = 777;
        const std::string esito = Prova::Valuta("CCR 25");
        if (c.tsa > c.twIn && esito == "ok") {
            // Air just above the water: a small positive capacity.
            EXPECT_GT(RisultatiUnita.Pot_batt_acqua, 0);
            EXPECT_GE(RisultatiUnita.SHR, 0);
            continue;
        }
        EXPECT_EQ(esito, "failed");
        EXPECT_EQ(RisultatiUnita.Pot_batt_acqua, 777);
        bool trovato = false;
        for (const auto& r : Prova::RigheErrori())
            trovato = trovato || (r.funzione == "CalcolaBatteriaAcqua" && r.codice == "006" && r.modello == "CCR 25");
        EXPECT_TRUE(trovato);
    }
}

// Warmer condenser air or water, a lower EER; a warmer, more humid room, a
// higher capacity and a lower sensible heat ratio.
TEST(CloseControlTargets, Trends) {
    Prova::CartellaTemporanea cartella;
    auto valuta = [](const char* tipo, const char* famiglia, const char* modello,
                     const Prova::CondizioniCC& c) {
        Prova::SelezioneCloseControl(tipo, famiglia, c);
        EXPECT_EQ(Prova::Valuta(modello), "ok");
        return Prova::LetteCC();
    };
    Prova::CondizioniCC base, caldo, umido;
    caldo.tsaCn = 43;
    caldo.twInCn = 35, caldo.twOutCn = 40;
    umido.tsaEv = 27, umido.urEv = 55;
    for (auto [tipo, famiglia, modello] :
         {std::tuple{"AA", "CCA", "CCA 25"}, std::tuple{"WA", "CCW", "CCW 25"}}) {
        SCOPED_TRACE(modello);
        const auto b = valuta(tipo, famiglia, modello, base);
        const auto c = valuta(tipo, famiglia, modello, caldo);
        const auto u = valuta(tipo, famiglia, modello, umido);
        EXPECT_LT(c.EER(), b.EER());
        EXPECT_GT(c.tc, b.tc);
        EXPECT_GT(u.frigo, b.frigo);
        EXPECT_GT(u.te, b.te);
    }
}

// The close-control compressors let a room point solve: the solver stops
// at a midpoint above TE_Max - 0.2 of a bracket that reaches TE_Max + 9, so
// TE_Min must lie at least 27.8 K below TE_Max; and they condense inside
// the refrigerant tables (65 degC).
TEST(CloseControlTargets, CompressorRanges) {
    Prova::CartellaTemporanea cartella;
    auto rs = Connessioni::Dati().OpenRecordset(
        "SELECT DISTINCT Id_Compr1 AS Id FROM Macchine WHERE ID_Famiglia IN ('CCA', 'CCW') UNION "
        "SELECT DISTINCT Id_Compr2 FROM Macchine WHERE ID_Famiglia IN ('CCA', 'CCW') AND Id_Compr2 <> 'a'");
    ASSERT_EQ(rs.RecordCount(), 3u);
    for (; !rs.Fine(); rs.MoveNext()) {
        const std::string id = rs.Field("Id").AsText();
        SCOPED_TRACE(id);
        Mod_main::LeggiCompressore1(id);
        const auto& c = Compressore1;
        EXPECT_LE(c.TE_Min, c.TE_Max - 27.8);
        EXPECT_LE(c.TC_Max, 62);
        EXPECT_GE(c.TC_Min, 20);
        // The second midpoint of a room unit, (TE_Min + 3 TE_Max + 27) / 4.
        EXPECT_LE((c.TE_Min + 3 * c.TE_Max + 27) / 4, c.TE_Max - 0.2);
    }
}
