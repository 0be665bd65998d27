// The languages on Qt, offscreen: the main window in German and in Russian
// (screenshots written to the build folder), Cyrillic drawn by an installed
// font, the access dialog and the about box as windows.
#include <optional>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "common/AccessoTecnico.h"
#include "common/DatiLingua.h"
#include "common/stringhe.h"
#include "shell/shell.h"
#include "shell/ui/programma.h"
#include "tests/ui/ui_support.h"

namespace {

namespace fs = std::filesystem;

using ProvaUi::Finestra;
// Finds the window by name, then its child of type W with the given object name; findChild gives
// null when no such child exists, so a wrong name fails at the first use of the pointer.
template <class W>
W* Widget(const char* finestra, const char* nome) {
    return Finestra(finestra)->findChild<W*>(nome);
}

using ProvaUi::Mostrata;
using ProvaUi::Quando;

}  // namespace

// Each test gets a fresh ProvaUi::Ambiente, made in init and dropped in cleanup, so messages taken
// by one test never reach the next.
class LingueQt : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { Programma::Risorse(); }
    void init() { ambiente_.emplace(); }
    void cleanup() { ambiente_.reset(); }

    // Each row names the index passed to the language list's SceltaUtente, the screenshot's file
    // name and the caption "Calcola" must take in that language.
    void screenshotsOfTheMainWindowInGermanAndRussian_data() {
        QTest::addColumn<int>("lingua");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("calcola");
        QTest::newRow("German") << 3 << "frminput_deutsch.png"
                                << "Berechnen";
        QTest::newRow("Russian") << 5 << "frminput_russian.png" << QString::fromUtf8("Рассчитать");
    }

    void screenshotsOfTheMainWindowInGermanAndRussian() {
        QFETCH(int, lingua);
        QFETCH(QString, file);
        QFETCH(QString, calcola);
        int codice = -1;
        QVERIFY(Programma::Avvia(codice));
        auto* w = Finestra("frminput");
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The language is chosen as a user's choice; the short wait lets the window relabel before
        // its texts are read.
        Ui::Forms("frminput")("cboLingue").SceltaUtente(lingua);
        QTest::qWait(50);
        auto* bottone = Widget<QPushButton>("frminput", "cmdCalcola");
        QCOMPARE(bottone->text(), calcola);
        // Outside technical mode the title is string 60 of the chosen language plus the version
        // only; technical mode lengthens it (see the last check of the access-dialog test).
        QCOMPARE(w->windowTitle(), QString::fromStdString(Stringa(60) + " 0.8.8C"));
        // Every character of the caption has a glyph in the font the label uses.
        auto* titolo = Widget<QLabel>("frminput", "lblfrmutenza");
        QFontMetrics metrica(titolo->font());
        // Each character must have a glyph in the label's font, with the whole caption as the
        // failure message; an empty caption would pass this loop, hence the next check.
        for (QChar c : titolo->text()) QVERIFY2(metrica.inFontUcs4(c.unicode()), qPrintable(titolo->text()));
        QVERIFY(!titolo->text().isEmpty());
        QImage immagine = w->grab().toImage();
        QVERIFY(!immagine.isNull());
        fs::path percorso = fs::path(VANTIX_PROGRAM_DIR).parent_path() / file.toStdString();
        QVERIFY(immagine.save(QString::fromStdString(percorso.string())));
        // Prendi drains the messages collected so far; an empty result means switching language
        // showed none.
        QVERIFY(ambiente_->messaggi.Prendi().empty());
    }

    void theAccessDialogSwitchesTheTechnicalModeThroughItsWindow() {
        QVERIFY(ProvaUi::Avvia());
        // The dialog is modal: type and press OK once it shows.
        Quando([] { return Mostrata("PSWD"); },
               [] {
                   auto* pass = Widget<QLineEdit>("PSWD", "pass");
                   QVERIFY(pass);
                   QCOMPARE(pass->echoMode(), QLineEdit::Password);
                   QTest::keyClicks(pass, "BRAVENT");
                   QTest::mouseClick(Widget<QPushButton>("PSWD", "OK"), Qt::LeftButton);
               });
        QTest::mouseClick(Widget<QLabel>("frminput", "lblTecnico2"), Qt::LeftButton);
        // QTRY retries while events run, because the mode is set only once the dialog has closed.
        QTRY_COMPARE(AccessoTecnico.ModoTecnico, 1);
        std::vector<std::string> testi;
        // The messages are gathered across retries: Prendi drains them, so a retry without the
        // vector would lose those already taken.
        QTRY_VERIFY([&] {
            for (auto& t : ambiente_->messaggi.Prendi()) testi.push_back(t);
            return !testi.empty();
        }());
        QCOMPARE(testi, std::vector<std::string>{
                            "ATTENZIONE: Abilitati limiti estesi e visualizzazione di Tc e Te"});
        QCOMPARE(Widget<QLabel>("frminput", "lblTecnico2")->text(), QString("Technical Version"));
        QTRY_VERIFY(Finestra("frminput")->windowTitle().endsWith("0.8.8C- 20130412-00"));
    }

    void theAboutBoxShowsTheVersions() {
        QVERIFY(ProvaUi::Avvia());
        QString versione, db;
        bool logo = false;
        Quando([] { return Mostrata("Info"); },
               [&] {
                   versione = Widget<QLabel>("Info", "lblVersione")->text();
                   db = Widget<QLabel>("Info", "lblDBver")->text();
                   logo = Widget<QLabel>("Info", "LogoImage")->isVisible();
                   QTest::mouseClick(Widget<QPushButton>("Info", "OK"), Qt::LeftButton);
               });
        QTest::mouseClick(Widget<QPushButton>("frminput", "Informazioni"), Qt::LeftButton);
        QTRY_VERIFY(!versione.isEmpty());
        QCOMPARE(versione, QString("0.8.8C- 20130412-00"));
        QVERIFY(!db.isEmpty());
        QVERIFY(logo);
        // Closed; the language load that the main window's activation runs
        // loads it again, hidden.
        QTRY_VERIFY(!Mostrata("Info"));
        QVERIFY(Finestra("frminput")->isVisible());
    }

    void theHelpKeyOpensTheHelpFileOfTheLanguage() {
        int codice = -1;
        QVERIFY(Programma::Avvia(codice));
        auto* w = Finestra("frminput");
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The help files are copied to where Cartella::File points, so F1 has a file to hand to
        // the opener.
        for (const char* f : {"chiller10.html", "chiller30.html"})
            fs::copy_file(fs::path(VANTIX_PROGRAM_DIR) / f, Cartella::File(f),
                          fs::copy_options::overwrite_existing);
        std::vector<std::string> aperti;
        // The opener records each path instead of opening it, so the test sees which file F1 asks
        // for.
        Mod_main::ImpostaApritore([&](const std::string& p) {
            aperti.push_back(p);
            return 42;
        });
        // With language 1 chosen, F1 asks for chiller30.html, as the check below expects.
        Ui::Forms("frminput")("cboLingue").SceltaUtente(1);
        QTest::keyClick(w, Qt::Key_F1);
        Programma::Desktop();  // installed once; the test's opener stays
        QCOMPARE(aperti, std::vector<std::string>{Cartella::File("chiller30.html")});
        // The file was copied, not moved: the program folder still holds it.
        QVERIFY(fs::exists(fs::path(VANTIX_PROGRAM_DIR) / "chiller30.html"));
        QVERIFY(ambiente_->messaggi.Prendi().empty());
    }

  private:
    std::optional<ProvaUi::Ambiente> ambiente_;
};

QTEST_MAIN(LingueQt)
#include "test_ui_lingue.moc"
