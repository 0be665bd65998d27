// The close-control viewers on Qt, offscreen: the sound-spectrum window draws
// the nine levels of its model as a bar chart under the grid of bands and
// levels, a new spectrum replaces the old one; the remote-condenser window
// shows its two grids beside its picture. Screenshots of both, in Italian and
// in English, are written to the build folder.
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

#include "common/controlli.h"
#include "common/stringhe.h"
#include "shell/ui/programma.h"
#include "tests/ui/ui_support.h"

namespace {

namespace fs = std::filesystem;

FinestraQt* Finestra(const char* nome) {
    auto* m = Ui::FormSeEsiste(nome);
    return m ? FinestraQt::Di(*m) : nullptr;
}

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

QBarSet* Barre(FinestraQt* f) {
    auto* v = f->findChild<QChartView*>("MSChart1");
    if (!v || v->chart()->series().size() != 1) return nullptr;
    auto* s = qobject_cast<QBarSeries*>(v->chart()->series()[0]);
    return s && s->count() == 1 ? s->barSets()[0] : nullptr;
}

}  // namespace

class VisteCCACQt : public QObject {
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

    void theSoundWindowDrawsTheSpectrumAsBars() {
        int codice = -1;
        QVERIFY(Programma::Avvia(codice));
        auto& m = Ui::Carica("frmsonoro1");
        Spettro({62.1, 60.4, 58.8, 55.2, 52.6, 49.9, 46.3, 41.0, 57.4});
        m.Show();
        auto* f = Finestra("frmsonoro1");
        QVERIFY(QTest::qWaitForWindowExposed(f));
        QBarSet* barre = Barre(f);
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
        barre = Barre(f);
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
        messaggi_->Prendi();
    }

  private:
    std::unique_ptr<ProvaUi::Cartella> cartella_;
    std::unique_ptr<ProvaUi::Messaggi> messaggi_;
};

QTEST_MAIN(VisteCCACQt)
#include "test_ui_viste_ccac.moc"
