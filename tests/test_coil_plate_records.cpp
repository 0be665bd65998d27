// Coil and plate records: geometry codes by reader, fin/tube types, units,
// the shared fin thickness and channel section, the coefficient halves,
// missing records.
#include <gtest/gtest.h>

#include "common/CoeffPiastra.h"
#include "common/DatiBatteria.h"
#include "common/DatiBatteriaComuni.h"
#include "common/DatiMacchina.h"
#include "common/DatiPiastra.h"
#include "common/DatiPiastraComuni.h"
#include "common/SelezioneCorrente.h"
#include "data/coil_plate_records.h"
#include "probe/probe.h"
#include "tests/records_support.h"
#include "tests/support.h"

using Prova::Boxes;
using Prova::CopiaRiga;
using Prova::Istantanea;
using Prova::RigheErrori;

namespace {

// Picks which of the three coil readers a case drives; Leggi, Record and Nome all switch on it, so
// a new value must be added to all three.
enum Lettore { FC, CN, EV };

// Each Mod_main reader writes into its own global record, which Record then returns for the
// checks.
void Leggi(Lettore l, const std::string& id) {
    switch (l) {
        case FC:
            Mod_main::LeggiBatteriaFreecooling(id);
            break;
        case CN:
            Mod_main::LeggiBatteriaCondensatore(id);
            break;
        case EV:
            Mod_main::LeggiBatteriaEvaporatore(id);
            break;
    }
}

// The default branch covers EV, so any value other than FC or CN gets the evaporator record.
TDatiBatteria& Record(Lettore l) {
    switch (l) {
        case FC:
            return BatteriaFreecooling;
        case CN:
            return BatteriaCondensatore;
        default:
            return BatteriaEvaporatore;
    }
}

// Used only to label SCOPED_TRACE output.
const char* Nome(Lettore l) {
    return l == FC ? "free-cooling" : l == CN ? "condenser" : "evaporator";
}

}  // namespace

// Both fields are set to 99 before each read, so a -1 case shows that the reader left the field as
// it was rather than writing a value.
TEST(CoilRecord, GeometryCodeAndFinTypeByReader) {
    struct Caso {
        const char* geometria;
        const char* alettaTubo;
        Lettore lettore;
        int codice;  // -1: left as it was (99)
        int tipo;    // -1: left as it was (99)
    };
    // The same geometry text can give different codes by reader: "30(12)26" with "L" gives 9 for
    // free cooling but 11 for the condenser and the evaporator.
    const Caso casi[] = {
        // The geometry overrides the letter in the evaporator reader only.
        {"25(10)22", "Al-Cu R", EV, 2, 1},
        {"25(10)22", "Al-Cu R", CN, 2, 2},
        {"25(10)22", "Al-Cu R", FC, 2, 2},
        {"25(10)22", "Al-Cu L", CN, 2, 1},
        {"25x25", "Al-Cu X", CN, 1, -1},
        // The same text, three codes.
        {"30(12)26", "L", FC, 9, 1},
        {"30(12)26", "L", CN, 11, 1},
        {"30(12)26", "L", EV, 11, 1},
        {"30(10_L)26", "R", CN, 9, 2},
        {"30(10_R)26", "R", EV, 10, 2},
        {"30(10_L)26", "R", FC, -1, 2},
        {"42x36", "R", FC, 10, 2},
        {"42x36", "R", CN, -1, 2},
        {"25x21", "L", FC, -1, 1},
        {"25x21", "L", EV, 3, 1},
        {"25(8)22", "R", EV, 7, 2},
        {"30(10)26", "R", FC, 8, 2},
        // "30x26" imposes its type: 3 as a water or condenser coil, 1 as an evaporator.
        {"30x26", "L", CN, 5, 3},
        {"30x26", "R", FC, 5, 3},
        {"30x26", "R", EV, 5, 1},
        // The evaporator's smooth-tube text "T": code 3 and type 1 whatever the geometry.
        {"30x26", "T", EV, 3, 1},
        {"30(12)26", "T", EV, 3, 1},
        {"30x26", "T", CN, 5, 3},
        {"30(12)26", "ST", EV, 11, -1},
        {"30(12)26", "LT", EV, 11, -1},
        // Compared exactly.
        {"25X25", "r", CN, -1, -1},
        {"25(10)22 ", "R", EV, -1, 2},
    };
    // One scope serves every case, so each case copies its row under its own id and earlier rows
    // never collide with later ones.
    Prova::CartellaTemporanea c;
    int n = 0;
    for (const auto& k : casi) {
        // The ids are numbered from 1 per case, PROVA-1, PROVA-2 and so on, so each read finds
        // only that case's row.
        std::string id = "PROVA-" + std::to_string(++n);
        SCOPED_TRACE(std::string(Nome(k.lettore)) + " " + k.geometria + " " + k.alettaTubo);
        // Every column not overridden here comes from CND-20, so only geometry and fin/tube text
        // differ between cases.
        CopiaRiga("Batterie", "ID_Batt", "CND-20",
                  {{"ID_Batt", id}, {"Geometria", k.geometria}, {"Aletta_Tubo", k.alettaTubo}});
        auto& r = Record(k.lettore);
        r.CodiceGeometria = 99;
        r.TipoAletta = 99;
        Leggi(k.lettore, id);
        // Compared as doubles; a -1 entry expects the 99 sentinel.
        EXPECT_EQ(double(r.CodiceGeometria), k.codice < 0 ? 99.0 : k.codice);
        EXPECT_EQ(double(r.TipoAletta), k.tipo < 0 ? 99.0 : k.tipo);
    }
    // No case raises a message box, not even the unmatched texts such as "25X25".
    EXPECT_TRUE(Boxes().empty());
}

// The row differs from CND-20 only in its 0.35 mm tube wall, so both diameters derived from it can
// be checked.
TEST(CoilRecord, LengthsInMetresAndTubeDiameters) {
    Prova::CartellaTemporanea c;
    CopiaRiga("Batterie", "ID_Batt", "CND-20", {{"ID_Batt", "T-035"}, {"Spess_tubo", 0.35}});
    for (Lettore l : {FC, CN, EV}) {
        SCOPED_TRACE(Nome(l));
        auto& r = Record(l);
        // Altezza, DiamEsterno and DiamInterno are preset to 5, 6 and 7 to show which reader
        // leaves which of them unwritten.
        r.Altezza = 5;
        r.DiamEsterno = 6;
        r.DiamInterno = 7;
        Leggi(l, "T-035");
        EXPECT_FLOAT_EQ(r.Diam_Tubo.Value(), 0.00952f);
        EXPECT_FLOAT_EQ(r.Lunghezza.Value(), 1.3f);
        EXPECT_FLOAT_EQ(r.Altezza.Value(), l == FC ? 5.0f : 0.9f);  // not read for free cooling
        EXPECT_EQ(double(r.Ranghi), 3.0);
        EXPECT_EQ(double(r.Tubi_Rango), 36.0);
        EXPECT_EQ(double(r.Circuiti), 6.0);
        EXPECT_FLOAT_EQ(r.PassoTubi.Value(), 0.025f);
        EXPECT_FLOAT_EQ(r.PassoRanghi.Value(), 0.022f);
        EXPECT_FLOAT_EQ(r.Passo_Aletta.Value(), 0.0021f);
        // Condenser and free-cooling readers derive the outer diameter as 0.00952 + 2 × 0.00035 =
        // 0.01022 m; the evaporator reader leaves it alone.
        EXPECT_FLOAT_EQ(r.DiamEsterno.Value(), l == EV ? 6.0f : 0.01022f);
        // Only the evaporator reader derives the inner diameter, 0.00952 − 2 × 0.00035 = 0.00882
        // m.
        EXPECT_FLOAT_EQ(r.DiamInterno.Value(), l == EV ? 0.00882f : 7.0f);
        EXPECT_FLOAT_EQ(DatiBatteriaComuni.Spess_Aletta.Value(), 0.00011f);
    }
}

// Spess_Aletta is shared by all coils, so its value depends on read order: 0.12 mm after EV-012,
// then 0.11 mm once CND-50 is read.
TEST(CoilRecord, TheLastCoilReadSetsTheSharedFinThickness) {
    Prova::CartellaTemporanea c;
    CopiaRiga("Batterie", "ID_Batt", "CND-20", {{"ID_Batt", "EV-012"}, {"Spess_Aletta", 0.12}});
    Mod_main::LeggiBatteriaEvaporatore("EV-012");
    EXPECT_FLOAT_EQ(DatiBatteriaComuni.Spess_Aletta.Value(), 0.00012f);
    Mod_main::LeggiBatteriaCondensatore("CND-50");
    EXPECT_FLOAT_EQ(DatiBatteriaComuni.Spess_Aletta.Value(), 0.00011f);
}

// For each reader, an id with no row must leave both the record and the shared coil data
// unchanged, and must report exactly once.
TEST(CoilRecord, MissingCoilIsReportedAndChangesNothing) {
    for (Lettore l : {FC, CN, EV}) {
        SCOPED_TRACE(Nome(l));
        Prova::CartellaTemporanea c;
        SelezioneCorrente.ModelloCorrente = "QXA 80";
        Leggi(l, "CND-40");
        // The snapshot is taken after a good read, so the comparison shows whether the failed read
        // wrote anything.
        auto prima = Istantanea(Record(l)) + Istantanea(DatiBatteriaComuni);
        Leggi(l, "CND-4'0");
        EXPECT_EQ(Istantanea(Record(l)) + Istantanea(DatiBatteriaComuni), prima);
        auto b = Boxes();
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].testo, "Errore lettura batteria CND-4'0");  // the literal ends with a blank
        auto r = RigheErrori();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].codice, "006");
        EXPECT_EQ(r[0].modello, "QXA 80");
        // The error row names the reader that failed, so each reader must log under its own name.
        EXPECT_EQ(r[0].funzione, l == FC   ? "LeggiBatteriaFreecooling"
                                 : l == CN ? "LeggiBatteriaCondensatore"
                                           : "LeggiBatteriaEvaporatore");
    }
}

// LeggiPiastre fills Piastra, the shared condenser section and both coefficient halves from one
// id; Fluido is set first because the coefficients are looked up per refrigerant.
TEST(PlateRecord, OlderRecordTakesEverything) {
    Prova::CartellaTemporanea c;
    DatiMacchina.Fluido = "R410A";
    Mod_main::LeggiPiastre("PXD-30");
    EXPECT_FLOAT_EQ(Piastra.Area_can.Value(), 0.000238f);
    EXPECT_FLOAT_EQ(DatiPiastraComuni.Area_can_cn.Value(), 0.000238f);
    EXPECT_FLOAT_EQ(Piastra.Area_Pias.Value(), 0.055f);
    EXPECT_FLOAT_EQ(Piastra.Larghezza.Value(), 0.004f);
    const auto& k = CoeffPiastra;
    EXPECT_DOUBLE_EQ(k.Coeff_C, 0.25);  // the evaporator set in double precision
    EXPECT_DOUBLE_EQ(k.Coeff_m, 0.7);
    EXPECT_DOUBLE_EQ(k.Coeff_n, 0.4);
    EXPECT_DOUBLE_EQ(k.Coeff_A, 130000);
    EXPECT_DOUBLE_EQ(k.Coeff_B, 1500);
    EXPECT_FLOAT_EQ(k.Coeff_mcn.Value(), 0.7f);
    EXPECT_FLOAT_EQ(k.Coeff_Acn.Value(), 110000);
    EXPECT_FLOAT_EQ(k.Coeff_Bcn.Value(), 1800);
    EXPECT_FLOAT_EQ(k.Coeff_K.Value(), 2.5f);
    EXPECT_FLOAT_EQ(k.Coeff_p.Value(), -0.2f);
    // A second call (condenser plate) leaves that plate in both halves.
    Mod_main::LeggiPiastre("PXD-60");
    // PXD-60 replaces the geometry and both the evaporator Coeff_A and the condenser Coeff_Acn.
    EXPECT_FLOAT_EQ(Piastra.Area_Pias.Value(), 0.115f);
    EXPECT_DOUBLE_EQ(k.Coeff_A, 65000);
    EXPECT_FLOAT_EQ(k.Coeff_Acn.Value(), 55000);
}

// LeggiPiastreEvap and LeggiPiastreCond each write their own plate record and their own
// coefficient half, while Coeff_K goes to whichever reader ran last.
TEST(PlateRecord, NewerRecordsEachTakeTheirHalf) {
    Prova::CartellaTemporanea c;
    DatiMacchina.Fluido = "R410A";
    // PXD-61 gets distinct sections, 0.0006 and 0.0007, so the test can tell which column the
    // condenser reader takes.
    CopiaRiga("Piastre", "ID_Pias", "PXD-60",
              {{"ID_Pias", "PXD-61"}, {"Area_can", 0.0006}, {"Area_can_cn", 0.0007}});
    CopiaRiga("Coeff_piastre", "ID_Pias", "PXD-60",
              {{"ID_Pias", "PXD-61"}, {"Coeff_A", 61000}, {"Coeff_Acn", 51000}, {"Coeff_K", 3.0}});
    // Set to 1 to prove that the newer readers never write the older Piastra record.
    Piastra.Area_can = 1;
    Mod_main::LeggiPiastreEvap("PXD-30");
    Mod_main::LeggiPiastreCond("PXD-61");
    EXPECT_FLOAT_EQ(PiastraEvapNuova.Area_can.Value(), 0.000238f);
    EXPECT_FLOAT_EQ(PiastraEvapNuova.Area_Pias.Value(), 0.055f);
    EXPECT_FLOAT_EQ(PiastraCondNuova.Area_Pias.Value(), 0.115f);
    EXPECT_FLOAT_EQ(PiastraCondNuova.Larghezza.Value(), 0.0044f);
    EXPECT_FLOAT_EQ(DatiPiastraComuni.Area_can_cn.Value(), 0.0007f);  // the condenser's section
    EXPECT_EQ(double(PiastraCondNuova.Area_can), 0.0);                // never read for the condenser
    EXPECT_EQ(double(Piastra.Area_can), 1.0);                         // the older record untouched
    EXPECT_DOUBLE_EQ(CoeffPiastra.Coeff_A, 130000);                   // evaporator half: PXD-30
    EXPECT_FLOAT_EQ(CoeffPiastra.Coeff_Acn.Value(), 51000);           // condenser half: PXD-61
    EXPECT_FLOAT_EQ(CoeffPiastra.Coeff_K.Value(), 3.0f);              // the last reader's
    // The evaporator reader leaves the condenser half and the shared section.
    Mod_main::LeggiPiastreEvap("PXD-60");
    EXPECT_FLOAT_EQ(CoeffPiastra.Coeff_Acn.Value(), 51000);
    EXPECT_FLOAT_EQ(DatiPiastraComuni.Area_can_cn.Value(), 0.0007f);
    EXPECT_FLOAT_EQ(CoeffPiastra.Coeff_K.Value(), 2.5f);
}

TEST(PlateRecord, MissingPlateOrCoefficients) {
    struct Caso {
        void (*lettore)(const std::string&);
        const char* funzione;
    };
    // All three plate readers must behave alike when a plate or its coefficients are missing.
    for (const Caso& k : {Caso{&Mod_main::LeggiPiastre, "LeggiPiastre"},
                          Caso{&Mod_main::LeggiPiastreEvap, "LeggiPiastreEvap"},
                          Caso{&Mod_main::LeggiPiastreCond, "LeggiPiastreCond"}}) {
        SCOPED_TRACE(k.funzione);
        Prova::CartellaTemporanea c;
        SelezioneCorrente.ModelloCorrente = "QXA 35";
        DatiMacchina.Fluido = "R410A";
        // A good read first, so later failures can be compared against a known state.
        k.lettore("PXD-30");
        auto tutto = [] {
            return Istantanea(Piastra) + Istantanea(PiastraEvapNuova) + Istantanea(PiastraCondNuova) +
                   Istantanea(DatiPiastraComuni) + Istantanea(CoeffPiastra);
        };
        auto prima = tutto();
        // No plate: nothing changes.
        k.lettore("PXD-3'0");
        EXPECT_EQ(tutto(), prima);
        auto b = Boxes();
        ASSERT_EQ(b.size(), 1u);
        // The message joins text and id with no separator.
        EXPECT_EQ(b[0].testo, "Errore lettura piastrePXD-3'0");
        // A plate without coefficients for the refrigerant: the new geometry
        // with the previous plate's coefficients.
        auto coeff = Istantanea(CoeffPiastra);
        // PXD-60 has no coefficient row for R407C, so its geometry is read while CoeffPiastra
        // keeps PXD-30's values.
        DatiMacchina.Fluido = "R407C";
        k.lettore("PXD-60");
        EXPECT_EQ(Istantanea(CoeffPiastra), coeff);
        EXPECT_NE(tutto(), prima);
        b = Boxes();
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].testo, "Errore lettura parametri piastrePXD-60");
        // One row per cause of the model under the procedure and code.
        auto r = RigheErrori();
        // One row for each of the two failures, in the order they happened.
        ASSERT_EQ(r.size(), 2u);
        for (const auto& riga : r) {
            EXPECT_EQ(riga.funzione, k.funzione);
            EXPECT_EQ(riga.codice, "006");
        }
        EXPECT_NE(r[0].descrizione.find("Errore lettura piastrePXD-3'0"), std::string::npos);
        EXPECT_NE(r[1].descrizione.find("Errore lettura parametri piastrePXD-60"), std::string::npos);
    }
}

TEST(CoilAndPlateRecords, ThroughTheProbe) {
    Prova::CartellaTemporanea c;
    Sonda::Sonda s;
    // Probe commands paired with their replies; get prints single-precision values to about nine
    // digits, so 0.00892 reads back as 0.00891999993.
    Prova::Esegui(s, {
                         {"call Mod_main.LeggiBatteriaEvaporatore \"CND-55\"", "ok"},
                         {"get BatteriaEvaporatore.DiamInterno", "0.00891999993"},
                         {"get BatteriaEvaporatore.TipoAletta", "1"},
                         {"get BatteriaEvaporatore.Lunghezza", "2.79999995"},
                         {"set DatiMacchina.Fluido R410A", "ok"},
                         {"call Mod_main.LeggiPiastreCond \"PXD-60\"", "ok"},
                         {"get DatiPiastraComuni.Area_can_cn", "0.000534999999"},
                         {"get CoeffPiastra.Coeff_Acn", "55000"},
                     });
}
