// The sample engineering data: every id a record points to exists, every
// sample model reads cleanly with the records its dispatcher reads, the
// family is what the catalogue says, and the engine's strings exist in all
// six languages.
#include <gtest/gtest.h>

#include <set>

#include "common/lingue.h"
#include "common/DatiCompressoreComuni.h"
#include "common/DatiMacchina.h"
#include "common/SelezioneCorrente.h"
#include "components/cond_remoto.h"
#include "data/coil_plate_records.h"
#include "data/compressor_records.h"
#include "data/connessioni.h"
#include "data/machine_records.h"
#include "tests/records_support.h"
#include "tests/support.h"

namespace {

// A query that matches nothing yields a recordset already at its end, so the function is true only
// when at least one row exists.
bool Esiste(const std::string& sql, const Db::Params& p) {
    return !Connessioni::Dati().OpenRecordset(sql, p).Fine();
}

// The family's machine type condenses in a water plate ("WW", "PW").
bool CondensaInAcqua(const std::string& famiglia) {
    auto f = Connessioni::Dati().OpenRecordset("SELECT Tipo FROM Famiglie WHERE ID_Famiglia = ?", {famiglia});
    // An unknown family id gives false, so callers treat it as not condensing in water.
    if (f.Fine()) return false;
    const std::string tipo = f.Field("Tipo").AsText();
    return tipo == "WW" || tipo == "PW";
}

// Counts every returned row, so duplicates count unless the SQL uses DISTINCT.
size_t Conta(const std::string& sql, const Db::Params& p) {
    return Connessioni::Dati().OpenRecordset(sql, p).RecordCount();
}

// Reads the field of the current row as text. The ids are compared in this form with marker
// strings such as "a", "n" and "FASCIO".
std::string T(const Db::Recordset& rs, const char* campo) {
    return rs.Field(campo).AsText();
}

}  // namespace

// Walks every model in Macchine and checks that each id it refers to resolves in its own table.
// These are the family, the compressors with their data and curves, the plates with coefficients
// for the model's fluid, the remote condenser, the coils and the pumps.
TEST(SampleEngineeringData, EveryIdAModelPointsToExists) {
    Prova::CartellaTemporanea c;
    auto rs = Connessioni::Dati().OpenRecordset("SELECT * FROM Macchine");
    ASSERT_GT(rs.RecordCount(), 0u);
    for (; !rs.Fine(); rs.MoveNext()) {
        std::string m = T(rs, "Macchina");
        SCOPED_TRACE(m);
        std::string fluido = T(rs, "Fluido");
        // The family row must agree with the model on fluid and on PDC, not only on the id.
        EXPECT_TRUE(Esiste("SELECT * FROM Famiglie WHERE ID_Famiglia = ? AND Fluido = ? AND PDC = ?",
                           {rs.Field("ID_Famiglia"), fluido, rs.Field("PDC")}));
        // Water-cooled types condense in a plate, the others in a coil; the
        // close-control types have coils as evaporators, and no refrigerant
        // circuit when chilled-water.
        auto tipi = Connessioni::Dati().OpenRecordset("SELECT Tipo FROM Famiglie WHERE ID_Famiglia = ?",
                                                      {rs.Field("ID_Famiglia")});
        // A model whose family has no row stops the test here, before Tipo is read from an empty
        // recordset.
        ASSERT_FALSE(tipi.Fine());
        const std::string tipo = T(tipi, "Tipo");
        // WR has no compressors checked below. WA is treated as water-condensing on the next line
        // even though CondensaInAcqua only accepts WW and PW.
        const bool closeControl = tipo == "AA" || tipo == "WA" || tipo == "WR";
        const bool acqua = CondensaInAcqua(T(rs, "ID_Famiglia")) || tipo == "WA";
        // Four-circuit models add the third and fourth compressor and a second condenser coil.
        bool quattro = rs.Field("Circuiti").AsDouble() == 4;
        std::vector<std::string> compressori;
        if (tipo != "WR") compressori.push_back(T(rs, "Id_Compr1"));
        // "a" in Id_Compr2 marks a model with no second compressor type, so only Id_Compr1 is
        // checked.
        if (tipo != "WR" && T(rs, "Id_Compr2") != "a") compressori.push_back(T(rs, "Id_Compr2"));
        if (quattro) compressori.insert(compressori.end(), {T(rs, "Id_Compr3"), T(rs, "Id_Compr4")});
        for (const auto& id : compressori) {
            SCOPED_TRACE(id);
            EXPECT_TRUE(Esiste("SELECT * FROM Compressori WHERE ID_Compr = ?", {id}));
            // Each compressor needs exactly four data rows for points 1 to 4 and one row at point
            // 999. It also needs curves for all 16 pairs of point 1..4 and field 1..4.
            EXPECT_EQ(Conta("SELECT * FROM Dati_Compr WHERE ID_Compr = ? AND Punto BETWEEN 1 AND 4", {id}),
                      4u);
            EXPECT_EQ(Conta("SELECT * FROM Dati_Compr WHERE ID_Compr = ? AND Punto = 999", {id}), 1u);
            EXPECT_EQ(
                Conta("SELECT DISTINCT Punto, Campo FROM Curve_compr WHERE ID_Compr = ? AND Punto BETWEEN 1 "
                      "AND 4 AND Campo BETWEEN 1 AND 4",
                      {id}),
                16u);
        }
        std::vector<std::string> piastre;
        // Close-control types take no evaporator plates. The second evaporator plate is checked
        // only when Num_Evaporatori is above 1.
        if (!closeControl) piastre.push_back(T(rs, "Id_Evaporatore1"));
        if (!closeControl && rs.Field("Num_Evaporatori").AsDouble() > 1)
            piastre.push_back(T(rs, "Id_Evaporatore2"));
        if (acqua) piastre.push_back(T(rs, "Id_Condensatore"));
        // "n" in Id_Scambiatore2 means there is no second exchanger.
        if (T(rs, "Id_Scambiatore2") != "n") piastre.push_back(T(rs, "Id_Scambiatore2"));
        for (const auto& id : piastre) {
            // "FASCIO" names no plate record, so it is skipped here, the same way the dispatcher
            // test below skips it.
            if (id == "FASCIO") continue;
            EXPECT_TRUE(Esiste("SELECT * FROM Piastre WHERE ID_Pias = ?", {id})) << id;
            EXPECT_TRUE(Esiste("SELECT * FROM Coeff_piastre WHERE ID_Pias = ? AND Fluido = ?", {id, fluido}))
                << id;
        }
        // The remote-condenser families name a remote condenser, the others a coil.
        const std::string famiglia = T(rs, "ID_Famiglia");
        // Only these two family ids are taken as remote-condenser families, here and in the
        // dispatcher test.
        const bool remoto = famiglia == "QXDCL" || famiglia == "QXDCS";
        if (remoto) {
            EXPECT_TRUE(
                Esiste("SELECT * FROM Cond_Remoti WHERE ID_Cn_Rem = ?", {rs.Field("Id_Condensatore")}));
        }
        std::vector<std::string> batterie;
        // The condenser id is a coil only for units that are neither remote, water-condensing nor
        // WR. The four-circuit second condenser is a coil unless the family is remote.
        if (!remoto && !acqua && tipo != "WR") batterie.push_back(T(rs, "Id_Condensatore"));
        if (tipo == "AA" || tipo == "WA") batterie.push_back(T(rs, "Id_Evaporatore1"));
        if (quattro && !remoto) batterie.push_back(T(rs, "Id_Condensatore_02"));
        // A null FRC counts as none, which is why IsNull is checked before AsDouble.
        if (!rs.Field("FRC").IsNull() && rs.Field("FRC").AsDouble() != 0)
            batterie.push_back(T(rs, "ID_Condensatore_FRC"));
        for (const auto& id : batterie) {
            EXPECT_TRUE(Esiste("SELECT * FROM Batterie WHERE ID_Batt = ?", {id})) << id;
        }
        for (const char* p :
             {"Pompa_Bp_OR", "Pompa_Hp_OR", "Pompa_Bp_AND", "Pompa_Hp_AND", "Pompa_Bp_OR_Recupero",
              "Pompa_Bp_ACS_AND", "Pompa_Bp_OR_Sorgente", "Pompa_Hp_OR_Sorgente"}) {
            std::string id = T(rs, p);
            // "n" marks an unused pump slot.
            if (id != "n") {
                EXPECT_TRUE(Esiste("SELECT * FROM Pompe_Chiller WHERE Pompa = ?", {id})) << p << " " << id;
            }
        }
    }
    // Every variable-speed compressor has its two frequency polynomials.
    auto cp = Connessioni::Dati().OpenRecordset("SELECT ID_Compr FROM Compressori WHERE Frequenza <> 0");
    // At least one variable-speed compressor must exist. Each one needs the five distinct
    // positions 0 to 4 in both the Capacity group and the Input group.
    ASSERT_GT(cp.RecordCount(), 0u);
    for (; !cp.Fine(); cp.MoveNext())
        for (const char* g : {"Capacity", "Input"})
            EXPECT_EQ(
                Conta(
                    "SELECT DISTINCT Posizione FROM Compr_Coeff_scala WHERE ID_Compr = ? AND Gruppo = ? AND "
                    "Posizione BETWEEN 0 AND 4",
                    {cp.Field("ID_Compr"), g}),
                5u)
                << T(cp, "ID_Compr") << " " << g;
}

// Every sample family offers its modes and is linked to a limit record of
// its machine type, or of that type narrowed for the family ("AWI").
TEST(SampleEngineeringData, EveryFamilyHasItsModesAndLimits) {
    Prova::CartellaTemporanea c;
    auto& db = Connessioni::Dati();
    // DISTINCT on id and type means a family listed in several rows with the same type is checked
    // once.
    auto f = db.OpenRecordset("SELECT DISTINCT ID_Famiglia, Tipo FROM Famiglie");
    ASSERT_GT(f.RecordCount(), 0u);
    for (; !f.Fine(); f.MoveNext()) {
        const std::string id = T(f, "ID_Famiglia");
        SCOPED_TRACE(id);
        auto m = db.OpenRecordset("SELECT * FROM Famiglia_Modo WHERE ID_Famiglia = ?", {id});
        // Each family must have exactly one mode row. The check below also requires exactly one
        // limit record.
        ASSERT_EQ(m.RecordCount(), 1u);
        // Flags in this data are stored as -1 for true, in the same form as PDC and Visualizza
        // further down.
        EXPECT_EQ(m.Field("optModo(0)").AsLong(), -1);  // every sample family cools
        auto l = db.OpenRecordset("SELECT * FROM Limiti WHERE ID_Famiglia = ?", {id});
        ASSERT_EQ(l.RecordCount(), 1u);
        // rfind with position 0 tests for a prefix. For example, type "AW" with limit "AWI" gives
        // 0 and passes, while a limit starting with another type gives npos and fails.
        EXPECT_EQ(T(l, "IDTipoLimite").rfind(T(f, "Tipo"), 0), 0u) << T(l, "IDTipoLimite");
    }
}

TEST(SampleEngineeringData, EveryModelReadsCleanlyWithItsComponents) {
    Prova::CartellaTemporanea c;
    // A starting family is set before the loop. Inside it, LeggiMacchina runs before IdFamiglia is
    // switched to the model's own family, so each read sees the family of the previous model.
    SelezioneCorrente.IdFamiglia = "QXA";
    // The chillers and heat pumps; the close-control units have their own
    // readers (tests/test_close_control_dispatch.cpp).
    auto rs = Connessioni::Dati().OpenRecordset(
        "SELECT Macchina, ID_Famiglia FROM Macchine WHERE ID_Famiglia IN "
        "(SELECT ID_Famiglia FROM Famiglie WHERE Tipo NOT IN ('AA', 'WA', 'WR'))");
    for (; !rs.Fine(); rs.MoveNext()) {
        std::string m = T(rs, "Macchina");
        SCOPED_TRACE(m);
        SelezioneCorrente.ModelloCorrente = m;
        // LeggiMacchina fills the global DatiMacchina, which d aliases. The lambdas below take all
        // their ids from it.
        Mod_main::LeggiMacchina(m);
        const auto& d = DatiMacchina;
        // What the chiller and heat-pump dispatchers read for the model: no
        // plates for a shell-and-tube evaporator, the older plate reader for
        // the older plate data, a remote condenser for its families.
        SelezioneCorrente.IdFamiglia = T(rs, "ID_Famiglia");
        const bool remoto =
            SelezioneCorrente.IdFamiglia == "QXDCL" || SelezioneCorrente.IdFamiglia == "QXDCS";
        const bool acqua = CondensaInAcqua(SelezioneCorrente.IdFamiglia);
        auto piastra = [&](const std::string& id) {
            // Note "nuovo" marks the newer plate data, which is read by both the evaporator and
            // the condenser plate readers. Any other value goes to the older single reader.
            if (d.Note == "nuovo") {
                Mod_main::LeggiPiastreEvap(id);
                Mod_main::LeggiPiastreCond(id);
            } else {
                Mod_main::LeggiPiastre(id);
            }
        };
        auto coppia = [&](const std::string& ev, const std::string& cn, const std::string& c1,
                          const std::string& c2) {
            if (ev != "FASCIO") piastra(ev);
            if (d.Id_Scambiatore2 != "n") piastra(d.Id_Scambiatore2);
            // Exactly one condenser path is taken, in this order: remote, then water plate, then
            // coil. On the coil path the same id goes through both coil readers.
            if (remoto) {
                Mod_main::LeggiCondRemoto(cn);
            } else if (acqua) {
                piastra(cn);
            } else {
                Mod_main::LeggiBatteriaCondensatore(cn);
                Mod_main::LeggiBatteriaEvaporatore(cn);
            }
            Mod_main::LeggiCompressore1(c1);
            // The map points and the frequency are copied after the first compressor is read.
            // Because g is a reference to the shared global, it then shows what LeggiCompressore2
            // wrote, and the copies must still match it.
            if (c2 != "a") {
                // Both compressors of a model share one map and speed type.
                const auto& g = DatiCompressoreComuni;
                auto punti = g.PuntiTC.Data;
                auto puntiTE = g.PuntiTE.Data;
                int frequenza = g.Frequenza;
                Mod_main::LeggiCompressore2(c2);
                EXPECT_EQ(g.PuntiTC.Data, punti);
                EXPECT_EQ(g.PuntiTE.Data, puntiTE);
                EXPECT_EQ(g.Frequenza, frequenza);
            }
        };
        coppia(d.Id_Evaporatore1, d.Id_Condensatore, d.Id_Compr1, d.Id_Compr2);
        // The second pair uses the second evaporator, Id_Condensatore_02 and compressors 3 and 4.
        if (d.Circuiti == 4.0) coppia(d.Id_Evaporatore2, d.Id_Condensatore_02, d.Id_Compr3, d.Id_Compr4);
    }
    // After every model has been read, no message box and no error row may have been recorded.
    EXPECT_TRUE(Prova::Boxes().empty());
    EXPECT_TRUE(Prova::RigheErrori().empty());
}

TEST(SampleEngineeringData, TheAirCooledScrollFamily) {
    Prova::CartellaTemporanea c;
    auto& db = Connessioni::Dati();
    // Two rows: the cooling-only version QXA and the heat-pump version QXAH,
    // shown under the brand.
    auto f = db.OpenRecordset("SELECT * FROM Famiglie WHERE ID_Famiglia IN ('QXA', 'QXAH') ORDER BY PDC DESC");
    // PDC DESC puts QXA (PDC 0) before QXAH (PDC -1), which matches the loop order {0, -1}. The
    // MoveNext at the end of each pass moves to the second row.
    ASSERT_EQ(f.RecordCount(), 2u);
    for (int pdc : {0, -1}) {
        SCOPED_TRACE(pdc);
        EXPECT_EQ(T(f, "Fluido"), "R410A");
        EXPECT_EQ(T(f, "Tipo"), "AW");
        EXPECT_EQ(f.Field("PDC").AsLong(), pdc);
        EXPECT_EQ(f.Field("Quarneti").AsLong(), -1);
        EXPECT_EQ(f.Field("Visualizza").AsLong(), -1);
        EXPECT_EQ(f.Field("Cp_vite").AsLong(), 0);
        // No column of the family row may be null.
        for (const auto& col : f.Columns()) EXPECT_FALSE(f.Field(col).IsNull()) << col;
        // At least five models from about 20 to 150 kW, newer plates with four plates or more.
        auto m = db.OpenRecordset(
            "SELECT * FROM Macchine WHERE ID_Famiglia = ? AND PDC = ? ORDER BY Ordinale",
            {std::string(pdc ? "QXAH" : "QXA"), pdc});
        EXPECT_GE(m.RecordCount(), 5u);
        int dueTipi = 0, quattroCircuiti = 0;
        double primo = 0, ultimo = 0;
        for (; !m.Fine(); m.MoveNext()) {
            // For example, a Qwater_nom of 3440 gives 3440 * 5 / 860 = 20 kW, and 25800 gives 150
            // kW.
            double kw = m.Field("Qwater_nom").AsDouble() * 5 / 860;  // nominal flow at 12/7 degC
            // primo keeps the first nonzero capacity. If a model gives 0 kW, primo is taken from
            // the next model instead.
            if (primo == 0) primo = kw;
            ultimo = kw;
            EXPECT_EQ(T(m, "Note"), "nuovo");
            EXPECT_GE(m.Field("Num_Piastre1").AsDouble(), 4);
            if (T(m, "Id_Compr2") != "a") ++dueTipi;
            if (m.Field("Circuiti").AsDouble() == 4) {
                ++quattroCircuiti;
                EXPECT_NE(T(m, "Id_Compr2"), "a");
                EXPECT_EQ(m.Field("Num_Evaporatori").AsDouble(), 2);
                EXPECT_GE(m.Field("Num_Piastre2").AsDouble(), 4);
            }
        }
        EXPECT_EQ(dueTipi, 2);  // one on one circuit, the four-circuit model
        EXPECT_EQ(quattroCircuiti, 1);
        EXPECT_NEAR(primo, 20, 2);
        EXPECT_NEAR(ultimo, 150, 5);
        f.MoveNext();
    }
}

TEST(SampleEngineeringData, CompressorEnvelopesStayInsideTheRefrigerantTables) {
    Prova::CartellaTemporanea c;
    auto rs = Connessioni::Dati().OpenRecordset("SELECT * FROM Compressori");
    for (; !rs.Fine(); rs.MoveNext()) {
        SCOPED_TRACE(T(rs, "ID_Compr"));
        auto v = [&](const char* k) { return rs.Field(k).AsDouble(); };
        // The three evaporating points of the envelope must be strictly increasing.
        EXPECT_LT(v("Tev_1"), v("Tev_2"));
        EXPECT_LT(v("Tev_2"), v("Tev_3"));
        // The envelope encloses the solver ranges at its ends ...
        EXPECT_LE(v("Tev_1"), v("TE_Min"));
        EXPECT_GE(v("Tev_3"), v("TE_Max"));
        EXPECT_LE(v("Tc_1"), v("TC_Min"));
        EXPECT_GE(v("Tc_3"), v("TC_Max"));
        // ... and condensing stays below the last row of the tables (65 degC).
        EXPECT_LE(v("TC_Max"), 62);
        EXPECT_LE(v("Tc_3"), 62);
        EXPECT_GE(v("TE_Min"), -30);
    }
}

TEST(SampleEngineeringData, EngineStringsInEveryLanguage) {
    Prova::CartellaTemporanea c;
    auto& db = Connessioni::Dati();
    // Each of these ten string ids must appear exactly once in Lingue. Each must also have
    // non-empty text in every language column listed in Lingue::Elenco.
    const int numeri[] = {60, 98, 99, 248, 249, 274, 275, 276, 277, 900};
    for (int n : numeri) {
        auto rs = db.OpenRecordset("SELECT * FROM Lingue WHERE ID_Stringa = ?", {n});
        ASSERT_EQ(rs.RecordCount(), 1u) << n;
        for (const auto& lingua : Lingue::Elenco)
            EXPECT_FALSE(T(rs, lingua.colonna).empty()) << n << " " << lingua.colonna;
    }
    auto rs = db.OpenRecordset("SELECT * FROM Lingue WHERE ID_Stringa = 900");
    // String 900 is also checked word for word in Italian and English.
    EXPECT_EQ(T(rs, "ITALIANO"), "Calcolo non possibile");
    EXPECT_EQ(T(rs, "INGLESE"), "Calculation not possible");
}
