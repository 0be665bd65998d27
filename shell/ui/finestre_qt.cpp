#include "shell/ui/finestre_qt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <QTextEdit>

#include "common/controlli.h"
#include "shell/ui/legame_qt.h"

QWidget* FinestreQt::Trova(const std::string& name) {
    QString n = QString::fromStdString(name);
    QString form = n.section('.', 0, 0);
    QString ctl = n.section('.', 1);
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() != form || !w->isWindow()) continue;
        if (ctl.isEmpty()) return w;
        return w->findChild<QWidget*>(ctl);
    }
    return nullptr;
}

namespace {

// A message's text as its box shows it: a path (a word that holds a "/")
// stays whole on its line. The line breaking of the text allows a break
// after a "/" or a "-", so a long path would end a line with "/" and go on
// on the next; a word joiner (U+2060, which takes no room) after each of
// them inside such a word leaves the path only the breaks around it. A
// path wider than a line of the box can be (`larghezza` pixels in the
// box's font) keeps those breaks, and goes on on the next line after a "/"
// where the box would otherwise cut it at its edge.
QString TestoDelMessaggio(const std::string& testo, const QFontMetrics& metrica, int larghezza) {
    const QString t = QString::fromStdString(testo);
    QString out;
    out.reserve(t.size() + t.size() / 8);
    for (qsizetype i = 0; i < t.size();) {
        qsizetype fine = i;
        while (fine < t.size() && !t.at(fine).isSpace()) ++fine;
        const QStringView parola = QStringView(t).mid(i, fine - i);
        const bool percorso =
            parola.contains(u'/') && metrica.horizontalAdvance(parola.toString()) <= larghezza;
        for (qsizetype k = 0; k < parola.size(); ++k) {
            out += parola.at(k);
            if (percorso && k + 1 < parola.size() && (parola.at(k) == u'/' || parola.at(k) == u'-'))
                out += QChar(0x2060);
        }
        for (i = fine; i < t.size() && t.at(i).isSpace(); ++i) out += t.at(i);
    }
    return out;
}

// The widest line a message box's text can have: the box is at most as wide
// as a screen of up to 1024 pixels, else 480 pixels narrower up to 1000
// pixels, as Qt lays it out; its icon and margins take the rest (150 pixels
// at the most).
int LarghezzaDelTesto(const QWidget* box) {
    const QScreen* schermo = box && box->screen() ? box->screen() : QGuiApplication::primaryScreen();
    const int w = schermo ? schermo->availableGeometry().width() : 800;
    return (w <= 1024 ? w : std::min(w - 480, 1000)) - 150;
}

}  // namespace

int FinestreQt::MsgBox(const std::string& text, int style, const std::string& title) {
    Ui::MessaggioInArrivo();
    // The box belongs to the window that is active, which becomes active again
    // when the box closes.
    QPointer<QWidget> prima = QApplication::activeWindow();
    QMessageBox box(prima);
    box.setText(TestoDelMessaggio(text, QFontMetrics(box.font()), LarghezzaDelTesto(&box)));
    box.setWindowTitle(QString::fromStdString(title.empty() ? std::string("Vantix") : title));
    switch (style & 0x70) {
        case Ui::vbCritical:
            box.setIcon(QMessageBox::Critical);
            break;
        case Ui::vbQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        case Ui::vbExclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case Ui::vbInformation:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
    }
    switch (style & 7) {
        case Ui::vbYesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case Ui::vbOKCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        default:
            box.setStandardButtons(QMessageBox::Ok);
            break;
    }
    // A message box always shows the normal pointer while it waits.
    bool busy = QGuiApplication::overrideCursor() != nullptr;
    if (busy) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    int r = box.exec();
    RegistriVettorialiPuliti();
    if (busy) QGuiApplication::restoreOverrideCursor();
    if (prima && prima->isVisible()) prima->activateWindow();
    switch (r) {
        case QMessageBox::Yes:
            return Ui::vbYes;
        case QMessageBox::No:
            return Ui::vbNo;
        case QMessageBox::Cancel:
            return Ui::vbCancel;
        default:
            return Ui::vbOK;
    }
}

void FinestreQt::DoEvents() {
    // The window system has its turn at most once in IntervalloEventi: a
    // computation that lets it run after every record it reads would
    // otherwise repaint the windows at every record.
    static QElapsedTimer ultimo;
    if (ultimo.isValid() && !ultimo.hasExpired(IntervalloEventi)) return;
    ++duranteDoEvents_;
    QApplication::processEvents(Ui::InputUtenteSospeso() ? QEventLoop::ExcludeUserInputEvents
                                                         : QEventLoop::AllEvents);
    --duranteDoEvents_;
    ultimo.start();
    RegistriVettorialiPuliti();
}

void FinestreQt::SetMousePointer(int pointer) {
    if (pointer == pointer_) return;
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    if (pointer == Ui::vbHourglass) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    pointer_ = pointer;
}

void FinestreQt::ListAddItem(const std::string& control, const std::string& item) {
    if (auto* c = Ui::TrovaControllo(control)) return c->AddItem(item);
    if (auto* l = qobject_cast<QListWidget*>(Trova(control))) l->addItem(QString::fromStdString(item));
}

void FinestreQt::ListClear(const std::string& control) {
    if (auto* c = Ui::TrovaControllo(control)) return c->Clear();
    if (auto* l = qobject_cast<QListWidget*>(Trova(control))) l->clear();
}

std::vector<std::string> FinestreQt::ListItems(const std::string& control) const {
    if (auto* c = Ui::TrovaControllo(control)) return c->Voci();
    std::vector<std::string> out;
    if (auto* l = qobject_cast<QListWidget*>(Trova(control)))
        for (int i = 0; i < l->count(); ++i) out.push_back(l->item(i)->text().toStdString());
    return out;
}

bool FinestreQt::Visible(const std::string& control) const {
    if (control.find('.') == std::string::npos && Ui::ModuloRegistrato(control))
        return Ui::Forms(control).Visible();
    if (auto* c = Ui::TrovaControllo(control)) return c->Visible();
    QWidget* w = Trova(control);
    return w && w->isVisible();
}

void FinestreQt::SetVisible(const std::string& control, bool visible) {
    if (control.find('.') == std::string::npos && Ui::ModuloRegistrato(control)) {
        if (visible)
            Ui::Forms(control).Show();
        else
            Ui::Forms(control).Hide();
        return;
    }
    if (auto* c = Ui::TrovaControllo(control)) return c->SetVisible(visible);
    if (QWidget* w = Trova(control)) w->setVisible(visible);
}

std::string FinestreQt::Text(const std::string& control) const {
    if (auto* c = Ui::TrovaControllo(control)) return c->Text();
    QWidget* w = Trova(control);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text().toStdString();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText().toStdString();
    return {};
}

void FinestreQt::SetText(const std::string& control, const std::string& text) {
    if (auto* c = Ui::TrovaControllo(control)) return c->SetText(text);
    QWidget* w = Trova(control);
    QString t = QString::fromStdString(text);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(t);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(t);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(t);
    else if (auto* x = qobject_cast<QTextEdit*>(w))
        x->setPlainText(t);
}
