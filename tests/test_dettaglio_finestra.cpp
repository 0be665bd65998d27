// The detail window on the model of the windows, from a real request on the
// sample families: opening, "Ricalcola", the mode options and the per-mode
// store, the model list and its frequency limits, the other commands, and the
// condition fields (normalisation, limits, distance, the stale-results
// warning, label clicks).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "common/AccessoTecnico.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiMacchina.h"
#include "common/ElencoFamiglie.h"
#include "common/ElencoModelli.h"
#include "common/RisultatiFoglioCCAC.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoForm.h"
#include "common/StatoStampa.h"
#include "common/ValoriModo.h"
#include "common/controlli.h"
#include "common/number_format.h"
#include "common/program_folder.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "data/error_log.h"
#include "detail/dettaglio.h"
#include "print/stampa.h"
#include "selection/selezione.h"
#include "shell/shell.h"
#include "spreadsheet/esportazione.h"
#include "spreadsheet/foglio_ccac.h"
#include "tests/foglio_finto_support.h"
#include "tests/support.h"

namespace {

// Runs the test's steps while the detail window is shown modally, as the
// results window shows it (the windows below it are disabled then).
struct Modale : Ui::GestoreFinestre {
    std::function<void()> passo;
    void EseguiModale(Ui::Modulo& m) override {
        if (m.Nome() != "frmDettaglio1" || !passo) return;
        auto p = std::move(passo);
        passo = nullptr;
        p();
    }
};

class FinestraDettaglio : public ::testing::Test {
  protected:
    FinestraDettaglio() {
        setenv("XDG_CONFIG_HOME", cartella_.Path().c_str(), 1);
        Ui::AzzeraModuli();
        Ui::ImpostaGestore(&modale_);
        Ui::Forms("frminput").Show();
        Prova::TestiMostrati();
    }
    ~FinestraDettaglio() override {
        Ui::ImpostaGestore(nullptr);
        Ui::AzzeraModuli();
    }
    Ui::Modulo& P() { return Ui::Forms("frminput"); }
    Ui::Modulo& D() { return Ui::Forms("frmDettaglio1"); }
    // A request for a family of a type and version, and the model of a row
    // of the results opened in the detail window; `passo` runs while it is
    // shown.
    // The type, version and family picked in the main window as a user does.
    void Scegli(int tipo, int versione, const std::string& famiglia) {
        P()("optTipoMac", tipo).Premi();
        P()("optTipoVer", versione).Premi();
        auto& lista = P()("lstFam");
        for (int i = 0; i < lista.ListCount(); ++i)
            if (ElencoFamiglie.IdFamiglie(i + 1) == famiglia) lista.SceltaUtente(i);
        ASSERT_EQ(SelezioneCorrente.IdFamiglia, famiglia);
    }
    void Richiesta(int tipo, int versione, const std::string& famiglia, std::function<void()> passo,
                   int riga = 2) {
        Scegli(tipo, versione, famiglia);
        if (HasFatalFailure()) return;
        Calcola(std::move(passo), riga);
    }
    // "Calcola" on the family chosen, and the model of a row opened.
    void Calcola(std::function<void()> passo, int riga = 2) {
        P()("cmdCalcola").Premi();
        auto& g = Ui::Forms("frmDettaglio")("grdResult");
        g.SetRow(riga);
        g.SetCol(0);
        frmDettaglio::grdResult_Click();
        bool eseguito = false;
        modale_.passo = [&] {
            Prova::TestiMostrati();
            ASSERT_TRUE(D().Visible());
            passo();
            eseguito = true;
        };
        Ui::Forms("frmDettaglio")("cmdCalcola").Premi();
        EXPECT_TRUE(eseguito);
    }
    std::string Cella(int r, int c) { return D()("grdDett").TextMatrix(r, c); }
    Prova::CartellaTemporanea cartella_;
    Modale modale_;
};

TEST_F(FinestraDettaglio, OpeningRicalcolaAndTheStaleResultsWarning) {
    Richiesta(0, 0, "QXA", [&] {
        auto& d = D();
        EXPECT_EQ(d("lblModello").Caption(), "QXA 20");
        EXPECT_EQ(Cella(0, 2), "QXA 20");
        EXPECT_EQ(Cella(1, 0), Stringa(36));
        EXPECT_FALSE(d("warning").Visible());
        EXPECT_EQ(d("cboListaMacchine").ListCount(), 6);

        d("txtUtTw1C").SetText("14");
        EXPECT_TRUE(d("warning").Visible());
        d("cmdRicalcola").Premi();
        EXPECT_FALSE(d("warning").Visible());
        EXPECT_TRUE(d("cmdRicalcola").Enabled());
        EXPECT_EQ(double(CondizioniCalcolo.Tw_in_ev), 14);
        EXPECT_EQ(ValoriModo.Raffreddamento.txtUtTw1C, 14);
        EXPECT_EQ(Ui::Finestre().MousePointer(), Ui::vbDefault);

        // Another model from the list.
        d("cboListaMacchine").SceltaUtente(3);
        EXPECT_EQ(d("lblModello").Caption(), "QXA 80");
        EXPECT_EQ(SelezioneCorrente.ModelloCorrente, "QXA 80");
        EXPECT_EQ(Cella(0, 2), "QXA 80");
        EXPECT_FALSE(d("frmFrequenza").Visible());  // fixed speed

        // "Chiudi dettaglio" hides the window; its fields stay.
        d("cmdFine").Premi();
        EXPECT_FALSE(d.Visible());
    });
    EXPECT_EQ(D()("txtUtTw1C").Text(), "14");
}

TEST_F(FinestraDettaglio, ModeChangeSavesAndRestoresThePerModeStore) {
    Richiesta(0, 2, "QXAH", [&] {  // heat pumps
        auto& d = D();
        ASSERT_TRUE(d("optModo", 1).Enabled());
        d("txtUtTw2C").SetText("6");
        d("optModo", 1).Premi();
        EXPECT_EQ(SelezioneCorrente.ModoFunzionamento, "Riscaldamento");
        EXPECT_TRUE(P()("optModo", 1).Value());
        EXPECT_EQ(ValoriModo.Raffreddamento.txtUtTw2C, 6);
        EXPECT_TRUE(d("frmHeating").Visible());
        EXPECT_EQ(Cella(1, 0), Stringa(64));
        EXPECT_FALSE(d("warning").Visible());
        d("txtUtTw2H").SetText("47");
        d("lbloptModo", 0).Premi();
        EXPECT_EQ(SelezioneCorrente.ModoFunzionamento, "Raffreddamento");
        EXPECT_EQ(d("txtUtTw2C").Text(), "6");
        EXPECT_EQ(ValoriModo.Riscaldamento.txtUtTw2H, 47);
        EXPECT_EQ(Cella(1, 0), Stringa(36));
        EXPECT_FALSE(d("CmdESEER").Visible());
    });
}

// A water pair typed 7 / 7 in cooling on a free-cooling chiller, then "Free
// cooling": the pair is checked before the store takes it, on the main
// window and on the detail window alike, so the print run and the export rate
// cooling at the family's defaults. So it is when the pair is typed in the
// detail window, the window closed and opened again from the results: the
// opening checks the pair with its message before it stores and rates it. A
// pair without a range that reaches the store all the same (the store written
// directly here) fails each rating with its cause in the log: no run-time
// error, no message box per model.
class CoppiaNellaMemoria : public FinestraDettaglio {
  protected:
    enum class Via { Principale, Dettaglio, Ricalcola, Riapertura, Ritorno, Memoria };
    void Prova(Via via) {
        Scegli(0, 1, "QXAF");
        ASSERT_EQ(SelezioneCorrente.ModoFunzionamento, "Raffreddamento");
        Connessioni::ApriStampa().Execute("DELETE FROM tbl_ERRORI");
        Prova::TestiMostrati();
        // The pair typed, then "Free cooling" chosen (or "Ricalcola"
        // pressed, which stores the mode on screen): the refusal of the window
        // that shows the pair, before the store takes it.
        auto coppia = [](Ui::Modulo& f, bool ricalcola) {
            f("txtUtTw1C").SetText("7");
            f("txtUtTw2C").SetText("7");
            if (ricalcola)
                f("cmdRicalcola").Premi();
            else
                f("optModo", 2).Premi();
            // (the free-cooling recompute of the detail window then raises
            // the glycol for the air at -5 degC, with its own message)
            const auto m = Prova::TestiMostrati();
            ASSERT_FALSE(m.empty());
            EXPECT_EQ(m[0], Stringa(221));
            EXPECT_GT(ValoriModo.Raffreddamento.txtUtTw1C, ValoriModo.Raffreddamento.txtUtTw2C);
            if (ricalcola) f("optModo", 2).Premi();
        };
        if (via == Via::Principale) coppia(P(), false);
        std::vector<std::string> stampa, apertura;
        std::string modello;
        auto nelDettaglio = [&] {
            auto& d = D();
            if (via == Via::Dettaglio) coppia(d, false);
            if (via == Via::Ricalcola) coppia(d, true);
            if (via == Via::Ritorno) {
                // Typed, then the access dialog opened from the window and
                // closed: the window, active again, checks before it stores.
                d("txtUtTw1C").SetText("7");
                d("txtUtTw2C").SetText("7");
                d("lblTecnico2").Premi();
                EXPECT_EQ(Prova::TestiMostrati(), std::vector<std::string>{Stringa(221)});
                EXPECT_GT(ValoriModo.Raffreddamento.txtUtTw1C, ValoriModo.Raffreddamento.txtUtTw2C);
                EXPECT_EQ(Prova::Log().size(), 0u);
                d("optModo", 2).Premi();
            }
            if (via == Via::Memoria) {
                d("optModo", 2).Premi();
                ValoriModo.Raffreddamento.txtUtTw1C = ValoriModo.Raffreddamento.txtUtTw2C = 7;
            }
            ASSERT_EQ(SelezioneCorrente.ModoFunzionamento, "Freecool");
            Prova::TestiMostrati();
            modello = d("lblModello").Caption();
            d("cmdStampa").Premi();
            stampa = Prova::TestiMostrati();
        };
        if (via == Via::Riapertura) {
            // Typed, then "Chiudi dettaglio" without "Ricalcola"; the model
            // opened again from the results, and closed: the pair's message
            // at the opening, and the pair reset before it is stored and
            // rated. No print run: the export follows.
            Calcola([&] {
                D()("txtUtTw1C").SetText("7");
                D()("txtUtTw2C").SetText("7");
                D()("cmdFine").Premi();
            });
            modale_.passo = [&] {
                apertura = Prova::TestiMostrati();
                EXPECT_GT(ValoriModo.Raffreddamento.txtUtTw1C, ValoriModo.Raffreddamento.txtUtTw2C);
                EXPECT_EQ(Prova::Log().size(), 0u);
                modello = D()("lblModello").Caption();
                D()("cmdFine").Premi();
            };
            Ui::Forms("frmDettaglio")("cmdCalcola").Premi();
            EXPECT_EQ(apertura, std::vector<std::string>{Stringa(221)});
        } else {
            Calcola(nelDettaglio);
        }
        EXPECT_EQ(modello, "QXAF 20");
        EXPECT_EQ(stampa, std::vector<std::string>{});
        const bool memoria = via == Via::Memoria;
        EXPECT_EQ(Stampa::Fallimenti::Fallito(StatoStampa.FallitiStampa, modello, 0), memoria);
        EXPECT_FALSE(Stampa::Fallimenti::Fallito(StatoStampa.FallitiStampa, modello, 2));

        // "&Excel" on the results: every model in both modes.
        Mod_main::ImpostaApritore([](const std::string&) { return 42; });
        auto& excel = Ui::Forms("frmDettaglio")("cmdExcel");
        excel.SetVisible(true);
        excel.SetEnabled(true);
        excel.Premi();
        Mod_main::ImpostaApritore(nullptr);
        // (free cooling not chosen before: the export's glycol check raises
        // its glycol for the air at -5 degC, with its message)
        EXPECT_EQ(Prova::TestiMostrati(), via == Via::Riapertura ? std::vector<std::string>{Stringa(73) + " 15% "}
                                                     : std::vector<std::string>{});
        ASSERT_GT(ElencoModelli.NumModelli, 1);
        for (int j = 1; j <= ElencoModelli.NumModelli; ++j) {
            const std::string m = ElencoModelli.Modelli(j);
            EXPECT_EQ(Esportazione::Fallito(m, 0), memoria) << m;
            EXPECT_FALSE(Esportazione::Fallito(m, 2)) << m;
        }
        // What the log holds of the failures: the pair's cause, once a model.
        const auto log = Prova::Log();
        EXPECT_EQ(log.size(), memoria ? size_t(ElencoModelli.NumModelli) : 0u);
        for (const auto& r : log) {
            EXPECT_EQ(r.funzione, "ControlloTemperatureAcqua");
            EXPECT_EQ(r.descrizione, Stringa(900) + "-" + Stringa(910));
        }
    }
};

TEST_F(CoppiaNellaMemoria, FromTheMainWindowsModeChange) {
    Prova(Via::Principale);
}
TEST_F(CoppiaNellaMemoria, FromTheDetailWindowsModeChange) {
    Prova(Via::Dettaglio);
}
TEST_F(CoppiaNellaMemoria, FromTheDetailWindowsRicalcola) {
    Prova(Via::Ricalcola);
}
TEST_F(CoppiaNellaMemoria, FromTheDetailWindowOpenedAgain) {
    Prova(Via::Riapertura);
}
TEST_F(CoppiaNellaMemoria, FromTheDetailWindowActiveAgain) {
    Prova(Via::Ritorno);
}
TEST_F(CoppiaNellaMemoria, WrittenIntoTheStoreDirectly) {
    Prova(Via::Memoria);
}

TEST_F(FinestraDettaglio, ModelListFrequencyLimits) {
    Richiesta(0, 0, "QXAI", [&] {
        auto& d = D();
        ASSERT_TRUE(d("frmFrequenza").Visible());
        // The range shows with its two captions, inside the frequency frame.
        for (auto [nome, testo] : {std::pair{"lblFreqMin", "Min"}, std::pair{"lblFreqMax", "Max"}}) {
            ASSERT_NE(d.Trova(nome), nullptr) << nome;
            EXPECT_EQ(d(nome).Caption(), testo);
            EXPECT_EQ(d(nome).Contenitore(), &d("frmFrequenza"));
            EXPECT_TRUE(d(nome).Visible());
        }
        d("txtFreq").SetText("500");
        d("cboListaMacchine").SceltaUtente(0);
        const std::string massimo = d("lblHzMax").Caption();
        EXPECT_EQ(d("txtFreq").Text(), massimo);
        auto rs = Connessioni::Dati().OpenRecordset(
            "SELECT \"massimo\", \"minimo\", \"default\" FROM \"LimitiTemp\" WHERE \"campo\" = 'txtFreq'");
        EXPECT_EQ(FormatoNumeri::TestoSingle(rs.Field("massimo").AsDouble()), massimo);
        EXPECT_EQ(FormatoNumeri::TestoSingle(rs.Field("minimo").AsDouble()), d("lblHzMin").Caption());
        EXPECT_EQ(FormatoNumeri::TestoSingle(SelezioneCorrente.FrequenzaLavoro), massimo);
        d("txtFreq").SetText("1");
        d("cboListaMacchine").SceltaUtente(0);
        EXPECT_EQ(d("txtFreq").Text(), d("lblHzMin").Caption());

        // A limits table that cannot be written: one message, the computation
        // goes on at the clamped frequency.
        Connessioni::Dati().Execute(
            "CREATE TRIGGER sola_lettura BEFORE UPDATE ON \"LimitiTemp\" BEGIN SELECT RAISE(ABORT, 'sola "
            "lettura'); END");
        Prova::TestiMostrati();
        d("txtFreq").SetText("500");
        d("cboListaMacchine").SceltaUtente(0);
        auto m = Prova::TestiMostrati();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_NE(m[0].find("APPLICATION"), std::string::npos) << m[0];
        EXPECT_EQ(d("txtFreq").Text(), massimo);
        EXPECT_EQ(Cella(0, 2), "QXAI 30");
    });
}

TEST_F(FinestraDettaglio, ConditionFields) {
    Richiesta(0, 0, "QXA", [&] {
        auto& d = D();
        FormatoNumeri::ImpostaSeparatoreDecimale('.');
        // Decimal comma, then a value out of range: the limit message and the default.
        d("txtUtTw1C").SetFocus();
        d("txtUtTw1C").SetText("12,5");
        d("txtUtTw2C").SetFocus();
        EXPECT_EQ(d("txtUtTw1C").Text(), "12.5");
        d("txtUtTw2C").SetText("");
        d("txtDSTsaC").SetFocus();
        EXPECT_EQ(d("txtUtTw2C").Text(), "0");  // an emptied box, inside the range: no message
        EXPECT_TRUE(Prova::TestiMostrati().empty());
        // Letters without a number: the not-a-number message, the default.
        d("txtUtTw2C").SetFocus();
        d("txtUtTw2C").SetText("abc");
        d("txtDSTsaC").SetFocus();
        auto nn = Prova::TestiMostrati();
        ASSERT_EQ(nn.size(), 1u);
        EXPECT_EQ(nn[0].rfind(Stringa(219), 0), 0u) << nn[0];
        const std::string predefinito = d("txtUtTw2C").Text();
        EXPECT_NE(predefinito, "abc");
        d("txtUtTw2C").SetFocus();
        d("txtUtTw2C").SetText("99");
        d("txtDSTsaC").SetFocus();
        auto m = Prova::TestiMostrati();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].rfind(Stringa(72), 0), 0u) << m[0];
        EXPECT_EQ(d("txtUtTw2C").Text(), predefinito);  // the row's default, as for letters

        // The distance is held to 1..50 without a message; its whole text is
        // selected when it takes the focus and again after its check.
        for (auto [testo, atteso] : {std::pair{"0.5", "1"}, {"75", "50"}, {"30", "30"}, {"12.5", "12.5"}}) {
            auto& t = d("txtDistanza");
            t.SetSelStart(1);
            d("txtUtTw1C").SetFocus();
            t.SetFocus();
            EXPECT_EQ(t.SelStart(), 0);
            EXPECT_EQ(t.SelLength(), static_cast<int>(t.Text().size()));
            t.SetText(testo);
            t.SetSelStart(static_cast<int>(t.Text().size()));  // the caret after the typed text
            d("txtUtTw1C").SetFocus();
            EXPECT_EQ(t.Text(), atteso) << testo;
            EXPECT_EQ(t.SelStart(), 0) << testo;
            EXPECT_EQ(t.SelLength(), static_cast<int>(t.Text().size())) << testo;
        }
        EXPECT_TRUE(Prova::TestiMostrati().empty());

        // The stale-results warning: every box but two.
        for (const char* box :
             {"txtUtTw1C", "txtDSTsaC", "txtUtGlic", "txtdsGlic", "txtTaiFc", "txtDistanza"}) {
            d("warning").SetVisible(false);
            d(box).SetText(d(box).Text() + "1");
            EXPECT_TRUE(d("warning").Visible()) << box;
        }
        for (const char* box : {"Text_RH_S_Ev", "txtDSTcond"}) {
            d("warning").SetVisible(false);
            d(box).SetText(d(box).Text() + "1");
            EXPECT_FALSE(d("warning").Visible()) << box;
        }
        d("warning").SetVisible(false);
        d("cboDirezione").SceltaUtente(3);
        EXPECT_TRUE(d("warning").Visible());

        // A label's click moves the focus into its box.
        d("lbldSGlic").Premi();
        EXPECT_EQ(d.ControlloAttivo(), &d("txtdsGlic"));
        d("lblDistanza").Premi();
        EXPECT_EQ(d.ControlloAttivo(), &d("txtDistanza"));
        Prova::TestiMostrati();
    });
}

// Every opening computes the air flow downflow and shows "Downflow" chosen,
// whatever direction the model opened before was given.
TEST_F(FinestraDettaglio, EveryOpeningShowsTheDownflowItComputes) {
    Richiesta(0, 0, "QXA", [&] {
        D()("Optionflusso", 1).Premi();
        EXPECT_EQ(StatoForm.DirezioneFlusso, "U");
    });
    Richiesta(0, 0, "QXA", [&] {
        EXPECT_EQ(StatoForm.DirezioneFlusso, "D");
        EXPECT_TRUE(D()("Optionflusso", 0).Value());
        EXPECT_FALSE(D()("Optionflusso", 1).Value());
        EXPECT_FALSE(D()("Optionflusso", 2).Value());
    }, 3);
}

TEST_F(FinestraDettaglio, OtherCommands) {
    Richiesta(0, 0, "QXA", [&] {
        auto& d = D();
        d("Optionflusso", 1).Premi();
        EXPECT_EQ(StatoForm.DirezioneFlusso, "U");
        d("Optionflusso", 2).Premi();
        EXPECT_EQ(StatoForm.DirezioneFlusso, "X");
        EXPECT_FALSE(d("txtaria").Visible());
        d("Cmdaria").Premi();
        EXPECT_TRUE(d("txtaria").Visible());
        EXPECT_TRUE(d("lblaria").Visible());

        // The configurator: a missing program is named as such, from the
        // command and from the family's icon alike.
        const std::string programma = Cartella::Programma() + "/Plinar.exe";
        for (const char* comando : {"cmdConfiguratore", "imgConfig"}) {
            d(comando).Premi();
            auto m = Prova::TestiMostrati();
            ASSERT_EQ(m.size(), 1u) << comando;
            EXPECT_EQ(m[0], Stringa(541) + "\n" + programma) << comando;
        }
        // One that is there but does not start (not a program) says so.
        {
            std::ofstream(programma) << "not a program";
            d("cmdConfiguratore").Premi();
            auto m = Prova::TestiMostrati();
            ASSERT_EQ(m.size(), 1u);
            EXPECT_EQ(m[0], Stringa(542) + "\n" + programma);
        }
        // One that starts gets the program's environment without the
        // program's settings (keys and passwords).
        {
            const std::string ambiente = Cartella::Programma() + "/ambiente-configuratore.txt";
            std::filesystem::remove(programma);
            std::ofstream(programma) << "#!/bin/sh\nenv > \"" << ambiente << ".tmp\"\n"
                                     << "mv \"" << ambiente << ".tmp\" \"" << ambiente << "\"\n";
            std::filesystem::permissions(programma, std::filesystem::perms::owner_all);
            setenv("VANTIX_DATABASE_KEY", "segreta", 1);
            setenv("PROVA_CONFIGURATORE", "visibile", 1);
            d("cmdConfiguratore").Premi();
            unsetenv("VANTIX_DATABASE_KEY");
            unsetenv("PROVA_CONFIGURATORE");
            EXPECT_TRUE(Prova::TestiMostrati().empty());
            std::string testo;
            for (int i = 0; i < 500 && testo.empty(); ++i) {
                std::ifstream f(ambiente);
                testo.assign(std::istreambuf_iterator<char>(f), {});
                if (testo.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            EXPECT_NE(testo.find("PROVA_CONFIGURATORE=visibile"), std::string::npos) << testo;
            EXPECT_EQ(testo.find("VANTIX_"), std::string::npos) << testo;
            EXPECT_EQ(testo.find("segreta"), std::string::npos) << testo;
            std::filesystem::remove(programma);
        }

        // The technical document: only inside its folder.
        EXPECT_FALSE(d("imgDoc_pdf").Visible());
        DatiMacchina.Dimensionale = "../vantix_data.db";
        d("imgDoc_pdf").Premi();
        auto m = Prova::TestiMostrati();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].rfind("File not found", 0), 0u) << m[0];
    });
}

// The family KQV keeps its seasonal-efficiency button; its model codes do not
// start with "K", so the model shows in the chiller grid, not the
// close-control one.
TEST_F(FinestraDettaglio, SeasonalEfficiencyButtonForKqvInCooling) {
    Richiesta(0, 2, "KQV", [&] {
        auto& d = D();
        EXPECT_EQ(d("lblModello").Caption(), "QKV 20 H");
        EXPECT_TRUE(d("CmdESEER").Visible());
        EXPECT_FALSE(d("Grid_CCAC").Visible());
        EXPECT_TRUE(d("grdDett").Visible());
        EXPECT_EQ(Cella(1, 0), Stringa(36));
        d("optModo", 1).Premi();
        EXPECT_FALSE(d("CmdESEER").Visible());
    });
}

// The first request of a close-control family after start-up: the run rates
// no model by name, so the detail window's mode option, selected for the
// first time, has no model to recompute and reports nothing.
TEST_F(FinestraDettaglio, FirstCloseControlRequestRecomputesNoModel) {
    struct Caso {
        int tipo;
        const char* famiglia;
    };
    for (const Caso c : {Caso{2, "CCA"}, Caso{3, "CCW"}, Caso{4, "CCR"}, Caso{2, "KADC"}}) {
        SCOPED_TRACE(c.famiglia);
        Ui::AzzeraModuli();
        Ui::Forms("frminput").Show();
        SelezioneCorrente.ModelloCorrente.clear();
        Scegli(c.tipo, 0, c.famiglia);
        ASSERT_FALSE(HasFatalFailure());
        Prova::TestiMostrati();
        P()("cmdCalcola").Premi();
        EXPECT_EQ(Prova::TestiMostrati(), std::vector<std::string>{});
        EXPECT_EQ(SelezioneCorrente.ModelloCorrente, "");
        // The mode handling itself still ran: the option is set on both
        // windows.
        EXPECT_TRUE(D()("optModo", 0).Value());
        EXPECT_TRUE(P()("optModo", 0).Value());
        EXPECT_EQ(SelezioneCorrente.ModoFunzionamento, "Raffreddamento");
    }
}

// A close-control request after a model of another family was shown in
// another mode: the run rates no model by name, and the detail window's mode
// option, selected again by the run, must not recompute the model the other
// family left behind (it would log rows of a model outside the request and
// show the warnings button of the results over them).
TEST_F(FinestraDettaglio, CloseControlRequestDoesNotRecomputeTheModelOfAnotherFamily) {
    struct Caso {
        int tipo;
        const char* famiglia;
        int modoTecnico;
    };
    for (const Caso c : {Caso{2, "CCA", 1}, Caso{3, "CCW", 1}, Caso{4, "CCR", 1}, Caso{2, "KADC", 1},
                         Caso{2, "CCA", 0}, Caso{4, "CCR", 0}}) {
        SCOPED_TRACE(c.famiglia + std::string(c.modoTecnico ? " technical" : " commercial"));
        Ui::AzzeraModuli();
        Ui::Forms("frminput").Show();
        AccessoTecnico.ModoTecnico = c.modoTecnico;
        // A heat pump opened and shown in heating.
        Richiesta(0, 2, "QXAH", [&] {
            D()("optModo", 1).Premi();
            D()("cmdFine").Premi();
        });
        Ui::Forms("frmDettaglio")("cmdPreced").Premi();
        ASSERT_EQ(SelezioneCorrente.ModoFunzionamento, "Riscaldamento");
        const std::string lasciato = SelezioneCorrente.ModelloCorrente;
        ASSERT_FALSE(lasciato.empty());

        Scegli(c.tipo, 0, c.famiglia);
        ASSERT_FALSE(HasFatalFailure());
        Prova::TestiMostrati();
        P()("cmdCalcola").Premi();
        EXPECT_EQ(Prova::TestiMostrati(), std::vector<std::string>{});
        EXPECT_TRUE(D()("optModo", 0).Value());
        EXPECT_EQ(SelezioneCorrente.ModoFunzionamento, "Raffreddamento");
        for (const auto& r : Prova::Log())
            ADD_FAILURE() << r.funzione << " " << r.codice << " " << r.descrizione;
        EXPECT_FALSE(Mod_main::VisualizzaButErrori(lasciato));
        EXPECT_FALSE(Ui::Forms("frmDettaglio")("cmdVisErrori").Visible());
    }
    AccessoTecnico.ModoTecnico = 0;
}

// The close-control types show the condition boxes their recompute reads:
// the room air and its humidity on the user side, then the outdoor air (or
// the fixed condensing temperature of the units without condenser), the
// condenser water or the chilled water of the coil; boxes they do not read
// stay hidden.
TEST_F(FinestraDettaglio, CloseControlTypesShowTheBoxesTheirRecomputeReads) {
    struct Caso {
        int tipo, versione;
        const char* famiglia;
        std::vector<const char*> mostrate, nascoste;
    };
    const Caso casi[] = {
        {2,
         0,
         "CCA",
         {"txtUtTsaC", "txtUtUrC", "txtDSTsaC"},
         {"txtUtTw1C", "txtDSTcond", "txtDsTw1C", "frmGlic"}},
        {2, 3, "CCA", {"txtUtTsaC", "txtUtUrC", "txtDSTcond"}, {"txtUtTw1C", "txtDSTsaC", "frmGlic"}},
        {2, 0, "KADC", {"txtUtTsaC", "txtUtUrC", "txtDSTsaC"}, {"txtUtTw1C", "txtDsTw1C", "frmGlic"}},
        {3,
         0,
         "CCW",
         {"txtUtTsaC", "txtUtUrC", "txtDsTw1C", "txtDsTw2C", "txtdsGlic"},
         {"txtUtTw1C", "txtDSTsaC", "txtUtGlic"}},
        {4,
         0,
         "CCR",
         {"txtUtTsaC", "txtUtUrC", "txtUtTw1C", "txtUtTw2C", "txtUtGlic"},
         {"txtDsTw1C", "txtdsGlic", "txtDSTsaC"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.famiglia) + " version " + std::to_string(c.versione));
        Richiesta(c.tipo, c.versione, c.famiglia, [&] {
            auto& d = D();
            for (const char* nome : c.mostrate) EXPECT_TRUE(d(nome).Visible()) << nome;
            for (const char* nome : c.nascoste) EXPECT_FALSE(d(nome).Visible()) << nome;
            d("cmdFine").Premi();
        });
        Ui::Forms("frmDettaglio")("cmdPreced").Premi();
    }
}

// A close-control model whose rating fails (KADC0025 with 28 degC room air
// at 50 %: outside the unit's limits) shows its failure as every model does:
// no workbook run and no workbook figures, the catalogue rows in commercial
// mode, the warnings button in technical mode; "Anteprima" says the model
// cannot run at these conditions and writes no sheet. Conditions that rate
// bring the workbook's figures back.
TEST_F(FinestraDettaglio, ACloseControlModelWhoseRatingFailsShowsItsFailure) {
    auto& motore = Prova::MotoreFintoKADC();
    std::vector<std::string> aperti;
    Mod_main::ImpostaApritore([&](const std::string& p) {
        aperti.push_back(p);
        return 33;
    });
    for (const int tecnico : {0, 1}) {
        SCOPED_TRACE(tecnico);
        AccessoTecnico.ModoTecnico = tecnico;
        Richiesta(2, 0, "KADC", [&] {
            auto& d = D();
            ASSERT_TRUE(d("Grid_CCAC").Visible());
            EXPECT_EQ(d("Grid_CCAC").TextMatrix(1, 2), "v3");
            EXPECT_EQ(StatoForm.FlagModelloFallito, 0);
            d("txtUtTsaC").SetText("28");
            d("txtUtUrC").SetText("50");
            motore.Eventi.clear();
            d("cmdRicalcola").Premi();
            Prova::TestiMostrati();
            EXPECT_EQ(StatoForm.FlagModelloFallito, -1);
            EXPECT_TRUE(motore.Eventi.empty());
            EXPECT_FALSE(d("Grid_CCAC").Visible());
            EXPECT_TRUE(d("grdDett").Visible());
            EXPECT_EQ(RisultatiFoglioCCAC.ValoriCCAC(1), "");
            EXPECT_EQ(StatoForm.FlagAnteprima, -1);
            EXPECT_EQ(d("cmdVisErrori").Visible(), tecnico == 1);
            if (tecnico == 0) {
                // The catalogue rows: the rated rows without a value.
                EXPECT_EQ(Cella(0, 2), "KADC0025");
                EXPECT_EQ(Cella(1, 0), Stringa(36));
                EXPECT_EQ(Cella(1, 2), "");
            }
            d("CmdAnteprima").Premi();
            EXPECT_EQ(Prova::TestiMostrati(), std::vector<std::string>{Stringa(100)});
            EXPECT_TRUE(aperti.empty());
            // The remote-condenser viewer has no figures either.
            Mod_main::CaricaGridCondensatore();
            EXPECT_EQ(Ui::Forms("frmcondensatore")("Grid_std").Rows(), 1);

            d("txtUtTsaC").SetText("24");
            d("cmdRicalcola").Premi();
            EXPECT_EQ(StatoForm.FlagModelloFallito, 0);
            EXPECT_TRUE(d("Grid_CCAC").Visible());
            EXPECT_EQ(d("Grid_CCAC").TextMatrix(1, 2), "v3");
            d("cmdFine").Premi();
        });
        Ui::Forms("frmDettaglio")("cmdPreced").Premi();
    }
    Mod_main::ImpostaApritore(nullptr);
    MotoreFoglio::Imposta(nullptr);
}

}  // namespace

namespace {

// A chilled-water outlet no colder than the room air cannot be reached by the
// coil: "Ricalcola" names that cause (never a run-time error) and shows the
// failure; an outlet below the air, with air too dry to wet the coil, rates.
TEST_F(FinestraDettaglio, AChilledWaterOutletTheCoilCannotReachNamesItsCause) {
    Richiesta(4, 0, "CCR", [&] {
        auto& d = D();
        ASSERT_EQ(SelezioneCorrente.ModelloCorrente, "CCR 25");
        d("txtUtTsaC").SetText("18");
        d("txtUtUrC").SetText("32");
        d("txtUtTw2C").SetText("14");
        d("txtUtTw1C").SetText("21.5");
        Mod_main::SvuotaErrori();
        d("cmdRicalcola").Premi();
        EXPECT_EQ(StatoForm.FlagModelloFallito, -1);
        const auto log = Prova::Log();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].descrizione, Stringa(900) + "-" + Stringa(904));
        EXPECT_EQ(Cella(1, 2), "");

        d("txtUtTw1C").SetText("17.5");
        Mod_main::SvuotaErrori();
        d("cmdRicalcola").Premi();
        EXPECT_EQ(StatoForm.FlagModelloFallito, 0);
        EXPECT_TRUE(Prova::Log().empty());
        EXPECT_NE(Cella(1, 2), "");
        d("cmdFine").Premi();
    });
}

}  // namespace
