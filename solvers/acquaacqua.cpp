/*
 * Supplies the steps that the solver skeleton SolutoreCiclo calls for water-to-water units with a
 * brazed-plate condenser. SolutoreCondensatoreAcqua holds what the plate-condenser solvers share:
 * where the condensing bracket starts, when the outer iteration goes on, and the step limits.
 * SolutoreAcquaAcqua evaluates one compressor map with a plate evaporator and a plate condenser,
 * and measures its balances in W divided by 100. SolutoreAcquaAcquaA reuses that chain with two
 * maps on one circuit. All steps read and write the shared StatoCiclo, RisultatiUnita and
 * DatiMacchina records. The entry points build limits and maps from their arguments, then run
 * Esegui on a temporary solver.
 */
#include "solvers/acquaacqua.h"

#include <cmath>

#include "common/CondizioniCalcolo.h"
#include "common/DatiFamiglia.h"
#include "common/DatiMacchina.h"
#include "common/ParzialiCompressori.h"
#include "common/RisultatiUnita.h"
#include "common/StatoCiclo.h"
#include "components/plate_exchangers.h"
#include "data/compressore.h"

namespace Mod_main {

// --- Shared by the plate-condenser solvers ----------------------------------

double SolutoreCondensatoreAcqua::TcInferioreIniziale() const {
    // The lower end of the condensing bracket starts at the water leaving the condenser, so the
    // search never tries a Tc below that temperature.
    return CondizioniCalcolo.Tw_out_cn;
}

Single SolutoreCondensatoreAcqua::TcCicloIniziale() const {
    return StatoCiclo.Tc_ciclo;
}

bool SolutoreCondensatoreAcqua::ProseguiEsterno() {
    // The outer loop goes on while its error is above 1; with ErroreEsterno in W/100, that is a
    // gap of more than 100 W between Pot_cond and Pot_term.
    return StatoCiclo.Errore_est > 1.0;
}

void SolutoreCondensatoreAcqua::DopoPassoInterno() {
    // Passing LimitePassi (200 here, 100 for ACQUAACQUA_A) ends the solver with code "005"; the
    // outer loop uses "004".
    if (StatoCiclo.Cont_int > LimitePassi()) Termina("005");
}

void SolutoreCondensatoreAcqua::DopoPassoEsterno() {
    if (StatoCiclo.Cont_est > LimitePassi()) Termina("004");
}

// --- ACQUAACQUA -------------------------------------------------------------

void SolutoreAcquaAcqua::Compressori() {
    Mappa(mappa_, VelocitaVariabile());
}

double SolutoreAcquaAcqua::Evaporatore() {
    CalcolaEvaporatorePiastre(piastreEv_);
    return StatoCiclo.Pot_evap;
}

double SolutoreAcquaAcqua::ErroreInterno(double capacita) {
    // Dividing by 100 means a 250 W gap between capacity and Pot_frig gives an error of 2.5.
    return std::fabs(capacita - double(RisultatiUnita.Pot_frig)) / 100;
}

void SolutoreAcquaAcqua::FineCicloInterno() {
    auto& s = StatoCiclo;
    // Runs after each inner iteration, so the next outer step never starts with Te_calc above
    // TE_Max.
    if (s.Te_calc > double(Limiti().TE_Max)) s.Te_calc = Limiti().TE_Max;
}

double SolutoreAcquaAcqua::Condensatore() {
    CalcolaCondensatorePiastre(piastreCn_);
    StatoCiclo.Num_Evaporatori_calc = DatiMacchina.Num_Evaporatori;
    return StatoCiclo.Pot_cond;
}

double SolutoreAcquaAcqua::ErroreEsterno() {
    return std::fabs(double(StatoCiclo.Pot_cond) - double(RisultatiUnita.Pot_term)) / 100;
}

void SolutoreAcquaAcqua::Fine() {
    auto& s = StatoCiclo;
    // Condensation control holds the condensing temperature up; the point is
    // not balanced again.
    const Single controllo = DatiFamiglia.TempControlloCondensazione;
    // The raised Tc_calc is not balanced again, but the range checks, the compressors and the
    // current that follow all use it.
    if (Single(s.Tc_calc) < controllo) s.Tc_calc = controllo;
    ControlliFinali();
    CompressoriFinali();
    Corrente();
    ScalaFinale();
}

void SolutoreAcquaAcqua::CompressoriFinali() {
    Compressori();
    // With more compressors than evaporators, the results are scaled up and Pot_term is
    // recomputed: 10 kW cooling with 2 kW absorbed gives 11.9 kW.
    if (double(DatiMacchina.N_compressori) > double(DatiMacchina.Num_Evaporatori)) {
        ScalaTutto();
        RisultatiUnita.Pot_term = RisultatiUnita.Pot_frig + 0.95 * RisultatiUnita.Pot_ass;
    }
}

void SolutoreAcquaAcqua::Corrente() {
    auto& r = RisultatiUnita;
    CalcolaCorrenteCompressore(StatoCiclo.Tc_calc, StatoCiclo.Te_calc, r.Corrente_compr, mappa_.CrAs,
                               mappa_.PolInt);
    // The map's current is for one compressor; the unit's is that times N_compressori.
    r.Corrente_compr = r.Corrente_compr * DatiMacchina.N_compressori;
}

// --- ACQUAACQUA_A -----------------------------------------------------------

void SolutoreAcquaAcquaA::Compressori() {
    DueCompressori(mappa_, mappa2_);
}

void SolutoreAcquaAcquaA::ValutaPasso() {
    Compressori();
    // Each step re-evaluates both maps and then refreshes Pot_term by the same 0.95 rule as the
    // one-model solver.
    RisultatiUnita.Pot_term = RisultatiUnita.Pot_frig + 0.95 * RisultatiUnita.Pot_ass;
}

double SolutoreAcquaAcquaA::Condensatore() {
    CalcolaCondensatorePiastre(piastreCn_);
    auto& s = StatoCiclo;
    const auto& m = DatiMacchina;
    // Only with more than one evaporator is the plate duty multiplied by N_compressori.
    if (double(m.Num_Evaporatori) > 1) s.Pot_cond = s.Pot_cond * m.N_compressori;
    s.Num_Evaporatori_calc = m.Num_Evaporatori;
    return s.Pot_cond;
}

void SolutoreAcquaAcquaA::CompressoriFinali() {
    // Reuses ValutaPasso, so the final point skips ScalaTutto; ScalaFinale is also empty in this
    // class.
    ValutaPasso();
}

void SolutoreAcquaAcquaA::Corrente() {
    DueCorrenti(mappa_, mappa2_);
}

// --- Entry points -----------------------------------------------------------

void ACQUAACQUA(int, const Single& TC_Min, const Single& TC_Max, const Single& TE_Min, const Single& TE_Max,
                const Single& TcNominale, const Single& SottorafNominale, const MatriceCompressore& PtFr,
                const MatriceCompressore& PtAs, const MatriceCompressore& CrAs,
                const MatriceCompressore& PolInt, Single& NumPiastreEvaporatore,
                Single& NumPiastreCondensatore) {
    LimitiCompressore l{TC_Min, TC_Max, TE_Min, TE_Max};
    // MappaCompressore takes PolInt before CrAs, the reverse of the order of the arguments.
    MappaCompressore m{TcNominale, SottorafNominale, PtFr, PtAs, PolInt, CrAs};
    SolutoreAcquaAcqua("ACQUAACQUA", l, m, NumPiastreEvaporatore, NumPiastreCondensatore).Esegui();
}

void ACQUAACQUA_A(int, const Single& TC_Min, const Single& TC_Max, const Single& TE_Min, const Single& TE_Max,
                  const Single& TcNominale1, const Single& SottorafNominale1, const MatriceCompressore& PtFr1,
                  const MatriceCompressore& PtAs1, const MatriceCompressore& PolInt1,
                  const Single& TcNominale2, const Single& SottorafNominale2, const MatriceCompressore& PtFr2,
                  const MatriceCompressore& PtAs2, const MatriceCompressore& PolInt2,
                  const MatriceCompressore& CrAs1, const MatriceCompressore& CrAs2,
                  Single& NumPiastreEvaporatore, Single& NumPiastreCondensatore) {
    LimitiCompressore l{TC_Min, TC_Max, TE_Min, TE_Max};
    MappaCompressore m1{TcNominale1, SottorafNominale1, PtFr1, PtAs1, PolInt1, CrAs1};
    MappaCompressore m2{TcNominale2, SottorafNominale2, PtFr2, PtAs2, PolInt2, CrAs2};
    // The plate counts are bound by reference to the caller's variables for the solver's whole
    // life.
    SolutoreAcquaAcquaA("ACQUAACQUA_A", l, m1, m2, NumPiastreEvaporatore, NumPiastreCondensatore).Esegui();
}

}  // namespace Mod_main
