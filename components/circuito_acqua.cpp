/*
 * Computes the water flow and pressure drop of the evaporator and condenser sides with one set of
 * routines: Evaporatore and Condensatore gather a side's conditions into a Lato, and the exported
 * functions hand it to FlussoEPerdita, Portata or Perdita. Every step works through the global
 * ProprietaAcquaGlicole, so FluidoDelLato must set Tw_media and the fluid before PortataOraria
 * reads Cp and Rho, and FattoreFluido overwrites those properties on its way. An Rt::Error inside
 * a computation is logged under the Lato's routine name and gives 0, and only a computation that
 * finished is capped by Limita.
 */
#include "components/circuito_acqua.h"

#include <string>

#include "common/CondizioniCalcolo.h"
#include "common/ControlloCalcolo.h"
#include "common/DatiMacchina.h"
#include "common/ProprietaAcquaGlicole.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "common/SelezioneCorrente.h"
#include "common/runtime.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "data/error_log.h"
#include "data/properties.h"

namespace Mod_main {

namespace {

// One water side: its temperatures, glycol, nominal data and whether its
// drop is capped.
struct Lato {
    const char* funzioneDP;       // routine of the duty in the calculation state
    const char* funzioneReale;    // drop function
    const char* funzionePortata;  // flow function
    double tIn, tOut, glicole, portataNominale, perditaNominale;
    // Inlet minus outlet on the evaporator, outlet minus inlet on the condenser; at 0 the division
    // in PortataOraria throws and the caller logs the failure.
    double deltaT;
    bool limitata;
};

Lato Evaporatore() {
    const auto& c = CondizioniCalcolo;
    return {"DP_WATER_EV",
            "DP_WATER_REALE_EV",
            "PortataAcquaEvap",
            c.Tw_in_ev,
            c.Tw_out_ev,
            c.Glic_ev,
            DatiMacchina.Qwater_nom,
            DatiMacchina.DPwater_nom,
            c.Tw_in_ev - c.Tw_out_ev,
            true};
}

Lato Condensatore() {
    const auto& c = CondizioniCalcolo;
    return {"DP_WATER_CN",
            "DP_WATER_REALE_CN",
            "PortataAcquaCond",
            c.Tw_in_cn,
            c.Tw_out_cn,
            c.Glic_cn,
            DatiMacchina.Qwatercn_nom,
            DatiMacchina.DPwatercn_nom,
            c.Tw_out_cn - c.Tw_in_cn,
            ControlloCalcolo.FlagRiscaldamento == 0};
}

// Mean temperature and properties of the side's fluid.
void FluidoDelLato(const Lato& l) {
    ProprietaAcquaGlicole.Tw_media = (l.tIn + l.tOut) / 2.0;
    if (l.glicole == 0.0)
        ProprietaAcqua();
    else
        ProprietaGlicole(Single(l.glicole));
}

// Flow in l/h for the duty, with the properties just computed.
Single PortataOraria(const Lato& l, double potenza) {
    const auto& p = ProprietaAcquaGlicole;
    // Duty times 3.6e6, divided by Cp, Rho and deltaT: a duty of 10 with Cp 4186, Rho 1000 and
    // deltaT 5 gives 36e6 / 4186 / 1000 / 5, about 1.72.
    return Rt::Div(Rt::Div(Rt::Div(potenza * 3600.0 * 1000.0, p.Cp_acqua), p.Rho_acqua), l.deltaT);
}

// Flow factor (V / Vnom)^1.8, V in l/h.
Single FattorePortata(const Lato& l, double portataOraria) {
    // Twice the nominal flow gives 2^1.8, about 3.48 times the nominal drop.
    return Rt::Pow(Rt::Div(portataOraria, l.portataNominale), 1.8);
}

// Fluid factor against pure water at Tw_media; leaves the properties of the
// side's fluid.
Single FattoreFluido(const Lato& l) {
    // Pure water at the current Tw_media is the reference, so a side without glycol keeps rho and
    // mu equal to it and the factor is exactly 1.
    ProprietaAcqua();
    const double rhoAcqua = ProprietaAcquaGlicole.Rho_acqua, muAcqua = ProprietaAcquaGlicole.Mu_acqua;
    double rho = rhoAcqua, mu = muAcqua;
    if (l.glicole > 0.0) {
        ProprietaGlicole(Single(l.glicole));
        rho = ProprietaAcquaGlicole.Rho_acqua;
        mu = ProprietaAcquaGlicole.Mu_acqua;
    }
    return Rt::Pow(Rt::Div(rho, rhoAcqua), 0.8) * Rt::Pow(Rt::Div(mu, muAcqua), 0.2);
}

// The 180 kPa cap with its warning.
void Limita(const Lato& l, const char* funzione, Single& perdita) {
    // A drop of 200 on a capped side becomes 180 and raises the warning; an uncapped side or a
    // drop up to 180 passes unchanged.
    if (!l.limitata || perdita <= PerditaMassimaAcqua) return;
    perdita = PerditaMassimaAcqua;
    int nuovo = 1;
    const auto& s = SelezioneCorrente;
    MyMsgBox(funzione, s.IdFamiglia, s.ModelloCorrente, "001", Stringa(StringaPerditaEccessiva), nuovo,
             Ui::vbExclamation, s.ModelloCorrente);
}

void FlussoEPerdita(const Lato& l, double potenza, Single& portata, Single& perdita) {
    try {
        FluidoDelLato(l);
        portata = PortataOraria(l, potenza);
        // The flow factor compares the flow in l/h with the nominal, so it is taken before the
        // flow is turned into l/s.
        const Single fattorePortata = FattorePortata(l, portata);
        // Called after PortataOraria because it overwrites the Cp and Rho that the flow used.
        const Single fattoreFluido = FattoreFluido(l);
        perdita = l.perditaNominale * fattorePortata * fattoreFluido;
        portata = portata / 3600.0;
    } catch (const Rt::Error& e) {
        portata = 0.0;
        perdita = 0.0;
        ErroreCalcolo(l.funzioneDP, e);
        return;
    }
    Limita(l, l.funzioneDP, perdita);
}

Single Portata(const Lato& l, Single potenza) {
    try {
        FluidoDelLato(l);
        const Single oraria = PortataOraria(l, potenza);
        return oraria / 3600.0;
    } catch (const Rt::Error& e) {
        ErroreCalcolo(l.funzionePortata, e);
        return 0.0;
    }
}

// Takes the flow in l/s and sets no Tw_media, so the fluid is evaluated at the mean left by the
// last FluidoDelLato call.
Single Perdita(const Lato& l, Single portata) {
    Single perdita;
    try {
        const Single oraria = portata * 3600.0;
        const Single fattorePortata = FattorePortata(l, oraria);
        const Single fattoreFluido = FattoreFluido(l);
        perdita = l.perditaNominale * fattorePortata * fattoreFluido;
    } catch (const Rt::Error& e) {
        ErroreCalcolo(l.funzioneReale, e);
        return 0.0;
    }
    // Reached only when no error was thrown, so a zero result from a failure never raises the
    // warning.
    Limita(l, l.funzioneReale, perdita);
    return perdita;
}

}  // namespace

void DP_WATER_EV() {
    auto& r = RisultatiIdraulici;
    FlussoEPerdita(Evaporatore(), RisultatiUnita.Pot_frig, r.Portata_acqua_ev, r.DP_acqua_ev);
}

void DP_WATER_CN() {
    auto& r = RisultatiIdraulici;
    FlussoEPerdita(Condensatore(), RisultatiUnita.Pot_term, r.Portata_acqua_cn, r.DP_acqua_cn);
}

Single PortataAcquaEvap(Single Potenza) {
    return Portata(Evaporatore(), Potenza);
}
Single PortataAcquaCond(Single Potenza) {
    return Portata(Condensatore(), Potenza);
}
Single DP_WATER_REALE_EV(Single Portata) {
    return Perdita(Evaporatore(), Portata);
}
Single DP_WATER_REALE_CN(Single Portata) {
    return Perdita(Condensatore(), Portata);
}

}  // namespace Mod_main
