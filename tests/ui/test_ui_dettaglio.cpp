// The detail window on Qt, offscreen: a whole session (start, a family,
// "Calcola", a model opened, a condition changed, "Ricalcola", another mode,
// another model from the list, closed), and the screenshots of the window for
// an air-cooled chiller in cooling, a heat pump in heating, a water-to-water
// unit and (the program started under the brand of the air-cooled
// close-control units) a close-control unit, in Italian and in English,
// written to the build folder.
#include <algorithm>
#include <optional>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>
#include <functional>

#include "common/AccessoTecnico.h"
#include "common/CondizioniCalcolo.h"
#include "common/ElencoFamiglie.h"
#include "common/SelezioneCorrente.h"
#include "common/stringhe.h"
#include "data/error_log.h"
#include "shell/shell.h"
#include "shell/ui/programma.h"
#include "spreadsheet/motore_foglio.h"
#include "tests/docx_support.h"
#include "tests/libreoffice.h"
#include "tests/ui/ui_support.h"

namespace {

namespace fs = std::filesystem;

using ProvaUi::Finestra;
using ProvaUi::Mostrata;
using ProvaUi::Quando;
using ProvaUi::Richiesta;
using ProvaUi::Scegli;

QString Cella(FinestraQt* d, int r, int c) { return ProvaUi::Cella(d, "grdDett", r, c); }

// A family chosen on the main window: type, version and family, or (type -1)
// the family clicked in the list of the brand the program was started under.
bool Sceglie(int tipo, int versione, const std::string& famiglia) {
    return tipo < 0 ? ProvaUi::ScegliFamiglia(famiglia) : Scegli(tipo, versione, famiglia);
}

}  // namespace

class DettaglioQt : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { Programma::Risorse(); }
    void init() { ambiente_.emplace(); }
    void cleanup() { ambiente_.reset(); }
    // The spreadsheet engine that a close-control family started ends before
    // the test process.
    void cleanupTestCase() { MotoreFoglio::Termina(); }

    void aSessionInTheDetailWindow() {
        QVERIFY(ProvaUi::Avvia());
        Scegli(0, 2, "QXA");  // heat pumps: cooling and heating
        QString primo, ricalcolato, riscaldamento, altro;
        double ingresso = 0;
        bool ok = Richiesta([&](FinestraQt* d) {
            primo = Cella(d, 0, 2);
            // A condition typed by the user, then "Ricalcola".
            auto* box = d->findChild<QLineEdit*>("txtUtTw1C");
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, "14");
            QVERIFY(Ui::Forms("frmDettaglio1")("warning").Visible());
            QTest::mouseClick(d->findChild<QPushButton*>("cmdRicalcola"), Qt::LeftButton);
            ingresso = CondizioniCalcolo.Tw_in_ev;
            ricalcolato = Cella(d, 1, 0);
            // Heating.
            QTest::mouseClick(d->findChild<QRadioButton*>("optModo(1)"), Qt::LeftButton);
            riscaldamento = Cella(d, 1, 0);
            // Another model from the list.
            Ui::Forms("frmDettaglio1")("cboListaMacchine").SceltaUtente(2);
            altro = Cella(d, 0, 2);
        });
        QVERIFY(ok);
        QCOMPARE(primo, QString("QXA 20 H"));
        QCOMPARE(ingresso, 14.0);
        QCOMPARE(ricalcolato, QString::fromStdString(Stringa(36)));
        QCOMPARE(riscaldamento, QString::fromStdString(Stringa(64)));
        QCOMPARE(altro, QString("QXA 50 H"));
        QVERIFY(!Mostrata("frmDettaglio1"));
        QVERIFY(!Mostrata("frmDettaglio"));
        QVERIFY(Finestra("frminput")->isVisible());
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    // "Stampa" of the detail window, the print-data dialog filled in and its
    // "Stampa": the report written under Report/, handed to the desktop, and
    // read back with the model, the customer and the computed capacity.
    void thePrintRunWritesTheReport() {
        QVERIFY(ProvaUi::Avvia());
        Scegli(0, 0, "QXA");
        std::vector<std::string> aperti;
        Mod_main::ImpostaApritore([&aperti](const std::string& p) {
            aperti.push_back(p);
            return 33;
        });
        std::string modello;
        bool dialogo = false;
        bool ok = Richiesta([&](FinestraQt* d) {
            auto& f = Ui::Forms("frmDettaglio1");
            modello = f("lblModello").Caption();
            Quando([] { return Mostrata("frmDatiStampa"); },
                   [&] {
                       auto* s = Finestra("frmDatiStampa");
                       auto* cliente = s->findChild<QLineEdit*>("txtCliente");
                       cliente->setFocus();
                       QTest::keyClicks(cliente, "Ospedale civile");
                       QTest::mouseClick(s->findChild<QPushButton*>("cmdStampa"), Qt::LeftButton);
                       dialogo = true;
                       Quando([&] { return !aperti.empty(); },
                              [] {
                                  if (auto* x = Finestra("frmDatiStampa"); x && x->isVisible())
                                      QTest::mouseClick(x->findChild<QPushButton*>("CmdEsci"), Qt::LeftButton);
                              });
                   });
            QTest::mouseClick(d->findChild<QPushButton*>("cmdStampa"), Qt::LeftButton);
        });
        Mod_main::ImpostaApritore(nullptr);
        QVERIFY(ok);
        QVERIFY(dialogo);
        const auto testi = ambiente_->messaggi.Prendi();
        QVERIFY2(testi.empty(), testi.empty() ? "" : testi[0].c_str());
        QCOMPARE(aperti.size(), size_t(1));
        const fs::path file = aperti[0];
        QCOMPARE(file.parent_path(), ambiente_->cartella.Path() / "Report");
        QCOMPARE(file.extension().string(), std::string(".docx"));
        std::string tutto;
        for (const auto& t : ProvaDocx::Celle(ProvaDocx::Parte(file, "word/document.xml")))
            for (const auto& c : t) tutto += c + "\n";
        for (const std::string& atteso : {std::string("Ospedale civile"), modello, Stringa(36)})
            QVERIFY2(!atteso.empty() && tutto.find(atteso) != std::string::npos, (atteso + "\n" + tutto).c_str());
        QVERIFY(tutto.find(Stringa(Mod_main::StringaCalcoloImpossibile)) == std::string::npos);
    }

    void screenshots() {
        struct Caso {
            const char* marchio;
            const char* nome;
            int tipo, versione;  // -1: the family of the brand's own type, clicked in the list
            const char* famiglia;
            int modo;
        };
        const Caso casi[] = {{VANTIX_BRAND, "chiller", 0, 0, "QXA", 0},
                             {VANTIX_BRAND, "heatpump", 0, 2, "QXAH", 1},
                             {VANTIX_BRAND, "water", 1, 0, "QWA", 0},
                             {"Palvin", "closecontrol", -1, -1, "CCA", 0}};
        const fs::path cartella = fs::path(VANTIX_PROGRAM_DIR).parent_path();
        // The build's brand, then the brand of the air-cooled close-control units.
        for (const std::string marchio : {VANTIX_BRAND, "Palvin"}) {
            QVERIFY(marchio == VANTIX_BRAND ? ProvaUi::Avvia() : ProvaUi::Riavvia(marchio));
            for (auto [lingua, sigla] : {std::pair{0, "it"}, std::pair{1, "en"}}) {
                Ui::Forms("frminput")("cboLingue").SceltaUtente(lingua);
                for (const auto& c : casi) {
                    if (c.marchio != marchio) continue;
                    QVERIFY(Sceglie(c.tipo, c.versione, c.famiglia));
                    if (c.modo) Ui::Forms("frminput")("optModo", c.modo).Premi();
                    QImage immagine;
                    bool ok = Richiesta([&](FinestraQt* d) {
                        QVERIFY(!Cella(d, 1, 2).isEmpty());
                        // The source side's humidity in heating speaks the language.
                        if (c.modo == 1)
                            QCOMPARE(d->findChild<QLabel*>("lbl_S_RH_Ev")->text(),
                                     QString::fromStdString(Stringa(33) + " (%)"));
                        immagine = d->grab().toImage();
                    });
                    QVERIFY(ok);
                    if (c.modo) Ui::Forms("frminput")("optModo", 0).Premi();
                    const fs::path file =
                        cartella / (std::string("frmDettaglio1-") + c.nome + "-" + sigla + ".png");
                    QVERIFY(immagine.save(QString::fromStdString(file.string())));
                }
            }
        }
        ambiente_->messaggi.Prendi();
    }

    // Every caption of the detail window shows whole: the commands in every
    // language, and the captions of the grid on more lines where a column is
    // too narrow for them; the grid fitted to those rows stays above the
    // commands.
    void captionsShowWhole() {
        struct Caso {
            const char* marchio;
            int tipo, versione;  // -1: the family of the brand's own type, clicked in the list
            const char* famiglia;
            int modo;
            const char* griglia;
        };
        const Caso casi[] = {{VANTIX_BRAND, 0, 1, "QXAF", 2, "grdDett"},
                             {VANTIX_BRAND, 0, 2, "QXAH", 0, "grdDett"},
                             {VANTIX_BRAND, 6, 6, "QWP", 3, "grdDett"},
                             {"Palvin", -1, -1, "KADC", 0, "Grid_CCAC"}};
        // The build's brand, then the brand of the air-cooled close-control units.
        for (const std::string marchio : {VANTIX_BRAND, "Palvin"}) {
            QVERIFY(marchio == VANTIX_BRAND ? ProvaUi::Avvia() : ProvaUi::Riavvia(marchio));
            for (int lingua : {0, 1, 5}) {
                Ui::Forms("frminput")("cboLingue").SceltaUtente(lingua);
                for (const auto& c : casi) {
                    if (c.marchio != marchio) continue;
                    QVERIFY(Sceglie(c.tipo, c.versione, c.famiglia));
                    if (c.modo) Ui::Forms("frminput")("optModo", c.modo).Premi();
                    QStringList tagliati;
                    bool ok = Richiesta([&](FinestraQt* d) {
                        for (auto* b : d->findChildren<QPushButton*>()) {
                            QString testo = b->text().remove('&');
                            if (QFontMetrics(b->font()).horizontalAdvance(testo) > b->width() - 10)
                                tagliati << b->objectName() + ": " + testo;
                        }
                        auto* g = d->findChild<QTableWidget*>(c.griglia);
                        QVERIFY(g && g->rowCount() > 5);
                        // The grid, fitted to its rows, stays above the commands under it.
                        for (auto* w : d->findChildren<QWidget*>())
                            if (w->isVisible() && w != g && w->y() > g->y() && w->x() < g->geometry().right() &&
                                w->parentWidget() == g->parentWidget() && g->geometry().bottom() >= w->y())
                                tagliati << "grid over " + w->objectName();
                        const int riga = QFontMetrics(g->font()).lineSpacing();
                        for (int r = 0; r < g->rowCount(); ++r)
                            for (int k = 0; k < g->columnCount(); ++k) {
                                auto* it = g->item(r, k);
                                if (!it) continue;
                                const int righe = std::max(1, g->rowHeight(r) / riga);
                                if (QFontMetrics(g->font()).horizontalAdvance(it->text()) >
                                    (g->columnWidth(k) - 6) * righe)
                                    tagliati << it->text();
                            }
                    });
                    QVERIFY(ok);
                    if (c.modo) Ui::Forms("frminput")("optModo", 0).Premi();
                    QVERIFY2(tagliati.isEmpty(), qPrintable(QString::number(lingua) + " " + c.famiglia + ": " +
                                                            tagliati.join(" | ")));
                }
            }
        }
        ambiente_->messaggi.Prendi();
    }

    // A model with two pairs of circuits (QXAF 150) rated, then failed in
    // commercial mode ("Ricalcola" at 23 / 18 \u00b0C): its sheet and its
    // catalogue rows show the unit's air flow, both pairs', and so does the
    // report of the failed rating printed from the window ("Stampa", the
    // print-data dialog's "Stampa"). Screenshots of both sheets and, where
    // LibreOffice is installed, the report's pages are left in the build
    // folder.
    void aFailedModelShowsTheUnitsAirFlowOfBothPairs() {
        QVERIFY(ProvaUi::Avvia());
        QVERIFY(Scegli(0, 1, "QXAF"));  // free cooling, in cooling
        const QString aria = QString::fromStdString(Stringa(47));
        auto ariaDi = [&aria](FinestraQt* d) {
            auto* g = d->findChild<QTableWidget*>("grdDett");
            for (int r = 0; r < g->rowCount(); ++r)
                if (Cella(d, r, 0) == aria) return Cella(d, r, 2);
            return QString("<none>");
        };
        std::vector<std::string> aperti;
        Mod_main::ImpostaApritore([&aperti](const std::string& p) {
            aperti.push_back(p);
            return 33;
        });
        const fs::path cartella = fs::path(VANTIX_PROGRAM_DIR).parent_path();
        QString calcolata, fallita, capacita;
        bool ok = Richiesta([&](FinestraQt* d) {
            auto& lista = Ui::Forms("frmDettaglio1")("cboListaMacchine");
            for (int i = 0; i < lista.ListCount(); ++i)
                if (lista.List(i) == "QXAF 150") lista.SceltaUtente(i);
            QCOMPARE(Cella(d, 0, 2), QString("QXAF 150"));
            calcolata = ariaDi(d);
            QVERIFY(d->grab().save(QString::fromStdString((cartella / "frmDettaglio1-qxaf150-rated.png").string())));
            for (auto [box, testo] : {std::pair{"txtUtTw1C", "23"}, {"txtUtTw2C", "18"}}) {
                auto* b = d->findChild<QLineEdit*>(box);
                b->setFocus();
                b->selectAll();
                QTest::keyClicks(b, testo);
            }
            QTest::mouseClick(d->findChild<QPushButton*>("cmdRicalcola"), Qt::LeftButton);
            fallita = ariaDi(d);
            capacita = Cella(d, 1, 2);
            QVERIFY(d->grab().save(QString::fromStdString((cartella / "frmDettaglio1-qxaf150-failed.png").string())));
            Quando([] { return Mostrata("frmDatiStampa"); },
                   [&] {
                       QTest::mouseClick(Finestra("frmDatiStampa")->findChild<QPushButton*>("cmdStampa"),
                                         Qt::LeftButton);
                       Quando([&] { return !aperti.empty(); },
                              [] {
                                  if (auto* x = Finestra("frmDatiStampa"); x && x->isVisible())
                                      QTest::mouseClick(x->findChild<QPushButton*>("CmdEsci"), Qt::LeftButton);
                              });
                   });
            QTest::mouseClick(d->findChild<QPushButton*>("cmdStampa"), Qt::LeftButton);
        });
        Mod_main::ImpostaApritore(nullptr);
        ambiente_->messaggi.Prendi();
        QVERIFY(ok);
        QCOMPARE(calcolata, QString("58000"));
        QCOMPARE(capacita, QString());  // the catalogue rows: no capacity
        QCOMPARE(fallita, QString("58000"));
        QCOMPARE(aperti.size(), size_t(1));
        // The report's unit-data table: the air flow's caption, unit and value.
        std::vector<std::string> celle;
        for (const auto& t : ProvaDocx::Celle(ProvaDocx::Parte(aperti[0], "word/document.xml")))
            celle.insert(celle.end(), t.begin(), t.end());
        auto c = std::find(celle.begin(), celle.end(), Stringa(47));
        QVERIFY(c != celle.end() && celle.end() - c > 2);
        QCOMPARE(*(c + 2), std::string("58000"));
        if (Prova::LibreOffice::Installato()) {
            Prova::LibreOffice lo;
            const fs::path pdf = lo.Converti(aperti[0], "pdf", ambiente_->cartella.Path() / "pdf");
            QVERIFY(!Prova::PaginePng(pdf, cartella / "report-pages" / "qxaf150-failed", 70).empty());
        }
    }

    // Closed with its close box, the detail window is only hidden, as
    // "Chiudi dettaglio" hides it: the next model opened from the results
    // finds its conditions, directivity list and mode, and is computed.
    void theCloseBoxHidesTheWindow() {
        QVERIFY(ProvaUi::Avvia());
        QVERIFY(Scegli(0, 2, "QXAH"));
        QString testo, modello;
        int direzioni = -1;
        Quando([] { return Mostrata("frmDettaglio"); },
               [&] {
                   auto* r = Finestra("frmDettaglio");
                   Quando([] { return Mostrata("frmDettaglio1"); },
                          [] {
                              QTest::qWait(50);
                              Ui::Forms("frmDettaglio1")("txtUtTw1C").SetText("14");
                              Finestra("frmDettaglio1")->close();
                          });
                   QTest::mouseClick(r->findChild<QPushButton*>("cmdCalcola"), Qt::LeftButton);
                   Quando([] { return Mostrata("frmDettaglio1"); },
                          [&] {
                              auto* d = Finestra("frmDettaglio1");
                              QTest::qWait(50);
                              testo = d->findChild<QLineEdit*>("txtUtTw1C")->text();
                              modello = Cella(d, 0, 2);
                              direzioni = d->findChild<QComboBox*>("cboDirezione")->count();
                              QTest::mouseClick(d->findChild<QPushButton*>("cmdFine"), Qt::LeftButton);
                          });
                   QTest::mouseClick(r->findChild<QPushButton*>("cmdCalcola"), Qt::LeftButton);
                   QTest::mouseClick(r->findChild<QPushButton*>("cmdPreced"), Qt::LeftButton);
               });
        QTest::mouseClick(Finestra("frminput")->findChild<QPushButton*>("cmdCalcola"), Qt::LeftButton);
        QCOMPARE(testo, QString("14"));
        QCOMPARE(modello, QString("QXA 20 H"));
        QCOMPARE(direzioni, 4);
        QVERIFY(ambiente_->messaggi.Prendi().empty());
    }

    // A water pair typed 7 / 7 in cooling in the detail window, "Chiudi
    // dettaglio" without "Ricalcola", then "Calcola il modello selezionato":
    // the opening refuses the pair with its message, as the mode switch does,
    // and the model is rated at the family's defaults. A screenshot of the
    // window so opened is written to the build folder.
    void aPairTypedBeforeClosingIsCheckedWhenTheWindowOpens() {
        QVERIFY(ProvaUi::Avvia());
        QVERIFY(Scegli(0, 0, "QXA"));
        QString ingresso, uscita, capacita;
        std::vector<std::string> apertura;
        QImage immagine;
        const bool ok = Richiesta({[&](FinestraQt* d) {
                                       ProvaUi::Digita(d, "txtUtTw1C", "7", "txtUtTw2C");
                                       ProvaUi::Digita(d, "txtUtTw2C", "7", "txtUtTw1C");
                                       ambiente_->messaggi.Prendi();
                                   },
                                   [&](FinestraQt* d) {
                                       apertura = ambiente_->messaggi.Prendi();
                                       ingresso = d->findChild<QLineEdit*>("txtUtTw1C")->text();
                                       uscita = d->findChild<QLineEdit*>("txtUtTw2C")->text();
                                       capacita = Cella(d, 1, 2);
                                       immagine = d->grab().toImage();
                                   }});
        QVERIFY(ok);
        QCOMPARE(apertura, std::vector<std::string>{Stringa(221)});
        QCOMPARE(ingresso, QString("12"));
        QCOMPARE(uscita, QString("7"));
        QVERIFY(!capacita.isEmpty());
        // No rating of the refused pair before the window showed.
        QVERIFY(!Mod_main::ModelloConErroreBloccante("QXA 20"));
        const fs::path file = fs::path(VANTIX_PROGRAM_DIR).parent_path() / "frmDettaglio1-coppia-riaperta.png";
        QVERIFY(immagine.save(QString::fromStdString(file.string())));
    }

    // Technical mode on by its code, a chilled-water close-control model
    // opened with the air at 18 degC too close to the water inlet (17.95 /
    // 17.6 degC) and recomputed there, then "Ricalcola" at 21.5 / 14 degC,
    // where the air is no warmer than the outlet. The second cause has its
    // box, and the warnings list of the detail window lists both causes, the
    // second last; a recompute of the same cause adds nothing. A screenshot
    // of the list is written to the build folder.
    void theWarningsNameTheCauseOfThePointLastRated() {
        QVERIFY(ProvaUi::Avvia("Epra"));
        auto* principale = Finestra("frminput");
        QVERIFY(QTest::qWaitForWindowActive(principale));
        QVERIFY(ProvaUi::ScegliFamiglia("KCDC"));
        const auto numero = [](const char* t) { return FormatoNumeri::ConSeparatore(t); };
        ProvaUi::Digita(principale, "txtUtTw1C", numero("17.95").c_str(), "txtUTUrC");
        ProvaUi::Digita(principale, "txtUtTw2C", numero("17.6").c_str(), "txtUTUrC");
        ProvaUi::Digita(principale, "txtUTTsaC", "18", "txtUTUrC");
        Quando([] { return Mostrata("PSWD"); },
               [] {
                   auto* p = Finestra("PSWD");
                   QTest::keyClicks(p->findChild<QLineEdit*>("pass"), "BRAVENT");
                   ProvaUi::Clic(p, "OK");
               });
        QTest::mouseClick(principale->findChild<QLabel*>("lblTecnico2"), Qt::LeftButton);
        QTRY_COMPARE(AccessoTecnico.ModoTecnico, 1);
        ambiente_->messaggi.Prendi();
        const std::string vicina = Stringa(900) + "-" + Stringa(905);
        const std::string fredda = Stringa(900) + "-" + Stringa(904);
        std::vector<std::string> apertura, stessa, seconda;
        QStringList elenco;
        QImage immagine;
        bool ok = Richiesta([&](FinestraQt* d) {
            apertura = ambiente_->messaggi.Prendi();
            ProvaUi::Clic(d, "cmdRicalcola");
            stessa = ambiente_->messaggi.Prendi();
            ProvaUi::Digita(d, "txtUtTw1C", numero("21.5").c_str(), "txtUTUrC");
            ProvaUi::Digita(d, "txtUtTw2C", "14", "txtUTUrC");
            ProvaUi::Clic(d, "cmdRicalcola");
            seconda = ambiente_->messaggi.Prendi();
            Quando([] { return Mostrata("frmErrori"); },
                   [&] {
                       auto* e = Finestra("frmErrori");
                       QTest::qWait(50);
                       auto* g = e->findChild<QTableWidget*>("grdErrori");
                       for (int r = 1; g && r < g->rowCount(); ++r)
                           elenco << (g->item(r, 4) ? g->item(r, 4)->text() : QString());
                       immagine = e->grab().toImage();
                       ProvaUi::Clic(e, "CmdEsci");
                   });
            ProvaUi::Clic(d, "cmdVisErrori");
        });
        QVERIFY(ok);
        QCOMPARE(apertura, std::vector<std::string>{vicina});
        QCOMPARE(stessa, std::vector<std::string>{});
        QCOMPARE(seconda, std::vector<std::string>{fredda});
        QCOMPARE(elenco, (QStringList{QString::fromStdString(vicina), QString::fromStdString(fredda)}));
        const fs::path file = fs::path(VANTIX_PROGRAM_DIR).parent_path() / "frmErrori-kcdc-due-cause.png";
        QVERIFY(immagine.save(QString::fromStdString(file.string())));
    }

  private:
    std::optional<ProvaUi::Ambiente> ambiente_;
};

QTEST_MAIN(DettaglioQt)
#include "test_ui_dettaglio.moc"
