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
#include <QScrollBar>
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

    // The chilled-water family KCDC: KCDC0025 opened from the results, its
    // grid scrolled to the bottom, the window closed; KCDC0040 clicked in the
    // results and opened: its grid shows from the top, the model's row in
    // sight. The power supply's unit "V/ph/Hz" and every other unit and
    // value fit their columns on one line, as the font draws them. A
    // screenshot of the second model is written to the build folder.
    void aNewlyOpenedModelShowsItsGridFromTheTopAndItsUnitsOnOneLine() {
        QVERIFY(ProvaUi::Avvia("Epra"));
        QVERIFY(QTest::qWaitForWindowActive(Finestra("frminput")));
        QVERIFY(ProvaUi::ScegliFamiglia("KCDC"));
        auto griglia = [](FinestraQt* d) { return d->findChild<QTableWidget*>("Grid_CCAC"); };
        int fondo = 0, inizio = -1, alimentazione = 0;
        QString modello, sopra;
        QStringList fuori;
        QImage immagine;
        Quando([] { return Mostrata("frmDettaglio"); },
               [&] {
                   auto* r = Finestra("frmDettaglio");
                   Quando([] { return Mostrata("frmDettaglio1"); },
                          [&] {
                              auto* d = Finestra("frmDettaglio1");
                              QTest::qWait(50);
                              auto* barra = griglia(d)->verticalScrollBar();
                              barra->triggerAction(QAbstractSlider::SliderToMaximum);
                              fondo = barra->value();
                              ProvaUi::Clic(d, "cmdFine");
                          });
                   ProvaUi::Clic(r, "cmdCalcola");
                   auto* risultati = r->findChild<QTableWidget*>("grdResult");
                   const auto voci = risultati->findItems("KCDC0040", Qt::MatchExactly);
                   QVERIFY(!voci.isEmpty());
                   QTest::mouseClick(risultati->viewport(), Qt::LeftButton, {},
                                     risultati->visualItemRect(voci.first()).center());
                   Quando([] { return Mostrata("frmDettaglio1"); },
                          [&] {
                              auto* d = Finestra("frmDettaglio1");
                              QTest::qWait(50);
                              auto* g = griglia(d);
                              inizio = g->verticalScrollBar()->value();
                              modello = Cella(d, 0, 2);
                              sopra = g->itemAt(QPoint(5, 5)) ? g->itemAt(QPoint(5, 5))->text() : QString();
                              for (int k = 1; k < g->columnCount(); ++k)
                                  for (int riga = 0; riga < g->rowCount(); ++riga)
                                      if (auto* it = g->item(riga, k); it && !it->text().isEmpty()) {
                                          const int serve =
                                              QFontMetrics(it->font().resolve(g->font())).horizontalAdvance(it->text()) + 6;
                                          if (serve > g->columnWidth(k))
                                              fuori << QString("%1 (row %2: %3 px in %4)")
                                                           .arg(it->text())
                                                           .arg(riga)
                                                           .arg(serve)
                                                           .arg(g->columnWidth(k));
                                          if (k == 1 && it->text() == "V/ph/Hz") alimentazione = g->rowHeight(riga);
                                      }
                              immagine = d->grab().toImage();
                              ProvaUi::Clic(d, "cmdFine");
                          });
                   ProvaUi::Clic(r, "cmdCalcola");
                   ProvaUi::Clic(r, "cmdPreced");
               });
        ProvaUi::Clic(Finestra("frminput"), "cmdCalcola");
        const fs::path file = fs::path(VANTIX_PROGRAM_DIR).parent_path() / "frmDettaglio1-kcdc0040.png";
        QVERIFY(immagine.save(QString::fromStdString(file.string())));
        QVERIFY(fondo > 0);
        QCOMPARE(modello, QString("KCDC0040"));
        QCOMPARE(inizio, 0);
        QCOMPARE(sopra, QString::fromStdString(Stringa(15)));
        QVERIFY2(fuori.isEmpty(), qPrintable(fuori.join("; ")));
        // (a row of one line)
        QCOMPARE(alimentazione, Ui::Pixel(240));
    }

  private:
    std::optional<ProvaUi::Ambiente> ambiente_;
};

QTEST_MAIN(CloseControlQt)
#include "test_ui_ccac.moc"
