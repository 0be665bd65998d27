#include "data/refrigerant.h"

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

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

// The rows of one refrigerant's table as loaded, column 1 first, row after row.
template <size_t N>
struct Righe {
    int n = 0;
    std::vector<Single> valori;
};

// Reads the rows of one table into `righe`, yielding to the windows once
// when they are read (the rows come from the database whole, so a yield per
// row would only cost). Returns false after logging a table that cannot be loaded
// (no rows, too many rows, a value that is not a number).
template <size_t N>
bool LeggiTabella(const char* sql, const char* nomeTabella, const std::array<const char*, N>& colonne, int maxRighe,
                  const std::string& fluido, Righe<N>& righe) {
    Db::Recordset rs = Connessioni::Dati().OpenRecordset(sql, {fluido});
    const std::string tabella = nomeTabella;
    if (rs.RecordCount() == 0) {
        ErroreCalcolo(kProcedura, tabella + ": no rows for " + fluido);
        return false;
    }
    if (rs.RecordCount() > static_cast<size_t>(maxRighe)) {
        ErroreCalcolo(kProcedura, tabella + ": " + std::to_string(rs.RecordCount()) + " rows for " + fluido +
                                      ", at most " + std::to_string(maxRighe));
        return false;
    }
    righe.valori.reserve(rs.RecordCount() * N);
    int r = 0;
    for (rs.MoveFirst(); !rs.Fine();) {
        ++r;
        for (size_t c = 1; c <= N; ++c) {
            const Variant& v = rs.Field(colonne[c - 1]);
            if (v.IsNull()) {
                ErroreCalcolo(kProcedura, tabella + ": " + fluido + " row " + std::to_string(r) + " " +
                                              colonne[c - 1] + " Null");
                return false;
            }
            try {
                righe.valori.push_back(Single(v.AsDouble()));
            } catch (const Rt::Error& e) {
                ErroreCalcolo(kProcedura, tabella + ": " + fluido + " row " + std::to_string(r) + " " +
                                              colonne[c - 1] + " " + std::to_string(e.Number) + " " + e.Description);
                return false;
            }
        }
        rs.MoveNext();
    }
    Ui::Finestre().DoEvents();
    righe.n = r;
    return true;
}

// Copies the rows into the array, rows from 1, columns from 1 (a row's
// columns lie side by side in both); column 0 and the rows above stay as
// they were.
template <class Tabella, size_t N>
int Copia(const Righe<N>& righe, Tabella& dest) {
    const Single* da = righe.valori.data();
    for (int r = 1; r <= righe.n; ++r, da += N) {
        Single* a = &dest(r, 1);
        for (size_t c = 0; c < N; ++c) a[c] = da[c];
    }
    return righe.n;
}

struct Refrigerante {
    Righe<16> b;
    Righe<8> s;
    std::array<bool, 17> crescente{};  // the saturated index of its rows (Indicizza)
};

// The refrigerants loaded through the open connection of the engineering
// database, which the program never writes: each is read once and copied
// from here afterwards. Dropped when the database is reopened or written
// through its connection.
using Memoria = Db::MemoriaDiConnessione<std::map<std::string, Refrigerante>>;

Memoria& Caricati() {
    static Memoria m;
    return m;
}

// What the saturated lookup knows of the table that the loader left: the
// rows it loaded and, per column, whether the column never falls over them
// (then the bracketing pair is found by halving). Forgotten when the table
// is loaded again or written from outside the loader.
struct IndiceSaturo {
    int righe = -1;
    std::array<bool, 17> crescente{};
};

IndiceSaturo& Indice() {
    static IndiceSaturo i;
    return i;
}

void Indicizza() {
    auto& t = TabelleRefrigerante;
    auto& ind = Indice();
    ind.righe = t.NumRighePropB;
    ind.crescente[0] = false;
    for (int c = 1; c <= 16; ++c) {
        bool ok = true;
        for (int i = 1; ok && i < t.NumRighePropB; ++i) ok = double(t.TabPropB(i, c)) <= double(t.TabPropB(i + 1, c));
        ind.crescente[c] = ok;
    }
}

// The members of the saturated state by column code (index 0 unused).
const std::array<Single*, 17>& MembriSaturi() {
    static auto& s = StatoRefrigerante;
    static const std::array<Single*, 17> m = {nullptr,  &s.P_sat,  &s.T_liq,  &s.T_vap,  &s.Rho_liq, &s.Rho_vap,
                                              &s.H_liq, &s.H_vap,  &s.S_liq,  &s.S_vap,  &s.Cp_liq,  &s.Cp_vap,
                                              &s.Mu_liq, &s.Mu_vap, &s.K_liq,  &s.K_vap,  &s.Sigma};
    return m;
}

// The members of the superheated state by TabPropS column (index 0 unused).
std::array<Single*, 9> MembriSurriscaldati() {
    auto& s = StatoRefrigerante;
    return {nullptr, &s.T_surr, &s.P_surr, &s.Rho_surr, &s.H_surr, &s.S_surr, &s.Cp_surr, &s.Mu_surr, &s.K_surr};
}

// A whole number from lo to hi, or 0.
int Codice(double v, int lo, int hi) {
    // Inside lo..hi the conversion truncates exactly: v is whole when it is unchanged.
    if (v >= lo && v <= hi && v == static_cast<int>(v)) return static_cast<int>(v);
    return 0;
}

void LookupSaturo(double colonna) {
    auto& t = TabelleRefrigerante;
    const auto& membri = MembriSaturi();
    // A code outside 1..16 searches for 0 in column 0, which brackets nothing.
    const int c = Codice(colonna, 1, 16);
    const double x = c > 0 ? double(*membri[c]) : 0.0;
    const int n = t.NumRighePropB;
    int i0 = 0;
    double f = 0.0;
    const auto& ind = Indice();
    if (c > 0 && ind.righe == n && ind.crescente[c]) {
        // A column that never falls has at most one bracketing pair: the one
        // that starts at the last row not above x (if that is not the last
        // row). Found by halving, it is the pair the scan below would find.
        // Column c of row m is celle[m * passo]: rows 0..n lie within the
        // table (the index is of the rows the loader put there).
        const Single* celle = &t.TabPropB(0, c);
        constexpr int passo = decltype(TabelleRefrigerante.TabPropB)::N2;
        int lo = 0, hi = n;  // rows 1..lo are not above x, rows hi+1..n are
        while (lo < hi) {
            const int m = lo + (hi - lo + 1) / 2;
            if (double(celle[m * passo]) <= x)
                lo = m;
            else
                hi = m - 1;
        }
        if (lo >= 1 && lo <= n - 1) {
            const double a = t.TabPropB(lo, c), b = t.TabPropB(lo + 1, c);
            i0 = lo;
            f = Rt::Div(x - a, b - a);
        }
    } else {
        // Every pair is examined: the last bracket in table order wins.
        for (int i = 1; i <= n - 1; ++i) {
            const double a = t.TabPropB(i, c), b = t.TabPropB(i + 1, c);
            if (a <= x && x < b) {
                i0 = i;
                f = Rt::Div(x - a, b - a);
            }
        }
    }
    // Every column at the same fraction of the pair (rows i0 and i0 + 1
    // lie within the table: i0 is at most 299).
    const Single* ra = &t.TabPropB(i0, 0);
    const Single* rb = &t.TabPropB(i0 + 1, 0);
    // Between two finite Singles at a fraction from 0 to 1, a value is a
    // finite float once rounded: stored without the check of an assignment.
    for (int k = 1; k <= 16; ++k) {
        const double a = ra[k], b = rb[k];
        *membri[k] = Single::DaFloat(static_cast<float>(a + (b - a) * f));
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
    Indice().righe = -1;
    auto& db = Connessioni::Dati();
    auto& memoria = Caricati();
    auto& fluidi = memoria.Di(db);
    auto it = fluidi.find(nome);
    if (it != fluidi.end()) {
        t.NumRighePropB = Copia(it->second.b, t.TabPropB);
        t.NumRighePropS = Copia(it->second.s, t.TabPropS);
        // The rows are those the index was made of when they were read.
        Indice().righe = t.NumRighePropB;
        Indice().crescente = it->second.crescente;
        Ui::Finestre().DoEvents();  // the windows still get their turn once per load
        return;
    }
    Refrigerante r;
    const bool b = LeggiTabella("SELECT * FROM prop_b WHERE refrig = ? ORDER BY Pressure, Temp_L", "prop_b",
                                kColonneB, MaxRighePropB, nome, r.b);
    t.NumRighePropB = b ? Copia(r.b, t.TabPropB) : 0;
    const bool s = LeggiTabella("SELECT * FROM prop_s WHERE refrig = ? ORDER BY Pressure, Temp", "prop_s", kColonneS,
                                MaxRighePropS, nome, r.s);
    t.NumRighePropS = s ? Copia(r.s, t.TabPropS) : 0;
    Indicizza();
    r.crescente = Indice().crescente;
    // A refrigerant that did not load whole is read (and reported) again next time.
    if (b && s && memoria.Valida(db)) fluidi.emplace(nome, std::move(r));
}

void TabelleRefrigeranteScritte() { Indice().righe = -1; }

void ProprietaRefrigerante(const double& Colonna, const double& Ingresso, const double& Tabella) {
    // The arguments may be members that the lookup writes: read them first.
    const double colonna = Colonna, ingresso = Ingresso, tabella = Tabella;
    if (tabella < 1)
        LookupSaturo(colonna);
    else
        LookupSurriscaldato(ingresso);
}

}  // namespace Mod_main
