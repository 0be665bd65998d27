// A close-control model of a workbook family on Qt, offscreen, with
// LibreOffice computing its workbook: the program started under the brand of
// the air-cooled units, the family chosen on the main window, "Calcola",
// the first model opened in the detail window, whose close-control grid shows
// the workbook's captions, units and figures; another air-flow direction
// rebuilds the code. Screenshots in Italian and in English are written to the
// build folder.
#include <optional>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>
#include <functional>

#include "common/ElencoFamiglie.h"
#include "common/SelezioneCorrente.h"
#include "common/stringhe.h"
#include "shell/ui/programma.h"
#include "spreadsheet/motore_foglio.h"
#include "tests/ui/ui_support.h"

namespace {

namespace fs = std::filesystem;

using ProvaUi::Finestra;
using ProvaUi::Mostrata;
using ProvaUi::Quando;

// The family clicked on the main window, "Calcola", the first model opened
// in the detail window and `passo` run there; then both windows closed.
bool ApriPrimoModello(const std::string& famiglia, std::function<void(FinestraQt*)> passo) {
    return ProvaUi::ScegliFamiglia(famiglia) && ProvaUi::Richiesta(passo);
}

QString Cella(FinestraQt* d, int r, int c) { return ProvaUi::Cella(d, "Grid_CCAC", r, c); }

}  // namespace

class CloseControlQt : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { Programma::Risorse(); }
    void init() { ambiente_.emplace(); }
    void cleanup() { ambiente_.reset(); }
    void cleanupTestCase() { MotoreFoglio::Termina(); }

    void theWorkbookFiguresInTheDetailWindow() {
        QVERIFY(ProvaUi::Avvia("Palvin"));
        const fs::path cartella = fs::path(VANTIX_PROGRAM_DIR).parent_path();
        for (auto [lingua, sigla, didascalia] : {std::tuple{0, "it", "Potenza frigorifera totale"},
                                                 std::tuple{1, "en", "Total cooling capacity"}}) {
            Ui::Forms("frminput")("cboLingue").SceltaUtente(lingua);
            QImage immagine;
            QString codiceX;
            bool ok = ApriPrimoModello("KADC", [&](FinestraQt* d) {
                auto* g = d->findChild<QTableWidget*>("Grid_CCAC");
                QVERIFY(g && g->isVisible());
                QCOMPARE(g->rowCount(), 47);
                QCOMPARE(Cella(d, 0, 2), QString("KADC0025"));
                QCOMPARE(Cella(d, 1, 0), QString(didascalia));
                QCOMPARE(Cella(d, 1, 1), QString("kW"));
                QVERIFY(!Cella(d, 1, 2).isEmpty());
                QVERIFY(Cella(d, 1, 2).toDouble() > 20);
                immagine = d->grab().toImage();
                // Displacement: the code takes "X" in its third place.
                QTest::mouseClick(d->findChild<QRadioButton*>("Optionflusso(2)"), Qt::LeftButton);
                QTest::mouseClick(d->findChild<QPushButton*>("cmdRicalcola"), Qt::LeftButton);
                codiceX = Cella(d, 0, 2);
                QTest::mouseClick(d->findChild<QRadioButton*>("Optionflusso(0)"), Qt::LeftButton);
            });
            QVERIFY(ok);
            QCOMPARE(codiceX, QString("KAXC0025"));
            const fs::path file =
                cartella / (std::string("frmDettaglio1-closecontrol-workbook-") + sigla + ".png");
            QVERIFY(immagine.save(QString::fromStdString(file.string())));
        }
        // No message of the workbook run (the first opening of a close-control
        // model may report its empty model name, as it does for every
        // close-control family).
        for (const auto& t : ambiente_->messaggi.Prendi())
            QVERIFY2(t.rfind("Error ", 0) != 0 && t != "Not yet available", t.c_str());
    }

  private:
    std::optional<ProvaUi::Ambiente> ambiente_;
};

QTEST_MAIN(CloseControlQt)
#include "test_ui_ccac.moc"
