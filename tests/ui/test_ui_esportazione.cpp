// "&Excel" on Qt, offscreen: start, choose a family, "Calcola", the export
// button shown as the workbook access code shows it and pressed on the results
// window; one workbook in Report/ opened with the desktop's program, the
// button usable again and the user's mode kept.
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "common/ElencoModelli.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoStampa.h"
#include "shell/shell.h"
#include "shell/ui/programma.h"
#include "tests/ui/ui_support.h"

namespace {

namespace fs = std::filesystem;

FinestraQt* Finestra(const char* nome) {
    auto* m = Ui::FormSeEsiste(nome);
    return m ? FinestraQt::Di(*m) : nullptr;
}

using ProvaUi::Mostrata;
using ProvaUi::Quando;

}  // namespace

class EsportazioneQt : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { Programma::Risorse(); }
    void init() {
        cartella_ = std::make_unique<ProvaUi::Cartella>();
        messaggi_ = std::make_unique<ProvaUi::Messaggi>();
        Programma::Legame().AllaFine = [](int) {};
    }
    void cleanup() {
        messaggi_.reset();
        cartella_.reset();
    }

    void theExcelButtonWritesAndOpensOneWorkbook() {
        int codice = -1;
        QVERIFY(Programma::Avvia(codice));
        std::vector<std::string> aperti;
        bool disabilitato = false;
        Mod_main::ImpostaApritore([&](const std::string& p) {
            aperti.push_back(p);
            auto* b = Finestra("frmDettaglio")->findChild<QPushButton*>("cmdExcel");
            disabilitato = !b->isEnabled() && StatoStampa.EsportazioneInCorso == -1;
            return 42;
        });
        auto* principale = Finestra("frminput");
        QVERIFY(QTest::qWaitForWindowExposed(principale));
        auto* famiglie = principale->findChild<QListWidget*>("lstFam");
        QVERIFY(famiglie->count() > 0);
        QTest::mouseClick(famiglie->viewport(), Qt::LeftButton, {}, famiglie->visualItemRect(famiglie->item(0)).center());
        const std::string modo = SelezioneCorrente.ModoFunzionamento;

        bool premuto = false, abilitato = false;
        Quando([] { return Mostrata("frmDettaglio"); }, [&] {
            auto* r = Finestra("frmDettaglio");
            Ui::Forms("frmDettaglio")("cmdExcel").SetVisible(true);
            auto* excel = r->findChild<QPushButton*>("cmdExcel");
            QTest::qWait(20);
            premuto = excel->isVisible();
            QTest::mouseClick(excel, Qt::LeftButton);
            abilitato = excel->isEnabled();
            QTest::mouseClick(r->findChild<QPushButton*>("cmdPreced"), Qt::LeftButton);
        });
        QTest::mouseClick(principale->findChild<QPushButton*>("cmdCalcola"), Qt::LeftButton);

        QVERIFY(premuto);
        QVERIFY(abilitato);
        QVERIFY(disabilitato);
        QCOMPARE(aperti.size(), size_t(1));
        QVERIFY(fs::exists(aperti[0]));
        QCOMPARE(fs::path(aperti[0]).parent_path(), cartella_->Path() / "Report");
        QCOMPARE(fs::path(aperti[0]).extension().string(), std::string(".xlsx"));
        QCOMPARE(SelezioneCorrente.ModoFunzionamento, modo);
        QCOMPARE(StatoStampa.EsportazioneInCorso, 0);
    }

  private:
    std::unique_ptr<ProvaUi::Cartella> cartella_;
    std::unique_ptr<ProvaUi::Messaggi> messaggi_;
};

QTEST_MAIN(EsportazioneQt)
#include "test_ui_esportazione.moc"
