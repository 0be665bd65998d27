#pragma once
// Helpers of the close-control tests: the selection and the conditions of a
// close-control family, the component records a dispatcher reads before its
// solver, and the figures a caller reads afterwards.
#include <string>

#include "common/CondizioniBatteriaAcqua.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiMacchina.h"
#include "common/ParzialiCompressori.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoCiclo.h"
#include "data/coil_plate_records.h"
#include "data/compressor_records.h"
#include "tests/chiller_support.h"

namespace Prova {

// The conditions of the detail window for a close-control unit.
struct CondizioniCC {
    double tsaEv = 24, urEv = 50;         // room air
    double tsaCn = 35, urCn = 40;         // outdoor air of the air-cooled condenser
    double twInCn = 30, twOutCn = 35;     // condenser water
    double tcFissa = 45;                  // condensing temperature of the motor-evaporating version
    double twInBatt = 7, twOutBatt = 12;  // chilled water
};

// The selection of a close-control family and its conditions.
inline void SelezioneCloseControl(const std::string& tipo, const std::string& famiglia,
                                  const CondizioniCC& c = {}, bool motoevaporante = false) {
    auto& s = SelezioneCorrente;
    s.TipoMacchina = tipo;
    s.IdFamiglia = famiglia;
    s.Refrigerante = "R410A";
    s.FlagPDC = 0;
    s.FlagFRC = 0;
    s.FlagMotoevaporante = motoevaporante ? -1 : 0;
    s.ModoFunzionamento = "Raffreddamento";
    auto& k = CondizioniCalcolo;
    k.Tsa_ev = c.tsaEv;
    k.Ur_ev = c.urEv;
    k.Tsa_cn = c.tsaCn;
    k.Ur_cn = c.urCn;
    k.Tw_in_cn = c.twInCn;
    k.Tw_out_cn = c.twOutCn;
    k.Glic_cn = 0;
    k.Glic_ev = 0;
    k.Tc_fissa = c.tcFissa;
    auto& b = CondizioniBatteriaAcqua;
    b.Tsa_batt = c.tsaEv;
    b.Ur_batt = c.urEv;
    b.Tw_in_batt = c.twInBatt;
    b.Tw_out_batt = c.twOutBatt;
}

// The records a direct-expansion dispatcher reads before its solver: the
// evaporator coil, the condenser (coil, or plate when water-cooled), the
// compressors (both when the model has two types, which the air-cooled
// dispatcher runs as one of each).
inline void LeggiComponentiCloseControl(bool acqua) {
    auto& m = DatiMacchina;
    StatoCiclo.Quota_evap = 1;
    Mod_main::LeggiBatteriaEvaporatore(m.Id_Evaporatore1);
    if (acqua)
        Mod_main::LeggiPiastre(m.Id_Condensatore);
    else
        Mod_main::LeggiBatteriaCondensatore(m.Id_Condensatore);
    Mod_main::LeggiCompressore1(m.Id_Compr1);
    ParzialiCompressori.FlagSecondoTipo = 0;
    if (m.Id_Compr2 != "a") {
        Mod_main::LeggiCompressore2(m.Id_Compr2);
        m.N_compressori = 1;
        m.Num_Evaporatori = 1;
        ParzialiCompressori.FlagSecondoTipo = -1.0;
    }
}

// The figures a caller reads after a close-control dispatcher.
struct FigureCC {
    double frigo, assorbita, termica, shr, te, tc, corrente, acqua;
    double EER() const { return frigo / assorbita; }
};

inline FigureCC LetteCC() {
    const auto& r = RisultatiUnita;
    return {r.Pot_frig,         r.Pot_ass,          r.Pot_term,       r.SHR,
            StatoCiclo.Te_calc, StatoCiclo.Tc_calc, r.Corrente_compr, r.Pot_batt_acqua};
}

}  // namespace Prova
