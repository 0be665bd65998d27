// The compressor records: limits, map points, curve matrices, the group both
// compressors share, the frequency polynomials, missing records.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "common/CoeffScala.h"
#include "common/DatiCompressore.h"
#include "common/DatiCompressoreComuni.h"
#include "common/SelezioneCorrente.h"
#include "common/settings.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "data/Mod_Math.h"
#include "data/compressor_records.h"
#include "probe/probe.h"
#include "tests/records_support.h"
#include "tests/support.h"

using Prova::Boxes;
using Prova::Istantanea;
using Prova::RigheErrori;

namespace {

// The two-stage interpolation of a matrix at (tc, te) inside the map: the
// cubic in te of each condensing point, then the cubic in tc through the four
// values (W = PolInt x V).
double Mappa(const TDatiCompressore& c, const VArray2<double, 0, 4, 0, 4>& m, double tc, double te) {
    double v[5] = {};
    for (int j = 1; j <= 4; ++j) v[j] = m(1, j) * te * te * te + m(2, j) * te * te + m(3, j) * te + m(4, j);
    double w[5] = {};
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) w[i] += c.PolInt(i, j) * v[j];
    return w[1] * tc * tc * tc + w[2] * tc * tc + w[3] * tc + w[4];
}

struct Compressore {
    const char* id;
    double capacita;  // W at Te 5 / Tc 50 (the generator's rating)
    double teMin, tcMax, cosPhi;
    double puntoTE1;
    double eer;  // capacity over power at Te 5 / Tc 50
};

const Compressore kCompressori[] = {
    {"SCR-17", 17500, -10, 60, 0.84, -10, 3.3}, {"SCR-20", 20500, -10, 60, 0.84, -10, 3.3},
    {"SCR-28", 28000, -10, 60, 0.85, -10, 3.3}, {"SCR-55", 55000, -10, 60, 0.87, -10, 3.3},
    {"SCH-35", 35000, -25, 60, 0.86, -25, 2.9}, {"SCV-30", 30000, -10, 60, 0.95, -10, 3.3},
    {"SKH-20", 20500, -25, 60, 0.84, -25, 2.8},
};

}  // namespace

TEST(CompressorRecord, LimitsPointsAndMatricesOfTheSampleCompressors) {
    Prova::CartellaTemporanea c;
    for (const auto& k : kCompressori) {
        SCOPED_TRACE(k.id);
        long eventi = Ui::FinestreDiProva().EventiProcessati;
        Mod_main::LeggiCompressore1(k.id);
        const auto& c1 = Compressore1;
        const auto& g = DatiCompressoreComuni;
        EXPECT_EQ(double(c1.TE_Min), k.teMin);
        EXPECT_EQ(double(c1.TE_Max), 12.5);
        EXPECT_EQ(double(c1.TC_Min), 25.0);
        EXPECT_EQ(double(c1.TC_Max), k.tcMax);
        EXPECT_FLOAT_EQ(g.CosPhi.Value(), float(k.cosPhi));
        EXPECT_EQ(g.NumPunti, 4);  // the rating row does not count
        EXPECT_EQ(g.PuntiTE(1), k.puntoTE1);
        EXPECT_EQ(g.PuntiTE(4), 15.0);
        for (int p = 1; p < 4; ++p) {
            EXPECT_LT(g.PuntiTE(p), g.PuntiTE(p + 1));
            EXPECT_LT(g.PuntiTC(p), g.PuntiTC(p + 1));
        }
        EXPECT_EQ(double(c1.TcNominale), 50.0);
        EXPECT_EQ(double(c1.SottorafNominale), 0.0);
        // Every record of the two map tables lets pending events run: 5 points, 16 curve rows.
        EXPECT_EQ(Ui::FinestreDiProva().EventiProcessati - eventi, 21);
        // PolInt inverts the Vandermonde matrix of the condensing points.
        for (int i = 1; i <= 4; ++i)
            for (int l = 1; l <= 4; ++l) {
                double s = 0;
                for (int j = 1; j <= 4; ++j) s += c1.PolInt(i, j) * std::pow(g.PuntiTC(j), 4 - l);
                EXPECT_NEAR(s, i == l ? 1.0 : 0.0, 1e-9) << i << "," << l;
            }
        // The map gives the rating and the rated EER at Te 5 / Tc 50 (3.3 for
        // the chiller compressors, less for the heat-pump ones).
        double q = Mappa(c1, c1.PtFr, 50, 5);
        double p = Mappa(c1, c1.PtAs, 50, 5);
        EXPECT_NEAR(q, k.capacita, 1e-6 * k.capacita);
        EXPECT_NEAR(q / p, k.eer, 0.02);
        // Current: the power over sqrt(3) x 400 V x the power factor.
        EXPECT_NEAR(Mappa(c1, c1.CrAs, 45, 0), Mappa(c1, c1.PtAs, 45, 0) / (std::sqrt(3.0) * 400 * k.cosPhi),
                    1e-9);
        // More capacity when evaporating warmer, less when condensing warmer.
        EXPECT_GT(Mappa(c1, c1.PtFr, 50, 7.5), q);
        EXPECT_LT(Mappa(c1, c1.PtFr, 55, 5), q);
        EXPECT_GT(Mappa(c1, c1.PtAs, 55, 5), p);
    }
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(RigheErrori().empty());
}

TEST(CompressorRecord, BothReadersShareOneCommonGroup) {
    Prova::CartellaTemporanea c;
    Mod_main::LeggiCompressore1("SCV-30");
    auto& g = DatiCompressoreComuni;
    EXPECT_EQ(g.Frequenza, True);
    EXPECT_EQ(double(g.Freq_Min), 30.0);
    EXPECT_EQ(double(g.Freq_Max), 90.0);
    EXPECT_DOUBLE_EQ(g.Coeff_Input, 1.03);
    auto primo = Istantanea(Compressore1);
    Mod_main::LeggiCompressore2("SCH-28");
    // The second compressor replaces the map points, power factor, speed type
    // and input factor; a fixed-speed compressor leaves the frequency range.
    EXPECT_EQ(g.Frequenza, False);
    EXPECT_EQ(double(g.Freq_Min), 30.0);
    EXPECT_EQ(double(g.Freq_Max), 90.0);
    EXPECT_DOUBLE_EQ(g.Coeff_Input, 1.0);
    EXPECT_FLOAT_EQ(g.CosPhi.Value(), 0.85f);
    EXPECT_EQ(g.PuntiTE(1), -25.0);
    EXPECT_EQ(g.NumPunti, 4);
    // The first compressor keeps its own limits, rating and matrices.
    EXPECT_EQ(Istantanea(Compressore1), primo);
    EXPECT_EQ(double(Compressore1.TE_Min), -10.0);
    EXPECT_EQ(double(Compressore2.TE_Min), -25.0);
    EXPECT_NE(Compressore1.PtFr(4, 2), Compressore2.PtFr(4, 2));
}

TEST(CompressorRecord, MissingCompressorIsReportedAndChangesNothing) {
    struct Caso {
        void (*lettore)(const std::string&);
        const char* funzione;
        const char* id;
    };
    const Caso casi[] = {
        {&Mod_main::LeggiCompressore1, "LeggiCompressore1", "SCR-99"},
        {&Mod_main::LeggiCompressore2, "LeggiCompressore2", "SC'R 20"},
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(k.funzione);
        Prova::CartellaTemporanea c;
        SelezioneCorrente.ModelloCorrente = "QXA 50";
        Mod_main::LeggiCompressore1("SCR-22");
        Mod_main::LeggiCompressore2("SCR-28");
        auto prima = Istantanea(Compressore1) + Istantanea(Compressore2) + Istantanea(DatiCompressoreComuni);
        long eventi = Ui::FinestreDiProva().EventiProcessati;
        k.lettore(k.id);
        EXPECT_EQ(Istantanea(Compressore1) + Istantanea(Compressore2) + Istantanea(DatiCompressoreComuni),
                  prima);
        EXPECT_EQ(Ui::FinestreDiProva().EventiProcessati, eventi);
        auto b = Boxes();
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].testo, std::string("Errore lettura compressore") + k.id);
        EXPECT_EQ(b[0].stile, Ui::vbOKOnly);
        auto r = RigheErrori();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].funzione, k.funzione);
        EXPECT_EQ(r[0].modello, "QXA 50");
        EXPECT_EQ(r[0].codice, "006");
    }
}

TEST(CompressorRecord, CompressorWithoutMapRowsIsACalculationFailure) {
    Prova::CartellaTemporanea c;
    SelezioneCorrente.ModelloCorrente = "QXA 20";
    Prova::CopiaRiga("Compressori", "ID_Compr", "SCR-20", {{"ID_Compr", "SCR-00"}, {"CosPhi", 0.8}});
    Mod_main::LeggiCompressore1("SCR-20");
    auto matrici = Istantanea(Compressore1);
    Mod_main::LeggiCompressore1("SCR-00");
    EXPECT_FLOAT_EQ(DatiCompressoreComuni.CosPhi.Value(), 0.8f);  // the record itself was read
    EXPECT_EQ(DatiCompressoreComuni.NumPunti, 0);
    EXPECT_EQ(Istantanea(Compressore1), matrici);  // no row changed the curves
    EXPECT_TRUE(Boxes().empty());
    // Points and curves are both missing: one row for each cause.
    auto r = RigheErrori();
    ASSERT_EQ(r.size(), 2u);
    for (const auto& riga : r) {
        EXPECT_EQ(riga.funzione, "LeggiCompressore1");
        EXPECT_EQ(riga.codice, "006");
    }
    EXPECT_NE(r[0].descrizione.find("-Errore lettura punti compressoreSCR-00"), std::string::npos);
    EXPECT_NE(r[1].descrizione.find("-Errore lettura curve compressoreSCR-00"), std::string::npos);
}

// A compressor is read from the database once per connection; a write
// through the connection, or a database replaced under the program and
// opened again, gives the new rows. One that did not read whole is read
// again every time.
TEST(CompressorRecord, KeptPerConnectionUntilWrittenOrReopened) {
    Prova::CartellaTemporanea c;
    auto& eventi = Ui::FinestreDiProva().EventiProcessati;
    auto stato = [] { return Istantanea(Compressore1) + Istantanea(DatiCompressoreComuni); };
    long prima = eventi;
    Mod_main::LeggiCompressore1("SCV-30");
    const long righe = eventi - prima;  // one yield per record of the map tables
    EXPECT_EQ(righe, 21);
    const auto letto = stato();
    const double ptFr = Compressore1.PtFr(4, 2);
    ASSERT_NE(ptFr, 0.0);

    // Another compressor in between, then the first from memory: the same
    // state, one yield.
    Mod_main::LeggiCompressore2("SCH-28");
    Mod_main::LeggiCompressore1("SCH-28");
    EXPECT_NE(stato(), letto);
    prima = eventi;
    Mod_main::LeggiCompressore1("SCV-30");
    EXPECT_EQ(eventi - prima, 1);
    EXPECT_EQ(stato(), letto);
    Mod_main::LeggiCompressore2("SCV-30");
    EXPECT_EQ(Istantanea(Compressore2), Istantanea(Compressore1));

    // Written through the connection: read again.
    Connessioni::Dati().Execute("UPDATE Curve_compr SET PtFr = PtFr * 2 WHERE ID_Compr = ?", {"SCV-30"});
    prima = eventi;
    Mod_main::LeggiCompressore1("SCV-30");
    EXPECT_EQ(eventi - prima, righe);
    EXPECT_EQ(Compressore1.PtFr(4, 2), 2 * ptFr);

    // Replaced under the program: the open connection keeps what it read;
    // after reopening, the new file's rows.
    const auto percorso = Connessioni::PercorsoDati();
    const auto nuovo = percorso + ".nuovo";
    std::filesystem::copy_file(percorso, nuovo);
    {
        auto db = Db::Database::Open(nuovo, Db::Database::Mode::Encrypted, Settings::Get(Settings::ChiaveDatabase));
        db.Execute("UPDATE Curve_compr SET PtFr = PtFr * 3 WHERE ID_Compr = ?", {"SCV-30"});
        db.Execute("UPDATE Compressori SET TC_Max = 58, Freq_Max = 80 WHERE ID_Compr = ?", {"SCV-30"});
        db.Execute("UPDATE Dati_Compr SET TE = TE + 1 WHERE ID_Compr = ? AND Punto = 1", {"SCV-30"});
    }
    std::filesystem::rename(nuovo, percorso);
    Mod_main::LeggiCompressore1("SCV-30");
    EXPECT_EQ(Compressore1.PtFr(4, 2), 2 * ptFr);
    Connessioni::ApriDatabaseDati();
    Mod_main::LeggiCompressore1("SCV-30");
    EXPECT_EQ(Compressore1.PtFr(4, 2), 6 * ptFr);
    EXPECT_EQ(double(Compressore1.TC_Max), 58.0);
    EXPECT_EQ(double(DatiCompressoreComuni.Freq_Max), 80.0);
    EXPECT_EQ(DatiCompressoreComuni.PuntiTE(1), -9.0);

    // A compressor without map rows is not kept: read (and logged) every time,
    // without the yield of a read from memory.
    SelezioneCorrente.ModelloCorrente = "QXA 20";
    Prova::CopiaRiga("Compressori", "ID_Compr", "SCR-20", {{"ID_Compr", "SCR-00"}});
    for (int volta = 0; volta < 2; ++volta) {
        prima = eventi;
        Mod_main::LeggiCompressore1("SCR-00");
        EXPECT_EQ(eventi - prima, 0) << volta;
        EXPECT_EQ(DatiCompressoreComuni.NumPunti, 0) << volta;
    }
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(RigheErrori().size(), 2u);  // points and curves, each once
}

TEST(CompressorRecord, FrequencyPolynomials) {
    Prova::CartellaTemporanea c;
    Mod_main::LeggiCoeffScala("SCV-30");
    auto& s = CoeffScala;
    EXPECT_DOUBLE_EQ(s.ScalaCapacity(0), 0.0);
    EXPECT_DOUBLE_EQ(s.ScalaCapacity(2), -2.0e-5);
    EXPECT_DOUBLE_EQ(s.ScalaInput(4), 0.2);
    struct Caso {
        double f, capacita, potenza;
    };
    for (const Caso& k : {Caso{50, 1.0, 1.0}, Caso{30, 0.592, 0.608}, Caso{90, 1.768, 2.072}}) {
        EXPECT_NEAR(Mod_Math::ValutaPolinomio(s.ScalaCapacity, k.f), k.capacita, 1e-12) << k.f;
        EXPECT_NEAR(Mod_Math::ValutaPolinomio(s.ScalaInput, k.f), k.potenza, 1e-12) << k.f;
    }
    EXPECT_TRUE(RigheErrori().empty());
    // A fixed-speed compressor has no polynomials: the values stay and the
    // calculation is marked failed (a row for each missing group).
    auto prima = Istantanea(CoeffScala);
    Mod_main::LeggiCoeffScala("SCR-20");
    EXPECT_EQ(Istantanea(CoeffScala), prima);
    auto r = RigheErrori();
    ASSERT_EQ(r.size(), 2u);
    for (const auto& riga : r) {
        EXPECT_EQ(riga.funzione, "LeggiCoeffScala");
        EXPECT_EQ(riga.codice, "006");
    }
    EXPECT_NE(r[0].descrizione.find("Capacity SCR-20"), r[0].descrizione.npos);
    EXPECT_NE(r[1].descrizione.find("Input SCR-20"), r[1].descrizione.npos);
}

TEST(CompressorRecord, PositionsWithoutARowKeepTheirValues) {
    Prova::CartellaTemporanea c;
    Connessioni::Dati().Execute("DELETE FROM Compr_Coeff_scala WHERE ID_Compr = ? AND Posizione < 2",
                                {"SCV-30"});
    CoeffScala.ScalaCapacity(0) = 7;
    CoeffScala.ScalaInput(1) = 8;
    Mod_main::LeggiCoeffScala("SCV-30");
    EXPECT_EQ(CoeffScala.ScalaCapacity(0), 7.0);
    EXPECT_EQ(CoeffScala.ScalaInput(1), 8.0);
    EXPECT_DOUBLE_EQ(CoeffScala.ScalaCapacity(3), 0.022);
}

TEST(CompressorRecord, ThroughTheProbe) {
    Prova::CartellaTemporanea c;
    Sonda::Sonda s;
    Prova::Esegui(s, {
                         {"call Mod_main.LeggiCompressore1 \"SCR-35\"", "ok"},
                         {"call Mod_main.LeggiCompressore2 \"SCR-40\"", "ok"},
                         {"get DatiCompressoreComuni.PuntiTC(3)", "52.5"},
                         {"get DatiCompressoreComuni.CosPhi", "0.860000014"},
                         {"get Compressore1.TcNominale", "50"},
                         {"get Compressore2.PolInt(4,1)", "8.2727272727272378"},
                         {"call Mod_main.LeggiCoeffScala \"SCV-30\"", "ok"},
                         {"get CoeffScala.ScalaInput(3)", "0.01"},
                     });
}
