#pragma once
// Helpers of the water-to-water, heat-pump and combined-mode tests: the
// selection of the sample families, the conditions of each kind of
// calculation, rating through the probe's "rate" and the figures a caller
// reads afterwards.
#include <string>

#include "common/CondizioniCalcolo.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoCiclo.h"
#include "tests/chiller_support.h"

namespace Prova {

// The sample families of these tests.
struct Famiglia {
    const char* tipo;
    const char* id;
    const char* refrigerante;
    double pdc;
};
inline constexpr Famiglia kQWA{"WW", "QWA", "R410A", 0};    // water-to-water
inline constexpr Famiglia kQWAH{"WW", "QWAH", "R410A", -1};  // its heat-pump version
inline constexpr Famiglia kQWP{"PW", "QWP", "R410A", 0};    // water-source multi-purpose
inline constexpr Famiglia kQYA{"PA", "QYA", "R410A", 0};    // air-source multi-purpose
inline constexpr Famiglia kKQV{"AW", "KQV", "R407C", -1};   // R407C air-to-water heat pump
inline constexpr Famiglia kQXAH{"AW", "QXAH", "R410A", -1};  // R410A air-to-water heat pump

// The family of a sample model, from its name.
inline Famiglia FamigliaDi(const std::string& modello) {
    const bool h = modello.size() > 2 && modello.compare(modello.size() - 2, 2, " H") == 0;
    const std::string f = modello.substr(0, 3);
    if (f == "QWA") return h ? kQWAH : kQWA;
    if (f == "QWP") return kQWP;
    if (f == "QYA") return kQYA;
    if (f == "QKV") return kKQV;
    return kQXAH;
}

inline void Seleziona(const Famiglia& f) {
    auto& s = SelezioneCorrente;
    s.TipoMacchina = f.tipo;
    s.IdFamiglia = f.id;
    s.Refrigerante = f.refrigerante;
    s.FlagPDC = f.pdc;
    s.FlagFRC = 0;
}

// Water on both exchangers (sides follow the exchanger: in heating the
// source is on the evaporator, the user's water on the condenser).
inline void Acqua(double evIn, double evOut, double cnIn, double cnOut) {
    auto& k = CondizioniCalcolo;
    k.Tw_in_ev = evIn;
    k.Tw_out_ev = evOut;
    k.Tw_in_cn = cnIn;
    k.Tw_out_cn = cnOut;
    k.Glic_ev = 0;
    k.Glic_cn = 0;
}

// Outdoor air on the evaporating coils, water on the condenser.
inline void AriaAcqua(double tsa, double ur, double cnIn, double cnOut) {
    auto& k = CondizioniCalcolo;
    k.Tsa_ev = tsa;
    k.Ur_ev = ur;
    k.Tw_in_cn = cnIn;
    k.Tw_out_cn = cnOut;
    k.Glic_cn = 0;
}

// Chilled water and air on the condenser coils (cooling of an air-source unit).
inline void AcquaAria(double evIn, double evOut, double tsa, double ur) {
    auto& k = CondizioniCalcolo;
    k.Tw_in_ev = evIn;
    k.Tw_out_ev = evOut;
    k.Glic_ev = 0;
    k.Tsa_cn = tsa;
    k.Ur_cn = ur;
}

// The conditions of the tests for each mode: cooling at 12/7 degC water with
// 30/35 degC condenser water or 35 degC air; heating 40/45 degC water from a
// 10/7 degC source or 7 degC / 87 % air; the combined modes 12/7 and 40/45.
inline void CondizioniDelModo(const std::string& modello, const std::string& modo) {
    const std::string tipo = FamigliaDi(modello).tipo;
    const bool aria = tipo == "AW" || tipo == "PA";
    if (modo == "Raffreddamento" && aria)
        AcquaAria(12, 7, 35, 40);
    else if (modo == "Raffreddamento")
        Acqua(12, 7, 30, 35);
    else if (aria && (modo == "Riscaldamento" || modo == "ACS"))
        AriaAcqua(7, 87, 40, 45);
    else if (modo == "Riscaldamento" || modo == "ACS")
        Acqua(10, 7, 40, 45);
    else
        Acqua(12, 7, 40, 45);
}

// The model rated in the mode with the conditions set, its family selected.
inline std::string ValutaModello(const std::string& modello, const std::string& modo) {
    Seleziona(FamigliaDi(modello));
    return Valuta(modello, modo);
}

// What a caller reads after a heating or combined calculation.
struct Resa {
    double frigo, assorbita, input, termica, te, tc;
    double portataEv, dpEv, portataCn, dpCn, portataRealeCn, dpRealeCn;
    int passiInterni;
    double EER() const { return frigo / input; }
    double COP() const { return termica / input; }
    double Combinata() const { return (frigo + termica) / input; }
};

inline Resa Letta() {
    const auto& r = RisultatiUnita;
    const auto& h = RisultatiIdraulici;
    return {r.Pot_frig,         r.Pot_ass,          r.Pot_ass_input,    r.Pot_term,
            StatoCiclo.Te_calc, StatoCiclo.Tc_calc, h.Portata_acqua_ev, h.DP_acqua_ev,
            h.Portata_acqua_cn, h.DP_acqua_cn,      h.Portata_reale_cn, h.DP_reale_cn,
            StatoCiclo.Cont_int};
}

}  // namespace Prova
