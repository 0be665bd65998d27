#include "solvers/calcola_acquaacqua.h"

#include <array>

#include "common/codici.h"
#include "common/ControlloCalcolo.h"
#include "common/DatiCompressore.h"
#include "common/DatiCompressoreComuni.h"
#include "common/DatiMacchina.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoCiclo.h"
#include "common/number_format.h"
#include "components/circuito_acqua.h"
#include "data/coil_plate_records.h"
#include "data/compressor_records.h"
#include "data/compressore.h"
#include "solvers/acquaacqua.h"
#include "solvers/esito_calcolo.h"

namespace Mod_main {

namespace {

enum class Dispatcher { AcquaAcqua, AcquaAcquaACS, ModoCombinato };

const char* Nome(Dispatcher d) {
    switch (d) {
        case Dispatcher::AcquaAcqua:
            return "CalcolaAcquaAcqua";
        case Dispatcher::AcquaAcquaACS:
            return "CalcolaAcquaAcquaACS";
        case Dispatcher::ModoCombinato:
            break;
    }
    return "CalcolaModoCombinato";
}

// What the mode asks of the water side: nothing, cooling or heating. A mode
// of the multi-purpose units asks it only of its own dispatcher (the combined
// modes of CalcolaModoCombinato, hot water of CalcolaAcquaAcquaACS); free
// cooling asks nothing.
enum class LatoAcqua { Nessuno, Raffreddamento, Riscaldamento };

LatoAcqua LatoDelModo(Dispatcher d, const std::string& modo) {
    const Codici::FattiModo& m = Codici::FattiDelModo(modo);
    if (!Codici::ModoDi(modo) || m.freecooling) return LatoAcqua::Nessuno;
    if (m.polivalente && d != (m.combinato ? Dispatcher::ModoCombinato : Dispatcher::AcquaAcquaACS))
        return LatoAcqua::Nessuno;
    return m.riscaldamento ? LatoAcqua::Riscaldamento : LatoAcqua::Raffreddamento;
}

// The plates of the solver's two exchangers: the newer evaporator and
// condenser records for the newer plate data, else the older record read
// twice (the condenser's stays in effect).
void LeggiPiastreScambiatori(const std::string& evaporatore, const std::string& condensatore, bool nuove) {
    if (nuove) {
        LeggiPiastreEvap(evaporatore);
        LeggiPiastreCond(condensatore);
    } else {
        LeggiPiastre(evaporatore);
        LeggiPiastre(condensatore);
    }
}

void Inviluppo(const std::string& compressore) {
    CONTROLLO_CP(compressore, StatoCiclo.Te_calc, StatoCiclo.Tc_calc);
}

void EseguiAcquaAcqua(const TDatiCompressore& c) {
    auto& m = DatiMacchina;
    const auto limiti = LimitiDi(c);
    const auto mappa = MappaDi(c);
    Esito::Solutore(
        SolutoreAcquaAcqua("ACQUAACQUA", limiti, mappa, m.Num_Piastre1, m.Num_piastre_Condens).Esegui());
}

void EseguiAcquaAcquaA() {
    auto& m = DatiMacchina;
    const auto limiti = LimitiDi(Compressore1);
    const auto mappa1 = MappaDi(Compressore1);
    const auto mappa2 = MappaDi(Compressore2);
    Esito::Solutore(
        SolutoreAcquaAcquaA("ACQUAACQUA_A", limiti, mappa1, mappa2, m.Num_Piastre1, m.Num_piastre_Condens)
            .Esegui());
}

// Flows and drops of both sides from the duties found, the correction of
// the mode, then flows and drops of the corrected duties.
void LatoAcquaECorrezione(LatoAcqua lato) {
    auto& r = RisultatiUnita;
    auto& h = RisultatiIdraulici;
    const auto& m = DatiMacchina;
    r.Pot_term = r.Pot_frig + 0.95 * r.Pot_ass;
    ControlloCalcolo.FlagRiscaldamento = lato == LatoAcqua::Riscaldamento ? -1 : 0;
    h.Portata_reale_ev = PortataAcquaEvap(r.Pot_frig);
    h.DP_reale_ev = DP_WATER_REALE_EV(h.Portata_reale_ev);
    h.Portata_reale_cn = PortataAcquaCond(r.Pot_term);
    h.DP_reale_cn = DP_WATER_REALE_CN(h.Portata_reale_cn);
    if (lato == LatoAcqua::Raffreddamento) {
        r.Pot_frig = r.Pot_frig * m.Coeff_Pot_frig;
        r.Pot_ass = r.Pot_ass * m.Coeff_Pot_ass;
        r.Pot_term = r.Pot_frig + 0.95 * r.Pot_ass;
    } else {
        CorrezioneRiscaldamento();
    }
    r.Pot_ass_input = r.Pot_ass * DatiCompressoreComuni.Coeff_Input;
    DP_WATER_EV();
    DP_WATER_CN();
}

void Calcola(Dispatcher d) {
    auto& m = DatiMacchina;
    const auto& sel = SelezioneCorrente;

    ControlloCalcolo.Disposizione_flussi = sel.FlagPDC == -1 ? "equicorrente" : "controcorrente";
    // The exchanger that evaporates and the one that condenses, and the plate
    // count of the hot-water exchanger where it condenses.
    const std::string evaporatore = d == Dispatcher::AcquaAcquaACS ? m.Id_Condensatore : m.Id_Evaporatore1;
    const std::string condensatore = d == Dispatcher::AcquaAcqua ? m.Id_Condensatore : m.Id_Scambiatore2;
    auto piastreCondensatore = [&] {
        if (d != Dispatcher::AcquaAcqua) m.Num_piastre_Condens = m.Num_Piastre_Scamb2;
    };
    const bool dueTipi = m.Id_Compr2 != "a";

    // One compressor model.
    if (!dueTipi) {
        LeggiPiastreScambiatori(evaporatore, condensatore, m.Note == "nuovo");
        LeggiCompressore1(m.Id_Compr1);
        if (Codici::FattiDelModo(sel.ModoFunzionamento).cicloInvertito) {
            // In heating the exchangers swap their duties: the evaporator takes
            // the condenser's plate count and the condenser the evaporator's.
            const Single evaporatorePrima = m.Num_Piastre1;
            m.Num_Piastre2 = evaporatorePrima;
            m.Num_Piastre1 = m.Num_piastre_Condens;
            m.Num_piastre_Condens = evaporatorePrima;
        }
        piastreCondensatore();
        EseguiAcquaAcqua(Compressore1);
        Inviluppo(m.Id_Compr1);
    }

    // Two models on two circuits: each solved with half the compressors.
    if (double(m.Num_Evaporatori) == 2 && dueTipi) {
        m.Num_Evaporatori = 1;
        LeggiPiastreScambiatori(evaporatore, condensatore, false);
        LeggiCompressore1(m.Id_Compr1);
        m.N_compressori = m.N_compressori / 2;
        piastreCondensatore();
        EseguiAcquaAcqua(Compressore1);
        Inviluppo(m.Id_Compr1);
        const auto primo = Esito::Parziale::ConTermica();

        LeggiPiastreScambiatori(evaporatore, condensatore, false);
        LeggiCompressore2(m.Id_Compr2);
        piastreCondensatore();
        EseguiAcquaAcqua(Compressore2);
        Inviluppo(m.Id_Compr2);

        primo.AggiungiConTermica();
        m.Num_Evaporatori = 2;
    } else if (double(m.Num_Evaporatori) == 1 && dueTipi) {
        // Two models on one circuit.
        LeggiPiastreScambiatori(evaporatore, condensatore, m.Note == "nuovo");
        LeggiCompressore1(m.Id_Compr1);
        LeggiCompressore2(m.Id_Compr2);
        piastreCondensatore();
        EseguiAcquaAcquaA();
        Inviluppo(m.Id_Compr1);
        Inviluppo(m.Id_Compr2);
    } else if (dueTipi) {
        Esito::NessunRamo(Nome(d), "two compressor models with Num_Evaporatori " +
                                       FormatoNumeri::TestoDiagnostico(m.Num_Evaporatori));
    }

    const LatoAcqua lato = LatoDelModo(d, sel.ModoFunzionamento);
    if (lato != LatoAcqua::Nessuno) LatoAcquaECorrezione(lato);
}

}  // namespace

bool CorrezioneSullaResaFrigorifera(const std::string& IdFamiglia) {
    static const std::array<const char*, 6> famiglie{"FQT", "KQV", "WOJ", "OBRU-DC", "DYQ", "WUNKO"};
    for (const char* f : famiglie)
        if (IdFamiglia == f) return true;
    return false;
}

void CorrezioneRiscaldamento() {
    auto& r = RisultatiUnita;
    const auto& m = DatiMacchina;
    if (CorrezioneSullaResaFrigorifera(SelezioneCorrente.IdFamiglia)) {
        r.Pot_frig = r.Pot_frig * m.Coeff_Pot_frigH;
        r.Pot_ass = r.Pot_ass * m.Coeff_Pot_assH;
        r.Pot_term = r.Pot_frig + 0.95 * r.Pot_ass;
    } else {
        r.Pot_term = r.Pot_term * m.Coeff_Pot_frigH;
        r.Pot_ass = r.Pot_ass * m.Coeff_Pot_assH;
        r.Pot_frig = r.Pot_term - 0.95 * r.Pot_ass;
    }
}

void CalcolaAcquaAcqua(const std::string&) {
    Esito::Protetto("CalcolaAcquaAcqua", [] { Calcola(Dispatcher::AcquaAcqua); });
}

void CalcolaAcquaAcquaACS(const std::string&) {
    Esito::Protetto("CalcolaAcquaAcquaACS", [] { Calcola(Dispatcher::AcquaAcquaACS); });
}

void CalcolaModoCombinato(const std::string&) {
    Esito::Protetto("CalcolaModoCombinato", [] { Calcola(Dispatcher::ModoCombinato); });
}

}  // namespace Mod_main
