#include "solvers/calcola_chiller.h"

#include "common/CondizioniBatteriaAcqua.h"
#include "common/ControlloCalcolo.h"
#include "common/DatiCompressore.h"
#include "common/DatiCompressoreComuni.h"
#include "common/DatiMacchina.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoCiclo.h"
#include "components/calcolo_interrotto.h"
#include "components/circuito_acqua.h"
#include "components/cond_remoto.h"
#include "components/plate_exchangers.h"
#include "data/coil_plate_records.h"
#include "data/compressor_records.h"
#include "data/compressore.h"
#include "data/error_log.h"
#include "solvers/chiller.h"
#include "solvers/esito_calcolo.h"

namespace Mod_main {

namespace {

bool CondensatoreRemoto() {
    const auto& f = SelezioneCorrente.IdFamiglia;
    return f == "QXDCL" || f == "QXDCS";
}

// The plate records of an evaporator: both newer readers for the models
// with the newer plate data, the older reader otherwise.
void LeggiPiastreEvaporatore(const std::string& id) {
    if (DatiMacchina.Note == "nuovo") {
        LeggiPiastreEvap(id);
        LeggiPiastreCond(id);
    } else {
        LeggiPiastre(id);
    }
}

// The exchangers of one evaporator and the condenser. The plates are read
// unless the evaporator is a shell-and-tube one ("FASCIO"), or whatever the
// id when the test is not made.
void LeggiScambiatori(const std::string& evaporatore, const std::string& condensatore,
                      bool provaFascio = true) {
    if (!provaFascio || evaporatore != "FASCIO") LeggiPiastreEvaporatore(evaporatore);
    if (CondensatoreRemoto())
        LeggiCondRemoto(DatiMacchina.Id_Condensatore);
    else
        LeggiBatteriaCondensatore(condensatore);
}

// CHILLER with the members of a compressor record.
bool RisolviChiller(const TDatiCompressore& c, Single& piastre) {
    const auto limiti = LimitiDi(c);
    const auto mappa = MappaDi(c);
    return SolutoreChiller("CHILLER", limiti, mappa, piastre).Esegui();
}

// CHILLER_A, or CHILLER_A2 for the second pair, with both compressor records.
bool RisolviChillerA(bool secondaCoppia, Single& piastre) {
    const auto limiti = LimitiDi(Compressore1);
    const auto mappa1 = MappaDi(Compressore1);
    const auto mappa2 = MappaDi(Compressore2);
    return SolutoreChillerA(secondaCoppia ? "CHILLER_A2" : "CHILLER_A", limiti, mappa1, mappa2, piastre,
                            secondaCoppia)
        .Esegui();
}

void Inviluppo(const std::string& compressore) {
    CONTROLLO_CP(compressore, StatoCiclo.Te_calc, StatoCiclo.Tc_calc);
}

void Rami(const RamiChillerVariante& v) {
    auto& m = DatiMacchina;
    auto uno = [&](const TDatiCompressore& c, Single& piastre) {
        Esito::Solutore(v.UnModello(c, piastre));
    };
    auto due = [&](bool secondaCoppia, Single& piastre) {
        Esito::Solutore(v.DueModelli(secondaCoppia, piastre));
    };

    // A: one compressor model.
    if (m.Id_Compr2 == "a") {
        LeggiScambiatori(m.Id_Evaporatore1, m.Id_Condensatore);
        LeggiCompressore1(m.Id_Compr1);
        uno(Compressore1, m.Num_Piastre1);
        Inviluppo(m.Id_Compr1);
    }

    // B: four circuits, two pairs each with its evaporator, condenser and two
    // compressor models.
    if (double(m.Circuiti) == 4) {
        LeggiScambiatori(m.Id_Evaporatore1, m.Id_Condensatore);
        LeggiCompressore1(m.Id_Compr1);
        LeggiCompressore2(m.Id_Compr2);
        due(false, m.Num_Piastre1);
        Inviluppo(m.Id_Compr1);
        Inviluppo(m.Id_Compr2);
        const auto p = Esito::Parziale::ConTermica();

        LeggiScambiatori(m.Id_Evaporatore2, CondensatoreRemoto() ? m.Id_Condensatore : m.Id_Condensatore_02);
        LeggiCompressore1(m.Id_Compr3);
        LeggiCompressore2(m.Id_Compr4);
        due(true, m.Num_Piastre2);
        Inviluppo(m.Id_Compr3);
        Inviluppo(m.Id_Compr4);

        p.AggiungiConTermica();
        m.Portata_aria_cn = m.Portata_aria_cn + m.Portata_aria_cn_02;
    }

    // C: two evaporators, each with its own compressor model: two halves.
    if (double(m.Circuiti) != 4 && double(m.Num_Evaporatori) == 2 && m.Id_Compr2 != "a") {
        m.Num_Evaporatori = 1;
        LeggiScambiatori(m.Id_Evaporatore1, m.Id_Condensatore, false);
        LeggiCompressore1(m.Id_Compr1);
        m.N_compressori = m.N_compressori / 2;
        m.Portata_aria_cn = Rt::Div(m.Portata_aria_cn, m.NumCondensatoriCircuito);
        m.NumCondensatoriCircuito = m.NumCondensatoriCircuito / 2;

        uno(Compressore1, m.Num_Piastre1);
        const auto p = Esito::Parziale::Attuale();
        Inviluppo(m.Id_Compr1);

        LeggiScambiatori(m.Id_Evaporatore2, m.Id_Condensatore, false);
        LeggiCompressore2(m.Id_Compr2);
        uno(Compressore2, m.Num_Piastre2);
        Inviluppo(m.Id_Compr2);

        p.Aggiungi();
        if (v.RiunisceDueEvaporatori) {
            m.Num_Evaporatori = 2;
            m.Portata_aria_cn = 2 * m.Portata_aria_cn;
        }
    }

    // D: one evaporator, two compressor models.
    if (double(m.Num_Evaporatori) == 1 && m.Id_Compr2 != "a") {
        LeggiScambiatori(m.Id_Evaporatore1, m.Id_Condensatore);
        LeggiCompressore1(m.Id_Compr1);
        LeggiCompressore2(m.Id_Compr2);
        due(false, m.Num_Piastre1);
        Inviluppo(m.Id_Compr1);
        Inviluppo(m.Id_Compr2);
    }
}

void DispatcherChiller() {
    auto& m = DatiMacchina;
    auto& r = RisultatiUnita;
    if (!RamiChiller({&RisolviChiller, &RisolviChillerA})) return;

    // Every model: the water side of the duty found, the catalogue correction,
    // the water side of the corrected duty.
    r.Pot_term = r.Pot_frig + 0.95 * r.Pot_ass;
    auto& h = RisultatiIdraulici;
    h.Portata_reale_ev = PortataAcquaEvap(r.Pot_frig);
    h.DP_reale_ev = DP_WATER_REALE_EV(h.Portata_reale_ev);
    CorrezioneChiller();
    DP_WATER_EV();
    CondizioniBatteriaAcqua.Num_batterie = m.Num_Condensatori;
}

void DispatcherChillerVite() {
    auto& m = DatiMacchina;
    auto& r = RisultatiUnita;
    if (m.Id_Evaporatore1 == "FASCIO") {
        ControlloCalcolo.EvaporatoreFascio = -1;
    } else if (m.Id_Compr2 != "a") {
        // A plate evaporator with a second compressor model: no branch
        // computes it. It is shown as failed, never with the figures of the
        // model computed before it.
        r.Pot_frig = 0;
        r.Pot_ass = 0;
        r.Pot_term = 0;
        r.Pot_ass_input = 0;
        r.Corrente_compr = 0;
        ErroreCalcolo("CalcolaChillerVite", "plate evaporator with two compressor models");
        CondizioniBatteriaAcqua.Num_batterie = m.Num_Condensatori;
        return;
    } else {
        ControlloCalcolo.EvaporatoreFascio = 0;
        LeggiPiastre(m.Id_Evaporatore1);
    }
    LeggiBatteriaCondensatore(m.Id_Condensatore);
    LeggiCompressore1(m.Id_Compr1);
    const auto limiti = LimitiDi(Compressore1);
    const auto mappa = MappaDi(Compressore1);
    if (!SolutoreVite("VITE", limiti, mappa, m.Num_Piastre1).Esegui()) return;
    CorrezioneChiller();
    DP_WATER_EV();
    CondizioniBatteriaAcqua.Num_batterie = m.Num_Condensatori;
}

}  // namespace

void CorrezioneChiller() {
    auto& r = RisultatiUnita;
    const auto& m = DatiMacchina;
    r.Pot_frig = r.Pot_frig * m.Coeff_Pot_frig;
    r.Pot_ass = r.Pot_ass * m.Coeff_Pot_ass;
    r.Pot_term = r.Pot_frig + 0.95 * r.Pot_ass;
    r.Pot_ass_input = r.Pot_ass * DatiCompressoreComuni.Coeff_Input;
}

bool RamiChiller(const RamiChillerVariante& variante) {
    try {
        Rami(variante);
    } catch (const CalcoloInterrotto&) {
        return false;  // the model or the solver has logged why
    }
    return true;
}

void CalcolaChiller(const std::string&) {
    Esito::Protetto("CalcolaChiller", DispatcherChiller);
}

void CalcolaChillerVite(const std::string&) {
    Esito::Protetto("CalcolaChillerVite", DispatcherChillerVite);
}

}  // namespace Mod_main
