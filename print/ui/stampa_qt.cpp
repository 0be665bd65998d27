/*
 * Draws the engine's documents with a QPainter whose unit is a hundredth of a millimetre. Disegna
 * opens a painter on a paged device, rescales it for each page from the device's logical
 * resolution and hands the page to DisegnaPagina, whose visitor draws each element in turn. The
 * same Font function serves measuring (the service's widths and heights, divided by 100 to give
 * millimetres) and drawing, so the engine's line and page breaks fall where the paper shows them.
 * The PDF writer and the preview dialog are the two devices painted; the service sends documents
 * to the preview unless Uscita diverts them.
 */
#include "print/ui/stampa_qt.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

#include "common/runtime.h"
#include "shell/ui/legame_qt.h"

namespace StampaQt {

namespace {

// The painter's unit: a hundredth of a millimetre.
constexpr double Unita = 100.0;
// Hundredths of a millimetre per typographic point: 2540 hundredths in an inch of 72 points, so 10
// pt is about 352.8 units.
constexpr double UnitaPerPunto = 2540.0 / 72.0;
// Thin rules: 0.2 mm.
constexpr double Spessore = 20.0;

// Converts the engine's std::string texts to QString for every Qt call in this file.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// An empty name falls back to the sans face; any name not listed is passed to Qt as it stands.
QString Famiglia(const std::string& nome) {
    if (nome == "Times New Roman") return "Liberation Serif";
    if (nome == "Arial" || nome == "MS Sans Serif" || nome.empty()) return "Liberation Sans";
    return Q(nome);
}

// A paper within half a millimetre of A4 in both sides uses the named A4 size; any other paper
// becomes a custom size in millimetres.
QPageSize Carta(const Stampa::Documento& doc) {
    QPageSize a4(QPageSize::A4);
    QSizeF mm = a4.size(QPageSize::Millimeter);
    if (std::abs(mm.width() - doc.LarghezzaCarta) < 0.5 && std::abs(mm.height() - doc.AltezzaCarta) < 0.5)
        return a4;
    return QPageSize(QSizeF(doc.LarghezzaCarta, doc.AltezzaCarta), QPageSize::Millimeter);
}

// An empty path, or a file that fails to load, gives a null image, which the picture drawer skips.
QImage Figura(const std::string& percorso) {
    QImage img;
    if (!percorso.empty()) img.load(Q(percorso));
    return img;
}

// Flat caps end a rule exactly at its end points, so joined or boxed lines do not overshoot by
// half the pen width.
QPen Penna(long colore) {
    QPen pen(ColoreQt(colore));
    pen.setWidthF(Spessore);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// Visitor over Elemento: it holds only the painter, and each element sets the pen or font it needs
// before drawing.
struct Pittore {
    QPainter& p;

    void operator()(const Stampa::Testo& t) const {
        QFont f = Font(t.Font);
        p.setFont(f);
        p.setPen(ColoreQt(t.Colore));
        QString testo = Q(t.Testo);
        if (t.Larghezza <= 0) {
            QFontMetricsF fm(f);
            // Qt draws a text at a point from its baseline, so the ascent is added to make Y the
            // top of the text.
            p.drawText(QPointF(t.X * Unita, t.Y * Unita + fm.ascent()), testo);
            return;
        }
        int allinea = Qt::AlignTop;
        switch (t.Allinea) {
            case Ui::Allineamento::Sinistra:
                allinea |= Qt::AlignLeft;
                break;
            case Ui::Allineamento::Centro:
                allinea |= Qt::AlignHCenter;
                break;
            case Ui::Allineamento::Destra:
                allinea |= Qt::AlignRight;
                break;
        }
        if (t.APiuRighe) allinea |= Qt::TextWordWrap;
        p.drawText(QRectF(t.X * Unita, t.Y * Unita, t.Larghezza * Unita, t.Altezza * Unita), allinea, testo);
    }

    void operator()(const Stampa::Linea& l) const {
        p.setPen(Penna(l.Colore));
        p.drawLine(QPointF(l.X1 * Unita, l.Y1 * Unita), QPointF(l.X2 * Unita, l.Y2 * Unita));
    }

    // The fill comes first, so the outline is drawn over it and stays visible.
    void operator()(const Stampa::Rettangolo& r) const {
        QRectF q(r.X * Unita, r.Y * Unita, r.Larghezza * Unita, r.Altezza * Unita);
        if (r.Riempimento != -1) p.fillRect(q, ColoreQt(r.Riempimento));
        if (r.Bordo) {
            p.setPen(Penna(0));
            p.setBrush(Qt::NoBrush);
            p.drawRect(q);
        }
    }

    void operator()(const Stampa::Immagine& i) const {
        QImage img = Figura(i.Figura);
        if (img.isNull()) return;
        QRectF q;
        if (i.Larghezza <= 0) {
            // Its own size, from the resolution it was saved with (96 dpi when none).
            double dpmX = img.dotsPerMeterX() > 0 ? img.dotsPerMeterX() : 96 / 0.0254;
            double dpmY = img.dotsPerMeterY() > 0 ? img.dotsPerMeterY() : 96 / 0.0254;
            // Pixels divided by dots per metre give metres, times 1000 gives millimetres, times
            // Unita gives painter units: a 378-pixel picture at 96 dpi is about 100 mm, 10000
            // units wide.
            double w = img.width() / dpmX * 1000 * Unita, h = img.height() / dpmY * 1000 * Unita;
            double s = 1;
            // The scale never exceeds 1, so a picture is only ever reduced: a 100 mm picture with
            // a 50 mm width limit gets s 0.5.
            if (i.LimiteLarghezza > 0) s = std::min(s, i.LimiteLarghezza * Unita / w);
            if (i.LimiteAltezza > 0) s = std::min(s, i.LimiteAltezza * Unita / h);
            q = QRectF(i.X * Unita, i.Y * Unita, w * s, h * s);
        } else {
            // Fitted to its box, proportions kept, centred across and at the top.
            double w = i.Larghezza * Unita, h = i.Altezza * Unita;
            // The smaller ratio makes the whole picture fit: a 100×100 px picture in a 40×20 mm
            // box gets s 20, drawn 20×20 mm and shifted 10 mm right to centre it.
            double s = std::min(w / img.width(), h / img.height());
            double dw = img.width() * s, dh = img.height() * s;
            q = QRectF(i.X * Unita + (w - dw) / 2, i.Y * Unita, dw, dh);
        }
        p.drawImage(q, img);
    }
};

}  // namespace

QFont Font(const Stampa::Carattere& c) {
    QFont f(Famiglia(c.Nome));
    // The pixel size is in painter units, hundredths of a millimetre, rounded and kept at least 1:
    // 10 pt gives 353.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(c.Punti * UnitaPerPunto))));
    f.setBold(c.Grassetto);
    f.setItalic(c.Corsivo);
    // Hinting and kerning are turned off so the metrics used for measuring match the drawn glyphs
    // at any device scale.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

void DisegnaPagina(QPainter& p, const Stampa::Pagina& pagina) {
    Pittore pittore{p};
    for (auto& e : pagina.Elementi) std::visit(pittore, e);
}

void Disegna(QPagedPaintDevice& dispositivo, const Stampa::Documento& doc) {
    QPainter p(&dispositivo);
    // A painter that cannot begin on the device raises the printer error, which the PDF writer
    // turns into false and the preview ignores.
    if (!p.isActive()) throw Rt::Error(Stampa::ErrStampante, "Printer error");
    p.setRenderHint(QPainter::Antialiasing);
    // Device dots per hundredth of a millimetre: at 600 dpi this is about 0.236, so 100 units (1
    // mm) become about 23.6 dots.
    const double scala = dispositivo.logicalDpiX() / 2540.0;
    for (size_t n = 0; n < doc.Pagine.size(); ++n) {
        // The device already holds one page when painting begins, so a new page is asked for only
        // before the second and later pages.
        if (n > 0) dispositivo.newPage();
        // The transform is rebuilt for each page so no scaling is applied twice.
        p.resetTransform();
        p.scale(scala, dispositivo.logicalDpiY() / 2540.0);
        DisegnaPagina(p, doc.Pagine[n]);
    }
    p.end();
}

bool ScriviPdf(const Stampa::Documento& doc, const QString& percorso) {
    QPdfWriter w(percorso);
    w.setPageSize(Carta(doc));
    // Zero margins make the paint area the whole paper, as Disegna requires.
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    w.setResolution(600);
    w.setTitle(Q(doc.Titolo));
    w.setCreator("Vantix");
    try {
        Disegna(w, doc);
    } catch (const Rt::Error&) {
        return false;
    }
    return true;
}

double Servizio::LarghezzaTesto(const std::string& testo, const Stampa::Carattere& font) {
    // The advance is in hundredths of a millimetre, so dividing by Unita gives millimetres: 2000
    // units is 20 mm.
    return QFontMetricsF(Font(font)).horizontalAdvance(Q(testo)) / Unita;
}

double Servizio::AltezzaRiga(const Stampa::Carattere& font) {
    return QFontMetricsF(Font(font)).height() / Unita;
}

namespace {

void Anteprima(const Stampa::Documento& doc) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageSize(Carta(doc));
    printer.setDocName(Q(doc.Titolo));
    QPrintPreviewDialog dlg(&printer);
    dlg.setWindowTitle(Q(doc.Titolo));
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, [&doc](QPrinter* pr) {
        pr->setFullPage(true);
        try {
            Disegna(*pr, doc);
        } catch (const Rt::Error&) {
            // A printer that cannot be painted on leaves the preview empty.
        }
    });
    // Buttons the document asks for (nothing handles their clicks).
    if (auto* barra = dlg.findChild<QToolBar*>()) {
        for (auto& testo : doc.Pulsanti) {
            auto* b = new QToolButton(barra);
            b->setText(Q(testo));
            b->setFont(barra->font());
            b->setEnabled(true);
            barra->addWidget(b);
        }
    }
    dlg.resize(900, 1000);
    dlg.exec();
}

}  // namespace

void Servizio::Stampa(const Stampa::Documento& doc) {
    // When Uscita is set, no dialog opens, so a test can take the document without any window.
    if (Uscita) {
        Uscita(doc);
        return;
    }
    StampaQt::Anteprima(doc);
}

void Servizio::Anteprima(const Stampa::Documento& doc) {
    if (Uscita) {
        Uscita(doc);
        return;
    }
    StampaQt::Anteprima(doc);
}

// The static instance is built once; each call installs that same instance again and returns it.
Servizio& Installa() {
    static Servizio s;
    Stampa::ImpostaServizio(&s);
    return s;
}

}  // namespace StampaQt
