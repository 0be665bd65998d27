// The program on Qt, offscreen: start-up and its failures, the main window's
// brand look, a box that loses the focus with a bad value, exit, and a
// screenshot of the main window after start-up (written to the build folder).
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <iostream>
#include <sstream>

#include "data/ConnessioniDati.h"
#include "common/SelezioneCorrente.h"
#include "common/stringhe.h"
#include "shell/ui/programma.h"
#include "tests/campione_front.h"
#include "tests/ui/ui_support.h"

namespace {

namespace fs = std::filesystem;

FinestraQt* Principale() {
    // The Qt window that backs the "frminput" form.
    return FinestraQt::Di(Ui::Forms("frminput"));
}

template <class W>
W* Widget(const char* nome) {
    // Null when the main window has no child of that type and name.
    return Principale()->findChild<W*>(nome);
}

// Writes the test families into the private engineering database.
void Famiglie() {
    // The database is closed again after the writing, so the program starts with no data
    // connection left open.
    Connessioni::ApriDatabaseDati();
    CampioneFront::Prepara();
    Connessioni::ChiudiDatabaseDati();
}

}  // namespace

// Each private slot is one test; Qt calls init before and cleanup after each of them.
class AvvioQt : public QObject {
    Q_OBJECT
  private slots:
    // Program resources are loaded once for the whole run.
    void initTestCase() { Programma::Risorse(); }

    void init() {
        cartella_ = std::make_unique<ProvaUi::Cartella>();
        messaggi_ = std::make_unique<ProvaUi::Messaggi>();
        // -99 is never an end code, so a test can tell whether the end callback ran.
        fine_ = -99;
        // The end code is recorded here instead of ending the run.
        Programma::Legame().AllaFine = [this](int codice) { fine_ = codice; };
    }
    void cleanup() {
        messaggi_.reset();
        cartella_.reset();
    }

    // Famiglie is not called, so start-up uses the sample databases as built.
    void screenshotOfTheMainWindowAfterStartUp() {
        // The sample databases as they are built.
        int codice = -1;
        QVERIFY(Programma::Avvia(codice));
        QCOMPARE(codice, 0);
        auto* w = Principale();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // A short wait after exposure lets painting finish before the grab.
        QTest::qWait(50);
        QImage immagine = w->grab().toImage();
        QVERIFY(!immagine.isNull());
        fs::path file = fs::path(VANTIX_PROGRAM_DIR).parent_path() / "frminput.png";
        QVERIFY(immagine.save(QString::fromStdString(file.string())));
        QVERIFY(messaggi_->Prendi().empty());
    }

    void startUpShowsTheMainWindowWithTheBrandLook() {
        Famiglie();
        int codice = -1;
        QVERIFY(Programma::Avvia(codice));
        auto* w = Principale();
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QString::fromStdString(Stringa(60) + " 0.8.8C"));
        // A client area of 12540 x 10260 twips, fixed size.
        QCOMPARE(w->size(), QSize(836, 684));
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!w->windowIcon().isNull());
        QCOMPARE(w->palette().color(QPalette::Window), QColor(216, 228, 248));
        auto* logo = Widget<QLabel>("LogoImage");
        QVERIFY(logo->isVisible());
        QCOMPARE(logo->geometry(), QRect(633, 376, 178, 65));
        QVERIFY(!logo->pixmap().isNull());
        QVERIFY(!Widget<QLabel>("imgBackground")->pixmap().isNull());
        QVERIFY(!Widget<QLabel>("imgChiller")->pixmap().isNull());
        QVERIFY(!Widget<QLabel>("imgFlagLingue")->pixmap().isNull());
        auto* lista = Widget<QListWidget>("lstFam");
        // The two test families, with the first one selected.
        QCOMPARE(lista->count(), 2);
        QCOMPARE(lista->currentRow(), 0);
        QCOMPARE(Widget<QLineEdit>("txtUtTw1C")->text(), QString("12"));
        // Hidden machine types stay hidden, their labels too.
        QVERIFY(!w->findChild<QWidget*>("optTipoMac(3)")->isVisible());
        QVERIFY(!w->findChild<QWidget*>("lbloptTipoMac(3)")->isVisible());
        // The other windows are loaded, hidden.
        QVERIFY(FinestraQt::Di(Ui::Forms("frmDettaglio1")));
        QVERIFY(!FinestraQt::Di(Ui::Forms("frmDettaglio1"))->isVisible());
    }

    void aBoxThatLosesTheFocusWithABadValueShowsTheLimitsAndTakesTheDefault() {
        Famiglie();
        int codice = -1;
        QVERIFY(Programma::Avvia(codice));
        QVERIFY(QTest::qWaitForWindowActive(Principale()));
        // Leaving the box with 25, outside -8 to 18, shows the limits and puts back the default of
        // 7.
        auto* box = Widget<QLineEdit>("txtUtTw2C");
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        box->selectAll();
        QTest::keyClicks(box, "25");
        // The form layer sees the typed text before the focus leaves.
        QCOMPARE(Ui::Forms("frminput")("txtUtTw2C").Text(), std::string("25"));
        Widget<QLineEdit>("txtUtTw1C")->setFocus();
        // Gives the focus-loss check time to show its message and restore the default.
        QTest::qWait(100);
        QCOMPARE(messaggi_->Prendi(), std::vector<std::string>{"Valore fuori dai limiti ammessi: -8 --> 18"});
        QCOMPARE(box->text(), QString("7"));
        // A decimal comma is read, the number shown in the regional format.
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        box->selectAll();
        QTest::keyClicks(box, "6,5");
        Widget<QLineEdit>("txtUtTw1C")->setFocus();
        // QTRY_COMPARE waits until the box is reformatted: the comma is read as a decimal point
        // and the number is shown as 6.5.
        QTRY_COMPARE(box->text(), QString("6.5"));
        QVERIFY(messaggi_->Prendi().empty());
    }

    void exitMarksTheDatabaseAndEndsTheProgram() {
        Famiglie();
        int codice = -1;
        QVERIFY(Programma::Avvia(codice));
        {
            auto& db = Connessioni::Dati();
            // A non-zero state before exit, so the test can see that exit writes 0.
            db.Execute("UPDATE \"Stato_DataBase\" SET \"Stato_DB\" = 7");
        }
        QTest::mouseClick(Widget<QPushButton>("cmdFine"), Qt::LeftButton);
        QCOMPARE(fine_, 0);
        QVERIFY(!ConnessioniDati.DatabaseDati.IsOpen());
        // The database is reopened with its encryption key, after exit has closed it, to read the
        // stored state.
        auto db = Db::Database::Open(Connessioni::PercorsoDati(), Db::Database::Mode::Encrypted, "qem5831");
        QCOMPARE(db.OpenRecordset("SELECT \"Stato_DB\" FROM \"Stato_DataBase\"").Field("Stato_DB").AsLong(),
                 0);
    }

    // Each row gives one start-up fault and a word that must appear both on standard error and in
    // the single message.
    void startUpFailuresShowOneMessageAndStartNothing_data() {
        QTest::addColumn<QString>("guasto");
        QTest::addColumn<QString>("parola");
        QTest::newRow("no engineering database") << "dati"
                                                 << "vantix_data.db";
        QTest::newRow("wrong key") << "chiave"
                                   << "vantix_data.db";
        QTest::newRow("empty Info") << "info"
                                    << "Info";
        QTest::newRow("no Stato_DataBase") << "stato"
                                           << "Stato_DataBase";
        QTest::newRow("zero-byte engineering database") << "vuoto"
                                                        << "non \u00e8 un database";
        QTest::newRow("no error log table") << "registro"
                                            << "tbl_ERRORI";
    }

    void startUpFailuresShowOneMessageAndStartNothing() {
        QFETCH(QString, guasto);
        QFETCH(QString, parola);
        auto sql = [](const char* s) {
            auto db =
                Db::Database::Open(Connessioni::PercorsoDati(), Db::Database::Mode::Encrypted, "qem5831");
            db.Execute(s);
        };
        if (guasto == "dati") fs::remove(Connessioni::PercorsoDati());
        // A wrong key in the environment makes the data database unreadable.
        if (guasto == "chiave") setenv("VANTIX_DATABASE_KEY", "sbagliata", 1);
        if (guasto == "info") sql("DELETE FROM \"Info\"");
        if (guasto == "stato") sql("DROP TABLE \"Stato_DataBase\"");
        // A zero-byte file is no longer a database.
        if (guasto == "vuoto") fs::resize_file(Connessioni::PercorsoDati(), 0);
        if (guasto == "registro") Connessioni::ApriStampa().Execute("DROP TABLE \"tbl_ERRORI\"");
        int codice = 0;
        // The reason also goes to standard error.
        std::ostringstream errore;
        // Standard error is restored right after Avvia and before any check, because a failing
        // check returns early.
        auto* prima = std::cerr.rdbuf(errore.rdbuf());
        bool avviato = Programma::Avvia(codice);
        std::cerr.rdbuf(prima);
        // The environment outlives a data row, so the key is removed before the next row runs.
        unsetenv("VANTIX_DATABASE_KEY");
        QVERIFY2(QString::fromStdString(errore.str()).contains(parola), errore.str().c_str());
        QVERIFY(!avviato);
        QCOMPARE(codice, 1);
        auto testi = messaggi_->Prendi();
        QCOMPARE(testi.size(), size_t(1));
        QVERIFY2(QString::fromStdString(testi[0]).contains(parola), testi[0].c_str());
        QVERIFY(!ConnessioniDati.DatabaseDati.IsOpen());
        // Any window still visible must be a message box; its object name is shown on failure.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible() || qobject_cast<QMessageBox*>(w), qPrintable(w->objectName()));
    }

  private:
    std::unique_ptr<ProvaUi::Cartella> cartella_;
    std::unique_ptr<ProvaUi::Messaggi> messaggi_;
    int fine_ = -99;
};

QTEST_MAIN(AvvioQt)
#include "test_ui_avvio.moc"
