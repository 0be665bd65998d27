/*
 * Implements the steps of the chiller solvers on the common skeleton: the refrigerant state along
 * the suction and discharge lines, the compressor maps (one model scaled by N_compressori, or two
 * models summed), the evaporator and condenser models and their scaling to the unit, and the entry
 * points that build a solver from the dispatcher's arguments and run it. The steps share no data
 * among themselves except through the global calculation records (StatoCiclo, StatoRefrigerante,
 * RisultatiUnita, DatiMacchina, ParzialiCompressori). The line velocities read Portata_ref as the
 * last compressor map left it. Condenser steps may change N_compressori for one evaluation and
 * always put it back through CompressoriSalvati.
 */
#include "solvers/chiller.h"

#include <cstdio>

#include "common/number_format.h"
#include "common/CondizioniCalcolo.h"
#include "common/ControlloCalcolo.h"
#include "common/DatiCompressoreComuni.h"
#include "common/DatiMacchina.h"
#include "common/LineaAspirazione.h"
#include "common/LineaMandata.h"
#include "common/ParzialiCompressori.h"
#include "common/RisultatiUnita.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoCiclo.h"
#include "common/StatoRefrigerante.h"
#include "common/stringhe.h"
#include "components/cond_remoto.h"
#include "components/condenser_coils.h"
#include "components/linee.h"
#include "components/plate_exchangers.h"
#include "data/compressore.h"
#include "data/refrigerant.h"

namespace Mod_main {

namespace {

// The value of pi the suction and discharge velocities use; changing it shifts every line velocity
// and pressure drop.
constexpr double kPi = 3.1416;

// Puts N_compressori back however the block that changed it ends.
class CompressoriSalvati {
public:
    // The saved count lives in one shared field, so only one instance may be live at a time: a
    // nested one would overwrite the first one's saved value.
    CompressoriSalvati() { StatoCiclo.N_compressori_salvato = DatiMacchina.N_compressori; }
    ~CompressoriSalvati() { DatiMacchina.N_compressori = StatoCiclo.N_compressori_salvato; }
    // No copies, so the count is put back exactly once.
    CompressoriSalvati(const CompressoriSalvati&) = delete;
    CompressoriSalvati& operator=(const CompressoriSalvati&) = delete;
};

}  // namespace

// --- Refrigerant state and lines --------------------------------------------

void SolutoreCiclo::StatoLinee() {
    LineaAspirazioneStato();
    LineaMandataStato();
}

// `valore` only names the point in the failure message. The lookup reads its input from the
// refrigerant state, which each caller sets just before the call (T_vap for column 3, P_sat for
// column 1).
void SolutoreCiclo::Saturo(int colonna, double valore) {
    auto& r = StatoRefrigerante;
    r.Prop_colonna = colonna;
    r.Prop_tabella = 0;
    ProprietaRefrigerante(r.Prop_colonna, r.Prop_ingresso, r.Prop_tabella);
    // A state outside the tables (all zeros) cannot go on.
    if (!(double(r.P_sat) > 0))
        Interrompi("refrigerant state outside the tables at " + std::string(colonna == 1 ? "P " : "T ") +
                   FormatoNumeri::TestoDiagnostico(valore));
}

void SolutoreCiclo::LineaAspirazioneStato() {
    auto& r = StatoRefrigerante;
    auto& a = LineaAspirazione;
    const auto& d = DatiMacchina;
    const auto& s = StatoCiclo;
    const double portata = RisultatiUnita.Portata_ref;

    // Suction: saturated vapour at the evaporating temperature, the line drop,
    // and the saturation temperature at the evaporator end of the line.
    r.T_vap = s.Te_sing;
    Saturo(3, s.Te_sing);
    a.Densita_asp = r.Rho_vap;
    a.Viscosita_asp = r.Mu_vap;
    a.Pressione_asp = r.P_sat;
    // The velocity is the mass flow per compressor over the line section times the density,
    // 4·m/(π·D²·ρ·N). Example: 0.5 kg/s, D 0.05 m, ρ 20, N 2 gives 2/(0.0025·20·2·3.1416) ≈ 6.37
    // m/s.
    a.Velocita_asp = Rt::Div(4 * portata, double(d.Diam_asp) * double(d.Diam_asp) * double(a.Densita_asp) *
                                              double(d.N_compressori) * kPi);
    PerditaCaricoAspirazione(d.Diam_asp, d.Lunghezza_asp, a.Velocita_asp, a.Densita_asp, a.Viscosita_asp,
                             a.DP_asp);
    // The drop is added because the evaporator end of the line is at the higher pressure, so
    // Te_asp comes out above Te_sing.
    a.Pressione_asp_dp = a.Pressione_asp + a.DP_asp;
    // P_sat is the lookup's input for the pressure column; the saturation temperature it gives
    // back in T_vap is the evaporator-end temperature.
    r.P_sat = a.Pressione_asp_dp;
    Saturo(1, a.Pressione_asp_dp);
    a.Te_asp = r.T_vap;
}

void SolutoreCiclo::LineaMandataStato() {
    auto& r = StatoRefrigerante;
    auto& m = LineaMandata;
    const auto& d = DatiMacchina;
    const auto& s = StatoCiclo;
    const double portata = RisultatiUnita.Portata_ref;

    // Discharge: the same at the condensing temperature; the condenser end of
    // the line is at the lower pressure.
    r.T_vap = s.Tc_sing;
    Saturo(3, s.Tc_sing);
    m.Densita_mand = r.Rho_vap;
    m.Viscosita_mand = r.Mu_vap;
    m.Pressione_mand = r.P_sat;
    // Same velocity formula as the suction, with the discharge diameter and the vapour density at
    // Tc_sing.
    m.Velocita_mand = Rt::Div(4 * portata, double(d.Diam_mand) * double(d.Diam_mand) *
                                               double(m.Densita_mand) * double(d.N_compressori) * kPi);
    PerditaCaricoMandata(d.Diam_mand, d.Lunghezza_mand, m.Velocita_mand, m.Densita_mand, m.Viscosita_mand,
                         m.DP_mand);
    // The drop is subtracted because the condenser end is at the lower pressure, so Tc_mand comes
    // out below Tc_sing.
    m.Pressione_mand_dp = m.Pressione_mand - m.DP_mand;
    r.P_sat = m.Pressione_mand_dp;
    Saturo(1, m.Pressione_mand_dp);
    m.Tc_mand = r.T_vap;
}

bool SolutoreCiclo::VelocitaVariabile() {
    // Any nonzero frequency in the compressor record makes it variable-speed; the working
    // frequency itself comes from the selection.
    return DatiCompressoreComuni.Frequenza != 0;
}

// Portata_ref is not passed to either routine; DueCompressori reads it after each call as that
// map's mass flow.
void SolutoreCiclo::Mappa(const MappaCompressore& m, bool velocitaVariabile) {
    auto& s = StatoCiclo;
    auto& r = RisultatiUnita;
    if (velocitaVariabile)
        CalcolaCompressoreInverter(s.Tc_calc, s.Te_calc, SelezioneCorrente.FrequenzaLavoro, r.Pot_frig,
                                   r.Pot_ass, m.TcNominale, m.SottorafNominale, m.PtFr, m.PtAs, m.PolInt);
    else
        PrestazioniCompressore(s.Tc_calc, s.Te_calc, r.Pot_frig, r.Pot_ass, m.TcNominale, m.SottorafNominale,
                               m.PtFr, m.PtAs, m.PolInt);
}

void SolutoreCiclo::DueCompressori(const MappaCompressore& m1, const MappaCompressore& m2) {
    auto& r = RisultatiUnita;
    auto& p = ParzialiCompressori;
    // Decided once, so both models of the pair use the same routine.
    const bool variabile = VelocitaVariabile();
    Mappa(m1, variabile);
    // Each model's results are copied out before the next map overwrites RisultatiUnita. Example:
    // 60 kW and 40 kW give Pot_frig 100.
    p.Pot_frig_1 = r.Pot_frig;
    p.Pot_ass_1 = r.Pot_ass;
    p.Portata_ref_1 = r.Portata_ref;
    Mappa(m2, variabile);
    p.Pot_frig_2 = r.Pot_frig;
    p.Pot_ass_2 = r.Pot_ass;
    p.Portata_ref_2 = r.Portata_ref;
    r.Pot_frig = p.Pot_frig_1 + p.Pot_frig_2;
    r.Pot_ass = p.Pot_ass_1 + p.Pot_ass_2;
    r.Portata_ref = p.Portata_ref_1 + p.Portata_ref_2;
}

void SolutoreCiclo::DueCorrenti(const MappaCompressore& m1, const MappaCompressore& m2) {
    auto& p = ParzialiCompressori;
    const double tc = StatoCiclo.Tc_calc, te = StatoCiclo.Te_calc;
    CalcolaCorrenteCompressore(tc, te, p.Corrente_compr_1, m1.CrAs, m1.PolInt);
    CalcolaCorrenteCompressore(tc, te, p.Corrente_compr_2, m2.CrAs, m2.PolInt);
    // Summed current of the two models, with no N_compressori factor.
    RisultatiUnita.Corrente_compr = p.Corrente_compr_1 + p.Corrente_compr_2;
}

// --- CHILLER ----------------------------------------------------------------

void SolutoreChiller::Compressori() {
    Mappa(mappa_, VelocitaVariabile());
}

double SolutoreChiller::Evaporatore() {
    // An exact, case-sensitive match: any other value uses the solver's plate model.
    if (DatiMacchina.Id_Evaporatore1 == "FASCIO")
        CalcolaEvaporatoreFascio();
    else
        piastre_(numPiastre_);
    return StatoCiclo.Pot_evap;
}

bool SolutoreChiller::CondensatoreRemoto() {
    const auto& f = SelezioneCorrente.IdFamiglia;
    // Exact family codes; every other family goes through the condenser coil.
    return f == "QXDCL" || f == "QXDCS";
}

void SolutoreChiller::BatteriaCondensante() {
    const auto& c = CondizioniCalcolo;
    // Runs with N_compressori as it stands, so inside a CompressoriSalvati block it rates one
    // compressor.
    CalcolaBatteriaCondensante(c.Tsa_cn, c.Ur_cn, RisultatiUnita.Portata_ref, DatiMacchina.N_compressori);
}

void SolutoreChiller::ScalaCondensatoreRemoto() {
    auto& s = StatoCiclo;
    const auto& m = DatiMacchina;
    // Example: 2 condensers per circuit and 4 compressors give a share of 0.5.
    s.Quota_cond = Rt::Div(m.NumCondensatoriCircuito, m.N_compressori);
    s.Pot_cond =
        s.Pot_cond * (double(m.N_compressori) > double(m.Num_Evaporatori) ? double(m.NumCondensatoriCircuito)
                                                                          : double(s.Quota_cond));
}

void SolutoreChiller::ScalaBatteria() {
    auto& s = StatoCiclo;
    const auto& m = DatiMacchina;
    // Same choice as the remote condenser, but with Quota_cond as Condensatore set it just before.
    s.Pot_cond =
        s.Pot_cond * (double(m.N_compressori) > double(m.Num_Evaporatori) ? double(m.NumCondensatoriCircuito)
                                                                          : double(s.Quota_cond));
}

double SolutoreChiller::Condensatore() {
    auto& s = StatoCiclo;
    auto& m = DatiMacchina;
    if (CondensatoreRemoto()) {
        const auto& c = CondizioniCalcolo;
        CalcolaCondRemoto(c.Tsa_cn, c.Ur_cn, s.Tc_calc);
        ScalaCondensatoreRemoto();
        return s.Pot_cond;
    }
    // One condenser per circuit is a full share; otherwise it is condensers per circuit over
    // compressors.
    s.Quota_cond =
        double(m.NumCondensatoriCircuito) == 1 ? 1.0 : Rt::Div(m.NumCondensatoriCircuito, m.N_compressori);
    BatteriaCondensante();
    ScalaBatteria();
    // The second evaluation overwrites the scaled Pot_cond, so with one condenser the result is
    // the single-compressor capacity, unscaled.
    if (double(m.Num_Condensatori) == 1) {
        // One condenser: its capacity for one compressor, as it comes.
        CompressoriSalvati salvati;
        m.N_compressori = 1;
        BatteriaCondensante();
    }
    return s.Pot_cond;
}

void SolutoreChiller::Corrente() {
    auto& r = RisultatiUnita;
    CalcolaCorrenteCompressore(StatoCiclo.Tc_calc, StatoCiclo.Te_calc, r.Corrente_compr, mappa_.CrAs,
                               mappa_.PolInt);
    // The map gives the current of one compressor; the unit's is that times N_compressori.
    r.Corrente_compr = r.Corrente_compr * DatiMacchina.N_compressori;
}

// --- CHILLER_A, CHILLER_A2 --------------------------------------------------

double SolutoreChillerA::TcInferioreIniziale() const {
    // The second pair of a four-circuit unit starts its condensing bracket at TC_Min; the first
    // pair keeps the base start.
    return secondaCoppia_ ? double(Limiti().TC_Min) : SolutoreChiller::TcInferioreIniziale();
}

void SolutoreChillerA::Compressori() {
    DueCompressori(mappa_, mappa2_);
}

void SolutoreChillerA::ValutaPasso() {
    Compressori();
    // The heat to reject is the refrigerating capacity plus 95% of the absorbed power. Example:
    // 100 + 0.95·30 = 128.5.
    RisultatiUnita.Pot_term = RisultatiUnita.Pot_frig + 0.95 * RisultatiUnita.Pot_ass;
}

void SolutoreChillerA::BatteriaCondensante() {
    if (!secondaCoppia_) return SolutoreChiller::BatteriaCondensante();
    const auto& c = CondizioniCalcolo;
    // The second pair uses the coil model of the second condenser air flow.
    CalcolaBatteriaCond_02(c.Tsa_cn, c.Ur_cn, RisultatiUnita.Portata_ref, DatiMacchina.N_compressori);
}

void SolutoreChillerA::ScalaBatteria() {
    // Scaled by the condensers per circuit alone, with no share and no compressor/evaporator test.
    StatoCiclo.Pot_cond = StatoCiclo.Pot_cond * DatiMacchina.NumCondensatoriCircuito;
}

void SolutoreChillerA::Corrente() {
    DueCorrenti(mappa_, mappa2_);
}

// --- VITE -------------------------------------------------------------------

double SolutoreVite::TcInferioreIniziale() const {
    return Limiti().TC_Min;
}

void SolutoreVite::LimitiEvaporazione(bool) {
    // The evaporating bracket starts 8 degrees above TE_Min; the start flag is not read.
    StatoCiclo.Te_inf = double(Limiti().TE_Min) + 8;
    StatoCiclo.Te_sup = Limiti().TE_Max;
}

void SolutoreVite::ValutazioneIniziale() {
    Compressori();
    ScalaTutto();
}

bool SolutoreVite::ProseguiEsterno() {
    // The outer loop goes on only while the error exceeds 1 and the cycle's condensing temperature
    // is above 40.
    return StatoCiclo.Errore_est > 1.0 && double(StatoCiclo.Tc_ciclo) > 40.0;
}

void SolutoreVite::PuntoMedioEvaporazione() {
    auto& s = StatoCiclo;
    // The count of inner steps, which DopoPassoInterno stops past 100.
    s.Cont_int = s.Cont_int + 1;
    s.Te_calc = (double(s.Te_sup) + double(s.Te_inf)) / 2;
    // Never above the chilled water leaving the evaporator.
    if (double(Single(s.Te_calc)) > double(CondizioniCalcolo.Tw_out_ev))
        s.Te_calc = double(CondizioniCalcolo.Tw_out_ev) - 0.2;
}

void SolutoreVite::Compressori() {
    // Screw compressors are always rated on the fixed-speed map.
    Mappa(mappa_, false);
}

double SolutoreVite::Evaporatore() {
    // Chooses the evaporator by the control flag, not by Id_Evaporatore1 as the base solver does;
    // the plate model is always CalcolaEvaporatorePiastre.
    if (ControlloCalcolo.EvaporatoreFascio == -1)
        CalcolaEvaporatoreFascio();
    else
        CalcolaEvaporatorePiastre(numPiastre_);
    return StatoCiclo.Pot_evap;
}

void SolutoreVite::DopoPassoInterno() {
    const auto& s = StatoCiclo;
    const auto& l = Limiti();
    // Stops when Te comes within 1 degree of either compressor limit, when Tc comes within 1 of
    // TC_Max, or after more than 100 inner steps.
    if (s.Te_calc < double(l.TE_Min) + 1 || s.Te_calc > double(l.TE_Max) - 1) Termina("002");
    if (s.Tc_calc > double(l.TC_Max) - 1) Termina("003");
    if (s.Cont_int > 100) Termina("004");
}

double SolutoreVite::Condensatore() {
    auto& s = StatoCiclo;
    auto& m = DatiMacchina;
    auto& r = RisultatiUnita;
    const auto& c = CondizioniCalcolo;
    // One coil and one compressor: the coil sees its share of the mass flow
    // and of the heat to reject.
    CompressoriSalvati salvati;
    // The mass flow is left divided after the coil: only the heat and the capacity are multiplied
    // back.
    r.Portata_ref = Rt::Div(r.Portata_ref, m.Num_Condensatori);
    r.Pot_term = Rt::Div(r.Pot_term, m.Num_Condensatori);
    s.Quota_cond = 1.0;
    m.N_compressori = 1;
    CalcolaBatteriaCondensanteVite(c.Tsa_cn, c.Ur_cn, r.Portata_ref, m.N_compressori);
    // Example: 2 condensers and Pot_term 200 give 100 for the coil; a coil capacity of 95 becomes
    // 190.
    r.Pot_term = r.Pot_term * m.Num_Condensatori;
    s.Pot_cond = s.Pot_cond * m.Num_Condensatori;
    return s.Pot_cond;
}

std::string SolutoreVite::Descrizione(const std::string&) const {
    // The same text for every code.
    return Stringa(98);
}

// --- Entry points -------------------------------------------------------------

void CHILLER(const Variant&, const Single& TC_Min, const Single& TC_Max, const Single& TE_Min,
             const Single& TE_Max, const Single& TcNominale, const Single& SottorafNominale,
             const MatriceCompressore& PtFr, const MatriceCompressore& PtAs, const MatriceCompressore& CrAs,
             const MatriceCompressore& PolInt, Single& NumPiastre) {
    LimitiCompressore l{TC_Min, TC_Max, TE_Min, TE_Max};
    // The solver holds the map by reference; `l` and `m` are locals that outlive Esegui, since the
    // temporary solver ends with this statement.
    MappaCompressore m{TcNominale, SottorafNominale, PtFr, PtAs, PolInt, CrAs};
    SolutoreChiller("CHILLER", l, m, NumPiastre).Esegui();
}

void EseguiChillerA(std::string nome, bool secondaCoppia, ModelloPiastre piastre, const Single& TC_Min,
                    const Single& TC_Max, const Single& TE_Min, const Single& TE_Max,
                    const Single& TcNominale1, const Single& SottorafNominale1,
                    const MatriceCompressore& PtFr1, const MatriceCompressore& PtAs1,
                    const MatriceCompressore& PolInt1, const Single& TcNominale2,
                    const Single& SottorafNominale2, const MatriceCompressore& PtFr2,
                    const MatriceCompressore& PtAs2, const MatriceCompressore& PolInt2,
                    const MatriceCompressore& CrAs1, const MatriceCompressore& CrAs2, Single& NumPiastre) {
    LimitiCompressore l{TC_Min, TC_Max, TE_Min, TE_Max};
    MappaCompressore m1{TcNominale1, SottorafNominale1, PtFr1, PtAs1, PolInt1, CrAs1};
    MappaCompressore m2{TcNominale2, SottorafNominale2, PtFr2, PtAs2, PolInt2, CrAs2};
    // The name is moved into the solver, which reports under it.
    SolutoreChillerA(std::move(nome), l, m1, m2, NumPiastre, secondaCoppia, piastre).Esegui();
}

void CHILLER_A(const Variant&, const Single& TC_Min, const Single& TC_Max, const Single& TE_Min,
               const Single& TE_Max, const Single& TcNominale1, const Single& SottorafNominale1,
               const MatriceCompressore& PtFr1, const MatriceCompressore& PtAs1,
               const MatriceCompressore& PolInt1, const Single& TcNominale2, const Single& SottorafNominale2,
               const MatriceCompressore& PtFr2, const MatriceCompressore& PtAs2,
               const MatriceCompressore& PolInt2, const MatriceCompressore& CrAs1,
               const MatriceCompressore& CrAs2, Single& NumPiastre) {
    // The first pair: the bracket starts at the base value and uses the first coil model.
    EseguiChillerA("CHILLER_A", false, &CalcolaEvaporatorePiastre, TC_Min, TC_Max, TE_Min, TE_Max,
                   TcNominale1, SottorafNominale1, PtFr1, PtAs1, PolInt1, TcNominale2, SottorafNominale2,
                   PtFr2, PtAs2, PolInt2, CrAs1, CrAs2, NumPiastre);
}

void CHILLER_A2(const Variant&, const Single& TC_Min, const Single& TC_Max, const Single& TE_Min,
                const Single& TE_Max, const Single& TcNominale1, const Single& SottorafNominale1,
                const MatriceCompressore& PtFr1, const MatriceCompressore& PtAs1,
                const MatriceCompressore& PolInt1, const Single& TcNominale2, const Single& SottorafNominale2,
                const MatriceCompressore& PtFr2, const MatriceCompressore& PtAs2,
                const MatriceCompressore& PolInt2, const MatriceCompressore& CrAs1,
                const MatriceCompressore& CrAs2, Single& NumPiastre) {
    // The second pair: the bracket starts at TC_Min and uses the second coil model.
    EseguiChillerA("CHILLER_A2", true, &CalcolaEvaporatorePiastre, TC_Min, TC_Max, TE_Min, TE_Max,
                   TcNominale1, SottorafNominale1, PtFr1, PtAs1, PolInt1, TcNominale2, SottorafNominale2,
                   PtFr2, PtAs2, PolInt2, CrAs1, CrAs2, NumPiastre);
}

void VITE(const Variant&, const Single& TC_Min, const Single& TC_Max, const Single& TE_Min,
          const Single& TE_Max, const Single& TcNominale, const Single& SottorafNominale,
          const MatriceCompressore& PtFr, const MatriceCompressore& PtAs, const MatriceCompressore& CrAs,
          const MatriceCompressore& PolInt, Single& NumPiastre) {
    LimitiCompressore l{TC_Min, TC_Max, TE_Min, TE_Max};
    MappaCompressore m{TcNominale, SottorafNominale, PtFr, PtAs, PolInt, CrAs};
    // The solver keeps the default plate model, but its Evaporatore calls
    // CalcolaEvaporatorePiastre directly.
    SolutoreVite("VITE", l, m, NumPiastre).Esegui();
}

}  // namespace Mod_main
