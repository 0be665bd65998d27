#include "solvers/calcola_close_control.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/number_format.h"
#include "common/CoeffCCAC.h"
#include "common/CondizioniBatteriaAcqua.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiCompressore.h"
#include "common/DatiCompressoreComuni.h"
#include "common/DatiMacchina.h"
#include "common/ParzialiCompressori.h"
#include "common/RisultatiUnita.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoCiclo.h"
#include "common/windows_interface.h"
#include "components/calcolo_interrotto.h"
#include "components/circuito_acqua.h"
#include "components/coils.h"
#include "data/coil_plate_records.h"
#include "data/compressor_records.h"
#include "data/error_log.h"
#include "data/letture.h"
#include "solvers/close_control.h"
#include "solvers/esito_calcolo.h"

namespace Mod_main {

namespace {

// A model that no branch computes: no figures (no sensible heat ratio
// either), and a failure in the log.
[[noreturn]] void NonCalcolato(const char* nome, const std::string& motivo) {
    RisultatiUnita.SHR = 0;
    Esito::NessunRamo(nome, motivo);
}

// The arguments every close-control solver takes: Compressore1 and a plate
// count.
template <class Solutore>
bool Esegui(Solutore solutore, Single& piastre) {
    const auto& c = Compressore1;
    return solutore(1, c.TC_Min, c.TC_Max, c.TE_Min, c.TE_Max, c.TcNominale, c.SottorafNominale, c.PtFr,
                    c.PtAs, c.CrAs, c.PolInt, piastre);
}

// The sensible heat ratio corrected by C3, never above 1.
void CorreggiSHR() {
    auto& r = RisultatiUnita;
    r.SHR = r.SHR * CoeffCCAC.C3;
    if (double(r.SHR) > 1) r.SHR = 1;
}

// C1 on the capacity, C2 on the compressor power, C3 on the ratio. The
// compressor power input that the callers show, divide the capacity by and
// turn into a current is that of this unit, never the one of the model
// computed before it.
void Fattori(const std::string& macchina) {
    LeggiCoeffCCAC(macchina);
    auto& r = RisultatiUnita;
    r.Pot_frig = r.Pot_frig * CoeffCCAC.C1;
    r.Pot_ass = r.Pot_ass * CoeffCCAC.C2;
    r.Pot_ass_input = r.Pot_ass * DatiCompressoreComuni.Coeff_Input;
    CorreggiSHR();
}

// The number typed in a text box; text that is not a number counts as 0.
Single NumeroDelTesto(const std::string& testo) {
    size_t a = testo.find_first_not_of(" \t");
    if (a == std::string::npos) return 0;
    size_t b = testo.find_last_not_of(" \t");
    const std::string t = testo.substr(a, b - a + 1);
    if (!(std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '.' || t[0] == '-' || t[0] == '+'))
        return 0;
    double v = 0;
    if (FormatoNumeri::LeggiC(t, v) != t.size() || !std::isfinite(v) || std::fabs(v) > 3.4e38) return 0;
    return v;
}

void AriaAria(const std::string& macchina) {
    auto& m = DatiMacchina;
    auto& p = ParzialiCompressori;
    if (m.Id_Compr2 == "a") {
        p.FlagSecondoTipo = 0;
    } else if (double(m.N_compressori) == 2) {
        // One compressor of each type on one evaporator.
        m.N_compressori = 1;
        m.Num_Evaporatori = 1;
        p.FlagSecondoTipo = -1.0;
    } else {
        NonCalcolato("CalcolaAriaAria", "two compressor types with N_compressori " + FormatoNumeri::TestoDiagnostico(m.N_compressori));
    }
    StatoCiclo.Quota_evap = 1;
    LeggiBatteriaEvaporatore(m.Id_Evaporatore1);
    LeggiBatteriaCondensatore(m.Id_Condensatore);
    LeggiCompressore1(m.Id_Compr1);
    if (double(p.FlagSecondoTipo) == -1.0) LeggiCompressore2(m.Id_Compr2);
    if (SelezioneCorrente.FlagMotoevaporante == -1) {
        StatoCiclo.Tc_calc = CondizioniCalcolo.Tc_fissa;
        Esito::Solutore(Esegui(&MOTOEVAPORANTI, m.Num_Piastre1));
    } else {
        Esito::Solutore(Esegui(&ARIAARIA, m.Num_Piastre1));
    }
    Fattori(macchina);
}

void AcquaAria(const std::string& macchina) {
    auto& m = DatiMacchina;
    if (m.Id_Compr2 != "a") {
        NonCalcolato("CalcolaAcquaAria", "second compressor type " + m.Id_Compr2);
    }
    StatoCiclo.Quota_evap = 1;
    LeggiBatteriaEvaporatore(m.Id_Evaporatore1);
    LeggiPiastre(m.Id_Condensatore);
    LeggiCompressore1(m.Id_Compr1);
    Esito::Solutore(Esegui(&ACQUAARIA, m.Num_piastre_Condens));
    Fattori(macchina);
    // The condenser water side of the heat the solver left, before C1 and C2.
    DP_WATER_CN();
}

void AcquaRefrigerata(const std::string& macchina) {
    auto& b = CondizioniBatteriaAcqua;
    b.Num_batterie = 1;
    b.Portata_aria_txt = NumeroDelTesto(Ui::Finestre().Text("frmDettaglio1.txtaria"));
    if (double(b.Portata_aria_txt) != 0) b.Portata_aria_batt = b.Portata_aria_txt;
    LeggiBatteriaFreecooling(DatiMacchina.ID_Condensatore_FRC);
    CalcolaBatteriaAcqua();
    LeggiCoeffCCAC(macchina);
    auto& r = RisultatiUnita;
    r.Pot_batt_acqua = r.Pot_batt_acqua * CoeffCCAC.C1;
    // No compressor: no compressor power input.
    r.Pot_ass_input = 0;
    CorreggiSHR();
}

}  // namespace

void LeggiCoeffCCAC(const std::string& Macchina) {
    Db::Table t = Letture::ApriTabella("Coeff_CCAC", "ID_Macc");
    t.Seek(Macchina);
    DatiMacchina.CodiceModello = Macchina;
    if (t.NoMatch()) {
        Letture::RecordMancante("LeggiCoeffCCAC", "Errore lettura macchine" + Macchina);
        return;
    }
    auto& c = CoeffCCAC;
    c.C1 = Letture::ASingle(t.Field("C1"));
    c.C2 = Letture::ASingle(t.Field("C2"));
    c.C3 = Letture::ASingle(t.Field("C3"));
}

void CalcolaAriaAria(const std::string& Macchina) {
    Esito::Protetto("CalcolaAriaAria", [&] { AriaAria(Macchina); });
}

void CalcolaAcquaAria(const std::string& Macchina) {
    Esito::Protetto("CalcolaAcquaAria", [&] { AcquaAria(Macchina); });
}

void CalcolaAcquaRefrigerata(const std::string& Macchina) {
    Esito::Protetto("CalcolaAcquaRefrigerata", [&] { AcquaRefrigerata(Macchina); });
}

}  // namespace Mod_main
