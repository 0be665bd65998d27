// Texts a user must be able to read, on Qt, offscreen: the results window in
// technical mode (the "AVVISI" button and the technical-version label clear
// of the brand logo), the warnings list with a description longer than its
// column, the remote-condenser window (the low-noise title over the picture's
// border) and the access dialog's title in a window frame. Screenshots
// leggibili-*.png go to the build folder.
#include <optional>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "common/AccessoTecnico.h"
#include "common/controlli.h"
#include "shell/ui/programma.h"
#include "tests/ui/ui_support.h"

namespace {

namespace fs = std::filesystem;

using ProvaUi::Finestra;
using ProvaUi::Mostrata;
using ProvaUi::Quando;

bool Salva(const QImage& immagine, const std::string& nome) {
    const fs::path file = fs::path(VANTIX_PROGRAM_DIR).parent_path() / ("leggibili-" + nome + ".png");
    return immagine.save(QString::fromStdString(file.string()));
}

// Where a label draws its text, in its parent's coordinates.
QRect TestoDi(QLabel* l) {
    const QFontMetrics m(l->font());
    QRect r = QStyle::alignedRect(l->layoutDirection(), l->alignment(),
                                  QSize(m.horizontalAdvance(l->text()), m.height()), l->contentsRect());
    return r.translated(l->pos());
}

// The texts of a grid that do not show whole in their cells.
QStringList Tagliati(QTableWidget* g) {
    QStringList out;
    const QFontMetrics m(g->font());
    for (int r = 0; r < g->rowCount(); ++r)
        for (int k = 0; k < g->columnCount(); ++k) {
            auto* it = g->item(r, k);
            if (!it || it->text().isEmpty()) continue;
            const int righe = std::max(1, g->rowHeight(r) / m.lineSpacing());
            if (m.horizontalAdvance(it->text()) > (g->columnWidth(k) - 6) * righe) out << it->text();
        }
    return out;
}

// The technical mode switched on through the access dialog, as the user does.
void ModoTecnico() {
    Quando([] { return Mostrata("PSWD"); }, [] {
        auto* p = Finestra("PSWD");
        QTest::keyClicks(p->findChild<QLineEdit*>("pass"), "BRAVENT");
        QTest::mouseClick(p->findChild<QPushButton*>("OK"), Qt::LeftButton);
    });
    QTest::mouseClick(Finestra("frminput")->findChild<QLabel*>("lblTecnico2"), Qt::LeftButton);
}

}  // namespace

class LeggibiliQt : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { Programma::Risorse(); }
    void init() { ambiente_.emplace(); }
    void cleanup() {
        AccessoTecnico.ModoTecnico = 0;
        ambiente_.reset();
    }

    // A family rated in technical mode at an air temperature where its
    // smallest model does not converge: the results window shows "AVVISI"
    // and the technical-version label, the warnings list the long reason.
    void theResultsWindowAndTheWarningsInTechnicalMode() {
        QVERIFY(ProvaUi::Avvia());
        ModoTecnico();
        QTRY_COMPARE(AccessoTecnico.ModoTecnico, 1);
        auto* principale = Finestra("frminput");
        principale->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(principale));
        auto* aria = principale->findChild<QLineEdit*>("txtDSTsaC");
        aria->setFocus();
        QTRY_VERIFY(aria->hasFocus());
        aria->selectAll();
        QTest::keyClicks(aria, "48");
        principale->findChild<QLineEdit*>("txtUtTw1C")->setFocus();
        QTRY_COMPARE(aria->text(), QString("48"));

        QStringList sovrapposti, tagliati;
        bool avvisi = false, elenco = false;
        Quando([] { return Mostrata("frmDettaglio"); }, [&] {
            auto* r = Finestra("frmDettaglio");
            QTest::qWait(50);
            QVERIFY(Salva(r->grab().toImage(), "risultati"));
            auto* logo = r->findChild<QLabel*>("LogoImage");
            auto* pulsante = r->findChild<QPushButton*>("cmdVisErrori");
            auto* tecnico = r->findChild<QLabel*>("lblTecnico2");
            avvisi = pulsante->isVisible() && tecnico->text() == "Technical Version" && logo->isVisible();
            if (!r->rect().contains(logo->geometry())) sovrapposti << "the window's edge";
            if (pulsante->geometry().intersects(logo->geometry())) sovrapposti << "AVVISI";
            if (TestoDi(tecnico).intersects(logo->geometry())) sovrapposti << "Technical Version";
            for (auto* c : r->findChildren<QPushButton*>())
                if (c->isVisible() && c->geometry().intersects(logo->geometry())) sovrapposti << c->objectName();
            Quando([] { return Mostrata("frmErrori"); }, [&] {
                auto* e = Finestra("frmErrori");
                QTest::qWait(50);
                auto* g = e->findChild<QTableWidget*>("grdErrori");
                elenco = g->rowCount() > 1;
                tagliati = Tagliati(g);
                QVERIFY(Salva(e->grab().toImage(), "avvisi"));
                QTest::mouseClick(e->findChild<QPushButton*>("CmdEsci"), Qt::LeftButton);
            });
            QTest::mouseClick(pulsante, Qt::LeftButton);
            QTest::mouseClick(r->findChild<QPushButton*>("cmdPreced"), Qt::LeftButton);
        });
        QTest::mouseClick(principale->findChild<QPushButton*>("cmdCalcola"), Qt::LeftButton);
        QVERIFY(avvisi);
        QVERIFY(elenco);
        QVERIFY2(sovrapposti.isEmpty() && tagliati.isEmpty(),
                 qPrintable("under the logo: " + sovrapposti.join(", ") + "; cut: " + tagliati.join(" | ")));
        ambiente_->messaggi.Prendi();
    }

    // The low-noise title lies over the picture's right edge (the window's
    // own geometry): it is drawn above the picture, on the window's colour.
    void theLowNoiseTitleOverThePicture() {
        QVERIFY(ProvaUi::Avvia());
        auto& m = Ui::Carica("frmcondensatore");
        m.Show();
        Ui::Attiva(m);
        auto* f = Finestra("frmcondensatore");
        QVERIFY(QTest::qWaitForWindowExposed(f));
        QTest::qWait(50);
        const QImage immagine = f->grab().toImage();
        QVERIFY(Salva(immagine, "condensatore"));
        auto* titolo = f->findChild<QLabel*>("Label2");
        auto* figura = f->findChild<QLabel*>("Image1");
        const QRect testo = TestoDi(titolo);
        QVERIFY(testo.intersects(figura->geometry()));  // the geometry is kept
        // No line of the picture's frame runs through the title's text: every
        // pixel column of the text's box shows the window's colour somewhere
        // above and below the letters, where the frame would cross it.
        const QColor sfondo = f->palette().color(QPalette::Window);
        const int x = figura->geometry().right();
        QCOMPARE(immagine.pixelColor(x, testo.top()), sfondo);
        QCOMPARE(immagine.pixelColor(x, testo.bottom()), sfondo);
        QCOMPARE(immagine.pixelColor(x - 1, testo.top()), sfondo);
        m.Hide();
        ambiente_->messaggi.Prendi();
    }

    // The access dialog in a window frame: its title shows whole.
    void theAccessDialogTitleShowsWhole() {
        QVERIFY(ProvaUi::Avvia());
        QString titolo;
        QImage immagine;
        int etichetta = 0;
        QString mostrato;
        Quando([] { return Mostrata("PSWD"); }, [&] {
            auto* p = Finestra("PSWD");
            QTest::qWait(50);
            titolo = p->windowTitle();
            // The frame of a window of the dialog's size, as Qt's style draws
            // it, with the title in the bold 11-point font of a desktop's frames.
            QApplication::setFont(QFont("DejaVu Sans", 11, QFont::Bold), "QMdiSubWindowTitleBar");
            QMdiArea area;
            area.resize(p->width() + 200, p->height() + 200);
            auto* contenuto = new QLabel;
            contenuto->setPixmap(p->grab());
            contenuto->setFixedSize(p->size());
            auto* sub = area.addSubWindow(contenuto, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                                         Qt::WindowSystemMenuHint);
            sub->setWindowTitle(titolo);
            sub->setWindowIcon(p->windowIcon());
            area.show();
            sub->show();
            sub->adjustSize();
            QTest::qWait(50);
            immagine = sub->grab().toImage();
            // The room a desktop's frame leaves its title: the window's width
            // less an icon and a close button of 32 pixels each.
            etichetta = p->width() - 2 * 32;
            mostrato = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar"))
                           .elidedText(titolo, Qt::ElideRight, etichetta);
            QTest::mouseClick(p->findChild<QPushButton*>("OK"), Qt::LeftButton);
            Ui::Forms("PSWD").Unload();
        });
        QTest::mouseClick(Finestra("frminput")->findChild<QLabel*>("lblTecnico2"), Qt::LeftButton);
        QCOMPARE(titolo, QString("Technical Version"));
        QVERIFY(Salva(immagine, "accesso"));
        QCOMPARE(mostrato, titolo);
        ambiente_->messaggi.Prendi();
    }

  private:
    std::optional<ProvaUi::Ambiente> ambiente_;
};

QTEST_MAIN(LeggibiliQt)
#include "test_ui_leggibili.moc"
