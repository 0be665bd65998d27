/*
 * Implements the heat-pump solvers as overrides of SolutoreCondensatoreAcqua. Tolerances chosen
 * from the refrigerant and the model code are stored in StatoCiclo at the start of the run and of
 * each outer step, and the bisection tests read them back. Each step evaluates the compressors,
 * scales the group when compressors outnumber Num_Evaporatori_calc, and sets the heat rejected.
 * POMPADICAL_A swaps in two summed models, its own coil scaling and tolerances, and skips the base
 * first evaluation.
 */
#include "solvers/pompadical.h"

#include "common/CondizioniCalcolo.h"
#include "common/DatiMacchina.h"
#include "common/RisultatiUnita.h"
#include "common/StatoCiclo.h"
#include "components/coils.h"
#include "components/plate_exchangers.h"
#include "data/compressore.h"

namespace Mod_main {

// --- POMPADICAL -------------------------------------------------------------

bool SolutorePompaDiCalore::ModelloQYA() {
    // Codes shorter than three characters are compared whole, since substr from position 0 does
    // not throw.
    return DatiMacchina.CodiceModello.substr(0, 3) == "QYA";
}

bool SolutorePompaDiCalore::R410A() {
    return DatiMacchina.Fluido == "R410A";
}

void SolutorePompaDiCalore::LimitiEvaporazione(bool) {
    const double teMin = Limiti().TE_Min;
    // For R410A the bracket starts at TE_Min; for any other fluid it starts 10 below, so a TE_Min
    // of -20 gives -30.
    StatoCiclo.Te_inf = R410A() ? teMin : teMin - 10;
    // The upper end follows the outdoor air condition rather than the map's TE_Max.
    StatoCiclo.Te_sup = CondizioniCalcolo.Tsa_ev;
}

Single SolutorePompaDiCalore::TolleranzaEsterna() const {
    // QYA models get 0.5 whatever the fluid.
    return ModelloQYA() ? 0.5 : 2.0;
}

Single SolutorePompaDiCalore::TolleranzaInterna() const {
    if (ModelloQYA()) return 0.5;
    // Other models get 3.5 for R410A and 1.5 for any other fluid.
    return R410A() ? 3.5 : 1.5;
}

void SolutorePompaDiCalore::ValutazioneIniziale() {
    SolutoreCondensatoreAcqua::ValutazioneIniziale();
    // The tolerance is stored after the base first evaluation, and ProseguiEsterno reads it from
    // StatoCiclo.
    StatoCiclo.Toll_est = TolleranzaEsterna();
}

void SolutorePompaDiCalore::InizioPassoEsterno() {
    SolutoreCondensatoreAcqua::InizioPassoEsterno();
    // It is set at every outer step, so one value holds for the whole inner bisection.
    StatoCiclo.Toll_int = TolleranzaInterna();
}

bool SolutorePompaDiCalore::ProseguiEsterno() {
    // The error is cast to Single to compare like with like against the stored Single tolerance.
    return Single(StatoCiclo.Errore_est) > StatoCiclo.Toll_est;
}

bool SolutorePompaDiCalore::ProseguiInterno() {
    return Single(StatoCiclo.Errore_int) > StatoCiclo.Toll_int;
}

void SolutorePompaDiCalore::Compressori() {
    // The speed mode comes from VelocitaVariabile, whereas the close-control solvers always use
    // fixed speed.
    Mappa(mappa_, VelocitaVariabile());
}

void SolutorePompaDiCalore::ValutaPasso() {
    Compressori();
    // The group is scaled only when compressors outnumber Num_Evaporatori_calc, and the heat
    // rejected follows the figures as they then stand.
    if (double(DatiMacchina.N_compressori) > double(StatoCiclo.Num_Evaporatori_calc)) ScalaTutto();
    RisultatiUnita.Pot_term = RisultatiUnita.Pot_frig + 0.95 * RisultatiUnita.Pot_ass;
}

double SolutorePompaDiCalore::Evaporatore() {
    auto& s = StatoCiclo;
    auto& r = RisultatiUnita;
    const auto& m = DatiMacchina;
    const double batterie = m.Num_Condensatori;
    // A count of exactly 1 runs the coil at full share, a count above 1 splits the flow, and 0 or
    // less skips the coil.
    if (batterie == 1) {
        s.Quota_evap = 1;
        CalcolaBatteriaEvaporantePDC();
    } else if (batterie > 1) {
        // Each coil takes Portata_ref / NumCondensatoriCircuito of the flow;
        // Portata_ref stays divided until the next compressor evaluation.
        s.Quota_evap = Rt::Div(m.NumCondensatoriCircuito, m.N_compressori);
        r.Portata_ref = Rt::Div(r.Portata_ref, m.N_compressori);
        CalcolaBatteriaEvaporantePDC();
        // The single coil's duty is then brought to the circuit by ScalaBatteria, which
        // POMPADICAL_A overrides.
        ScalaBatteria();
    }
    // No coil at all: the duty of the previous step stays.
    return s.Pot_batt_ev;
}

void SolutorePompaDiCalore::ScalaBatteria() {
    auto& s = StatoCiclo;
    const auto& m = DatiMacchina;
    // For example, with a share of 0.5 and a 10 kW coil, a group of 4 gives 20 kW; otherwise the
    // result is 5 kW.
    if (double(m.N_compressori) > double(s.Num_Evaporatori_calc))
        s.Pot_batt_ev = s.Pot_batt_ev * (s.Quota_evap * m.N_compressori);
    else
        s.Pot_batt_ev = s.Pot_batt_ev * s.Quota_evap;
}

double SolutorePompaDiCalore::Condensatore() {
    // The plate count comes from DatiMacchina, not from the entry point's argument.
    CalcolaCondensatorePiastre(DatiMacchina.Num_piastre_Condens);
    return StatoCiclo.Pot_cond;
}

void SolutorePompaDiCalore::Corrente() {
    auto& r = RisultatiUnita;
    CalcolaCorrenteCompressore(StatoCiclo.Tc_calc, StatoCiclo.Te_calc, r.Corrente_compr, mappa_.CrAs,
                               mappa_.PolInt);
    r.Corrente_compr = r.Corrente_compr * DatiMacchina.N_compressori;
}

// --- POMPADICAL_A -----------------------------------------------------------

void SolutorePompaDiCaloreA::LimitiEvaporazione(bool inizio) {
    // The first bracket is the base one; every later outer step starts 10 below TE_Min, even for
    // R410A.
    if (inizio) return SolutorePompaDiCalore::LimitiEvaporazione(inizio);
    StatoCiclo.Te_inf = double(Limiti().TE_Min) - 10;
    StatoCiclo.Te_sup = CondizioniCalcolo.Tsa_ev;
}

Single SolutorePompaDiCaloreA::TolleranzaEsterna() const {
    // R410A gets 2.0 and any other fluid 1.0; the model code plays no part here.
    return R410A() ? 2.0 : 1.0;
}

Single SolutorePompaDiCaloreA::TolleranzaInterna() const {
    return R410A() ? 2.6 : 1.0;
}

void SolutorePompaDiCaloreA::ValutazioneIniziale() {
    // Only the two-model evaluation and the tolerance run here; the base first evaluation is not
    // called.
    Compressori();
    StatoCiclo.Toll_est = TolleranzaEsterna();
}

void SolutorePompaDiCaloreA::Compressori() {
    // Both maps are combined by DueCompressori, and ValutaPasso applies no group scaling
    // afterwards.
    DueCompressori(mappa_, mappa2_);
}

void SolutorePompaDiCaloreA::ValutaPasso() {
    Compressori();
    RisultatiUnita.Pot_term = RisultatiUnita.Pot_frig + 0.95 * RisultatiUnita.Pot_ass;
}

void SolutorePompaDiCaloreA::ScalaBatteria() {
    // The coil duty is multiplied by NumCondensatoriCircuito, and Quota_evap is not used.
    StatoCiclo.Pot_batt_ev = StatoCiclo.Pot_batt_ev * DatiMacchina.NumCondensatoriCircuito;
}

void SolutorePompaDiCaloreA::Corrente() {
    DueCorrenti(mappa_, mappa2_);
}

// --- Entry points -----------------------------------------------------------

void POMPADICAL(int, const Single& TC_Min, const Single& TC_Max, const Single& TE_Min, const Single& TE_Max,
                const Single& TcNominale, const Single& SottorafNominale, const MatriceCompressore& PtFr,
                const MatriceCompressore& PtAs, const MatriceCompressore& CrAs,
                const MatriceCompressore& PolInt, const Single&) {
    LimitiCompressore l{TC_Min, TC_Max, TE_Min, TE_Max};
    MappaCompressore m{TcNominale, SottorafNominale, PtFr, PtAs, PolInt, CrAs};
    // The solver's answer is dropped, since this entry point returns nothing.
    SolutorePompaDiCalore("POMPADICAL", l, m).Esegui();
}

void POMPADICAL_A(const Single& TC_Min, const Single& TC_Max, const Single& TE_Min, const Single& TE_Max,
                  const Single& TcNominale1, const Single& SottorafNominale1, const MatriceCompressore& PtFr1,
                  const MatriceCompressore& PtAs1, const MatriceCompressore& PolInt1,
                  const Single& TcNominale2, const Single& SottorafNominale2, const MatriceCompressore& PtFr2,
                  const MatriceCompressore& PtAs2, const MatriceCompressore& PolInt2,
                  const MatriceCompressore& CrAs1, const MatriceCompressore& CrAs2, const Single&) {
    LimitiCompressore l{TC_Min, TC_Max, TE_Min, TE_Max};
    MappaCompressore m1{TcNominale1, SottorafNominale1, PtFr1, PtAs1, PolInt1, CrAs1};
    MappaCompressore m2{TcNominale2, SottorafNominale2, PtFr2, PtAs2, PolInt2, CrAs2};
    // Both models share one envelope; only the first map also becomes mappa_.
    SolutorePompaDiCaloreA("POMPADICAL_A", l, m1, m2).Esegui();
}

}  // namespace Mod_main
