#pragma once
// The printing service on Qt: texts measured with the fonts the pages are
// drawn with, documents drawn in millimetres on a QPainter, shown in the
// print preview (from which the user prints or saves a PDF) or written
// straight to a PDF file.
#include <QFont>
#include <QString>
#include <functional>

#include "print/stampante.h"

class QPagedPaintDevice;
class QPainter;

namespace StampaQt {

// The font a document asks for, for drawing in hundredths of a millimetre:
// "Times New Roman" and "Arial" are drawn with their metric-compatible
// Liberation faces.
QFont Font(const Stampa::Carattere& c);

// Draws one page; the painter's unit must be a hundredth of a millimetre
// from the top-left corner of the paper.
void DisegnaPagina(QPainter& p, const Stampa::Pagina& pagina);
// Draws every page of a document on a paged device whose paint area is the
// whole paper.
void Disegna(QPagedPaintDevice& dispositivo, const Stampa::Documento& doc);
// Writes a document as a PDF file; false when the file cannot be written.
bool ScriviPdf(const Stampa::Documento& doc, const QString& percorso);

class Servizio : public Stampa::IStampante {
  public:
    double LarghezzaTesto(const std::string& testo, const Stampa::Carattere& font) override;
    double AltezzaRiga(const Stampa::Carattere& font) override;
    // Both show the print preview, modally.
    void Stampa(const Stampa::Documento& doc) override;
    void Anteprima(const Stampa::Documento& doc) override;
    // When set, documents go here instead of the preview (tests).
    std::function<void(const Stampa::Documento&)> Uscita;
};

// Installs the Qt service (once) and returns it.
Servizio& Installa();

}  // namespace StampaQt
