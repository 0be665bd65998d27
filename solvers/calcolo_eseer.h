#pragma once
// Seasonal efficiency (ESEER) of an air-cooled chiller:
//
//   ESEER = 0.03 EER(100 %) + 0.33 EER(75 %) + 0.41 EER(50 %) + 0.23 EER(25 %)
//
// rated with the engine at fixed points, whatever the user's conditions:
// chilled water out at 7 degC, condenser air at 35, 30, 25 and 20 degC
// (50 % humidity, no glycol). The full-load point rates the unit with its
// own compressor at 12/7 degC water. A part-load point steps the compressor
// down through the capacity steps of its row of ESEER_Compressori (largest
// first) with the evaporator water flow of the full-load point, so that the
// water inlet floats with the capacity; it interpolates the EER on capacity
// between the two steps around the target, or, when the smallest step still
// delivers more, degrades that step for on/off cycling (degradation
// coefficient 0.9). EER = capacity / (fan power + compressor power).
//
// The unit is rated with the chiller dispatcher and solvers run as a
// variant: the solvers report as CHILLER_ESEER, CHILLER_A_ESEER and
// CHILLER_A2_ESEER and rate a plate evaporator with EvaporatorePiastre_ESEER;
// the dispatcher ends with the corrected capacity and the water flow that
// carries it.
//
// Afterwards the calculation state holds the last step of the 25 % point,
// not the model at the user's conditions, and Id_Compr1 that step's
// compressor until the machine record is read again.
#include <string>

#include "common/ComponentiCompressore.h"
#include "common/DatiCompressore.h"
#include "common/types.h"
#include "common/variant.h"
#include "data/compressore.h"

namespace Calcolo_ESEER {

// The ESEER of the model. A model whose compressor has no capacity steps
// (two compressor types, or a step kind other than 1, 2 or 3) has its
// part-load points reported as failed ("006") with an EER of 0 and an ESEER
// of 0; a run-time error ends the calculation with "006" and a result of 0.
// The calculation is a run of its own (Connessioni::Corsa), or part of the
// run in progress.
Single CalcolaESEER(std::string& Macchina);

// The full-load point at the five conditions: EER_100, Pot_frig_pieno and
// Portata_acqua_pieno.
void EER_PienoCarico(const std::string& Macchina, const Single& TwIn, const Single& TwOut, const Single& Tsa,
                     const Single& Ur, const Single& Glic);

// A part-load point at the five conditions, the load in percent and the
// full-load capacity; the full-load water flow is taken and not read (the
// evaporator reads Portata_acqua_pieno). The EER of the point.
Single EER_CaricoParziale(const std::string& Macchina, const Single& TwIn, const Single& TwOut,
                          const Single& Tsa, const Single& Ur, const Single& Glic, const Single& Carico,
                          const Single& PotPieno, const Single& PortataPieno);

// The weighted sum of the EER of the four points, the last product formed in
// single precision.
Single Pesatura(const Single& EER100, const Single& EER75, const Single& EER50, const Single& EER25);

// The EER of a part-load point from the capacity and EER of the previous and
// the current step, when the stepping stopped at the current one
// (interpolation) or ran to the last step (cycling). Equal step capacities
// give the current step's EER; a current capacity of 0 with cycling is
// reported ("006") and gives 0.
Single EERPunto(double Obiettivo, const Single& QPrec, const Single& EERPrec, const Single& QCorr,
                const Single& EERCorr);

// The rows of Id_Compr1 to Id_Compr4 (those neither "" nor "a") into
// ComponentiCompr1 to ComponentiCompr4. A missing row of the first one, from
// which the steps are built, is also reported as a failure ("006").
void LeggiComponentiCompressori();

// One row of ESEER_Compressori into the record. No row: the message "Errore
// lettura componenti compressore" followed by the id, the record unchanged,
// false.
bool LeggiComponentiCompressore(const std::string& IdCompr, TComponentiCompressore& Componenti);

// GradiniESEER from ComponentiCompr1 when the model has one compressor type:
// kind 1 the compressor; kind 2 the compressor and Versione1 (equal
// components) or Componente1 and Componente2; kind 3 the compressor,
// Versione2 and Versione1. Otherwise the list is emptied.
void GradiniCompressore();

// Id_Compr1 = step i of the list, for a model with one compressor type.
void ImpostaGradino(int& Indice);

// The chiller dispatcher as the seasonal-efficiency variant.
void CalcoloMacchina_ESEER(const std::string& Macchina);

// The chiller solvers as the seasonal-efficiency variant: the arguments of
// CHILLER, CHILLER_A and CHILLER_A2.
void CHILLER_ESEER(const Variant& Non_usato, const Single& TC_Min, const Single& TC_Max, const Single& TE_Min,
                   const Single& TE_Max, const Single& TcNominale, const Single& SottorafNominale,
                   const Mod_main::MatriceCompressore& PtFr, const Mod_main::MatriceCompressore& PtAs,
                   const Mod_main::MatriceCompressore& CrAs, const Mod_main::MatriceCompressore& PolInt,
                   Single& NumPiastre);
void CHILLER_A_ESEER(const Variant& Non_usato, const Single& TC_Min, const Single& TC_Max,
                     const Single& TE_Min, const Single& TE_Max, const Single& TcNominale1,
                     const Single& SottorafNominale1, const Mod_main::MatriceCompressore& PtFr1,
                     const Mod_main::MatriceCompressore& PtAs1, const Mod_main::MatriceCompressore& PolInt1,
                     const Single& TcNominale2, const Single& SottorafNominale2,
                     const Mod_main::MatriceCompressore& PtFr2, const Mod_main::MatriceCompressore& PtAs2,
                     const Mod_main::MatriceCompressore& PolInt2, const Mod_main::MatriceCompressore& CrAs1,
                     const Mod_main::MatriceCompressore& CrAs2, Single& NumPiastre);
void CHILLER_A2_ESEER(const Variant& Non_usato, const Single& TC_Min, const Single& TC_Max,
                      const Single& TE_Min, const Single& TE_Max, const Single& TcNominale1,
                      const Single& SottorafNominale1, const Mod_main::MatriceCompressore& PtFr1,
                      const Mod_main::MatriceCompressore& PtAs1, const Mod_main::MatriceCompressore& PolInt1,
                      const Single& TcNominale2, const Single& SottorafNominale2,
                      const Mod_main::MatriceCompressore& PtFr2, const Mod_main::MatriceCompressore& PtAs2,
                      const Mod_main::MatriceCompressore& PolInt2, const Mod_main::MatriceCompressore& CrAs1,
                      const Mod_main::MatriceCompressore& CrAs2, Single& NumPiastre);

// The plate evaporator with the water inlet floated first: when
// Portata_acqua_pieno is not 0, Tw_in_ev = Pot_frig / 1000 / (4.186
// Portata_acqua_pieno) + Tw_out_ev, the inlet at which the full-load water
// flow carries the capacity of the solver's current step. Pot_evap.
void EvaporatorePiastre_ESEER(Single& NumPiastre);

// The seasonal-efficiency weights of the 100, 75, 50 and 25 % points.
inline constexpr double Pesi[4] = {0.03, 0.33, 0.41, 0.23};

}  // namespace Calcolo_ESEER
