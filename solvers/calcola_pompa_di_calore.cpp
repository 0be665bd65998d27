/*
 * Dispatches the heat pumps whose source is outdoor air and whose user side is a water plate, in
 * heating and in the hot-water mode. Calcola tests four branches in order and runs each one that
 * applies: one compressor model, four circuits in two pairs, two models on two circuits, and two
 * models on one circuit. Each branch reads the plate and coil, then the compressors, runs
 * POMPADICAL or POMPADICAL_A, and checks the envelope; results of pairs or halves are summed.
 * Every branch shares DatiMacchina, StatoCiclo and RisultatiUnita, so what one branch changes is
 * seen by the tests of the next.
 */
#include "solvers/calcola_pompa_di_calore.h"

#include "common/DatiCompressore.h"
#include "common/DatiCompressoreComuni.h"
#include "common/DatiMacchina.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "common/StatoCiclo.h"
#include "common/number_format.h"
#include "components/circuito_acqua.h"
#include "data/coil_plate_records.h"
#include "data/compressor_records.h"
#include "data/compressore.h"
#include "solvers/calcola_acquaacqua.h"
#include "solvers/esito_calcolo.h"
#include "solvers/pompadical.h"

namespace Mod_main {

namespace {

// The hot-water dispatcher condenses in Id_Scambiatore2.
enum class Dispatcher { PompaDiCalore, AriaAcquaACS };

// The condenser plate of a circuit and the outdoor coil that evaporates.
void LeggiPiastraEBatteria(Dispatcher d, const std::string& piastra, const std::string& batteria) {
    const auto& m = DatiMacchina;
    const bool nuove = m.Note == "nuovo";
    // In the hot-water mode the piastra argument is ignored: the condensing plate is always
    // Id_Scambiatore2, and with the newer data only its condenser record is read.
    if (d == Dispatcher::PompaDiCalore) {
        if (nuove) {
            LeggiPiastreEvap(piastra);
            LeggiPiastreCond(piastra);
        } else {
            LeggiPiastre(piastra);
        }
    } else {
        if (nuove)
            LeggiPiastreCond(m.Id_Scambiatore2);
        else
            LeggiPiastre(m.Id_Scambiatore2);
    }
    // The outdoor coil is read with the evaporator-coil reader because in heating it evaporates.
    LeggiBatteriaEvaporatore(batteria);
}

// Reads the Te_calc and Tc_calc the solver left, so it must follow the solver of the same
// compressor.
void Inviluppo(const std::string& compressore) {
    CONTROLLO_CP(compressore, StatoCiclo.Te_calc, StatoCiclo.Tc_calc);
}

void EseguiPompaDiCalore(const TDatiCompressore& c) {
    const auto limiti = LimitiDi(c);
    const auto mappa = MappaDi(c);
    Esito::Solutore(SolutorePompaDiCalore("POMPADICAL", limiti, mappa).Esegui());
}

// The envelope limits come from Compressore1 only; the map of each model is passed.
void EseguiPompaDiCaloreA() {
    const auto limiti = LimitiDi(Compressore1);
    const auto mappa1 = MappaDi(Compressore1);
    const auto mappa2 = MappaDi(Compressore2);
    Esito::Solutore(SolutorePompaDiCaloreA("POMPADICAL_A", limiti, mappa1, mappa2).Esegui());
}

void Calcola(Dispatcher d, const char* nome) {
    auto& m = DatiMacchina;
    auto& s = StatoCiclo;
    auto& r = RisultatiUnita;
    // Id_Compr2 "a" means the machine has no second compressor model.
    const bool dueTipi = m.Id_Compr2 != "a";
    bool calcolato = false;

    // One compressor model.
    if (!dueTipi) {
        // This is the air flow per condenser of the circuit. For example, 12000 with 4 condensers
        // gives 3000.
        m.Portata_aria_ev = Rt::Div(m.Portata_aria_ev, m.NumCondensatoriCircuito);
        m.Num_piastre_Condens = m.Num_Piastre1;
        s.Num_Evaporatori_calc = m.Num_Evaporatori;
        LeggiPiastraEBatteria(d, m.Id_Evaporatore1, m.Id_Condensatore);
        LeggiCompressore1(m.Id_Compr1);
        EseguiPompaDiCalore(Compressore1);
        Inviluppo(m.Id_Compr1);
        calcolato = true;
    }

    // Four circuits: two pairs, each with one compressor of each model, its
    // plate, its coils and its air flow.
    if (double(m.Circuiti) == 4) {
        // The first pair's air flow is taken from Portata_aria_cn and the second pair's from
        // Portata_aria_cn_02, not from Portata_aria_ev.
        m.Portata_aria_ev = Rt::Div(m.Portata_aria_cn, m.NumCondensatoriCircuito);
        m.Num_piastre_Condens = m.Num_Piastre1;
        LeggiPiastraEBatteria(d, m.Id_Evaporatore1, m.Id_Condensatore);
        LeggiCompressore1(m.Id_Compr1);
        LeggiCompressore2(m.Id_Compr2);
        EseguiPompaDiCaloreA();
        // The heat is set before the first pair's figures are taken, so the sum includes it.
        r.Pot_term = r.Pot_frig + 0.95 * r.Pot_ass;
        const auto prima = Esito::Parziale::Attuale();
        Inviluppo(m.Id_Compr1);
        Inviluppo(m.Id_Compr2);

        m.Portata_aria_ev = Rt::Div(m.Portata_aria_cn_02, m.NumCondensatoriCircuito);
        m.Num_piastre_Condens = m.Num_Piastre2;
        LeggiPiastraEBatteria(d, m.Id_Evaporatore2, m.Id_Condensatore_02);
        LeggiCompressore1(m.Id_Compr3);
        LeggiCompressore2(m.Id_Compr4);
        EseguiPompaDiCaloreA();
        r.Pot_term = r.Pot_frig + 0.95 * r.Pot_ass;
        Inviluppo(m.Id_Compr3);
        Inviluppo(m.Id_Compr4);

        prima.Aggiungi();
        DP_WATER_CN();
        // The shown air flow becomes the total of both pairs.
        m.Portata_aria_cn = m.Portata_aria_cn + m.Portata_aria_cn_02;
        calcolato = true;
    }

    // Two models on two circuits: each solved with half the compressors and
    // half the coils.
    if (dueTipi && double(s.Num_Evaporatori_calc) == 2 && double(m.Circuiti) != 4) {
        // Each half is solved as a single evaporator. Setting it back to 2 afterwards also keeps
        // the one-circuit branch, which tests for 1, from running after this one.
        s.Num_Evaporatori_calc = 1;
        m.Num_piastre_Condens = m.Num_Piastre1;
        LeggiPiastraEBatteria(d, m.Id_Evaporatore1, m.Id_Condensatore);
        LeggiCompressore1(m.Id_Compr1);
        // Each model gets half the compressors, for example 4 becomes 2. The air flow is split per
        // condenser before the condenser count is halved.
        m.N_compressori = m.N_compressori / 2;
        m.Portata_aria_ev = Rt::Div(m.Portata_aria_ev, m.NumCondensatoriCircuito);
        m.NumCondensatoriCircuito = m.NumCondensatoriCircuito / 2;
        EseguiPompaDiCalore(Compressore1);
        const auto primo = Esito::Parziale::Attuale();
        Inviluppo(m.Id_Compr1);

        m.Num_piastre_Condens = m.Num_Piastre2;
        // The hot-water dispatcher with the newer plate data reads the second
        // pair's coil first; the circuit's own coil is the one in effect.
        if (d == Dispatcher::AriaAcquaACS && m.Note == "nuovo")
            LeggiBatteriaEvaporatore(m.Id_Condensatore_02);
        // The second half reads its own plate (or Id_Scambiatore2 in hot water) and the same
        // outdoor coil Id_Condensatore as the first half.
        LeggiPiastraEBatteria(d, m.Id_Evaporatore2, m.Id_Condensatore);
        LeggiCompressore2(m.Id_Compr2);
        EseguiPompaDiCalore(Compressore2);
        Inviluppo(m.Id_Compr2);

        primo.Aggiungi();
        s.Num_Evaporatori_calc = 2;
        calcolato = true;
    }

    // Two models on one circuit.
    if (dueTipi && double(s.Num_Evaporatori_calc) == 1) {
        m.Portata_aria_ev = Rt::Div(m.Portata_aria_ev, m.NumCondensatoriCircuito);
        m.Num_piastre_Condens = m.Num_Piastre1;
        if (d == Dispatcher::PompaDiCalore) s.Num_Evaporatori_calc = m.Num_Evaporatori;
        LeggiPiastraEBatteria(d, m.Id_Evaporatore1, m.Id_Condensatore);
        LeggiCompressore1(m.Id_Compr1);
        LeggiCompressore2(m.Id_Compr2);
        EseguiPompaDiCaloreA();
        Inviluppo(m.Id_Compr1);
        Inviluppo(m.Id_Compr2);
        calcolato = true;
    }

    // The branch test depends on Num_Evaporatori_calc, so that value is shown in the failure.
    if (!calcolato)
        Esito::NessunRamo(nome, "two compressor models with Num_Evaporatori " +
                                    FormatoNumeri::TestoDiagnostico(s.Num_Evaporatori_calc));

    // The condenser water side of the duty found, the heating correction and
    // the water side of the corrected duty. The source is air: no evaporator
    // water side.
    auto& h = RisultatiIdraulici;
    r.Pot_term = r.Pot_frig + 0.95 * r.Pot_ass;
    h.Portata_reale_cn = PortataAcquaCond(r.Pot_term);
    h.DP_reale_cn = DP_WATER_REALE_CN(h.Portata_reale_cn);
    CorrezioneRiscaldamento();
    // This is computed after the correction, so the input power follows the corrected compressor
    // power.
    r.Pot_ass_input = r.Pot_ass * DatiCompressoreComuni.Coeff_Input;
    DP_WATER_CN();
}

}  // namespace

// The model name is not read; Protetto runs the dispatcher under the name shown in its log.
void CalcolaPompaDiCalore(const std::string&) {
    Esito::Protetto("CalcolaPompaDiCalore",
                    [] { Calcola(Dispatcher::PompaDiCalore, "CalcolaPompaDiCalore"); });
}

void CalcolaAriaAcquaACS(const std::string&) {
    Esito::Protetto("CalcolaAriaAcquaACS", [] { Calcola(Dispatcher::AriaAcquaACS, "CalcolaAriaAcquaACS"); });
}

}  // namespace Mod_main
