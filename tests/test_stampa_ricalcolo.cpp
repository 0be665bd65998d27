// The report recompute of one mode and the detail window's print run: the
// conditions each machine type and mode takes from the per-mode store (or the
// detail window) and the dispatcher it calls, row by row with sentinel values;
// the steps around the real dispatchers; the print run over the enabled modes.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "common/CondizioniBatteriaAcqua.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiMacchina.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "common/StatoForm.h"
#include "common/StatoStampa.h"
#include "common/ValoriModo.h"
#include "common/causa.h"
#include "common/codici.h"
#include "common/messaggi.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "components/coils.h"
#include "inputs/valori_modo.h"
#include "print/stampa.h"
#include "solvers/valuta_modello.h"
#include "tests/tabelle_support.h"

namespace {

using K = TCondizioniCalcolo;
using W = TCondizioniBatteriaAcqua;

// Sentinels: slot k of mode m holds 100 m + k; glycols 11 .. 15.
void RiempiMemoria() {
    // Each slot of each mode's record gets its own number, so a condition seen by a dispatcher
    // shows where it was read from. For example, Tw_in_cn = 101 in heating can only come from
    // Riscaldamento.txtUtTw1H. The humidity slots (Text_RH_S_Ev) and the second water pairs
    // (txtDsTw*) are filled the same way.
    auto& v = ValoriModo;
    auto& r = v.Raffreddamento;
    r.txtUtTw1C = 1, r.txtUtTw2C = 2, r.txtDSTsaC = 3, r.txtDsTw1C = 4, r.txtDsTw2C = 5;
    auto& h = v.Riscaldamento;
    h.txtUtTw1H = 101, h.txtUtTw2H = 102, h.txtDSTsaH = 103, h.Text_RH_S_Ev = 104, h.txtDsTw1H = 105,
    h.txtDsTw2H = 106;
    auto& f = v.Freecool;
    f.txtUtTw1C = 201, f.txtUtTw2C = 202, f.txtDSTsaC = 203, f.txtTwifc = 204, f.txtTaiFc = 205;
    auto& rr = v.Raffreddamento_Riscaldamento;
    rr.txtUtTw1C = 301, rr.txtUtTw2C = 302, rr.txtDsTw1C = 303, rr.txtDsTw2C = 304;
    auto& ra = v.Raffreddamento_ACS;
    ra.txtUtTw1C = 401, ra.txtUtTw2C = 402, ra.txtDsTw1C = 403, ra.txtDsTw2C = 404;
    auto& a = v.ACS;
    a.txtUtTw1H = 501, a.txtUtTw2H = 502, a.txtDSTsaH = 503, a.Text_RH_S_Ev = 504, a.txtDsTw1H = 505,
    a.txtDsTw2H = 506;
    // The five glycols get 11 to 15, so each row of Casi can show which fluid a mode takes. A
    // four-pipe PA in cooling expects 12 (GlicoleFreddo4Tubi), not 11.
    v.GlicoleFreddo = 11, v.GlicoleFreddo4Tubi = 12, v.GlicoleCaldo = 13, v.GlicoleSorgente = 14, v.GlicoleACS = 15;
}

// One expected condition: a pointer to a member of TCondizioniCalcolo, read back as viste.*membro,
// and the value it must hold once the dispatcher runs.
struct Atteso {
    Single K::*membro;
    double valore;
};

// One type/mode combination. A non-zero quattroTubi sets the four-pipe flag and adds " 4-pipe" to
// the trace. An empty condizioni list checks only which dispatcher was called.
struct Caso {
    const char* tipo;
    const char* modo;
    const char* modello;
    int quattroTubi;
    const char* dispatcher;  // nullptr: no row, nothing computed
    std::vector<Atteso> condizioni;
};

// Values that are not sentinels come from the detail window filled in SetUp, not from the mode
// store. The 50/40 humidities are txtUtUrC/txtDSUrC. The AA, WA and WR temperatures and glycols
// are 24, 35.5, 45, 30, 35, 20.5 and 10. The two PW Raffreddamento_Riscaldamento rows differ only
// in the four-pipe flag, which moves the glycols from 11/14 to 12/13. The XX row shows that an
// unknown type calls nothing.
const std::vector<Caso> Casi = {
    {"AW", "Raffreddamento", "QXA 50", 0, "Mod_main.CalcolaChiller",
     {{&K::Ur_cn, 40}, {&K::Tw_in_ev, 1}, {&K::Tw_out_ev, 2}, {&K::Tsa_cn, 3}, {&K::Glic_ev, 11}}},
    {"AW", "Riscaldamento", "QXA 50 H", 0, "Mod_main.CalcolaPompaDiCalore",
     {{&K::Tsa_ev, 103}, {&K::Tw_in_cn, 101}, {&K::Tw_out_cn, 102}, {&K::Glic_cn, 11}, {&K::Ur_ev, 104}}},
    {"AW", "Freecool", "QXA 50", 0, "Mod_main.CalcolaChiller",
     {{&K::Glic_ev, 11}, {&K::Ur_cn, 40}, {&K::Ur_ev, 50}, {&K::Tw_in_ev, 201}, {&K::Tw_out_ev, 202}, {&K::Tsa_cn, 203}}},
    {"AW", "ACS", "QXA 50", 0, nullptr, {}},
    {"AW", "Raffreddamento_Riscaldamento", "QXA 50", 0, nullptr, {}},
    {"WW", "Raffreddamento", "QWA 55 H", 0, "Mod_main.CalcolaAcquaAcqua",
     {{&K::Tw_in_ev, 1}, {&K::Tw_out_ev, 2}, {&K::Tw_in_cn, 4}, {&K::Tw_out_cn, 5}, {&K::Glic_ev, 11}, {&K::Glic_cn, 14}}},
    {"WW", "Riscaldamento", "QWA 55 H", 0, "Mod_main.CalcolaAcquaAcqua",
     {{&K::Tw_in_cn, 101}, {&K::Tw_out_cn, 102}, {&K::Tw_in_ev, 105}, {&K::Tw_out_ev, 106}, {&K::Glic_cn, 11},
      {&K::Glic_ev, 14}}},
    {"WW", "Freecool", "QWA 55 H", 0, nullptr, {}},
    {"PA", "Raffreddamento", "QYA 50", -1, "Mod_main.CalcolaChiller",
     {{&K::Tw_in_ev, 1}, {&K::Tw_out_ev, 2}, {&K::Tsa_cn, 3}, {&K::Glic_ev, 12}}},
    {"PA", "Riscaldamento", "QYA 50", -1, "Mod_main.CalcolaPompaDiCalore",
     {{&K::Tsa_ev, 103}, {&K::Tw_in_cn, 101}, {&K::Tw_out_cn, 102}, {&K::Glic_cn, 13}}},
    {"PA", "Raffreddamento_Riscaldamento", "QYA 50", -1, "Mod_main.CalcolaModoCombinato",
     {{&K::Tw_in_ev, 301}, {&K::Tw_out_ev, 302}, {&K::Glic_ev, 12}, {&K::Tw_in_cn, 303}, {&K::Tw_out_cn, 304},
      {&K::Glic_cn, 13}}},
    {"PA", "Raffreddamento_ACS", "QYA 50", -1, "Mod_main.CalcolaModoCombinato",
     {{&K::Tw_in_ev, 401}, {&K::Tw_out_ev, 402}, {&K::Glic_ev, 12}, {&K::Tw_in_cn, 403}, {&K::Tw_out_cn, 404},
      {&K::Glic_cn, 15}}},
    {"PA", "ACS", "QYA 50", -1, "Mod_main.CalcolaAriaAcquaACS",
     {{&K::Tw_in_cn, 501}, {&K::Tw_out_cn, 502}, {&K::Glic_cn, 15}, {&K::Tsa_ev, 503}, {&K::Ur_ev, 504}}},
    {"PA", "Freecool", "QYA 50", -1, nullptr, {}},
    {"PW", "Raffreddamento", "QWP 55", 0, "Mod_main.CalcolaAcquaAcqua",
     {{&K::Tw_in_ev, 1}, {&K::Tw_out_ev, 2}, {&K::Tw_in_cn, 4}, {&K::Tw_out_cn, 5}, {&K::Glic_ev, 11}, {&K::Glic_cn, 14}}},
    {"PW", "Riscaldamento", "QWP 55", -1, "Mod_main.CalcolaAcquaAcqua",
     {{&K::Tw_in_cn, 101}, {&K::Tw_out_cn, 102}, {&K::Tw_in_ev, 105}, {&K::Tw_out_ev, 106}, {&K::Glic_cn, 13},
      {&K::Glic_ev, 14}}},
    {"PW", "Raffreddamento_Riscaldamento", "QWP 55", 0, "Mod_main.CalcolaModoCombinato",
     {{&K::Glic_ev, 11}, {&K::Glic_cn, 14}}},
    {"PW", "Raffreddamento_Riscaldamento", "QWP 55", -1, "Mod_main.CalcolaModoCombinato",
     {{&K::Glic_ev, 12}, {&K::Glic_cn, 13}}},
    {"PW", "Raffreddamento_ACS", "QWP 55", 0, "Mod_main.CalcolaModoCombinato",
     {{&K::Tw_in_ev, 401}, {&K::Glic_ev, 11}, {&K::Glic_cn, 15}}},
    {"PW", "ACS", "QWP 55", 0, "Mod_main.CalcolaAcquaAcquaACS",
     {{&K::Tw_in_cn, 501}, {&K::Tw_out_cn, 502}, {&K::Glic_cn, 15}, {&K::Tsa_ev, 503}, {&K::Tw_in_ev, 505},
      {&K::Tw_out_ev, 506}, {&K::Glic_ev, 14}}},
    {"AA", "Riscaldamento", "CCA 25", 0, "Mod_main.CalcolaAriaAria",
     {{&K::Tsa_ev, 24}, {&K::Tsa_cn, 35.5}, {&K::Ur_ev, 50}, {&K::Ur_cn, 40}, {&K::Tc_fissa, 45}}},
    {"WA", "Raffreddamento", "CCW 25", 0, "Mod_main.CalcolaAcquaAria",
     {{&K::Tsa_ev, 24}, {&K::Ur_ev, 50}, {&K::Tw_in_cn, 30}, {&K::Tw_out_cn, 35}, {&K::Glic_cn, 20.5}}},
    {"WR", "Freecool", "CCR 25", 0, "Mod_main.CalcolaAcquaRefrigerata", {{&K::Glic_ev, 10}}},
    {"XX", "Raffreddamento", "QXA 50", 0, nullptr, {}},
};

class Ricalcolo : public ::testing::Test {
  protected:
    // SetUp runs once per test, not once per row. The rows therefore share these box values, and a
    // row that changes a box must put it back itself.
    void SetUp() override {
        Sonda::CaricaTestiItaliani();
        Ui::Forms("frminput")("frmFrequenza").SetVisible(false);
        auto& d = Ui::Forms("frmDettaglio1");
        // The glycol box holds "20.5%", and WA expects Glic_cn = 20.5. The percent sign must be
        // accepted when the box is read.
        for (auto [c, t] : {std::pair{"txtUtTsaC", "24"}, {"txtDSTsaC", "35.5"}, {"txtUtUrC", "50"}, {"txtDSUrC", "40"},
                            {"txtDSTcond", "45"}, {"txtDsTw1C", "30"}, {"txtDsTw2C", "35"}, {"txtdsGlic", "20.5%"},
                            {"txtUtGlic", "10"}, {"txtUtTw1C", "12"}, {"txtUtTw2C", "7"}, {"txtaria", "0"}})
            d(c).SetText(t);
    }
    Prova::CartellaTemporanea cartella_;
};

TEST_F(Ricalcolo, EveryTypeAndModeSetsItsConditionsAndCallsItsDispatcher) {
    // Every dispatcher records its name and the conditions it is given.
    std::string chiamato;
    // A copy of CondizioniCalcolo taken inside the dispatcher, so steps RicalcolaStampa runs after
    // dispatching cannot change what is checked. It is not reset between rows; rows without a
    // dispatcher check no conditions.
    TCondizioniCalcolo viste;
    // The real dispatchers, kept so Rimetti can register them again.
    std::vector<std::pair<std::string, Mod_main::Dispatcher>> veri;
    for (const auto& nome : Mod_main::DispatcherRegistrati()) {
        veri.emplace_back(nome, *Mod_main::TrovaDispatcher(nome));
        // The name is captured by copy because the loop's reference may point into a temporary
        // list returned by DispatcherRegistrati. The recorder does no computation, so nothing
        // downstream of a dispatcher runs in this test.
        Mod_main::RegistraDispatcher(nome, [&chiamato, &viste, nome](const std::string&) {
            chiamato = nome;
            viste = CondizioniCalcolo;
        });
    }
    // The real dispatchers are restored in a destructor. They come back even when an assertion or
    // exception leaves the test early, and later tests in the binary see the real calculations
    // again.
    struct Rimetti {
        std::vector<std::pair<std::string, Mod_main::Dispatcher>>& veri;
        ~Rimetti() {
            for (auto& [n, d] : veri) Mod_main::RegistraDispatcher(n, d);
        }
    } rimetti{veri};
    for (const auto& c : Casi) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.modo + (c.quattroTubi ? " 4-pipe" : ""));
        // The sentinels are refilled for each row, so a value the previous recompute stored into
        // ValoriModo cannot pass for one of this row's.
        RiempiMemoria();
        SelezioneCorrente.TipoMacchina = c.tipo;
        SelezioneCorrente.FlagQuattroTubi = c.quattroTubi;
        SelezioneCorrente.ModoFunzionamento = c.modo;
        chiamato.clear();
        // CondizioniCalcolo is cleared before each row. A condition this row's path never sets
        // then stays at its zero value and cannot carry over from the row before.
        CondizioniCalcolo = {};
        Mod_main::RicalcolaStampa(c.modello, c.modo);
        // A null dispatcher in the table means the recorded name must stay empty, that is, no
        // dispatcher was called at all.
        EXPECT_EQ(chiamato, c.dispatcher ? c.dispatcher : "");
        // The members are Single, so the comparison is by float ULPs, not exact equality with the
        // double.
        for (const auto& a : c.condizioni) EXPECT_FLOAT_EQ(viste.*a.membro, a.valore);
    }
}

// A water pair whose two temperatures are one, stored for a mode (or typed in
// the boxes a close-control unit is rated from): the rating fails with the
// pair's cause in the log, never with a run-time error, and the mode's rows
// are written all the same.
TEST_F(Ricalcolo, AWaterPairWithoutARangeFailsWithItsCause) {
    // This local Caso hides the file-level one. Its causa is the string number expected after
    // string 900 in the logged description: 910 for every cooling or free-cooling pair in the
    // table, 911 for heating and ACS.
    struct Caso {
        const char* tipo;
        const char* modo;
        const char* famiglia;
        const char* modello;
        const char* prima;  // the pair: in the mode's record, or in the detail window for a close-control type
        const char* seconda;
        int causa;
    };
    const Caso casi[] = {
        {"AW", "Raffreddamento", "QXA", "QXA 50", "txtUtTw1C", "txtUtTw2C", 910},
        {"AW", "Riscaldamento", "QXAH", "QXA 50 H", "txtUtTw1H", "txtUtTw2H", 911},
        {"AW", "Freecool", "QXAF", "QXAF 20", "txtUtTw1C", "txtUtTw2C", 910},
        {"WW", "Raffreddamento", "QWA", "QWA 55 H", "txtDsTw1C", "txtDsTw2C", 910},
        {"WW", "Riscaldamento", "QWA", "QWA 55 H", "txtDsTw1H", "txtDsTw2H", 911},
        {"PA", "Raffreddamento_ACS", "QYA", "QYA 50", "txtDsTw1C", "txtDsTw2C", 910},
        {"PA", "ACS", "QYA", "QYA 50", "txtUtTw1H", "txtUtTw2H", 911},
        {"WR", "Raffreddamento", "CCR", "CCR 25", "txtUtTw1C", "txtUtTw2C", 910},
        {"WA", "Raffreddamento", "CCW", "CCW 25", "txtDsTw1C", "txtDsTw2C", 910},
    };
    auto& d = Ui::Forms("frmDettaglio1");
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.modo + " " + c.prima);
        RiempiMemoria();
        auto& sel = SelezioneCorrente;
        sel.TipoMacchina = c.tipo;
        sel.IdFamiglia = c.famiglia;
        sel.FlagQuattroTubi = 0;
        sel.FlagFRC = 0;
        sel.ModoFunzionamento = c.modo;
        // The family is loaded because the real dispatchers run here, not recorders.
        Mod_main::LeggiFamiglia();
        ValoriModo.GlicoleFreddo = ValoriModo.GlicoleSorgente = ValoriModo.GlicoleACS = 30;
        // Close-control types read the pair from the detail window; the others read it from the
        // mode's record. Slot yields name/pointer pairs for the fields of the record, and both
        // members of the pair are set to 7.
        if (Codici::FattiDelTipo(c.tipo).CloseControl()) {
            d(c.prima).SetText("7");
            d(c.seconda).SetText("7");
        } else {
            for (auto [nome, slot] : MemoriaModi::Slot(c.modo))
                if (std::string(nome) == c.prima) *slot = 7;
            for (auto [nome, slot] : MemoriaModi::Slot(c.modo))
                if (std::string(nome) == c.seconda) *slot = 7;
        }
        // The error table is emptied so that Prova::Log holds only this recompute's entries, which
        // the exact size check relies on.
        Connessioni::ApriStampa().Execute("DELETE FROM tbl_ERRORI");
        // Pending window events are drained so that the message check afterwards sees only what
        // the recompute raised.
        Ui::FinestreDiProva().TakeEvents();
        {
            // Rows are written only while a print run is in progress;
            // RecomputeOutsideAPrintRunWritesNothing shows the other case. Ending the scope ends
            // the run before the log is read.
            Stampa::InCorso inCorso;
            Mod_main::RicalcolaStampa(c.modello, c.modo);
            // The failure is recorded against the model and the mode's index, which the print
            // run's report marking reads.
            EXPECT_TRUE(Stampa::Fallimenti::Fallito(StatoStampa.FallitiStampa, c.modello, Codici::IndiceModo(c.modo)));
        }
        const auto log = Prova::Log();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].funzione, "ControlloTemperatureAcqua");
        EXPECT_EQ(log[0].codice, "006");
        // The description is string 900, a dash, then the pair's cause string.
        EXPECT_EQ(log[0].descrizione, Stringa(900) + "-" + Stringa(c.causa));
        // The failure goes to the log only; no message box is allowed.
        for (auto& e : Ui::FinestreDiProva().TakeEvents()) EXPECT_FALSE(e.IsMessage) << e.Msg.Testo;
        // The mode's table is written even though the rating failed.
        EXPECT_FALSE(ProvaTabelle::Righe(Stampa::TabellaDelModo(Codici::IndiceModo(c.modo))).empty());
        // The boxes go back to a 12/7 pair. Otherwise the next close-control row would start from
        // 7/7, since SetUp does not run again between rows.
        d(c.prima).SetText("12");
        d(c.seconda).SetText("7");
    }
}

TEST_F(Ricalcolo, ChilledWaterCoilIsRatedWithTheColderWaterAtItsInlet) {
    SelezioneCorrente.TipoMacchina = "WR";
    SelezioneCorrente.IdFamiglia = "CCR";
    Mod_main::LeggiFamiglia();
    auto& d = Ui::Forms("frmDettaglio1");
    // The pair is typed in both orders. Either way the coil must get 7 in and 12 out, so the order
    // of the boxes does not decide which is the inlet.
    for (auto [ingresso, uscita] : {std::pair{"7", "12"}, {"12", "7"}}) {
        d("txtUtTw1C").SetText(ingresso);
        d("txtUtTw2C").SetText(uscita);
        // There is no print run here, so this only computes and writes no table.
        Mod_main::RicalcolaStampa("CCR 25", "Raffreddamento");
        EXPECT_EQ(CondizioniBatteriaAcqua.Tw_in_batt, 7) << ingresso;
        EXPECT_EQ(CondizioniBatteriaAcqua.Tw_out_batt, 12) << ingresso;
        EXPECT_GT(RisultatiUnita.Pot_batt_acqua, 0);
        // For this chilled-water unit the cooling capacity is the coil's own capacity.
        EXPECT_EQ(RisultatiUnita.Pot_frig, RisultatiUnita.Pot_batt_acqua);
    }
}

TEST_F(Ricalcolo, FreeCoolingOfAFourCircuitUnitAndTheCoolingAfterIt) {
    ProvaTabelle::Scegli({"AW", "QXAF", 0, -1, 0, {0, 2}});
    ValoriModo.Freecool.txtTwifc = 14;
    ValoriModo.Freecool.txtTaiFc = -2;
    // The coil's water and air of the "Freecool" record are in place for cooling too.
    Mod_main::RicalcolaStampa("QXAF 150", "Raffreddamento");
    // Cooling still loads the coil's inlet water and air from the Freecool record, but the coil
    // capacity stays 0 and the compressors give the capacity.
    EXPECT_EQ(CondizioniBatteriaAcqua.Tw_in_batt, 14);
    EXPECT_EQ(CondizioniBatteriaAcqua.Tsa_batt, -2);
    EXPECT_GT(RisultatiUnita.Pot_frig, 0);
    EXPECT_EQ(RisultatiUnita.Pot_batt_acqua, 0);
    // The coil conditions as the chiller dispatcher leaves them, for the check.
    const Mod_main::Dispatcher chiller = *Mod_main::TrovaDispatcher("Mod_main.CalcolaChiller");
    TCondizioniBatteriaAcqua dopoChiller;
    Mod_main::RegistraDispatcher("Mod_main.CalcolaChiller", [&](const std::string& m) {
        chiller(m);
        dopoChiller = CondizioniBatteriaAcqua;
    });
    Mod_main::RicalcolaStampa("QXAF 150", "Freecool");
    // The real chiller dispatcher is registered again as soon as the recompute returns.
    Mod_main::RegistraDispatcher("Mod_main.CalcolaChiller", chiller);
    // Four circuits is the case where the coil is rated as two pairs; the check below assumes it.
    ASSERT_EQ(DatiMacchina.Circuiti, 4);
    const double due = RisultatiUnita.Pot_batt_acqua;
    EXPECT_GT(due, 0);
    // The two pairs of circuits rated one after the other, each on half the
    // water, the second on the air flow of its own pair: the capacity is the sum.
    {
        auto& b = CondizioniBatteriaAcqua;
        // The conditions are saved so that the re-rating below leaves no trace. Afterwards they
        // are restored, and Pot_batt_acqua is set back to the recompute's total, because each
        // CalcolaBatteriaFreecooling call overwrites it.
        const auto salvate = b;
        b = dopoChiller;
        // Half the evaporator water, spread over the coils of one pair. With, say, 10 of flow and
        // 2 coils each coil gets 10 / (2 × 2) = 2.5.
        b.Portata_acqua_batt = RisultatiIdraulici.Portata_acqua_ev / (2 * double(b.Num_batterie));
        Mod_main::CalcolaBatteriaFreecooling();
        const Single prima = RisultatiUnita.Pot_batt_acqua;
        // The second pair is rated on the air flow of its own pair (Portata_aria_cn_02);
        // everything else is the same as for the first call.
        b.Portata_aria_batt = DatiMacchina.Portata_aria_cn_02;
        Mod_main::CalcolaBatteriaFreecooling();
        // The sum is rounded to Single so it matches the precision of the stored total.
        EXPECT_FLOAT_EQ(due, Single(RisultatiUnita.Pot_batt_acqua + prima));
        EXPECT_GT(prima, 0);
        // The first pair alone must be less than the total, so the second pair added a positive
        // share.
        EXPECT_LT(prima, due);
        b = salvate;
        RisultatiUnita.Pot_batt_acqua = due;
    }
    // In free cooling the compressor figures are zero; the capacity is the coil's alone.
    EXPECT_EQ(RisultatiUnita.Pot_frig, 0);
    EXPECT_EQ(RisultatiUnita.Pot_ass, 0);
    EXPECT_EQ(RisultatiUnita.Corrente_compr, 0);
    // Cooling after free cooling shows no free-cooling capacity.
    Mod_main::RicalcolaStampa("QXAF 150", "Raffreddamento");
    EXPECT_EQ(RisultatiUnita.Pot_batt_acqua, 0);
}

// The print run over a multi-purpose unit's enabled modes.
class Stampa_ : public ::testing::Test {
  protected:
    // A PA unit of family QYA. The last field lists mode indices 0, 1, 3, 4 and 5, which are the
    // tables the tests expect written; mode 2 is not among them.
    void SetUp() override {
        Sonda::CaricaTestiItaliani();
        ProvaTabelle::Scegli({"PA", "QYA", 0, 0, -1, {0, 1, 3, 4, 5}});
        SelezioneCorrente.ModoFunzionamento = "Raffreddamento";
        auto& d = Ui::Forms("frmDettaglio1");
        d("lblModello").SetCaption("QYA 50");
        // The detail window's cooling pair 13/8 is what must end up both in the Raffreddamento
        // record and in its table.
        for (auto [c, t] : {std::pair{"txtUtTw1C", "13"}, {"txtUtTw2C", "8"}, {"txtDSTsaC", "30"},
                            {"txtUtGlic", "0"}, {"txtdsGlic", "0"}})
            d(c).SetText(t);
        // A marker in the table of the disabled mode.
        auto db = Connessioni::ApriStampa();
        // This marker row must survive the run unchanged. It shows the table of a disabled mode is
        // neither emptied nor rewritten.
        db.Execute("INSERT INTO T_OUTPUT_2 (Descrizione, Indice, Gruppo) VALUES ('vecchia', 1, 0)");
    }
    Prova::CartellaTemporanea cartella_;
};

TEST_F(Stampa_, WritesEachEnabledModeAndPutsTheModeBack) {
    // The print-data dialog is shown while the run is still in progress.
    bool inCorso = false;
    // The Load hook records the run flag at the moment the print-data dialog opens.
    Ui::Forms("frmDatiStampa").Load = [&inCorso] { inCorso = StatoStampa.StampaInCorso != 0; };
    frmDettaglio1::cmdStampa_Click();
    EXPECT_TRUE(Ui::Forms("frmDatiStampa").Caricato());
    EXPECT_TRUE(inCorso);
    // After the run the displayed mode, the button, the run flag and the mouse pointer are all
    // back as they were before the click.
    EXPECT_EQ(SelezioneCorrente.ModoFunzionamento, "Raffreddamento");
    EXPECT_TRUE(Ui::Forms("frmDettaglio1")("cmdStampa").Enabled());
    EXPECT_EQ(StatoStampa.StampaInCorso, 0);
    EXPECT_EQ(Ui::Finestre().MousePointer(), Ui::vbDefault);
    for (int m : {0, 1, 3, 4, 5}) EXPECT_FALSE(ProvaTabelle::Righe(Stampa::TabellaDelModo(m)).empty()) << m;
    // A row reads back as group, index, description, an empty unit and a Null value.
    EXPECT_EQ(ProvaTabelle::Righe("T_OUTPUT_2"), (std::vector<std::string>{"0\t1\tvecchia\t\t<Null>"}));
    // The screen's conditions were stored for the displayed mode first.
    EXPECT_EQ(ValoriModo.Raffreddamento.txtUtTw1C, 13);
    EXPECT_EQ(ProvaTabelle::Righe("T_OUTPUT_0")[0].substr(0, 4), "0\t1\t");
    bool coppia = false;
    // Any row may carry the pair; only the "\t13 / 8" value text is looked for.
    for (auto& r : ProvaTabelle::Righe("T_OUTPUT_0")) coppia |= r.find("\t13 / 8") != std::string::npos;
    EXPECT_TRUE(coppia);
}

// "Stampa" checks the boxes as "Ricalcola" does: the focused box first, then
// the water pairs; a refused pair stops the run with its message.
TEST_F(Stampa_, ARefusedWaterPairStopsTheRunWithItsMessage) {
    auto& d = Ui::Forms("frmDettaglio1");
    d("txtUtTw2C").SetFocus();
    // The box still has the focus, so its own check has not run before the click.
    d("txtUtTw2C").SetText("13");  // the outlet typed equal to the inlet, still focused
    Ui::FinestreDiProva().TakeEvents();
    frmDettaglio1::cmdStampa_Click();
    std::vector<std::string> testi;
    for (auto& e : Ui::FinestreDiProva().TakeEvents())
        if (e.IsMessage) testi.push_back(e.Msg.Testo);
    // Exactly one message, string 221. The refusal stops the run before any table is written and
    // before the dialog opens.
    EXPECT_EQ(testi, std::vector<std::string>{Stringa(221)});
    EXPECT_FALSE(Ui::Forms("frmDatiStampa").Caricato());
    for (int m : {0, 1, 3, 4, 5}) EXPECT_TRUE(ProvaTabelle::Righe(Stampa::TabellaDelModo(m)).empty()) << m;
    EXPECT_NE(d("txtUtTw2C").Text(), "13");  // the pair back at the family's defaults
    EXPECT_TRUE(d("cmdStampa").Enabled());
}

TEST_F(Stampa_, TheFocusedBoxCompletesItsCheckBeforeTheRun) {
    auto& d = Ui::Forms("frmDettaglio1");
    d("txtUtTw1C").SetFocus();
    // A comma as the decimal mark. The focused box's check must turn "12,5" into "12.5" before the
    // conditions are stored and printed.
    d("txtUtTw1C").SetText("12,5");
    Ui::FinestreDiProva().TakeEvents();
    frmDettaglio1::cmdStampa_Click();
    EXPECT_EQ(d("txtUtTw1C").Text(), "12.5");
    EXPECT_EQ(ValoriModo.Raffreddamento.txtUtTw1C, 12.5);
    EXPECT_TRUE(Ui::Forms("frmDatiStampa").Caricato());
    bool coppia = false;
    for (auto& r : ProvaTabelle::Righe("T_OUTPUT_0")) coppia |= r.find("\t12.5 / 8") != std::string::npos;
    EXPECT_TRUE(coppia);
    for (auto& e : Ui::FinestreDiProva().TakeEvents()) EXPECT_FALSE(e.IsMessage) << e.Msg.Testo;
}

TEST_F(Stampa_, TheDetailWindowsStampaButtonRunsIt) {
    auto& stampa = Ui::Forms("frmDettaglio1")("cmdStampa");
    // The handler must be attached to the button, or calling it would be empty.
    ASSERT_TRUE(stampa.Click);
    stampa.Click();
    EXPECT_TRUE(Ui::Forms("frmDatiStampa").Caricato());
    for (int m : {0, 1, 3, 4, 5}) EXPECT_FALSE(ProvaTabelle::Righe(Stampa::TabellaDelModo(m)).empty()) << m;
}

TEST_F(Stampa_, ATypeAndModeWithoutARowLeavesItsTableEmpty) {
    auto db = Connessioni::ApriStampa();
    // A marker in the ACS table, index 5. AW has no ACS row, so the table must be emptied and no
    // failure recorded for the mode.
    db.Execute("INSERT INTO T_OUTPUT_5 (Descrizione, Indice, Gruppo) VALUES ('vecchia', 1, 0)");
    SelezioneCorrente.TipoMacchina = "AW";
    // A print run is opened by hand so that writing is allowed.
    Stampa::InCorso inCorso;
    Mod_main::RicalcolaStampa("QYA 50", "ACS");
    EXPECT_TRUE(ProvaTabelle::Righe("T_OUTPUT_5").empty());
    EXPECT_FALSE(Stampa::Fallimenti::Fallito(StatoStampa.FallitiStampa, "QYA 50", 5));
}

TEST_F(Stampa_, RecomputeOutsideAPrintRunWritesNothing) {
    // Outside a print run the recompute still computes (Pot_frig > 0) but writes no rows.
    Mod_main::RicalcolaStampa("QYA 50", "Raffreddamento");
    EXPECT_TRUE(ProvaTabelle::Righe("T_OUTPUT_0").empty());
    EXPECT_GT(RisultatiUnita.Pot_frig, 0);
}

TEST_F(Stampa_, AFailedTableEndsTheRunWithAMessageAndPutsEverythingBack) {
    {
        auto db = Connessioni::ApriStampa();
        db.Execute("INSERT INTO T_OUTPUT_1 (Descrizione, Indice, Gruppo) VALUES ('vecchia', 1, 0)");
        // The trigger refuses any group-4 insert into the heating table, so that table fails
        // partway through. The connection is closed at the end of the block, before the run
        // starts.
        db.ExecuteScript(
            "CREATE TRIGGER rifiuta BEFORE INSERT ON T_OUTPUT_1 WHEN NEW.Gruppo = 4 "
            "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END;");
    }
    Ui::FinestreDiProva().TakeEvents();
    frmDettaglio1::cmdStampa_Click();
    // The message names the database and the cause, never the table.
    std::vector<std::string> messaggi;
    for (auto& e : Ui::FinestreDiProva().TakeEvents())
        if (e.IsMessage) messaggi.push_back(e.Msg.Testo);
    ASSERT_EQ(messaggi.size(), 1u);
    // SQLite's refusal (its own text not shown: the database's answer, by
    // its number).
    EXPECT_EQ(messaggi[0], Stringa(Messaggi::StampaInterrotta) + ": " +
                               Causa::Frase(Messaggi::DatiNonScritti, "vantix_stampa.db",
                                            Stringa(Messaggi::RispostaDelDatabase) + " 1811"));
    EXPECT_EQ(messaggi[0].find("T_OUTPUT"), std::string::npos) << messaggi[0];
    EXPECT_FALSE(Ui::Forms("frmDatiStampa").Caricato());  // no report over incomplete tables
    EXPECT_EQ(SelezioneCorrente.ModoFunzionamento, "Raffreddamento");
    EXPECT_TRUE(Ui::Forms("frmDettaglio1")("cmdStampa").Enabled());
    EXPECT_EQ(StatoStampa.StampaInCorso, 0);
    EXPECT_EQ(Ui::Finestre().MousePointer(), Ui::vbDefault);
    // The cooling table, written before the failure, is kept. The heating table is back to its
    // marker row, so a failed table is not left half written. The run stops there, so the next
    // mode's table is never reached.
    EXPECT_FALSE(ProvaTabelle::Righe("T_OUTPUT_0").empty());
    EXPECT_EQ(ProvaTabelle::Righe("T_OUTPUT_1"), (std::vector<std::string>{"0\t1\tvecchia\t\t<Null>"}));
    EXPECT_TRUE(ProvaTabelle::Righe("T_OUTPUT_3").empty());  // the run ended there
}

TEST_F(Stampa_, AModeWithABlockingFailureIsMarkedAndStillWritten) {
    // Water at 60/55 degC in cooling: no balance inside the compressor's envelope.
    auto& d = Ui::Forms("frmDettaglio1");
    // An inlet/outlet pair that the dispatcher cannot balance.
    d("txtUtTw1C").SetText("60");
    d("txtUtTw2C").SetText("55");
    frmDettaglio1::cmdStampa_Click();
    // Only the cooling mode, index 0, is marked failed, and its table is still written.
    EXPECT_TRUE(Stampa::Fallimenti::Fallito(StatoStampa.FallitiStampa, "QYA 50", 0));
    EXPECT_FALSE(Stampa::Fallimenti::Fallito(StatoStampa.FallitiStampa, "QYA 50", 1));
    EXPECT_FALSE(ProvaTabelle::Righe("T_OUTPUT_0").empty());
}

}  // namespace

namespace {

TEST_F(Stampa_, ReachableThroughTheProbe) {
    Sonda::Sonda s;
    // The probe runs these commands in order. The first recompute is outside a run and writes
    // nothing. Setting StampaInCorso to -1 opens one, so the heating recompute writes T_OUTPUT_1.
    // ScriviTOutput writes a table directly.
    Prova::Esegui(s, {{"call Mod_main.RicalcolaStampa \"QYA 50\" \"Raffreddamento\"", "ok"},
                      {"set StatoStampa.StampaInCorso -1", "ok"},
                      {"call Mod_main.RicalcolaStampa \"QYA 50\" \"Riscaldamento\"", "ok"},
                      {"call Mod_main.ScriviTOutput \"T_OUTPUT_3\" \"Raffreddamento_Riscaldamento\"", "ok"}});
    EXPECT_TRUE(ProvaTabelle::Righe("T_OUTPUT_0").empty());
    EXPECT_FALSE(ProvaTabelle::Righe("T_OUTPUT_1").empty());
    EXPECT_FALSE(ProvaTabelle::Righe("T_OUTPUT_3").empty());
    // A table name outside the mode tables is answered with a reply starting with "error:".
    EXPECT_EQ(s.Esegui("call Mod_main.ScriviTOutput \"T_OUTPUT_9\" \"ACS\"").rfind("error:", 0), 0u);
    EXPECT_EQ(s.Esegui("call frmDettaglio1.cmdStampa_Click"), "ok");
    EXPECT_FALSE(ProvaTabelle::Righe("T_OUTPUT_5").empty());
}

}  // namespace
