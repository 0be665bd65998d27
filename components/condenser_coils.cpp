#include "components/condenser_coils.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "common/number_format.h"
#include "common/DatiBatteria.h"
#include "common/DatiBatteriaComuni.h"
#include "common/DatiMacchina.h"
#include "common/LineaMandata.h"
#include "common/RisultatiUnita.h"
#include "common/ScambiatorePiastre.h"
#include "common/StatoCiclo.h"
#include "common/StatoRefrigerante.h"
#include "data/Mod_Math.h"
#include "data/error_log.h"
#include "data/properties.h"
#include "data/refrigerant.h"

namespace Mod_main {

namespace {

using Rt::Div;
using Rt::Pow;

// What sets the three procedures apart.
struct Variante {
    const char* nome;
    bool vite;           // screw chillers
    bool secondaCoppia;  // second pair of circuits of four-circuit units
};

constexpr Variante kGenerale{"CalcolaBatteriaCondensante", false, false};
constexpr Variante kVite{"CalcolaBatteriaCondensanteVite", true, false};
constexpr Variante kSecondaCoppia{"CalcolaBatteriaCond_02", false, true};

// 10^(a + b log10 x), the form of the condensing correlations.
double Potenza10(double a, double b, double x) {
    return Pow(10, a + b * Log10(x));
}

// Geometry codes with an air-side coefficient in each procedure.
bool CodiceAmmesso(const Variante& v, int codice) {
    if (v.vite) return codice == 1 || codice == 2 || codice == 3 || codice == 5;
    if (v.secondaCoppia) return codice != 11;
    return true;
}

// A code held as a whole number, else 0 (no code).
int Intero(double x) {
    return x == std::floor(x) && std::fabs(x) < 1000 ? static_cast<int>(x) : 0;
}

[[noreturn]] void Interrompi(const Variante& v, const std::string& dettaglio) {
    ErroreCalcolo(v.nome, dettaglio);
    throw CalcoloInterrotto(Rt::ErrInvalidCall, dettaglio);
}

void Batteria(const Variante& v, const Single& tIn, const Single& ur, const Single& portata,
              const Single& nCompr) {
    const auto& b = BatteriaCondensatore;
    const auto& m = DatiMacchina;
    const double di = b.Diam_Tubo;
    const double de = b.DiamEsterno;
    const double l = b.Lunghezza;
    const double r = b.Ranghi;
    const double n = b.Tubi_Rango;
    const double c = b.Circuiti;
    const double p = b.Passo_Aletta;
    const double t = DatiBatteriaComuni.Spess_Aletta;

    // 1. Areas: inner, outer per fin pitch and tube, outer, face (the face
    //    height is the second number of the geometry text).
    const double ai = 3.1416 * di * l * r * n;
    const double acell = 2 * (b.PassoRanghi * b.PassoTubi - 3.1416 * de * de / 4) + 3.1416 * de * (p - t);
    const double ae = Div(acell * n * r * l, p);
    const double af = n * l * b.PassoRanghi;

    // 2. Air properties at the inlet.
    Single rho = 0, cpa = 0, conducibilita = 0, viscosita = 0;
    ProprietaAria(tIn, ur, rho, cpa, conducibilita, viscosita);

    // 3. Air flow through one condenser, m3/s.
    const double aria = v.secondaCoppia ? double(m.Portata_aria_cn_02) : double(m.Portata_aria_cn);
    const double portataAria = Div(aria / 3600, m.NumCondensatoriCircuito);

    // 4. Air outlet temperature.
    const double dtAria = Div(Div(RisultatiUnita.Pot_term, rho * cpa * portataAria), StatoCiclo.Quota_cond);
    double tOut = nCompr > m.Num_Evaporatori ? tIn + Div(dtAria, nCompr) : tIn + dtAria;

    // 5. Face velocity, m/s.
    const double velocita = Div(portataAria, af);

    // 6. Air-side coefficient by geometry code.
    const int codice = Intero(b.CodiceGeometria);
    double ha = 0;
    if (!CodiceAmmesso(v, codice) || !CoefficienteLatoAria(codice, r, b.Passo_Aletta, velocita, ha))
        Interrompi(v, "CodiceGeometria " + FormatoNumeri::TestoDiagnostico(b.CodiceGeometria) + " Ranghi " + FormatoNumeri::TestoDiagnostico(r));

    // 7. Refrigerant flow per coil circuit and mass flux.
    double m1 = Div(portata, StatoCiclo.Quota_cond);
    if (v.vite) {
        if (nCompr > m.Num_Evaporatori) m1 = Div(m1, nCompr);
    } else if (m.Circuiti > 1) {
        m1 = m1 / m.Circuiti;
    }
    const double mc = Div(m1, c);
    const double flusso = Div(mc, 3.1416 * di * di / 4);

    // 8. Condensing coefficient by fin/tube type.
    double hr = 0;
    if (!CoefficienteCondensazione(Intero(b.TipoAletta), flusso, mc, hr))
        Interrompi(v, "TipoAletta " + FormatoNumeri::TestoDiagnostico(b.TipoAletta));

    // 9. Tube wall, K/W (copper, 381.5 W/(m K)).
    const double rw = Div(Rt::Log(Div(de, di)), Div(6.28 * 381.5 * l * n * r, c));

    // 10. Conductance, W/K.
    double ua = Div(1, rw + Div(1, hr * ai) + Div(1, ha * ae));
    if (!v.vite) {
        if (codice == 9) ua *= 1.07;
        if (codice == 10) ua *= 1.11;
    }

    // 11. Mean condensing temperature: dew point Tc_mand and the bubble point
    //     at the same pressure.
    auto& s = StatoRefrigerante;
    const int colonna = 3, ingresso = 0;
    const Single tabella = 0;
    s.T_vap = LineaMandata.Tc_mand;
    ProprietaRefrigerante(colonna, ingresso, tabella);
    ScambiatorePiastre.T_liq_cond = s.T_liq;
    double tm = (s.T_liq + LineaMandata.Tc_mand) / 2;
    if (v.vite) tm -= 1;

    // 12. Guards that keep the logarithm's arguments positive.
    if (tOut > tm) tOut = tm - 1;
    if (tIn > tm) tm = tIn + 1;

    // 13.-16. Log-mean difference, capacity, rows factor, 5 % less.
    const double lmtd = Div(tOut - tIn, Rt::Log(Div(tm - tIn, tm - tOut)));
    double q = ua * lmtd;
    q = Div(q, FattoreRanghi(r));
    StatoCiclo.Pot_cond = q - q / 100 * 5;
}

}  // namespace

bool CoefficienteLatoAria(int codice, double ranghi, const Single& passoAletta, double v, double& ha) {
    // Codes 1 and 2 have one law for a single row and one for two rows or more.
    const bool unRango = ranghi == 1;
    const bool piuRanghi = ranghi >= 2;
    switch (codice) {
        case 1:  // "25x25"
            if (unRango)
                ha = 40.705 * Pow(v, 0.33);
            else if (piuRanghi)
                ha = 38.379 * Pow(v, 0.23);
            return unRango || piuRanghi;
        case 2:  // "25(10)22"
            if (unRango)
                ha = 49.4275 * Pow(v, 0.35);
            else if (piuRanghi)
                ha = 44.194 * Pow(v, 0.53);
            return unRango || piuRanghi;
        case 3: {  // "25x21": whole fins per inch from the fin pitch held in single precision
            const double fpi = std::floor(Div(25.4, passoAletta * 1000));
            ha = 14.6538 * Pow(fpi, 0.6) * Pow(v, Pow(ranghi, 0.23) * (0.66 - 0.025 * fpi));
            return true;
        }
        case 5:   // "30x26"
        case 8:   // "30(10)26"
        case 9:   // "30(10_L)26"
        case 10:  // "30(10_R)26"
            ha = 52.335 * Pow(v, 0.35);
            return true;
        case 7:  // "25(8)22"
            ha = 44.194 * Pow(v, 0.53);
            return true;
        case 11:  // "30(12)26"
            ha = 45 * Pow(v, 0.35);
            return true;
        default:
            return false;
    }
}

bool CoefficienteCondensazione(int tipo, double flusso, double portataCircuito, double& hr) {
    switch (tipo) {
        case 1:
            hr = 1.163 * Potenza10(2.0439, 0.68136, 0.214 * flusso);
            return true;
        case 2:
            hr = 0.7 * 1.163 * Potenza10(2.652, 0.47487, 3600 * portataCircuito);
            return true;
        case 3:
            hr = 0.7 * 1.163 * Potenza10(2.9724, 0.3988, 3600 * portataCircuito);
            return true;
        default:
            return false;
    }
}

double FattoreRanghi(double r) {
    return -0.0012 * r * r * r * r + 0.0191 * r * r * r - 0.1113 * r * r + 0.2884 * r + 0.685;
}

void CalcolaBatteriaCondensante(const Single& Tsa, const Single& Ur, const Single& Portata,
                                const Single& NCompr) {
    Batteria(kGenerale, Tsa, Ur, Portata, NCompr);
}

void CalcolaBatteriaCondensanteVite(const Single& Tsa, const Single& Ur, const Single& Portata,
                                    const Single& NCompr) {
    Batteria(kVite, Tsa, Ur, Portata, NCompr);
}

void CalcolaBatteriaCond_02(const Single& Tsa, const Single& Ur, const Single& Portata,
                            const Single& NCompr) {
    Batteria(kSecondaCoppia, Tsa, Ur, Portata, NCompr);
}

}  // namespace Mod_main
