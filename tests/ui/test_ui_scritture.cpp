// The program on Qt, offscreen, on the sample databases: from start-up to
// exit, through family, version, type and mode choices and "Calcola", it
// writes nothing into the engineering database (the file stays byte for
// byte, and no change committed to it reaches another connection).
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <fstream>
#include <optional>

#include "common/SelezioneCorrente.h"
#include "data/ConnessioniDati.h"
#include "shell/ui/programma.h"
#include "tests/ui/ui_support.h"

namespace {

namespace fs = std::filesystem;

template <class W>
W* Widget(const char* nome) {
    return ProvaUi::Finestra("frminput")->findChild<W*>(nome);
}

}  // namespace

class ScrittureQt : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { Programma::Risorse(); }
    void init() {
        ambiente_.emplace();
        Programma::Legame().AllaFine = [this](int codice) { fine_ = codice; };
    }
    void cleanup() { ambiente_.reset(); }

    void theEngineeringDatabaseIsNotWrittenFromStartUpToExit() {
        // The sample databases as they are built. Another connection learns
        // of every change committed to the file (its data version moves).
        const auto contenuto = [] {
            std::ifstream f(Connessioni::PercorsoDati(), std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(f), {});
        };
        const std::string prima = contenuto();
        auto osservatore =
            Db::Database::Open(Connessioni::PercorsoDati(), Db::Database::Mode::Encrypted, "qem5831");
        const auto versione = [&] {
            return osservatore.OpenRecordset("PRAGMA data_version").Field("data_version").AsLong();
        };
        const auto versionePrima = versione();

        int codice = -1;
        QVERIFY(Programma::Avvia(codice));
        QVERIFY(QTest::qWaitForWindowExposed(ProvaUi::Finestra("frminput")));
        // Every family of two machine types and a heat-pump version, a mode
        // choice, and "Calcola" with its results window left by "Precedente".
        auto scegliFamiglie = [] {
            auto* lista = Widget<QListWidget>("lstFam");
            for (int i = lista->count() - 1; i >= 0; --i)
                QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                                  lista->visualItemRect(lista->item(i)).center());
        };
        auto calcola = [] {
            bool visto = false;
            ProvaUi::Quando([] { return ProvaUi::Mostrata("frmDettaglio"); }, [&] {
                visto = true;
                QTest::mouseClick(ProvaUi::Finestra("frmDettaglio")->findChild<QPushButton*>("cmdPreced"),
                                  Qt::LeftButton);
            });
            QTest::mouseClick(Widget<QPushButton>("cmdCalcola"), Qt::LeftButton);
            return visto;
        };
        scegliFamiglie();
        QVERIFY(calcola());
        QTest::mouseClick(Widget<QRadioButton>("optTipoVer(2)"), Qt::LeftButton);
        scegliFamiglie();
        QTest::mouseClick(Widget<QRadioButton>("optModo(1)"), Qt::LeftButton);
        QCOMPARE(SelezioneCorrente.ModoFunzionamento, std::string("Riscaldamento"));
        QVERIFY(calcola());
        QTest::mouseClick(Widget<QRadioButton>("optTipoMac(1)"), Qt::LeftButton);
        QCOMPARE(SelezioneCorrente.TipoMacchina, std::string("WW"));
        scegliFamiglie();
        QVERIFY(calcola());
        QTest::mouseClick(Widget<QPushButton>("cmdFine"), Qt::LeftButton);
        QCOMPARE(fine_, 0);
        QVERIFY(!ConnessioniDati.DatabaseDati.IsOpen());

        QCOMPARE(versione(), versionePrima);
        QVERIFY(contenuto() == prima);
        QVERIFY(!fs::exists(Connessioni::PercorsoDati() + "-journal"));
    }

  private:
    std::optional<ProvaUi::Ambiente> ambiente_;
    int fine_ = -99;
};

QTEST_MAIN(ScrittureQt)
#include "test_ui_scritture.moc"
