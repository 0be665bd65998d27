// "&Excel" on Qt, offscreen: start, choose a family, "Calcola", the export
// button shown as the workbook access code shows it and pressed on the results
// window; one workbook in Report/ opened with the desktop's program, the
// button usable again, the user's mode kept and the program folder outside
// Report/ as it was. A chilled-water family's
// workbook, read by LibreOffice, shows the conditions its rating used. The
// button shows on every results window while the export is enabled, also
// after a run the locked print database interrupted.
#include <map>
#include <optional>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "common/AccessoTecnico.h"
#include "common/ElencoModelli.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoStampa.h"
#include "common/stringhe.h"
#include "shell/shell.h"
#include "shell/ui/programma.h"
#include "spreadsheet/motore_foglio.h"
#include "tests/istantanea.h"
#include "tests/libreoffice.h"
#include "tests/ui/ui_support.h"

namespace {

namespace fs = std::filesystem;

using ProvaUi::Clic;
using ProvaUi::Digita;
using ProvaUi::Finestra;
using ProvaUi::Mostrata;
using ProvaUi::Quando;

}  // namespace

class EsportazioneQt : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { Programma::Risorse(); }
    void init() { ambiente_.emplace(); }
    void cleanup() {
        // The spreadsheet engine (and the instance it started) ends with the session.
        MotoreFoglio::Imposta(nullptr);
        ambiente_.reset();
    }

    void theExcelButtonWritesAndOpensOneWorkbook() {
        // What the program folder holds (the workbook goes into Report/, the
        // settings of the test into vantix/).
        const auto prima = Prova::Istantanea(ambiente_->cartella.Path(), {"Report", "vantix"});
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
        QCOMPARE(fs::path(aperti[0]).parent_path(), ambiente_->cartella.Path() / "Report");
        QCOMPARE(fs::path(aperti[0]).extension().string(), std::string(".xlsx"));
        QCOMPARE(SelezioneCorrente.ModoFunzionamento, modo);
        QCOMPARE(StatoStampa.EsportazioneInCorso, 0);
        // The start, "Calcola" and the export only read the program folder:
        // its print databases' bytes and times stay, nothing is made beside.
        const std::string cambiato =
            Prova::Differenze(prima, Prova::Istantanea(ambiente_->cartella.Path(), {"Report", "vantix"}));
        QVERIFY2(cambiato.empty(), cambiato.c_str());
    }

    // Epra's chilled-water family by clicks: the export unlocked by its code
    // in the access dialog, the main window's water at -3 / -8 \u00b0C with 0 %
    // glycol, "Calcola", "&Excel". The export's glycol check raises the
    // glycol to 25 % and the models are rated at 25 %: the first workbook
    // already says 25, beside the capacity rated so, and captions the water
    // pair as the main window's boxes do. LibreOffice reads the workbook; a
    // page image of it is left in the build folder.
    void aChilledWaterExportShowsTheConditionsItsRatingUsed() {
        if (!Prova::LibreOffice::Installato()) QSKIP("LibreOffice is not installed");
        QVERIFY(ProvaUi::Avvia("Epra"));
        auto* principale = Finestra("frminput");
        QVERIFY(QTest::qWaitForWindowActive(principale));
        QVERIFY(ProvaUi::ScegliFamiglia("CCR"));
        Digita(principale, "txtUtTw1C", "-3", "txtUTTsaC");
        Digita(principale, "txtUtTw2C", "-8", "txtUTTsaC");
        Digita(principale, "txtUtGlic", "0", "txtUTTsaC");
        Quando([] { return Mostrata("PSWD"); },
               [] {
                   auto* p = Finestra("PSWD");
                   QTest::keyClicks(p->findChild<QLineEdit*>("pass"), "QUOND");
                   Clic(p, "OK");
               });
        QTest::mouseClick(principale->findChild<QLabel*>("lblTecnico2"), Qt::LeftButton);
        QTRY_COMPARE(AccessoTecnico.StampaExcelAbilitata, -1);
        ambiente_->messaggi.Prendi();
        std::vector<std::string> aperti;
        Mod_main::ImpostaApritore([&aperti](const std::string& p) {
            aperti.push_back(p);
            return 42;
        });
        Quando([] { return Mostrata("frmDettaglio"); },
               [] {
                   auto* r = Finestra("frmDettaglio");
                   QTest::qWait(20);
                   Clic(r, "cmdExcel");
                   Clic(r, "cmdPreced");
               });
        Clic(principale, "cmdCalcola");
        Mod_main::ImpostaApritore(nullptr);
        int glicole = 0;
        for (const auto& m : ambiente_->messaggi.Prendi()) glicole += m == Stringa(73) + " 25% ";
        QCOMPARE(glicole, 1);
        QCOMPARE(aperti.size(), size_t(1));

        // The rows of the first sheet by caption: the two models' values, as
        // the sheet shows them.
        Prova::LibreOffice lo;
        std::map<std::string, std::vector<std::string>> righe;
        for (const auto& r : lo.PrimoFoglio(aperti[0], ambiente_->cartella.Path() / "csv"))
            if (r.size() == 4) righe[r[0]] = {r[2], r[3]};
        QCOMPARE(righe[Stringa(14)], (std::vector<std::string>{"25.00", "25.00"}));
        QCOMPARE(righe[Stringa(36)].front(), std::string("58.38"));
        QCOMPARE(righe[Stringa(540)], (std::vector<std::string>{"-3 / -8", "-3 / -8"}));
        const fs::path pdf = lo.Converti(aperti[0], "pdf", ambiente_->cartella.Path() / "pdf");
        QVERIFY(!Prova::PaginePng(pdf, fs::path(VANTIX_BUILD_DIR) / "esportazione" / "epra_ccr", 70).empty());
    }

    // The export unlocked by its code; "Calcola" on a family whose models fail
    // (water at 60 / 55 degC in cooling), so that the run writes the log:
    // with the print database locked by another connection the run is
    // interrupted, and the results window of every later run shows "&Excel"
    // all the same, also after the results were closed with their close box;
    // the code entered again hides it.
    void theExcelButtonFollowsTheExportSwitch() {
        QVERIFY(ProvaUi::Avvia());
        auto* principale = Finestra("frminput");
        QVERIFY(QTest::qWaitForWindowActive(principale));
        QVERIFY(ProvaUi::Scegli(0, 0, "QXA"));
        // (beyond the boxes' limits: set in the window's model, not typed)
        Ui::Forms("frminput")("txtUtTw1C").SetText("60");
        Ui::Forms("frminput")("txtUtTw2C").SetText("55");
        const auto codice = [principale] {
            Quando([] { return Mostrata("PSWD"); },
                   [] {
                       auto* p = Finestra("PSWD");
                       QTest::keyClicks(p->findChild<QLineEdit*>("pass"), "QUOND");
                       Clic(p, "OK");
                   });
            QTest::mouseClick(principale->findChild<QLabel*>("lblTecnico2"), Qt::LeftButton);
        };
        codice();
        QTRY_COMPARE(AccessoTecnico.StampaExcelAbilitata, -1);
        // "Calcola", and whether the results window showed "&Excel"; closed
        // with "Precedente" or with its close box.
        enum class Chiusura { Precedente, Riquadro };
        QImage immagine;
        const auto calcola = [principale, &immagine](Chiusura chiusura) {
            std::optional<bool> excel;
            Quando([] { return Mostrata("frmDettaglio"); },
                   [&] {
                       auto* r = Finestra("frmDettaglio");
                       QTest::qWait(20);
                       excel = r->findChild<QPushButton*>("cmdExcel")->isVisible();
                       immagine = r->grab().toImage();
                       if (chiusura == Chiusura::Precedente)
                           Clic(r, "cmdPreced");
                       else
                           r->close();
                   });
            Clic(principale, "cmdCalcola");
            return excel;
        };
        QCOMPARE(calcola(Chiusura::Precedente), std::optional<bool>(true));
        ambiente_->messaggi.Prendi();
        {
            // The run stops at the log: no results window.
            Db::Database altro = Connessioni::ApriStampa();
            altro.Execute("BEGIN IMMEDIATE");
            Clic(principale, "cmdCalcola");
            QVERIFY(!Mostrata("frmDettaglio"));
            altro.Execute("ROLLBACK");
        }
        const auto testi = ambiente_->messaggi.Prendi();
        QCOMPARE(testi.size(), size_t(1));
        QVERIFY2(testi[0].rfind("Calcolo interrotto: ", 0) == 0, testi[0].c_str());
        QCOMPARE(calcola(Chiusura::Riquadro), std::optional<bool>(true));
        const fs::path file = fs::path(VANTIX_BUILD_DIR) / "esportazione" / "risultati_dopo_interruzione.png";
        fs::create_directories(file.parent_path());
        QVERIFY(immagine.save(QString::fromStdString(file.string())));
        QCOMPARE(calcola(Chiusura::Precedente), std::optional<bool>(true));
        codice();
        QTRY_COMPARE(AccessoTecnico.StampaExcelAbilitata, 0);
        QCOMPARE(calcola(Chiusura::Precedente), std::optional<bool>(false));
    }

  private:
    std::optional<ProvaUi::Ambiente> ambiente_;
};

QTEST_MAIN(EsportazioneQt)
#include "test_ui_esportazione.moc"
