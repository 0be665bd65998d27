// Correlations shared by the finned-coil models.
#include <cmath>

#include "common/runtime.h"
#include "components/calcolo_interrotto.h"
#include "components/coils.h"
#include "data/Mod_Math.h"
#include "data/error_log.h"

namespace Batterie {

// Logs the detail under the model's name first, so the thrown CalcoloInterrotto carries a failure
// already reported; no statement after a call runs.
void Interrompi(const std::string& NomeModello, const std::string& Dettaglio) {
    Mod_main::ErroreCalcolo(NomeModello, Dettaglio);
    throw Mod_main::CalcoloInterrotto(Rt::ErrInvalidCall, Dettaglio);
}

// One instance for the whole program, so a coefficient that no law updates keeps the value of the
// previous call.
CoefficientiEvaporatore& CoefficientiEvaporatoreCorrenti() {
    static CoefficientiEvaporatore c;
    return c;
}

// Each coefficient is replaced only when its law applies, so an unknown geometry or fin type keeps
// the earlier value; if either is 0 after the updates, the model is interrupted with both codes in
// the detail.
const CoefficientiEvaporatore& AggiornaCoefficientiEvaporatore(const std::string& NomeModello,
                                                               int CodiceGeometria, double Ranghi,
                                                               int TipoAletta, double v, double PassoAletta,
                                                               double mc, double G) {
    auto& coeff = CoefficientiEvaporatoreCorrenti();
    double alfa;
    if (CoefficienteAriaEvaporatore(CodiceGeometria, Ranghi, v, PassoAletta, alfa)) coeff.Alfa_aria = alfa;
    if (CoefficienteRefrigeranteEvaporatore(TipoAletta, mc, G, alfa)) coeff.Alfa_ref = alfa;
    if (coeff.Alfa_aria == 0 || coeff.Alfa_ref == 0) {
        Interrompi(NomeModello, "nessun coefficiente di scambio per la geometria " +
                                    std::to_string(CodiceGeometria) + " e l'aletta " +
                                    std::to_string(TipoAletta));
    }
    return coeff;
}

// At t = 0 it gives 1858; at t = 10 it gives 18 - 10.9 + 35.91 + 528.71 + 1858 = 2429.72.
double PendenzaEntalpiaSatura(double t) {
    return 0.0018 * t * t * t * t - 0.0109 * t * t * t + 0.3591 * t * t + 52.871 * t + 1858;
}

double EfficienzaAletta(double x, double r) {
    struct Riga {
        double c5, c4, c3, c2, c1, c0;
    };
    static constexpr Riga fasce[] = {
        {0.0022, -0.0312, 0.1611, -0.3111, -0.08, 1.0042},     // r <= 0.5
        {0.0032, -0.0443, 0.2176, -0.3965, -0.0775, 1.0032},   // 0.5 < r <= 2
        {0.0038, -0.0514, 0.2425, -0.4094, -0.01338, 1.0051},  // 2 < r <= 3
        {0.0037, -0.0505, 0.2386, -0.3935, -0.01744, 1.0064},  // r > 3
    };
    // Each band includes its upper end: r = 0.5 takes the first row, r = 2 the second, r = 3 the
    // third; at x = 0 the result is that row's c0.
    const Riga& c = r <= 0.5 ? fasce[0] : r <= 2 ? fasce[1] : r <= 3 ? fasce[2] : fasce[3];
    return c.c5 * Rt::PowInt(x, 5) + c.c4 * Rt::PowInt(x, 4) + c.c3 * Rt::PowInt(x, 3) + c.c2 * Rt::PowInt(x, 2) +
           c.c1 * x + c.c0;
}

double MediaLogaritmica(double a, double b) {
    // Equal ends, 0 included, return a before any division; ends of opposite sign or a zero b fall
    // back to the arithmetic mean. For 10 and 5 the result is 5 / ln 2, about 7.21.
    if (a == b) return a;
    if (b == 0.0 || !(a / b > 0.0)) return (a + b) / 2;
    return Rt::Div(a - b, Rt::Log(a / b));
}

bool CoefficienteAriaEvaporatore(int CodiceGeometria, double Ranghi, double v, double PassoAletta,
                                 double& Alfa) {
    auto legge = [&](double k, double n) {
        Alfa = k * Rt::Pow(v, n);
        return true;
    };
    switch (CodiceGeometria) {
        case 1:
            // A row count below 1, or between 1 and 2, finds no law, and the && short-circuits to
            // false without touching Alfa.
            return Ranghi == 1 ? legge(40.705, 0.33) : Ranghi >= 2 && legge(38.379, 0.23);
        case 2:
            return Ranghi == 1 ? legge(49.4275, 0.35) : Ranghi >= 2 && legge(44.194, 0.53);
        case 3: {
            // Fins per inch from a pitch in metres: 2.1 mm gives floor(12.09) = 12, so the
            // exponent is 0.36 times Ranghi^0.23.
            const double fpi = std::floor(Rt::Div(25.4, PassoAletta * 1000));
            return legge(14.6538 * Rt::Pow(fpi, 0.6), Rt::Pow(Ranghi, 0.23) * (0.66 - 0.025 * fpi));
        }
        case 5:
        case 9:
        case 10:
            return legge(52.335, 0.35);
        case 7:
            return legge(37, 0.47);
        case 8:
            return Ranghi == 3 ? legge(71, 0.35) : Ranghi == 4 && legge(45, 0.35);
        case 11:
            return legge(45, 0.35);
        default:
            return false;
    }
}

bool CoefficienteRefrigeranteEvaporatore(int TipoAletta, double mc, double G, double& Alfa) {
    double x, a, c;
    switch (TipoAletta) {
        case 1:
            x = 0.214 * G, a = 0.7797, c = 2.0167;
            break;
        case 2:
            x = 3600 * mc, a = 0.75776, c = 2.592;
            break;
        case 3:
            x = 3600 * mc, a = 0.768, c = 2.5516;
            break;
        default:
            return false;
    }
    // Equal to 1.163 * 10^c * x^a; an unlisted fin type returns false and leaves Alfa as it was.
    Alfa = 1.163 * Rt::Pow(10, c + a * Mod_main::Log10(x));
    return true;
}

bool CoefficienteAriaFreecooling(int CodiceGeometria, double Ranghi, double v, double& Alfa) {
    auto legge = [&](double k, double n) {
        Alfa = k * Rt::Pow(v, n);
        return true;
    };
    // Codes 1, 2, 5 and 7 follow the evaporator laws; 8 and 9 take one law whatever the rows, and
    // 3 and 11 return false here.
    switch (CodiceGeometria) {
        case 1:
            return Ranghi == 1 ? legge(40.705, 0.33) : Ranghi >= 2 && legge(38.379, 0.23);
        case 2:
            return Ranghi == 1 ? legge(49.4275, 0.35) : Ranghi >= 2 && legge(44.194, 0.53);
        case 5:
            return legge(52.335, 0.35);
        case 7:
            return legge(37, 0.47);
        case 8:
        case 9:
            return legge(45, 0.35);
        case 10:
            return legge(35, 0.447);
        default:
            return false;
    }
}

}  // namespace Batterie
