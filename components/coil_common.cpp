// Correlations shared by the finned-coil models.
#include <cmath>

#include "common/runtime.h"
#include "components/coils.h"
#include "data/Mod_Math.h"

namespace Batterie {

CoefficientiEvaporatore& CoefficientiEvaporatoreCorrenti() {
    static CoefficientiEvaporatore c;
    return c;
}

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
    const Riga& c = r <= 0.5 ? fasce[0] : r <= 2 ? fasce[1] : r <= 3 ? fasce[2] : fasce[3];
    return c.c5 * Rt::Pow(x, 5) + c.c4 * Rt::Pow(x, 4) + c.c3 * Rt::Pow(x, 3) + c.c2 * Rt::Pow(x, 2) + c.c1 * x +
           c.c0;
}

double MediaLogaritmica(double a, double b) {
    if (a == b) return a;
    if (b == 0.0 || !(a / b > 0.0)) return (a + b) / 2;
    return Rt::Div(a - b, Rt::Log(a / b));
}

bool CoefficienteAriaEvaporatore(int CodiceGeometria, double Ranghi, double v, double PassoAletta, double& Alfa) {
    switch (CodiceGeometria) {
        case 1:
            if (Ranghi == 1) return Alfa = 40.705 * Rt::Pow(v, 0.33), true;
            if (Ranghi >= 2) return Alfa = 38.379 * Rt::Pow(v, 0.23), true;
            return false;
        case 2:
            if (Ranghi == 1) return Alfa = 49.4275 * Rt::Pow(v, 0.35), true;
            if (Ranghi >= 2) return Alfa = 44.194 * Rt::Pow(v, 0.53), true;
            return false;
        case 3: {
            double fpi = std::floor(Rt::Div(25.4, PassoAletta * 1000));
            Alfa = 14.6538 * Rt::Pow(fpi, 0.6) * Rt::Pow(v, Rt::Pow(Ranghi, 0.23) * (0.66 - 0.025 * fpi));
            return true;
        }
        case 5:
        case 9:
        case 10:
            return Alfa = 52.335 * Rt::Pow(v, 0.35), true;
        case 7:
            return Alfa = 37 * Rt::Pow(v, 0.47), true;
        case 8:
            if (Ranghi == 3) return Alfa = 71 * Rt::Pow(v, 0.35), true;
            if (Ranghi == 4) return Alfa = 45 * Rt::Pow(v, 0.35), true;
            return false;
        case 11:
            return Alfa = 45 * Rt::Pow(v, 0.35), true;
        default:
            return false;
    }
}

bool CoefficienteRefrigeranteEvaporatore(int TipoAletta, double mc, double G, double& Alfa) {
    double x, a, c;
    switch (TipoAletta) {
        case 1: x = 0.214 * G, a = 0.7797, c = 2.0167; break;
        case 2: x = 3600 * mc, a = 0.75776, c = 2.592; break;
        case 3: x = 3600 * mc, a = 0.768, c = 2.5516; break;
        default: return false;
    }
    Alfa = 1.163 * Rt::Pow(10, c + a * Mod_main::Log10(x));
    return true;
}

bool CoefficienteAriaFreecooling(int CodiceGeometria, double Ranghi, double v, double& Alfa) {
    switch (CodiceGeometria) {
        case 1:
            if (Ranghi == 1) return Alfa = 40.705 * Rt::Pow(v, 0.33), true;
            if (Ranghi >= 2) return Alfa = 38.379 * Rt::Pow(v, 0.23), true;
            return false;
        case 2:
            if (Ranghi == 1) return Alfa = 49.4275 * Rt::Pow(v, 0.35), true;
            if (Ranghi >= 2) return Alfa = 44.194 * Rt::Pow(v, 0.53), true;
            return false;
        case 5: return Alfa = 52.335 * Rt::Pow(v, 0.35), true;
        case 7: return Alfa = 37 * Rt::Pow(v, 0.47), true;
        case 8:
        case 9: return Alfa = 45 * Rt::Pow(v, 0.35), true;
        case 10: return Alfa = 35 * Rt::Pow(v, 0.447), true;
        default: return false;
    }
}

}  // namespace Batterie
