// The first complete selection on Qt, offscreen: start, choose a family,
// "Calcola", the results grid shown (its screenshot written to the build
// folder), the selected model opened in the detail window, back to the
// results and back to the main window with "Precedente".
#include <optional>
#include <QListWidget>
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

  private:
    std::optional<ProvaUi::Ambiente> ambiente_;
};

QTEST_MAIN(RisultatiQt)
#include "test_ui_risultati.moc"
