/*
 * Implements the close-control solvers as overrides of SolutoreCiclo's steps. The shared base sets
 * the evaporating bracket, the inner test at 5, the inner and outer step caps, the compressor map
 * (with a second type summed in when one is loaded) and the current. Each derived solver picks its
 * outer tolerance, its evaporating-temperature checks, its condenser and when it scales the group.
 * All figures pass through the globals StatoCiclo, RisultatiUnita, ParzialiCompressori and
 * DatiMacchina, so within a step the compressors come first, then the heat rejected, then the
 * condenser duty.
 */
#include "solvers/close_control.h"

#include "common/CondizioniCalcolo.h"
#include "common/DatiMacchina.h"
#include "common/LineaAspirazione.h"
#include "common/LineaMandata.h"
#include "common/ParzialiCompressori.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "common/StatoCiclo.h"
#include "common/stringhe.h"
#include "components/coils.h"
#include "components/condenser_coils.h"
#include "components/plate_exchangers.h"
#include "data/compressore.h"

namespace Mod_main {

namespace {

// Heat rejected is the capacity plus 95 % of the absorbed power, so it must be recomputed after
// any change of Pot_frig or Pot_ass; for example, 10 kW and 3 kW give 12.85 kW.
void AggiornaTermica() {
    auto& r = RisultatiUnita;
    r.Pot_term = r.Pot_frig + 0.95 * r.Pot_ass;
}

// The counts are compared as doubles; a true answer makes ACQUAARIA scale the group during each
// condensing step.
bool PiuCompressoriCheEvaporatori() {
    return double(DatiMacchina.N_compressori) > double(DatiMacchina.Num_Evaporatori);
}

}  // namespace

// --- What the three share -----------------------------------------------------

void SolutoreCloseControl::LimitiEvaporazione(bool) {
    StatoCiclo.Te_inf = Limiti().TE_Min;
    // The upper end is 9 above the map's TE_Max, so with a TE_Max of 12 the evaporating bisection
    // searches up to 21.
    StatoCiclo.Te_sup = double(Limiti().TE_Max) + 9;
}

void SolutoreCloseControl::InizioPassoEsterno() {
    // The base work runs first and the reset follows, so the PassiInterni test in DopoPassoInterno
    // counts from zero.
    SolutoreCiclo::InizioPassoEsterno();
    // Each outer step has its own inner step count.
    StatoCiclo.Cont_int = 0;
}

bool SolutoreCloseControl::ProseguiInterno() {
    // The inner bisection goes on while the error is above 5; DopoPassoInterno sets it to 1 at the
    // tenth step.
    return StatoCiclo.Errore_int > 5.0;
}

void SolutoreCloseControl::Compressori() {
    auto& r = RisultatiUnita;
    auto& p = ParzialiCompressori;
    // This evaluates the first type's map at fixed speed (false), and its results land in
    // RisultatiUnita.
    Mappa(mappa_, false);
    // The second type is added only when the solver was built to take one (true for ARIAARIA and
    // MOTOEVAPORANTI) and the flag is exactly -1; otherwise the first type's figures stand alone.
    if (!secondoTipo_ || double(p.FlagSecondoTipo) != -1.0) return;
    // The first type's figures are saved before the second map overwrites RisultatiUnita.
    p.Pot_frig_tipo1 = r.Pot_frig;
    p.Pot_ass_tipo1 = r.Pot_ass;
    p.Portata_ref_tipo1 = r.Portata_ref;
    Mappa(MappaDi(Compressore2), false);
    // The two types are summed; for example, 8 kW from the first and 5 kW from the second give 13
    // kW, while the *_tipo1 members keep the first type's share.
    r.Pot_frig = p.Pot_frig_tipo1 + r.Pot_frig;
    r.Pot_ass = p.Pot_ass_tipo1 + r.Pot_ass;
    r.Portata_ref = p.Portata_ref_tipo1 + r.Portata_ref;
}

double SolutoreCloseControl::Evaporatore() {
    // The duty is read back from StatoCiclo after the coil call rather than taken from the call
    // itself.
    CalcolaBatteriaEvaporante(LineaAspirazione.Te_asp, LineaMandata.Tc_mand);
    return StatoCiclo.Pot_batt_ev;
}

void SolutoreCloseControl::DopoPassoInterno() {
    // The error is set under the tolerance: the inner test ends the bisection.
    if (StatoCiclo.Cont_int == PassiInterni) StatoCiclo.Errore_int = 1.0;
}

void SolutoreCloseControl::DopoPassoEsterno() {
    // This reports only when the cap is reached and the outer error is still above the derived
    // solver's tolerance; a bisection that has converged by step 100 is not reported.
    if (StatoCiclo.Cont_est >= PassiEsterni && ProseguiEsterno()) Termina("004");
}

void SolutoreCloseControl::Corrente() {
    auto& r = RisultatiUnita;
    // The current comes only from the first type's map, at the computed temperatures; a second
    // type adds none.
    CalcolaCorrenteCompressore(StatoCiclo.Tc_calc, StatoCiclo.Te_calc, r.Corrente_compr, mappa_.CrAs,
                               mappa_.PolInt);
    // The current is scaled to the unit; for example, 12 A with 3 compressors gives 36 A.
    r.Corrente_compr = r.Corrente_compr * DatiMacchina.N_compressori;
}

std::string SolutoreCloseControl::Descrizione(const std::string&) const {
    // Every code gets the same message, and the code argument is not read.
    return Stringa(98);
}

void SolutoreCloseControl::ControlloEvaporazione(double limite) {
    // The test is strict, so a midpoint equal to the limit goes on.
    if (StatoCiclo.Te_calc > limite) Termina("002");
}

// --- ACQUAARIA ------------------------------------------------------------------

bool SolutoreAcquaAria::ProseguiEsterno() {
    return StatoCiclo.Errore_est > 2.0;
}

void SolutoreAcquaAria::PuntoMedioEvaporazione() {
    SolutoreCloseControl::PuntoMedioEvaporazione();
    // The check reads Te_calc, so it runs after the base midpoint step, against a fixed 20.
    ControlloEvaporazione(20);
}

double SolutoreAcquaAria::Condensatore() {
    // The plate count is read through the entry point's reference at every condenser evaluation.
    CalcolaCondensatorePiastre(numPiastre_);
    return StatoCiclo.Pot_cond;
}

void SolutoreAcquaAria::PassoCondensazione() {
    auto& s = StatoCiclo;
    const auto& m = DatiMacchina;
    // The plate condenser sees the heat of one compressor, then the capacity
    // is scaled to the unit.
    Compressori();
    AggiornaTermica();
    s.Quota_cond = Rt::Div(m.NumCondensatoriCircuito, m.N_compressori);
    // The condenser runs on the unscaled compressor figures of this step.
    s.Pot_cond = Condensatore();
    const bool gruppo = PiuCompressoriCheEvaporatori();
    // The group is scaled only after the condenser has run, and the heat rejected is then
    // recomputed from the scaled figures.
    if (gruppo) ScalaTutto();
    AggiornaTermica();
    // For example, a 10 kW duty with a share of 0.5 becomes 5 kW, and 20 kW for a group of 4
    // compressors.
    s.Pot_cond = s.Pot_cond * s.Quota_cond;
    if (gruppo) s.Pot_cond = s.Pot_cond * m.N_compressori;
}

void SolutoreAcquaAria::Fine() {
    auto& r = RisultatiUnita;
    const auto& m = DatiMacchina;
    // The final check is at 15, which is stricter than the 20 used at the inner midpoints.
    ControlloEvaporazione(15);
    Corrente();
    // With as many compressors as evaporators the group is scaled only here; with more it was
    // scaled in each step, and with fewer it is never scaled.
    if (double(m.N_compressori) == double(m.Num_Evaporatori)) ScalaTutto();
    // The catalogue coefficients are applied after any scaling, and the heat rejected then follows
    // the corrected figures.
    r.Pot_frig = r.Pot_frig * m.Coeff_Pot_frig;
    r.Pot_ass = r.Pot_ass * m.Coeff_Pot_ass;
    AggiornaTermica();
    // The plate condenser leaves its water flow in l/h.
    RisultatiIdraulici.Portata_acqua_ev = RisultatiIdraulici.Portata_acqua_ev / 3600;
}

// --- ARIAARIA ---------------------------------------------------------------------

bool SolutoreAriaAria::ProseguiEsterno() {
    return StatoCiclo.Errore_est > 5.0;
}

void SolutoreAriaAria::PuntoMedioEvaporazione() {
    SolutoreCloseControl::PuntoMedioEvaporazione();
    // The limit sits 0.2 below the map's TE_Max; for example, a TE_Max of 10 ends the run at a
    // midpoint above 9.8.
    ControlloEvaporazione(double(Limiti().TE_Max) - 0.2);
}

void SolutoreAriaAria::ValutaPasso() {
    Compressori();
    // The group is scaled unconditionally at every evaluation, unlike in ACQUAARIA.
    ScalaTutto();
    AggiornaTermica();
}

double SolutoreAriaAria::Condensatore() {
    const auto& c = CondizioniCalcolo;
    // The coil gets the refrigerant flow already scaled to the unit by ValutaPasso, along with the
    // compressor count.
    CalcolaBatteriaCondensante(c.Tsa_cn, c.Ur_cn, RisultatiUnita.Portata_ref, DatiMacchina.N_compressori);
    return StatoCiclo.Pot_cond;
}

void SolutoreAriaAria::PassoCondensazione() {
    // The condenser share is set to 1, so the finned coil's duty is not reduced.
    StatoCiclo.Quota_cond = 1;
    ValutaPasso();
    StatoCiclo.Pot_cond = Condensatore();
}

void SolutoreAriaAria::DopoPassoEsterno() {
    // This is tested before the base cap check.
    if (StatoCiclo.Tc_calc > 66) Termina("003");
    SolutoreCloseControl::DopoPassoEsterno();
}

void SolutoreAriaAria::Fine() {
    // The figures are those of the whole unit already: scaled at every
    // evaluation, not again here.
    Corrente();
}

// --- MOTOEVAPORANTI ---------------------------------------------------------------

void SolutoreMotoevaporanti::PuntoMedioEvaporazione() {
    SolutoreCloseControl::PuntoMedioEvaporazione();
    // This uses the same limit as ARIAARIA, 0.2 below TE_Max.
    ControlloEvaporazione(double(Limiti().TE_Max) - 0.2);
}

void SolutoreMotoevaporanti::ValutaPasso() {
    Compressori();
    ScalaTutto();
    AggiornaTermica();
}

double SolutoreMotoevaporanti::Condensatore() {
    // No condenser: never run.
    return StatoCiclo.Pot_cond;
}

// --- Entry points -----------------------------------------------------------------

bool ACQUAARIA(const Variant&, const Single& TC_Min, const Single& TC_Max, const Single& TE_Min,
               const Single& TE_Max, const Single& TcNominale, const Single& SottorafNominale,
               const MatriceCompressore& PtFr, const MatriceCompressore& PtAs, const MatriceCompressore& CrAs,
               const MatriceCompressore& PolInt, Single& NumPiastre) {
    // The solver holds the limits and the map by reference, and both live until this function
    // returns, beyond Esegui.
    LimitiCompressore l{TC_Min, TC_Max, TE_Min, TE_Max};
    MappaCompressore m{TcNominale, SottorafNominale, PtFr, PtAs, PolInt, CrAs};
    // NumPiastre is passed on by reference, so each condenser evaluation reads its current value.
    return SolutoreAcquaAria(l, m, NumPiastre).Esegui();
}

bool ARIAARIA(const Variant&, const Single& TC_Min, const Single& TC_Max, const Single& TE_Min,
              const Single& TE_Max, const Single& TcNominale, const Single& SottorafNominale,
              const MatriceCompressore& PtFr, const MatriceCompressore& PtAs, const MatriceCompressore& CrAs,
              const MatriceCompressore& PolInt, Single&) {
    LimitiCompressore l{TC_Min, TC_Max, TE_Min, TE_Max};
    MappaCompressore m{TcNominale, SottorafNominale, PtFr, PtAs, PolInt, CrAs};
    // The plate count is not used, and the solver's answer goes back to the dispatcher.
    return SolutoreAriaAria(l, m).Esegui();
}

bool MOTOEVAPORANTI(const Variant&, const Single& TC_Min, const Single& TC_Max, const Single& TE_Min,
                    const Single& TE_Max, const Single& TcNominale, const Single& SottorafNominale,
                    const MatriceCompressore& PtFr, const MatriceCompressore& PtAs,
                    const MatriceCompressore& CrAs, const MatriceCompressore& PolInt, Single&) {
    LimitiCompressore l{TC_Min, TC_Max, TE_Min, TE_Max};
    MappaCompressore m{TcNominale, SottorafNominale, PtFr, PtAs, PolInt, CrAs};
    return SolutoreMotoevaporanti(l, m).Esegui();
}

}  // namespace Mod_main
