// The close-control units as a user reaches them: the program started under
// the brand word of each close-control type ("Palvin" air-cooled, "Orba"
// water-cooled, "Epra" chilled water) chooses that type, although its option
// is hidden; then, by clicks on visible controls only, a workbook family is
// chosen, "Calcola" lists its models, the first opens in the detail window
// with the figures of its calculation workbook (LibreOffice computing it),
// the remote-condenser viewer (where the family has one) and the sound
// viewer show the model's workbooks, and "Anteprima" writes its data sheet.
// Screenshots of each brand's main window and detail window are written to
// the build folder (marchio-<word>-*.png).
#include <optional>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

#include "common/SelezioneCorrente.h"
#include "shell/shell.h"
#include "shell/ui/programma.h"
#include "spreadsheet/motore_foglio.h"
#include "tests/ui/spettro_support.h"
#include "tests/ui/ui_support.h"

namespace {

namespace fs = std::filesystem;

using ProvaUi::Cella;
using ProvaUi::Clic;
using ProvaUi::Finestra;
using ProvaUi::Mostrata;
using ProvaUi::Quando;

bool Salva(QWidget* w, const std::string& nome) {
    const fs::path file = fs::path(VANTIX_PROGRAM_DIR).parent_path() / nome;
    return w->grab().save(QString::fromStdString(file.string()));
}

}  // namespace

class MarchiQt : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { Programma::Risorse(); }
    void init() { ambiente_.emplace(); }
    void cleanup() {
        // The spreadsheet engine (and the instance it started) ends with the session.
        MotoreFoglio::Imposta(nullptr);
        ambiente_.reset();
    }

    void aCloseControlBrandFromStartUpToTheDataSheet_data() {
        QTest::addColumn<QString>("marchio");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("opzione");
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<QString>("modello");
        QTest::addColumn<bool>("condensatori");
        QTest::newRow("Palvin") << "Palvin" << "AA" << 2 << "KADC" << "KADC0025" << true;
        QTest::newRow("Orba") << "Orba" << "WA" << 3 << "KWDC" << "KWDC0025" << true;
        QTest::newRow("Epra") << "Epra" << "WR" << 4 << "KCDC" << "KCDC0025" << false;
    }

    void aCloseControlBrandFromStartUpToTheDataSheet() {
        QFETCH(QString, marchio);
        QFETCH(QString, tipo);
        QFETCH(int, opzione);
        QFETCH(QString, famiglia);
        QFETCH(QString, modello);
        QFETCH(bool, condensatori);
        const std::string sigla = "marchio-" + marchio.toStdString() + "-";
        QVERIFY(ProvaUi::Avvia(marchio.toStdString()));
        std::vector<std::string> aperti;
        Mod_main::ImpostaApritore([&aperti](const std::string& p) {
            aperti.push_back(p);
            return 33;
        });
        auto* principale = Finestra("frminput");
        QCOMPARE(QString::fromStdString(SelezioneCorrente.TipoMacchina), tipo);
        const QString nomeOpzione = "optTipoMac(" + QString::number(opzione) + ")";
        QVERIFY(!principale->findChild<QWidget*>(nomeOpzione)->isVisible());
        QVERIFY(ProvaUi::ScegliFamiglia(famiglia.toStdString()));
        QTest::qWait(50);
        QVERIFY(Salva(principale, sigla + "frminput.png"));

        QString codice, capacita, standard, silenziato, livello2m, livello10m;
        int barre = 0;
        bool ok = ProvaUi::Richiesta([&](FinestraQt* d) {
            auto* g = d->findChild<QTableWidget*>("Grid_CCAC");
            QVERIFY(g && g->isVisible());
            codice = Cella(d, "Grid_CCAC", 0, 2);
            capacita = Cella(d, "Grid_CCAC", 1, 2);
            QVERIFY(Salva(d, sigla + "frmDettaglio1.png"));
            // The remote condensers of the model, standard and low noise.
            if (condensatori) {
                Quando([] { return Mostrata("frmcondensatore"); },
                       [&] {
                           auto* c = Finestra("frmcondensatore");
                           QTest::qWait(50);
                           standard = Cella(c, "Grid_std", 1, 2);
                           silenziato = Cella(c, "Grid_ln", 1, 2);
                           QVERIFY(Salva(c, sigla + "frmcondensatore.png"));
                           Clic(c, "cmdFine");
                       });
                Clic(d, "cmdcondensatore");
            } else {
                QVERIFY(!d->findChild<QWidget*>("cmdcondensatore")->isVisible());
            }
            // The spectrum at the viewer's 2 m, then at 10 m.
            Quando([] { return Mostrata("frmsonoro1"); },
                   [&] {
                       auto* s = Finestra("frmsonoro1");
                       QTest::qWait(50);
                       auto* b = ProvaUi::BarreSpettro(s);
                       barre = b ? static_cast<int>(b->count()) : 0;
                       livello2m = Cella(s, "Grid_sonoro", 1, 8);
                       QVERIFY(Salva(s, sigla + "frmsonoro1.png"));
                       auto* box = s->findChild<QLineEdit*>("txtDistanza");
                       box->setFocus();
                       box->selectAll();
                       QTest::keyClicks(box, "10");
                       Clic(s, "cmdRicalcola");
                       livello10m = Cella(s, "Grid_sonoro", 1, 8);
                       Clic(s, "cmdFine");
                   });
            Clic(d, "cmdsonoro");
            Clic(d, "CmdAnteprima");
        });
        Mod_main::ImpostaApritore(nullptr);
        // No workbook run failed and the data sheet was written.
        for (auto& m : ambiente_->messaggi.Prendi()) {
            QVERIFY2(m.find(".xls") == std::string::npos, m.c_str());
            QVERIFY2(m.find("DocumentoWordCCAC") == std::string::npos, m.c_str());
            QVERIFY2(m.rfind("Error ", 0) != 0, m.c_str());
        }
        QVERIFY(ok);
        QCOMPARE(codice, modello);
        QVERIFY2(capacita.toDouble() > 15, qPrintable(capacita));
        if (condensatori) {
            QVERIFY(!standard.isEmpty());
            QVERIFY(!silenziato.isEmpty());
            // The air-cooled unit's condensers, standard and low noise; the
            // water-cooled unit's dry coolers, none of which gives the default
            // 30 degC condenser water with 35 degC air: both rows say so.
            if (tipo == "AA")
                QVERIFY(standard != silenziato);
            else
                QCOMPARE(standard, silenziato);
        }
        QCOMPARE(barre, 9);
        QVERIFY(!livello2m.isEmpty());
        QVERIFY(livello10m.toDouble() < livello2m.toDouble());
        QCOMPARE(aperti.size(), size_t(1));
        QVERIFY(QString::fromStdString(aperti[0]).contains(modello));
        QVERIFY(fs::file_size(aperti[0]) > 0);
    }

  private:
    std::optional<ProvaUi::Ambiente> ambiente_;
};

QTEST_MAIN(MarchiQt)
#include "test_ui_marchi.moc"
