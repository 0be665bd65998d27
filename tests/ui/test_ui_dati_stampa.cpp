// The print-data dialog on Qt, offscreen: today's date in the regional short
// form, the technical-mode warning on showing, a report that fails (message
// naming the cause, the dialog usable again with what was typed), one whose
// print database is gone (named with the cause in words), and a screenshot
// written to the build folder.
#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QtTest>

#include "common/AccessoTecnico.h"
#include "common/causa.h"
#include "common/messaggi.h"
#include "common/stringhe.h"
#include "data/connessioni.h"
#include "print/stampa.h"
#include "shell/ui/programma.h"
#include "tests/campione_front.h"
#include "tests/ui/ui_support.h"

namespace {

namespace fs = std::filesystem;

template <class W>
W* Widget(const char* nome) {
    auto* f = FinestraQt::Di(Ui::Forms("frmDatiStampa"));
    // Null when the form has no Qt window yet.
    return f ? f->findChild<W*>(nome) : nullptr;
}

void Famiglie() {
    Connessioni::ApriDatabaseDati();
    CampioneFront::Prepara();
    Connessioni::ChiudiDatabaseDati();
}

}  // namespace

class DatiStampaQt : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { Programma::Risorse(); }
    void init() {
        cartella_ = std::make_unique<ProvaUi::Cartella>();
        messaggi_ = std::make_unique<ProvaUi::Messaggi>();
        // The end code is ignored here.
        Programma::Legame().AllaFine = [](int) {};
        Famiglie();
        int codice = -1;
        // Each test starts with the program running and the test families in place.
        QVERIFY(Programma::Avvia(codice));
    }
    void cleanup() {
        // Technical mode is global state, so it is reset before the next test.
        AccessoTecnico.ModoTecnico = 0;
        messaggi_.reset();
        cartella_.reset();
    }

    void theDialogShowsTodayInTheRegionalShortForm() {
        bool visto = false;
        // MostraModale blocks until the dialog closes, so the checks run in the callback Quando
        // fires once the dialog is shown, and that callback ends with "Esci".
        ProvaUi::Quando([] { return ProvaUi::Mostrata("frmDatiStampa"); },
                        [&] {
                            QCOMPARE(Widget<QLineEdit>("txtData")->text(),
                                     QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
                            QVERIFY(!Widget<QWidget>("pgbWait")->isVisible());
                            auto* w = FinestraQt::Di(Ui::Forms("frmDatiStampa"));
                            QImage immagine = w->grab().toImage();
                            fs::path file = fs::path(VANTIX_PROGRAM_DIR).parent_path() / "frmDatiStampa.png";
                            QVERIFY(immagine.save(QString::fromStdString(file.string())));
                            visto = true;
                            QTest::mouseClick(Widget<QPushButton>("CmdEsci"), Qt::LeftButton);
                        });
        Ui::Forms("frmDatiStampa").MostraModale();
        // Proves the callback ran, and so that its checks ran.
        QVERIFY(visto);
        QVERIFY(messaggi_->Prendi().empty());
    }

    void technicalModeWarnsOnEveryShowing() {
        AccessoTecnico.ModoTecnico = 1;
        // Two showings, because the warning must come every time and not only the first. Prendi
        // empties the messages, so each pass sees exactly one.
        for (int volta = 0; volta < 2; ++volta) {
            ProvaUi::Quando([] { return ProvaUi::Mostrata("frmDatiStampa"); },
                            [] { QTest::mouseClick(Widget<QPushButton>("CmdEsci"), Qt::LeftButton); });
            Ui::Forms("frmDatiStampa").MostraModale();
            QCOMPARE(messaggi_->Prendi(),
                     std::vector<std::string>{"ATTENZIONE: nel modulo saranno stampate Tc e Te"});
        }
    }

    // The report's template gone, in the run's language: the design's
    // "Printer error : " and number, then the template and the cause in
    // the run's words.
    void aFailedReportNamesItsCauseAndLeavesTheDialogUsable_data() {
        QTest::addColumn<int>("lingua");
        QTest::newRow("Italian") << 0;
        QTest::newRow("English") << 1;
    }
    void aFailedReportNamesItsCauseAndLeavesTheDialogUsable() {
        QFETCH(int, lingua);
        QVERIFY(ProvaUi::ScegliLingua(lingua));
        // With the template gone, the report cannot be made.
        fs::remove(cartella_->Path() / "Stampa" / "Modello.docx");
        std::vector<std::string> visti;
        ProvaUi::Quando([] { return ProvaUi::Mostrata("frmDatiStampa"); },
                        [&] {
                            Widget<QLineEdit>("txtCliente")->setText("Rossi S.p.A.");
                            // Fotografa is called before the click, so the message that follows is
                            // captured with an image.
                            messaggi_->Fotografa();
                            QTest::mouseClick(Widget<QPushButton>("cmdStampa"), Qt::LeftButton);
                            // cmdStampa is enabled again only once the report attempt is over;
                            // only then are the kept text and the hidden progress bar checked.
                            ProvaUi::Quando([&] { return Widget<QPushButton>("cmdStampa")->isEnabled(); }, [&] {
                                visti = messaggi_->Prendi();
                                QCOMPARE(Widget<QLineEdit>("txtCliente")->text(), QString("Rossi S.p.A."));
                                QVERIFY(!Widget<QWidget>("pgbWait")->isVisible());
                                QTest::mouseClick(Widget<QPushButton>("CmdEsci"), Qt::LeftButton);
                            });
                        });
        Ui::Forms("frmDatiStampa").MostraModale();
        QCOMPARE(visti.size(), size_t(1));
        // The message is "Printer error : 53 - " followed by the phrase that names the template's
        // path and the missing-file cause in the run's language.
        QCOMPARE(QString::fromStdString(visti[0]),
                 QString::fromStdString("Printer error : 53 - " +
                                        Causa::Frase(Messaggi::ModelloNonLetto,
                                                     cartella_->Path() / "Stampa" / "Modello.docx",
                                                     Stringa(Messaggi::FileAssente))));
        // The failure left no partial report behind.
        QVERIFY(fs::is_empty(cartella_->Path() / "Report"));
        const auto immagini = messaggi_->Immagini();
        QCOMPARE(immagini.size(), size_t(1));
        // The data tag in the file name keeps the Italian and English images apart.
        const fs::path png = fs::path(VANTIX_BUILD_DIR) / "dati_stampa" /
                             (std::string("modello_mancante_") + QTest::currentDataTag() + ".png");
        fs::create_directories(png.parent_path());
        QVERIFY(immagini[0].save(QString::fromStdString(png.string())));
    }

    // The session's print database removed meanwhile (as a cleaner of
    // temporary files removes it): "Stampa" names the database and the cause
    // in the run's language, not a printer's error number, and the dialog is
    // usable again.
    void aReportWhosePrintDatabaseIsGoneNamesItInWords() {
        const fs::path stampa = Connessioni::PercorsoStampa();
        // The session's print database lies in a folder named "stampa".
        QCOMPARE(stampa.parent_path().filename().string(), std::string("stampa"));
        std::vector<std::string> visti;
        ProvaUi::Quando([] { return ProvaUi::Mostrata("frmDatiStampa"); },
                        [&] {
                            // Removed while the dialog is shown, so the program started with it
                            // and loses it only before printing.
                            fs::remove(stampa);
                            messaggi_->Fotografa();
                            QTest::mouseClick(Widget<QPushButton>("cmdStampa"), Qt::LeftButton);
                            ProvaUi::Quando([&] { return Widget<QPushButton>("cmdStampa")->isEnabled(); },
                                            [&] {
                                                visti = messaggi_->Prendi();
                                                QVERIFY(!Widget<QWidget>("pgbWait")->isVisible());
                                                QTest::mouseClick(Widget<QPushButton>("CmdEsci"),
                                                                  Qt::LeftButton);
                                            });
                        });
        Ui::Forms("frmDatiStampa").MostraModale();
        // A non-empty text makes sure the comparison below checks a real prefix.
        QVERIFY(!Stringa(Messaggi::StampaInterrotta).empty());
        QCOMPARE(visti.size(), size_t(1));
        // Only the database's file name appears, after the interrupted-print text, not its full
        // path.
        QCOMPARE(QString::fromStdString(visti[0]),
                 QString::fromStdString(Stringa(Messaggi::StampaInterrotta) + ": " +
                                        Causa::Frase(Messaggi::DatiNonScritti, "vantix_stampa.db",
                                                     Stringa(Messaggi::FileAssente))));
        QVERIFY(fs::is_empty(cartella_->Path() / "Report"));
        const auto immagini = messaggi_->Immagini();
        QCOMPARE(immagini.size(), size_t(1));
        const fs::path png = fs::path(VANTIX_BUILD_DIR) / "dati_stampa" / "database_mancante.png";
        fs::create_directories(png.parent_path());
        QVERIFY(immagini[0].save(QString::fromStdString(png.string())));
    }

    // No close box: the window manager is asked for no title bar (a window
    // manager may draw a close box on any title bar, whatever the window's
    // functions say), Esc and the system's close command (Alt+F4) leave the
    // dialog shown; "Esci" is the way out.
    void onlyEsciClosesTheDialog() {
        bool visto = false;
        ProvaUi::Quando([] { return ProvaUi::Mostrata("frmDatiStampa"); },
                        [&] {
                            auto* w = FinestraQt::Di(Ui::Forms("frmDatiStampa"));
                            // The flags ask for no close box and no title bar.
                            QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
                            QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
                            QVERIFY(!(w->windowFlags() & Qt::WindowTitleHint));
                            QTest::keyClick(Widget<QLineEdit>("txtCliente"), Qt::Key_Escape);
                            QTest::keyClick(w, Qt::Key_Escape);
                            QTest::keyClick(w, Qt::Key_F4, Qt::AltModifier);
                            // close() returning false means the dialog refused to close.
                            QVERIFY(!w->close());
                            QTest::qWait(50);
                            // The dialog must still be shown both to Qt and to the form layer.
                            visto = ProvaUi::Mostrata("frmDatiStampa") && Ui::Forms("frmDatiStampa").Visible();
                            QTest::mouseClick(Widget<QPushButton>("CmdEsci"), Qt::LeftButton);
                        });
        Ui::Forms("frmDatiStampa").MostraModale();
        QVERIFY(visto);
        QVERIFY(!ProvaUi::Mostrata("frmDatiStampa"));
        // Other windows keep theirs.
        QVERIFY(FinestraQt::Di(Ui::Forms("frminput"))->windowFlags() & Qt::WindowCloseButtonHint);
    }

  private:
    std::unique_ptr<ProvaUi::Cartella> cartella_;
    std::unique_ptr<ProvaUi::Messaggi> messaggi_;
};

QTEST_MAIN(DatiStampaQt)
#include "test_ui_dati_stampa.moc"
