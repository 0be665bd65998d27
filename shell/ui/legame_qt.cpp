#include "shell/ui/legame_qt.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGraphicsLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "common/causa.h"
#include "common/runtime.h"
#include "common/segnali.h"

using Ui::Proprieta;
using Ui::TipoControllo;

namespace {

const char* const ProprietaControllo = "vantixControllo";
// A progress bar whose new value waits for the window system's turn.
const char* const ProgressoInAttesa = "vantixProgressoInAttesa";

// Copying the model into the widgets may move Qt's focus (a focused widget
// that is hidden passes the focus on): such a move reaches the model once the
// copy is over.
int g_aggiornamenti = 0;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Option buttons and check boxes take a click anywhere in their rectangle,
// as the forms' controls did, not only on the circle and the caption.
template <class Base>
class TuttoCliccabile : public Base {
  public:
    using Base::Base;

  protected:
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

Qt::Alignment Allineamento(const Ui::Controllo& c) {
    switch (c.Allinea) {
        case Ui::Allineamento::Centro:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case Ui::Allineamento::Destra:
            return Qt::AlignRight | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

QRect Rettangolo(const Ui::Geometria& g) {
    return QRect(Ui::Pixel(g.Left), Ui::Pixel(g.Top), Ui::Pixel(g.Width), Ui::Pixel(g.Height));
}

// A picture of the model: ":/name" a resource, else a file; an empty pixmap
// when it cannot be loaded.
QPixmap Immagine(const std::string& p) {
    if (p.empty()) return {};
    QPixmap px;
    if (!px.load(Q(p))) return {};
    return px;
}

void Sfondo(QWidget* w, QPalette::ColorRole ruolo, long colore, bool riempi = true) {
    if (colore == -1) return;
    QPalette pal = w->palette();
    pal.setColor(ruolo, ColoreQt(colore));
    w->setPalette(pal);
    if (riempi) w->setAutoFillBackground(true);
}

// A chart's series as bars, one per category, the captions under them and
// the value axis from 0 (or from the lowest value, when one is negative) to
// a round figure above the highest, with round ticks; no series, an empty
// chart.
void MostraGrafico(QChartView& v, const std::vector<Ui::PuntoGrafico>& punti) {
    auto* grafico = new QChart;
    grafico->legend()->hide();
    grafico->setMargins(QMargins(0, 2, 2, 0));
    grafico->layout()->setContentsMargins(0, 0, 0, 0);
    grafico->setBackgroundRoundness(0);
    QChart* vecchio = v.chart();
    if (punti.empty()) {
        // No spectrum: an empty chart, without axes.
        v.setChart(grafico);
        delete vecchio;
        return;
    }
    auto* serie = new QBarSeries;
    auto* barre = new QBarSet(QString());
    barre->setColor(QColor(0x2F, 0x5D, 0x9E));
    barre->setBorderColor(QColor(0x1F, 0x38, 0x64));
    QStringList categorie;
    double minimo = 0, massimo = 0;
    for (const auto& p : punti) {
        categorie << Q(p.Etichetta);
        *barre << p.Valore;
        minimo = std::min(minimo, p.Valore);
        massimo = std::max(massimo, p.Valore);
    }
    serie->append(barre);
    serie->setLabelsVisible(true);
    serie->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    serie->setLabelsFormat("@value");
    barre->setLabelColor(Qt::white);
    grafico->addSeries(serie);
    auto* asseX = new QBarCategoryAxis;
    asseX->append(categorie);
    QFont piccolo = asseX->labelsFont();
    piccolo.setPointSizeF(7);
    asseX->setLabelsFont(piccolo);
    grafico->addAxis(asseX, Qt::AlignBottom);
    serie->attachAxis(asseX);
    auto* asseY = new QValueAxis;
    auto tondo = [](double x) { return std::ceil(x / 10.0) * 10.0; };
    asseY->setRange(minimo < 0 ? -tondo(-minimo) : 0, std::max(10.0, tondo(massimo * 1.05)));
    asseY->setLabelFormat("%.0f");
    asseY->applyNiceNumbers();
    asseY->setLabelsFont(piccolo);
    grafico->addAxis(asseY, Qt::AlignLeft);
    serie->attachAxis(asseY);
    v.setChart(grafico);
    delete vecchio;
}

}  // namespace

QFont CarattereQt(const Ui::Carattere& k) {
    // The layouts were drawn for the 8.25-point sans-serif screen font and for
    // Arial at 96 dots per inch: those faces become the metric-compatible
    // Liberation Sans at the pixel size of the design, whatever the screen's
    // resolution, so that captions take the room they were given.
    static const char* const Sans[] = {"", "MS Sans Serif", "Microsoft Sans Serif", "Arial", "Helvetica"};
    QString famiglia = Q(k.Nome);
    for (const char* n : Sans)
        if (famiglia.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) famiglia = QStringLiteral("Liberation Sans");
    QFont f(famiglia);
    f.setStyleHint(QFont::SansSerif);
    double punti = k.Dimensione > 0 ? k.Dimensione : 8.25;
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(punti * 96.0 / 72.0))));
    f.setBold(k.Grassetto);
    return f;
}

QColor ColoreQt(long bgr) {
    auto v = static_cast<std::uint32_t>(bgr);
    if (v & 0x80000000u) {
        // System colours: only those the program uses.
        QPalette pal = QApplication::palette();
        switch (v & 0xFF) {
            case 5:
                return pal.color(QPalette::Base);  // window background
            case 15:
                return pal.color(QPalette::Button);  // button face
            case 8:
                return pal.color(QPalette::Text);  // window text
            case 13:
                return pal.color(QPalette::Highlight);  // selected item
            default:
                return pal.color(QPalette::Window);
        }
    }
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
}

void Protetto(const std::string& contesto, const std::string& procedura, const std::function<void()>& f) {
    RegistriVettorialiPuliti();
    try {
        f();
    } catch (const Rt::Error& e) {
        Rt::ShowApplicationError(contesto, procedura, e);
    } catch (const Segnali::Interrotto&) {
        // Work given up because the program is ending: no message holds it.
    } catch (...) {
        Rt::ShowApplicationError(contesto, procedura, Causa::Corrente());
    }
}

// ------------------------------------------------------------------ FinestraQt

FinestraQt::FinestraQt(Ui::Modulo& modello) : modello_(&modello) {
    setObjectName(Q(modello.Nome()));
    Qt::WindowFlags fl = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (modello.PulsanteChiudi) fl |= Qt::WindowCloseButtonHint;
    if (modello.PulsanteMinimizza) fl |= Qt::WindowMinimizeButtonHint;
    if (modello.PulsanteMassimizza) fl |= Qt::WindowMaximizeButtonHint;
    if (!modello.BarraTitolo) fl = Qt::Tool | Qt::FramelessWindowHint;
    setWindowFlags(fl);
    Costruisci();
    modello.Legame = this;
    modello.Osservatore = [this](Ui::Modulo&, Proprieta p) { AggiornaFinestra(p); };
    AggiornaFinestra(Proprieta::Geometria);
    AggiornaFinestra(Proprieta::Testo);
    AggiornaFinestra(Proprieta::Immagine);
    AggiornaFinestra(Proprieta::Colore);
}

FinestraQt::~FinestraQt() {
    if (!staccata_) Stacca();
}

FinestraQt* FinestraQt::Di(const Ui::Modulo& m) {
    return static_cast<FinestraQt*>(m.Legame);
}

QWidget* FinestraQt::Widget(const Ui::Controllo& c) const {
    auto it = widget_.find(&c);
    return it == widget_.end() ? nullptr : it->second.data();
}

Ui::Controllo* FinestraQt::ControlloDi(QWidget* w) {
    if (!w) return nullptr;
    auto* f = qobject_cast<FinestraQt*>(w->window());
    if (!f || f->staccata_) return nullptr;
    for (QWidget* x = w; x && x != f; x = x->parentWidget()) {
        QVariant v = x->property(ProprietaControllo);
        if (v.isValid()) return static_cast<Ui::Controllo*>(v.value<void*>());
    }
    return nullptr;
}

void FinestraQt::Costruisci() {
    for (auto& p : modello_->Controlli()) {
        Ui::Controllo& c = *p;
        if (c.Tipo() == TipoControllo::ElencoImmagini) continue;
        QWidget* genitore = this;
        if (c.Contenitore()) {
            QWidget* g = Widget(*c.Contenitore());
            if (g) genitore = g;
        }
        // A widget already there with the control's object name is bound as it is.
        QWidget* w = nullptr;
        for (QWidget* x : genitore->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (x->objectName().compare(Q(c.NomeOggetto()), Qt::CaseInsensitive) == 0) w = x;
        if (!w) w = Crea(c, genitore);
        widget_[&c] = w;
        w->setProperty(ProprietaControllo, QVariant::fromValue<void*>(&c));
        c.Legame = w;
        c.Osservatore = [this](Ui::Controllo& cc, Proprieta pp) { Aggiorna(cc, pp); };
        Collega(c, w);
        AggiornaTutto(c);
    }
    // Labels and images are drawn on the window itself, beneath its other
    // controls: a blank label that reaches over a button (the access label
    // beside "&Excel", placed after each run) leaves the button its clicks.
    // The other controls are raised in the order they were made, so that
    // their own order, and that of the labels and images, stays.
    for (auto& p : modello_->Controlli())
        if (QWidget* w = Widget(*p); w && p->Tipo() != TipoControllo::Etichetta && p->Tipo() != TipoControllo::Immagine)
            w->raise();
}

QWidget* FinestraQt::Crea(Ui::Controllo& c, QWidget* genitore) {
    QWidget* w = nullptr;
    switch (c.Tipo()) {
        case TipoControllo::Etichetta: {
            auto* l = new QLabel(genitore);
            l->setTextFormat(Qt::PlainText);
            l->setWordWrap(c.Height() > 300);
            if (c.Bordo) l->setFrameShape(QFrame::Box);
            w = l;
            break;
        }
        case TipoControllo::Testo:
            if (c.MultiLine) {
                auto* t = new QPlainTextEdit(genitore);
                t->setReadOnly(c.SolaLettura);
                w = t;
            } else {
                auto* e = new QLineEdit(genitore);
                e->setReadOnly(c.SolaLettura);
                if (c.PasswordChar) e->setEchoMode(QLineEdit::Password);
                w = e;
            }
            break;
        case TipoControllo::Opzione: {
            auto* r = new TuttoCliccabile<QRadioButton>(genitore);
            r->setAutoExclusive(false);
            w = r;
            break;
        }
        case TipoControllo::Casella:
            w = new TuttoCliccabile<QCheckBox>(genitore);
            break;
        case TipoControllo::Comando:
            w = new QPushButton(genitore);
            break;
        case TipoControllo::Lista:
            w = new QListWidget(genitore);
            break;
        case TipoControllo::Combo:
            w = new QComboBox(genitore);
            break;
        case TipoControllo::Cornice:
        case TipoControllo::Figura: {
            auto* fr = new QFrame(genitore);
            fr->setFrameShape(c.Bordo ? QFrame::Box : QFrame::NoFrame);
            if (c.Bordo) fr->setFrameShadow(QFrame::Sunken);
            w = fr;
            break;
        }
        case TipoControllo::Immagine: {
            auto* l = new QLabel(genitore);
            if (c.Bordo) l->setFrameShape(QFrame::Box);
            w = l;
            break;
        }
        case TipoControllo::Griglia: {
            auto* t = new QTableWidget(genitore);
            t->horizontalHeader()->hide();
            t->verticalHeader()->hide();
            t->setEditTriggers(QAbstractItemView::NoEditTriggers);
            t->setSelectionMode(QAbstractItemView::SingleSelection);
            w = t;
            break;
        }
        case TipoControllo::Progresso:
            w = new QProgressBar(genitore);
            break;
        case TipoControllo::Grafico: {
            auto* v = new QChartView(genitore);
            v->setRenderHint(QPainter::Antialiasing);
            v->setFrameShape(QFrame::Box);
            w = v;
            break;
        }
        case TipoControllo::ElencoImmagini: {
            auto* fr = new QFrame(genitore);
            fr->setFrameShape(QFrame::Box);
            w = fr;
            break;
        }
    }
    w->setObjectName(Q(c.NomeOggetto()));
    return w;
}

void FinestraQt::Collega(Ui::Controllo& c, QWidget* w) {
    Ui::Controllo* pc = &c;
    std::string ctx = modello_->Nome();
    std::string nome = c.NomeOggetto();
    if (auto* p = qobject_cast<QPushButton*>(w)) p->setDefault(c.Predefinito);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        connect(b, &QAbstractButton::clicked, this, [this, pc, ctx, nome] {
            if (staccata_) return;
            Protetto(ctx, nome + "_Click", [pc] { pc->Premi(); });
            if (!staccata_ && widget_.count(pc)) Aggiorna(*pc, Proprieta::Valore);
        });
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        connect(e, &QLineEdit::textEdited, this, [this, pc, ctx, nome](const QString& t) {
            if (staccata_ || aggiornando_) return;
            Protetto(ctx, nome + "_Change", [pc, t] { pc->SetText(t.toStdString()); });
        });
        // Enter (of the main keyboard or the keypad) presses the window's
        // default command, when it shows and is enabled, as a click does.
        connect(e, &QLineEdit::returnPressed, this, [this] {
            if (staccata_) return;
            for (const auto& [controllo, widget] : widget_) {
                if (!controllo->Predefinito) continue;
                auto* b = qobject_cast<QPushButton*>(widget.data());
                if (b && b->isVisible() && b->isEnabled()) b->click();
                return;
            }
        });
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
        connect(t, &QPlainTextEdit::textChanged, this, [this, pc, t, ctx, nome] {
            if (staccata_ || aggiornando_) return;
            Protetto(ctx, nome + "_Change", [pc, t] { pc->SetText(t->toPlainText().toStdString()); });
        });
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        connect(l, &QListWidget::currentRowChanged, this, [this, pc, ctx, nome](int r) {
            if (staccata_ || aggiornando_ || r < 0) return;
            Protetto(ctx, nome + "_Click", [pc, r] { pc->SceltaUtente(r); });
        });
    } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
        connect(cb, QOverload<int>::of(&QComboBox::activated), this, [this, pc, ctx, nome](int i) {
            if (staccata_ || aggiornando_) return;
            Protetto(ctx, nome + "_Click", [pc, i] { pc->SceltaUtente(i); });
        });
    } else if (auto* g = qobject_cast<QTableWidget*>(w)) {
        connect(g, &QTableWidget::cellClicked, this, [this, pc, ctx, nome](int r, int col) {
            if (staccata_ || aggiornando_) return;
            Protetto(ctx, nome + "_Click", [pc, r, col] {
                pc->SetRow(r);
                pc->SetCol(col);
                pc->Premi();
            });
        });
        // The user's scrolling: the model takes the row now at the top
        // quietly, the widget showing it already.
        connect(g->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, pc, g] {
            if (staccata_ || aggiornando_ || g->rowAt(0) < 0) return;
            auto osservatore = std::move(pc->Osservatore);
            pc->Osservatore = nullptr;
            pc->SetTopRow(g->rowAt(0));
            pc->Osservatore = std::move(osservatore);
        });
    }
    if (c.Tipo() == TipoControllo::Etichetta || c.Tipo() == TipoControllo::Immagine ||
        c.Tipo() == TipoControllo::Cornice || c.Tipo() == TipoControllo::Figura) {
        w->installEventFilter(this);
        if (c.MouseMove) w->setMouseTracking(true);
    }
}

bool FinestraQt::eventFilter(QObject* o, QEvent* e) {
    if (staccata_) return false;
    auto* w = qobject_cast<QWidget*>(o);
    Ui::Controllo* c = w ? ControlloDi(w) : nullptr;
    if (!c) return false;
    std::string ctx = modello_->Nome();
    switch (e->type()) {
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
                w->rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint()))
                Protetto(ctx, c->NomeOggetto() + "_Click", [c] { c->Premi(); });
            break;
        case QEvent::MouseButtonDblClick:
            if (c->DblClick) Protetto(ctx, c->NomeOggetto() + "_DblClick", [c] { c->DblClick(); });
            break;
        case QEvent::MouseMove:
            if (c->MouseMove) Protetto(ctx, c->NomeOggetto() + "_MouseMove", [c] { c->MouseMove(); });
            break;
        default:
            break;
    }
    return false;
}

namespace {

// A caption wider than its button is drawn a pixel smaller at a time, down to
// 8 pixels, so that it shows whole in every language.
void AdattaDidascalia(QPushButton* b, const Ui::Controllo& c) {
    QFont f = CarattereQt(c.Font());
    QString testo = b->text();
    testo.remove(QLatin1Char('&'));
    const int spazio = b->width() - 10;
    while (!testo.isEmpty() && f.pixelSize() > 8 && QFontMetrics(f).horizontalAdvance(testo) > spazio)
        f.setPixelSize(f.pixelSize() - 1);
    if (f != b->font()) b->setFont(f);
}

// The rows from `da` to `a` (excluded) of a grid that hold a text wider than
// its column grow to show it on more lines; the others keep the height of the
// model. The model takes the new heights, so that what it fits to its rows
// fits what shows.
void AdattaRighe(QTableWidget* t, Ui::Controllo& c, int da, int a) {
    t->setWordWrap(true);
    std::vector<std::pair<int, int>> cresciute;
    for (int r = da; r < a; ++r) {
        bool largo = false;
        for (int k = 0; k < t->columnCount() && !largo; ++k) {
            auto* it = t->item(r, k);
            if (!it || it->text().isEmpty()) continue;
            QFontMetrics m(it->font().resolve(t->font()));
            largo = m.horizontalAdvance(it->text()) > t->columnWidth(k) - 6;
        }
        if (!largo) continue;
        const int modello = t->rowHeight(r);
        t->resizeRowToContents(r);
        if (t->rowHeight(r) <= modello) {
            t->setRowHeight(r, modello);
            continue;
        }
        cresciute.emplace_back(r, t->rowHeight(r));
    }
    if (cresciute.empty()) return;
    // The widget already shows these heights: the model takes them quietly.
    auto osservatore = std::move(c.Osservatore);
    c.Osservatore = nullptr;
    for (auto [r, px] : cresciute) c.SetRowHeight(r, px * 15);
    c.Osservatore = std::move(osservatore);
}

// One cell of a grid as the model has it: its text, its background (its own
// colour, else the colour of the fixed cells for a fixed one) and, in a
// centred column, its alignment.
void MostraCella(QTableWidget* t, const Ui::Controllo& c, int r, int k) {
    auto* it = t->item(r, k);
    if (!it) {
        it = new QTableWidgetItem;
        t->setItem(r, k, it);
    }
    it->setText(Q(c.TextMatrix(r, k)));
    const bool fissa = r < c.FixedRows() || k < c.FixedCols();
    if (c.ColoreCella(r, k) != -1)
        it->setBackground(ColoreQt(c.ColoreCella(r, k)));
    else if (fissa && c.BackColorFixed != -1)
        it->setBackground(ColoreQt(c.BackColorFixed));
    else
        it->setBackground(QBrush());
    if (c.ColAlignment(k) == 4) it->setTextAlignment(Qt::AlignCenter);
}

// The rows from `da` to `a` (excluded): their cells and heights.
void MostraRighe(QTableWidget* t, Ui::Controllo& c, int da, int a) {
    a = std::min(a, c.Rows());
    for (int r = da; r < a; ++r) {
        for (int k = 0; k < c.Cols(); ++k) MostraCella(t, c, r, k);
        const int altezza = Ui::Pixel(c.RowHeight(r));
        if (t->rowHeight(r) != altezza) t->setRowHeight(r, altezza);
    }
    if (c.RigheAGrandezza && da < a) AdattaRighe(t, c, da, a);
}

// The current cell of the model, selected (nothing moves when the grid shows
// it already); a fixed cell is never drawn selected.
void MostraCellaCorrente(QTableWidget* t, const Ui::Controllo& c) {
    const int r = c.Row(), k = c.Col();
    if (r >= c.FixedRows() && k >= c.FixedCols() && r < c.Rows() && k < c.Cols()) {
        if (t->currentRow() != r || t->currentColumn() != k || !t->selectionModel()->isSelected(t->model()->index(r, k)))
            t->setCurrentCell(r, k);
    } else {
        t->setCurrentCell(-1, -1);
        t->clearSelection();
    }
}

}  // namespace

void RegistriVettorialiPuliti() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx) __asm__ volatile("vzeroupper" ::: "memory");
#endif
}

void FinestraQt::MostraProgresso(Ui::Controllo& c, QProgressBar* b) {
    if (b->minimum() != c.Min() || b->maximum() != c.Max()) b->setRange(c.Min(), c.Max());
    // A bar on screen repaints itself at every new value: it takes the
    // model's value when the window system next has its turn, so that a run
    // moving it at every model repaints it once a turn.
    if (!b->isVisible()) {
        b->setValue(c.ValoreBarra());
        return;
    }
    if (b->property(ProgressoInAttesa).toBool()) return;
    b->setProperty(ProgressoInAttesa, true);
    QPointer<QProgressBar> barra(b);
    Ui::Controllo* pc = &c;
    QTimer::singleShot(0, this, [this, barra, pc] {
        if (!barra) return;
        barra->setProperty(ProgressoInAttesa, false);
        if (staccata_ || Widget(*pc) != barra) return;
        barra->setValue(pc->ValoreBarra());
    });
}

void FinestraQt::AggiornaTutto(Ui::Controllo& c) {
    for (Proprieta p : {Proprieta::Geometria, Proprieta::Carattere, Proprieta::Colore, Proprieta::Stile,
                        Proprieta::Elementi, Proprieta::Testo, Proprieta::Valore, Proprieta::Immagine,
                        Proprieta::Griglia, Proprieta::Grafico, Proprieta::Progresso, Proprieta::Abilitato,
                        Proprieta::Visibile})
        Aggiorna(c, p);
}

void FinestraQt::Aggiorna(Ui::Controllo& c, Proprieta p) {
    QWidget* w = Widget(c);
    if (!w || staccata_) return;
    struct Flag {
        bool& f;
        bool prima;
        ~Flag() { f = prima; }
    } guard{aggiornando_, aggiornando_};
    aggiornando_ = true;
    struct Conta {
        Conta() { ++g_aggiornamenti; }
        ~Conta() { --g_aggiornamenti; }
    } conta;
    switch (p) {
        case Proprieta::Testo:
            if (auto* l = qobject_cast<QLabel*>(w)) {
                if (c.Tipo() == TipoControllo::Etichetta) l->setText(Q(c.Text()));
            } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
                if (e->text() != Q(c.Text())) e->setText(Q(c.Text()));
            } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
                if (t->toPlainText() != Q(c.Text())) t->setPlainText(Q(c.Text()));
            } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                b->setText(Q(c.Text()));
                if (auto* p = qobject_cast<QPushButton*>(w)) AdattaDidascalia(p, c);
            }
            break;
        case Proprieta::Visibile:
            w->setVisible(c.Visible());
            break;
        case Proprieta::Abilitato:
            w->setEnabled(c.Enabled());
            break;
        case Proprieta::Valore:
            if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) b->setChecked(c.Value());
            break;
        case Proprieta::ElementoAggiunto:
            // One entry at the end: the widget adds it, unless it does not hold
            // the others (then the whole list).
            if (auto* l = qobject_cast<QListWidget*>(w); l && l->count() == c.ListCount() - 1) {
                l->addItem(Q(c.Voci().back()));
                if (l->currentRow() != c.ListIndex()) l->setCurrentRow(c.ListIndex());
            } else if (auto* cb = qobject_cast<QComboBox*>(w); cb && cb->count() == c.ListCount() - 1) {
                cb->addItem(Q(c.Voci().back()));
                if (cb->currentIndex() != c.ListIndex()) cb->setCurrentIndex(c.ListIndex());
            } else {
                Aggiorna(c, Proprieta::Elementi);
            }
            break;
        case Proprieta::Elementi:
        case Proprieta::Indice:
            if (auto* l = qobject_cast<QListWidget*>(w)) {
                if (p == Proprieta::Elementi) {
                    l->clear();
                    QStringList voci;
                    for (auto& v : c.Voci()) voci << Q(v);
                    l->addItems(voci);
                }
                l->setCurrentRow(c.ListIndex());
            } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
                if (p == Proprieta::Elementi) {
                    cb->clear();
                    QStringList voci;
                    for (auto& v : c.Voci()) voci << Q(v);
                    cb->addItems(voci);
                }
                cb->setCurrentIndex(c.ListIndex());
            }
            break;
        case Proprieta::Immagine:
            if (auto* l = qobject_cast<QLabel*>(w); l && c.Tipo() == TipoControllo::Immagine) {
                QPixmap px = Immagine(c.Picture());
                l->setScaledContents(c.Stretch);
                if (px.isNull())
                    l->clear();
                else
                    l->setPixmap(px);
            } else if (auto* b = qobject_cast<QPushButton*>(w)) {
                // A picture button: the picture at its own size.
                QPixmap px = Immagine(c.Picture());
                b->setIcon(QIcon(px));
                if (!px.isNull()) b->setIconSize(px.size());
            }
            break;
        case Proprieta::Geometria:
            w->setGeometry(Rettangolo(c.Posizione()));
            if (auto* b = qobject_cast<QPushButton*>(w)) AdattaDidascalia(b, c);
            break;
        case Proprieta::Colore:
            switch (c.Tipo()) {
                case TipoControllo::Testo:
                case TipoControllo::Lista:
                    Sfondo(w, QPalette::Base, c.BackColor(), false);
                    break;
                case TipoControllo::Etichetta:
                    if (!c.Trasparente) Sfondo(w, QPalette::Window, c.BackColor());
                    break;
                case TipoControllo::Griglia: {
                    Sfondo(w, QPalette::Base, c.BackColor(), false);
                    Sfondo(w, QPalette::Window, c.BackColorBkg, false);
                    if (c.BackColorSel != -1) Sfondo(w, QPalette::Highlight, c.BackColorSel, false);
                    Aggiorna(c, Proprieta::Griglia);
                    break;
                }
                default:
                    Sfondo(w, QPalette::Window, c.BackColor());
                    break;
            }
            if (c.ForeColor() != -1) Sfondo(w, QPalette::WindowText, c.ForeColor(), false);
            break;
        case Proprieta::Carattere:
            w->setFont(CarattereQt(c.Font()));
            if (auto* b = qobject_cast<QPushButton*>(w)) AdattaDidascalia(b, c);
            break;
        case Proprieta::Fuoco:
            w->setFocus(Qt::OtherFocusReason);
            break;
        case Proprieta::Selezione:
            if (auto* e = qobject_cast<QLineEdit*>(w)) {
                if (c.SelLength() > 0)
                    e->setSelection(c.SelStart(), c.SelLength());
                else
                    e->setCursorPosition(c.SelStart());
            }
            break;
        case Proprieta::Griglia:
            if (auto* t = qobject_cast<QTableWidget*>(w)) {
                t->setRowCount(c.Rows());
                t->setColumnCount(c.Cols());
                for (int k = 0; k < c.Cols(); ++k)
                    if (c.ColWidth(k) >= 0) t->setColumnWidth(k, Ui::Pixel(c.ColWidth(k)));
                MostraRighe(t, c, 0, c.Rows());
                MostraCellaCorrente(t, c);
            }
            break;
        case Proprieta::Righe:
            // What changed, when the widget holds the rest as the model has
            // it; else the whole grid.
            if (auto* t = qobject_cast<QTableWidget*>(w)) {
                const auto [da, a] = c.RigheCambiate();
                if (t->columnCount() != c.Cols() || t->rowCount() < std::min(da, c.Rows())) {
                    Aggiorna(c, Proprieta::Griglia);
                    break;
                }
                t->setRowCount(c.Rows());
                MostraRighe(t, c, da, a);
                MostraCellaCorrente(t, c);
            }
            break;
        case Proprieta::RigaTolta:
            if (auto* t = qobject_cast<QTableWidget*>(w)) {
                const int r = c.RigaTolta();
                if (t->columnCount() != c.Cols() || t->rowCount() != c.Rows() + 1 || r < 0 || r > c.Rows()) {
                    Aggiorna(c, Proprieta::Griglia);
                    break;
                }
                t->removeRow(r);
                // The row that moved up into the fixed rows now shows as one.
                if (r < c.FixedRows()) MostraRighe(t, c, c.FixedRows() - 1, c.FixedRows());
                MostraCellaCorrente(t, c);
            }
            break;
        case Proprieta::CellaCorrente:
            if (auto* t = qobject_cast<QTableWidget*>(w)) MostraCellaCorrente(t, c);
            break;
        case Proprieta::RigaInAlto:
            if (auto* t = qobject_cast<QTableWidget*>(w)) {
                if (c.TopRow() <= 0)
                    t->scrollToTop();
                else if (c.TopRow() < t->rowCount())
                    t->scrollTo(t->model()->index(c.TopRow(), 0), QAbstractItemView::PositionAtTop);
            }
            break;
        case Proprieta::Grafico:
            if (auto* v = qobject_cast<QChartView*>(w)) MostraGrafico(*v, c.DatiGrafico());
            break;
        case Proprieta::Progresso:
            if (auto* b = qobject_cast<QProgressBar*>(w)) MostraProgresso(c, b);
            break;
        case Proprieta::Stile:
            if (auto* l = qobject_cast<QLabel*>(w)) {
                Qt::Alignment a = Allineamento(c);
                if (l->wordWrap()) a = (a & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
                l->setAlignment(a);
            }
            if (auto* e = qobject_cast<QLineEdit*>(w)) e->setAlignment(Allineamento(c));
            break;
    }
    RegistriVettorialiPuliti();
}

void FinestraQt::AggiornaFinestra(Proprieta p) {
    if (staccata_) return;
    switch (p) {
        case Proprieta::Testo:
            setWindowTitle(Q(modello_->Caption()));
            break;
        case Proprieta::Immagine:
            if (!modello_->Icon().empty()) setWindowIcon(QIcon(Q(modello_->Icon())));
            break;
        case Proprieta::Colore:
            if (modello_->BackColor() != -1) {
                QPalette pal = palette();
                pal.setColor(QPalette::Window, ColoreQt(modello_->BackColor()));
                setPalette(pal);
                setAutoFillBackground(true);
            }
            break;
        case Proprieta::Geometria: {
            // The outer size in twips; the client area is smaller by the borders
            // and, for a window with a title bar, by the bar.
            int w = modello_->Width() - (modello_->BarraTitolo ? 120 : 0);
            int h = modello_->Height() - (modello_->BarraTitolo ? 465 : 0);
            QSize s(Ui::Pixel(w), Ui::Pixel(h));
            if (modello_->BordoFisso)
                setFixedSize(s);
            else
                resize(s);
            break;
        }
        case Proprieta::Abilitato:
            setEnabled(modello_->Enabled());
            break;
        default:
            break;
    }
}

void FinestraQt::Mostra() {
    setWindowModality(modello_->LivelloModale() > 0 ? Qt::ApplicationModal : Qt::NonModal);
    // Centred at every showing, by its client area: the size of the frame
    // round it is known only once the window system has shown it, so a
    // place given by the frame would move between the first showing and the
    // next ones. A window larger than the screen keeps its top left corner
    // on it.
    if (modello_->CentraSchermo)
        if (QScreen* s = QGuiApplication::primaryScreen()) {
            const QRect schermo = s->availableGeometry();
            QRect posto(QPoint(0, 0), size());
            posto.moveCenter(schermo.center());
            posto.moveTopLeft(QPoint(std::max(posto.left(), schermo.left()), std::max(posto.top(), schermo.top())));
            setGeometry(posto);
        }
    show();
    raise();
    activateWindow();
}

void FinestraQt::EseguiModale() {
    if (staccata_ || !isVisible()) return;
    QEventLoop ciclo;
    ciclo_ = &ciclo;
    ciclo.exec(QEventLoop::DialogExec);
    ciclo_ = nullptr;
    RegistriVettorialiPuliti();
}

void FinestraQt::FineModale() {
    if (ciclo_) ciclo_->quit();
}

void FinestraQt::Stacca() {
    if (staccata_) return;
    staccata_ = true;
    FineModale();
    for (auto& [c, w] : widget_)
        if (w) {
            w->setProperty(ProprietaControllo, QVariant());
            w->removeEventFilter(this);
        }
    hide();
}

void FinestraQt::closeEvent(QCloseEvent* e) {
    e->ignore();
    if (staccata_) return;
    Ui::Modulo* m = modello_;
    if (!m->PulsanteChiudi) return;
    if (m->QueryUnload) {
        Protetto(m->Nome(), "QueryUnload", [m] {
            auto h = m->QueryUnload;
            h();
        });
        return;
    }
    Protetto(m->Nome(), "Unload", [m] { m->Unload(); });
}

void FinestraQt::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    // A window without a title bar gets no frame from the window manager:
    // its single border is drawn here.
    if (modello_->BarraTitolo || !modello_->BordoSingolo) return;
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FinestraQt::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::ActivationChange || staccata_ || !isActiveWindow()) return;
    // Only a window that is not covered by a modal one: the model activates the
    // window below itself when the modal one closes.
    if (!modello_->Visible() || !modello_->Enabled()) return;
    Ui::Modulo* m = modello_;
    Protetto(m->Nome(), "Activate", [m] { Ui::Attiva(*m); });
}

// -------------------------------------------------------------------- LegameQt

LegameQt::LegameQt() {
    AllaFine = [](int codice) { QCoreApplication::exit(codice); };
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* ora) {
        // Focus that leaves for another application, a popup or a window that
        // is not one of the model (a message box) moves no control's focus.
        if (!ora) return;
        QWidget* finestra = ora->window();
        if (finestra->windowType() == Qt::Popup) return;
        auto sposta = [](QWidget* w) {
            Ui::Controllo* c = FinestraQt::ControlloDi(w);
            if (!c) return;
            QPointer<QWidget> p(w);
            Protetto(c->Finestra().Nome(), c->NomeOggetto() + "_GotFocus", [c] { Ui::ImpostaFuoco(c); });
            // A message box of the lost-focus handler took the focus: it goes back
            // to the control that received it.
            if (p && !p->hasFocus() && p->isVisible() && p->isEnabled() && !QApplication::activeModalWidget())
                p->setFocus(Qt::OtherFocusReason);
        };
        if (g_aggiornamenti > 0) {
            QPointer<QWidget> p(ora);
            QTimer::singleShot(0, qApp, [p, sposta] {
                if (p && p->hasFocus()) sposta(p);
            });
            return;
        }
        sposta(ora);
    });
}

void LegameQt::Caricato(Ui::Modulo& m) {
    if (!FinestraQt::Di(m)) new FinestraQt(m);
}

void LegameQt::Mostra(Ui::Modulo& m) {
    if (auto* f = FinestraQt::Di(m)) f->Mostra();
}

void LegameQt::Nascondi(Ui::Modulo& m) {
    if (auto* f = FinestraQt::Di(m)) {
        f->hide();
        f->FineModale();
    }
}

void LegameQt::EseguiModale(Ui::Modulo& m) {
    if (auto* f = FinestraQt::Di(m)) f->EseguiModale();
}

void LegameQt::Scaricato(Ui::Modulo& m) {
    if (auto* f = FinestraQt::Di(m)) {
        f->Stacca();
        f->deleteLater();
    }
}

void LegameQt::Termina(int codice) {
    terminato_ = true;
    codice_ = codice;
    if (AllaFine) AllaFine(codice);
}

void LegameQt::Chiudi() {
    for (Ui::Modulo* m : Ui::Moduli()) {
        auto* f = FinestraQt::Di(*m);
        if (!f) continue;
        f->Stacca();
        m->Legame = nullptr;
        m->Osservatore = nullptr;
        for (auto& c : m->Controlli()) {
            c->Legame = nullptr;
            c->Osservatore = nullptr;
        }
        delete f;
    }
}
