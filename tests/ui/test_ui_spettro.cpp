// The sound window of every model that opens it, against the detail grid of
// the same model, on Qt, offscreen, with LibreOffice computing the workbooks:
// the program started under the brand word of each close-control type, every
// family of its list chosen by a click, "Calcola", the first model opened and
// then each model of the detail window's list. Where the family offers "Dati
// sonori" (the others show the detail window's own distance and directivity
// instead), the sound window's A-weighted total is within 1 dB of the sound
// pressure that the detail grid gives at the same distance and directivity:
// its own row at 2 m (directivity 2), and elsewhere what the detail grid's
// sound-pressure formula makes of the grid's sound power. The models walked
// are all the models of the families whose sound flag is set. Screenshots of
// each sound window (at 2 m and at 10 m) and of each detail window without one
// are written to the build folder (spettro-<model>-2m.png, -10m.png,
// spettro-<model>-frmDettaglio1.png).
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/ElencoFamiglie.h"
#include "common/number_format.h"
#include "components/sonoro_corrente.h"
#include "data/connessioni.h"
#include "shell/ui/programma.h"
#include "spreadsheet/motore_foglio.h"
#include "tests/ui/ui_support.h"

namespace {

namespace fs = std::filesystem;

using ProvaUi::Cella;
using ProvaUi::Clic;
using ProvaUi::Finestra;
using ProvaUi::Mostrata;
using ProvaUi::Quando;

// The entry `testo` of a drop-down list picked with the arrow keys, as the
// user picks it; whether it is now the one shown.
bool ScegliVoce(QComboBox* c, const QString& testo) {
    const int i = c ? c->findText(testo) : -1;
    if (i < 0) return false;
    c->setFocus();
    while (c->currentIndex() < i) QTest::keyClick(c, Qt::Key_Down);
    while (c->currentIndex() > i) QTest::keyClick(c, Qt::Key_Up);
    return c->currentText() == testo;
}

double Numero(const QString& t) {
    double v = NAN;
    if (!FormatoNumeri::LeggiRegionale(t.toStdString(), v)) return NAN;
    return v;
}

fs::path Immagine(std::string nome) {
    for (char& c : nome)
        if (c == ' ') c = '_';
    return fs::path(VANTIX_PROGRAM_DIR).parent_path() / nome;
}

// A place where the sound window is set: distance typed, directivity chosen;
// whether a screenshot is taken there.
struct Punto {
    const char* distanza;
    const char* direttivita;
    bool immagine;
};
// The detail grid's own sound pressure (2 m, directivity 2) first; 10 m is
// the distance the detail grid of the other families starts with.
const Punto Punti[] = {{"2", "2", true}, {"10", "2", true}, {"1", "8", false}, {"50", "1", false}};

// One model seen: the sound power and the sound pressure at 2 m of its
// detail grid, and the sound window's A-weighted total at each place.
struct Modello {
    std::string codice;
    double potenza = NAN, pressione2m = NAN;
    std::vector<double> totali;
};

}  // namespace

class SpettroQt : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { Programma::Risorse(); }
    void init() { ambiente_.emplace(); }
    void cleanup() {
        MotoreFoglio::Imposta(nullptr);
        ambiente_.reset();
    }

    void theSoundWindowAgreesWithTheDetailGridForEveryModelThatOpensIt() {
        std::vector<Modello> visti;
        std::set<std::string> senzaFinestra;
        bool primo = true;
        for (const std::string marchio : {"Palvin", "Orba", "Epra"}) {
            QVERIFY2(primo ? ProvaUi::Avvia(marchio) : ProvaUi::Riavvia(marchio), marchio.c_str());
            primo = false;
            auto* lista = Finestra("frminput")->findChild<QListWidget*>("lstFam");
            QVERIFY(lista && lista->isVisible());
            std::vector<std::string> famiglie;
            for (int i = 1; i <= lista->count(); ++i)
                if (std::find(famiglie.begin(), famiglie.end(), ElencoFamiglie.IdFamiglie(i)) ==
                    famiglie.end())
                    famiglie.push_back(ElencoFamiglie.IdFamiglie(i));
            for (const auto& famiglia : famiglie) {
                QVERIFY2(ProvaUi::ScegliFamiglia(famiglia), famiglia.c_str());
                bool ok = ProvaUi::Richiesta([&](FinestraQt* d) {
                    auto* elenco = d->findChild<QComboBox*>("cboListaMacchine");
                    if (!d->findChild<QWidget*>("cmdsonoro")->isVisible()) {
                        // No sound window: the detail window's own distance
                        // and directivity feed its grid.
                        QVERIFY(d->findChild<QWidget*>("Frame5")->isVisible());
                        senzaFinestra.insert(famiglia);
                        QVERIFY(d->grab().save(QString::fromStdString(
                            Immagine("spettro-" + elenco->currentText().toStdString() + "-frmDettaglio1.png")
                                .string())));
                        return;
                    }
                    QVERIFY(!d->findChild<QWidget*>("Frame5")->isVisible());
                    for (int m = 0; m < elenco->count(); ++m) {
                        QVERIFY(ScegliVoce(elenco, elenco->itemText(m)));
                        Modello v;
                        v.codice = elenco->currentText().toStdString();
                        // The grid's two sound rows: the sound power, then the
                        // sound pressure at 2 m.
                        std::vector<int> righe;
                        for (int r = 1; r < d->findChild<QTableWidget*>("Grid_CCAC")->rowCount(); ++r)
                            if (Cella(d, "Grid_CCAC", r, 1) == "dB(A)") righe.push_back(r);
                        QCOMPARE(righe.size(), size_t(2));
                        QVERIFY2(Cella(d, "Grid_CCAC", righe[1], 0).endsWith(" 2 m"),
                                 qPrintable(Cella(d, "Grid_CCAC", righe[1], 0)));
                        v.potenza = Numero(Cella(d, "Grid_CCAC", righe[0], 2));
                        v.pressione2m = Numero(Cella(d, "Grid_CCAC", righe[1], 2));
                        Quando(
                            [] { return Mostrata("frmsonoro1"); },
                            [&] {
                                auto* s = Finestra("frmsonoro1");
                                auto* box = s->findChild<QLineEdit*>("txtDistanza");
                                // A failed check still closes the window.
                                [&] {
                                    for (const auto& p : Punti) {
                                        box->setFocus();
                                        box->selectAll();
                                        QTest::keyClicks(box, p.distanza);
                                        QVERIFY(ScegliVoce(s->findChild<QComboBox*>("cboDirezione1"),
                                                           p.direttivita));
                                        Clic(s, "cmdRicalcola");
                                        QCOMPARE(Cella(s, "Grid_sonoro", 0, 8), QString("dB(A)"));
                                        v.totali.push_back(Numero(Cella(s, "Grid_sonoro", 1, 8)));
                                        if (p.immagine) {
                                            QTest::qWait(20);
                                            QVERIFY(s->grab().save(QString::fromStdString(
                                                Immagine("spettro-" + v.codice + "-" + p.distanza + "m.png")
                                                    .string())));
                                        }
                                    }
                                }();
                                Clic(s, "cmdFine");
                            });
                        Clic(d, "cmdsonoro");
                        visti.push_back(v);
                    }
                });
                QVERIFY2(ok, famiglia.c_str());
                for (auto& m : ambiente_->messaggi.Prendi()) QFAIL(m.c_str());
            }
        }

        // Every model of every family whose sound flag is set, and those only.
        std::set<std::string> attesi, conFinestra;
        auto rs = Connessioni::Dati().OpenRecordset(
            "SELECT DISTINCT \"Macchine\".\"Macchina\" FROM \"Macchine\", \"Famiglie\" WHERE "
            "\"Macchine\".\"ID_Famiglia\" = \"Famiglie\".\"ID_Famiglia\" AND \"Macchine\".\"Fluido\" = "
            "\"Famiglie\".\"Fluido\" AND \"Famiglie\".\"Spettro\" = -1");
        for (; !rs.Fine(); rs.MoveNext()) attesi.insert(rs.Field("Macchina").AsText());
        for (const auto& v : visti) conFinestra.insert(v.codice);
        QCOMPARE(conFinestra, attesi);
        QVERIFY(senzaFinestra.count("CCR"));

        QString discordi;
        for (const auto& v : visti) {
            QCOMPARE(v.totali.size(), std::size(Punti));
            for (size_t i = 0; i < std::size(Punti); ++i) {
                const int distanza = std::stoi(Punti[i].distanza),
                          direttivita = std::stoi(Punti[i].direttivita);
                const int potenza = static_cast<int>(v.potenza);
                const double griglia =
                    i == 0 ? v.pressione2m : Mod_main::CalcolaPressioneSonora(potenza, distanza, direttivita);
                if (!(std::abs(v.totali[i] - griglia) <= 1.0))
                    discordi +=
                        QString("\n%1 at %2 m, directivity %3: sound window %4 dB(A), detail grid %5")
                            .arg(QString::fromStdString(v.codice), Punti[i].distanza, Punti[i].direttivita)
                            .arg(v.totali[i])
                            .arg(griglia);
            }
        }
        QVERIFY2(discordi.isEmpty(), qPrintable(discordi));
    }

  private:
    std::optional<ProvaUi::Ambiente> ambiente_;
};

QTEST_MAIN(SpettroQt)
#include "test_ui_spettro.moc"
