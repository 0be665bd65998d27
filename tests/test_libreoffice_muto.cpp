// LibreOffice that starts and never answers, met by the user's click on the
// model of the windows: "Calcola il modello selezionato" on a close-control
// model of the results, whose detail window runs the workbook twice (the
// model chosen in its list, then its recompute as it is activated). Every
// instance the click starts is stopped as it starts (a listener of the
// click's system calls stops each child of the click as the child runs its
// program: it never runs a line of LibreOffice), and the engine's bound is
// shortened to a few seconds. The click waits the bound once, starting one
// instance, and says it in the run's language once, with the hourglass
// pointer while it waits and the default one after; the instance is ended
// and nothing of it is left; the user's next click starts LibreOffice again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "common/DatiLingua.h"
#include "common/ElencoFamiglie.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoForm.h"
#include "common/avanzi.h"
#include "common/causa.h"
#include "common/controlli.h"
#include "common/messaggi.h"
#include "common/sessione.h"
#include "common/windows_interface.h"
#include "data/error_log.h"
#include "selection/selezione.h"
#include "shell/shell.h"
#include "spreadsheet/motore_foglio.h"
#include "tests/filtro_support.h"
#include "tests/proc_support.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;

// Runs the test's steps while the detail window is shown modally, as the
// results window shows it.
struct Modale : Ui::GestoreFinestre {
    std::function<void()> passo;
    void EseguiModale(Ui::Modulo& m) override {
        if (m.Nome() != "frmDettaglio1" || !passo) return;
        auto p = std::move(passo);
        passo = nullptr;
        p();
    }
};

// Runs `clic` on a thread of its own, each child of which is stopped as it
// runs its program (a listener answers its execve: the child is sent
// SIGSTOP, then the call goes on, and the child stops before it runs a line
// of it). How many children were stopped; -1 where this machine lets no
// process listen to its own system calls.
int ConIstanzeFerme(const std::function<void()>& clic) {
    std::atomic<int> fermate{0};
    const bool filtrato = Prova::ConRifiuti(
        __NR_execve,
        [&](const seccomp_notif& c) {
            std::error_code ec;
            // A call of another process: a child of the click.
            if (!fs::exists("/proc/self/task/" + std::to_string(c.pid), ec) &&
                kill(static_cast<pid_t>(c.pid), SIGSTOP) == 0)
                ++fermate;
            return 0;
        },
        clic);
    return filtrato ? fermate.load() : -1;
}

class LibreOfficeMuto : public ::testing::Test {
  protected:
    LibreOfficeMuto() {
        setenv("XDG_CONFIG_HOME", cartella_.Path().c_str(), 1);
        Ui::AzzeraModuli();
        Ui::ImpostaGestore(&modale_);
        Ui::Forms("frminput").Show();
        Prova::TestiMostrati();
    }
    ~LibreOfficeMuto() override {
        MotoreFoglio::Termina();
        Ui::ImpostaGestore(nullptr);
        Ui::AzzeraModuli();
    }
    Ui::Modulo& P() { return Ui::Forms("frminput"); }
    Ui::Modulo& D() { return Ui::Forms("frmDettaglio1"); }
    // The air-cooled close-control family KADC chosen and rated on the main
    // window as a user does, and the first model of its results clicked.
    void Richiesta() {
        P()("optTipoMac", 2).Premi();
        P()("optTipoVer", 0).Premi();
        auto& lista = P()("lstFam");
        for (int i = 0; i < lista.ListCount(); ++i)
            if (ElencoFamiglie.IdFamiglie(i + 1) == "KADC") lista.SceltaUtente(i);
        ASSERT_EQ(SelezioneCorrente.IdFamiglia, "KADC");
        P()("cmdCalcola").Premi();
        auto& g = Ui::Forms("frmDettaglio")("grdResult");
        g.SetRow(2);
        g.SetCol(0);
        frmDettaglio::grdResult_Click();
    }
    // "Calcola il modello selezionato": the rows of the detail window's
    // workbook grid while it shows, after `passo` ran there.
    int Calcola(const std::function<void()>& passo = {}) {
        int righe = -1;
        modale_.passo = [&] {
            righe = D()("Grid_CCAC").Rows();
            if (passo) passo();
        };
        Ui::Forms("frmDettaglio")("cmdCalcola").Premi();
        return righe;
    }
    // The engine's bound, a few seconds; while the engine waits, the pointer
    // and the pipes the session folder lists are kept.
    void Osserva() {
        MotoreFoglio::Motore& motore = MotoreFoglio::Corrente();
        motore.Limite = std::chrono::seconds(3);
        motore.Attesa = [this] {
            puntatori_.insert(Ui::Finestre().MousePointer());
            std::ifstream prese(Sessione::Fatta() / "prese");
            for (std::string r; std::getline(prese, r);) pipe_.insert(r);
        };
    }
    // Nothing left of the instances: no process, no pipe they listened on.
    void NienteLasciato() {
        EXPECT_EQ(Prova::Figli(), std::vector<pid_t>{});
        EXPECT_FALSE(pipe_.empty());
        for (const std::string& p : pipe_) EXPECT_FALSE(fs::exists(fs::symlink_status(p))) << p << " left";
    }
    std::set<int> puntatori_;
    std::set<std::string> pipe_;
    Prova::CartellaTemporanea cartella_;
    Modale modale_;
};

TEST_F(LibreOfficeMuto, OneClickWaitsTheBoundOnceSaysItOnceAndLeavesNothing) {
    for (const char* lingua : {"ITALIANO", "INGLESE"}) {
        SCOPED_TRACE(lingua);
        DatiLingua.LinguaColonna = lingua;
        mic1::CaricaStringhe();
        Richiesta();
        ASSERT_FALSE(HasFatalFailure());
        Prova::TestiMostrati();
        Osserva();
        int righe = -1;
        const int fermate = ConIstanzeFerme([&] { righe = Calcola(); });
        if (fermate < 0)
            GTEST_SKIP() << "this machine lets no process listen to its own system calls (seccomp)";
        // One instance started, one box in the run's words, no figures.
        EXPECT_EQ(fermate, 1);
        EXPECT_EQ(Prova::TestiMostrati(),
                  std::vector<std::string>{"Error 429: " + Causa::Frase(Messaggi::NonRisponde, {}, "")});
        EXPECT_EQ(righe, 1);
        EXPECT_EQ(StatoForm.FlagAnteprima, -1);
        // LibreOffice's own account, in the error log once.
        int registrati = 0;
        for (const auto& r : Prova::Log())
            registrati += r.descrizione.find("did not answer") != std::string::npos;
        EXPECT_EQ(registrati, 1);
        Mod_main::SvuotaErrori();
        // The hourglass while it waited, the default pointer after.
        EXPECT_EQ(puntatori_, std::set<int>{Ui::vbHourglass});
        EXPECT_EQ(Ui::Finestre().MousePointer(), Ui::vbDefault);
        NienteLasciato();
        // The user's next click: LibreOffice started again, and answering.
        MotoreFoglio::Corrente().Limite = std::chrono::seconds(90);
        EXPECT_EQ(Calcola(), 47);
        EXPECT_EQ(Prova::TestiMostrati(), std::vector<std::string>{});
        MotoreFoglio::Termina();
        Ui::Forms("frmDettaglio")("cmdPreced").Premi();
        puntatori_.clear();
        pipe_.clear();
    }
}

// The data sheet's button of the detail window, whose run starts
// LibreOffice again (its instance ended since the window's own run) and
// finds it stopped: the hourglass while it waits, one box in the run's
// words, the default pointer after, no data sheet, nothing left.
TEST_F(LibreOfficeMuto, TheDataSheetWaitsWithTheHourglassAndSaysItOnce) {
    Richiesta();
    ASSERT_FALSE(HasFatalFailure());
    int fermate = -1;
    const int righe = Calcola([&] {
        for (const pid_t pid : Prova::Figli()) kill(pid, SIGKILL);
        Prova::TestiMostrati();
        Osserva();
        fermate = ConIstanzeFerme([&] { D()("CmdAnteprima").Premi(); });
    });
    ASSERT_EQ(righe, 47);
    if (fermate < 0) GTEST_SKIP() << "this machine lets no process listen to its own system calls (seccomp)";
    EXPECT_EQ(fermate, 1);
    EXPECT_EQ(Prova::TestiMostrati(),
              std::vector<std::string>{"Error 429: " + Causa::Frase(Messaggi::NonRisponde, {}, "")});
    EXPECT_EQ(StatoForm.FlagAnteprima, -1);
    EXPECT_EQ(puntatori_, std::set<int>{Ui::vbHourglass});
    EXPECT_EQ(Ui::Finestre().MousePointer(), Ui::vbDefault);
    NienteLasciato();
}

}  // namespace
