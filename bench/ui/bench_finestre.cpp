// The windows at a maker's catalogue size, through the Qt binding of the
// program (offscreen): "Calcola" on the main window in commercial and in
// technical mode, the detail window's opening from the results, the workbook
// export (and the same where every part of the workbook goes through the
// workbook library's own temporary files, as where its calls do not reach
// the program's, so that the workbook is read back before it is put into
// place), a family whose every model fails, and the same ratings through the
// engine alone (the yardstick the window figures are compared with); and
// "Stampa" on the detail window up to the print-data dialog shown, for the
// multi-purpose sample model in its five modes. And the close-control units
// of a workbook family (KADC, under the brand whose start-up offers the
// air-cooled close-control units), LibreOffice computing their workbooks:
// the first detail window of a session, the family having been chosen 2
// seconds before; a recompute of the detail window; the first sound window
// of a session; a recompute of the sound window.
//
// The families are made when the benchmark starts, in a private copy of the
// program folder (tests/famiglie_catalogo.h): families of 200 and 2000
// models, and their twins whose every model fails. Each figure is the time from
// the click to the window shown (the event loop of the shown window running),
// measured by hand; the windows are closed outside it. The time reported is
// the processor time of the program's thread (what the work costs, whatever
// else the machine runs); the counter "parete_ms" gives the elapsed time of
// the same span, which also holds the waits for the disk. Where the wait for
// LibreOffice's start is what is measured (the first detail and the first
// sound window of a session), the elapsed time is the figure and the counter
// "cpu_ms" gives the processor time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/AccessoTecnico.h"
#include "common/ElencoFamiglie.h"
#include "common/ElencoModelli.h"
#include "common/SelezioneCorrente.h"
#include "common/controlli.h"
#include "common/program_folder.h"
#include "common/settings.h"
#include "data/connessioni.h"
#include "data/db.h"
#include "data/error_log.h"
#include "selection/selezione.h"
#include "shell/shell.h"
#include "shell/ui/legame_qt.h"
#include "shell/ui/programma.h"
#include "solvers/casi_calcolo.h"
#include "spreadsheet/esportazione.h"
#include "spreadsheet/motore_foglio.h"
#include "tests/famiglie_catalogo.h"
#include "tests/ui/ui_support.h"

namespace {

namespace fs = std::filesystem;
using Orologio = std::chrono::steady_clock;

// A moment on both clocks: elapsed time and the processor time of the thread.
struct Istante {
    Orologio::time_point parete;
    double cpu = 0;
    static Istante Ora() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return {Orologio::now(), double(t.tv_sec) + double(t.tv_nsec) * 1e-9};
    }
};

// The span from `a` to `b` as the iteration's time (processor time), its
// elapsed time added to the counter "parete_ms".
void Registra(benchmark::State& state, const Istante& a, const Istante& b) {
    state.SetIterationTime(b.cpu - a.cpu);
    state.counters["parete_ms"] = benchmark::Counter(
        state.counters["parete_ms"].value + std::chrono::duration<double, std::milli>(b.parete - a.parete).count(),
        benchmark::Counter::kAvgIterations);
}

// The same, with the elapsed time as the iteration's time and the processor
// time added to the counter "cpu_ms".
void RegistraParete(benchmark::State& state, const Istante& a, const Istante& b) {
    state.SetIterationTime(std::chrono::duration<double>(b.parete - a.parete).count());
    state.counters["cpu_ms"] = benchmark::Counter(state.counters["cpu_ms"].value + (b.cpu - a.cpu) * 1e3,
                                                  benchmark::Counter::kAvgIterations);
}

// ------------------------------------------------------------- the families

using ProvaCatalogo::Famiglia;
using ProvaCatalogo::GeneraFamiglie;
using ProvaCatalogo::Generata;

// ------------------------------------------------------------- the program

using ProvaUi::Finestra;
using ProvaUi::Mostrata;

// Lives while the application does (made by main).
ProvaUi::Messaggi* g_messaggi = nullptr;

ProvaUi::Messaggi& IMessaggi() {
    return *g_messaggi;
}

// The brand word the running program was started under.
std::string g_marchio = VANTIX_BRAND;

// The program started afresh under the brand word `marchio`: the session
// ended as the program's end does (its LibreOffice instance too), then
// started as the user starts it.
void Riavvia(const std::string& marchio) {
    MotoreFoglio::Termina();
    Programma::Legame().Chiudi();
    Ui::AzzeraModuli();
    Connessioni::ChiudiDatabaseDati();
    Stato::Azzera();
    int codice = 0;
    if (!Programma::Avvia(codice, marchio)) std::abort();
    Mod_main::ImpostaApritore([](const std::string&) { return 42; });
    g_marchio = marchio;
}

// The program running under the brand word `marchio` (started afresh when it
// runs under another).
void Marchio(const std::string& marchio) {
    if (g_marchio != marchio) Riavvia(marchio);
}

// The user's click on a button of a window.
void Clic(const char* finestra, const char* pulsante) {
    Finestra(finestra)->findChild<QPushButton*>(pulsante)->click();
}

// Runs `passo` from the event loop as soon as the window `nome` is shown,
// once, with the moment it was seen.
void QuandoMostrata(const char* nome, std::function<void(const Istante&)> passo) {
    auto* t = new QTimer;
    t->setInterval(0);
    // Only from the event loop of the window shown modally, one level below
    // this one: not from a turn that a computation gives the window system
    // while the window is still being prepared (its activation, say).
    const int livello = QThread::currentThread()->loopLevel();
    QObject::connect(t, &QTimer::timeout, [t, nome, passo, livello] {
        if (QThread::currentThread()->loopLevel() <= livello || !Mostrata(nome)) return;
        t->stop();
        t->deleteLater();
        // What the window's first display asks of the event loop (layout,
        // painting) belongs to its opening.
        QApplication::processEvents();
        passo(Istante::Ora());
    });
    t->start();
}

// The family `famiglia` of type `tipo` and version `versione`, chosen on the
// main window as a user does, in cooling.
void Scegli(int tipo, int versione, const std::string& famiglia) {
    Marchio(VANTIX_BRAND);
    if (!ProvaUi::Scegli(tipo, versione, famiglia)) std::abort();
    Ui::Forms("frminput")("optModo", 0).Premi();
    QApplication::processEvents();
}

// A generated family at 12/7 degC water and 35 degC air.
void ScegliGenerata(const Famiglia& fam, bool tecnico) {
    Scegli(0, 0, fam.codice);
    AccessoTecnico.ModoTecnico = tecnico ? 1 : 0;
    auto& f = Ui::Forms("frminput");
    for (auto [nome, testo] : {std::pair{"txtUtTw1C", "12"}, {"txtUtTw2C", "7"}, {"txtUtGlic", "0"}, {"txtDSTsaC", "35"}})
        f(nome).SetText(testo);
}

// "Calcola" on the main window; `nellaFinestra` runs once the results window
// is shown (it is then closed with "Precedente"). The time from the click to
// the results shown.
std::pair<Istante, Istante> Calcola(std::function<void()> nellaFinestra = {}) {
    Istante inizio, mostrata;
    QuandoMostrata("frmDettaglio", [&](const Istante& t) {
        mostrata = t;
        if (nellaFinestra) nellaFinestra();
        Clic("frmDettaglio", "cmdPreced");
    });
    inizio = Istante::Ora();
    Clic("frminput", "cmdCalcola");
    return {inizio, mostrata};
}

// The results grid: its rows (headings included) and how many model rows
// show values.
std::pair<int, int> Griglia() {
    auto& g = Ui::Forms("frmDettaglio")("grdResult");
    int valori = 0;
    for (int r = 2; r < g.Rows(); ++r)
        if (g.Cols() > 1 && !g.TextMatrix(r, 1).empty()) ++valori;
    return {g.Rows(), valori};
}

bool SenzaMessaggi(benchmark::State& state) {
    auto m = IMessaggi().Prendi();
    if (m.empty()) return true;
    state.SkipWithError(("a message box: " + m.front()).c_str());
    return false;
}

// The benchmark marked failed, with `perche`, unless no message box was
// shown and `riuscito` holds.
void Esito(benchmark::State& state, bool riuscito, const char* perche) {
    if (SenzaMessaggi(state) && !riuscito) state.SkipWithError(perche);
}

// ------------------------------------------------------------- benchmarks

void BM_CalcolaFinestra(benchmark::State& state, bool tecnico, bool falliscono) {
    const Famiglia fam = Generata(static_cast<int>(state.range(0)), falliscono);
    ScegliGenerata(fam, tecnico);
    std::pair<int, int> righe;
    for (auto _ : state) {
        const auto [a, b] = Calcola([&] { righe = Griglia(); });
        Registra(state, a, b);
    }
    if (!SenzaMessaggi(state)) return;
    const int attese = falliscono && !tecnico ? 0 : fam.modelli;
    if (righe.first != fam.modelli + 2 || righe.second != attese)
        state.SkipWithError("the grid does not list the family as expected");
    state.counters["modelli"] = fam.modelli;
}

// The same ratings through the engine alone: the error log emptied, then
// each model of the list rated with the conditions of the main window, inside
// one run, as "Calcola" rates them, without a window.
void BM_CalcolaMotore(benchmark::State& state, bool falliscono) {
    const Famiglia fam = Generata(static_cast<int>(state.range(0)), falliscono);
    ScegliGenerata(fam, false);
    // The model list of the family, and the rows the window shows for it.
    std::vector<std::string> attese;
    Calcola([&] {
        auto& g = Ui::Forms("frmDettaglio")("grdResult");
        for (int r = 2; r < g.Rows(); ++r) {
            std::string riga;
            for (int c = 0; c < g.Cols(); ++c) riga += (c ? "\t" : "") + g.TextMatrix(r, c);
            // A row of the name alone (a failed model) has empty cells after it.
            attese.push_back(riga.erase(riga.find_last_not_of('\t') + 1));
        }
    });
    std::vector<std::string> righe(attese.size());
    auto& sel = SelezioneCorrente;
    const int caso = Risultati::CasoDi(sel.TipoMacchina, sel.FlagPDC, sel.FlagFRC, sel.ModoFunzionamento);
    const Risultati::Ramo* ramo = Risultati::RamoDelCaso(caso, sel.ModoFunzionamento);
    int falliti = 0;
    for (auto _ : state) {
        const auto inizio = Istante::Ora();
        Mod_main::SvuotaErrori();
        Connessioni::Corsa corsa;
        CasiCalcolo::CaselleFinestra caselle(Ui::Forms("frminput"));
        CasiCalcolo::LeggiCondizioni(ramo->caso, caselle);
        falliti = 0;
        for (int i = 1; i <= ElencoModelli.NumModelli; ++i) {
            const std::string modello = ElencoModelli.Modelli(i);
            sel.ModelloCorrente = modello;
            if (CasiCalcolo::ValutaCaso(ramo->caso, modello) != Mod_main::EsitoModello::Calcolato) {
                ++falliti;
                righe[static_cast<size_t>(i - 1)] = modello;
            } else {
                righe[static_cast<size_t>(i - 1)] = Risultati::RigaModello(caso, sel.ModoFunzionamento, modello);
            }
        }
        Registra(state, inizio, Istante::Ora());
    }
    if (!SenzaMessaggi(state)) return;
    if (ElencoModelli.NumModelli != fam.modelli || falliti != (falliscono ? fam.modelli : 0))
        state.SkipWithError("the engine did not rate the family as expected");
    else if (righe != attese)
        state.SkipWithError("the engine's figures are not those of the window");
}

// "Calcola il modello selezionato" on the results: the first model opened in
// the detail window, up to the window shown; closed with "Chiudi dettaglio".
void BM_DettaglioApertura(benchmark::State& state) {
    const Famiglia fam = Generata(static_cast<int>(state.range(0)), false);
    ScegliGenerata(fam, false);
    int voci = 0;
    Calcola([&] {
        for (auto _ : state) {
            Istante inizio, mostrata;
            QuandoMostrata("frmDettaglio1", [&](const Istante& t) {
                mostrata = t;
                voci = Ui::Forms("frmDettaglio1")("cboListaMacchine").ListCount();
                Clic("frmDettaglio1", "cmdFine");
            });
            inizio = Istante::Ora();
            Clic("frmDettaglio", "cmdCalcola");
            Registra(state, inizio, mostrata);
        }
    });
    if (!SenzaMessaggi(state)) return;
    if (voci != fam.modelli) state.SkipWithError("the detail window does not list the family");
}

// "&Excel" on the results: every model recomputed into the workbook tables
// and the workbook written (the document is not opened; the file is removed
// outside the timing).
void EsportazioneFinestra(benchmark::State& state) {
    const Famiglia fam = Generata(static_cast<int>(state.range(0)), false);
    ScegliGenerata(fam, false);
    AccessoTecnico.StampaExcelAbilitata = -1;
    Ui::Carica("frmDettaglio")("cmdExcel").SetVisible(true);
    const fs::path report = fs::path(Cartella::Programma()) / "Report";
    bool scritta = false;
    Calcola([&] {
        for (auto _ : state) {
            const auto inizio = Istante::Ora();
            Clic("frmDettaglio", "cmdExcel");
            Registra(state, inizio, Istante::Ora());
            scritta = fs::exists(report) && !fs::is_empty(report);
            std::error_code ec;
            fs::remove_all(report, ec);
        }
    });
    AccessoTecnico.StampaExcelAbilitata = 0;
    Ui::Forms("frmDettaglio")("cmdExcel").SetVisible(false);
    if (!SenzaMessaggi(state)) return;
    if (!scritta) state.SkipWithError("no workbook was written");
}

void BM_EsportazioneFinestra(benchmark::State& state) {
    EsportazioneFinestra(state);
}

// The same, every part of the workbook in the library's own temporary files:
// the workbook is read back and written once more to compare it with before
// it is put into place.
void BM_EsportazioneFinestraRiletta(benchmark::State& state) {
    Esportazione::PartiAllaLibreria(1);
    EsportazioneFinestra(state);
    Esportazione::PartiAllaLibreria(0);
}

// "Stampa" on the detail window of a sample model, up to the print-data
// dialog shown (closed with "Esci").
void BM_StampaFinestra(benchmark::State& state, int tipo, int versione, const char* famiglia, const char* modello) {
    Scegli(tipo, versione, famiglia);
    AccessoTecnico.ModoTecnico = 0;
    bool aperta = false;
    Calcola([&] {
        auto& g = Ui::Forms("frmDettaglio")("grdResult");
        for (int r = 2; r < g.Rows(); ++r)
            if (g.TextMatrix(r, 0) == modello) {
                g.SetRow(r);
                g.SetCol(0);
                g.Premi();
            }
        QuandoMostrata("frmDettaglio1", [&](const Istante&) {
            for (auto _ : state) {
                Istante inizio, mostrata;
                QuandoMostrata("frmDatiStampa", [&](const Istante& t) {
                    mostrata = t;
                    aperta = true;
                    Clic("frmDatiStampa", "CmdEsci");
                });
                inizio = Istante::Ora();
                Clic("frmDettaglio1", "cmdStampa");
                Registra(state, inizio, mostrata);
            }
            Clic("frmDettaglio1", "cmdFine");
        });
        Clic("frmDettaglio", "cmdCalcola");
    });
    if (!SenzaMessaggi(state)) return;
    if (!aperta) state.SkipWithError("the print-data dialog did not open");
}

// ------------------------------------------------------------- close control

// The brand whose start-up offers the air-cooled close-control units, its
// workbook family and the model opened.
constexpr const char* MarchioCloseControl = "Palvin";
constexpr const char* FamigliaCloseControl = "KADC";
constexpr const char* ModelloCloseControl = "KADC0025";

// The close-control family chosen by a click on its line of the family list
// (the program running under the close-control brand), in commercial mode.
void ScegliCloseControl() {
    Marchio(MarchioCloseControl);
    if (!ProvaUi::ScegliFamiglia(FamigliaCloseControl)) std::abort();
    AccessoTecnico.ModoTecnico = 0;
    QApplication::processEvents();
}

// Whether the detail window shows the workbook's figures of the model.
bool FigureCloseControl() {
    auto& g = Ui::Forms("frmDettaglio1")("Grid_CCAC");
    return g.Rows() == 47 && g.TextMatrix(0, 2) == ModelloCloseControl && !g.TextMatrix(1, 2).empty();
}

// Whether the sound window shows the spectrum's levels.
bool LivelliSonori() {
    auto& g = Ui::Forms("frmsonoro1")("Grid_sonoro");
    return g.Rows() == 2 && !g.TextMatrix(1, 8).empty();
}

// A new session: the program started afresh under the close-control brand,
// the family chosen and shown for 2 seconds, the event loop running (the
// time a user looks at the choice; LibreOffice starts in the background
// meanwhile).
void NuovaSessioneCloseControl() {
    Riavvia(MarchioCloseControl);
    ScegliCloseControl();
    QTest::qWait(2000);
}

// "Ricalcola" on the shown window `finestra` at every iteration: the time
// from the click to the window repainted.
void Ricalcoli(benchmark::State& state, const char* finestra) {
    for (auto _ : state) {
        const auto inizio = Istante::Ora();
        Clic(finestra, "cmdRicalcola");
        QApplication::processEvents();
        Registra(state, inizio, Istante::Ora());
    }
}

// "Calcola" on the main window, then "Calcola il modello selezionato" on the
// results: `nelDettaglio` runs once the detail window of the first model is
// shown (it is then closed); the time from the second click to the detail
// shown.
std::pair<Istante, Istante> DettaglioCloseControl(std::function<void()> nelDettaglio) {
    Istante inizio, mostrata;
    Calcola([&] {
        QuandoMostrata("frmDettaglio1", [&](const Istante& t) {
            mostrata = t;
            nelDettaglio();
            Clic("frmDettaglio1", "cmdFine");
        });
        inizio = Istante::Ora();
        Clic("frmDettaglio", "cmdCalcola");
    });
    return {inizio, mostrata};
}

// The first close-control detail of a session (a new session at every
// iteration): "Calcola", then the first model opened; the elapsed time from
// that click to the detail window shown with the workbook's figures.
void BM_PrimoDettaglioCloseControl(benchmark::State& state) {
    bool figure = true;
    for (auto _ : state) {
        NuovaSessioneCloseControl();
        const auto [a, b] = DettaglioCloseControl([&] { figure = figure && FigureCloseControl(); });
        RegistraParete(state, a, b);
    }
    Esito(state, figure, "the detail window shows no workbook figures");
}

// The first sound window of a session: as above, then "Dati sonori" on the
// detail window as soon as it is shown; the elapsed time from that click to
// the sound window shown with its levels.
void BM_PrimoSonoroCloseControl(benchmark::State& state) {
    bool livelli = true;
    for (auto _ : state) {
        NuovaSessioneCloseControl();
        Istante inizio, mostrata;
        DettaglioCloseControl([&] {
            QuandoMostrata("frmsonoro1", [&](const Istante& t) {
                mostrata = t;
                livelli = livelli && LivelliSonori();
                Clic("frmsonoro1", "cmdFine");
            });
            inizio = Istante::Ora();
            Clic("frmDettaglio1", "cmdsonoro");
        });
        RegistraParete(state, inizio, mostrata);
    }
    Esito(state, livelli, "the sound window shows no levels");
}

// "Ricalcola" on the detail window of the close-control model, LibreOffice
// warm.
void BM_RicalcoloCloseControl(benchmark::State& state) {
    ScegliCloseControl();
    bool figure = false;
    DettaglioCloseControl([&] {
        Ricalcoli(state, "frmDettaglio1");
        figure = FigureCloseControl();
    });
    Esito(state, figure, "the detail window shows no workbook figures");
}

// "Ricalcola" on the sound window of the close-control model, LibreOffice
// warm.
void BM_RicalcoloSonoro(benchmark::State& state) {
    ScegliCloseControl();
    bool livelli = false;
    DettaglioCloseControl([&] {
        QuandoMostrata("frmsonoro1", [&](const Istante&) {
            Ricalcoli(state, "frmsonoro1");
            livelli = LivelliSonori();
            Clic("frmsonoro1", "cmdFine");
        });
        Clic("frmDettaglio1", "cmdsonoro");
    });
    Esito(state, livelli, "the sound window shows no levels");
}

// What a grid widget shows, a line a row: each cell's text and background.
std::string TestoGriglia(QTableWidget* t) {
    std::string out;
    for (int r = 0; r < t->rowCount(); ++r) {
        for (int k = 0; k < t->columnCount(); ++k) {
            auto* it = t->item(r, k);
            if (k) out += '\t';
            out += it ? it->text().toStdString() + "|" + it->background().color().name().toStdString() : "-";
        }
        out += "\n";
    }
    return out + "current " + std::to_string(t->currentRow()) + "," + std::to_string(t->currentColumn()) + "\n";
}

// Into `dir`, for the family of 200 models and its failing twin in both
// modes: the results window and the detail window of the first model as
// pictures, and what their grids and the model list show as text, so that two
// builds can be compared.
void Schermate(const fs::path& dir) {
    fs::create_directories(dir);
    for (bool falliscono : {false, true})
        for (bool tecnico : {false, true}) {
            const Famiglia fam = Generata(200, falliscono);
            ScegliGenerata(fam, tecnico);
            const std::string nome = fam.codice + (tecnico ? "-tecnico" : "-commerciale");
            Calcola([&] {
                auto* r = Finestra("frmDettaglio");
                r->grab().save(QString::fromStdString((dir / (nome + "-risultati.png")).string()));
                std::ofstream(dir / (nome + "-risultati.txt")) << TestoGriglia(r->findChild<QTableWidget*>("grdResult"));
                QuandoMostrata("frmDettaglio1", [&](const Istante&) {
                    auto* d = Finestra("frmDettaglio1");
                    d->grab().save(QString::fromStdString((dir / (nome + "-dettaglio.png")).string()));
                    auto* combo = d->findChild<QComboBox*>("cboListaMacchine");
                    std::ofstream out(dir / (nome + "-dettaglio.txt"));
                    out << TestoGriglia(d->findChild<QTableWidget*>("grdDett"));
                    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i).toStdString() << "\n";
                    out << "selected " << combo->currentIndex() << "\n";
                    Clic("frmDettaglio1", "cmdFine");
                });
                Clic("frmDettaglio", "cmdCalcola");
            });
        }
    IMessaggi().Prendi();
}

void Dimensioni(benchmark::internal::Benchmark* b) {
    b->Arg(200)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK_CAPTURE(BM_CalcolaMotore, riusciti, false)->Apply(Dimensioni);
BENCHMARK_CAPTURE(BM_CalcolaFinestra, commerciale, false, false)->Apply(Dimensioni);
BENCHMARK_CAPTURE(BM_CalcolaFinestra, tecnico, true, false)->Apply(Dimensioni);
BENCHMARK_CAPTURE(BM_CalcolaMotore, falliti, true)->Apply(Dimensioni);
BENCHMARK_CAPTURE(BM_CalcolaFinestra, falliti, false, true)->Apply(Dimensioni);
BENCHMARK(BM_DettaglioApertura)->Apply(Dimensioni);
BENCHMARK(BM_EsportazioneFinestra)->Apply(Dimensioni);
BENCHMARK(BM_EsportazioneFinestraRiletta)->Apply(Dimensioni);
BENCHMARK_CAPTURE(BM_StampaFinestra, QXA50, 0, 0, "QXA", "QXA 50")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StampaFinestra, QYA50, 5, 6, "QYA", "QYA 50")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrimoDettaglioCloseControl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PrimoSonoroCloseControl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RicalcoloCloseControl)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RicalcoloSonoro)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // A private copy of the program folder (settings included), the families
    // made in it, the program started there.
    ProvaUi::Ambiente ambiente;
    GeneraFamiglie(ambiente.cartella.Path());
    g_messaggi = &ambiente.messaggi;
    int codice = 0;
    if (!Programma::Avvia(codice)) return codice ? codice : 1;
    Mod_main::ImpostaApritore([](const std::string&) { return 42; });
    // VANTIX_BENCH_SCHERMATE=DIR: the pictures and texts of the windows
    // instead of the benchmarks.
    if (const char* schermate = std::getenv("VANTIX_BENCH_SCHERMATE"); schermate && *schermate)
        Schermate(schermate);
    else
        benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The LibreOffice instance of the session ends with the program.
    MotoreFoglio::Termina();
    g_messaggi = nullptr;
    return 0;
}
