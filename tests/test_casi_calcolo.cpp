// The interpreter of the calculation cases: the order in which a row reads
// its conditions, runs the glycol check and reads the glycol percentages; the
// conditions that depend on the version; the steps around the dispatcher and
// the names a failure inside them is reported under; the rows of the probe's
// dispatch table.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/CondizioniBatteriaAcqua.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiFamiglia.h"
#include "common/RisultatiUnita.h"
#include "common/SelezioneCorrente.h"
#include "common/codici.h"
#include "common/runtime.h"
#include "data/error_log.h"
#include "solvers/casi_calcolo.h"
#include "tests/chiller_support.h"
#include "tests/support.h"

namespace {

using namespace CasiCalcolo;

// A source that answers sentinel values by slot and records what it was
// asked, in order.
struct SorgenteDiProva : Sorgente {
    std::map<std::string, double> valori;
    std::vector<std::string> chiesti;
    double Numero(const std::string& slot) override {
        chiesti.push_back(slot);
        return valori[slot];
    }
    double Glicole(const std::string& slot) override {
        chiesti.push_back("glicole " + slot);
        return valori[slot];
    }
    void ControlloGlicole() override {
        chiesti.push_back("controllo");
        valori["txtUtGlic"] += 10;  // the check raises the percentage
    }
    double Frequenza() override {
        chiesti.push_back("frequenza");
        return valori["txtFreq"];
    }
};

TEST(CasiCalcolo, ConditionsThenTheGlycolCheckThenTheRaisedGlycol) {
    auto& c = CondizioniCalcolo;
    auto& b = CondizioniBatteriaAcqua;
    const Caso caso{.condizioni = {Da(c.Tw_in_ev, "txtUtTw1C"), Fisso(c.Ur_cn, 40),
                                   DaConFRC(b.Tw_in_batt, "txtTwifc")},
                    .controlloGlicole = true,
                    .glicoli = {{&c.Glic_ev, "txtUtGlic", "GlicoleFreddo4Tubi"}}};
    struct Versione {
        double frc, quattroTubi;
        std::vector<std::string> chiesti;
        double glicole, batteria;
    };
    const Versione versioni[] = {
        {0, 0, {"txtUtTw1C", "controllo", "glicole txtUtGlic"}, 25, -1},
        {-1, 0, {"txtUtTw1C", "txtTwifc", "controllo", "glicole txtUtGlic"}, 25, 17},
        {0, -1, {"txtUtTw1C", "controllo", "glicole GlicoleFreddo4Tubi"}, 33, -1},
    };
    for (const auto& v : versioni) {
        SCOPED_TRACE(v.frc + 2 * v.quattroTubi);
        SelezioneCorrente.FlagFRC = v.frc;
        SelezioneCorrente.FlagQuattroTubi = v.quattroTubi;
        b.Tw_in_batt = -1;
        SorgenteDiProva s;
        s.valori = {{"txtUtTw1C", 12.5}, {"txtTwifc", 17}, {"txtUtGlic", 15}, {"GlicoleFreddo4Tubi", 33}};
        LeggiCondizioni(caso, s);
        EXPECT_EQ(s.chiesti, v.chiesti);
        EXPECT_EQ(double(c.Tw_in_ev), 12.5);
        EXPECT_EQ(double(c.Ur_cn), 40);
        EXPECT_EQ(double(c.Glic_ev), v.glicole);
        EXPECT_EQ(double(b.Tw_in_batt), v.batteria);
    }
    SelezioneCorrente.FlagFRC = 0;
    SelezioneCorrente.FlagQuattroTubi = 0;
}

// A row without the check never runs it.
TEST(CasiCalcolo, ARowWithoutTheCheckReadsItsGlycolAsItIs) {
    SorgenteDiProva s;
    s.valori = {{"txtdsGlic", 20}};
    const Caso caso{.glicoli = {{&CondizioniCalcolo.Glic_cn, "txtdsGlic"}}};
    LeggiCondizioni(caso, s);
    EXPECT_EQ(s.chiesti, std::vector<std::string>{"glicole txtdsGlic"});
    EXPECT_EQ(double(CondizioniCalcolo.Glic_cn), 20);
}

std::vector<std::string> Traccia;
void PassoCheSegna() {
    Traccia.push_back("procedura");
}
void PassoCheFallisce() {
    Traccia.push_back("fallisce");
    (void)Rt::Div(1, 0);
}

// The steps run around the dispatcher in order; a run-time error inside a
// procedure is logged under the procedure's name and ends the model.
TEST(CasiCalcolo, StepsRunAroundTheDispatcherAndAFailureIsReportedUnderTheStep) {
    Prova::CartellaTemporanea cartella;
    Prova::SelezioneChiller("QXA");
    SelezioneCorrente.ModelloCorrente = "QXA 20";
    Mod_main::SvuotaErrori();
    Mod_main::RegistraDispatcher("Prova.Dispatcher", [](const std::string&) {
        Traccia.push_back("dispatcher " + std::to_string(int(RisultatiUnita.Pot_batt_acqua)));
        RisultatiUnita.Pot_frig = 5000;
    });
    auto& r = RisultatiUnita;
    r.Pot_term = 7;
    Caso caso{.dispatcher = {"Prova.Dispatcher"},
              .prima = {Copia(r.Pot_batt_acqua, r.Pot_term), Chiama("PassoCheSegna", &PassoCheSegna)},
              .dopo = {Azzera(r.Pot_frig), Chiama("PassoCheFallisce", &PassoCheFallisce),
                       Chiama("PassoCheSegna", &PassoCheSegna)}};
    Traccia.clear();
    EXPECT_EQ(ValutaCaso(caso, "QXA 20"), Mod_main::EsitoModello::Fallito);
    EXPECT_EQ(Traccia, (std::vector<std::string>{"procedura", "dispatcher 7", "fallisce"}));
    EXPECT_EQ(double(r.Pot_frig), 0);
    const auto log = Prova::Registro();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].funzione, "PassoCheFallisce");
    EXPECT_EQ(log[0].codice, "006");

    // Without the failing step the model is rated.
    caso.dopo.erase(caso.dopo.begin() + 1);
    Mod_main::SvuotaErrori();
    Traccia.clear();
    EXPECT_EQ(ValutaCaso(caso, "QXA 20"), Mod_main::EsitoModello::Calcolato);
    EXPECT_EQ(Traccia, (std::vector<std::string>{"procedura", "dispatcher 7", "procedura"}));
}

// Two lists of steps that do the same: the same copies, values and
// procedures in the same order.
bool StessiPassi(const std::vector<Passo>& a, const std::vector<Passo>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].tipo != b[i].tipo || a[i].membro != b[i].membro || a[i].da != b[i].da ||
            a[i].valore != b[i].valore || a[i].procedura != b[i].procedura)
            return false;
    return true;
}

// The probe's table: the dispatcher of every type and mode (sentinel: the
// screw family's), and the steps of the rating where they belong: the
// heat-pump preparation, the chilled water entering at the lower
// temperature, the free-cooling coils after the chiller alone.
TEST(CasiCalcolo, DispatchOfTypeAndMode) {
    using namespace Codici;
    const std::vector<Passo> nessuno;
    const auto& pdc = Passi::PreparaPompaDiCalore();
    const auto& acqua = Passi::AcquaBatteriaDalBasso();
    const auto& batterie = Passi::BatterieFreecooling();
    struct Riga {
        Tipo tipo;
        Modo modo;
        const char* atteso;
        const std::vector<Passo>& prima;
        const std::vector<Passo>& dopo;
    };
    const Riga righe[] = {
        {Tipo::AW, Modo::Raffreddamento, Dispatcher::Chiller, nessuno, nessuno},
        {Tipo::AW, Modo::Freecool, Dispatcher::Chiller, nessuno, batterie},
        {Tipo::AW, Modo::Riscaldamento, Dispatcher::PompaDiCalore, pdc, nessuno},
        {Tipo::PA, Modo::Riscaldamento, Dispatcher::PompaDiCalore, pdc, nessuno},
        {Tipo::PA, Modo::ACS, Dispatcher::AriaAcquaACS, pdc, nessuno},
        {Tipo::PW, Modo::ACS, Dispatcher::AcquaAcquaACS, pdc, nessuno},
        {Tipo::PA, Modo::RaffreddamentoRiscaldamento, Dispatcher::ModoCombinato, nessuno, nessuno},
        {Tipo::PW, Modo::RaffreddamentoACS, Dispatcher::ModoCombinato, nessuno, nessuno},
        {Tipo::PW, Modo::Riscaldamento, Dispatcher::AcquaAcqua, nessuno, nessuno},
        {Tipo::WW, Modo::Riscaldamento, Dispatcher::AcquaAcqua, nessuno, nessuno},
        {Tipo::WW, Modo::ACS, Dispatcher::AcquaAcqua, nessuno, nessuno},
        {Tipo::AA, Modo::Riscaldamento, Dispatcher::AriaAria, nessuno, nessuno},
        {Tipo::AA, Modo::Freecool, Dispatcher::AriaAria, nessuno, nessuno},
        {Tipo::WA, Modo::Raffreddamento, Dispatcher::AcquaAria, nessuno, nessuno},
        {Tipo::WR, Modo::Raffreddamento, Dispatcher::AcquaRefrigerata, acqua, nessuno},
        {Tipo::WR, Modo::Freecool, Dispatcher::AcquaRefrigerata, acqua, nessuno},
        {Tipo::PW, Modo::Freecool, Dispatcher::Chiller, nessuno, batterie},
    };
    for (double vite : {0.0, -1.0}) {
        DatiFamiglia.Cp_vite = vite;
        for (const auto& r : righe) {
            const std::string tipo = Codice(r.tipo), modo = Codice(r.modo);
            const Caso* c = Trova(DispatchDelTipoEModo(), tipo, modo);
            ASSERT_NE(c, nullptr) << tipo << " " << modo;
            std::string atteso = r.atteso;
            if (vite != 0 && atteso == Dispatcher::Chiller) atteso = Dispatcher::ChillerVite;
            EXPECT_EQ(c->dispatcher.Nome(), atteso) << tipo << " " << modo;
            EXPECT_TRUE(StessiPassi(c->prima, r.prima)) << tipo << " " << modo;
            EXPECT_TRUE(StessiPassi(c->dopo, r.dopo)) << tipo << " " << modo;
        }
    }
    DatiFamiglia.Cp_vite = 0;
}

}  // namespace
