#pragma once
// The solvers of an air-source heat pump in heating: the refrigerant
// condenses in the plate exchanger that heats the user's water and
// evaporates in the outdoor finned coils.
//
//   POMPADICAL    one compressor model (the group scaled by N_compressori
//                 when there are more compressors than Num_Evaporatori_calc)
//   POMPADICAL_A  two compressor models on one circuit, summed
//
// Each is the common solver skeleton with the outdoor coil in place of the
// water evaporator: the evaporating bracket runs from below TE_Min up to the
// outdoor air, both balances are in percent with tolerances that depend on
// the refrigerant (and, for POMPADICAL, on the model code), and the results
// are those of the last outer step (no final compressor evaluation). The
// plate condenser works with Num_piastre_Condens, which the dispatcher sets.
#include <string>

#include "common/DatiCompressore.h"
#include "common/types.h"
#include "solvers/acquaacqua.h"

namespace Mod_main {

// POMPADICAL.
class SolutorePompaDiCalore : public SolutoreCondensatoreAcqua {
  public:
    SolutorePompaDiCalore(std::string nome, const LimitiCompressore& limiti, const MappaCompressore& mappa)
        : SolutoreCondensatoreAcqua(std::move(nome), limiti), mappa_(mappa) {}

  protected:
    // TE_Min - 10 K (TE_Min for R410A) up to the outdoor air temperature.
    void LimitiEvaporazione(bool inizio) override;
    double ErroreIniziale() const override { return 7.0; }
    double ErroreInternoPasso() const override { return 7.0; }
    // The first evaluation, then the outer tolerance.
    void ValutazioneIniziale() override;
    // The outer step, then the inner tolerance.
    void InizioPassoEsterno() override;
    bool ProseguiEsterno() override;
    bool ProseguiInterno() override;
    void Compressori() override;
    void ValutaPasso() override;
    // The outdoor coil step: the coil's share of the refrigerant flow, the
    // coil model and the scaling of one coil's duty to the circuit.
    double Evaporatore() override;
    virtual void ScalaBatteria();
    double Condensatore() override;
    void Corrente() override;

    virtual Single TolleranzaEsterna() const;
    virtual Single TolleranzaInterna() const;
    // The model code begins with "QYA".
    static bool ModelloQYA();
    static bool R410A();

    const MappaCompressore& mappa_;
};

// POMPADICAL_A: the envelope of the first compressor model bounds the search
// and the end checks.
class SolutorePompaDiCaloreA : public SolutorePompaDiCalore {
  public:
    SolutorePompaDiCaloreA(std::string nome, const LimitiCompressore& limiti, const MappaCompressore& mappa1,
                           const MappaCompressore& mappa2)
        : SolutorePompaDiCalore(std::move(nome), limiti, mappa1), mappa2_(mappa2) {}

  protected:
    // At every outer step the bracket starts TE_Min - 10 K below, whatever the
    // refrigerant.
    void LimitiEvaporazione(bool inizio) override;
    double ErroreInternoPasso() const override { return 5.0; }
    void ValutazioneIniziale() override;
    void Compressori() override;
    void ValutaPasso() override;
    void ScalaBatteria() override;
    void Corrente() override;
    Single TolleranzaEsterna() const override;
    Single TolleranzaInterna() const override;

    const MappaCompressore& mappa2_;
};

// The entry points. Argument 1 of POMPADICAL and the last argument of both
// (a plate count) are not read: the condenser uses Num_piastre_Condens.
void POMPADICAL(int Non_usato, const Single& TC_Min, const Single& TC_Max, const Single& TE_Min,
                const Single& TE_Max, const Single& TcNominale, const Single& SottorafNominale,
                const MatriceCompressore& PtFr, const MatriceCompressore& PtAs,
                const MatriceCompressore& CrAs, const MatriceCompressore& PolInt, const Single& NumPiastre);

void POMPADICAL_A(const Single& TC_Min, const Single& TC_Max, const Single& TE_Min, const Single& TE_Max,
                  const Single& TcNominale1, const Single& SottorafNominale1, const MatriceCompressore& PtFr1,
                  const MatriceCompressore& PtAs1, const MatriceCompressore& PolInt1,
                  const Single& TcNominale2, const Single& SottorafNominale2, const MatriceCompressore& PtFr2,
                  const MatriceCompressore& PtAs2, const MatriceCompressore& PolInt2,
                  const MatriceCompressore& CrAs1, const MatriceCompressore& CrAs2, const Single& NumPiastre);

}  // namespace Mod_main
