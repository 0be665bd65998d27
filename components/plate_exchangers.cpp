/*
 * Computes the capacity of the water-side exchangers of the refrigerant circuit: a plate condenser
 * and a plate evaporator, each with a newer and an older set of correlations chosen by the
 * machine's Note, and a shell-and-tube evaporator. Each model follows the same path: water
 * properties at the side's mean temperature, then the per-channel flows, the water Nusselt number
 * and coefficient, the refrigerant coefficient, the overall coefficient, and a temperature
 * difference that scales the plate area into W. All inputs and results are program-wide
 * structures, so the caller must set the conditions, line-end temperatures and compressor results
 * before calling. Only the evaporator is wrapped in the handler that logs a run-time error, shows
 * it and ends the calculation.
 */
#include "components/plate_exchangers.h"

#include <cmath>
#include <string>

#include "common/CoeffPiastra.h"
#include "common/CondizioniCalcolo.h"
#include "common/ControlloCalcolo.h"
#include "common/DatiMacchina.h"
#include "common/DatiPiastra.h"
#include "common/DatiPiastraComuni.h"
#include "common/LineaAspirazione.h"
#include "common/LineaMandata.h"
#include "common/ProprietaAcquaGlicole.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "common/ScambiatorePiastre.h"
#include "common/StatoCiclo.h"
#include "common/StatoRefrigerante.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "components/calcolo_interrotto.h"
#include "data/error_log.h"
#include "data/properties.h"
#include "data/refrigerant.h"

namespace Mod_main {

namespace {

using Rt::Div;

// Cause of a hot-water outlet the condensing temperature cannot reach.
constexpr int StringaCondensazioneSottoUscita = 901;

// Mean water temperature of a side and the properties of its fluid: pure
// water when the glycol percentage is exactly 0, the glycol mixture otherwise.
void ProprietaLatoAcqua(double twIn, double twOut, const Single& glicole) {
    ProprietaAcquaGlicole.Tw_media = (twIn + twOut) / 2;
    if (glicole == 0.0)
        ProprietaAcqua();
    else
        ProprietaGlicole(glicole);
}

// Saturated lookup with the program-wide selectors.
void LookupSaturo(double colonna) {
    StatoRefrigerante.Prop_colonna = colonna;
    StatoRefrigerante.Prop_tabella = 0.0;
    ProprietaRefrigerante(StatoRefrigerante.Prop_colonna, StatoRefrigerante.Prop_ingresso,
                          StatoRefrigerante.Prop_tabella);
}

// Liquid ahead of the expansion valve: Tc_mand less the subcooling, its
// enthalpy by the bubble temperature.
void LookupLiquido() {
    auto& r = StatoRefrigerante;
    r.T_liquido = LineaMandata.Tc_mand - DatiMacchina.Sottoraf;
    r.T_liq = r.T_liquido;
    LookupSaturo(2);
    r.H_liquido = r.H_liq;
}

// Evaporator inlet at Te_asp: quality after the expansion, effective glide and
// inlet refrigerant temperature.
void LookupEvaporatore() {
    auto& r = StatoRefrigerante;
    auto& s = ScambiatorePiastre;
    r.T_vap = LineaAspirazione.Te_asp;
    LookupSaturo(3);
    s.H_liq_ev = r.H_liq;
    s.H_vap_ev = r.H_vap;
    // Quality after the expansion, from the subcooled liquid enthalpy that LookupLiquido left;
    // e.g. H_liquido 250, H_liq 200, H_vap 400 gives 0.25, so with Glide 4 the effective glide is
    // 3 and T_ref_in is Te_asp - 2.
    s.Titolo_in = Div(r.H_liquido - r.H_liq, r.H_vap - r.H_liq);
    s.Glide_eff = (1 - s.Titolo_in) * r.Glide;
    s.T_ref_in = LineaAspirazione.Te_asp - s.Glide_eff + 1;
}

// Log-mean of two temperature differences.
double MediaLogaritmica(double dt1, double dt2) {
    // For example, 10 K and 5 K give 5 / ln 2, about 7.21 K. Equal differences make the logarithm
    // 0, which becomes the divisor of Div.
    return Div(dt1 - dt2, Rt::Log(Div(dt1, dt2)));
}

// Overall coefficient: refrigerant side, water side and the wall in series.
double CoefficienteGlobale(double alfaRef, double alfaW, double parete) {
    // Resistances add: 2000, 5000 and 40000 W/(m2 K) give 1 / 0.000725, about 1379.
    return Div(1, Div(1, alfaRef) + Div(1, alfaW) + Div(1, parete));
}

bool Nuovo() {
    return DatiMacchina.Note == "nuovo";
}

void CondensatoreNuovo(double n) {
    auto& s = ScambiatorePiastre;
    const auto& w = ProprietaAcquaGlicole;
    const auto& c = CondizioniCalcolo;
    RisultatiIdraulici.Portata_acqua_ev =
        Div(Div(RisultatiUnita.Pot_term / 1000, w.Cp_acqua / 1000), c.Tw_out_cn - c.Tw_in_cn);
    const Single calore = 258.18 - 1.9264 * StatoCiclo.Tc_calc;  // latent heat, kJ/kg
    s.Portata_ref_mod = Div(Div(RisultatiUnita.Pot_term, calore), 1000);
    // The water runs in n / 2 channels and the refrigerant in n / 2 - 1; with 20 plates these are
    // 10 and 9. With 2 plates the second divisor is 0.
    s.Portata_w = Div(RisultatiIdraulici.Portata_acqua_ev, n / 2);
    s.Coeff_ref_mod = Div(s.Portata_ref_mod, n / 2 - 1);
    // The condenser keeps its own dimensionless numbers.
    const Single re =
        Div(Div(s.Portata_w, DatiPiastraComuni.Area_can_cn) * PiastraCondNuova.Larghezza, w.Mu_acqua);
    const Single pr = Div(w.Mu_acqua * w.Cp_acqua, w.K_acqua);
    const Single nu =
        CoeffPiastra.Coeff_Ccn * Rt::Pow(re, CoeffPiastra.Coeff_mcn) * Rt::Pow(pr, CoeffPiastra.Coeff_ncn);
    s.Alfa_w = Div(nu * w.K_acqua, PiastraCondNuova.Larghezza);
    s.Alfa_ref = CoeffPiastra.Coeff_Acn * s.Coeff_ref_mod + CoeffPiastra.Coeff_Bcn;
    s.U_glob = CoefficienteGlobale(s.Alfa_ref, s.Alfa_w, 40000);
    const double dt1 = StatoCiclo.Tc_calc - c.Tw_out_cn;
    const double dt2 = StatoCiclo.Tc_calc - c.Tw_in_cn;
    // Water cannot leave hotter than the refrigerant condensing in it: the
    // unit cannot reach the hot-water outlet asked for.
    if (!(dt1 > 0 && dt2 > 0)) {
        ErroreCalcolo("CalcolaCondensatorePiastre", Stringa(StringaCondensazioneSottoUscita));
        throw CalcoloInterrotto(Rt::ErrInvalidCall, Stringa(StringaCondensazioneSottoUscita));
    }
    // The end plates do not exchange, so n - 2 plates carry the area.
    StatoCiclo.Pot_cond = PiastraCondNuova.Area_Pias * s.U_glob * (n - 2) * MediaLogaritmica(dt1, dt2);
}

void CondensatoreVecchio(double n) {
    auto& s = ScambiatorePiastre;
    auto& r = StatoRefrigerante;
    const auto& w = ProprietaAcquaGlicole;
    const auto& c = CondizioniCalcolo;
    const auto& k = CoeffPiastra;
    RisultatiIdraulici.Portata_acqua_ev = Div(
        Div(Div(RisultatiUnita.Pot_term * 3600 * 1000, w.Cp_acqua), w.Rho_acqua), c.Tw_out_cn - c.Tw_in_cn);
    s.Portata_ref_mod = RisultatiUnita.Portata_ref * 3370;
    s.Portata_w = Div(RisultatiIdraulici.Portata_acqua_ev, n / 2);
    s.Coeff_ref_mod = Div(s.Portata_ref_mod, n / 2 - 1);
    // Bubble temperature at the condensing pressure.
    r.T_vap = LineaMandata.Tc_mand;
    LookupSaturo(3);
    // The bubble point is kept for the temperature difference below and for the callers that read
    // T_liq_cond.
    s.T_liq_cond = r.T_liq;
    r.T_liquido = r.T_liq - DatiMacchina.Sottoraf;
    s.Velocita_w = Div(Div(s.Portata_w, DatiPiastraComuni.Area_can_cn), 3600);
    const Single re = Div(s.Velocita_w * w.Rho_acqua * Piastra.Larghezza, w.Mu_acqua);
    const Single pr = Div(w.Mu_acqua * w.Cp_acqua, w.K_acqua);
    const Single nu = k.Coeff_Ccn * Rt::Pow(re, k.Coeff_mcn) * Rt::Pow(pr, k.Coeff_ncn);
    s.Alfa_w = Div(nu * w.K_acqua, Piastra.Larghezza);
    s.Alfa_ref = k.Coeff_Acn * s.Coeff_ref_mod + k.Coeff_Bcn;
    s.U_glob = CoefficienteGlobale(s.Alfa_ref, s.Alfa_w, 41440);
    // Arithmetic mean of the end differences: the bubble point against the inlet water, and
    // Tc_mand against the outlet water.
    const double dt = ((s.T_liq_cond - c.Tw_in_cn) + (LineaMandata.Tc_mand - c.Tw_out_cn)) / 2;
    StatoCiclo.Pot_cond = n * Piastra.Area_Pias * s.U_glob * dt;
    // The unscaled capacity is kept, because the plate-code factors below replace the
    // flow-arrangement factor instead of multiplying it.
    s.Pot_cond_base = StatoCiclo.Pot_cond;
    // Flow arrangement, then the plate code of the evaporator, which replaces it.
    if (ControlloCalcolo.Disposizione_flussi == "equicorrente")
        StatoCiclo.Pot_cond = StatoCiclo.Pot_cond * 0.95 * 0.7;
    else
        StatoCiclo.Pot_cond = StatoCiclo.Pot_cond * 0.95;
    const std::string& codice = DatiMacchina.Id_Evaporatore1;
    if (codice == "BXP250" || codice == "BXP130") StatoCiclo.Pot_cond = s.Pot_cond_base * 0.92;
    if (codice == "BXP70") StatoCiclo.Pot_cond = s.Pot_cond_base * 0.85;
}

// The evaporator models compute into a local first: Pot_evap changes only
// when the whole model has run.
double EvaporatoreNuovo(double n) {
    auto& s = ScambiatorePiastre;
    const auto& w = ProprietaAcquaGlicole;
    const auto& c = CondizioniCalcolo;
    const auto& k = CoeffPiastra;
    RisultatiIdraulici.Portata_acqua_ev =
        Div(Div(RisultatiUnita.Pot_frig / 1000, w.Cp_acqua / 1000), c.Tw_in_ev - c.Tw_out_ev);
    const Single effetto = 0.2495 * StatoCiclo.Te_calc + 427.07 - 275.24;  // refrigerating effect, kJ/kg
    s.Portata_ref_mod = Div(Div(RisultatiUnita.Pot_frig, effetto), 1000);
    s.Portata_w = Div(RisultatiIdraulici.Portata_acqua_ev, n / 2);
    s.Coeff_ref_mod = Div(s.Portata_ref_mod, n / 2 - 1);
    s.Re_w = Div(Div(s.Portata_w, PiastraEvapNuova.Area_can) * PiastraEvapNuova.Larghezza, w.Mu_acqua);
    s.Pr_w = Div(w.Mu_acqua * w.Cp_acqua, w.K_acqua);
    s.Nu_w = k.Coeff_C * Rt::Pow(s.Re_w, k.Coeff_m) * Rt::Pow(s.Pr_w, k.Coeff_n);
    s.Alfa_w = Div(s.Nu_w * w.K_acqua, PiastraEvapNuova.Larghezza);
    s.Alfa_ref = s.Coeff_ref_mod * k.Coeff_A + k.Coeff_B;
    s.U_glob = CoefficienteGlobale(s.Alfa_ref, s.Alfa_w, 40000);
    const double dt1 = c.Tw_in_ev - StatoCiclo.Te_calc;
    const double dt2 = c.Tw_out_ev - StatoCiclo.Te_calc;
    // Te_calc must lie below both water temperatures; otherwise the ratio in the logarithm is not
    // positive.
    return PiastraEvapNuova.Area_Pias * s.U_glob * (n - 2) * MediaLogaritmica(dt1, dt2);
}

double EvaporatoreVecchio(double n) {
    auto& s = ScambiatorePiastre;
    const auto& w = ProprietaAcquaGlicole;
    const auto& c = CondizioniCalcolo;
    const auto& k = CoeffPiastra;
    RisultatiIdraulici.Portata_acqua_ev = Div(
        Div(Div(RisultatiUnita.Pot_frig * 3600 * 1000, w.Rho_acqua), w.Cp_acqua), c.Tw_in_ev - c.Tw_out_ev);
    s.Portata_ref_mod = RisultatiUnita.Portata_ref * 3370;
    s.Portata_w = Div(RisultatiIdraulici.Portata_acqua_ev, n / 2);
    s.Coeff_ref_mod = Div(s.Portata_ref_mod, n / 2 - 1);
    // The liquid lookup must come first: LookupEvaporatore reads the H_liquido it leaves to get
    // the inlet quality.
    LookupLiquido();
    LookupEvaporatore();
    s.Velocita_w = Div(Div(s.Portata_w, Piastra.Area_can), 3600);
    s.Re_w = Div(s.Velocita_w * w.Rho_acqua * Piastra.Larghezza, w.Mu_acqua);
    s.Pr_w = Div(w.Mu_acqua * w.Cp_acqua, w.K_acqua);
    s.Nu_w = k.Coeff_C * Rt::Pow(s.Re_w, k.Coeff_m) * Rt::Pow(s.Pr_w, k.Coeff_n);
    s.Alfa_w = Div(s.Nu_w * w.K_acqua, Piastra.Larghezza);
    s.Alfa_ref = s.Coeff_ref_mod * k.Coeff_A + k.Coeff_B;
    s.U_glob = CoefficienteGlobale(s.Alfa_ref, s.Alfa_w, 40000);
    // Mean of the end differences: the inlet water against the superheated suction (Te_asp +
    // Surrisc), and the outlet water against the refrigerant inlet temperature.
    double dt =
        ((c.Tw_in_ev - (LineaAspirazione.Te_asp + DatiMacchina.Surrisc)) + (c.Tw_out_ev - s.T_ref_in)) / 2;
    // Fluid correction: 1.15 for R410A, 0.97 for every other fluid.
    dt *= DatiMacchina.Fluido == "R410A" ? 1.15 : 0.97;
    return n * Piastra.Area_Pias * s.U_glob * dt;
}

}  // namespace

void CalcolaCondensatorePiastre(Single& NumPiastre) {
    const auto& c = CondizioniCalcolo;
    // The water properties are set first, since both models read ProprietaAcquaGlicole.
    ProprietaLatoAcqua(c.Tw_in_cn, c.Tw_out_cn, c.Glic_cn);
    if (Nuovo())
        CondensatoreNuovo(NumPiastre);
    else
        CondensatoreVecchio(NumPiastre);
}

std::string TestoErroreEvaporatore(const Rt::Error& e) {
    // The error number and its description, separated by two spaces.
    return "Errore : " + std::to_string(e.Number) + "  " + e.Description;
}

void CalcolaEvaporatorePiastre(Single& NumPiastre) {
    EvaporatorePiastre(NumPiastre, nullptr);
}

void EvaporatorePiastre(Single& NumPiastre, void (*Preparazione)()) {
    try {
        // The optional hook runs inside the try, so its run-time errors are logged and reported
        // like those of the model.
        if (Preparazione) Preparazione();
        const auto& c = CondizioniCalcolo;
        ProprietaLatoAcqua(c.Tw_in_ev, c.Tw_out_ev, c.Glic_ev);
        const double n = NumPiastre;
        const Single pot = Nuovo() ? EvaporatoreNuovo(n) : EvaporatoreVecchio(n);
        // Assigned only after the model has returned, so an error leaves Pot_evap as it was.
        StatoCiclo.Pot_evap = pot;
    } catch (const CalcoloInterrotto&) {
        // An interruption already logged where it happened is passed on unchanged, so it is not
        // logged or shown a second time.
        throw;  // reported where it happened
    } catch (const Rt::Error& e) {
        // Logged first, so that the row is stored before the box waits; the
        // calculation ends here, so the box is shown once, not at every step.
        ErroreCalcolo("CalcolaEvaporatorePiastre", e);
        Ui::Finestre().MsgBox(TestoErroreEvaporatore(e), Ui::vbOKOnly, "");
        throw CalcoloInterrotto(e);
    }
}

void CalcolaEvaporatoreFascio() {
    auto& s = ScambiatorePiastre;
    const auto& c = CondizioniCalcolo;
    RisultatiIdraulici.Portata_acqua_ev =
        Div(RisultatiUnita.Pot_frig * 0.86, c.Tw_in_ev - c.Tw_out_ev);  // kg/h
    s.Portata_w = RisultatiIdraulici.Portata_acqua_ev / 3600;           // kg/s
    ProprietaLatoAcqua(c.Tw_in_ev, c.Tw_out_ev, c.Glic_ev);
    LookupLiquido();
    LookupEvaporatore();
    // The refrigerant temperature is taken as the mean of the inlet temperature and Te_asp. The
    // absolute value below keeps the logarithm defined when the two ends differ in sign.
    const Single tm = (s.T_ref_in + LineaAspirazione.Te_asp) / 2;
    const double d1 = c.Tw_in_ev - tm;
    const double d2 = c.Tw_out_ev - tm;
    s.DTML = Div(d1 - d2, Rt::Log(std::fabs(Div(d1, d2))));
    // Conductance, W/K: three laws of the water flow blended by the
    // refrigerant mass flow.
    const double w = s.Portata_w;
    const Single l1 = 368.46 * w + 66684;
    const Single l2 = 344.05 * w + 74261;
    const Single l3 = 461.8 * w + 70178;
    const double g = RisultatiUnita.Portata_ref;
    double ua;
    // The bounds are compared as Single values. Between two bounds the two neighbouring laws are
    // blended linearly, the divisors 0.796 and 0.778 being the widths of the bands; e.g. a flow of
    // 3.984 gives f = 0.5, halfway between l1 and l2. Outside the bands the end law holds.
    if (g < double(Single(3.586))) {
        ua = l1;
    } else if (g <= double(Single(4.382))) {
        const Single f = (g - 3.586) / 0.796;
        ua = l1 + (l2 - l1) * f;
    } else if (g <= double(Single(5.16))) {
        const Single f = (g - 4.382) / 0.778;
        ua = l2 + (l3 - l2) * f;
    } else {
        ua = l3;
    }
    StatoCiclo.Pot_evap = s.DTML * ua;
    const double glic = c.Glic_ev;
    // Glycol correction: 0 % gives 1.001, and 20 % gives -0.008 - 0.04 + 1.001 = 0.953.
    StatoCiclo.Pot_evap = StatoCiclo.Pot_evap * (-2e-5 * glic * glic - 0.002 * glic + 1.001);
}

}  // namespace Mod_main
