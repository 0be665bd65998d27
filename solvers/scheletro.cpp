#include "solvers/scheletro.h"

#include <cmath>

#include "common/number_format.h"
#include "common/AccessoTecnico.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiMacchina.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoCiclo.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "components/calcolo_interrotto.h"
#include "data/error_log.h"

namespace Mod_main {

namespace {

// Thrown by a report that ends the solver; caught by Esegui only.
struct FineSoluzione {
    bool interrotto;  // a "006": the calculation cannot go on
};

}  // namespace

bool Scheletro::Esegui() {
    try {
        Risolvi();
    } catch (const FineSoluzione& f) {
        return !f.interrotto;  // reported already
    } catch (const CalcoloInterrotto&) {
        return false;  // a model has reported its own failure
    } catch (const CondensazioneFuoriTabella&) {
        // A condensing temperature the refrigerant's table does not reach
        // (a hot-water outlet or a fixed condensing temperature near its
        // top): the cause in words.
        ErroreCalcolo(nome_, Stringa(StringaCondensazioneFuoriTabella));
        return false;
    } catch (const Rt::Error& e) {
        ErroreCalcolo(nome_, e);
        return false;
    }
    return true;
}

void Scheletro::Risolvi() {
    auto& s = StatoCiclo;
    const bool cercaTc = CercaCondensazione();
    // S1
    if (cercaTc) {
        s.Tc_inf = TcInferioreIniziale();
        s.Tc_sup = TcSuperioreIniziale();
    }
    LimitiEvaporazione(true);
    if (cercaTc) s.Tc_calc = (s.Tc_sup + s.Tc_inf) / 2;
    s.Te_calc = (double(s.Te_sup) + double(s.Te_inf)) / 2;
    if (cercaTc) s.Errore_est = ErroreIniziale();
    s.Errore_int = ErroreIniziale();
    ValutazioneIniziale();
    s.Cont_est = 0;
    s.Cont_int = 0;
    if (cercaTc) s.Tc_ciclo = TcCicloIniziale();

    if (cercaTc) {
        while (ProseguiEsterno()) {  // S2
            InizioPassoEsterno();    // S3
            CicloInterno();
            // S8
            PassoCondensazione();
            s.Errore_est = ErroreEsterno();
            if (double(s.Pot_cond) < double(RisultatiUnita.Pot_term))
                s.Tc_inf = s.Tc_calc;
            else
                s.Tc_sup = s.Tc_calc;
            DopoPassoEsterno();
        }
    } else {
        // One inner bisection at the condensing temperature given.
        CicloInterno();
    }
    Fine();  // S9
}

void Scheletro::CicloInterno() {
    auto& s = StatoCiclo;
    // A bracket without room (the chilled water leaving no warmer than the
    // compressor's lowest evaporating temperature): no evaporating temperature
    // the compressor reaches can cool the fluid to its outlet, and the
    // exchangers would be rated with no temperature difference left.
    if (!(double(s.Te_sup) > double(s.Te_inf))) Termina("002");
    while (ProseguiInterno()) {    // S4
        PuntoMedioEvaporazione();  // S5
        // The midpoint as the line step's lookups take it; a midpoint the
        // solver refused has ended it above, and Te_sing keeps the one the
        // lines were last evaluated at.
        s.Te_sing = s.Te_calc;
        StatoLinee();
        ValutaPasso();  // S6
        // S7
        double capacita = Evaporatore();
        s.Errore_int = ErroreInterno(capacita);
        if (double(RisultatiUnita.Pot_frig) < capacita)
            s.Te_inf = s.Te_calc;
        else
            s.Te_sup = s.Te_calc;
        DopoPassoInterno();
    }
    FineCicloInterno();
}

// --- S1 -------------------------------------------------------------------

double Scheletro::TcInferioreIniziale() const {
    return CondizioniCalcolo.Tsa_cn;
}
double Scheletro::TcSuperioreIniziale() const {
    return lim_.TC_Max;
}

void Scheletro::LimitiEvaporazione(bool) {
    StatoCiclo.Te_inf = lim_.TE_Min;
    StatoCiclo.Te_sup = CondizioniCalcolo.Tw_out_ev;
}

void Scheletro::ValutazioneIniziale() {
    Compressori();
    RisultatiUnita.Pot_frig = RisultatiUnita.Pot_frig * DatiMacchina.N_compressori;
    RisultatiUnita.Pot_ass = RisultatiUnita.Pot_ass * DatiMacchina.N_compressori;
}

// --- S2, S3, S4 -----------------------------------------------------------

bool Scheletro::ProseguiEsterno() {
    // The floor: 30 degC in commercial mode, 0 degC in technical mode.
    Single pavimento = 30 * (1 - double(AccessoTecnico.ModoTecnicoCalcolo));
    return StatoCiclo.Errore_est > 1.0 && double(StatoCiclo.Tc_ciclo) > double(pavimento);
}

void Scheletro::InizioPassoEsterno() {
    auto& s = StatoCiclo;
    s.Cont_est = s.Cont_est + 1;
    s.Tc_calc = (s.Tc_sup + s.Tc_inf) / 2;
    s.Tc_ciclo = s.Tc_calc;
    LimitiEvaporazione(false);
    s.Tc_sing = s.Tc_ciclo;
    s.Te_calc = (double(s.Te_sup) + double(s.Te_inf)) / 2;
    s.Errore_int = ErroreInternoPasso();
}

bool Scheletro::ProseguiInterno() {
    return StatoCiclo.Errore_int > 1.0;
}

// --- S5, S6 ---------------------------------------------------------------

void Scheletro::PuntoMedioEvaporazione() {
    auto& s = StatoCiclo;
    s.Cont_int = s.Cont_int + 1;
    s.Te_calc = (double(s.Te_sup) + double(s.Te_inf)) / 2;
}

void Scheletro::ScalaTutto() {
    auto& r = RisultatiUnita;
    double n = DatiMacchina.N_compressori;
    r.Pot_frig = r.Pot_frig * n;
    r.Pot_ass = r.Pot_ass * n;
    r.Portata_ref = r.Portata_ref * n;
}

void Scheletro::ValutaPasso() {
    Compressori();
    if (double(DatiMacchina.N_compressori) > double(DatiMacchina.Num_Evaporatori)) ScalaTutto();
    RisultatiUnita.Pot_term = RisultatiUnita.Pot_frig + 0.95 * RisultatiUnita.Pot_ass;
}

// --- S7 -------------------------------------------------------------------

double Scheletro::ErroreInterno(double capacita) {
    double q = RisultatiUnita.Pot_frig;
    if (!(q > 0)) Interrompi("Pot_frig " + FormatoNumeri::TestoDiagnostico(q));
    return CDbl(Rt::Div(std::fabs(capacita - q), q) * 100);
}

void Scheletro::DopoPassoInterno() {
    if (StatoCiclo.Cont_int > 100) Termina("005");
}

// --- S8 -------------------------------------------------------------------

void Scheletro::PassoCondensazione() {
    ValutaPasso();
    StatoCiclo.Pot_cond = Condensatore();
}

double Scheletro::ErroreEsterno() {
    double q = RisultatiUnita.Pot_term;
    if (!(q > 0)) Interrompi("Pot_term " + FormatoNumeri::TestoDiagnostico(q));
    return CDbl(Rt::Div(std::fabs(double(StatoCiclo.Pot_cond) - q), q) * 100);
}

void Scheletro::DopoPassoEsterno() {
    if (StatoCiclo.Cont_est > 100) Termina("004");
}

// --- S9 -------------------------------------------------------------------

void Scheletro::Fine() {
    ControlliFinali();
    Corrente();
    ScalaFinale();
    PortataAcquaFinale();
}

void Scheletro::ControlliFinali() {
    const auto& s = StatoCiclo;
    if (s.Te_calc < double(lim_.TE_Min) || s.Te_calc > double(lim_.TE_Max)) Termina("002");
    if (s.Tc_calc < double(lim_.TC_Min) || s.Tc_calc > double(lim_.TC_Max)) Termina("003");
}

void Scheletro::ScalaFinale() {
    if (double(DatiMacchina.N_compressori) == double(DatiMacchina.Num_Evaporatori)) {
        auto& r = RisultatiUnita;
        double n = DatiMacchina.N_compressori;
        r.Pot_frig = r.Pot_frig * n;
        r.Pot_ass = r.Pot_ass * n;
        r.Pot_term = r.Pot_frig + 0.95 * r.Pot_ass;
        r.Portata_ref = r.Portata_ref * n;
    }
}

void Scheletro::PortataAcquaFinale() {
    const auto& c = CondizioniCalcolo;
    RisultatiIdraulici.Portata_acqua_ev =
        Rt::Div(RisultatiUnita.Pot_frig * 0.86, double(c.Tw_in_ev) - double(c.Tw_out_ev)) / 3600;
}

// --- Reports --------------------------------------------------------------

std::string Scheletro::Descrizione(const std::string& codice) const {
    if (codice == "005") return Stringa(275) + "-" + Stringa(276);
    if (codice == "004") return Stringa(275) + "-" + Stringa(277);
    if (codice == "002") return Stringa(274) + "-" + Stringa(248);
    return Stringa(274) + "-" + Stringa(249);  // "003"
}

std::string Scheletro::ArgomentoFinale() const {
    return SelezioneCorrente.ModelloCorrente;
}

void Scheletro::Termina(const std::string& codice) {
    if (InElencoAvvisi(codice))
        Ui::Finestre().ListAddItem("frmDettaglio.lstErrore", SelezioneCorrente.ModelloCorrente);
    int nuovo = 1;
    MyMsgBox(nome_, SelezioneCorrente.IdFamiglia, SelezioneCorrente.ModelloCorrente, codice,
             Descrizione(codice), nuovo, Pulsanti(), ArgomentoFinale());
    throw FineSoluzione{false};
}

void Scheletro::Interrompi(const std::string& dettaglio) {
    ErroreCalcolo(nome_, dettaglio);
    throw FineSoluzione{true};
}

}  // namespace Mod_main
