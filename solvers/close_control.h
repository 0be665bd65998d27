#pragma once
// The solvers of the close-control direct-expansion units: the compressors
// balanced against the finned-coil evaporator (CalcolaBatteriaEvaporante) in
// an inner bisection on the evaporating temperature, and against the
// condenser in an outer bisection on the condensing temperature:
//
//   ACQUAARIA       water-cooled: a brazed-plate condenser
//   ARIAARIA        air-cooled: a finned-coil condenser; a second compressor
//                   type can work beside the first
//   MOTOEVAPORANTI  no condenser of its own: the condensing temperature is
//                   the one the dispatcher set in Tc_calc, and only the
//                   evaporating temperature is searched
//
// All three search the condensing temperature between TC_Min and TC_Max and
// the evaporating temperature between TE_Min and TE_Max + 9, start both
// errors at 7 %, end the inner bisection at 5 % or after 10 steps of an
// outer step, and evaluate the fixed-speed compressor map only. They report
// with string 98 alone (code "002" for an evaporating temperature out of
// range, "003" for a condensing temperature above 66 degC, "004" when an
// outer bisection has not converged in 100 steps), with no buttons and no
// model name, and leave the state of that moment.
#include <string>

#include "common/DatiCompressore.h"
#include "common/types.h"
#include "common/variant.h"
#include "solvers/chiller.h"

namespace Mod_main {

// What the three solvers share: the brackets, tolerances and caps, the
// evaporator coil, the compressor step (with the second type when the
// dispatcher has loaded one and the solver takes it) and the current.
class SolutoreCloseControl : public SolutoreCiclo {
public:
    SolutoreCloseControl(std::string nome, const LimitiCompressore& limiti, const MappaCompressore& mappa,
                         bool secondoTipo)
        : SolutoreCiclo(std::move(nome), limiti), mappa_(mappa), secondoTipo_(secondoTipo) {}

    // Outer steps after which a bisection that has not converged is reported
    // ("004") and ended.
    static constexpr int PassiEsterni = 100;
    // Inner steps of one outer step.
    static constexpr int PassiInterni = 10;

protected:
    double TcInferioreIniziale() const override { return Limiti().TC_Min; }
    void LimitiEvaporazione(bool inizio) override;
    double ErroreIniziale() const override { return 7.0; }
    void InizioPassoEsterno() override;
    double ErroreInternoPasso() const override { return 7.0; }
    bool ProseguiInterno() override;
    // The map of the first type; with a second type loaded (FlagSecondoTipo
    // -1) the first type's figures are kept in the *_tipo1 members and the
    // map of Compressore2 at the same temperatures is added.
    void Compressori() override;
    // The evaporator coil at the line-end temperatures: Pot_batt_ev.
    double Evaporatore() override;
    // The inner bisection ends after its tenth step.
    void DopoPassoInterno() override;
    // The outer cap.
    void DopoPassoEsterno() override;
    // The current map of the first type, times N_compressori.
    void Corrente() override;
    std::string Descrizione(const std::string& codice) const override;
    int Pulsanti() const override { return 0; }
    std::string ArgomentoFinale() const override { return ""; }

    // Ends with "002" when the evaporating midpoint is above the limit.
    void ControlloEvaporazione(double limite);

    const MappaCompressore& mappa_;
    bool secondoTipo_;
};

// ACQUAARIA: outer tolerance 2 %; an inner midpoint above 20 degC and a
// final evaporating temperature above 15 degC are reported ("002"); the
// compressors are scaled during the iteration when there are more of them
// than evaporators and at the end when as many; the catalogue coefficients
// are applied at the end and the condenser water flow is turned into l/s.
class SolutoreAcquaAria : public SolutoreCloseControl {
public:
    SolutoreAcquaAria(const LimitiCompressore& limiti, const MappaCompressore& mappa, Single& numPiastre)
        : SolutoreCloseControl("ACQUAARIA", limiti, mappa, false), numPiastre_(numPiastre) {}

protected:
    bool ProseguiEsterno() override;
    void PuntoMedioEvaporazione() override;
    void PassoCondensazione() override;
    double Condensatore() override;
    void Fine() override;

    Single& numPiastre_;
};

// ARIAARIA: outer tolerance 5 %; an inner midpoint above TE_Max - 0.2 is
// reported ("002"), an outer midpoint above 66 degC too ("003"); the
// compressors are scaled by N_compressori at every evaluation, and only
// there; no coefficients.
class SolutoreAriaAria : public SolutoreCloseControl {
public:
    SolutoreAriaAria(const LimitiCompressore& limiti, const MappaCompressore& mappa)
        : SolutoreCloseControl("ARIAARIA", limiti, mappa, true) {}

protected:
    bool ProseguiEsterno() override;
    void PuntoMedioEvaporazione() override;
    void ValutaPasso() override;
    void PassoCondensazione() override;
    double Condensatore() override;
    void DopoPassoEsterno() override;
    void Fine() override;
};

// MOTOEVAPORANTI: one inner bisection at the condensing temperature given,
// with the suction line only; Tc_calc, Tc_inf and Tc_sup are left as they
// are. The end computes the current and nothing else.
class SolutoreMotoevaporanti : public SolutoreCloseControl {
public:
    SolutoreMotoevaporanti(const LimitiCompressore& limiti, const MappaCompressore& mappa)
        : SolutoreCloseControl("MOTOEVAPORANTI", limiti, mappa, true) {}

protected:
    bool CercaCondensazione() const override { return false; }
    void StatoLinee() override { LineaAspirazioneStato(); }
    void PuntoMedioEvaporazione() override;
    void ValutaPasso() override;
    double Condensatore() override;
    void Fine() override { Corrente(); }
};

// The entry points, with the arguments the dispatchers pass: 1 (not read),
// TC_Min, TC_Max, TE_Min, TE_Max, TcNominale, SottorafNominale, PtFr, PtAs,
// CrAs and PolInt of Compressore1, and a plate count (the plate condenser's
// for ACQUAARIA, read by no other). True unless the calculation could not go
// on ("006", logged).
bool ACQUAARIA(const Variant& Non_usato, const Single& TC_Min, const Single& TC_Max, const Single& TE_Min,
               const Single& TE_Max, const Single& TcNominale, const Single& SottorafNominale,
               const MatriceCompressore& PtFr, const MatriceCompressore& PtAs, const MatriceCompressore& CrAs,
               const MatriceCompressore& PolInt, Single& NumPiastre);

bool ARIAARIA(const Variant& Non_usato, const Single& TC_Min, const Single& TC_Max, const Single& TE_Min,
              const Single& TE_Max, const Single& TcNominale, const Single& SottorafNominale,
              const MatriceCompressore& PtFr, const MatriceCompressore& PtAs, const MatriceCompressore& CrAs,
              const MatriceCompressore& PolInt, Single& NumPiastre);

bool MOTOEVAPORANTI(const Variant& Non_usato, const Single& TC_Min, const Single& TC_Max,
                    const Single& TE_Min, const Single& TE_Max, const Single& TcNominale,
                    const Single& SottorafNominale, const MatriceCompressore& PtFr,
                    const MatriceCompressore& PtAs, const MatriceCompressore& CrAs,
                    const MatriceCompressore& PolInt, Single& NumPiastre);

}  // namespace Mod_main
