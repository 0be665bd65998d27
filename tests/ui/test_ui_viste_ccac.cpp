// The close-control viewers on Qt, offscreen: the sound-spectrum window draws
// the nine levels of its model as a bar chart under the grid of bands and
// levels, a new spectrum replaces the old one; the remote-condenser window
// shows its two grids beside its picture. Screenshots of both, in Italian and
// in English, are written to the build folder. (The viewers of a model,
// filled by its workbooks, are reached from the start-up of each
// close-control brand in test_ui_marchi.cpp.)
#include <optional>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "common/ElencoFamiglie.h"
#include "common/SelezioneCorrente.h"
#include "common/controlli.h"
#include "shell/shell.h"
#include "spreadsheet/motore_foglio.h"
#include "common/stringhe.h"
#include "shell/ui/programma.h"
#include "tests/ui/spettro_support.h"
#include "tests/ui/ui_support.h"

namespace {

namespace fs = std::filesystem;

using ProvaUi::Finestra;
using ProvaUi::Mostrata;
const char* const Bande[] = {"63", "125", "250", "500", "1000", "2000", "4000", "8000", "dB(A)"};

// A spectrum as the sound-spectrum workbook gives it: the grid's two rows
// and the chart's series.
void Spettro(const std::vector<double>& livelli) {
    auto& f = Ui::Forms("frmsonoro1");
    auto& g = f("Grid_sonoro");
    g.SetRows(0);
    std::string bande, valori;
    std::vector<Ui::PuntoGrafico> punti;
    for (size_t i = 0; i < 9; ++i) {
        bande += std::string(i ? "\t" : "") + Bande[i];
        valori += (i ? "\t" : "") + QString::number(livelli[i]).toStdString();
        punti.push_back({Bande[i], livelli[i]});
    }
    g.AddItem(bande);
    g.AddItem(valori);
    f("MSChart1").SetDatiGrafico(punti);
}

// The two grids of the remote-condenser window as their filler leaves them.
void Condensatori() {
    auto& f = Ui::Forms("frmcondensatore");
    const char* righe[][3] = {{"Condensatore remoto", "", "RCA 30"},
                              {"Calore da smaltire", "kW", "33.2"},
                              {"Portata aria", "m3/h", "9800"},
                              {"Ventilatori", "n.", "2"},
                              {"Potenza assorbita ventilatori", "kW", "0.78"},
                              {"Pressione sonora a 10 m", "dB(A)", "46"}};
    for (const char* nome : {"Grid_std", "Grid_ln"}) {
        auto& g = f(nome);
        const bool silenziato = std::string(nome) == "Grid_ln";
        g.SetFixedRows(0);
        g.SetRows(0);
        g.AddItem(Stringa(15) + "\t\tKADC0040");
        g.SetColAlignment(2, 4);
        g.SetColAlignment(0, 1);
        for (auto& r : righe) {
            std::string v = r[2];
            if (silenziato && v == "RCA 30") v = "RCA 30 LN";
            if (silenziato && v == "46") v = "39";
            g.AddItem(std::string(r[0]) + "\t" + r[1] + "\t" + v);
        }
    }
}

}  // namespace

class VisteCCACQt : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { Programma::Risorse(); }
    void init() { ambiente_.emplace(); }
    void cleanup() {
        // The spreadsheet engine (and the instance it started) ends with the session.
        MotoreFoglio::Imposta(nullptr);
        ambiente_.reset();
    }

    void theSoundWindowDrawsTheSpectrumAsBars() {
        int codice = -1;
        QVERIFY(Programma::Avvia(codice));
        auto& m = Ui::Carica("frmsonoro1");
        Spettro({62.1, 60.4, 58.8, 55.2, 52.6, 49.9, 46.3, 41.0, 57.4});
        m.Show();
        auto* f = Finestra("frmsonoro1");
        QVERIFY(QTest::qWaitForWindowExposed(f));
        QBarSet* barre = ProvaUi::BarreSpettro(f);
        QVERIFY(barre);
        QCOMPARE(barre->count(), 9);
        QCOMPARE(barre->at(0), 62.1);
        QCOMPARE(barre->at(8), 57.4);
        const auto assi = f->findChild<QChartView*>("MSChart1")->chart()->axes(Qt::Horizontal);
        QCOMPARE(assi.size(), 1);
        QCOMPARE(qobject_cast<QBarCategoryAxis*>(assi[0])->categories().last(), QString("dB(A)"));
        auto* g = f->findChild<QTableWidget*>("Grid_sonoro");
        QCOMPARE(g->rowCount(), 2);
        QCOMPARE(g->item(0, 4)->text(), QString("1000"));
        QCOMPARE(g->item(1, 4)->text(), QString("52.6"));
        // Another distance: the new spectrum replaces the old one.
        Spettro({56.1, 54.4, 52.8, 49.2, 46.6, 43.9, 40.3, 35.0, 51.4});
        barre = ProvaUi::BarreSpettro(f);
        QVERIFY(barre);
        QCOMPARE(barre->at(0), 56.1);
        QCOMPARE(g->rowCount(), 2);
        m.Hide();
    }

    void screenshots() {
        int codice = -1;
        QVERIFY(Programma::Avvia(codice));
        const fs::path cartella = fs::path(VANTIX_PROGRAM_DIR).parent_path();
        for (auto [lingua, sigla] : {std::pair{0, "it"}, std::pair{1, "en"}}) {
            Ui::Forms("frminput")("cboLingue").SceltaUtente(lingua);
            struct Vista {
                const char* nome;
                std::function<void()> riempi;
            };
            const Vista viste[] = {
                {"frmsonoro1", [] { Spettro({62.1, 60.4, 58.8, 55.2, 52.6, 49.9, 46.3, 41.0, 57.4}); }},
                {"frmcondensatore", Condensatori},
            };
            for (const auto& v : viste) {
                auto& m = Ui::Carica(v.nome);
                v.riempi();
                m.Show();
                Ui::Attiva(m);
                auto* f = Finestra(v.nome);
                QVERIFY(QTest::qWaitForWindowExposed(f));
                QTest::qWait(50);
                const fs::path file = cartella / (std::string(v.nome) + "-" + sigla + ".png");
                QVERIFY(f->grab().save(QString::fromStdString(file.string())));
                m.Hide();
            }
        }
        ambiente_->messaggi.Prendi();
    }

    // The two viewers are only ever hidden: closed with their close box,
    // they keep what they hold (the distance typed in the sound window).
    void theCloseBoxOfTheViewersHidesThem() {
        int codice = -1;
        QVERIFY(Programma::Avvia(codice));
        for (auto [finestra, casella] : {std::pair{"frmsonoro1", "txtDistanza"}, std::pair{"frmcondensatore", "Grid_std"}}) {
            auto& m = Ui::Carica(finestra);
            m.Show();
            QVERIFY(QTest::qWaitForWindowExposed(Finestra(finestra)));
            auto& c = m(casella);
            if (c.Tipo() == Ui::TipoControllo::Griglia)
                c.AddItem("segno");
            else
                c.SetText("7");
            Finestra(finestra)->close();
            QVERIFY(!Mostrata(finestra));
            auto& dopo = Ui::Forms(finestra)(casella);
            if (dopo.Tipo() == Ui::TipoControllo::Griglia)
                QCOMPARE(dopo.TextMatrix(dopo.Rows() - 1, 0), std::string("segno"));
            else
                QCOMPARE(dopo.Text(), std::string("7"));
        }
    }

  private:
    std::optional<ProvaUi::Ambiente> ambiente_;
};

QTEST_MAIN(VisteCCACQt)
#include "test_ui_viste_ccac.moc"
