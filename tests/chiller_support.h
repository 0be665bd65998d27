#pragma once
// Helpers of the chiller tests: the selection and the cooling conditions of
// an air-cooled chiller family, the preparation a caller makes before a
// dispatcher (machine record and refrigerant tables), rating through the
// probe's "rate", and the results a caller reads afterwards.
#include <string>
#include <vector>

#include "common/CondizioniCalcolo.h"
#include "common/DatiCompressoreComuni.h"
#include "common/DatiMacchina.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoCiclo.h"
#include "data/connessioni.h"
#include "data/machine_records.h"
#include "data/refrigerant.h"
#include "probe/probe.h"
#include "solvers/calcolo_eseer.h"

namespace Prova {

struct Condizioni {
    double twIn = 12, twOut = 7, tsa = 35, ur = 40, glic = 0;
};

// The selection of an air-cooled chiller family (cooling-only version) and
// the cooling conditions, as the selection run writes them.
inline void SelezioneChiller(const std::string& famiglia, const Condizioni& c = {}) {
    auto& s = SelezioneCorrente;
    s.TipoMacchina = "AW";
    s.IdFamiglia = famiglia;
    s.Refrigerante = "R410A";
    s.FlagPDC = 0;
    s.FlagFRC = 0;
    s.ModoFunzionamento = "Raffreddamento";
    auto& k = CondizioniCalcolo;
    k.Tw_in_ev = c.twIn;
    k.Tw_out_ev = c.twOut;
    k.Tsa_cn = c.tsa;
    k.Ur_cn = c.ur;
    k.Glic_ev = c.glic;
}

// What a caller does before a dispatcher: the family, the machine record and
// the refrigerant tables of the model.
inline void PreparaModello(const std::string& modello) {
    SelezioneCorrente.ModelloCorrente = modello;
    Mod_main::LeggiFamiglia();
    Mod_main::LeggiMacchina(modello);
    Mod_main::CaricaTabelleRefrigerante(DatiMacchina.Fluido);
}

// The seasonal efficiency the engine rates for a model, with its family, type,
// refrigerant and flags selected as the selection run selects them.
inline double EseerDelModello(const std::string& modello, const std::string& famiglia, const std::string& tipo,
                              const std::string& fluido, double pdc, double frc) {
    SelezioneChiller(famiglia);
    auto& s = SelezioneCorrente;
    s.TipoMacchina = tipo;
    s.Refrigerante = fluido;
    s.FlagPDC = pdc;
    s.FlagFRC = frc;
    PreparaModello(modello);
    std::string nome = modello;
    return Calcolo_ESEER::CalcolaESEER(nome);
}

// "ok" or "failed", as the probe answers.
inline std::string Valuta(const std::string& modello, const std::string& modo = "Raffreddamento") {
    Sonda::Sonda s;
    return s.Esegui("rate \"" + modello + "\" \"" + modo + "\"");
}

// The figures a caller reads after the dispatcher.
struct Prestazioni {
    double frigo, assorbita, input, termica, te, tc, portata, dp, portataReale, dpReale;
    int passiInterni;
    double EER() const { return frigo / input; }
};

inline Prestazioni Lette() {
    const auto& r = RisultatiUnita;
    const auto& h = RisultatiIdraulici;
    return {r.Pot_frig,         r.Pot_ass,          r.Pot_ass_input,    r.Pot_term,
            StatoCiclo.Te_calc, StatoCiclo.Tc_calc, h.Portata_acqua_ev, h.DP_acqua_ev,
            h.Portata_reale_ev, h.DP_reale_ev,      StatoCiclo.Cont_int};
}

struct Riga {
    std::string funzione, modello, codice, descrizione;
};

inline std::vector<Riga> Registro() {
    std::vector<Riga> out;
    auto rs = Connessioni::ApriStampa().OpenRecordset("SELECT * FROM tbl_ERRORI ORDER BY rowid");
    for (; !rs.Fine(); rs.MoveNext())
        out.push_back({rs.Field("NomeFunzione").AsText(), rs.Field("NomeModello").AsText(),
                       rs.Field("CodiceErrore").AsText(), rs.Field("Descrizione").AsText()});
    return out;
}

}  // namespace Prova
