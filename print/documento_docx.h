#pragma once
// The document cursor on a .docx file (libzip + pugixml): opens a template,
// applies the operations of print/documento.h to its body, its header and
// its footer, and saves the result whole (written under a temporary name in
// the target's folder, then renamed).
//
// Tables are the top-level tables of a story; a row's cells are its w:tc in
// order. Typing adds runs to the last paragraph of the cell, or to the
// paragraph, at the cursor; a run takes the style of its paragraph's mark
// and the bold, italic and underline set since, when they were set. Pictures
// become inline drawings whose part goes into word/media with its
// relationship in the story's own relationships and its type in the content
// types; a picture wider than the cell (or the text width) is scaled down to
// fit. Going into the header or the footer makes one header and footer for
// every page (the first page's own, w:titlePg, is removed).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include "common/messaggi.h"
#include "print/documento.h"

namespace Documento {

// A template that cannot be read, or another file the document takes (a
// picture): "Non si può leggere il modello del documento" (`cosa`
// Messaggi::ModelloNonLetto) or "Non si può leggere il file"
// (Messaggi::FileNonLetto), the file, and the cause of a read: for a
// failure of the system `causa`, its words (the disk fails, the permission
// to access it is missing, the file is not there, memory ran out ...); "il
// file è danneggiato" (an empty `causa`) where the file is read but is no
// zip or a part of it is not whole. Sistema() is the system's error.
class NonLetto : public Errore {
  public:
    NonLetto(const std::filesystem::path& file, const std::error_code& causa,
             int cosa = Messaggi::ModelloNonLetto);
    // A file that is not there where the report needs it, with its
    // run-time error number 53 (File not found), which the report's frame
    // shows before the sentence.
    static NonLetto Mancante(const std::filesystem::path& file, int cosa = Messaggi::ModelloNonLetto);
};

// Whether the template `modello` is there as a file; NonLetto where the
// system cannot say (a folder on its path that cannot be read).
bool ModelloPresente(const std::filesystem::path& modello);

class Docx : public Cursore {
  public:
    // Reads a .docx file; raises NonLetto when it cannot be read (nor its
    // zip), Documento::Errore when it is not a word-processor document.
    explicit Docx(const std::filesystem::path& modello);
    ~Docx() override;

    void Scrivi(const std::string& testo) override;
    void Grassetto(bool attivo) override;
    void Corsivo(bool attivo) override;
    void Sottolineato(bool attivo) override;
    void Cella(int n) override;
    void RigaSotto(int n) override;
    void PaginaSuccessiva() override;
    void PrimaPagina() override;
    void EliminaTabella() override;
    void Figura(const Immagine& immagine) override;
    void Centra() override;
    void Intestazione() override;
    void PiePagina() override;
    void Proteggi(const std::string& password) override;
    void Progresso(int percento) override;

    // Told of every progress value.
    std::function<void(int)> AlProgresso;

    // Writes the document whole as `file`, or under the next free name when
    // that is taken (Posa::Documento: no file is replaced), and returns the
    // name taken. A failure raises Posa::NonScritto (the folder and the
    // system's cause), or for one of the zip library's own a
    // Causa::Fallimento with its number, "Il documento non si può scrivere
    // in" and the folder; nothing is left behind.
    std::filesystem::path Salva(const std::filesystem::path& file);

  private:
    struct Stato;
    std::unique_ptr<Stato> s_;
};

// The salted hash that w:documentProtection carries for a password
// (SHA-512 of the salt and the UTF-16LE password, then `giri` rounds of the
// hash and the round number): base64 of the hash.
std::string HashProtezione(const std::string& password, const std::string& sale, int giri);

}  // namespace Documento
