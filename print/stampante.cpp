/*
 * Collects a printout as pages of text, lines and pictures placed in millimetres, then hands it to
 * a printing service. CurrentX and CurrentY are measured from the margin of the printable area,
 * and Print and Line move them. Text width and line height come from the service, so the service
 * also decides page breaks. With no service installed, a static recording service measures text
 * and keeps each document it is given.
 */
#include "print/stampante.h"

#include <algorithm>

#include "common/runtime.h"

namespace Stampa {

namespace {

// Stored as given and never deleted here; while it is null, Servizio falls back to the recording
// service.
IStampante* servizio = nullptr;

// 25.4 mm per inch over 72 points per inch.
constexpr double MmPerPunto = 25.4 / 72.0;

}  // namespace

IStampante& Servizio() {
    return servizio ? *servizio : ServizioDiProva();
}

void ImpostaServizio(IStampante* s) {
    servizio = s;
}

ServizioRegistrato& ServizioDiProva() {
    static ServizioRegistrato s;
    return s;
}

double ServizioRegistrato::LarghezzaTesto(const std::string& testo, const Carattere& font) {
    size_t caratteri = 0;
    for (unsigned char c : testo)
        if ((c & 0xC0) != 0x80) ++caratteri;  // UTF-8: count characters, not bytes
    // Each character is taken as half its point size wide: "abc" at 10 pt is 3 × 10 × 0.3528 × 0.5
    // ≈ 5.29 mm.
    return static_cast<double>(caratteri) * font.Punti * MmPerPunto * 0.5;
}

double ServizioRegistrato::AltezzaRiga(const Carattere& font) {
    return font.Punti * MmPerPunto * 1.15;
}

void ServizioRegistrato::Stampa(const Documento& doc) {
    // The armed error is cleared before the throw, so it fails just one Stampa call.
    if (Guasto) {
        int n = *Guasto;
        Guasto.reset();
        throw Rt::Error(n, n == ErrStampante ? "Printer error" : Rt::ErrorText(n));
    }
    Stampati.push_back(doc);
}

void ServizioRegistrato::Anteprima(const Documento& doc) {
    Anteprime.push_back(doc);
}

Printer::Printer() {
    // The document always holds at least one page, so Pagine.back() always has a target.
    doc_.Pagine.emplace_back();
}

double Printer::LarghezzaArea() const {
    return doc_.LarghezzaCarta - 2 * Margine;
}

double Printer::AltezzaArea() const {
    return doc_.AltezzaCarta - 2 * Margine;
}

Carattere Printer::Font() const {
    Carattere c;
    c.Nome = FontName;
    c.Punti = FontSize;
    c.Grassetto = FontBold;
    return c;
}

double Printer::TextWidth(const std::string& testo) const {
    return Servizio().LarghezzaTesto(testo, Font());
}

double Printer::TextHeight() const {
    return Servizio().AltezzaRiga(Font());
}

void Printer::SpazioPerRiga() {
    // A line at the top of a page never breaks, so an oversized line cannot start pages without
    // end.
    if (CurrentY > 0 && CurrentY + TextHeight() > AltezzaArea()) NewPage();
}

void Printer::Print(const std::string& testo, bool fineRiga) {
    if (!testo.empty()) {
        SpazioPerRiga();
        Testo t;
        t.X = Margine + CurrentX;
        t.Y = Margine + CurrentY;
        t.Testo = testo;
        t.Font = Font();
        doc_.Pagine.back().Elementi.emplace_back(std::move(t));
    }
    if (fineRiga) {
        CurrentX = 0;
        CurrentY += TextHeight();
    } else {
        CurrentX += TextWidth(testo);
    }
}

void Printer::Line(double x1, double y1, double x2, double y2) {
    // A line running past the area's bottom moves to a new page with its upper end at 0.
    if (std::max(y1, y2) > AltezzaArea() && std::min(y1, y2) > 0) {
        double su = std::min(y1, y2);
        NewPage();
        y1 -= su;
        y2 -= su;
    }
    Linea l;
    l.X1 = Margine + x1;
    l.Y1 = Margine + y1;
    l.X2 = Margine + x2;
    l.Y2 = Margine + y2;
    doc_.Pagine.back().Elementi.emplace_back(l);
    CurrentX = x2;
    CurrentY = y2;
}

void Printer::PaintPicture(const std::string& figura, double x, double y, double limiteLarghezza,
                           double limiteAltezza) {
    Immagine i;
    i.LimiteLarghezza = limiteLarghezza;
    i.LimiteAltezza = limiteAltezza;
    i.X = Margine + x;
    i.Y = Margine + y;
    i.Figura = figura;
    doc_.Pagine.back().Elementi.emplace_back(std::move(i));
}

void Printer::NewPage() {
    doc_.Pagine.emplace_back();
    CurrentY = 0;
}

void Printer::EndDoc() {
    // The printer is reset before the service is called, so a throwing service still leaves it
    // ready for a new document.
    Documento doc = std::move(doc_);
    doc.Titolo = Titolo;
    doc_ = Documento();
    doc_.Pagine.emplace_back();
    CurrentX = CurrentY = 0;
    Servizio().Stampa(doc);
}

void Printer::KillDoc() {
    doc_ = Documento();
    doc_.Pagine.emplace_back();
    CurrentX = CurrentY = 0;
}

}  // namespace Stampa
