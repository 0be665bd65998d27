#pragma once
// The solvers of the air-cooled water chillers:
//
//   CHILLER     one compressor model; the group of compressors is scaled by
//               N_compressori (during the iteration when there are more
//               compressors than evaporators, at the end when as many)
//   CHILLER_A   two compressor models on one circuit, summed; the condensing
//               bracket starts at the air temperature
//   CHILLER_A2  the second pair of circuits of a four-circuit unit: as
//               CHILLER_A, with the bracket from TC_Min and the coil on the
//               second condenser air flow
//   VITE        screw chillers: its own brackets, a fixed 40 degC floor,
//               range checks at every inner step, one coil evaluated per
//               condenser
//
// Each is the common solver skeleton with its own steps; the classes are
// public so that other solvers (the seasonal-efficiency copies) can be
// derived from them. The entry points take their arguments as the
// dispatchers pass them: members of Compressore1 and Compressore2 and a plate
// count of the machine record. They leave the operating point and the
// results in the calculation state and report to the error log.
#include <string>

#include "common/DatiCompressore.h"
#include "common/types.h"
#include "common/variant.h"
#include "components/plate_exchangers.h"
#include "solvers/scheletro.h"

namespace Mod_main {

// The steps shared by the solvers of a vapour-compression circuit: the
// refrigerant state and the line drops at both ends of the lines, and the
// compressor maps.
class SolutoreCiclo : public Scheletro {
protected:
    using Scheletro::Scheletro;
    // The suction line, then the discharge line.
    void StatoLinee() override;
    // Suction: the state at Te_sing, the line drop and Te_asp.
    void LineaAspirazioneStato();
    // Discharge: the state at Tc_sing, the line drop and Tc_mand.
    void LineaMandataStato();
    // A saturated lookup by column (1 pressure, 3 vapour temperature); a state
    // outside the tables ends the solver with "006".
    void Saturo(int colonna, double valore);
    // One compressor map at (Tc_calc, Te_calc) into Pot_frig, Pot_ass and
    // Portata_ref: the variable-speed routine at FrequenzaLavoro when the
    // compressor read last is variable-speed, else the fixed-speed map.
    static void Mappa(const MappaCompressore& m, bool velocitaVariabile);
    static bool VelocitaVariabile();
    // Two compressor models in turn: each one's capacity, power and mass flow
    // kept in ParzialiCompressori, their sums in Pot_frig, Pot_ass and
    // Portata_ref; never scaled by N_compressori.
    static void DueCompressori(const MappaCompressore& m1, const MappaCompressore& m2);
    // The current of each model into Corrente_compr_1 and Corrente_compr_2,
    // their sum into Corrente_compr.
    static void DueCorrenti(const MappaCompressore& m1, const MappaCompressore& m2);
};

// The plate-evaporator model a chiller solver rates its evaporator with:
// Pot_evap for a plate count.
using ModelloPiastre = void (*)(Single& NumPiastre);

// CHILLER.
class SolutoreChiller : public SolutoreCiclo {
public:
    SolutoreChiller(std::string nome, const LimitiCompressore& limiti, const MappaCompressore& mappa,
                    Single& numPiastre, ModelloPiastre piastre = &CalcolaEvaporatorePiastre)
        : SolutoreCiclo(std::move(nome), limiti), mappa_(mappa), numPiastre_(numPiastre), piastre_(piastre) {}

protected:
    void Compressori() override;
    // The shell-and-tube evaporator when Id_Evaporatore1 is "FASCIO", else the
    // plate-evaporator model of the solver with the plate count given.
    double Evaporatore() override;
    double Condensatore() override;
    void Corrente() override;
    bool InElencoAvvisi(const std::string& codice) const override {
        return codice == "002" || codice == "003";
    }

    // The condenser coil model of the solver, at (Tsa_cn, Ur_cn, Portata_ref,
    // N_compressori), into Pot_cond.
    virtual void BatteriaCondensante();
    // Scaling of the condenser capacity to the unit, with the condenser share.
    virtual void ScalaCondensatoreRemoto();
    virtual void ScalaBatteria();
    // The families rated with a remote condenser.
    static bool CondensatoreRemoto();

    const MappaCompressore& mappa_;
    Single& numPiastre_;
    ModelloPiastre piastre_;
};

// CHILLER_A and CHILLER_A2.
class SolutoreChillerA : public SolutoreChiller {
public:
    SolutoreChillerA(std::string nome, const LimitiCompressore& limiti, const MappaCompressore& mappa1,
                     const MappaCompressore& mappa2, Single& numPiastre, bool secondaCoppia,
                     ModelloPiastre piastre = &CalcolaEvaporatorePiastre)
        : SolutoreChiller(std::move(nome), limiti, mappa1, numPiastre, piastre),
          mappa2_(mappa2),
          secondaCoppia_(secondaCoppia) {}

protected:
    double TcInferioreIniziale() const override;
    void ValutazioneIniziale() override { Compressori(); }
    Single TcCicloIniziale() const override { return 45.0; }
    void Compressori() override;
    void ValutaPasso() override;
    void BatteriaCondensante() override;
    void ScalaCondensatoreRemoto() override {}
    void ScalaBatteria() override;
    void Corrente() override;
    bool InElencoAvvisi(const std::string&) const override { return false; }

    const MappaCompressore& mappa2_;
    bool secondaCoppia_;
};

// VITE.
class SolutoreVite : public SolutoreChiller {
public:
    using SolutoreChiller::SolutoreChiller;

protected:
    double TcInferioreIniziale() const override;
    void LimitiEvaporazione(bool inizio) override;
    void ValutazioneIniziale() override;
    bool ProseguiEsterno() override;
    void PuntoMedioEvaporazione() override;
    void Compressori() override;
    double Evaporatore() override;
    void DopoPassoInterno() override;
    double Condensatore() override;
    void ControlliFinali() override {}
    bool InElencoAvvisi(const std::string&) const override { return false; }
    std::string Descrizione(const std::string& codice) const override;
    int Pulsanti() const override { return 0; }
    std::string ArgomentoFinale() const override { return ""; }
};

// The limits and the map of a compressor record, as the dispatchers pass
// them.
inline LimitiCompressore LimitiDi(const TDatiCompressore& c) {
    return {c.TC_Min, c.TC_Max, c.TE_Min, c.TE_Max};
}
inline MappaCompressore MappaDi(const TDatiCompressore& c) {
    return {c.TcNominale, c.SottorafNominale, c.PtFr, c.PtAs, c.PolInt, c.CrAs};
}

// The entry points. Argument 1 is not read (the dispatchers pass 1, or an
// empty value to VITE).
void CHILLER(const Variant& Non_usato, const Single& TC_Min, const Single& TC_Max, const Single& TE_Min,
             const Single& TE_Max, const Single& TcNominale, const Single& SottorafNominale,
             const MatriceCompressore& PtFr, const MatriceCompressore& PtAs, const MatriceCompressore& CrAs,
             const MatriceCompressore& PolInt, Single& NumPiastre);

void CHILLER_A(const Variant& Non_usato, const Single& TC_Min, const Single& TC_Max, const Single& TE_Min,
               const Single& TE_Max, const Single& TcNominale1, const Single& SottorafNominale1,
               const MatriceCompressore& PtFr1, const MatriceCompressore& PtAs1,
               const MatriceCompressore& PolInt1, const Single& TcNominale2, const Single& SottorafNominale2,
               const MatriceCompressore& PtFr2, const MatriceCompressore& PtAs2,
               const MatriceCompressore& PolInt2, const MatriceCompressore& CrAs1,
               const MatriceCompressore& CrAs2, Single& NumPiastre);

void CHILLER_A2(const Variant& Non_usato, const Single& TC_Min, const Single& TC_Max, const Single& TE_Min,
                const Single& TE_Max, const Single& TcNominale1, const Single& SottorafNominale1,
                const MatriceCompressore& PtFr1, const MatriceCompressore& PtAs1,
                const MatriceCompressore& PolInt1, const Single& TcNominale2, const Single& SottorafNominale2,
                const MatriceCompressore& PtFr2, const MatriceCompressore& PtAs2,
                const MatriceCompressore& PolInt2, const MatriceCompressore& CrAs1,
                const MatriceCompressore& CrAs2, Single& NumPiastre);

// CHILLER_A's solver (CHILLER_A2's with `secondaCoppia`) under the name
// `nome`, with the plate-evaporator model `piastre`, on the two compressor
// models as the entry points receive them.
void EseguiChillerA(std::string nome, bool secondaCoppia, ModelloPiastre piastre, const Single& TC_Min,
                    const Single& TC_Max, const Single& TE_Min, const Single& TE_Max,
                    const Single& TcNominale1, const Single& SottorafNominale1,
                    const MatriceCompressore& PtFr1, const MatriceCompressore& PtAs1,
                    const MatriceCompressore& PolInt1, const Single& TcNominale2,
                    const Single& SottorafNominale2, const MatriceCompressore& PtFr2,
                    const MatriceCompressore& PtAs2, const MatriceCompressore& PolInt2,
                    const MatriceCompressore& CrAs1, const MatriceCompressore& CrAs2, Single& NumPiastre);

void VITE(const Variant& Non_usato, const Single& TC_Min, const Single& TC_Max, const Single& TE_Min,
          const Single& TE_Max, const Single& TcNominale, const Single& SottorafNominale,
          const MatriceCompressore& PtFr, const MatriceCompressore& PtAs, const MatriceCompressore& CrAs,
          const MatriceCompressore& PolInt, Single& NumPiastre);

}  // namespace Mod_main
