/*
 * Reads coil rows of Batterie and plate rows of Piastre and Coeff_piastre into the shared global
 * records. LeggiBatteria seeks one row by id, fills the chosen coil record and derives the tube
 * pitches and fin type from the row's texts. It then maps the whole Geometria text to a code
 * through the table for that coil. LeggiPiastra makes two keyed reads: the plate row, then the
 * coefficient row. A missing row is reported through RecordMancante and ends the read, so fields
 * not yet reached keep their old values.
 */
#include "data/coil_plate_records.h"

#include "common/number_format.h"

#include <map>

#include "common/CoeffPiastra.h"
#include "common/DatiBatteria.h"
#include "common/DatiBatteriaComuni.h"
#include "common/DatiMacchina.h"
#include "common/DatiPiastra.h"
#include "common/DatiPiastraComuni.h"
#include "data/letture.h"

namespace Mod_main {

using namespace Letture;

namespace {

// Chooses both which fields a coil read fills and which geometry table applies.
enum class Bobina { Freecooling, Condensatore, Evaporatore };

// Geometry code of each reader by the whole Geometria text, and the fin/tube
// type that the geometry imposes (0 = none).
struct Codice {
    int codice;
    // Overrides the fin type from the Aletta_Tubo letter only when nonzero.
    int tipoAletta;
};

// The tables are built once, on the first call. For example, "30x26" gives code 5 with fin type 3
// for free-cooling and condenser coils, but fin type 1 for the evaporator.
const std::map<std::string, Codice>& TabellaGeometrie(Bobina b) {
    static const std::map<std::string, Codice> freecooling = {
        {"25x25", {1, 0}},    {"25(10)22", {2, 0}}, {"30x26", {5, 3}},  {"25(8)22", {7, 0}},
        {"30(10)26", {8, 0}}, {"30(12)26", {9, 0}}, {"42x36", {10, 0}},
    };
    static const std::map<std::string, Codice> condensatore = {
        {"25x25", {1, 0}},      {"25(10)22", {2, 0}},    {"25x21", {3, 0}},
        {"30x26", {5, 3}},      {"25(8)22", {7, 0}},     {"30(10)26", {8, 0}},
        {"30(10_L)26", {9, 0}}, {"30(10_R)26", {10, 0}}, {"30(12)26", {11, 0}},
    };
    static const std::map<std::string, Codice> evaporatore = {
        {"25x25", {1, 0}},      {"25(10)22", {2, 1}},    {"25x21", {3, 0}},
        {"30x26", {5, 1}},      {"25(8)22", {7, 0}},     {"30(10)26", {8, 0}},
        {"30(10_L)26", {9, 0}}, {"30(10_R)26", {10, 0}}, {"30(12)26", {11, 0}},
    };
    switch (b) {
        case Bobina::Freecooling:
            return freecooling;
        case Bobina::Condensatore:
            return condensatore;
        default:
            return evaporatore;
    }
}

// A text no longer than n comes back whole, so Destra("22", 5) is "22".
std::string Destra(const std::string& s, size_t n) {
    return s.size() <= n ? s : s.substr(s.size() - n);
}
std::string Sinistra(const std::string& s, size_t n) {
    return s.substr(0, n);
}

void LeggiBatteria(TDatiBatteria& r, const std::string& id, Bobina b, const char* procedura) {
    Db::Table t = ApriTabella("Batterie", "ID_Batt");
    t.Seek(id);
    if (t.NoMatch()) {
        RecordMancante(procedura, "Errore lettura batteria " + id);
        return;
    }
    // The outer diameter is kept so the inner or outer bore can be derived from it once the wall
    // is read.
    double diam = ADouble(t.Field("Diam_Tubo")) / 1000;
    r.Diam_Tubo = diam;
    r.Lunghezza = ADouble(t.Field("Lunghezza")) / 1000;
    // The free-cooling record's Altezza is not touched.
    if (b != Bobina::Freecooling) r.Altezza = ADouble(t.Field("Altezza")) / 1000;
    r.Ranghi = ASingle(t.Field("Ranghi"));
    r.Tubi_Rango = ASingle(t.Field("Tubi_Rango"));
    r.Circuiti = ASingle(t.Field("Circuiti"));
    std::string geometria = ATesto(t.Field("Geometria"));
    // The pitches come from the first and last two characters of Geometria: "25(10)22" gives 25
    // and 22 mm, stored as 0.025 and 0.022 m.
    r.PassoTubi = FormatoNumeri::Val(Sinistra(geometria, 2)) / 1000;
    r.PassoRanghi = FormatoNumeri::Val(Destra(geometria, 2)) / 1000;
    double parete = ADouble(t.Field("Spess_tubo")) / 1000;
    // For example, a 9.52 mm tube with a 0.35 mm wall gives an evaporator bore of 8.82 mm; the
    // other coils store 10.22 mm as the outer size.
    if (b == Bobina::Evaporatore)
        r.DiamInterno = diam - 2 * parete;
    else
        r.DiamEsterno = diam + 2 * parete;
    r.Passo_Aletta = ADouble(t.Field("Passo_Aletta")) / 1000;
    // This is one shared field, so the last coil read sets the fin thickness for all three
    // records.
    DatiBatteriaComuni.Spess_Aletta = ADouble(t.Field("Spess_Aletta")) / 1000;
    std::string aletta = ATesto(t.Field("Aletta_Tubo"));
    // Only a final L or R sets the fin type; any other letter leaves the previous value.
    std::string ultima = Destra(aletta, 1);
    if (ultima == "L")
        r.TipoAletta = 1;
    else if (ultima == "R")
        r.TipoAletta = 2;
    // The evaporator reader takes the one-letter text "T" as the smooth tube
    // of code 3, whatever the geometry says.
    if (b == Bobina::Evaporatore && Destra(aletta, 2) == "T") {
        r.CodiceGeometria = 3;
        r.TipoAletta = 1;
        return;
    }
    const auto& tabella = TabellaGeometrie(b);
    auto it = tabella.find(geometria);
    if (it == tabella.end()) return;  // an unknown geometry leaves the code as it was
    r.CodiceGeometria = it->second.codice;
    // A nonzero fin type from the geometry table wins over the letter read above.
    if (it->second.tipoAletta != 0) r.TipoAletta = it->second.tipoAletta;
}

enum class Piastre { Vecchia, Evaporatore, Condensatore };

void LeggiPiastra(const std::string& id, Piastre quale, const char* procedura) {
    {
        // The inner block ends this table's lifetime before Coeff_piastre is opened below.
        Db::Table t = ApriTabella("Piastre", "ID_Pias");
        t.Seek(id);
        if (t.NoMatch()) {
            RecordMancante(procedura, "Errore lettura piastre" + id);
            return;
        }
        switch (quale) {
            case Piastre::Vecchia:
                // The older record also fills the condenser channel section Area_can_cn, which is
                // shared with the condenser reader.
                Piastra.Area_can = ASingle(t.Field("Area_can"));
                DatiPiastraComuni.Area_can_cn = ASingle(t.Field("Area_can_cn"));
                Piastra.Area_Pias = ASingle(t.Field("Area_Pias"));
                Piastra.Larghezza = ASingle(t.Field("Larghezza"));
                break;
            case Piastre::Evaporatore:
                PiastraEvapNuova.Area_can = ASingle(t.Field("Area_can"));
                PiastraEvapNuova.Area_Pias = ASingle(t.Field("Area_Pias"));
                PiastraEvapNuova.Larghezza = ASingle(t.Field("Larghezza"));
                break;
            case Piastre::Condensatore:
                DatiPiastraComuni.Area_can_cn = ASingle(t.Field("Area_can_cn"));
                PiastraCondNuova.Area_Pias = ASingle(t.Field("Area_Pias"));
                PiastraCondNuova.Larghezza = ASingle(t.Field("Larghezza"));
                break;
        }
    }
    Db::Table t = ApriTabella("Coeff_piastre", "Indice");
    // The coefficients are keyed by both plate id and refrigerant, so the same plate can match a
    // different row for each fluid.
    t.Seek(id, DatiMacchina.Fluido);
    if (t.NoMatch()) {
        RecordMancante(procedura, "Errore lettura parametri piastre" + id);
        return;
    }
    auto& c = CoeffPiastra;
    // The older record reads both coefficient halves, each newer record reads only its own half,
    // and K and p are always read.
    if (quale != Piastre::Condensatore) {
        c.Coeff_C = ADouble(t.Field("Coeff_C"));
        c.Coeff_m = ADouble(t.Field("Coeff_m"));
        c.Coeff_n = ADouble(t.Field("Coeff_n"));
        c.Coeff_A = ADouble(t.Field("Coeff_A"));
        c.Coeff_B = ADouble(t.Field("Coeff_B"));
    }
    if (quale != Piastre::Evaporatore) {
        c.Coeff_Ccn = ASingle(t.Field("Coeff_Ccn"));
        c.Coeff_mcn = ASingle(t.Field("Coeff_mcn"));
        c.Coeff_ncn = ASingle(t.Field("Coeff_ncn"));
        c.Coeff_Acn = ASingle(t.Field("Coeff_Acn"));
        c.Coeff_Bcn = ASingle(t.Field("Coeff_Bcn"));
    }
    c.Coeff_K = ASingle(t.Field("Coeff_K"));
    c.Coeff_p = ASingle(t.Field("Coeff_p"));
}

}  // namespace

// Each public reader only picks the record, the variant and the procedure name that a missing-row
// report carries.
void LeggiBatteriaFreecooling(const std::string& IdBatt) {
    LeggiBatteria(BatteriaFreecooling, IdBatt, Bobina::Freecooling, "LeggiBatteriaFreecooling");
}

void LeggiBatteriaCondensatore(const std::string& IdBatt) {
    LeggiBatteria(BatteriaCondensatore, IdBatt, Bobina::Condensatore, "LeggiBatteriaCondensatore");
}

void LeggiBatteriaEvaporatore(const std::string& IdBatt) {
    LeggiBatteria(BatteriaEvaporatore, IdBatt, Bobina::Evaporatore, "LeggiBatteriaEvaporatore");
}

void LeggiPiastre(const std::string& IdPias) {
    LeggiPiastra(IdPias, Piastre::Vecchia, "LeggiPiastre");
}

void LeggiPiastreEvap(const std::string& IdPias) {
    LeggiPiastra(IdPias, Piastre::Evaporatore, "LeggiPiastreEvap");
}

void LeggiPiastreCond(const std::string& IdPias) {
    LeggiPiastra(IdPias, Piastre::Condensatore, "LeggiPiastreCond");
}

}  // namespace Mod_main
