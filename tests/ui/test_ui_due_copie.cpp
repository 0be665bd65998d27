// Two copies of the program running at once on one program folder, each in
// a child process of the test (this program started with --programma, as the
// desktop program's main runs it), sharing the temporary and runtime
// folders as two copies of one user do. Each rates the family QXS, opens one
// model in the detail window and presses "Stampa"; with both print-data
// dialogs open, the second copy prints first, then the first: each report
// shows its own model's figures, whatever the other copy wrote in between.
// The pages of both reports go to the build folder (due_copie/).
//
// A copy whose session folder has no room for its print databases, or that
// cannot make its session folder at all, does not start: it says so, naming
// the folder and the cause in words. A program folder that cannot be
// written (mounted read-only) starts and rates, and the copies change
// nothing in a program folder they could write, whatever state its print
// databases were left in.
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <chrono>
#include <fstream>
#include <map>
#include <vector>

#include "common/program_folder.h"
#include "data/connessioni.h"
#include "tests/altro_programma.h"
#include "tests/docx_support.h"
#include "tests/istantanea.h"
#include "tests/libreoffice.h"
#include "tests/ui/ui_support.h"

namespace {

namespace fs = std::filesystem;

using ProvaUi::Finestra;
using ProvaUi::Mostrata;
using ProvaUi::Quando;

// The rows of a table.
long Righe(Db::Database& db, const char* tabella) {
    return db.OpenRecordset(std::string("SELECT count(*) AS n FROM ") + tabella).Field("n").AsLong();
}

// --------------------------------------------------------------- the child

// What the child could not do goes into `segni`.errore, and the child ends.
[[noreturn]] void Manca(const fs::path& segni, const std::string& cosa) {
    std::ofstream(segni.string() + ".errore") << cosa << "\n";
    std::_Exit(3);
}

// A click on the visible, enabled control `nome` of the Qt window `f`.
void Premi(const fs::path& segni, QWidget* f, const char* nome) {
    auto* w = f ? f->findChild<QWidget*>(nome) : nullptr;
    if (!w || !w->isVisible() || !w->isEnabled()) Manca(segni, std::string("no control ") + nome + " to click");
    QTest::mouseClick(w, Qt::LeftButton);
}

// A copy of the program: the family QXS rated, the model `modello` clicked
// in the results grid and opened ("Calcola il modello selezionato"), its
// "Stampa"; with the print-data dialog shown it writes `segni`.dialogo and
// waits for `segni`.stampa before pressing the dialog's "Stampa". The
// document handed to the desktop is named in `segni`.documento; then the
// windows are closed and "Fine" ends the program.
// With the model "-", the program is only started: its message boxes are
// answered, and the main window, once shown, unloaded as "Fine" unloads it.
// With the model "=", its message boxes answered too, it writes into
// `segni`.copie what the session's copies of the print databases hold once
// the main window shows (the rows of the error log and of the workbook's
// first table), rates the family QXS, writes the rows of the results grid
// into `segni`.righe and ends with "Precedente" and "Fine".
int Copia(int argc, char** argv) {
    QApplication app(argc, argv);
    FormatoNumeri::FissaLocaleC();
    std::string errore;
    if (!Cartella::LeggiOpzioneCartella(argc, argv, errore) || argc < 4) return 2;
    const std::string modello = argv[2];
    const fs::path segni = argv[3];
    Programma::Risorse();
    Programma::Desktop();
    // Each message box is answered, its picture kept in `segni`.png.
    QTimer risposte;
    QObject::connect(&risposte, &QTimer::timeout, [segni] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->buttons().isEmpty()) return;
        box->grab().save(QString::fromStdString(segni.string() + ".png"));
        box->buttons().first()->click();
    });
    if (modello == "-") {
        risposte.start(20);
        Quando([] { return Mostrata("frminput"); }, [] { Ui::Forms("frminput").Unload(); });
        return Programma::Esegui();
    }
    if (modello == "=") risposte.start(20);
    Mod_main::ImpostaApritore([segni](const std::string& documento) {
        std::ofstream(segni.string() + ".documento") << documento;
        return 33;
    });
    Quando([] { return Mostrata("frminput"); },
           [=] {
               if (modello == "=") {
                   if (Connessioni::PercorsoStampa() == Cartella::File("vantix_stampa.db"))
                       Manca(segni, "no copy of the print databases");
                   auto stampa = Connessioni::ApriStampa();
                   auto xl = Connessioni::ApriStampaXL();
                   std::ofstream(segni.string() + ".copie")
                       << Righe(stampa, "tbl_ERRORI") << " " << Righe(xl, "T_OUTPUT_0");
               }
               if (!ProvaUi::Scegli(0, 0, "QXS")) Manca(segni, "no family QXS");
               Quando([] { return Mostrata("frmDettaglio"); },
                      [=] {
                          auto* r = Finestra("frmDettaglio");
                          auto* g = r->findChild<QTableWidget*>("grdResult");
                          if (modello == "=") {
                              std::ofstream(segni.string() + ".righe") << (g ? g->rowCount() : 0);
                              Premi(segni, r, "cmdPreced");
                              return;
                          }
                          int riga = -1;
                          for (int i = 0; g && i < g->rowCount(); ++i)
                              if (g->item(i, 0) && g->item(i, 0)->text().toStdString() == modello) riga = i;
                          if (riga < 0) Manca(segni, "no row of " + modello);
                          g->scrollToItem(g->item(riga, 0));
                          QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                                            g->visualItemRect(g->item(riga, 0)).center());
                          Quando([] { return Mostrata("frmDettaglio1"); },
                                 [=] {
                                     auto* d = Finestra("frmDettaglio1");
                                     Quando([] { return Mostrata("frmDatiStampa"); },
                                            [=] {
                                                std::ofstream(segni.string() + ".dialogo") << "1";
                                                Quando([=] { return fs::exists(segni.string() + ".stampa"); },
                                                       [=] {
                                                           auto* s = Finestra("frmDatiStampa");
                                                           Premi(segni, s, "cmdStampa");
                                                           Premi(segni, s, "CmdEsci");
                                                       });
                                            });
                                     Premi(segni, d, "cmdStampa");
                                     Premi(segni, d, "cmdFine");
                                 });
                          Premi(segni, r, "cmdCalcola");
                          Premi(segni, r, "cmdPreced");
                      });
               Premi(segni, Finestra("frminput"), "cmdCalcola");
               Premi(segni, Finestra("frminput"), "cmdFine");
           });
    return Programma::Esegui();
}

// ---------------------------------------------------------------- the test

// The value of the report row whose caption is `caption` (the cell two
// after it: caption, unit, value).
std::string Valore(const fs::path& docx, const std::string& caption) {
    for (const auto& t : ProvaDocx::Celle(ProvaDocx::Parte(docx, "word/document.xml")))
        for (size_t i = 0; i + 2 < t.size(); ++i)
            if (t[i] == caption) return t[i + 2];
    return {};
}

}  // namespace

class DueCopie : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { Programma::Risorse(); }

    void eachCopysReportShowsItsOwnModelsFigures() {
        ProvaUi::Cartella cartella;
        // The temporary and runtime folders of both copies, and the signs
        // the test and the copies give each other.
        struct Cartelle {
            fs::path base, tmp, run;
            explicit Cartelle(const fs::path& b) : base(b), tmp(b / "tmp"), run(b / "run") {
                fs::create_directories(tmp);
                fs::create_directories(run);
                fs::permissions(run, fs::perms::owner_all, fs::perm_options::replace);
            }
            ~Cartelle() {
                std::error_code ec;
                fs::remove_all(base, ec);
            }
        } cartelle(cartella.Path().parent_path() / (cartella.Path().filename().string() + "-copie"));
        const fs::path &base = cartelle.base, &tmp = cartelle.tmp, &run = cartelle.run;
        // What the program folder holds before the copies run (the documents
        // go into Report/, the settings of the test into vantix/), and the
        // rows of its print databases.
        const auto cartellaPrima = Prova::Istantanea(cartella.Path(), {"Report", "vantix"});
        std::map<std::string, long> righeProgramma;
        for (const char* nome : {"vantix_stampa.db", "vantix_stampaXL.db"}) {
            auto db = Db::Database::OpenReadOnly((cartella.Path() / nome).string());
            righeProgramma[nome] = db.OpenRecordset("SELECT count(*) AS n FROM T_OUTPUT_0").Field("n").AsLong();
        }
        struct Copia {
            std::string modello;
            fs::path segni;
            QProcess processo;
        };
        Copia copie[2];
        copie[0].modello = "QXS 17";
        copie[1].modello = "QXS 220";
        for (int i = 0; i < 2; ++i) {
            copie[i].segni = base / ("copia" + std::to_string(i));
            auto ambiente = QProcessEnvironment::systemEnvironment();
            ambiente.insert("TMPDIR", QString::fromStdString(tmp.string()));
            ambiente.insert("XDG_RUNTIME_DIR", QString::fromStdString(run.string()));
            ambiente.insert("XDG_CONFIG_HOME", QString::fromStdString(cartella.Path().string()));
            ambiente.insert("QT_QPA_PLATFORM", "offscreen");
            copie[i].processo.setProcessEnvironment(ambiente);
            copie[i].processo.setProcessChannelMode(QProcess::ForwardedChannels);
            copie[i].processo.start(QCoreApplication::applicationFilePath(),
                                    {"--programma", QString::fromStdString(copie[i].modello),
                                     QString::fromStdString(copie[i].segni.string()), "--folder",
                                     QString::fromStdString(cartella.Path().string())});
            QVERIFY(copie[i].processo.waitForStarted());
        }
        auto segno = [](const Copia& c, const char* nome) { return fs::path(c.segni.string() + "." + nome); };
        auto attendi = [&](const Copia& c, const char* nome) {
            const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(90);
            while (!fs::exists(segno(c, nome)) && !fs::exists(segno(c, "errore")) &&
                   std::chrono::steady_clock::now() < limite)
                QTest::qWait(20);
            std::ifstream e(segno(c, "errore"));
            std::string errore((std::istreambuf_iterator<char>(e)), {});
            return errore.empty() ? fs::exists(segno(c, nome)) : (qWarning("%s", errore.c_str()), false);
        };
        // Both print-data dialogs open; the second copy prints, then the first.
        QVERIFY(attendi(copie[0], "dialogo"));
        QVERIFY(attendi(copie[1], "dialogo"));
        std::ofstream(segno(copie[1], "stampa")) << "1";
        QVERIFY(attendi(copie[1], "documento"));
        std::ofstream(segno(copie[0], "stampa")) << "1";
        QVERIFY(attendi(copie[0], "documento"));
        fs::path documenti[2];
        for (int i = 0; i < 2; ++i) {
            QVERIFY(copie[i].processo.state() == QProcess::NotRunning || copie[i].processo.waitForFinished(30000));
            QCOMPARE(copie[i].processo.exitStatus(), QProcess::NormalExit);
            QCOMPARE(copie[i].processo.exitCode(), 0);
            std::ifstream f(segno(copie[i], "documento"));
            std::string percorso;
            std::getline(f, percorso);
            documenti[i] = percorso;
        }

        // Each report: its model, and its model's figures at the family's
        // default conditions (each model printed alone shows the same).
        const struct {
            const char* modello;
            std::vector<std::pair<const char*, const char*>> righe;
        } attesi[] = {{"QXS 17", {{"Potenza frigorifera", "17.9"},
                                  {"Portata acqua utenza", "3069"},
                                  {"Potenza assorbita", "5.8"}}},
                      {"QXS 220", {{"Potenza frigorifera", "223.2"},
                                   {"Portata acqua utenza", "38328"},
                                   {"Potenza assorbita", "73.6"}}}};
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(Valore(documenti[i], "Modello"), std::string(attesi[i].modello));
            for (const auto& [caption, valore] : attesi[i].righe)
                QVERIFY2(Valore(documenti[i], caption) == valore,
                         (attesi[i].modello + std::string(": ") + caption + " " + Valore(documenti[i], caption))
                             .c_str());
        }
        // Neither copy changed anything in the program folder (its print
        // databases' bytes and times included) or made anything beside its
        // files, nor left anything in the temporary or runtime folders.
        const std::string cambiato =
            Prova::Differenze(cartellaPrima, Prova::Istantanea(cartella.Path(), {"Report", "vantix"}));
        QVERIFY2(cambiato.empty(), cambiato.c_str());
        for (const char* nome : {"vantix_stampa.db", "vantix_stampaXL.db"}) {
            auto db = Db::Database::OpenReadOnly((cartella.Path() / nome).string());
            QCOMPARE(db.OpenRecordset("SELECT count(*) AS n FROM T_OUTPUT_0").Field("n").AsLong(), righeProgramma[nome]);
        }
        QVERIFY(fs::is_empty(tmp));
        QVERIFY(fs::is_empty(run));

        // The pages of both reports, to be looked at.
        if (!Prova::LibreOffice::Installato()) QSKIP("LibreOffice is not installed: no pages of the reports");
        Prova::LibreOffice lo;
        for (int i = 0; i < 2; ++i) {
            const fs::path pdf = lo.Converti(documenti[i], "pdf", base / "pdf");
            QVERIFY(!Prova::PaginePng(pdf, fs::path(VANTIX_BUILD_DIR) / "due_copie" / ("copia" + std::to_string(i)), 70)
                         .empty());
        }
    }

    // A copy whose session folder (in a mount namespace of the copy's own)
    // is on a file system of 32 KB, where the first print database does not
    // fit, or on one that cannot be written, where the folder itself cannot
    // be made: it does not start, and says why in words, naming the folder.
    // The file system is the runtime and the temporary folder at once (a
    // runtime folder that cannot be written alone gives way to the temporary
    // folder).
    void aCopyWithoutRoomForItsPrintDatabasesDoesNotStart_data() {
        QTest::addColumn<QString>("montaggio");
        QTest::addColumn<int>("stringa");
        QTest::addColumn<QString>("immagine");
        QTest::newRow("no room for the print databases") << "size=32k" << 331 << "senza_spazio.png";
        QTest::newRow("no session folder can be made") << "size=32k,ro" << 332 << "senza_sessione.png";
    }
    void aCopyWithoutRoomForItsPrintDatabasesDoesNotStart() {
        QFETCH(QString, montaggio);
        QFETCH(int, stringa);
        QFETCH(QString, immagine);
        if (QProcess::execute("unshare", {"--user", "--map-root-user", "--mount", "true"}) != 0)
            QSKIP("user and mount namespaces are not permitted here: no small file system for the session folder");
        ProvaUi::Cartella cartella;
        Connessioni::ApriDatabaseDati();
        const std::string causa = Connessioni::Dati()
                                      .OpenRecordset("SELECT \"ITALIANO\" FROM \"Lingue\" WHERE \"ID_Stringa\" = ?",
                                                     {stringa})
                                      .Field("ITALIANO")
                                      .AsText();
        Connessioni::ChiudiDatabaseDati();
        QVERIFY(!causa.empty());
        const fs::path run = cartella.Path() / "run";
        fs::create_directories(run);
        QProcess copia;
        auto ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("XDG_RUNTIME_DIR", QString::fromStdString(run.string()));
        ambiente.insert("TMPDIR", QString::fromStdString(run.string()));
        ambiente.insert("XDG_CONFIG_HOME", QString::fromStdString(cartella.Path().string()));
        ambiente.insert("QT_QPA_PLATFORM", "offscreen");
        copia.setProcessEnvironment(ambiente);
        copia.start("unshare", {"--user", "--map-root-user", "--mount", "sh", "-c",
                                "mount -t tmpfs -o " + montaggio +
                                    " tmpfs \"$XDG_RUNTIME_DIR\" || exit 77; exec \"$0\" \"$@\"",
                                QCoreApplication::applicationFilePath(), "--programma", "-",
                                QString::fromStdString((cartella.Path() / "segni").string()), "--folder",
                                QString::fromStdString(cartella.Path().string())});
        QVERIFY(copia.waitForFinished(60000));
        const std::string uscita = copia.readAllStandardError().toStdString();
        if (copia.exitCode() == 77) QSKIP(("no file system can be mounted here: " + uscita).c_str());
        QCOMPARE(copia.exitCode(), 1);
        for (const std::string& atteso : {std::string("Il programma non pu\u00f2 partire."), run.string(), causa})
            QVERIFY2(uscita.find(atteso) != std::string::npos, (atteso + "\n" + uscita).c_str());
        // The message the user sees, to be looked at.
        const fs::path png = fs::path(VANTIX_BUILD_DIR) / "due_copie" / immagine.toStdString();
        fs::create_directories(png.parent_path());
        QVERIFY(fs::exists(cartella.Path() / "segni.png"));
        fs::copy_file(cartella.Path() / "segni.png", png, fs::copy_options::overwrite_existing);
    }

    // The program folder's print databases are only read, whatever state
    // they were left in: as built, in the write-ahead mode, or with a row
    // that another program, killed, left only in the log, whose index is
    // gone or emptied since. Whether the folder cannot be written (mounted
    // read-only in a mount namespace of the copy's own, as an installation
    // another user owns) or can, the program starts, its session's copies
    // hold what the files and their logs hold, "Calcola" rates the family,
    // and nothing in the folder changes or is made beside its files.
    void aProgramFolderIsOnlyReadAndStartsAndRates_data() {
        QTest::addColumn<QString>("stato");
        QTest::addColumn<bool>("solaLettura");
        for (bool solaLettura : {true, false}) {
            const char* cartella = solaLettura ? "read-only folder" : "writable folder";
            for (const char* stato : {"as built", "left in write-ahead mode", "a row in the log, its index gone",
                                      "a row in the log, its index emptied"}) {
                if (!solaLettura && std::string(stato).find("row") == std::string::npos) continue;
                QTest::newRow((std::string(cartella) + ", " + stato).c_str()) << stato << solaLettura;
            }
        }
    }
    void aProgramFolderIsOnlyReadAndStartsAndRates() {
        QFETCH(QString, stato);
        QFETCH(bool, solaLettura);
        if (solaLettura && QProcess::execute("unshare", {"--user", "--map-root-user", "--mount", "true"}) != 0)
            QSKIP("user and mount namespaces are not permitted here: no read-only program folder");
        ProvaUi::Cartella cartella;
        // The rows the copies hold: the files' and the one only in the log.
        std::string attese;
        for (const auto& [nome, tabella] : {std::pair<const char*, std::string>{"vantix_stampa.db", "tbl_ERRORI"},
                                            {"vantix_stampaXL.db", "T_OUTPUT_0"}}) {
            const std::string percorso = (cartella.Path() / nome).string();
            long righe = 0;
            {
                auto db = Db::Database::OpenReadOnly(percorso);
                righe = Righe(db, tabella.c_str());
            }
            if (stato == "left in write-ahead mode")
                Db::Database::Open(percorso, Db::Database::Mode::Plain).OpenRecordset("SELECT 1");
            if (stato.startsWith("a row")) {
                QVERIFY(Prova::RigaSoloNelLog(percorso, [&tabella](Db::Database& db) {
                    db.AddNew(tabella, {{tabella == "tbl_ERRORI" ? "NomeModello" : "Macchina", "QXS 17"}});
                }));
                ++righe;
                if (stato.endsWith("gone"))
                    fs::remove(percorso + "-shm");
                else
                    fs::resize_file(percorso + "-shm", 0);
            }
            attese += (attese.empty() ? "" : " ") + std::to_string(righe);
        }
        // The runtime and settings folders, and the signs, outside the program folder.
        const fs::path fuori = cartella.Path().string() + "-fuori";
        const fs::path run = fuori / "run";
        fs::create_directories(run);
        fs::permissions(run, fs::perms::owner_all, fs::perm_options::replace);
        const auto prima = Prova::Istantanea(cartella.Path());
        QProcess copia;
        auto ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("XDG_RUNTIME_DIR", QString::fromStdString(run.string()));
        ambiente.insert("XDG_CONFIG_HOME", QString::fromStdString(fuori.string()));
        ambiente.insert("QT_QPA_PLATFORM", "offscreen");
        ambiente.insert("VANTIX_PROVA_CARTELLA", QString::fromStdString(cartella.Path().string()));
        copia.setProcessEnvironment(ambiente);
        copia.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        const QStringList programma = {QCoreApplication::applicationFilePath(), "--programma", "=",
                                       QString::fromStdString((fuori / "segni").string()), "--folder",
                                       QString::fromStdString(cartella.Path().string())};
        if (solaLettura)
            copia.start("unshare", QStringList{"--user", "--map-root-user", "--mount", "sh", "-c",
                                               "mount --bind \"$VANTIX_PROVA_CARTELLA\" \"$VANTIX_PROVA_CARTELLA\" && "
                                               "mount -o remount,bind,ro \"$VANTIX_PROVA_CARTELLA\" || exit 77; "
                                               "touch \"$VANTIX_PROVA_CARTELLA/scritto\" 2>/dev/null && exit 78; "
                                               "exec \"$0\" \"$@\""} +
                                       programma);
        else
            copia.start(programma.first(), programma.mid(1));
        QVERIFY(copia.waitForFinished(90000));
        const std::string uscita = copia.readAllStandardError().toStdString();
        std::error_code ec;
        const auto leggi = [&fuori](const char* segno) {
            std::ifstream f(fuori / (std::string("segni.") + segno));
            return std::string((std::istreambuf_iterator<char>(f)), {});
        };
        const std::string righe = leggi("righe"), copie = leggi("copie"), errore = leggi("errore");
        fs::remove_all(fuori, ec);
        if (copia.exitCode() == 77) QSKIP(("no folder can be mounted read-only here: " + uscita).c_str());
        QVERIFY2(copia.exitCode() != 78, "the read-only program folder could be written");
        QVERIFY2(copia.exitCode() == 0, (uscita + errore).c_str());
        QCOMPARE(copie, attese);
        QVERIFY2(std::atoi(righe.c_str()) > 20, (uscita + errore).c_str());  // the 20 models of QXS and the headings
        const std::string cambiato = Prova::Differenze(prima, Prova::Istantanea(cartella.Path()));
        QVERIFY2(cambiato.empty(), cambiato.c_str());
    }
};

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--programma") return Copia(argc, argv);
    QApplication app(argc, argv);
    DueCopie prova;
    return QTest::qExec(&prova, argc, argv);
}

#include "test_ui_due_copie.moc"
