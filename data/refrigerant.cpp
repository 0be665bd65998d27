#include "data/refrigerant.h"

#include <array>
#include <cmath>
#include <string>

#include "common/StatoRefrigerante.h"
#include "common/TabelleRefrigerante.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "data/error_log.h"

namespace Mod_main {

namespace {

constexpr const char* kProcedura = "CaricaTabelleRefrigerante";

// Columns of the two tables in the order of the in-memory column numbers.
constexpr std::array<const char*, 16> kColonneB = {
    "Pressure",   "Temp_L",      "Temp_V",      "Density_L",    "Density_V",    "Enthalpy_L",
    "Enthalpy_V", "Entropy_L",   "Entropy_V",   "Cp_L",         "Cp_V",         "Viscosity_L",
    "Viscosity_V", "Therm_Cond_L", "Therm_Cond_V", "Surf_Tension"};
constexpr std::array<const char*, 8> kColonneS = {"Temp",    "Pressure", "Density",   "Enthalpy",
                                                  "Entropy", "CP",       "Viscosity", "Therm_Cond"};

// Copies the rows of one table into the array, rows from 1, yielding to the
// windows after every record. Returns the rows loaded, or 0 after logging a
// table that cannot be loaded (no rows, too many rows, a value that is not a
// number).
template <class Tabella, size_t N>
int CaricaTabella(const char* sql, const char* nomeTabella, const std::array<const char*, N>& colonne, int maxRighe,
                  const std::string& fluido, Tabella& dest) {
    Db::Recordset rs = Connessioni::Dati().OpenRecordset(sql, {fluido});
    const std::string tabella = nomeTabella;
    if (rs.RecordCount() == 0) {
        ErroreCalcolo(kProcedura, tabella + ": no rows for " + fluido);
        return 0;
    }
    if (rs.RecordCount() > static_cast<size_t>(maxRighe)) {
        ErroreCalcolo(kProcedura, tabella + ": " + std::to_string(rs.RecordCount()) + " rows for " + fluido +
                                      ", at most " + std::to_string(maxRighe));
        return 0;
    }
    int r = 0;
    for (rs.MoveFirst(); !rs.Fine();) {
        ++r;
        for (size_t c = 1; c <= N; ++c) {
            const Variant& v = rs.Field(colonne[c - 1]);
            if (v.IsNull()) {
                ErroreCalcolo(kProcedura, tabella + ": " + fluido + " row " + std::to_string(r) + " " +
                                              colonne[c - 1] + " Null");
                return 0;
            }
            try {
                dest(r, static_cast<int>(c)) = Single(v.AsDouble());
            } catch (const Rt::Error& e) {
                ErroreCalcolo(kProcedura, tabella + ": " + fluido + " row " + std::to_string(r) + " " +
                                              colonne[c - 1] + " " + std::to_string(e.Number) + " " + e.Description);
                return 0;
            }
        }
        rs.MoveNext();
        Ui::Finestre().DoEvents();
    }
    return r;
}

// The members of the saturated state by column code (index 0 unused).
std::array<Single*, 17> MembriSaturi() {
    auto& s = StatoRefrigerante;
    return {nullptr,  &s.P_sat,  &s.T_liq,  &s.T_vap,  &s.Rho_liq, &s.Rho_vap, &s.H_liq, &s.H_vap, &s.S_liq,
            &s.S_vap, &s.Cp_liq, &s.Cp_vap, &s.Mu_liq, &s.Mu_vap,  &s.K_liq,   &s.K_vap, &s.Sigma};
}

// The members of the superheated state by TabPropS column (index 0 unused).
std::array<Single*, 9> MembriSurriscaldati() {
    auto& s = StatoRefrigerante;
    return {nullptr, &s.T_surr, &s.P_surr, &s.Rho_surr, &s.H_surr, &s.S_surr, &s.Cp_surr, &s.Mu_surr, &s.K_surr};
}

// A whole number from lo to hi, or 0.
int Codice(double v, int lo, int hi) {
    if (v == std::trunc(v) && v >= lo && v <= hi) return static_cast<int>(v);
    return 0;
}

void LookupSaturo(double colonna) {
    auto& t = TabelleRefrigerante;
    auto membri = MembriSaturi();
    // A code outside 1..16 searches for 0 in column 0, which brackets nothing.
    const int c = Codice(colonna, 1, 16);
    const double x = c > 0 ? double(*membri[c]) : 0.0;
    int i0 = 0;
    double f = 0.0;
    // Every pair is examined: the last bracket in table order wins.
    for (int i = 1; i <= t.NumRighePropB - 1; ++i) {
        const double a = t.TabPropB(i, c), b = t.TabPropB(i + 1, c);
        if (a <= x && x < b) {
            i0 = i;
            f = Rt::Div(x - a, b - a);
        }
    }
    for (int k = 1; k <= 16; ++k) {
        const double a = t.TabPropB(i0, k), b = t.TabPropB(i0 + 1, k);
        *membri[k] = a + (b - a) * f;
    }
    StatoRefrigerante.Glide = StatoRefrigerante.T_vap - StatoRefrigerante.T_liq;
}

void LookupSurriscaldato(double ingresso) {
    auto& t = TabelleRefrigerante;
    auto& s = StatoRefrigerante;
    double x = 0.0, y = 0.0;
    int c = 0;
    switch (Codice(ingresso, 1, 3)) {
        case 1: x = s.T_surr, c = 1, y = s.P_surr; break;
        case 2: x = s.H_surr, c = 4, y = s.P_surr; break;
        case 3: x = s.S_surr, c = 5, y = s.P_surr; break;
        default: break;  // column 0 brackets nothing
    }
    // Stage 1: one point per isobar that brackets x, interpolated on all
    // columns. A table of 1000 rows cannot give more than 500 such points
    // (two bracketing pairs are always separated by a fall of the column).
    constexpr int kMaxPunti = MaxRighePropS / 2;
    static std::array<std::array<double, 9>, kMaxPunti + 1> punti;
    punti[0] = {};
    int n = 0;
    for (int i = 1; i <= t.NumRighePropS - 1; ++i) {
        const double a = t.TabPropS(i, c), b = t.TabPropS(i + 1, c);
        if (a <= x && x < b) {
            const double f = Rt::Div(x - a, b - a);
            if (n == kMaxPunti) Rt::Raise(Rt::ErrSubscript);
            ++n;
            for (int k = 1; k <= 8; ++k) {
                const double u = t.TabPropS(i, k), v = t.TabPropS(i + 1, k);
                punti[n][k] = u + (v - u) * f;
            }
        }
    }
    // Stage 2: along the pressure of the collected points; the last bracket wins.
    int j0 = 0;
    double g = 0.0;
    for (int j = 1; j <= n - 1; ++j) {
        const double a = punti[j][2], b = punti[j + 1][2];
        if (a <= y && y < b) {
            j0 = j;
            g = Rt::Div(y - a, b - a);
        }
    }
    auto membri = MembriSurriscaldati();
    for (int k = 1; k <= 8; ++k) {
        if (j0 == 0) {
            *membri[k] = 0.0;
        } else {
            const double a = punti[j0][k], b = punti[j0 + 1][k];
            *membri[k] = a + (b - a) * g;
        }
    }
}

}  // namespace

void CaricaTabelleRefrigerante(const Variant& Fluido) {
    const std::string nome = Fluido.AsText();
    auto& t = TabelleRefrigerante;
    t.NumRighePropB = CaricaTabella(
        "SELECT * FROM prop_b WHERE refrig = ? ORDER BY Pressure, Temp_L", "prop_b", kColonneB, MaxRighePropB, nome,
        t.TabPropB);
    t.NumRighePropS = CaricaTabella("SELECT * FROM prop_s WHERE refrig = ? ORDER BY Pressure, Temp", "prop_s",
                                    kColonneS, MaxRighePropS, nome, t.TabPropS);
}

void ProprietaRefrigerante(const double& Colonna, const double& Ingresso, const double& Tabella) {
    // The arguments may be members that the lookup writes: read them first.
    const double colonna = Colonna, ingresso = Ingresso, tabella = Tabella;
    if (tabella < 1)
        LookupSaturo(colonna);
    else
        LookupSurriscaldato(ingresso);
}

}  // namespace Mod_main
