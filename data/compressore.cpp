#include "data/compressore.h"

#include "common/CoeffScala.h"
#include "common/DatiCompressoreComuni.h"
#include "common/DatiMacchina.h"
#include "common/LavoroMappa.h"
#include "common/RisultatiUnita.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoRefrigerante.h"
#include "common/number_format.h"
#include "common/runtime.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "data/Mod_Math.h"
#include "data/compressor_records.h"
#include "data/error_log.h"
#include "data/letture.h"
#include "data/refrigerant.h"

namespace Mod_main {

namespace {

// A temperature with its square and cube, as the general power operation
// gives them: the cubics of one interpolation share them.
struct Potenze {
    double t, t2, t3;
    explicit Potenze(double x) : t(x), t2(Rt::PowInt(x, 2)), t3(Rt::PowInt(x, 3)) {}
};

// c3 t^3 + c2 t^2 + c1 t + c0.
double Cubica(double c3, double c2, double c1, double c0, const Potenze& p) {
    return c3 * p.t3 + c2 * p.t2 + c1 * p.t + c0;
}

// The cubic in the evaporating temperature of condensing point j.
double CurvaTe(int j, const Potenze& t) {
    auto& M = LavoroMappa.MatriceM;
    return Cubica(M(1, j), M(2, j), M(3, j), M(4, j), t);
}

// The cubic in the condensing temperature.
double CurvaTc(const Potenze& t) {
    auto& W = LavoroMappa.CoeffW;
    return Cubica(W(1), W(2), W(3), W(4), t);
}

// Saturated lookup of the compressor map by a column code (2 liquid, 3
// vapour temperature). The table gives zeros outside its range; a point
// there cannot be rated, so it stops the calculation with a run-time error
// instead of computing a mass flow from zero enthalpies: for the liquid one
// that says the condensing temperature left the table.
void LookupSaturo(int colonna, const char* grandezza, double valore) {
    const int ingresso = 0;
    const Single tabella = 0.0;
    ProprietaRefrigerante(colonna, ingresso, tabella);
    if (StatoRefrigerante.P_sat == 0.0) {
        std::string testo = Rt::ErrorText(Rt::ErrInvalidCall) + " (" + grandezza + " " +
                            FormatoNumeri::TestoDiagnostico(valore) + " outside the refrigerant table)";
        if (colonna == 2) throw CondensazioneFuoriTabella(Rt::ErrInvalidCall, std::move(testo));
        throw Rt::Error(Rt::ErrInvalidCall, std::move(testo));
    }
}

constexpr int kStringaAvviso = 60;
constexpr int kStringaFuoriCampo = 274;
constexpr int kStringaEvaporazione = 248;
constexpr int kStringaCondensazione = 249;

void SegnalaInviluppo(const std::string& IdCompressore, const std::string& codice, int stringa) {
    Ui::Finestre().ListAddItem("frmDettaglio.lstErrore", Stringa(kStringaAvviso));
    int nuovo = 1;
    MyMsgBox("CONTROLLO_CP", SelezioneCorrente.IdFamiglia, SelezioneCorrente.ModelloCorrente, codice,
             Stringa(kStringaFuoriCampo) + "-" + Stringa(stringa), nuovo, Ui::vbExclamation, IdCompressore);
}

}  // namespace

Single InterpolaMappa(const MatriceCompressore& P, const MatriceCompressore& PolInt, const double& Tc,
                      const double& Te) {
    const Single tc = Tc;
    const Single te = Te;
    auto& L = LavoroMappa;
    const auto& C = DatiCompressoreComuni;
    const int n = C.NumPunti;

    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) L.MatriceM(i, j) = P(i, j);

    // Values at the condensing points, from the cubics in te (straight lines
    // through the two outermost map points outside them).
    const double e1 = C.PuntiTE(1), e2 = C.PuntiTE(2), e3 = C.PuntiTE(3), e4 = C.PuntiTE(4);
    if (n >= 1) {
        if (te > Single(e1) && te < Single(e4)) {
            const Potenze p(te);
            for (int j = 1; j <= n; ++j) L.ValoriV(j) = CurvaTe(j, p);
        } else if (te <= Single(e1)) {
            const Potenze a(e1), b(e2);
            for (int j = 1; j <= n; ++j) {
                L.EstremoA(j) = CurvaTe(j, a);
                L.EstremoB(j) = CurvaTe(j, b);
                L.ValoriV(j) = L.EstremoA(j) + Rt::Div(te - e1, e2 - e1) * (L.EstremoB(j) - L.EstremoA(j));
            }
        } else {
            const Potenze a(e3), b(e4);
            for (int j = 1; j <= n; ++j) {
                L.EstremoA(j) = CurvaTe(j, a);
                L.EstremoB(j) = CurvaTe(j, b);
                L.ValoriV(j) = L.EstremoB(j) + Rt::Div(te - e4, e4 - e3) * (L.EstremoB(j) - L.EstremoA(j));
            }
        }
    }

    // Coefficients of the cubic in tc through the four values; each sum is
    // accumulated in a Single.
    for (int i = 1; i <= n; ++i) {
        Single somma = 0.0;
        for (int j = 1; j <= n; ++j) somma = somma + PolInt(i, j) * L.ValoriV(j);
        L.CoeffW(i) = somma;
    }

    const double k1 = C.PuntiTC(1), k2 = C.PuntiTC(2), k3 = C.PuntiTC(3), k4 = C.PuntiTC(4);
    if (tc > Single(k1) && tc < Single(k4)) return Single(CurvaTc(Potenze(tc)));
    if (tc <= Single(k1)) {
        const Single a = CurvaTc(Potenze(k1));
        const Single b = CurvaTc(Potenze(k2));
        return Single(a + Rt::Div(tc - k1, k2 - k1) * (b - a));
    }
    const Single a = CurvaTc(Potenze(k3));
    const Single b = CurvaTc(Potenze(k4));
    return Single(b + Rt::Div(tc - k4, k4 - k3) * (b - a));
}

void PrestazioniCompressore(const double& Tc, const double& Te, Single& Potenza, Single& Assorbita,
                            const Single& /*TcNominale*/, const Single& SottorafNominale,
                            const MatriceCompressore& PtFr, const MatriceCompressore& PtAs,
                            const MatriceCompressore& PolInt) {
    const Single q = InterpolaMappa(PtFr, PolInt, Tc, Te);
    Potenza = q;
    Assorbita = InterpolaMappa(PtAs, PolInt, Tc, Te);

    auto& s = StatoRefrigerante;
    s.T_vap = Te;
    LookupSaturo(3, "Te", Te);
    const Single h1 = s.H_vap;  // vapour leaving the evaporator

    s.T_liquido = Tc - SottorafNominale;
    s.T_liq = s.T_liquido;
    LookupSaturo(2, "liquid temperature", s.T_liquido);
    s.H_liquido = s.H_liq;  // liquid at the catalogue subcooling

    s.T_liq = Tc - DatiMacchina.Sottoraf;
    LookupSaturo(2, "liquid temperature", s.T_liq);
    const Single h2 = s.H_liq;  // liquid at the unit's subcooling

    // The mass flow of the catalogue capacity, then the capacity of that
    // flow over the enthalpy difference of the unit.
    RisultatiUnita.Portata_ref = Rt::Div(q, h1 - s.H_liquido) / 1000.0;
    Potenza = Rt::Div(q, h1 - s.H_liquido) * (h1 - h2);
}

void CalcolaCompressoreInverter(const double& Tc, const double& Te, double& Frequenza, Single& Potenza,
                                Single& Assorbita, const Single& TcNominale, const Single& SottorafNominale,
                                const MatriceCompressore& PtFr, const MatriceCompressore& PtAs,
                                const MatriceCompressore& PolInt) {
    const auto& C = DatiCompressoreComuni;
    if (Single(Frequenza) > C.Freq_Max) Frequenza = C.Freq_Max;
    if (Single(Frequenza) < C.Freq_Min) Frequenza = C.Freq_Min;

    PrestazioniCompressore(Tc, Te, Potenza, Assorbita, TcNominale, SottorafNominale, PtFr, PtAs, PolInt);
    auto& r = RisultatiUnita;
    const double q0 = r.Pot_frig, p0 = r.Pot_ass;

    // The polynomials of the unit's first compressor scale every compressor.
    LeggiCoeffScala(DatiMacchina.Id_Compr1);
    const double k = Mod_Math::ValutaPolinomio(CoeffScala.ScalaCapacity, Frequenza);
    r.Pot_frig = q0 * k;
    r.Portata_ref = r.Portata_ref * k;
    r.Pot_ass = p0 * Mod_Math::ValutaPolinomio(CoeffScala.ScalaInput, Frequenza);
}

void CalcolaCorrenteCompressore(const double& Tc, const double& Te, Single& Corrente,
                                const MatriceCompressore& CrAs, const MatriceCompressore& PolInt) {
    Corrente = InterpolaMappa(CrAs, PolInt, Tc, Te);
}

void CONTROLLO_CP(const std::string& IdCompressore, const double& Te, const double& Tc) {
    auto t = Letture::ApriTabella("Compressori", "ID_Compr");
    t.Seek(IdCompressore);
    if (t.NoMatch()) {
        // The compressor readers have already shown the missing record; the
        // check cannot be made, so the calculation is marked as failed.
        Letture::DatiMancanti("CONTROLLO_CP", "Errore lettura compressore" + IdCompressore);
        return;
    }
    const Single Tev_1 = Letture::ASingle(t.Field("Tev_1"));
    const Single Tev_2 = Letture::ASingle(t.Field("Tev_2"));
    const Single Tev_3 = Letture::ASingle(t.Field("Tev_3"));
    const Single Tc_1 = Letture::ASingle(t.Field("Tc_1"));
    const Single Tc_2 = Letture::ASingle(t.Field("Tc_2"));
    const Single Tc_3 = Letture::ASingle(t.Field("Tc_3"));

    if (Te < Tev_1 || Te > Tev_3) SegnalaInviluppo(IdCompressore, "002", kStringaEvaporazione);
    if (Te >= Tev_1 && Te < Tev_2) {
        const double limite = Tc_2 + Rt::Div((Te - Tev_1) * (Tc_3 - Tc_2), Tev_2 - Tev_1);
        if (Tc > limite || Tc < Tc_1) SegnalaInviluppo(IdCompressore, "003", kStringaCondensazione);
    } else if (Te >= Tev_2 && Te <= Tev_3) {
        if (Tc > Tc_3) SegnalaInviluppo(IdCompressore, "003", kStringaCondensazione);
    }
}

}  // namespace Mod_main
