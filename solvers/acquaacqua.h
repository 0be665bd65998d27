#pragma once
// The solvers of the units whose condenser is a brazed-plate water exchanger:
//
//   ACQUAACQUA    water-to-water, one compressor model: plate evaporator and
//                 plate condenser; balances in W (100 W), Te capped at TE_Max
//                 after each inner iteration, condensation control at the end
//   ACQUAACQUA_A  the same with two compressor models on one circuit, summed:
//                 balances in percent, step limits of 100
//
// (The heat-pump solvers, with the outdoor coil in place of the evaporator,
// are in solvers/pompadical.h and share the base below.)
//
// Each is the common solver skeleton with its own steps. The condensing
// bracket starts at the water leaving the condenser and there is no
// condensing floor. The entry points take their arguments as the dispatchers
// pass them: members of Compressore1 and Compressore2 and two plate counts of
// the machine record; they leave the operating point and the results in the
// calculation state and report to the error log.
#include <string>

#include "common/DatiCompressore.h"
#include "common/types.h"
#include "solvers/chiller.h"

namespace Mod_main {

// The steps shared by the solvers with a plate condenser on the water: the
// condensing bracket from Tw_out_cn up, no condensing floor, their own step
// limits, no evaporator water flow at the end, and the evaluation of two
// compressor models on one circuit.
class SolutoreCondensatoreAcqua : public SolutoreCiclo {
  protected:
    using SolutoreCiclo::SolutoreCiclo;

    double TcInferioreIniziale() const override;
    // Tc_ciclo is not used by these solvers: it keeps its value.
    Single TcCicloIniziale() const override;
    bool ProseguiEsterno() override;
    void DopoPassoInterno() override;
    void DopoPassoEsterno() override;
    void PortataAcquaFinale() override {}

    // The step limits of both iterations ("005" above the inner one, "004"
    // above the outer one).
    virtual int LimitePassi() const { return 200; }
};

// ACQUAACQUA.
class SolutoreAcquaAcqua : public SolutoreCondensatoreAcqua {
  public:
    SolutoreAcquaAcqua(std::string nome, const LimitiCompressore& limiti, const MappaCompressore& mappa,
                       Single& piastreEvaporatore, Single& piastreCondensatore)
        : SolutoreCondensatoreAcqua(std::move(nome), limiti),
          mappa_(mappa),
          piastreEv_(piastreEvaporatore),
          piastreCn_(piastreCondensatore) {}

  protected:
    void Compressori() override;
    // The plate evaporator with the evaporator plate count.
    double Evaporatore() override;
    // The difference of the duties in W, divided by 100.
    double ErroreInterno(double capacita) override;
    // The evaporating temperature found is capped at TE_Max.
    void FineCicloInterno() override;
    // The plate condenser with the condenser plate count; Num_Evaporatori_calc
    // follows the machine record.
    double Condensatore() override;
    double ErroreEsterno() override;
    // Condensation control, the range checks, the compressors at the point
    // found, the current and the scaling to the unit.
    void Fine() override;
    virtual void CompressoriFinali();
    void Corrente() override;

    const MappaCompressore& mappa_;
    Single& piastreEv_;
    Single& piastreCn_;
};

// ACQUAACQUA_A: the envelope of the first compressor model bounds the search
// and the end checks.
class SolutoreAcquaAcquaA : public SolutoreAcquaAcqua {
  public:
    SolutoreAcquaAcquaA(std::string nome, const LimitiCompressore& limiti, const MappaCompressore& mappa1,
                        const MappaCompressore& mappa2, Single& piastreEvaporatore,
                        Single& piastreCondensatore)
        : SolutoreAcquaAcqua(std::move(nome), limiti, mappa1, piastreEvaporatore, piastreCondensatore),
          mappa2_(mappa2) {}

  protected:
    void ValutazioneIniziale() override { Compressori(); }
    void Compressori() override;
    void ValutaPasso() override;
    // Balances in percent, as the skeleton's.
    double ErroreInterno(double capacita) override { return Scheletro::ErroreInterno(capacita); }
    double ErroreEsterno() override { return Scheletro::ErroreEsterno(); }
    int LimitePassi() const override { return 100; }
    // With more than one evaporator the condenser serves every compressor.
    double Condensatore() override;
    void CompressoriFinali() override;
    void Corrente() override;
    void ScalaFinale() override {}

    const MappaCompressore& mappa2_;
};

// The entry points. Argument 1 is not read (the dispatchers pass 1).
void ACQUAACQUA(int Non_usato, const Single& TC_Min, const Single& TC_Max, const Single& TE_Min,
                const Single& TE_Max, const Single& TcNominale, const Single& SottorafNominale,
                const MatriceCompressore& PtFr, const MatriceCompressore& PtAs,
                const MatriceCompressore& CrAs, const MatriceCompressore& PolInt,
                Single& NumPiastreEvaporatore, Single& NumPiastreCondensatore);

void ACQUAACQUA_A(int Non_usato, const Single& TC_Min, const Single& TC_Max, const Single& TE_Min,
                  const Single& TE_Max, const Single& TcNominale1, const Single& SottorafNominale1,
                  const MatriceCompressore& PtFr1, const MatriceCompressore& PtAs1,
                  const MatriceCompressore& PolInt1, const Single& TcNominale2,
                  const Single& SottorafNominale2, const MatriceCompressore& PtFr2,
                  const MatriceCompressore& PtAs2, const MatriceCompressore& PolInt2,
                  const MatriceCompressore& CrAs1, const MatriceCompressore& CrAs2,
                  Single& NumPiastreEvaporatore, Single& NumPiastreCondensatore);

}  // namespace Mod_main
