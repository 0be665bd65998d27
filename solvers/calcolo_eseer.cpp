/*
 * Rates an air-cooled chiller's seasonal efficiency by running the chiller dispatcher at one
 * full-load point and three part-load points, then weighting the four EERs. CalcolaESEER drives
 * the points. Each point writes the fixed conditions into CondizioniCalcolo, and a part-load point
 * also replaces Id_Compr1 with each capacity step in turn. The full-load point stores its water
 * flow in RisultatiESEER. The plate evaporator then reads that flow at every later step to float
 * the water inlet. The solvers report under the ESEER names and rate the evaporator through
 * EvaporatorePiastre_ESEER.
 */
#include "solvers/calcolo_eseer.h"

#include "common/CondizioniCalcolo.h"
#include "common/DatiCompressore.h"
#include "common/DatiMacchina.h"
#include "common/GradiniESEER.h"
#include "common/RisultatiESEER.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "common/windows_interface.h"
#include "components/calcolo_interrotto.h"
#include "components/circuito_acqua.h"
#include "components/plate_exchangers.h"
#include "data/connessioni.h"
#include "data/error_log.h"
#include "data/letture.h"
#include "data/machine_records.h"
#include "solvers/calcola_chiller.h"
#include "solvers/chiller.h"
#include "solvers/esito_calcolo.h"

namespace Calcolo_ESEER {

namespace {

using Mod_main::LimitiCompressore;
using Mod_main::MappaCompressore;
using Mod_main::MatriceCompressore;

// The names under which the seasonal-efficiency solvers report.
const std::string kChiller = "CHILLER_ESEER";
// The second-circuit solvers report under their own name; RisolviChillerA picks kChillerA2 when it
// rates the second pair.
const std::string kChillerA = "CHILLER_A_ESEER";
const std::string kChillerA2 = "CHILLER_A2_ESEER";

// The chiller solvers of the dispatcher's branches, as this module runs them.
bool RisolviChiller(const TDatiCompressore& c, Single& piastre) {
    // Limits and map come from the compressor record the dispatcher passes, so the solver rates
    // whichever step Id_Compr1 currently names.
    const auto limiti = Mod_main::LimitiDi(c);
    const auto mappa = Mod_main::MappaDi(c);
    return Mod_main::SolutoreChiller(kChiller, limiti, mappa, piastre, &EvaporatorePiastre_ESEER).Esegui();
}

// The envelope limits come from Compressore1 alone, while each of the two models keeps its own
// map.
bool RisolviChillerA(bool secondaCoppia, Single& piastre) {
    const auto limiti = Mod_main::LimitiDi(Compressore1);
    const auto mappa1 = Mod_main::MappaDi(Compressore1);
    const auto mappa2 = Mod_main::MappaDi(Compressore2);
    return Mod_main::SolutoreChillerA(secondaCoppia ? kChillerA2 : kChillerA, limiti, mappa1, mappa2, piastre,
                                      secondaCoppia, &EvaporatorePiastre_ESEER)
        .Esegui();
}

// Only these five members are written; every other member of CondizioniCalcolo keeps what the
// previous point or machine read left.
void Condizioni(const Single& TwIn, const Single& TwOut, const Single& Tsa, const Single& Ur,
                const Single& Glic) {
    auto& c = CondizioniCalcolo;
    c.Tw_in_ev = TwIn;
    c.Tw_out_ev = TwOut;
    c.Tsa_cn = Tsa;
    c.Ur_cn = Ur;
    c.Glic_ev = Glic;
}

// Capacity over the fan power and the corrected compressor power.
Single EERCorrente() {
    // Fan power comes from the machine record and compressor power from the last rating, so a
    // part-load step's EER also carries the full fan power.
    const auto& r = RisultatiUnita;
    return Rt::Div(r.Pot_frig, double(DatiMacchina.Potenza_ventilatori) + double(r.Pot_ass));
}

// The water inlet at which the full-load flow carries the current capacity
// (l/s taken as kg/s, 4186 J/(kg K)).
void IngressoFlottante() {
    // The full-load point sets this flow to 0 before it runs, so its own inlet stays at the fixed
    // 12 degC.
    const double portata = RisultatiESEER.Portata_acqua_pieno;
    if (portata == 0) return;
    auto& c = CondizioniCalcolo;
    // Example: 50000 W and 2.39 l/s give 50 / (4.186 × 2.39) ≈ 5.0 K, so with 7 degC out the inlet
    // becomes about 12 degC.
    c.Tw_in_ev = Rt::Div(RisultatiUnita.Pot_frig / 1000, 4.186 * portata) + c.Tw_out_ev;
}

std::string Testo(const Variant& v) {
    // A null field becomes an empty string instead of going through the text conversion.
    return v.IsNull() ? std::string() : Letture::ATesto(v);
}

}  // namespace

Single CalcolaESEER(std::string& Macchina) {
    auto& e = RisultatiESEER;
    // The four points are one run: the engineering database read in one
    // transaction, the error log on one print connection.
    Connessioni::Corsa corsa;
    try {
        Mod_main::LeggiMacchina(Macchina);
        // The full-load point must run first, because each part-load point needs its capacity and
        // water flow.
        EER_PienoCarico(Macchina, 12, 7, 35, 50, 0);
        // The three arrays run in parallel: point k uses air temperature aria[k], load carico[k]
        // and stores into *eer[k].
        const Single aria[3] = {30, 25, 20};
        const Single carico[3] = {75, 50, 25};
        Single* eer[3] = {&e.EER_75, &e.EER_50, &e.EER_25};
        for (int k = 0; k < 3; ++k) {
            // The record again: the step compressor of the previous point and
            // the members the dispatcher changes in place are put back.
            Mod_main::LeggiMacchina(Macchina);
            *eer[k] = EER_CaricoParziale(Macchina, 12, 7, aria[k], 50, 0, carico[k], e.Pot_frig_pieno,
                                         e.Portata_acqua_pieno);
        }
        // A compressor without capacity steps has no seasonal efficiency (its
        // part-load points are reported).
        if (GradiniESEER.Gradini.Data.empty()) return 0;
        // Example: EERs of 3, 3.5, 4 and 4.5 weight to 0.09 + 1.155 + 1.64 + 1.035 = 3.92.
        return Pesatura(e.EER_100, e.EER_75, e.EER_50, e.EER_25);
    } catch (const Mod_main::CalcoloInterrotto&) {
        // The interruption has already been logged where it was raised, so only the result 0 is
        // returned here.
        return 0;  // reported where it happened
    } catch (const Rt::Error& err) {
        Mod_main::ErroreCalcolo("CalcolaESEER", err);
        return 0;
    }
}

void EER_PienoCarico(const std::string& Macchina, const Single& TwIn, const Single& TwOut, const Single& Tsa,
                     const Single& Ur, const Single& Glic) {
    auto& e = RisultatiESEER;
    Condizioni(TwIn, TwOut, Tsa, Ur, Glic);
    // The flow is cleared before the rating so that IngressoFlottante leaves the inlet at TwIn,
    // and it is stored again only after the rating.
    e.Portata_acqua_pieno = 0;
    CalcoloMacchina_ESEER(Macchina);
    e.Pot_frig_pieno = RisultatiUnita.Pot_frig;
    e.EER_100 = EERCorrente();
    e.Portata_acqua_pieno = RisultatiIdraulici.Portata_reale_ev;
}

Single EER_CaricoParziale(const std::string& Macchina, const Single& TwIn, const Single& TwOut,
                          const Single& Tsa, const Single& Ur, const Single& Glic, const Single& Carico,
                          const Single& PotPieno, const Single&) {
    Condizioni(TwIn, TwOut, Tsa, Ur, Glic);
    // Steps are rebuilt from the freshly read record, because the previous point left Id_Compr1 on
    // its own last step.
    LeggiComponentiCompressori();
    GradiniCompressore();
    const auto& gradini = GradiniESEER.Gradini;
    if (gradini.Data.empty()) {
        Mod_main::ErroreCalcolo("EER_CaricoParziale",
                                "no capacity steps for the compressor " + DatiMacchina.Id_Compr1);
        return 0;
    }
    // Example: Carico 75 and PotPieno 100 kW give a target of 75 kW.
    const double obiettivo = double(Carico) / 100 * double(PotPieno);
    Single qPrec = 0, eerPrec = 0, qCorr = 0, eerCorr = 0;
    // Steps run from the compressor itself down to the smaller steps, and the loop stops at the
    // first step whose capacity falls below the target.
    for (int i = 0; i <= gradini.UBound(); ++i) {
        int indice = i;
        ImpostaGradino(indice);
        CalcoloMacchina_ESEER(Macchina);
        // The pair of steps around the target is kept: the step before the break (which delivers
        // more) and the step at the break.
        qPrec = qCorr;
        eerPrec = eerCorr;
        qCorr = RisultatiUnita.Pot_frig;
        eerCorr = EERCorrente();
        // The target is rounded to single precision before the comparison, so it matches the test
        // in EERPunto.
        if (double(Single(obiettivo)) > double(qCorr)) break;
    }
    return EERPunto(obiettivo, qPrec, eerPrec, qCorr, eerCorr);
}

Single Pesatura(const Single& EER100, const Single& EER75, const Single& EER50, const Single& EER25) {
    // The last product is formed in single precision.
    const Single ultimo = double(Single(Pesi[3])) * double(EER25);
    return Pesi[0] * double(EER100) + Pesi[1] * double(EER75) + Pesi[2] * double(EER50) + double(ultimo);
}

Single EERPunto(double Obiettivo, const Single& QPrec, const Single& EERPrec, const Single& QCorr,
                const Single& EERCorr) {
    if (double(Single(Obiettivo)) > double(QCorr)) {
        // Between the previous step, which delivers more, and this one.
        if (double(QPrec) == double(QCorr)) return EERCorr;
        // Example: target 75, previous step 100 kW, current step 60 kW give h = 15 / 40 = 0.375,
        // so the EER is 0.375 × EERPrec + 0.625 × EERCorr.
        const double h = (Obiettivo - double(QCorr)) / (double(QPrec) - double(QCorr));
        return h * double(EERPrec) + (1 - h) * double(EERCorr);
    }
    // Every step delivers the target: the last one runs on and off.
    if (!(double(QCorr) > 0)) {
        Mod_main::ErroreCalcolo("EER_CaricoParziale", "capacity of the last step 0");
        return 0;
    }
    // Example: a target of 25 kW on a last step of 50 kW gives cr = 0.5, so the EER is EERCorr ×
    // 0.5 / (0.45 + 0.1) ≈ 0.909 EERCorr.
    const Single cr = Obiettivo / double(QCorr);
    return double(EERCorr) * double(cr) / (0.9 * double(cr) + 0.09999999999999998);
}

void LeggiComponentiCompressori() {
    const auto& m = DatiMacchina;
    // Indexes 0 to 3 line up the four machine ids with the four component records.
    const std::string* ids[4] = {&m.Id_Compr1, &m.Id_Compr2, &m.Id_Compr3, &m.Id_Compr4};
    TComponentiCompressore* righe[4] = {&ComponentiCompr1, &ComponentiCompr2, &ComponentiCompr3,
                                        &ComponentiCompr4};
    for (int k = 0; k < 4; ++k) {
        const std::string id = *ids[k];
        // "a" and an empty id mark an unused compressor slot, so nothing is read for it.
        if (id.empty() || id == "a") continue;
        // The steps come from the first row: without it they would be those of
        // another compressor.
        if (!LeggiComponentiCompressore(id, *righe[k]) && k == 0)
            Mod_main::ErroreCalcolo("LeggiComponentiCompressori",
                                    "Errore lettura componenti compressore" + id);
    }
}

bool LeggiComponentiCompressore(const std::string& IdCompr, TComponentiCompressore& Componenti) {
    Db::Table t = Letture::ApriTabella("ESEER_Compressori", "ID_Compr");
    // The table opens on the ID_Compr index, so Seek finds the row by exact id.
    t.Seek(IdCompr);
    if (t.NoMatch()) {
        Ui::Finestre().MsgBox("Errore lettura componenti compressore" + IdCompr, Ui::vbOKOnly, "");
        return false;
    }
    auto& c = Componenti;
    c.ID_Compr = Testo(t.Field("ID_Compr"));
    c.TipoCompressore = Letture::AIntero(t.Field("TipoCompressore"));
    c.Componente1 = Testo(t.Field("Componente1"));
    c.Componente2 = Testo(t.Field("Componente2"));
    c.Componente3 = Testo(t.Field("Componente3"));
    c.Versione1 = Testo(t.Field("Versione1"));
    c.Versione2 = Testo(t.Field("Versione2"));
    return true;
}

void GradiniCompressore() {
    auto& g = GradiniESEER.Gradini;
    const auto& c = ComponentiCompr1;
    // Steps are built only when Id_Compr2 is "a", that is, when the model has one compressor type;
    // otherwise the empty list makes the caller skip the part-load rating.
    if (DatiMacchina.Id_Compr2 != "a") {
        g.ReDim(0, -1);
        return;
    }
    switch (c.TipoCompressore) {
        case 1:
            g.ReDim(0, 0);
            g(0) = c.ID_Compr;
            break;
        case 2:
            // With equal components the second step is Versione1, giving two steps; otherwise each
            // component is a step of its own, giving three.
            if (c.Componente1 == c.Componente2) {
                g.ReDim(0, 1);
                g(0) = c.ID_Compr;
                g(1) = c.Versione1;
            } else {
                g.ReDim(0, 2);
                g(0) = c.ID_Compr;
                g(1) = c.Componente1;
                g(2) = c.Componente2;
            }
            break;
        case 3:
            g.ReDim(0, 2);
            g(0) = c.ID_Compr;
            g(1) = c.Versione2;
            g(2) = c.Versione1;
            break;
        default:
            // An unknown kind also empties the list, with ReDim(0, -1).
            g.ReDim(0, -1);
            break;
    }
}

void ImpostaGradino(int& Indice) {
    // Step 0 is ID_Compr itself, so the first step rates the model's own compressor.
    if (DatiMacchina.Id_Compr2 == "a") DatiMacchina.Id_Compr1 = GradiniESEER.Gradini(Indice);
}

void CalcoloMacchina_ESEER(const std::string&) {
    // Protetto wraps the whole rating, so the failure handling there covers every branch.
    Mod_main::Esito::Protetto("CalcoloMacchina_ESEER", [] {
        // The branches of the chiller dispatcher with these solvers; a unit
        // split over two evaporators is left as its second half ends.
        Mod_main::RamiChillerVariante rami{&RisolviChiller, &RisolviChillerA, false};
        // When no branch produces a result, the correction and the water flow are skipped and the
        // previous results stay.
        if (!Mod_main::RamiChiller(rami)) return;
        // The corrected duty, and the evaporator water flow that carries it.
        Mod_main::CorrezioneChiller();
        // This is the flow EER_PienoCarico stores as Portata_acqua_pieno after the full-load
        // point.
        RisultatiIdraulici.Portata_reale_ev = Mod_main::PortataAcquaEvap(RisultatiUnita.Pot_frig);
    });
}

void CHILLER_ESEER(const Variant&, const Single& TC_Min, const Single& TC_Max, const Single& TE_Min,
                   const Single& TE_Max, const Single& TcNominale, const Single& SottorafNominale,
                   const MatriceCompressore& PtFr, const MatriceCompressore& PtAs,
                   const MatriceCompressore& CrAs, const MatriceCompressore& PolInt, Single& NumPiastre) {
    LimitiCompressore l{TC_Min, TC_Max, TE_Min, TE_Max};
    // MappaCompressore takes PolInt before CrAs, the reverse of the argument order.
    MappaCompressore m{TcNominale, SottorafNominale, PtFr, PtAs, PolInt, CrAs};
    Mod_main::SolutoreChiller(kChiller, l, m, NumPiastre, &EvaporatorePiastre_ESEER).Esegui();
}

void CHILLER_A_ESEER(const Variant&, const Single& TC_Min, const Single& TC_Max, const Single& TE_Min,
                     const Single& TE_Max, const Single& TcNominale1, const Single& SottorafNominale1,
                     const MatriceCompressore& PtFr1, const MatriceCompressore& PtAs1,
                     const MatriceCompressore& PolInt1, const Single& TcNominale2,
                     const Single& SottorafNominale2, const MatriceCompressore& PtFr2,
                     const MatriceCompressore& PtAs2, const MatriceCompressore& PolInt2,
                     const MatriceCompressore& CrAs1, const MatriceCompressore& CrAs2, Single& NumPiastre) {
    // The two variants differ only in report name and in the flag that selects the second pair of
    // circuits.
    Mod_main::EseguiChillerA(kChillerA, false, &EvaporatorePiastre_ESEER, TC_Min, TC_Max, TE_Min, TE_Max,
                             TcNominale1, SottorafNominale1, PtFr1, PtAs1, PolInt1, TcNominale2,
                             SottorafNominale2, PtFr2, PtAs2, PolInt2, CrAs1, CrAs2, NumPiastre);
}

void CHILLER_A2_ESEER(const Variant&, const Single& TC_Min, const Single& TC_Max, const Single& TE_Min,
                      const Single& TE_Max, const Single& TcNominale1, const Single& SottorafNominale1,
                      const MatriceCompressore& PtFr1, const MatriceCompressore& PtAs1,
                      const MatriceCompressore& PolInt1, const Single& TcNominale2,
                      const Single& SottorafNominale2, const MatriceCompressore& PtFr2,
                      const MatriceCompressore& PtAs2, const MatriceCompressore& PolInt2,
                      const MatriceCompressore& CrAs1, const MatriceCompressore& CrAs2, Single& NumPiastre) {
    Mod_main::EseguiChillerA(kChillerA2, true, &EvaporatorePiastre_ESEER, TC_Min, TC_Max, TE_Min, TE_Max,
                             TcNominale1, SottorafNominale1, PtFr1, PtAs1, PolInt1, TcNominale2,
                             SottorafNominale2, PtFr2, PtAs2, PolInt2, CrAs1, CrAs2, NumPiastre);
}

void EvaporatorePiastre_ESEER(Single& NumPiastre) {
    // IngressoFlottante is passed as the hook that sets the inlet before the plate evaporator is
    // rated.
    Mod_main::EvaporatorePiastre(NumPiastre, &IngressoFlottante);
}

}  // namespace Calcolo_ESEER
