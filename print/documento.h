#pragma once
// The document layer: what the program does to a word-processor document it
// fills from a template, as the moves of one insertion point.
//
// The report and the close-control data sheet are walks over the tables of
// their templates: type a text, set the character style of what follows,
// move one table cell forward or one line down, jump to the next or the
// first page, delete the table at the cursor, put a picture at the cursor,
// centre its paragraph, move into the header or the footer, protect the
// document, and tell how far the walk has come. Each walk is written against
// `Documento::Cursore`; `Documento::Registrato` records the operations (the
// tests read them back), `Documento::Docx` applies them to a .docx template
// (print/documento_docx.h).
//
// The moves, as the templates are laid out for them:
//  - a cell move goes to the next cell of the row, then to the first cell of
//    the next row; past the last cell of a table it appends a row like the
//    last one, emptied, and goes to its first cell; outside a table it goes
//    to the first cell of the next table;
//  - a line down goes, from inside a table and not on its last row, to the
//    same column of the next row; otherwise to the first cell of the next
//    table;
//  - the next page is the line after the next page break; the first page is
//    where the document starts (the first cell when it starts with a table);
//  - typing adds to the end of the cell or line the cursor is in; a text's
//    line feeds become line breaks and its tabs tabs, other control
//    characters are left out.
// A move the template cannot follow (no further table, page, header or
// footer) raises Documento::Errore.
#include <filesystem>
#include <functional>
#include <string>

#include "common/causa.h"

namespace Documento {

// A document that its template or a picture keeps from being made, said as
// every failure is (Causa::Fallimento), with the run-time error number 5941
// of the report's frame: the template (or the picture's file) and the cause,
// "il modello non ha la forma che il programma si aspetta" for a move the
// template cannot follow, "non è un documento di videoscrittura", "non è
// un'immagine PNG o JPEG" (strings of Messaggi); `tecnico` is what the layer
// found, kept as the detail.
class Errore : public Causa::Fallimento {
  public:
    Errore(int cosa, const std::filesystem::path& file, int parole, std::string tecnico);

  protected:
    using Causa::Fallimento::Fallimento;
};

// A picture as bytes of a PNG or JPEG file.
struct Immagine {
    std::string Nome;            // for the document's own listing ("QXA.png")
    std::string Dati;            // the file's bytes
    std::filesystem::path File;  // where it was read (a brand picture: its name), for a message
};

class Cursore {
  public:
    virtual ~Cursore() = default;
    virtual void Scrivi(const std::string& testo) = 0;  // type at the cursor
    virtual void Grassetto(bool attivo) = 0;            // style of what is typed next
    virtual void Corsivo(bool attivo) = 0;
    virtual void Sottolineato(bool attivo) = 0;
    virtual void Cella(int n = 1) = 0;       // n cells forward
    virtual void RigaSotto(int n = 1) = 0;   // n lines down
    virtual void PaginaSuccessiva() = 0;
    virtual void PrimaPagina() = 0;
    virtual void EliminaTabella() = 0;  // the table at the cursor; the cursor stays where it was
    virtual void Figura(const Immagine& immagine) = 0;  // inline, at the cursor
    virtual void Centra() = 0;                          // the paragraph at the cursor
    virtual void Intestazione() = 0;  // into the header (one for every page)
    virtual void PiePagina() = 0;     // into the footer (one for every page)
    // Allows comments only; with a password, only its salted hash is kept.
    virtual void Proteggi(const std::string& password) = 0;
    virtual void Progresso(int percento) = 0;  // 0 .. 100
};

// Bold, italic and underline together.
inline void Stile(Cursore& c, bool attivo) {
    c.Grassetto(attivo);
    c.Corsivo(attivo);
    c.Sottolineato(attivo);
}

}  // namespace Documento
