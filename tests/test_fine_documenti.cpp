// An end asked (SIGTERM) while a document is being made: the workbook export
// stops before its next model, the print run before its next mode, the
// report between two of its stages, the workbook's writing before its file
// is put into place, and a large workbook's end is not held until the
// library has written it; nothing is left in Report/, nothing goes to the
// desktop's opener, no message is shown; the opener's wait ends with the
// end, and no opener's program runs once the end is asked, even the moment
// the workbook is put into place. The program's end stands in as a recorder
// that comes back (as it does where no end is given, or one is already under
// way), so the work itself must give up. Each case runs in a process of its own, where the
// signal handlers are installed (once for a process) and the signal is
// raised at the first turn the windows get: inside the first rating, or at
// the report's first progress.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/StatoStampa.h"
#include "common/processi.h"
#include "common/segnali.h"
#include "common/sessione.h"
#include "common/windows_interface.h"
#include "print/frmDatiStampa.h"
#include "print/stampa.h"
#include "selection/selezione.h"
#include "spreadsheet/esportazione.h"
#include "tests/avanzi_support.h"
#include "tests/esportazione_support.h"
#include "tests/report_support.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The recording windows, SIGTERM raised at their first turn (a rating lets
// the windows repaint once per refrigerant load; the report at each stage).
class FinestreSegnalate : public Ui::FinestreRegistrate {
  public:
    void DoEvents() override {
        FinestreRegistrate::DoEvents();
        if (EventiProcessati == 1) ::raise(SIGTERM);
    }
};

// What the stand-in for the program's end saw: how many times it ran, and
// what the case asked it to note each time.
int g_fini = 0;
std::function<void()> g_allaFine;
void Fine() {
    ++g_fini;
    if (g_allaFine) g_allaFine();
}

class FineDocumenti : public ::testing::Test {
  protected:
    FineDocumenti() {
        Sonda::CaricaTestiItaliani();
        ProvaEsportazione::RegistraAperture();
    }
    // Runs `corpo` in a child process with the signals caught and the end
    // recorded; its expectations are reported there and fail the test here.
    void NelFiglio(const std::function<void(FinestreSegnalate&)>& corpo) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            Segnali::Installa(60s, nullptr);
            Segnali::ImpostaInterruzione(Fine);
            FinestreSegnalate finestre;
            Ui::ImpostaFinestre(&finestre);
            corpo(finestre);
            Sessione::Rimuovi();
            std::fflush(nullptr);
            ::_exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int stato = 0;
        ASSERT_EQ(::waitpid(pid, &stato, 0), pid);
        ASSERT_TRUE(WIFEXITED(stato)) << "a signal ended the child";
        EXPECT_EQ(WEXITSTATUS(stato), 0) << "see the child's failures above";
    }
    // What Report/ holds: finished and partial documents alike.
    std::vector<std::string> Report() const {
        std::vector<std::string> nomi;
        if (fs::exists(cartella_.Path() / "Report"))
            for (const auto& e : fs::directory_iterator(cartella_.Path() / "Report"))
                nomi.push_back(e.path().filename().string());
        return nomi;
    }
    static std::vector<std::string> Messaggi(FinestreSegnalate& f) {
        std::vector<std::string> out;
        for (const auto& e : f.TakeEvents())
            if (e.IsMessage) out.push_back(e.Msg.Testo);
        return out;
    }
    Prova::CartellaTemporanea cartella_;
};

// Whether the partial file in `cartella` (its hidden name) is a whole zip:
// its last bytes the zip's end record, which a zip writer writes last.
bool ZipIntero(const fs::path& cartella) {
    for (const auto& e : fs::directory_iterator(cartella)) {
        if (e.path().filename().string().front() != '.') continue;
        std::ifstream f(e.path(), std::ios::binary);
        char firma[4] = {};
        if (f.seekg(-22, std::ios::end) && f.read(firma, sizeof firma))
            return std::string_view(firma, 4) == "PK\x05\x06";
    }
    return false;
}

// Waits (a minute at most) until a folder watched through `avvisi`
// (inotify) shows a name that is not hidden: a document put into place,
// renamed or linked from its hidden partial file.
bool NomeVisibile(int avvisi) {
    bool visto = false;
    for (pollfd p{avvisi, POLLIN, 0}; !visto && ::poll(&p, 1, 60000) == 1;)
        Prova::Avvisi(avvisi, [&visto](const inotify_event&, const std::string& nome) {
            visto = visto || (!nome.empty() && nome[0] != '.');
        });
    return visto;
}

// The rows of a table, model by model, through the run's connection.
std::vector<std::string> ModelliScritti(Db::Database& db, const char* tabella) {
    std::vector<std::string> modelli;
    for (auto rs = db.OpenRecordset("SELECT DISTINCT Macchina FROM " + std::string(tabella) + " ORDER BY rowid");
         !rs.Fine(); rs.MoveNext())
        modelli.push_back(rs.Field("Macchina").AsText());
    return modelli;
}

}  // namespace

// "&Excel": the signal comes while the first model is rated; the run stops
// before the second, gives its rows up, writes and opens no workbook.
TEST_F(FineDocumenti, TheExportStopsBeforeItsNextModel) {
    ProvaEsportazione::Scegli({"", {"AW", "QXA", -1, 0, 0, {0, 1}}, 2, {"QXA 35 H", "QXA 50 H"}});
    NelFiglio([this](FinestreSegnalate& finestre) {
        std::vector<std::string> rated;
        g_allaFine = [&rated] {
            if (Db::Database* db = Esportazione::ConnessioneCorsa()) rated = ModelliScritti(*db, "T_OUTPUT_0");
        };
        auto& b = Ui::Forms("frmDettaglio")("cmdExcel");
        b.SetVisible(true);
        b.SetEnabled(true);
        b.Click = frmDettaglio::cmdExcel_Click;
        b.Premi();
        EXPECT_EQ(g_fini, 1);
        EXPECT_EQ(rated, std::vector<std::string>{"QXA 35 H"});
        EXPECT_EQ(Messaggi(finestre), std::vector<std::string>{});
        EXPECT_EQ(ProvaEsportazione::Aperti(), std::vector<std::string>{});
        EXPECT_EQ(Report(), std::vector<std::string>{});
        EXPECT_TRUE(b.Enabled());
        EXPECT_EQ(StatoStampa.EsportazioneInCorso, 0);
    });
    EXPECT_EQ(Report(), std::vector<std::string>{});
}

// The workbook's sheets read, then the end asked: no file is written, not
// even a partial one; nothing goes to the opener.
TEST_F(FineDocumenti, TheWorkbookIsNotWrittenOnceTheEndIsAsked) {
    ProvaEsportazione::Scegli({"", {"AW", "QXA", 0, 0, 0, {0}}, 0, {"QXA 50", "QXA 150"}});
    {
        Esportazione::InCorso inCorso;
        Mod_main::EsportaExcel();
    }
    for (const auto& f : ProvaEsportazione::Cartelle(cartella_.Path())) fs::remove(f);
    ProvaEsportazione::Aperti().clear();
    NelFiglio([this](FinestreSegnalate&) {
        const auto fogli = Esportazione::Fogli();
        ASSERT_EQ(fogli.size(), 1u);
        ::raise(SIGTERM);
        const fs::path file = cartella_.Path() / "Report" / "QXA-fine.xlsx";
        EXPECT_THROW(Esportazione::ScriviCartella(fogli, file.string()), Segnali::Interrotto);
        EXPECT_THROW(Mod_main::StampaExcel(), Segnali::Interrotto);
        EXPECT_EQ(g_fini, 2);
        EXPECT_EQ(Report(), std::vector<std::string>{});
        EXPECT_EQ(ProvaEsportazione::Aperti(), std::vector<std::string>{});
    });
}

// A workbook being written, the end asked once the library has begun to
// write its file: a large one (six sheets of 2000 models), written on a
// thread of its own, lets the end run at once, while the library still
// writes the file (its partial file not whole yet as the end runs); a small
// one (six sheets of 80 models, 480 model columns), written on the
// program's thread, is given up once written (whole as the end runs),
// before it is put into place. Neither leaves its partial file.
TEST_F(FineDocumenti, AnEndWhileTheWorkbookIsWrittenLeavesNoWorkbook) {
    const struct {
        const char* nome;
        int modelli, righe;
        bool interaAllaFine;  // the partial file whole as the end runs
    } casi[] = {{"large", 2000, 60, false}, {"small", 80, 600, true}};
    const fs::path report = cartella_.Path() / "Report";
    fs::create_directories(report);
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        std::vector<Esportazione::Foglio> fogli(6);
        for (int k = 0; k < 6; ++k) {
            auto& f = fogli[static_cast<size_t>(k)];
            f.nome = "Modo " + std::to_string(k);
            f.modo = k;
            for (int m = 0; m < c.modelli; ++m) f.modelli.push_back("QXS " + std::to_string(m));
            f.falliti.assign(f.modelli.size(), false);
            for (int r = 0; r < c.righe; ++r)
                f.righe.push_back({4, "Riga " + std::to_string(r), "kW",
                                   std::vector<std::optional<std::string>>(f.modelli.size(), "12.5")});
        }
        NelFiglio([this, &fogli, &report, &c](FinestreSegnalate&) {
            std::optional<bool> intera;
            g_allaFine = [&intera, &report] { intera = ZipIntero(report); };
            std::thread([report] {
                // The library has begun to write the file.
                auto scritto = [&report] {
                    std::error_code ec;
                    for (const auto& e : fs::directory_iterator(report))
                        if (fs::file_size(e.path(), ec) > 0 && !ec) return true;
                    return false;
                };
                while (!scritto()) std::this_thread::sleep_for(200us);
                ::kill(::getpid(), SIGTERM);
            }).detach();
            EXPECT_THROW(Esportazione::ScriviCartella(fogli, (report / "QXS.xlsx").string()),
                         Segnali::Interrotto);
            EXPECT_EQ(g_fini, 1);
            EXPECT_EQ(intera, c.interaAllaFine);
            EXPECT_EQ(Report(), std::vector<std::string>{});
        });
    }
}

// "Stampa" on the detail window of a unit with five modes: the signal comes
// while the first mode is rated; the run stops before the second mode's
// table is written and the print-data dialog is not shown.
TEST_F(FineDocumenti, ThePrintRunStopsBeforeItsNextMode) {
    ProvaTabelle::Scegli({"PA", "QYA", 0, 0, -1, {0, 1, 3, 4, 5}});
    SelezioneCorrente.ModoFunzionamento = "Raffreddamento";
    auto& d = Ui::Forms("frmDettaglio1");
    d("lblModello").SetCaption("QYA 50");
    for (auto [c, t] : {std::pair{"txtUtTw1C", "13"}, {"txtUtTw2C", "8"}, {"txtDSTsaC", "30"}, {"txtUtGlic", "0"},
                        {"txtdsGlic", "0"}})
        d(c).SetText(t);
    {
        auto db = Connessioni::ApriStampa();
        for (int m : {0, 1, 3, 4, 5})
            db.Execute("INSERT INTO T_OUTPUT_" + std::to_string(m) +
                       " (Descrizione, Indice, Gruppo) VALUES ('vecchia', 1, 0)");
    }
    NelFiglio([](FinestreSegnalate& finestre) {
        frmDettaglio1::cmdStampa_Click();
        EXPECT_EQ(g_fini, 1);
        auto db = Connessioni::ApriStampa();
        auto vecchie = [&db](int m) {
            return db.OpenRecordset("SELECT 1 FROM T_OUTPUT_" + std::to_string(m) + " WHERE Descrizione = 'vecchia'")
                .RecordCount();
        };
        EXPECT_EQ(vecchie(0), 0u) << "the first mode is written";
        for (int m : {1, 3, 4, 5}) EXPECT_EQ(vecchie(m), 1u) << "mode " << m << " is not rated";
        EXPECT_FALSE(Ui::Forms("frmDatiStampa").Caricato());
        EXPECT_EQ(Messaggi(finestre), std::vector<std::string>{});
        EXPECT_TRUE(Ui::Forms("frmDettaglio1")("cmdStampa").Enabled());
        EXPECT_EQ(StatoStampa.StampaInCorso, 0);
    });
}

// The print-data dialog's "Stampa": the signal comes at the report's first
// progress; the report stops at the end of that stage, writes no file and
// opens nothing; the dialog is as it was, without a message.
TEST_F(FineDocumenti, TheReportStopsBetweenItsStages) {
    DatiLingua.LinguaColonna = "ITALIANO";
    mic1::CaricaStringhe();
    Stampa::Fallimenti::Azzera(StatoStampa.FallitiStampa);
    ProvaReport::FornitoreDaSorgenti();
    ProvaReport::Tabella(0, ProvaReport::Raffreddamento());
    ProvaReport::Tabella(2, ProvaReport::Freecool());
    const ProvaReport::Scenario s;
    s.Applica();
    auto& dlg = Ui::Carica("frmDatiStampa");
    s.Applica();
    NelFiglio([this, &dlg](FinestreSegnalate& finestre) {
        frmDatiStampa::cmdStampa_Click();
        EXPECT_EQ(g_fini, 1);
        EXPECT_EQ(Report(), std::vector<std::string>{});
        EXPECT_EQ(ProvaEsportazione::Aperti(), std::vector<std::string>{});
        EXPECT_EQ(Messaggi(finestre), std::vector<std::string>{});
        EXPECT_TRUE(dlg("cmdStampa").Enabled());
        EXPECT_FALSE(dlg("pgbWait").Visible());
    });
}

// A document already whole stays where it is, and once the end is asked
// nothing more goes to the desktop; the opener's wait ends with the end, and
// no opener that gives way to the end starts after it.
TEST_F(FineDocumenti, NothingMoreGoesToTheDesktopAndItsWaitEnds) {
    const fs::path documento = cartella_.Path() / "Report" / "Intero.xlsx";
    fs::create_directories(documento.parent_path());
    std::ofstream(documento) << "x";
    const fs::path avviato = cartella_.Path() / "avviato";
    NelFiglio([&documento, &avviato](FinestreSegnalate&) {
        // The opener notes its pid once it runs its program, then waits 20
        // seconds: the end is asked only once it runs, however long its start
        // takes on a loaded machine, and the wait must end long before the
        // opener does.
        auto apri = [&avviato] {
            return Processi::AvviaEAttendi("sh", {"-c", "echo $$ > \"$0.tmp\"; mv \"$0.tmp\" \"$0\"; exec sleep 20",
                                                  avviato.string()},
                                           30000ms, Processi::AmbienteFigli(), Processi::AllaFine::Cede);
        };
        std::thread([&avviato] {
            while (!fs::exists(avviato)) std::this_thread::sleep_for(1ms);
            ::kill(::getpid(), SIGTERM);
        }).detach();
        EXPECT_EQ(apri().stato, Processi::Esito::InCorso);
        pid_t opener = 0;
        std::ifstream(avviato) >> opener;
        ASSERT_GT(opener, 0);
        EXPECT_EQ(std::string("Z-").find(Prova::DiProc(opener).stato), std::string::npos)
            << "the wait outlasted the end: the opener has ended";
        if (opener > 0) ::kill(opener, SIGKILL);
        EXPECT_THROW(Mod_main::ApriDocumento(documento.string(), ""), Segnali::Interrotto);
        EXPECT_EQ(ProvaEsportazione::Aperti(), std::vector<std::string>{});
        EXPECT_TRUE(fs::exists(documento));
        EXPECT_EQ(apri().stato, Processi::Esito::Rinunciato);
    });
}

// "&Excel" puts its workbook into place and hands it to the desktop's opener;
// SIGTERM comes the moment the workbook's final name appears (sent by the
// test as soon as it sees the name), many times over: the opener's program
// (one that records what it is given, started as the desktop's is, giving
// way to the end) never runs, whether the signal comes before the workbook
// is handed over or while the opener is being started (the stand-in for the
// desktop's opener lets the signal arrive before it starts the program); the
// workbook stays in place, unopened.
TEST_F(FineDocumenti, NoOpenerRunsOnceTheEndIsAskedAsTheWorkbookIsPutIntoPlace) {
    ProvaEsportazione::Scegli({"", {"AW", "QXA", 0, 0, 0, {0}}, 0, {"QXA 50", "QXA 150"}});
    {
        Esportazione::InCorso inCorso;
        Mod_main::EsportaExcel();
    }
    for (const auto& f : ProvaEsportazione::Cartelle(cartella_.Path())) fs::remove(f);
    const fs::path report = cartella_.Path() / "Report", apritore = cartella_.Path() / "apritore",
                   registro = cartella_.Path() / "aperti";
    std::ofstream(apritore) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$2\"\n";
    fs::permissions(apritore, fs::perms::owner_all);
    for (int volta = 1; volta <= 20 && !HasFailure(); ++volta) {
        const int avvisi = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(avvisi, 0);
        ASSERT_GE(::inotify_add_watch(avvisi, report.c_str(), IN_MOVED_TO | IN_CREATE), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            Segnali::Installa(60s, nullptr);
            Segnali::ImpostaInterruzione(Fine);
            Mod_main::ImpostaApritore([&apritore, &registro](const std::string& p) {
                for (auto limite = std::chrono::steady_clock::now() + 60s;
                     !Segnali::Chiesta() && std::chrono::steady_clock::now() < limite;)
                    std::this_thread::sleep_for(100us);
                const auto e = Processi::AvviaEAttendi(apritore.string(), {p, registro.string()}, 1000ms,
                                                       Processi::AmbienteFigli(), Processi::AllaFine::Cede);
                return e.stato == Processi::Esito::Uscito && e.codice == 0 ? 42 : 31;
            });
            // 0: the export gave up on the end (the program's end came back).
            int codice = 0;
            try {
                Mod_main::StampaExcel();
                codice = 1;
            } catch (const Segnali::Interrotto&) {
            } catch (...) {
                codice = 2;
            }
            Sessione::Rimuovi();
            ::_exit(codice);
        }
        ASSERT_GT(pid, 0);
        const bool visto = NomeVisibile(avvisi);
        ::kill(pid, SIGTERM);
        ::close(avvisi);
        int stato = 0;
        ASSERT_EQ(::waitpid(pid, &stato, 0), pid);
        ASSERT_TRUE(visto) << "no workbook was put into place";
        ASSERT_TRUE(WIFEXITED(stato)) << "a signal ended the child";
        EXPECT_EQ(WEXITSTATUS(stato), 0) << "1: the export went on after the end, 2: it failed";
        EXPECT_FALSE(fs::exists(registro)) << "the opener ran at try " << volta;
        const auto posati = Report();
        EXPECT_EQ(posati.size(), 1u);
        for (const auto& n : posati) fs::remove(report / n);
    }
}
