#pragma once
// The common skeleton of the unit solvers: a nested bisection, outer on the
// condensing temperature Tc_calc, inner on the evaporating temperature
// Te_calc, that balances the compressors against the evaporator (inner) and
// against the condenser (outer). Every unit solver is this skeleton with some
// steps done its own way:
//
//   S1 start      brackets, midpoints, start errors, a first compressor
//                 evaluation (its mass flow seeds the first line velocities),
//                 counters and the floor value Tc_ciclo
//   S2 outer test go on while the outer error is above its tolerance (and,
//                 for the air-cooled chillers, above a condensing floor)
//   S3 outer step Cont_est + 1, the condensing midpoint, the evaporating
//                 bracket again
//   S4 inner test an evaporating bracket without room ends the solver with
//                 "002" (evaporating temperature out of range); then go on
//                 while the inner error is above its tolerance
//   S5 inner step Cont_int + 1, the evaporating midpoint (a solver that
//                 refuses it ends here), Te_sing, the refrigerant state and
//                 the line drops at both ends of the lines
//   S6            the compressor map at (Tc_calc, Te_calc)
//   S7            the evaporator, the inner error and the bracket update,
//                 then the checks and the inner step limit
//   S8 outer end  the compressor map again, the condenser, the outer error
//                 and the bracket update, then the outer step limit
//   S9 end        range checks, current, final scaling, water flow
//
// The defaults below are the steps of the air-cooled chiller with one
// compressor model (CHILLER); a solver overrides the steps it does
// differently. The steps that call the component models (refrigerant state
// and lines, compressor map, evaporator, condenser, current) are left to the
// solver. Everything lives in the program-wide groups (StatoCiclo,
// LineaAspirazione, LineaMandata, RisultatiUnita, ...): the skeleton keeps no
// state of its own beyond the arguments it was given.
//
// A report that ends the solver (a temperature out of range, a step limit)
// goes to the error log and returns at once, leaving the state of that
// moment. A calculation that cannot go on — a balance divided by a capacity
// that is zero or negative, or any run-time error inside the solver or the
// models it calls (a division by zero, the logarithm of a non-positive
// number, a value that is not finite) — is logged with code "006" under the
// solver's name (or by the model where it happened) and ends the solver the
// same way; a compressor map whose condensing temperature leaves the
// refrigerant's table is logged so with its cause in words (string 906).
// Esegui then answers false and the dispatcher ends the model's calculation
// there, so the run goes on with the next model.
#include <string>

#include "common/types.h"
#include "data/compressore.h"

namespace Mod_main {

// The limits of the solver's compressor model, as the dispatcher passes them.
struct LimitiCompressore {
    const Single& TC_Min;
    const Single& TC_Max;
    const Single& TE_Min;
    const Single& TE_Max;
};

// The data of one compressor model that the maps need.
struct MappaCompressore {
    const Single& TcNominale;
    const Single& SottorafNominale;
    const MatriceCompressore& PtFr;
    const MatriceCompressore& PtAs;
    const MatriceCompressore& PolInt;
    const MatriceCompressore& CrAs;
};

class Scheletro {
public:
    virtual ~Scheletro() = default;
    // Runs the solver from S1 to its end or to the report that ends it.
    // False when the calculation could not go on ("006", logged here or by
    // the model where it happened): the caller then ends the model's
    // calculation.
    bool Esegui();

protected:
    Scheletro(std::string nome, const LimitiCompressore& limiti) : nome_(std::move(nome)), lim_(limiti) {}

    // The name under which the solver reports ("CHILLER", "VITE", ...).
    const std::string& Nome() const { return nome_; }
    const LimitiCompressore& Limiti() const { return lim_; }

    // --- S1 ---------------------------------------------------------------
    virtual double TcInferioreIniziale() const;  // Tsa_cn
    virtual double TcSuperioreIniziale() const;  // TC_Max
    // The evaporating bracket, at the start and at every outer step: TE_Min to
    // the chilled-water outlet.
    virtual void LimitiEvaporazione(bool inizio);
    virtual double ErroreIniziale() const { return 5.0; }
    // The first compressor evaluation; its scaling by the compressor count.
    virtual void ValutazioneIniziale();
    virtual Single TcCicloIniziale() const { return 50.0; }
    // False for a solver that keeps the condensing temperature it is given
    // and runs one inner bisection only: the condensing bracket, Tc_calc,
    // the outer error and Tc_ciclo are then left as they are.
    virtual bool CercaCondensazione() const { return true; }

    // --- S2, S3, S4 ---------------------------------------------------------
    virtual bool ProseguiEsterno();
    virtual void InizioPassoEsterno();
    virtual double ErroreInternoPasso() const { return 5.0; }
    virtual bool ProseguiInterno();

    // --- S5 ---------------------------------------------------------------
    // Cont_int + 1 and the evaporating midpoint Te_calc, which a solver may
    // refuse here with a report that ends it; Te_sing is set from it after.
    virtual void PuntoMedioEvaporazione();
    // The refrigerant state and the line drops: Te_asp and Tc_mand.
    virtual void StatoLinee() = 0;

    // --- S6 ---------------------------------------------------------------
    // The compressor map(s) at (Tc_calc, Te_calc), unscaled: Pot_frig,
    // Pot_ass, Portata_ref.
    virtual void Compressori() = 0;
    // The map with the scaling of an inner step and Pot_term.
    virtual void ValutaPasso();

    // --- S7 ---------------------------------------------------------------
    // Runs the evaporator model and returns its capacity.
    virtual double Evaporatore() = 0;
    // The inner balance error in percent of the compressor capacity.
    virtual double ErroreInterno(double capacita);
    // Checks after the bracket update of an inner step: the inner step limit.
    virtual void DopoPassoInterno();
    // After the inner iteration of an outer step.
    virtual void FineCicloInterno() {}

    // --- S8 ---------------------------------------------------------------
    // The compressor map again and the condenser: leaves Pot_term and Pot_cond.
    virtual void PassoCondensazione();
    // Runs the condenser model, scaled to the unit; returns its capacity.
    virtual double Condensatore() = 0;
    virtual double ErroreEsterno();
    virtual void DopoPassoEsterno();

    // --- S9 ---------------------------------------------------------------
    virtual void Fine();
    virtual void ControlliFinali();
    // The compressor current at the solution into Corrente_compr.
    virtual void Corrente() = 0;
    virtual void ScalaFinale();
    virtual void PortataAcquaFinale();

    // --- Reports ------------------------------------------------------------
    // Logs the code and ends the solver.
    [[noreturn]] void Termina(const std::string& codice);
    // Logs "006" with the detail and ends the solver.
    [[noreturn]] void Interrompi(const std::string& dettaglio);
    virtual std::string Descrizione(const std::string& codice) const;
    virtual int Pulsanti() const { return 48; }
    virtual std::string ArgomentoFinale() const;
    // Whether a report of this code first adds the model to the warnings list
    // of the results window.
    virtual bool InElencoAvvisi(const std::string& /*codice*/) const { return false; }

    // Scales Pot_frig, Pot_ass and Portata_ref by N_compressori.
    static void ScalaTutto();

private:
    void Risolvi();
    void CicloInterno();  // S4 to S7 until the inner test fails

    std::string nome_;
    LimitiCompressore lim_;
};

}  // namespace Mod_main
