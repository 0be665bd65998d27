// The program's session: its end asked by a signal, what an ended session
// leaves behind, and the documents it hands to the desktop. The program runs
// in a child process of the test (this program started with --programma, as
// the desktop program's main runs it, under a brand word), with a temporary
// folder and a runtime folder of its own:
//
//   - SIGTERM once a close-control brand's start-up has chosen its family
//     and LibreOffice answers, SIGINT while a modal window is open, SIGHUP
//     while "Calcola" rates the family: the program ends with the exit of
//     "Fine" (code 0, where the guard's is 1; Stato_DataBase marked),
//     leaving nothing in its temporary and runtime folders and none of the
//     engine's pipes or processes; SIGTERM while "Calcola" waits for a
//     database that another process holds locked ends it the same way (the
//     database it waits for cannot be marked);
//   - SIGTERM while a failed start-up's message is shown: the program ends
//     with the failed start's code 1, leaving nothing;
//   - SIGTERM during "&Excel" on a family of 2000 models (300 ms after the
//     click, or once the workbook's file is being written): the program
//     ends with the exit of "Fine", hands no workbook to the desktop's
//     opener and leaves nothing in Report/ or its folders;
//   - a start of the program removes what killed sessions left (their
//     session folders with the pipes they list, their engine's pipes, their
//     partial documents in Report/, and earlier builds' forms once unchanged
//     for a day) and keeps finished documents and what running sessions and
//     other programs made; the program running in a PID namespace of its
//     own keeps its session while it runs (skipped where the machine runs
//     no process in a namespace of its own), and loses it once killed;
//   - the program hands a document to the desktop's opener, xdg-open, and
//     says "No association for file extension" when the opener answers that
//     it has no program for it; an opener that goes on running does not
//     hold the window; the window tests never hand a document to it.
// What tells the end of "Fine" from the guard's is what the program does
// (its exit code, what it marks and what it leaves), never how long it
// took: the child gives the guard a bound past any load (the program's own,
// three seconds, is for a user's machine), and a wait for the opener's
// answer past any load where the test wants that answer; where it wants
// the window not to wait for an opener that goes on running, the program's
// own bound is kept and the opener is still running once the program has
// ended.
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <QProcess>
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "common/AccessoTecnico.h"
#include "common/avanzi.h"
#include "common/segnali.h"
#include "common/sessione.h"
#include "common/settings.h"
#include "shell/shell.h"
#include "shell/ui/finestre_qt.h"
#include "shell/ui/programma.h"
#include "tests/avanzi_support.h"
#include "tests/famiglie_catalogo.h"
#include "tests/ui/ui_support.h"

namespace {

namespace fs = std::filesystem;
using Orologio = std::chrono::steady_clock;

// --------------------------------------------------------------- the child

// The program as its main runs it, in the program folder of --folder, with
// what the scenario does once the main window is shown: "attesa" nothing (the
// test sends the signal), "modale" the about box opened and, inside it, the
// signal sent; "calcola" "Calcola" pressed and the signal sent while the run
// lets the windows repaint; "bloccato" "Calcola" pressed once the file
// `file`.bloccato exists (`file`.pronto written when the main window is
// shown), the test sending the signal; "esporta" the family QXS2000 chosen,
// the export unlocked, "Calcola", then "&Excel" on the results, the signal
// sent by a thread $MOMENTO milliseconds after the click or, with
// "scrittura", as soon as the library has begun to write the workbook's
// partial file in Report/; "fallito" (a program folder the program cannot
// start on) the signal sent while the failed start's message is shown;
// "apri" the document `file` opened, the texts of
// the message boxes that follow written into the file $MESSAGGI (each box
// answered), then "Fine" clicked on the main window; the window waits for
// the opener's answer however long it takes, but where $ESITO is "resta"
// (an opener that goes on running), for the program's own second.
// Before the program sends its own signal it creates `file`, so that the
// test knows the signal is on its way.
int Figlio(int argc, char** argv) {
    QApplication app(argc, argv);
    FormatoNumeri::FissaLocaleC();
    std::string errore;
    if (!Cartella::LeggiOpzioneCartella(argc, argv, errore) || argc < 6) return 2;
    const std::string scenario = argv[2], marchio = argv[3];
    const int segnale = std::atoi(argv[4]);
    const fs::path segnalato = argv[5];
    Programma::Risorse();
    // No document is handed to the desktop but those the scenario opens.
    Programma::Desktop();
    if (scenario != "apri" && scenario != "esporta") Mod_main::ImpostaApritore(nullptr);
    if (scenario == "apri" && qEnvironmentVariable("ESITO") != "resta")
        Programma::AttesaDellApritore(std::chrono::hours(1));
    // The guard, installed first, ends the process only past any load: the
    // end the test sees is the one the signal asked for.
    Segnali::Installa(std::chrono::hours(1), nullptr);
    auto manda = [segnale, segnalato] {
        std::ofstream(segnalato) << "1";
        ::kill(::getpid(), segnale);
    };
    // One timer sends the signal once the program is where the scenario
    // wants it; another starts the scenario (its click returns only when
    // the modal window closes or the run ends).
    auto* controllo = new QTimer(&app);
    QObject::connect(controllo, &QTimer::timeout, [=] {
        if ((scenario == "modale" && Ui::ProfonditaModale() > 0) ||
            (scenario == "calcola" && FinestreQt::DuranteDoEvents()) ||
            (scenario == "fallito" && QApplication::activeModalWidget())) {
            controllo->stop();
            manda();
        }
    });
    // A start-up that fails shows its message before any main window.
    if (scenario == "fallito") controllo->start(1);
    auto* avvio = new QTimer(&app);
    QObject::connect(avvio, &QTimer::timeout, [=] {
        Ui::Modulo* principale = Ui::FormSeEsiste("frminput");
        if (!principale || !principale->Visible()) return;
        avvio->stop();
        controllo->start(1);
        if (scenario == "modale") (*principale)("Informazioni").Premi();
        if (scenario == "calcola") (*principale)("cmdCalcola").Premi();
        if (scenario == "bloccato") {
            // Ready: the test takes its lock, then says so.
            std::ofstream(segnalato.string() + ".pronto") << "1";
            auto* bloccato = new QTimer(qApp);
            QObject::connect(bloccato, &QTimer::timeout, [=] {
                if (!fs::exists(segnalato.string() + ".bloccato")) return;
                bloccato->stop();
                (*principale)("cmdCalcola").Premi();
            });
            bloccato->start(10);
        }
        if (scenario == "esporta") {
            if (!ProvaUi::Scegli(0, 0, "QXS2000")) std::_Exit(3);
            AccessoTecnico.StampaExcelAbilitata = -1;
            ProvaUi::Quando([] { return ProvaUi::Mostrata("frmDettaglio"); }, [manda] {
                const std::string momento = qEnvironmentVariable("MOMENTO").toStdString();
                const fs::path report = fs::path(Cartella::Programma()) / "Report";
                std::thread([manda, momento, report] {
                    if (momento == "scrittura") {
                        const auto limite = Orologio::now() + std::chrono::seconds(60);
                        auto parziale = [&report] {
                            std::error_code ec;
                            for (const auto& e : fs::directory_iterator(report, ec))
                                if (e.path().filename().string().front() == '.' &&
                                    fs::file_size(e.path(), ec) > 0 && !ec)
                                    return true;
                            return false;
                        };
                        while (!parziale() && Orologio::now() < limite)
                            std::this_thread::sleep_for(std::chrono::microseconds(200));
                    } else {
                        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(momento.c_str())));
                    }
                    manda();
                }).detach();
                Ui::Forms("frmDettaglio")("cmdExcel").Premi();
            });
            (*principale)("cmdCalcola").Premi();
        }
        if (scenario == "apri") {
            ProvaUi::Messaggi messaggi;
            Mod_main::ApriDocumento(segnalato.string(), "");
            std::ofstream elenco(qEnvironmentVariable("MESSAGGI").toStdString());
            for (const auto& m : messaggi.Prendi()) elenco << m << "\n";
            // No window of the opener's left over the main window: the
            // click reaches "Fine" only where the user's click would.
            if (QApplication::activeModalWidget()) elenco << "a modal window is still open\n";
            elenco.close();
            auto* fine = ProvaUi::Finestra("frminput")->findChild<QWidget*>("cmdFine");
            if (fine && fine->isVisible() && fine->isEnabled()) QTest::mouseClick(fine, Qt::LeftButton);
        }
    });
    avvio->start(10);
    return Programma::Esegui(marchio);
}

// ---------------------------------------------------------------- the test

// A program folder, a temporary folder and a runtime folder of the child's.
struct Luoghi {
    ProvaUi::Cartella cartella;
    fs::path base = cartella.Path().parent_path() / (cartella.Path().filename().string() + "-cartelle");
    fs::path tmp = base / "tmp", run = base / "run";
    Luoghi() {
        fs::create_directories(tmp);
        // The runtime folder as a desktop session has it: the user's settings
        // service keeps a file there, which any program may open.
        fs::create_directories(run / "dconf");
        std::ofstream(run / "dconf" / "user") << "\n";
        fs::permissions(run, fs::perms::owner_all, fs::perm_options::replace);
    }
    ~Luoghi() {
        for (const auto& [v, prima] : ambiente_)
            if (!usate_)
                break;
            else if (prima.empty())
                unsetenv(v);
            else
                setenv(v, prima.c_str(), 1);
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    // The child's environment: these folders, no display.
    QProcessEnvironment Ambiente() const {
        auto ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("TMPDIR", QString::fromStdString(tmp.string()));
        ambiente.insert("XDG_RUNTIME_DIR", QString::fromStdString(run.string()));
        ambiente.insert("XDG_CONFIG_HOME", QString::fromStdString(cartella.Path().string()));
        ambiente.insert("QT_QPA_PLATFORM", "offscreen");
        return ambiente;
    }
    // A start in this test process looks into these folders while the
    // object lives.
    void Usa() {
        for (auto& [v, prima] : ambiente_) {
            if (const char* x = std::getenv(v)) prima = x;
            setenv(v, (std::string(v) == "TMPDIR" ? tmp : run).c_str(), 1);
        }
        usate_ = true;
    }

  private:
    std::pair<const char*, std::string> ambiente_[2] = {{"TMPDIR", {}}, {"XDG_RUNTIME_DIR", {}}};
    bool usate_ = false;
};

// A document and the desktop's opener first on a PATH: a recording
// xdg-open that writes what it is given into `registro`, then ends with the
// status $ESITO as xdg-open does (0 opened, 3 no program for the document,
// 4 the program found failed), or goes on running as an application kept in
// the foreground does ("resta", its pid written beside the list once the
// document is listed).
struct Apritore {
    explicit Apritore(const Luoghi& s)
        : bin(s.base / "bin"),
          registro(s.base / "aperti"),
          messaggi(s.base / "messaggi"),
          documento(s.base / "Offerta.docx"),
          percorso(QString::fromStdString(bin.string()) + ":" + qEnvironmentVariable("PATH")),
          nessuna("No association for file extension on " + documento.string()) {
        fs::create_directories(bin);
        std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$REGISTRO\"\n"
                                        << "if [ \"$ESITO\" = resta ]; then echo $$ > \"$REGISTRO.pid.tmp\"; "
                                        << "mv \"$REGISTRO.pid.tmp\" \"$REGISTRO.pid\"; exec sleep 3600; fi\n"
                                        << "exit \"${ESITO:-0}\"\n";
        fs::permissions(bin / "xdg-open", fs::perms::owner_all);
        std::ofstream(documento) << "x";
    }
    // `ambiente` with this opener first on its PATH and its list given.
    QProcessEnvironment Ambiente(QProcessEnvironment ambiente) const {
        ambiente.insert("PATH", percorso);
        ambiente.insert("REGISTRO", QString::fromStdString(registro.string()));
        return ambiente;
    }
    // The documents handed to the opener, in order.
    std::vector<std::string> Aperti() const {
        std::ifstream f(registro);
        std::vector<std::string> righe;
        for (std::string r; std::getline(f, r);) righe.push_back(r);
        return righe;
    }
    const fs::path bin, registro, messaggi, documento;
    const QString percorso;
    const std::string nessuna;  // the message for a document without a program
};

// Every path under `cartella`, sorted.
std::vector<std::string> Contenuto(const fs::path& cartella) {
    std::vector<std::string> nomi;
    for (const auto& e : fs::recursive_directory_iterator(cartella))
        nomi.push_back(fs::relative(e.path(), cartella).string());
    std::sort(nomi.begin(), nomi.end());
    return nomi;
}

long StatoDb() {
    auto db = Db::Database::Open(Connessioni::PercorsoDati(), Db::Database::Mode::Encrypted,
                                 Settings::Get(Settings::ChiaveDatabase));
    return db.OpenRecordset("SELECT MAX(\"Stato_DB\") AS m FROM \"Stato_DataBase\"").Field("m").AsLong();
}

void ImpostaStatoDb(long v) {
    auto db = Db::Database::Open(Connessioni::PercorsoDati(), Db::Database::Mode::Encrypted,
                                 Settings::Get(Settings::ChiaveDatabase));
    db.Execute("UPDATE \"Stato_DataBase\" SET \"Stato_DB\" = " + std::to_string(v));
}

// The engine's pipes in /tmp of process `pid` (named as its session).
std::vector<fs::path> PipeDelProcesso(pid_t pid) {
    std::vector<fs::path> pipe;
    const std::string prefisso = Avanzi::Pipe("vantix-" + std::to_string(pid) + "-").filename().string();
    for (const auto& e : fs::directory_iterator(Avanzi::CartellaPipe()))
        if (e.path().filename().string().rfind(prefisso, 0) == 0) pipe.push_back(e.path());
    return pipe;
}

// The LibreOffice processes whose command line holds `testo`; with
// `genitore`, only those it started itself (a process LibreOffice forks
// shows the same command line until it runs its own program).
std::vector<pid_t> Processi(const std::string& testo, pid_t genitore = 0) {
    std::vector<pid_t> trovati;
    for (const pid_t pid : Prova::ProcessiInCorso()) {
        if (pid <= 0) continue;
        const std::string riga = Prova::RigaDiComando(pid);
        if (riga.find(testo) == std::string::npos || riga.find("soffice") == std::string::npos) continue;
        if (genitore != 0 && Prova::DiProc(pid).genitore != genitore) continue;
        trovati.push_back(pid);
    }
    return trovati;
}

// Whether the main thread of process `pid` sleeps in a timed wait (a wait
// for a database lock sleeps in short steps; the event loop waits in poll).
bool Dorme(pid_t pid) {
    long numero = -1;
    std::istringstream(Prova::Proc(pid, "syscall").value_or("")) >> numero;
#ifdef SYS_nanosleep
    if (numero == SYS_nanosleep) return true;
#endif
    return numero == SYS_clock_nanosleep;
}

// The command line of the program in a child process on the session's
// folders, as the desktop program's main runs it, with the scenario's
// arguments.
QStringList Argomenti(const Luoghi& s, const QStringList& argomenti) {
    return QStringList{"--programma"} + argomenti +
           QStringList{"--folder", QString::fromStdString(s.cartella.Path().string())};
}

// Starts the program in a child process on the session's folders, in the
// environment `ambiente` (the session's, Luoghi::Ambiente, with what the
// scenario adds).
void AvviaFiglio(QProcess& figlio, const Luoghi& s, const QStringList& argomenti,
                 const QProcessEnvironment& ambiente) {
    figlio.setProcessEnvironment(ambiente);
    figlio.setProcessChannelMode(QProcess::ForwardedChannels);
    figlio.start(QCoreApplication::applicationFilePath(), Argomenti(s, argomenti));
}

void AvviaFiglio(QProcess& figlio, const Luoghi& s, const QStringList& argomenti) {
    AvviaFiglio(figlio, s, argomenti, s.Ambiente());
}

// The export's case of SessioneQt below: a signal at `momento` of
// "&Excel" on a family of 2000 models.
void UnaFineDuranteLEsportazione(const QString& momento) {
    Luoghi s;
    ProvaCatalogo::GeneraFamiglie(s.cartella.Path());
    ImpostaStatoDb(7);
    const auto runPrima = Contenuto(s.run);
    const fs::path segnalato = s.base / "segnalato", report = s.cartella.Path() / "Report";
    fs::create_directories(report);
    const Apritore apritore(s);
    QProcess figlio;
    auto ambiente = apritore.Ambiente(s.Ambiente());
    ambiente.insert("MOMENTO", momento);
    AvviaFiglio(
        figlio, s,
        {"esporta", VANTIX_BRAND, QString::number(SIGTERM), QString::fromStdString(segnalato.string())},
        ambiente);
    QVERIFY(figlio.waitForStarted());
    const auto limite = Orologio::now() + std::chrono::seconds(120);
    while (!fs::exists(segnalato) && Orologio::now() < limite && figlio.state() == QProcess::Running)
        QTest::qWait(1);
    QVERIFY2(fs::exists(segnalato), "the program did not reach the export");
    QVERIFY2(figlio.waitForFinished(120000), "the program did not end within two minutes");
    QCOMPARE(figlio.exitStatus(), QProcess::NormalExit);
    QCOMPARE(figlio.exitCode(), 0);
    QVERIFY2(apritore.Aperti().empty(), "a workbook was handed to the opener");
    std::string lasciati;
    for (const auto& n : Contenuto(report)) lasciati += n + " ";
    QVERIFY2(lasciati.empty(), ("left in Report/: " + lasciati).c_str());
    QCOMPARE(StatoDb(), 0L);
    QCOMPARE(Contenuto(s.tmp), std::vector<std::string>{});
    QCOMPARE(Contenuto(s.run), runPrima);
}

}  // namespace

class SessioneQt : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { Programma::Risorse(); }

    void aSignalEndsTheProgramAsFineDoes_data() {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("marchio");
        QTest::addColumn<int>("segnale");
        QTest::newRow("SIGTERM after a close-control family's choice") << "attesa"
                                                                       << "Epra" << SIGTERM;
        QTest::newRow("SIGINT in a modal window") << "modale" << VANTIX_BRAND << SIGINT;
        QTest::newRow("SIGHUP while Calcola runs") << "calcola" << VANTIX_BRAND << SIGHUP;
    }
    void aSignalEndsTheProgramAsFineDoes() {
        QFETCH(QString, scenario);
        QFETCH(QString, marchio);
        QFETCH(int, segnale);
        Luoghi s;
        ImpostaStatoDb(7);
        const auto runPrima = Contenuto(s.run);
        const fs::path segnalato = s.base / "segnalato";
        QProcess figlio;
        AvviaFiglio(figlio, s,
                    {scenario, marchio, QString::number(segnale), QString::fromStdString(segnalato.string())});
        QVERIFY(figlio.waitForStarted());
        const pid_t pid = static_cast<pid_t>(figlio.processId());

        std::vector<fs::path> pipe;
        std::vector<pid_t> libreoffice;
        if (scenario == "attesa") {
            // The family is chosen, the session folder lists the pipes the
            // instance will make (before it starts), and LibreOffice answers
            // once it has made every one.
            const auto limite = Orologio::now() + std::chrono::seconds(90);
            bool pronta = false;
            while (!pronta && Orologio::now() < limite && figlio.state() == QProcess::Running) {
                pipe.clear();
                for (const auto& e : fs::directory_iterator(s.run))
                    if (Avanzi::PidDiSessione(e.path().filename().string()) == pid) {
                        std::ifstream f(e.path() / "prese");
                        for (std::string riga; std::getline(f, riga);) pipe.emplace_back(riga);
                    }
                pronta = pipe.size() >= 2 && std::all_of(pipe.begin(), pipe.end(), [](const fs::path& p) {
                             return fs::is_socket(fs::symlink_status(p));
                         });
                if (!pronta) QTest::qWait(50);
            }
            QVERIFY2(pronta, "LibreOffice did not answer");
            QVERIFY(pipe.size() >= 2);  // the program's pipe and LibreOffice's own
            // One instance for the session, and whatever it has forked.
            QCOMPARE(Processi("vantix-" + std::to_string(pid) + "-", pid).size(), size_t(1));
            libreoffice = Processi("vantix-" + std::to_string(pid) + "-");
            QCOMPARE(::kill(pid, segnale), 0);
        } else {
            const auto limite = Orologio::now() + std::chrono::seconds(60);
            while (!fs::exists(segnalato) && Orologio::now() < limite && figlio.state() == QProcess::Running)
                QTest::qWait(5);
            QVERIFY2(fs::exists(segnalato), "the program did not reach the point of the signal");
        }
        // Code 0, the end of "Fine": the guard's end is code 1.
        QVERIFY2(figlio.waitForFinished(60000), "the program did not end within a minute");
        QCOMPARE(figlio.exitStatus(), QProcess::NormalExit);
        QCOMPARE(figlio.exitCode(), 0);

        // As "Fine": the database marked and closed.
        QCOMPARE(StatoDb(), 0L);
        // Nothing left: not in the temporary folder, not in the runtime
        // folder, no pipe, no process of the engine.
        QCOMPARE(Contenuto(s.tmp), std::vector<std::string>{});
        QCOMPARE(Contenuto(s.run), runPrima);
        QVERIFY(PipeDelProcesso(pid).empty());
        for (const auto& p : pipe) QVERIFY2(!fs::exists(fs::symlink_status(p)), p.c_str());
        // Ended (a zombie until whoever adopted it collects it).
        for (pid_t lo : libreoffice)
            QTRY_VERIFY_WITH_TIMEOUT(std::string("Z-").find(Prova::DiProc(lo).stato) != std::string::npos, 60000);
    }

    // "Calcola" waits for the engineering database, which another process
    // holds locked (its own end marking the database, say): SIGTERM during
    // the wait ends the program without the lock (held until the program has
    // ended) with the exit of "Fine", code 0, not through the guard's code
    // 1, and leaves nothing behind.
    void aSignalDuringAWaitForALockEndsTheProgramAsFineDoes() {
        Luoghi s;
        const auto runPrima = Contenuto(s.run);
        const fs::path segnalato = s.base / "segnalato";
        QProcess figlio;
        AvviaFiglio(figlio, s, {"bloccato", VANTIX_BRAND, "0", QString::fromStdString(segnalato.string())});
        QVERIFY(figlio.waitForStarted());
        const pid_t pid = static_cast<pid_t>(figlio.processId());
        QTRY_VERIFY_WITH_TIMEOUT(fs::exists(segnalato.string() + ".pronto"), 60000);
        auto dati = Db::Database::Open(Connessioni::PercorsoDati(), Db::Database::Mode::Encrypted,
                                       Settings::Get(Settings::ChiaveDatabase));
        dati.Execute("BEGIN EXCLUSIVE");
        std::ofstream(segnalato.string() + ".bloccato") << "1";
        QTRY_VERIFY_WITH_TIMEOUT(Dorme(pid), 60000);
        QCOMPARE(::kill(pid, SIGTERM), 0);
        // The lock is held until the program has ended: code 0 is the end of
        // "Fine", not the guard's.
        const bool finito = figlio.waitForFinished(60000);
        dati.Execute("ROLLBACK");
        QVERIFY2(finito, "the program did not end within a minute");
        QCOMPARE(figlio.exitStatus(), QProcess::NormalExit);
        QCOMPARE(figlio.exitCode(), 0);
        QCOMPARE(Contenuto(s.tmp), std::vector<std::string>{});
        QCOMPARE(Contenuto(s.run), runPrima);
        QVERIFY(PipeDelProcesso(pid).empty());
    }

    // "&Excel" on a family of 2000 models, SIGTERM while the models are
    // recomputed or while the workbook is written: the program ends as
    // "Fine" ends it (code 0, the database marked), not through the guard;
    // the export does not go on (no workbook goes to the desktop's opener, a
    // recording xdg-open first on PATH, and none is put into Report/), and
    // nothing is left in Report/, in the temporary or the runtime folder.
    void aSignalDuringAnExportEndsTheProgramAsFineDoes_data() {
        QTest::addColumn<QString>("momento");
        QTest::newRow("300 ms after the click") << "300";
        QTest::newRow("while the workbook is written") << "scrittura";
    }
    void aSignalDuringAnExportEndsTheProgramAsFineDoes() {
        QFETCH(QString, momento);
        UnaFineDuranteLEsportazione(momento);
    }

    // The program: the document goes to xdg-open, and what the opener
    // answers decides the message; the main window takes the click on
    // "Fine" after it. An opener that goes on running (an application kept
    // in the foreground) holds neither the window nor the program's end:
    // the program has ended while the opener still runs.
    void documentsGoToTheDesktopsOpener_data() {
        QTest::addColumn<QString>("esito");
        QTest::addColumn<bool>("nessunProgramma");
        QTest::newRow("opened") << "0" << false;
        QTest::newRow("no program for the document") << "3" << true;
        QTest::newRow("the program found failed") << "4" << true;
        QTest::newRow("the opener goes on running") << "resta" << false;
    }
    void documentsGoToTheDesktopsOpener() {
        QFETCH(QString, esito);
        QFETCH(bool, nessunProgramma);
        Luoghi s;
        const Apritore apritore(s);
        QProcess figlio;
        auto ambiente = apritore.Ambiente(s.Ambiente());
        ambiente.insert("ESITO", esito);
        ambiente.insert("MESSAGGI", QString::fromStdString(apritore.messaggi.string()));
        AvviaFiglio(figlio, s,
                    {"apri", VANTIX_BRAND, "0", QString::fromStdString(apritore.documento.string())},
                    ambiente);
        const bool finito = figlio.waitForFinished(120000);
        if (esito == "resta") {
            // Still running once the program has ended; then ended here.
            QTRY_VERIFY_WITH_TIMEOUT(fs::exists(apritore.registro.string() + ".pid"), 120000);
            pid_t resta = 0;
            std::ifstream(apritore.registro.string() + ".pid") >> resta;
            QVERIFY(resta > 0);
            const bool ancora = finito && ::kill(resta, 0) == 0;
            ::kill(resta, SIGKILL);
            QVERIFY2(ancora, "the program did not end while the opener ran");
        }
        QVERIFY2(finito, "the program did not end within two minutes");
        QCOMPARE(figlio.exitCode(), 0);
        QCOMPARE(apritore.Aperti(), std::vector<std::string>{apritore.documento.string()});
        std::ifstream f(apritore.messaggi);
        std::vector<std::string> mostrati;
        for (std::string r; std::getline(f, r);) mostrati.push_back(r);
        QCOMPARE(mostrati, nessunProgramma ? std::vector<std::string>{apritore.nessuna} : std::vector<std::string>{});
    }

    // A window test, with the same opener on its PATH: nothing is handed to
    // it, the program says it has no program for the document.
    void theWindowTestsNeverHandADocumentToTheOpener() {
        Luoghi s;
        const Apritore apritore(s);
        ProvaUi::Ambiente prova;
        const QByteArray pathPrima = qgetenv("PATH");
        qputenv("PATH", apritore.percorso.toUtf8());
        qputenv("REGISTRO", QByteArray::fromStdString(apritore.registro.string()));
        QVERIFY(ProvaUi::Avvia());
        Mod_main::ApriDocumento(apritore.documento.string(), "");
        QTest::qWait(200);
        qputenv("PATH", pathPrima);
        QCOMPARE(apritore.Aperti(), std::vector<std::string>{});
        QCOMPARE(prova.messaggi.Prendi(), std::vector<std::string>{apritore.nessuna});
    }

    // A signal while the failed start's message is shown: the program ends
    // with the failed start's code, leaving nothing behind.
    void aSignalDuringAFailedStartEndsWithItsCode() {
        Luoghi s;
        fs::remove(s.cartella.Path() / "vantix_data.db");
        const auto runPrima = Contenuto(s.run);
        const fs::path segnalato = s.base / "segnalato";
        QProcess figlio;
        AvviaFiglio(figlio, s,
                    {"fallito", VANTIX_BRAND, QString::number(SIGTERM), QString::fromStdString(segnalato.string())});
        QVERIFY(figlio.waitForStarted());
        const auto limite = Orologio::now() + std::chrono::seconds(60);
        while (!fs::exists(segnalato) && Orologio::now() < limite && figlio.state() == QProcess::Running)
            QTest::qWait(5);
        QVERIFY2(fs::exists(segnalato), "the failed start showed no message");
        QVERIFY2(figlio.waitForFinished(60000), "the program did not end within a minute");
        QCOMPARE(figlio.exitStatus(), QProcess::NormalExit);
        QCOMPARE(figlio.exitCode(), 1);
        QCOMPARE(Contenuto(s.tmp), std::vector<std::string>{});
        QCOMPARE(Contenuto(s.run), runPrima);
    }

    void theNextStartRemovesWhatKilledSessionsLeft() {
        Luoghi s;
        ProvaUi::Messaggi messaggi;
        s.Usa();
        const pid_t morto = Prova::PidFinito();
        QVERIFY(morto > 0 && !Avanzi::Vivo(morto));
        const std::string m = std::to_string(morto), io = std::to_string(::getpid());

        // Ended sessions, one in each folder, with what their engine made in
        // them and the pipes they named after themselves or listed.
        const fs::path sessione = Prova::SessioneFinita(s.run / ("vantix-" + m + "-123456"));
        const fs::path sessioneTmp = Prova::SessioneFinita(s.tmp / ("vantix-" + m + "-654321"));
        fs::create_directories(sessioneTmp / "cartelle");
        const fs::path propria = Avanzi::Pipe("SingleOfficeIPC_elencata-" + sessione.filename().string());
        QVERIFY_THROWS_NO_EXCEPTION(Prova::PresaLasciata(propria));
        // A listed file that is no pipe of this user's in /tmp stays.
        const fs::path altrove = s.base / "altrove";
        QVERIFY_THROWS_NO_EXCEPTION(Prova::PresaLasciata(altrove));
        std::ofstream(sessione / "prese") << propria.string() << "\n" << altrove.string() << "\n";
        const fs::path pipeMorta = Avanzi::Pipe(sessione.filename().string() + "-42");
        QVERIFY_THROWS_NO_EXCEPTION(Prova::PresaLasciata(pipeMorta));
        // An earlier build's folder and pipe, of a process that runs no more,
        // unchanged for two days.
        const fs::path vecchia = s.tmp / ("vantix-" + m + "-111");
        fs::create_directories(vecchia / "cartelle");
        const fs::path pipeVecchia = Avanzi::Pipe("vantix-" + m + "-111");
        QVERIFY_THROWS_NO_EXCEPTION(Prova::PresaLasciata(pipeVecchia));
        for (const auto& p : {vecchia, pipeVecchia}) Prova::Invecchia(p);
        // ... and what must stay: a running session (this process holds its
        // lock), an earlier build's folder of a running process, another
        // program's folders.
        const Sessione::Nuova corrente = Sessione::Crea(s.run);
        const std::vector<fs::path> restano = {
            corrente.cartella, s.run / ("vantix-" + io + "-7"), s.run / ("vantix-ui-" + m + "-1"),
            s.tmp / ("vantix-" + m + "-x"), s.tmp / ("vantix-lo-" + m + "-5")};
        for (const auto& d : restano) fs::create_directories(d);
        Prova::Invecchia(s.run / ("vantix-" + io + "-7"));

        // Report/: the partial documents of ended sessions and earlier builds'
        // (unchanged for two days) go; finished documents, a running
        // session's partial document and another file stay.
        const fs::path report = s.cartella.Path() / "Report";
        fs::create_directories(report);
        const std::string finita = sessione.filename().string(), viva = corrente.cartella.filename().string();
        const std::vector<std::string> vanno = {".QXA 20-01-02-2024-10-00-00.docx." + finita + ".tmp.Ab12Cd",
                                                ".KCDC0025-01-02-2024-10-00-00.docx." + finita + ".tmp",
                                                ".QXA-01-02-2024-10-00-01.xlsx." + finita + ".tmp",
                                                ".QXA-01-02-2024-10-00-00.xlsx.tmp",
                                                ".QXA-01-02-2024-10-00-03.xlsx." + m + ".tmp"};
        const std::vector<std::string> stanno = {"QXA 20-01-02-2024-10-00-00.docx",
                                                 "QXA-01-02-2024-10-00-00.xlsx",
                                                 ".QXA-01-02-2024-10-00-02.xlsx." + viva + ".tmp",
                                                 ".appunti.txt." + finita + ".tmp", ".~lock.QXA-01.xlsx#"};
        for (const auto& n : vanno) std::ofstream(report / n) << "x";
        for (const auto& n : stanno) std::ofstream(report / n) << "x";
        for (const auto& n : {vanno[3], vanno[4]}) Prova::Invecchia(report / n);

        QVERIFY(ProvaUi::Avvia());

        for (const auto& p : {sessione, sessioneTmp, vecchia, propria, pipeMorta, pipeVecchia})
            QVERIFY2(!fs::exists(fs::symlink_status(p)), p.c_str());
        QVERIFY(fs::exists(fs::symlink_status(altrove)));
        for (const auto& d : restano) QVERIFY2(fs::is_directory(d), d.c_str());
        for (const auto& n : vanno) QVERIFY2(!fs::exists(report / n), n.c_str());
        for (const auto& n : stanno) QVERIFY2(fs::exists(report / n), n.c_str());
        ::close(corrente.blocco);
    }

    // The program running in a PID namespace of its own, where its pid runs
    // no process here, on the same folders: a start here leaves its session
    // folder and its partial documents while it runs; once it is killed, the
    // next start removes them.
    void aCopyInAnotherPidNamespaceKeepsItsSessionWhileItRuns() {
        QProcess prova;
        prova.start("unshare", {"--pid", "--fork", "--map-root-user", "--mount-proc", "true"});
        if (!prova.waitForFinished(10000) || prova.exitStatus() != QProcess::NormalExit || prova.exitCode() != 0)
            QSKIP(qPrintable("this machine runs no process in a PID namespace of its own: " +
                             QString::fromLocal8Bit(prova.readAllStandardError()).trimmed()));
        Luoghi s;
        s.Usa();
        const pid_t libero = Prova::PidFinito();
        QProcess copia;
        copia.setProcessEnvironment(s.Ambiente());
        copia.setProcessChannelMode(QProcess::ForwardedChannels);
        // Its pid there is `libero`: the pid before it is the last one given.
        copia.start("unshare", QStringList{"--pid", "--fork", "--map-root-user", "--mount-proc", "--kill-child", "sh",
                                           "-c",
                                           "echo $(($0 - 1)) > /proc/sys/kernel/ns_last_pid || exit 3; "
                                           "\"$@\" & wait $!",
                                           QString::number(libero), QCoreApplication::applicationFilePath()} +
                                   Argomenti(s, {"attesa", VANTIX_BRAND, "0",
                                                 QString::fromStdString((s.base / "segnalato").string())}));
        QVERIFY(copia.waitForStarted());
        fs::path cartella;
        const auto limite = Orologio::now() + std::chrono::seconds(60);
        while (cartella.empty() && Orologio::now() < limite && copia.state() == QProcess::Running) {
            for (const auto& e : fs::directory_iterator(s.run))
                if (Avanzi::PidDiSessione(e.path().filename().string()) == libero) cartella = e.path();
            if (cartella.empty()) QTest::qWait(20);
        }
        QVERIFY2(!cartella.empty(), "the copy made no session folder");
        QVERIFY(!Avanzi::Vivo(libero));
        const fs::path report = s.cartella.Path() / "Report";
        const fs::path documento = report / (".QXA-01-02-2024-10-00-00.xlsx." + cartella.filename().string() + ".tmp");
        std::ofstream(documento) << "x";

        Avanzi::RimuoviDiProcessiFiniti(report);
        QVERIFY(fs::exists(cartella / Sessione::FileBlocco));
        QVERIFY(fs::exists(documento));

        copia.kill();
        QVERIFY(copia.waitForFinished(60000));
        QTRY_VERIFY_WITH_TIMEOUT(Sessione::Blocco(cartella).Preso(), 60000);
        Avanzi::RimuoviDiProcessiFiniti(report);
        QVERIFY(!fs::exists(cartella));
        QVERIFY(!fs::exists(documento));
    }
};

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--programma") return Figlio(argc, argv);
    QApplication app(argc, argv);
    SessioneQt prova;
    return QTest::qExec(&prova, argc, argv);
}

#include "test_ui_sessione.moc"
