// The stored part-load table of the sample database is the engine's own
// seasonal-efficiency rating: for every model that stores an ESEER, four
// rows (100, 75, 50 and 25 % load) whose EER are the rating's points and
// whose weighted EER is the stored ESEER; no rows for a model that stores
// none, no rows of a model the catalogue does not hold; the family "KQV",
// the only one whose detail window offers the table, has rows.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/DatiMacchina.h"
#include "common/RisultatiESEER.h"
#include "common/SelezioneCorrente.h"
#include "data/connessioni.h"
#include "solvers/calcolo_eseer.h"
#include "tests/chiller_support.h"
#include "tests/support.h"

namespace {

struct Riga {
    int carico;
    double aria, ingresso, uscita, frigo, compressori, ventilatori, acqua, portataAria, frequenza, eer;
};

struct Modello {
    std::string nome, famiglia, tipo, fluido;
    double pdc, frc, eseer, aria, ventilatori;
    std::vector<Riga> righe;
};

std::vector<Modello> Modelli(std::set<std::string>& nelTabella) {
    std::vector<Modello> out;
    auto& db = Connessioni::Dati();
    auto rs = db.OpenRecordset(
        "SELECT \"Macchine\".\"Macchina\", \"Macchine\".\"ID_Famiglia\", \"Macchine\".\"Fluido\", "
        "\"Macchine\".\"ESEER\", \"Macchine\".\"Portata_aria_cn\", \"Macchine\".\"Potenza_ventilatori\", "
        "\"Famiglie\".\"Tipo\", \"Famiglie\".\"PDC\", \"Famiglie\".\"FRC\" FROM \"Macchine\", \"Famiglie\" "
        "WHERE \"Macchine\".\"ID_Famiglia\" = \"Famiglie\".\"ID_Famiglia\" "
        "ORDER BY \"Macchine\".rowid, \"Famiglie\".rowid");
    std::set<std::string> visti;
    for (; !rs.Fine(); rs.MoveNext()) {
        const std::string nome = rs.Field("Macchina").AsText();
        if (!visti.insert(nome).second) continue;  // a family with two version rows
        Modello m{nome,
                  rs.Field("ID_Famiglia").AsText(),
                  rs.Field("Tipo").AsText(),
                  rs.Field("Fluido").AsText(),
                  rs.Field("PDC").AsDouble(),
                  rs.Field("FRC").AsDouble(),
                  rs.Field("ESEER").IsNull() ? 0 : rs.Field("ESEER").AsDouble(),
                  rs.Field("Portata_aria_cn").AsDouble(),
                  rs.Field("Potenza_ventilatori").AsDouble(),
                  {}};
        auto t = db.OpenRecordset("SELECT * FROM \"ESEER\" WHERE \"Macchina\" = ? ORDER BY \"Perc_Carico\" DESC",
                                  {nome});
        for (; !t.Fine(); t.MoveNext())
            m.righe.push_back({int(t.Field("Perc_Carico").AsLong()), t.Field("TAria").AsDouble(),
                               t.Field("TAcquaIN").AsDouble(), t.Field("TAcquaOUT").AsDouble(),
                               t.Field("PFrigo").AsDouble(), t.Field("PAssComp").AsDouble(),
                               t.Field("PAssVen").AsDouble(), t.Field("PortataAcqua").AsDouble(),
                               t.Field("PortataAria").AsDouble(), t.Field("Frequenza").AsDouble(),
                               t.Field("EER").AsDouble()});
        out.push_back(std::move(m));
    }
    auto t = db.OpenRecordset("SELECT DISTINCT \"Macchina\" FROM \"ESEER\"");
    for (; !t.Fine(); t.MoveNext()) nelTabella.insert(t.Field("Macchina").AsText());
    for (const auto& m : out) nelTabella.erase(m.nome);
    return out;
}

TEST(EseerCampione, ThePartLoadTableIsTheRatingOfEveryModelThatStoresAnEseer) {
    std::vector<Modello> modelli;
    std::set<std::string> orfani;
    {
        Prova::CartellaTemporanea c;
        modelli = Modelli(orfani);
    }
    EXPECT_TRUE(orfani.empty()) << *orfani.begin();
    ASSERT_GE(modelli.size(), 40u);
    const int carichi[] = {100, 75, 50, 25};
    const double arie[] = {35, 30, 25, 20};
    const double pesi[] = {0.03, 0.33, 0.41, 0.23};
    std::set<std::string> famiglie;
    for (const auto& m : modelli) {
        SCOPED_TRACE(m.nome);
        if (m.eseer == 0) {
            EXPECT_TRUE(m.righe.empty());
            continue;
        }
        famiglie.insert(m.famiglia);
        ASSERT_EQ(m.righe.size(), 4u);
        Prova::CartellaTemporanea c;
        const double eseer = Prova::EseerDelModello(m.nome, m.famiglia, m.tipo, m.fluido, m.pdc, m.frc);
        ASSERT_TRUE(Prova::Registro().empty());
        const auto& e = RisultatiESEER;
        const double punti[] = {e.EER_100, e.EER_75, e.EER_50, e.EER_25};
        const double pieno = e.Pot_frig_pieno / 1000;
        double pesata = 0;
        for (int k = 0; k < 4; ++k) {
            const Riga& r = m.righe[size_t(k)];
            SCOPED_TRACE(r.carico);
            EXPECT_EQ(r.carico, carichi[k]);
            EXPECT_EQ(r.aria, arie[k]);
            EXPECT_EQ(r.uscita, 7);
            EXPECT_NEAR(r.eer, punti[k], 6e-5);
            EXPECT_NEAR(r.frigo, carichi[k] / 100.0 * pieno, 6e-4);
            // The fans at full speed, or for part of the time when the unit
            // cycles on its smallest step.
            if (k == 0) {
                EXPECT_NEAR(r.ventilatori, m.ventilatori / 1000, 6e-4);
            }
            EXPECT_LE(r.ventilatori, m.ventilatori / 1000 + 6e-4);
            EXPECT_GE(r.ventilatori, 0.1 * m.ventilatori / 1000 - 6e-4);
            // The EER of the row is its capacity over its two powers (each
            // to the watt).
            EXPECT_NEAR(r.compressori + r.ventilatori, r.frigo / r.eer, 1.5e-3);
            EXPECT_NEAR(r.acqua, e.Portata_acqua_pieno * 3600, 0.06);
            // The floated inlet at part load.
            if (k > 0) {
                EXPECT_NEAR(r.ingresso, 7 + r.frigo / (4.186 * e.Portata_acqua_pieno), 6e-3);
            }
            EXPECT_EQ(r.portataAria, m.aria);
            EXPECT_GT(r.frequenza, 0);
            // Physically sensible: more capacity and more compressor power
            // at a higher load.
            if (k > 0) {
                EXPECT_LT(r.frigo, m.righe[size_t(k - 1)].frigo);
                EXPECT_LT(r.compressori, m.righe[size_t(k - 1)].compressori);
                EXPECT_LT(r.ingresso, m.righe[size_t(k - 1)].ingresso);
            }
            pesata += pesi[k] * r.eer;
        }
        EXPECT_EQ(m.righe[0].ingresso, 12);
        EXPECT_NEAR(pesata, m.eseer, 0.0051);
        EXPECT_NEAR(std::round(eseer * 100) / 100, m.eseer, 1e-6);
    }
    EXPECT_TRUE(famiglie.count("KQV"));
    EXPECT_GE(famiglie.size(), 6u);
}

}  // namespace
