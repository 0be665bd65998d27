// The Qt windows of the model of controls, offscreen: binding by object name,
// own visibility inside a hidden frame, handlers on selection from code and
// from the user, the modal depth, activation and lost focus; grids and lists
// brought up to date by what changes, as a whole refresh would show them.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextLayout>
#include <QtTest>
#include <functional>
#include <map>

#include "common/windows_interface.h"
#include "shell/ui/finestre_qt.h"
#include "tests/ui/ui_support.h"

namespace {

using T = Ui::TipoControllo;

// Every handler of the two test windows appends one line here, and the tests compare the whole
// sequence; the static vector outlives each test, so init clears it before the window shows and
// again once the starting focus has settled.
std::vector<std::string>& Log() {
    static std::vector<std::string> l;
    return l;
}

// Sizes and places are in twips: 120 becomes 8 pixels and 900 becomes 60, as the binding test
// checks.
void Definisci(Ui::Modulo& f) {
    f.SetCaption("Prova");
    f.SetSize(6120, 4465);
    auto& cornice = f.Aggiungi(T::Cornice, "frmDati", {120, 120, 2880, 2400});
    cornice.Bordo = true;
    // The box is placed in the frame, so its 120,120 is counted from the frame's corner and not
    // from the window's.
    auto& box = f.Aggiungi(T::Testo, "txtUTTsaC", {120, 120, 900, 315}, "24", &cornice);
    // Lost focus both logs and opens a message box, so the focus test can see that the handler
    // runs once and is not run again by the focus the box itself takes.
    box.LostFocus = [&box] {
        Log().push_back("lost " + box.Text());
        Ui::Finestre().MsgBox("controllo " + box.Text(), Ui::vbOKOnly | Ui::vbExclamation, "Prova");
    };
    // Two options share the name "optA" with indexes 0 and 1; their widgets are named "optA(0)"
    // and "optA(1)". They have no caption, so a click lands on the indicator or on the empty part
    // to its right.
    for (int i = 0; i < 2; ++i)
        f.Aggiungi(T::Opzione, "optA", {120, 600 + i * 300, 1500, 255}, "", &cornice, i).Click = [i] {
            Log().push_back("A" + std::to_string(i));
        };
    // This box has no lost-focus handler; init parks the focus here so no test starts with a
    // handler waiting to run.
    f.Aggiungi(T::Testo, "txtAltro", {3120, 120, 900, 315}, "x");
    auto& lista = f.Aggiungi(T::Lista, "lstX", {3120, 600, 2000, 900});
    for (const char* v : {"uno", "due"}) lista.AddItem(v);
    // The index is read when the handler runs, so the log records the selection after the change:
    // "list 1" after SetListIndex(1).
    lista.Click = [&lista] { Log().push_back("list " + std::to_string(lista.ListIndex())); };
    auto& combo = f.Aggiungi(T::Combo, "cboX", {3120, 1620, 2000, 315});
    for (const char* v : {"uno", "due"}) combo.AddItem(v);
    combo.Click = [&combo] { Log().push_back("combo " + combo.Text()); };
    auto& etichetta = f.Aggiungi(T::Etichetta, "lblUtTSaC", {120, 2640, 2000, 255}, "Temperatura");
    // A click on the caption moves the focus into the box, the way the focus test checks through
    // ControlloAttivo.
    etichetta.Click = [&f] { f("txtUTTsaC").SetFocus(); };
    // "modal closed" is logged only when MostraModale returns, which is after the modal window is
    // hidden. The expected order is open, modal activate, main activate, closed.
    f.Aggiungi(T::Comando, "cmdModale", {3120, 2640, 2000, 450}, "Apri").Click = [] {
        Log().push_back("modal open");
        Ui::Forms("frmProvaModale").MostraModale();
        Log().push_back("modal closed");
    };
    f.Aggiungi(T::Griglia, "grdX", {120, 3120, 5000, 1200});
    // The main window's activation is logged so the modal test can count it: exactly once, after
    // the modal window closes.
    f.Activate = [] { Log().push_back("activate"); };
}

// The modal window's Activate records the modal depth and whether the main window is disabled at
// that moment; the modal test expects "depth 1 main disabled".
void DefinisciModale(Ui::Modulo& f) {
    f.SetCaption("Modale");
    f.SetSize(3000, 2000);
    f.Activate = [] {
        Log().push_back("modal activate depth " + std::to_string(Ui::ProfonditaModale()) +
                        (Ui::Forms("frmProva").Enabled() ? " main enabled" : " main disabled"));
    };
    // Hiding the modal window is what ends MostraModale in the handler of cmdModale.
    f.Aggiungi(T::Comando, "cmdChiudi", {120, 120, 1500, 450}, "Chiudi").Click = [] {
        Ui::Forms("frmProvaModale").Hide();
    };
}

// Finds the Qt widget of a control by its object name in the window of the form; it gives nullptr
// when the form has no Qt window.
template <class W>
W* Widget(const char* finestra, const char* nome) {
    auto* f = FinestraQt::Di(Ui::Forms(finestra));
    return f ? f->findChild<W*>(nome) : nullptr;
}

// What a grid widget shows, cell by cell: text, background, alignment; the
// row heights, column widths and the selected cell.
QStringList Mostra(QTableWidget* t) {
    // The first entry is "rows x columns current row,column". Each row follows as "h<height>:" and
    // one [text|background|alignment|selected] per cell, with [null] for a missing item, then the
    // column widths. Two snapshots are equal only if everything drawn matches.
    QStringList out;
    out << QString("%1x%2 current %3,%4").arg(t->rowCount()).arg(t->columnCount()).arg(t->currentRow()).arg(
               t->currentColumn());
    for (int r = 0; r < t->rowCount(); ++r) {
        QString riga = QString("h%1:").arg(t->rowHeight(r));
        for (int k = 0; k < t->columnCount(); ++k) {
            auto* it = t->item(r, k);
            // A cell with no background brush shows "-", so an unset background never compares
            // equal to an explicit white one.
            riga += it ? QString(" [%1|%2|%3|%4]")
                             .arg(it->text())
                             .arg(it->background().style() == Qt::NoBrush ? QString("-") : it->background().color().name())
                             .arg(it->textAlignment())
                             .arg(it->isSelected())
                       : QString(" [null]");
        }
        out << riga;
    }
    for (int k = 0; k < t->columnCount(); ++k) out << QString("w%1").arg(t->columnWidth(k));
    return out;
}

// What a list or combo widget shows.
QString Mostra(QListWidget* l, QComboBox* c) {
    // Gives the list entries, each ending in ";", then " @" and the current row, then the combo
    // entries and its current index in the same form.
    QString out;
    for (int i = 0; i < l->count(); ++i) out += l->item(i)->text() + ";";
    out += QString(" @%1 | ").arg(l->currentRow());
    for (int i = 0; i < c->count(); ++i) out += c->itemText(i) + ";";
    return out + QString(" @%1").arg(c->currentIndex());
}

}  // namespace

// Each test starts from init: the frmProva window shown and active, the focus in txtAltro, and the
// log and the captured messages emptied.
class Fondamenta : public QObject {
    Q_OBJECT
  private slots:
    // A new folder and a new message capture are made for every test, and both modules are
    // registered again before frmProva is shown.
    void init() {
        cartella_ = std::make_unique<ProvaUi::Cartella>();
        messaggi_ = std::make_unique<ProvaUi::Messaggi>();
        // Being static, the Qt window set is built on the first init and kept for all the tests
        // and all their windows.
        static FinestreQt finestre;
        Ui::ImpostaFinestre(&finestre);
        Ui::ImpostaGestore(&Programma::Legame());
        Ui::RegistraModulo("frmProva", Definisci);
        Ui::RegistraModulo("frmProvaModale", DefinisciModale);
        Log().clear();
        Ui::Forms("frmProva").Show();
        QVERIFY(QTest::qWaitForWindowActive(FinestraQt::Di(Ui::Forms("frmProva"))));
        // The focus starts in the box without a lost-focus handler.
        auto* altro = Widget<QLineEdit>("frmProva", "txtAltro");
        altro->setFocus();
        QTRY_VERIFY(altro->hasFocus());
        // The short wait lets any activation or focus event from showing the window arrive;
        // draining the messages and the log afterwards keeps those events out of the test.
        QTest::qWait(30);
        messaggi_->Prendi();
        Log().clear();
    }
    // The two are released in the reverse of the order in which init made them.
    void cleanup() {
        messaggi_.reset();
        cartella_.reset();
    }

    void widgetsAreBoundByObjectNameWithoutRegardToCase() {
        auto& f = Ui::Forms("frmProva");
        auto* w = FinestraQt::Di(f);
        QCOMPARE(w->objectName(), QString("frmProva"));
        auto* box = w->findChild<QLineEdit*>("txtUTTsaC");
        QVERIFY(box);
        // "txtUtTsaC" and "txtUTTsaC" differ only in case, yet both reach the same widget; the
        // line below writes through "TXTUTTSAC".
        QCOMPARE(w->Widget(f("txtUtTsaC")), box);
        QVERIFY(w->findChild<QRadioButton*>("optA(1)"));
        QCOMPARE(box->text(), QString("24"));
        f("TXTUTTSAC").SetText("26");
        QCOMPARE(box->text(), QString("26"));
        box->setFocus();
        // Backspace removes the "6" of "26" and the typed "7" gives "27", which the model then
        // reads back: user edits reach the control.
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, "7");
        QCOMPARE(f("txtUTTsaC").Text(), std::string("27"));
        // Sizes come from twips.
        QCOMPARE(box->geometry(), QRect(8, 8, 60, 21));
        QCOMPARE(w->size(), QSize(400, 267));
    }

    void ownVisibilityIsKeptInsideAHiddenFrame() {
        auto& f = Ui::Forms("frmProva");
        auto* box = Widget<QLineEdit>("frmProva", "txtUTTsaC");
        // Hiding the frame hides the box's widget while the box's own Visible stays true. Hiding
        // the box and then showing the frame again leaves the box hidden.
        f("frmDati").SetVisible(false);
        QVERIFY(!box->isVisible());
        QVERIFY(f("txtUTTsaC").Visible());
        f("txtUTTsaC").SetVisible(false);
        f("frmDati").SetVisible(true);
        QVERIFY(!box->isVisible());
        QVERIFY(!f("txtUTTsaC").Visible());
    }

    void selectionFromCodeAndFromTheUserRunsTheHandlerWhenItChanges() {
        auto& f = Ui::Forms("frmProva");
        auto* a0 = Widget<QRadioButton>("frmProva", "optA(0)");
        auto* a1 = Widget<QRadioButton>("frmProva", "optA(1)");
        // Selecting from code runs the handler: this gives the first "A1" of the expected log. The
        // click on the option that is already selected adds nothing.
        f("optA", 1).SetValue(true);
        QVERIFY(a1->isChecked());
        QVERIFY(!a0->isChecked());
        // The indicator takes the click (the options carry no caption).
        QTest::mouseClick(a1, Qt::LeftButton, {},
                          QPoint(7, 8));  // already selected: no handler, still selected
        QVERIFY(a1->isChecked());
        QTest::mouseClick(a0, Qt::LeftButton, {}, QPoint(7, 8));
        QVERIFY(a0->isChecked());
        QVERIFY(!a1->isChecked());
        QVERIFY(f("optA", 0).Value());
        // A click in the empty right part of the control selects it too.
        QTest::mouseClick(a1, Qt::LeftButton, {}, QPoint(a1->width() - 3, 8));
        QVERIFY(a1->isChecked());
        QTest::mouseClick(a0, Qt::LeftButton, {}, QPoint(a0->width() - 3, 8));
        QVERIFY(a0->isChecked());
        auto* lista = Widget<QListWidget>("frmProva", "lstX");
        f("lstX").SetListIndex(1);
        QCOMPARE(lista->currentRow(), 1);
        // Moving the current row the way a user's click does logs "list 0" after the "list 1" from
        // code.
        lista->setCurrentRow(0);  // as the user's click does
        auto* combo = Widget<QComboBox>("frmProva", "cboX");
        f("cboX").SetListIndex(1);
        // Picking the entry that is already selected still runs the handler: it gives the second
        // "combo due".
        emit combo->activated(1);  // the user picks the entry already selected
        QCOMPARE(Log(), (std::vector<std::string>{"A1", "A0", "A1", "A0", "list 1", "list 0", "combo due", "combo due"}));
    }

    void aModalWindowCountsTheDepthAndDisablesTheWindowBelow() {
        auto& f = Ui::Forms("frmProva");
        bool visto = false;
        // MostraModale blocks in its own event loop, so this timer fires while the modal window is
        // up. It checks the depth and the disabled main window there, then closes the modal window
        // with its button.
        QTimer::singleShot(50, [&] {
            visto = true;
            QCOMPARE(Ui::ProfonditaModale(), 1);
            QVERIFY(!f.Enabled());
            auto* m = FinestraQt::Di(Ui::Forms("frmProvaModale"));
            QVERIFY(m->isVisible());
            QCOMPARE(m->windowModality(), Qt::ApplicationModal);
            QTest::mouseClick(m->findChild<QPushButton*>("cmdChiudi"), Qt::LeftButton);
        });
        QTest::mouseClick(Widget<QPushButton>("frmProva", "cmdModale"), Qt::LeftButton);
        QVERIFY(visto);
        QCOMPARE(Ui::ProfonditaModale(), 0);
        QVERIFY(f.Enabled());
        // The wait lets the main window's activation, which is expected once, reach the log before
        // the log is compared.
        QTest::qWait(50);
        // The window below is activated again, once, as the modal one closes.
        QCOMPARE(Log(), (std::vector<std::string>{"modal open", "modal activate depth 1 main disabled",
                                                  "activate", "modal closed"}));
    }

    void lostFocusRunsOnceAndNotWhileItsMessageBoxIsOpen() {
        auto& messaggi = *messaggi_;
        messaggi.Prendi();
        auto* box = Widget<QLineEdit>("frmProva", "txtUTTsaC");
        auto* altro = Widget<QLineEdit>("frmProva", "txtAltro");
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        // Typing "5" after the text "24" gives "245". Moving the focus to the other box then runs
        // the lost-focus handler, whose message box is captured once.
        QTest::keyClicks(box, "5");
        altro->setFocus();
        QTest::qWait(100);
        QCOMPARE(messaggi.Prendi(), (std::vector<std::string>{"controllo 245"}));
        QTest::qWait(50);
        QCOMPARE(Log(), (std::vector<std::string>{"lost 245"}));
        QVERIFY(messaggi.Prendi().empty());
        // Leaving the application and coming back moves no focus and activates nothing.
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        Log().clear();
        // Deactivating the application and activating it again must log nothing: no lost focus and
        // no Activate.
        QApplication::setActiveWindow(nullptr);
        QTest::qWait(20);
        auto* w = FinestraQt::Di(Ui::Forms("frmProva"));
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        QTest::qWait(20);
        QCOMPARE(Log(), std::vector<std::string>{});
        // A caption label moves the focus into its box.
        altro->setFocus();
        QTRY_VERIFY(altro->hasFocus());
        // Leaving the box again runs its handler a second time (one message); then the click on
        // the caption label has to bring the focus back into the box.
        QTest::qWait(100);
        QCOMPARE(messaggi.Prendi().size(), size_t(1));
        QTest::mouseClick(Widget<QLabel>("frmProva", "lblUtTSaC"), Qt::LeftButton);
        QTRY_VERIFY(box->hasFocus());
        QCOMPARE(Ui::Forms("frmProva").ControlloAttivo(), &Ui::Forms("frmProva")("txtUTTsaC"));
    }

    // Each change to a grid or a list reaches the widget alone, and leaves it
    // as a refresh of the whole control shows the model.
    void gridsAndListsShowEachChangeAsAWholeRefreshWould() {
        auto& f = Ui::Forms("frmProva");
        auto* w = FinestraQt::Di(f);
        auto& g = f("grdX");
        auto* t = Widget<QTableWidget>("frmProva", "grdX");
        const std::vector<std::pair<const char*, std::function<void()>>> passi = {
            {"columns", [&] { g.SetCols(3); g.SetColWidth(1, 1500); g.SetColAlignment(1, 4); g.SetColAlignment(2, 4); }},
            {"no fixed row", [&] { g.SetFixedRows(0); g.SetRows(1); }},
            {"captions", [&] { g.AddItem("Modello\tkW"); }},
            {"units", [&] { g.AddItem("\tkW\tl/h"); }},
            {"empty row out", [&] { g.RemoveItem(0); }},
            {"rows", [&] { for (const char* r : {"A\t1\t2", "B\t3", "C\t5\t6\textra"}) g.AddItem(r); }},
            {"fixed rows", [&] { g.SetFixedRows(2); }},
            {"colours", [&] { g.SetColoriGriglia(0xFFFFFF, 0xC0C0C0, 0xE0E0E0, 0xFF8000); }},
            {"current row", [&] { g.SetRow(3); }},
            {"red row", [&] { for (int c = 0; c < g.Cols(); ++c) { g.SetCol(c); g.SetCellBackColor(255); } }},
            {"cell text", [&] { g.SetTextMatrix(2, 1, "9,50"); }},
            {"row height", [&] { g.SetRowHeight(4, 480); }},
            {"fixed row taken", [&] { g.RemoveItem(1); }},
            {"last row taken", [&] { g.RemoveItem(g.Rows() - 1); }},
            {"first model", [&] { g.SetRow(2); g.SetCol(0); }},
            {"fewer fixed", [&] { g.SetFixedRows(0); }},
            {"more rows", [&] { g.SetRows(5); }},
            {"emptied", [&] { g.SetFixedRows(0); g.SetRows(1); }},
            {"refilled", [&] { g.AddItem("D\t7\t8"); g.AddItem("E\t9\t10"); g.SetFixedRows(1); }},
        };
        // The selected cell after some steps (a fixed cell is never selected).
        const std::map<std::string, QString> correnti = {
            {"red row", "5x3 current 3,2"}, {"last row taken", "3x3 current 2,2"}, {"first model", "3x3 current -1,-1"}};
        // Each step is recorded as the step-by-step update leaves the widget. It is then compared
        // with a full refresh through Aggiorna, and a mismatch reports the step's name. Rows are
        // traced from SetRows(1): captions and units give 3, removing row 0 gives 2, and the three
        // rows give 5, hence "5x3". The cell colours at the end prove the last SetCol left column
        // 2 current.
        for (const auto& [nome, passo] : passi) {
            passo();
            const QStringList passoPerPasso = Mostra(t);
            w->Aggiorna(g, Ui::Proprieta::Griglia);
            QVERIFY2(passoPerPasso == Mostra(t), nome);
            if (auto c = correnti.find(nome); c != correnti.end()) QCOMPARE(passoPerPasso.front(), c->second);
        }
        // After "refilled" the grid has an empty row 0 and then D and E, with one fixed row. So
        // row 1 holds "D" with no brush, and the fixed row takes the third colour passed to
        // SetColoriGriglia.
        QVERIFY(t->item(2, 2)->isSelected() == false);
        QCOMPARE(t->item(1, 0)->text(), QString("D"));
        QCOMPARE(t->item(1, 1)->background().style(), Qt::NoBrush);
        QCOMPARE(t->item(0, 1)->background().color(), QColor(0xE0, 0xE0, 0xE0));

        auto& lista = f("lstX");
        auto& combo = f("cboX");
        auto* l = Widget<QListWidget>("frmProva", "lstX");
        auto* c = Widget<QComboBox>("frmProva", "cboX");
        const std::vector<std::pair<const char*, std::function<void(Ui::Controllo&)>>> voci = {
            {"emptied", [](Ui::Controllo& x) { x.Clear(); }},
            {"entries", [](Ui::Controllo& x) { for (const char* v : {"uno", "due", "tre"}) x.AddItem(v); }},
            {"selected", [](Ui::Controllo& x) { x.SetListIndex(1); }},
            {"one more", [](Ui::Controllo& x) { x.AddItem("quattro"); }},
            {"first taken", [](Ui::Controllo& x) { x.RemoveItem(0); }},
            {"after the selection", [](Ui::Controllo& x) { x.AddItem("cinque"); }},
        };
        // The same steps run on the list and on the combo. The trace: after "uno;due;tre" the
        // selection is 1 ("due"), and "quattro" is appended. Removing entry 0 moves the selection
        // to 0, still on "due", and "cinque" leaves it there.
        for (const auto& [nome, passo] : voci) {
            passo(lista);
            passo(combo);
            const QString passoPerPasso = Mostra(l, c);
            w->Aggiorna(lista, Ui::Proprieta::Elementi);
            w->Aggiorna(combo, Ui::Proprieta::Elementi);
            QVERIFY2(passoPerPasso == Mostra(l, c), nome);
        }
        QCOMPARE(Mostra(l, c), QString("due;tre;quattro;cinque; @0 | due;tre;quattro;cinque; @0"));
    }

    // A path in a message box stays whole on its line, where the line
    // breaks of the text would otherwise fall after its first "/" (a start
    // that cannot make its print databases names a long session folder); a
    // path wider than a line of the box goes on on the next line after a
    // "/", where the box would cut it at its edge (a program folder deep in
    // its disk). Every line fits the box, and no character of the path is
    // lost. The boxes' pictures go to the build folder (messaggi/).
    void aPathInAMessageStaysWholeOnItsLineOrBreaksWhereItCannot() {
        // Without the message capture the boxes really open, and the Quando action below looks at
        // each box and answers it.
        messaggi_.reset();  // these boxes are answered here, once looked at
        const QString profondo =
            "/home/utente/documenti/progetti/impianti-di-condizionamento/cantiere-nord/selezioni/2026/dicembre/"
            "revisione-finale/programma/Report";
        const struct {
            const char* nome;
            QString percorso;
            bool suUnaRiga;  // whole on one line of the box
        } casi[] = {
            {"percorso", "/tmp/vantix-ui-1234567-3141592653/run/vantix-1234567-987654/stampa", true},
            {"percorso_lungo", profondo + "/" + profondo.mid(1), false},
        };
        for (const auto& caso : casi) {
            const QString testo =
                "Il programma non pu\u00f2 partire.\n\nI database di stampa di questa sessione non si possono "
                "creare in " + caso.percorso + ":\nil disco \u00e8 pieno.";
            QStringList righe;
            bool vista = false, dentro = true;
            // The condition waits for a visible QMessageBox to be the active modal widget. The
            // action then lays the label's paragraphs out again at the label's width to collect
            // its lines.
            ProvaUi::Quando(
                [] {
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    return box && box->isVisible();
                },
                [&] {
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    QTest::qWait(50);
                    auto* etichetta = box->findChild<QLabel*>("qt_msgbox_label");
                    // The lines of the label's text at its width, as the label lays them out.
                    const int larghezza = etichetta->contentsRect().width();
                    for (const QString& paragrafo : etichetta->text().split('\n')) {
                        QTextLayout layout(paragrafo, etichetta->font());
                        QTextOption opzione;
                        opzione.setWrapMode(QTextOption::WordWrap);
                        layout.setTextOption(opzione);
                        layout.beginLayout();
                        for (QTextLine riga = layout.createLine(); riga.isValid(); riga = layout.createLine()) {
                            riga.setLineWidth(larghezza);
                            // dentro turns false for good once any line is wider than the label.
                            dentro = dentro && riga.naturalTextWidth() <= larghezza;
                            // U+2060, the word joiner, is removed so that each line can be
                            // compared with the plain path.
                            righe << paragrafo.mid(riga.textStart(), riga.textLength()).remove(QChar(0x2060));
                        }
                        layout.endLayout();
                    }
                    const std::filesystem::path png =
                        std::filesystem::path(VANTIX_BUILD_DIR) / "messaggi" / (std::string(caso.nome) + ".png");
                    std::filesystem::create_directories(png.parent_path());
                    box->grab().save(QString::fromStdString(png.string()));
                    vista = true;
                    // Clicking the first button closes the box, which lets MsgBox below return.
                    box->buttons().first()->click();
                });
            Ui::Finestre().MsgBox(testo.toStdString(), Ui::vbOKOnly | Ui::vbCritical, "Vantix");
            QVERIFY(vista);
            QVERIFY2(dentro, qPrintable(caso.nome + QString(": ") + righe.join(" | ")));
            bool intero = false;
            // intero is true only if a single line holds the whole path, which has to match
            // whether the case should fit on one line.
            for (const QString& r : righe) intero = intero || r.contains(caso.percorso);
            QVERIFY2(intero == caso.suUnaRiga, qPrintable(righe.join(" | ")));
            // The lines joined together must still contain the path, so no character was lost at a
            // break.
            QVERIFY2(righe.join("").contains(caso.percorso), qPrintable(righe.join(" | ")));
        }
    }

  private:
    // Both are made in init and released in cleanup.
    std::unique_ptr<ProvaUi::Cartella> cartella_;
    std::unique_ptr<ProvaUi::Messaggi> messaggi_;
};

// This builds the application and runs the slots in order, each test between init and cleanup.
QTEST_MAIN(Fondamenta)
#include "test_ui_fondamenta.moc"
