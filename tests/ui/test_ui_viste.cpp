// The seasonal-efficiency window and the warnings list on Qt, offscreen: a
// model of the family "KQV" opened in cooling, "ESEER" clicked, the window
// looked at and closed with its button; then, in technical mode, a chiller
// recomputed at an air temperature it cannot run at and "AVVISI" clicked.
// Screenshots of both windows in Italian and in English, written to the
// build folder.
#include <optional>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <functional>

#include "common/AccessoTecnico.h"
#include "common/ElencoFamiglie.h"
#include "common/SelezioneCorrente.h"
#include "common/stringhe.h"
#include "shell/ui/programma.h"
#include "tests/ui/ui_support.h"

namespace {

namespace fs = std::filesystem;

using ProvaUi::Finestra;
using ProvaUi::Mostrata;
using ProvaUi::Quando;
using ProvaUi::Richiesta;

// The family on the main window, by code, in the first version that offers it.
bool Scegli(int tipo, const std::string& famiglia) {
    auto& f = Ui::Forms("frminput");
    f("optTipoMac", tipo).Premi();
    for (int v = 0; v < f.Conta("optTipoVer"); ++v)
        if (f("optTipoVer", v).Enabled() && ProvaUi::Scegli(tipo, v, famiglia)) return true;
    return false;
}

// Clicks the button of `da` that opens the window `nome`, runs `passo` on it
// once shown, then clicks its close button; the picture of the window.
QImage Apri(FinestraQt* da, const char* pulsante, const char* nome, std::function<void(FinestraQt*)> passo) {
    QImage immagine;
    Quando([nome] { return Mostrata(nome); },
           [&] {
               auto* f = Finestra(nome);
               QTest::qWait(50);
               passo(f);
               immagine = f->grab().toImage();
               QTest::mouseClick(f->findChild<QPushButton*>("CmdEsci"), Qt::LeftButton);
           });
    QTest::mouseClick(da->findChild<QPushButton*>(pulsante), Qt::LeftButton);
    return immagine;
}

void Salva(const QImage& immagine, const std::string& nome) {
    QVERIFY(!immagine.isNull());
    const fs::path file = fs::path(VANTIX_PROGRAM_DIR).parent_path() / nome;
    QVERIFY(immagine.save(QString::fromStdString(file.string())));
}

}  // namespace

class VisteQt : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { Programma::Risorse(); }
    void init() { ambiente_.emplace(); }
    void cleanup() { ambiente_.reset(); }

    void bothWindowsInItalianAndEnglish() {
        int codice = -1;
        QVERIFY(Programma::Avvia(codice));
        QVERIFY(QTest::qWaitForWindowExposed(Finestra("frminput")));
        for (auto [lingua, sigla] : {std::pair{0, "it"}, std::pair{1, "en"}}) {
            Ui::Forms("frminput")("cboLingue").SceltaUtente(lingua);
            QVERIFY(Scegli(0, "KQV"));
            Ui::Forms("frminput")("optModo", 0).Premi();
            AccessoTecnico.ModoTecnico = 0;
            QImage eseer, avvisi;
            QString modello, caricoMassimo, titolo, intestazione;
            bool esciCentrato = false, chiusa = false, scaricata = false;
            bool ok = Richiesta([&](FinestraQt* d) {
                auto* pulsante = d->findChild<QPushButton*>("CmdESEER");
                QVERIFY(pulsante && pulsante->isVisible());
                eseer = Apri(d, "CmdESEER", "frmESEER", [&](FinestraQt* f) {
                    modello = f->findChild<QLabel*>("lblModello")->text();
                    auto* g = f->findChild<QTableWidget*>("Grid_ESEER");
                    QCOMPARE(g->rowCount(), Ui::Forms("frmESEER")("Grid_ESEER").Rows());
                    caricoMassimo = g->rowCount() > 2 ? g->item(2, 0)->text() : QString();
                    titolo = g->item(0, 4)->text();
                    // The window as wide as the grid and its margins, the button
                    // under the grid's right edge.
                    auto* esci = f->findChild<QPushButton*>("CmdEsci");
                    esciCentrato = esci->geometry().right() == g->geometry().right() &&
                                   esci->geometry().top() > g->geometry().bottom();
                });
                chiusa = !Mostrata("frmESEER");
            });
            QVERIFY(ok);
            QCOMPARE(modello, QString::fromStdString(SelezioneCorrente.ModelloCorrente));
            // A chiller in technical mode; a recompute at 70 degC air logs its
            // failures.
            QVERIFY(Scegli(0, "QXA"));
            ok = Richiesta([&](FinestraQt* d) {
                AccessoTecnico.ModoTecnico = 1;
                Ui::Forms("frmDettaglio1")("txtDSTsaC").SetText("70");
                QTest::mouseClick(d->findChild<QPushButton*>("cmdRicalcola"), Qt::LeftButton);
                ambiente_->messaggi.Prendi();
                QVERIFY(d->findChild<QPushButton*>("cmdVisErrori")->isVisible());
                avvisi = Apri(d, "cmdVisErrori", "frmErrori", [&](FinestraQt* f) {
                    intestazione = f->findChild<QTableWidget*>("grdErrori")->item(0, 0)->text();
                });
                scaricata = !Mostrata("frmErrori") && Ui::Forms("frmErrori")("grdErrori").Cols() == 1;
                AccessoTecnico.ModoTecnico = 0;
                Ui::Forms("frmDettaglio1")("txtDSTsaC").SetText("35");
                QTest::mouseClick(d->findChild<QPushButton*>("cmdRicalcola"), Qt::LeftButton);
            });
            QVERIFY(ok);
            QCOMPARE(titolo, QString::fromStdString(Stringa(36)));
            QVERIFY(esciCentrato);
            QVERIFY(chiusa);
            QVERIFY(scaricata);
            QCOMPARE(intestazione, QString("NOME FUNZIONE"));
            QCOMPARE(caricoMassimo, QString("100"));
            Salva(eseer, std::string("frmESEER-") + sigla + ".png");
            Salva(avvisi, std::string("frmErrori-") + sigla + ".png");
            ambiente_->messaggi.Prendi();
        }
    }

  private:
    std::optional<ProvaUi::Ambiente> ambiente_;
};

QTEST_MAIN(VisteQt)
#include "test_ui_viste.moc"
