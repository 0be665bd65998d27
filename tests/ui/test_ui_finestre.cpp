// The windows as a new user sees them, offscreen: every registered window
// holds its visible controls inside its client area; in each of the six
// languages every caption fits its control (buttons, option and frame labels,
// check boxes, list entries, grid headings); screenshots of the main window,
// the results grid and the access dialog in Italian and Russian (written to
// the build folder); Enter in the access dialog's box. The access dialog is
// opened by a click where the README places its blank labels; no label or
// image takes the clicks of a button or box it reaches over.
#include <optional>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QtTest>

#include "common/AccessoTecnico.h"
#include "common/stringhe.h"
#include "selection/selezione.h"
#include "shell/ui/programma.h"
#include "tests/ui/ui_support.h"

namespace {

namespace fs = std::filesystem;

const char* const NomiLingue[] = {"Italian", "English", "French", "German", "Spanish", "Russian"};

// The caption as drawn: "&&" is an ampersand, a single "&" marks the access key.
QString Disegnato(QString t) {
    t.replace(QLatin1String("&&"), QString(QChar(1)));
    t.remove(QLatin1Char('&'));
    t.replace(QChar(1), QLatin1Char('&'));
    return t;
}

// A click at `punto` of the window `f`, on whatever the user finds there.
void ClicIn(FinestraQt* f, const QPoint& punto) {
    QWidget* w = f->childAt(punto);
    QVERIFY2(w, "nothing there");
    QTest::mouseClick(w, Qt::LeftButton, {}, w->mapFrom(f, punto));
}

// Where the README places the blank label that opens the access dialog: on
// the results window in the row under "Precedente" (that of "&Excel"), under
// where "AVVISI" shows; on the main window under the "Funzionamento" frame,
// halfway down from it to the bottom of "Calcola".
QPoint EtichettaDegliAccessi(FinestraQt* f) {
    const auto dove = [f](const char* nome) { return f->findChild<QWidget*>(nome)->geometry(); };
    if (f->objectName() == "frmDettaglio")
        return {dove("cmdVisErrori").center().x(), dove("cmdExcel").center().y()};
    const QRect cornice = dove("frmFunzionamento");
    return {cornice.center().x(), (cornice.bottom() + dove("cmdCalcola").bottom()) / 2};
}

int Larghezza(const QWidget* w, const QString& t) {
    return QFontMetrics(w->font()).horizontalAdvance(Disegnato(t));
}

// "window.control: caption (needed > room px)" for every caption of a shown
// widget of the window that its control cannot hold.
QStringList CaptionTroppoLarghe(FinestraQt* finestra) {
    QStringList fuori;
    auto nota = [&](QWidget* w, const QString& testo, int serve, int spazio) {
        if (serve > spazio)
            fuori << QString("%1.%2: \"%3\" (%4 > %5 px)")
                         .arg(finestra->objectName(), w->objectName(), testo)
                         .arg(serve)
                         .arg(spazio);
    };
    for (QWidget* w : finestra->findChildren<QWidget*>()) {
        if (!FinestraQt::ControlloDi(w) || !w->isVisibleTo(finestra)) continue;
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            if (b->text().isEmpty()) continue;
            QStyleOptionButton o;
            o.initFrom(b);
            o.text = b->text();
            QRect r = b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b);
            nota(b, b->text(), Larghezza(b, b->text()), r.width());
        } else if (auto* c = qobject_cast<QAbstractButton*>(w)) {
            if (c->text().isEmpty()) continue;
            QStyleOptionButton o;
            o.initFrom(c);
            o.text = c->text();
            bool radio = qobject_cast<QRadioButton*>(c) != nullptr;
            QRect r = c->style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents,
                                                 &o, c);
            nota(c, c->text(), Larghezza(c, c->text()), r.width());
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->text().isEmpty() || !l->pixmap().isNull()) continue;
            QRect r = l->contentsRect();
            if (l->wordWrap()) {
                QRect b = QFontMetrics(l->font()).boundingRect(r, Qt::TextWordWrap | l->alignment(), l->text());
                nota(l, l->text(), b.height(), r.height());
                nota(l, l->text(), b.width(), r.width());
            } else {
                nota(l, l->text(), Larghezza(l, l->text()), r.width());
            }
        } else if (auto* lista = qobject_cast<QListWidget*>(w)) {
            // An entry is drawn with a margin of 3 pixels each side.
            for (int i = 0; i < lista->count(); ++i)
                nota(lista, lista->item(i)->text(), Larghezza(lista, lista->item(i)->text()) + 6,
                     lista->viewport()->width());
        } else if (auto* g = qobject_cast<QTableWidget*>(w)) {
            for (int r = 0; r < g->rowCount(); ++r)
                for (int k = 0; k < g->columnCount(); ++k)
                    if (auto* it = g->item(r, k); it && !it->text().isEmpty())
                        nota(g, it->text(), Larghezza(g, it->text()) + 6, g->columnWidth(k));
        }
    }
    return fuori;
}

// The rectangle of a control's widget in its window.
QRect NellaFinestra(QWidget* w) {
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// "window.control under window.label" for every shown control of the window
// but its labels and images whose face a label or image of another control
// (not one it holds, as a frame holds its title) covers where a click lands:
// its centre and its corners, two pixels in.
QStringList CopertiDaEtichette(FinestraQt* f) {
    QStringList coperti;
    for (QWidget* w : f->findChildren<QWidget*>()) {
        Ui::Controllo* c = FinestraQt::ControlloDi(w);
        // Only the widget of a control itself, not the parts it is made of.
        if (!c || FinestraQt::ControlloDi(w->parentWidget()) == c || !w->isVisibleTo(f) || qobject_cast<QLabel*>(w))
            continue;
        const QRect r = NellaFinestra(w).adjusted(2, 2, -2, -2);
        for (const QPoint& punto : {r.center(), r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
            auto* sopra = qobject_cast<QLabel*>(f->childAt(punto));
            if (sopra && FinestraQt::ControlloDi(sopra) != c && !w->isAncestorOf(sopra)) {
                coperti << QString("%1.%2 under %1.%3").arg(f->objectName(), w->objectName(), sopra->objectName());
                break;
            }
        }
    }
    return coperti;
}

using ProvaUi::Finestra;
void Salva(QWidget* w, const std::string& file) {
    QImage immagine = w->grab().toImage();
    QVERIFY(!immagine.isNull());
    fs::path percorso = fs::path(VANTIX_PROGRAM_DIR).parent_path() / file;
    QVERIFY(immagine.save(QString::fromStdString(percorso.string())));
}

// The results grid with the header rows of one layout, as a run lays it out.
struct Disposizione {
    const char *tipo, *modo, *famiglia;
    double pdc, frc;
};
const Disposizione Disposizioni[] = {
    {"AW", "Raffreddamento", "QXA", 0, 0},
    {"AW", "Freecool", "QXAF", 0, -1},
    {"AW", "Riscaldamento", "QXA", -1, 0},
    {"AW", "Riscaldamento", "KQV", -1, 0},
    {"WW", "Raffreddamento", "QWA", 0, 0},
    {"WW", "Riscaldamento", "QWA", -1, 0},
    {"PA", "Raffreddamento_Riscaldamento", "QYA", 0, 0},
    {"PA", "Raffreddamento_ACS", "QYA", 0, 0},
    {"PA", "ACS", "QYA", 0, 0},
    {"PW", "Raffreddamento", "QWP", 0, 0},
    {"PW", "Raffreddamento_Riscaldamento", "QWP", 0, 0},
    {"PW", "Raffreddamento_ACS", "QWP", 0, 0},
    {"PW", "ACS", "QWP", 0, 0},
};

void Intestazioni(const Disposizione& d) {
    auto& finestra = Ui::Carica("frmDettaglio");
    auto& g = finestra("grdResult");
    g.SetRows(1);
    g.SetFixedRows(0);
    Risultati::ApplicaDisposizione(g, d.tipo, d.modo);
    int caso = Risultati::CasoDi(d.tipo, d.pdc, d.frc, d.modo);
    g.AddItem(Risultati::RigaTitoli(caso, d.modo, d.famiglia));
    g.AddItem(Risultati::RigaUnita(caso));
    g.RemoveItem(0);
    g.SetFixedRows(2);
    Risultati::Dimensiona(g, finestra);
}

// Chooses machine type, version and mode on the main window as the user does.
void Scegli(int tipo, int versione, int modo) {
    auto& f = Ui::Forms("frminput");
    f("optTipoMac", tipo).Premi();
    f("optTipoVer", versione).Premi();
    f("optModo", modo).Premi();
}

}  // namespace

class FinestreComeUtente : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { Programma::Risorse(); }
    void init() { ambiente_.emplace(); }
    void cleanup() { ambiente_.reset(); }

    // The form sizes are client areas: every shown control lies inside its
    // window and inside the frame that holds it.
    void everyRegisteredWindowHoldsItsVisibleControls() {
        QVERIFY(ProvaUi::Avvia());
        QStringList fuori;
        for (const std::string& nome : Ui::ModuliRegistrati()) {
            auto& m = Ui::Carica(nome);
            auto* f = FinestraQt::Di(m);
            QVERIFY2(f, nome.c_str());
            QCOMPARE(f->size(), QSize(Ui::Pixel(m.ClientWidth()), Ui::Pixel(m.ClientHeight())));
            for (auto& c : m.Controlli()) {
                QWidget* w = f->Widget(*c);
                // The background picture covers the whole window, frame included.
                if (!w || !w->isVisibleTo(f) || c->Nome() == "imgBackground") continue;
                QRect r = NellaFinestra(w);
                QRect dentro = c->Contenitore() && f->Widget(*c->Contenitore())
                                   ? NellaFinestra(f->Widget(*c->Contenitore()))
                                   : f->rect();
                if (!dentro.contains(r))
                    fuori << QString("%1.%2 at %3,%4 %5x%6 outside %7,%8 %9x%10")
                                 .arg(QString::fromStdString(nome), w->objectName())
                                 .arg(r.x())
                                 .arg(r.y())
                                 .arg(r.width())
                                 .arg(r.height())
                                 .arg(dentro.x())
                                 .arg(dentro.y())
                                 .arg(dentro.width())
                                 .arg(dentro.height());
            }
        }
        QVERIFY2(fuori.isEmpty(), qPrintable(fuori.join("\n")));
        // The access dialog: its button whole below the code box, both
        // centred in a window wide enough for its title.
        auto* ok = Finestra("PSWD")->findChild<QPushButton*>("OK");
        QCOMPARE(ok->geometry(), QRect(105, 40, 49, 25));
        QCOMPARE(Finestra("PSWD")->size(), QSize(260, 78));
    }

    // The captions of every window in the six languages, the main window in
    // the modes whose frame titles differ, the results grid in every layout.
    void everyCaptionFitsItsControlInEveryLanguage() {
        QVERIFY(ProvaUi::Avvia());
        // Each caption that does not fit, with the first place it was seen.
        QStringList fuori, visti;
        auto controlla = [&](const QString& dove) {
            for (Ui::Modulo* m : Ui::Moduli())
                if (auto* f = FinestraQt::Di(*m))
                    for (const QString& s : CaptionTroppoLarghe(f))
                        if (!visti.contains(s)) {
                            visti << s;
                            fuori << dove + ": " + s;
                        }
        };
        for (int lingua = 0; lingua < 6; ++lingua) {
            Ui::Forms("frminput")("cboLingue").SceltaUtente(lingua);
            const QString nome = NomiLingue[lingua];
            Scegli(0, 0, 0);
            controlla(nome);
            for (int modo : {3, 4, 5}) {
                Scegli(5, 6, modo);
                controlla(nome + " PA mode " + QString::number(modo));
            }
            Scegli(0, 0, 0);
            for (const auto& d : Disposizioni) {
                Intestazioni(d);
                controlla(nome + " grid " + d.tipo + " " + d.modo + " " + d.famiglia);
            }
        }
        for (const QString& s : fuori) qWarning("%s", qPrintable(s));
        QVERIFY2(fuori.isEmpty(), qPrintable(QString("%1 captions do not fit").arg(fuori.size())));
        QVERIFY(ambiente_->messaggi.Prendi().empty());
    }

    void screenshotsInItalianAndRussian_data() {
        QTest::addColumn<int>("lingua");
        QTest::addColumn<QString>("suffisso");
        QTest::newRow("Italian") << 0 << "italiano";
        QTest::newRow("Russian") << 5 << "russo";
    }

    // The main window, the results grid after "Calcola" and the access
    // dialog.
    void screenshotsInItalianAndRussian() {
        QFETCH(int, lingua);
        QFETCH(QString, suffisso);
        const std::string s = suffisso.toStdString();
        int codice = -1;
        QVERIFY(Programma::Avvia(codice));
        auto* principale = Finestra("frminput");
        QVERIFY(QTest::qWaitForWindowExposed(principale));
        Ui::Forms("frminput")("cboLingue").SceltaUtente(lingua);
        QTest::qWait(50);
        Salva(principale, "schermata_principale_" + s + ".png");

        bool griglia = false, accesso = false;
        ProvaUi::Quando([] { return ProvaUi::Mostrata("frmDettaglio"); }, [&] {
            auto* r = Finestra("frmDettaglio");
            QTest::qWait(50);
            Salva(r, "schermata_risultati_" + s + ".png");
            griglia = true;
            ProvaUi::Quando([] { return ProvaUi::Mostrata("PSWD"); }, [&] {
                QTest::qWait(50);
                Salva(Finestra("PSWD"), "schermata_accesso_" + s + ".png");
                accesso = true;
                Finestra("PSWD")->close();
            });
            ClicIn(r, EtichettaDegliAccessi(r));
            QTest::mouseClick(r->findChild<QPushButton*>("cmdPreced"), Qt::LeftButton);
        });
        QTest::mouseClick(principale->findChild<QPushButton*>("cmdCalcola"), Qt::LeftButton);
        QVERIFY(griglia);
        QVERIFY(accesso);
        QVERIFY(ambiente_->messaggi.Prendi().empty());
    }

    // A blank label reaches over a button where a run places the button
    // (the access label beside "&Excel"): the button keeps its clicks, as
    // every shown control of the main and results windows does.
    void noLabelTakesTheClicksOfAControlItReachesOver() {
        int codice = -1;
        QVERIFY(Programma::Avvia(codice));
        auto* principale = Finestra("frminput");
        QVERIFY(QTest::qWaitForWindowExposed(principale));
        // "&Excel" as the access dialog's workbook code shows it.
        Ui::Carica("frmDettaglio")("cmdExcel").SetVisible(true);
        QStringList coperti;
        bool griglia = false;
        ProvaUi::Quando([] { return ProvaUi::Mostrata("frmDettaglio"); }, [&] {
            auto* r = Finestra("frmDettaglio");
            QVERIFY(r->findChild<QPushButton*>("cmdExcel")->isVisible());
            coperti << CopertiDaEtichette(principale) << CopertiDaEtichette(r);
            griglia = true;
            QTest::mouseClick(r->findChild<QPushButton*>("cmdPreced"), Qt::LeftButton);
        });
        QTest::mouseClick(principale->findChild<QPushButton*>("cmdCalcola"), Qt::LeftButton);
        QVERIFY(griglia);
        QVERIFY2(coperti.isEmpty(), qPrintable(coperti.join("\n")));
        QVERIFY(ambiente_->messaggi.Prendi().empty());
    }

    // Enter in the access dialog's box presses "OK", the main keyboard's key
    // and the keypad's alike: a wrong code is refused with its message and
    // the dialog stays open with the box emptied; each code switches its mode
    // and closes the dialog.
    void theAccessDialogTakesEnterAsItsOK() {
        QVERIFY(ProvaUi::Avvia());
        auto* principale = Finestra("frminput");
        QVERIFY(QTest::qWaitForWindowActive(principale));
        struct Caso {
            const char* codice;
            Qt::Key tasto;
            const char* messaggio;
            bool aperto;  // the dialog still open after the key
        };
        const Caso casi[] = {
            {"SBAGLIATO", Qt::Key_Return, "Enter password", true},
            {"BRAVENT", Qt::Key_Return, "ATTENZIONE: Abilitati limiti estesi e visualizzazione di Tc e Te", false},
            {"QUOND", Qt::Key_Enter, "ATTENZIONE: Abilitata la stampa su foglio Excel", false},
        };
        for (const auto& c : casi) {
            ambiente_->messaggi.Prendi();
            bool aperto = false;
            QString rimasto;
            ProvaUi::Quando([] { return ProvaUi::Mostrata("PSWD"); }, [&] {
                auto* p = Finestra("PSWD");
                QPointer<QLineEdit> box = p->findChild<QLineEdit*>("pass");
                box->setFocus();
                QTest::keyClicks(box, c.codice);
                QTest::keyClick(box, c.tasto);
                QTest::qWait(50);
                aperto = ProvaUi::Mostrata("PSWD");
                // (an accepted code unloads the dialog, its box with it)
                if (box) rimasto = box->text();
                if (aperto) p->close();
            });
            ClicIn(principale, EtichettaDegliAccessi(principale));
            QCOMPARE(aperto, c.aperto);
            QCOMPARE(rimasto, QString());
            QCOMPARE(ambiente_->messaggi.Prendi(), std::vector<std::string>{c.messaggio});
        }
        QCOMPARE(AccessoTecnico.ModoTecnico, 1);
        QCOMPARE(AccessoTecnico.StampaExcelAbilitata, -1);
    }

  private:
    std::optional<ProvaUi::Ambiente> ambiente_;
};

QTEST_MAIN(FinestreComeUtente)
#include "test_ui_finestre.moc"
