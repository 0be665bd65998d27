// The first complete selection on Qt, offscreen: start, choose a family,
// "Calcola", the results grid shown (its screenshot written to the build
// folder), the selected model opened in the detail window, back to the
// results and back to the main window with "Precedente".
#include <optional>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "common/ElencoModelli.h"
#include "common/SelezioneCorrente.h"
#include "common/stringhe.h"
#include "shell/ui/programma.h"
#include "tests/ui/ui_support.h"

namespace {

namespace fs = std::filesystem;

using ProvaUi::Finestra;
using ProvaUi::Mostrata;
using ProvaUi::Quando;

}  // namespace

class RisultatiQt : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { Programma::Risorse(); }
    void init() { ambiente_.emplace(); }
    void cleanup() { ambiente_.reset(); }

    void aFamilyIsRatedListedAndOpenedInTheDetailWindow() {
        int codice = -1;
        QVERIFY(Programma::Avvia(codice));
        auto* principale = Finestra("frminput");
        QVERIFY(QTest::qWaitForWindowExposed(principale));
        auto* famiglie = principale->findChild<QListWidget*>("lstFam");
        QVERIFY(famiglie->count() > 0);
        auto* voce = famiglie->item(0);
        QTest::mouseClick(famiglie->viewport(), Qt::LeftButton, {}, famiglie->visualItemRect(voce).center());
        const std::string famiglia = SelezioneCorrente.IdFamiglia;

        bool visto = false, dettaglioAperto = false;
        int righe = 0;
        QString primo, modelloDettaglio;
        QImage immagine;
        Quando([] { return Mostrata("frmDettaglio"); }, [&] {
            auto* r = Finestra("frmDettaglio");
            auto* griglia = r->findChild<QTableWidget*>("grdResult");
            righe = griglia->rowCount();
            primo = griglia->item(2, 0)->text();
            QTest::qWait(50);
            immagine = r->grab().toImage();
            visto = true;
            Quando([] { return Mostrata("frmDettaglio1"); }, [&] {
                dettaglioAperto = true;
                modelloDettaglio = QString::fromStdString(Ui::Forms("frmDettaglio1")("lblModello").Caption());
                Finestra("frmDettaglio1")->close();
            });
            QTest::mouseClick(r->findChild<QPushButton*>("cmdCalcola"), Qt::LeftButton);
            // Back on the results window: "Precedente".
            QTest::mouseClick(r->findChild<QPushButton*>("cmdPreced"), Qt::LeftButton);
        });
        QTest::mouseClick(principale->findChild<QPushButton*>("cmdCalcola"), Qt::LeftButton);

        QVERIFY(visto);
        QCOMPARE(righe, ElencoModelli.NumModelli + 2);
        QVERIFY(ElencoModelli.NumModelli > 0);
        QCOMPARE(primo, QString::fromStdString(ElencoModelli.Modelli(1)));
        QVERIFY(dettaglioAperto);
        QCOMPARE(modelloDettaglio, primo);
        QVERIFY(!Mostrata("frmDettaglio"));
        QVERIFY(principale->isVisible());
        QCOMPARE(Ui::Forms("frmDettaglio")("grdResult").Rows(), 1);
        QCOMPARE(SelezioneCorrente.IdFamiglia, famiglia);
        QVERIFY(!immagine.isNull());
        fs::path file = fs::path(VANTIX_PROGRAM_DIR).parent_path() / "frmDettaglio.png";
        QVERIFY(immagine.save(QString::fromStdString(file.string())));
        QVERIFY2(ambiente_->messaggi.Prendi().empty(), "no message during the request");
    }

    // The chilled-water family KCDC: "Calcola" four times, the results
    // window closed with "Precedente", then again, then with its close box,
    // then with "Precedente": every time it opens at the same size and place,
    // centred on the screen (its top left corner on a screen narrower than
    // the window, as the tests' screen is). Its first and last showings are written to the
    // build folder.
    void theResultsWindowOpensAtTheSameSizeAndPlaceEachTime() {
        QVERIFY(ProvaUi::Avvia("Epra"));
        auto* principale = Finestra("frminput");
        QVERIFY(QTest::qWaitForWindowActive(principale));
        QVERIFY(ProvaUi::ScegliFamiglia("KCDC"));
        std::vector<QRect> posti;
        QImage prima, ultima;
        for (bool riquadro : {false, false, true, false}) {
            Quando([] { return Mostrata("frmDettaglio"); },
                   [&, riquadro] {
                       auto* r = Finestra("frmDettaglio");
                       QTest::qWait(50);
                       posti.push_back(r->geometry());
                       (posti.size() == 1 ? prima : ultima) = r->grab().toImage();
                       if (riquadro)
                           r->close();
                       else
                           ProvaUi::Clic(r, "cmdPreced");
                   });
            ProvaUi::Clic(principale, "cmdCalcola");
        }
        const fs::path cartella = fs::path(VANTIX_PROGRAM_DIR).parent_path();
        QVERIFY(prima.save(QString::fromStdString((cartella / "frmDettaglio-kcdc-prima.png").string())));
        QVERIFY(ultima.save(QString::fromStdString((cartella / "frmDettaglio-kcdc-ultima.png").string())));
        QCOMPARE(posti.size(), size_t(4));
        // Centred, its top left corner kept on a screen narrower than the
        // window. (The tests' screen, 800 pixels wide, is narrower than this
        // window: there the platform nudges the first showing of each window
        // it makes off the screen's edge by its frame, 2 pixels, which the
        // window system of a desktop does not.)
        const QRect schermo = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect& posto = posti.front();
        const bool stretto = posto.width() >= schermo.width();
        for (const QRect& p : posti) {
            QCOMPARE(p.size(), posto.size());
            QCOMPARE(p.top(), posto.top());
            if (stretto)
                QVERIFY(p.left() >= schermo.left() && p.left() <= schermo.left() + 2);
            else
                QCOMPARE(p.left(), posto.left());
        }
        if (!stretto) QVERIFY(qAbs(posto.center().x() - schermo.center().x()) <= 1);
        QVERIFY(qAbs(posto.center().y() - schermo.center().y()) <= 1);
    }

  private:
    std::optional<ProvaUi::Ambiente> ambiente_;
};

QTEST_MAIN(RisultatiQt)
#include "test_ui_risultati.moc"
