#pragma once
// Printed pages as data, the printing service, and the printer the direct
// printout writes to.
//
// A document is a list of pages, each a list of drawing elements placed in
// millimetres from the top-left corner of the paper: texts (at a point, or
// aligned in a box), lines, rectangles and pictures. The engine builds
// documents without any window library; the printing service installed by
// the program measures texts (so that lines and pages break where the paper
// will) and shows a finished document in the print preview, from which the
// user prints or saves a PDF. Tests install the recording service.
//
// Printer keeps what the direct printout relies on of a printer: a current
// position in millimetres inside the printable area, a current font, texts
// printed on the line or ending it, straight lines, pictures, and the end of
// the document. It starts a new page whenever the next line would leave the
// printable area, so no line is lost.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/controlli.h"

namespace Stampa {

struct Carattere {
    std::string Nome = "Times New Roman";
    double Punti = 10;
    bool Grassetto = false;
    bool Corsivo = false;
};

// A text. Without a box (Larghezza 0) its top-left corner is (X, Y); with a
// box it is aligned in it, its first line at the top, and wraps inside it
// when APiuRighe is set.
struct Testo {
    double X = 0, Y = 0, Larghezza = 0, Altezza = 0;
    std::string Testo;
    Carattere Font;
    Ui::Allineamento Allinea = Ui::Allineamento::Sinistra;
    long Colore = 0;  // BGR
    bool APiuRighe = false;
};

// A thin straight line from (X1, Y1) to (X2, Y2).
struct Linea {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    long Colore = 0;
};

// A rectangle: filled with Riempimento (BGR) unless it is -1, outlined when
// Bordo is set.
struct Rettangolo {
    double X = 0, Y = 0, Larghezza = 0, Altezza = 0;
    long Riempimento = -1;
    bool Bordo = true;
};

// A picture (":/name" a resource of the program, else a file). With a box it
// is scaled to fit the box, keeping its proportions, centred across it and
// at its top; without one (Larghezza 0) it is drawn in its own size, reduced
// in proportion when it is larger than the limits that are set.
struct Immagine {
    double X = 0, Y = 0, Larghezza = 0, Altezza = 0;
    std::string Figura;
    double LimiteLarghezza = 0, LimiteAltezza = 0;  // 0: no limit
};

using Elemento = std::variant<Testo, Linea, Rettangolo, Immagine>;

struct Pagina {
    std::vector<Elemento> Elementi;
};

struct Documento {
    std::string Titolo;
    double LarghezzaCarta = 210, AltezzaCarta = 297;  // A4 portrait, mm
    std::vector<Pagina> Pagine;
    // Texts of buttons added to the preview window of the document.
    std::vector<std::string> Pulsanti;
};

// Millimetres in a twip (1/1440 inch).
inline constexpr double MmPerTwip = 25.4 / 1440.0;

// Error number of a printer fault.
inline constexpr int ErrStampante = 482;

class IStampante {
  public:
    virtual ~IStampante() = default;
    // Width of a text and height of one line in that font, in millimetres.
    virtual double LarghezzaTesto(const std::string& testo, const Carattere& font) = 0;
    virtual double AltezzaRiga(const Carattere& font) = 0;
    // Prints a finished document (the program shows it in the print preview
    // first); raises Rt::Error when it cannot.
    virtual void Stampa(const Documento& doc) = 0;
    // Shows a report in its preview window, modally: returns when the user
    // closes it.
    virtual void Anteprima(const Documento& doc) = 0;
};

// The service in use (the recording one until the program installs its own).
IStampante& Servizio();
void ImpostaServizio(IStampante* s);

// Keeps every document it is given. Measures texts as a proportional font
// would on average (half an em per character, a line of 1.15 em), so that
// line and page breaks can be tested without a window library.
class ServizioRegistrato : public IStampante {
  public:
    double LarghezzaTesto(const std::string& testo, const Carattere& font) override;
    double AltezzaRiga(const Carattere& font) override;
    void Stampa(const Documento& doc) override;
    void Anteprima(const Documento& doc) override;

    std::vector<Documento> Stampati, Anteprime;
    // When set, the next Stampa raises this error number (a printer fault).
    std::optional<int> Guasto;
};
ServizioRegistrato& ServizioDiProva();

// The printer of the direct printout: A4 paper, the printable area 10 mm in
// from every edge (190 × 277 mm). Positions are millimetres from the top-left
// corner of the printable area.
class Printer {
  public:
    static constexpr double Margine = 10;
    Printer();

    double CurrentX = 0, CurrentY = 0;
    std::string FontName = "Times New Roman";
    double FontSize = 10;
    bool FontBold = false;
    // Title of the print job (the preview window's title).
    std::string Titolo;

    double LarghezzaArea() const;
    double AltezzaArea() const;
    double TextWidth(const std::string& testo) const;
    double TextHeight() const;

    // Prints a text at the current position: on the line, the position
    // moves just after it; ending the line, it moves to X 0 one line of the
    // current font further down.
    void Print(const std::string& testo, bool fineRiga);
    // An empty line.
    void Print() { Print("", true); }
    // A line from (x1, y1) to (x2, y2); the position ends at its end.
    void Line(double x1, double y1, double x2, double y2);
    // A picture in its own size, its top-left corner at (x, y); reduced in
    // proportion when larger than the limits given (0: none).
    void PaintPicture(const std::string& figura, double x, double y, double limiteLarghezza = 0,
                      double limiteAltezza = 0);
    void NewPage();
    // Ends the document and sends it to the printing service.
    void EndDoc();
    // Abandons the document begun.
    void KillDoc();

    const Documento& Doc() const { return doc_; }

  private:
    Carattere Font() const;
    void SpazioPerRiga();
    Documento doc_;
};

}  // namespace Stampa
