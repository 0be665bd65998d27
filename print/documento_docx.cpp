/*
 * Fills a .docx template in memory and writes the result as a new zip. The constructor reads every
 * part of the template, parses the content types, finds the main part through the package
 * relationships, and finds its settings part. The body, headers and footers are "stories": each is
 * parsed once, when first needed, and kept by part name. The cursor is the current story plus
 * either a top-level table with a row and column, or a paragraph, and each Cursore move changes
 * that state. Salva must come last: it writes the parsed stories, the relationships a picture
 * added and the settings back into the parts, builds a temporary zip and puts it in place.
 */
#include "print/documento_docx.h"

#include <openssl/evp.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <random>
#include <sstream>
#include <vector>

#include "common/avanzi.h"
#include "common/causa.h"
#include "common/posa.h"
#include "common/stringhe.h"
#include "common/testo_xml.h"
#include "print/archivio_zip.h"

namespace Documento {

namespace fs = std::filesystem;

namespace {

// Namespace bound to the r: prefix, which Figura declares on a story's root because its picture
// refers to a relationship id; the two relationship types are compared or written exactly as
// given.
const char* const NsR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const TipoImmagine = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
const char* const TipoSettings = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings";

// ---- zip ------------------------------------------------------------------

struct Parte {
    // Nome is the entry's path inside the zip ("word/document.xml"), Dati its bytes: XML text or a
    // picture's file.
    std::string Nome, Dati;
};

// Collects every entry that is not a folder, in zip order, moving each entry's text in rather than
// copying it; a failure is raised as NonLetto with the system's cause, or as damage when the cause
// was left cleared.
std::vector<Parte> LeggiZip(const fs::path& file) {
    std::vector<Parte> parti;
    std::error_code causa;
    if (!ArchivioZip::Leggi(
            file,
            [&parti](const std::string& nome, std::string& dati) {
                parti.push_back({nome, std::move(dati)});
            },
            causa))
        throw NonLetto(file, causa);
    return parti;
}

// A failure of the system while the zip is written is raised as every
// document raises one (Posa::NonScritto: the folder and the cause in
// words); any other is the zip library's own, said by its number under the
// same head, with the report's run-time error 75 (Path/File access error).
[[noreturn]] void FallisciZip(const fs::path& file, int codiceZip, int codiceSistema) {
    // Memory that libzip could not have is the system's ENOMEM.
    if (codiceZip == ZIP_ER_MEMORY) codiceZip = ZIP_ER_WRITE, codiceSistema = ENOMEM;
    // A libzip error is built from the two codes only to learn whether libzip counts the code as a
    // system error and to get its text. ZIP_ER_MEMORY, turned above into a write error with
    // ENOMEM, is of system type with a nonzero errno, so it is raised as Posa::NonScritto.
    zip_error_t ze;
    zip_error_init(&ze);
    zip_error_set(&ze, codiceZip, codiceSistema);
    // A system-type code with no errno, as ScriviZip passes when an entry cannot be added, falls
    // through to the library's own message.
    const bool sistema = zip_error_system_type(&ze) == ZIP_ET_SYS && codiceSistema != 0;
    const std::string testo = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    if (sistema)
        throw Posa::NonScritto(file.parent_path(), std::error_code(codiceSistema, std::generic_category()));
    Causa::Fallimento f(Messaggi::DocumentoNonScritto, file.parent_path(), Causa::Operazione::Scrittura,
                        Messaggi::RispostaDellaLibreria, std::to_string(codiceZip));
    f.ConNumero(75).ConDettaglio("cannot write " + file.string() + ": " + testo);
    throw f;
}

// ZIP_TRUNCATE replaces whatever the path held, and libzip writes nothing until zip_close. Sources
// made with freep 0 refer to the Dati buffers without owning them, so `parti` must stay alive and
// unchanged until the close.
void ScriviZip(const fs::path& file, const std::vector<Parte>& parti) {
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    // errno is passed as the system cause; FallisciZip uses it only when libzip's code is of
    // system type.
    if (!z) FallisciZip(file, err, errno);
    for (const auto& p : parti) {
        zip_source_t* src = zip_source_buffer(z, p.Dati.data(), p.Dati.size(), 0);
        // ZIP_FL_OVERWRITE makes a repeated name replace the earlier entry rather than fail the
        // add.
        if (!src || zip_file_add(z, p.Nome.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            // A null source is taken as memory libzip could not have. After a failed add the
            // source still belongs to the caller, so it is freed before the archive is discarded.
            const int codiceZip = src ? zip_error_code_zip(zip_get_error(z)) : ZIP_ER_MEMORY;
            if (src) zip_source_free(src);
            zip_discard(z);
            FallisciZip(file, codiceZip, 0);
        }
    }
    // zip_close is where the data is actually written; when it fails the archive stays open, and
    // zip_discard releases it before the failure is raised.
    if (zip_close(z) != 0) {
        const int codiceZip = zip_error_code_zip(zip_get_error(z));
        const int codiceSistema = zip_error_code_system(zip_get_error(z));
        zip_discard(z);
        FallisciZip(file, codiceZip, codiceSistema);
    }
}

// ---- XML helpers ----------------------------------------------------------

std::string Serializza(const pugi::xml_document& d) {
    // Prints only the element children of the document, raw with no indentation. The parsed
    // declaration and any top-level comments are dropped, and a UTF-8 standalone declaration is
    // written in their place.
    std::ostringstream o;
    for (auto n = d.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element) n.print(o, "", pugi::format_raw);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n" + o.str();
}

// Compares the qualified name exactly, prefix included, so "w:p" matches only when the part uses
// the w prefix.
bool E(pugi::xml_node n, const char* nome) {
    return std::strcmp(n.name(), nome) == 0;
}

// Only direct children of `n`, in document order, so the rows of a table nested in a cell are
// never counted among the outer table's rows.
std::vector<pugi::xml_node> Figli(pugi::xml_node n, const char* nome) {
    std::vector<pugi::xml_node> v;
    for (auto c = n.child(nome); c; c = c.next_sibling(nome)) v.push_back(c);
    return v;
}

// Folder of a part ("word/header1.xml" -> "word/") and a relationship target
// resolved against it.
std::string CartellaParte(const std::string& parte) {
    // The trailing slash is kept so that a target can be appended directly; a part at the package
    // root has folder "".
    auto p = parte.rfind('/');
    return p == std::string::npos ? "" : parte.substr(0, p + 1);
}
// Example: part "word/header1.xml" with target "../media/a.png" gives base "word/../media/a.png",
// whose pieces word, .., media, a.png leave "media/a.png". A target starting with '/' is
// package-absolute: "/word/media/a.png" gives "word/media/a.png". A ".." at the root is dropped.
std::string Risolvi(const std::string& parte, const std::string& target) {
    if (!target.empty() && target[0] == '/') return target.substr(1);
    std::string base = CartellaParte(parte) + target;
    // Normalise "a/../b".
    std::vector<std::string> pezzi;
    std::stringstream ss(base);
    std::string s;
    while (std::getline(ss, s, '/')) {
        if (s == "..") {
            if (!pezzi.empty()) pezzi.pop_back();
        } else if (!s.empty() && s != ".") {
            pezzi.push_back(s);
        }
    }
    std::string out;
    for (const auto& x : pezzi) out += (out.empty() ? "" : "/") + x;
    return out;
}
// "word/document.xml" gives "word/_rels/document.xml.rels"; a part at the root gives
// "_rels/<name>.rels".
std::string ParteRels(const std::string& parte) {
    auto p = parte.rfind('/');
    std::string cartella = p == std::string::npos ? "" : parte.substr(0, p + 1);
    std::string nome = p == std::string::npos ? parte : parte.substr(p + 1);
    return cartella + "_rels/" + nome + ".rels";
}

// Order of the run properties (the schema's sequence): the properties we set
// go into their place.
int Rango(const std::string& nome) {
    // The index in this list is the property's rank. Any name not listed ranks 100, after all
    // listed ones, and NuovoRun's stable sort keeps such names in their template order.
    static const char* ordine[] = {"w:rStyle", "w:rFonts", "w:b",       "w:bCs",     "w:i",       "w:iCs",
                                   "w:caps",   "w:smallCaps", "w:strike", "w:dstrike", "w:outline", "w:shadow",
                                   "w:emboss", "w:imprint", "w:noProof", "w:snapToGrid", "w:vanish", "w:webHidden",
                                   "w:color",  "w:spacing", "w:w",       "w:kern",    "w:position", "w:sz",
                                   "w:szCs",   "w:highlight", "w:u",     "w:effect",  "w:bdr",     "w:shd",
                                   "w:fitText", "w:vertAlign", "w:rtl",  "w:cs",      "w:em",      "w:lang",
                                   "w:eastAsianLayout", "w:specVanish", "w:oMath"};
    for (size_t i = 0; i < std::size(ordine); ++i)
        if (nome == ordine[i]) return static_cast<int>(i);
    return 100;
}

// The settings that come before w:documentProtection in the schema's sequence.
bool PrimaDellaProtezione(const std::string& nome) {
    // Proteggi puts w:documentProtection before the first element of the settings that is not in
    // this list.
    static const char* prima[] = {
        "w:writeProtection", "w:view", "w:zoom", "w:removePersonalInformation", "w:removeDateAndTime",
        "w:doNotDisplayPageBoundaries", "w:displayBackgroundShape", "w:printPostScriptOverText",
        "w:printFractionalCharacterWidth", "w:printFormsData", "w:embedTrueTypeFonts", "w:embedSystemFonts",
        "w:saveSubsetFonts", "w:saveFormsData", "w:mirrorMargins", "w:alignBordersAndEdges",
        "w:bordersDoNotSurroundHeader", "w:bordersDoNotSurroundFooter", "w:gutterAtTop", "w:hideSpellingErrors",
        "w:hideGrammaticalErrors", "w:activeWritingStyle", "w:proofState", "w:formsDesign", "w:attachedTemplate",
        "w:linkStyles", "w:stylePaneFormatFilter", "w:stylePaneSortMethod", "w:documentType", "w:mailMerge",
        "w:revisionView", "w:trackRevisions", "w:doNotTrackMoves", "w:doNotTrackFormatting"};
    for (const char* p : prima)
        if (nome == p) return true;
    return false;
}

// The text as XML can hold it (TestoXml::Valido); a carriage return, alone
// or before a line feed, is a line feed.
std::string Pulisci(const std::string& t) {
    // Example: "a\r\nb\rc" becomes "a\nb\nc" before TestoXml::Valido sees it, so Scrivi turns both
    // into one line break each.
    std::string o;
    o.reserve(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\r') {
            if (i + 1 < t.size() && t[i + 1] == '\n') continue;
            o += '\n';
        } else {
            o += t[i];
        }
    }
    return TestoXml::Valido(o);
}

// Pixel size of a PNG or JPEG file; false when it is neither.
bool Dimensioni(const std::string& d, int& w, int& h, std::string& estensione) {
    // PNG: after the signature, the IHDR chunk holds width and height as big-endian 32-bit values
    // at offsets 16 and 20, so more than 24 bytes are needed. A value with its top bit set becomes
    // negative in int and is refused by the final test.
    auto u = [&d](size_t i) { return static_cast<unsigned char>(d[i]); };
    if (d.size() > 24 && d.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) {
        w = (u(16) << 24) | (u(17) << 16) | (u(18) << 8) | u(19);
        h = (u(20) << 24) | (u(21) << 16) | (u(22) << 8) | u(23);
        estensione = "png";
        return w > 0 && h > 0;
    }
    // JPEG: after the start-of-image marker, each segment is FF, a marker byte, then a big-endian
    // length that counts itself but not the marker, so the next segment starts at i + 2 + len. The
    // start-of-frame markers (C0..CF but C4, C8, CC) hold height at i+5 and width at i+7. A
    // segment that does not start with FF, or no frame before the end, gives false.
    if (d.size() > 4 && u(0) == 0xFF && u(1) == 0xD8) {
        size_t i = 2;
        while (i + 9 < d.size()) {
            if (u(i) != 0xFF) return false;
            int m = u(i + 1);
            int len = (u(i + 2) << 8) | u(i + 3);
            if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
                h = (u(i + 5) << 8) | u(i + 6);
                w = (u(i + 7) << 8) | u(i + 8);
                estensione = "jpeg";
                return w > 0 && h > 0;
            }
            i += 2 + len;
        }
    }
    return false;
}

// Standard alphabet with '=' padding; the 16-byte salt gives 24 characters and a 64-byte SHA-512
// digest gives 88.
std::string Base64(const unsigned char* p, size_t n) {
    static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string o;
    for (size_t i = 0; i < n; i += 3) {
        uint32_t v = p[i] << 16;
        if (i + 1 < n) v |= p[i + 1] << 8;
        if (i + 2 < n) v |= p[i + 2];
        o += a[(v >> 18) & 63];
        o += a[(v >> 12) & 63];
        o += i + 1 < n ? a[(v >> 6) & 63] : '=';
        o += i + 2 < n ? a[v & 63] : '=';
    }
    return o;
}

// UTF-8 to UTF-16LE bytes.
std::string Utf16le(const std::string& s) {
    // The lead byte decides the length of a UTF-8 sequence, and each following byte adds its low
    // six bits; a sequence cut short at the end keeps the bits it has. From 0x10000 up a code
    // point becomes a surrogate pair: U+1F600 minus 0x10000 is 0xF600, giving 0xD800+0x3D = 0xD83D
    // and 0xDC00+0x200 = 0xDE00.
    std::string o;
    auto put = [&o](uint32_t u) {
        o += static_cast<char>(u & 0xFF);
        o += static_cast<char>((u >> 8) & 0xFF);
    };
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        uint32_t cp;
        int n;
        if (c < 0x80) { cp = c; n = 1; }
        else if ((c >> 5) == 6) { cp = c & 0x1F; n = 2; }
        else if ((c >> 4) == 14) { cp = c & 0x0F; n = 3; }
        else { cp = c & 0x07; n = 4; }
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        i += n;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            put(0xD800 + (cp >> 10));
            put(0xDC00 + (cp & 0x3FF));
        } else {
            put(cp);
        }
    }
    return o;
}

}  // namespace

// The first digest is of the salt's bytes followed by the password in UTF-16LE. Each of `giri`
// rounds then hashes the previous 64-byte digest followed by the round number as four
// little-endian bytes. The last digest is returned in base64. Proteggi writes it next to the salt
// and the round count.
std::string HashProtezione(const std::string& password, const std::string& sale, int giri) {
    std::vector<unsigned char> h(64);
    unsigned int n = 0;
    std::string primo = sale + Utf16le(password);
    EVP_Digest(primo.data(), primo.size(), h.data(), &n, EVP_sha512(), nullptr);
    for (int i = 0; i < giri; ++i) {
        unsigned char buf[68];
        std::memcpy(buf, h.data(), 64);
        uint32_t k = static_cast<uint32_t>(i);
        for (int b = 0; b < 4; ++b) buf[64 + b] = static_cast<unsigned char>((k >> (8 * b)) & 0xFF);
        EVP_Digest(buf, sizeof buf, h.data(), &n, EVP_sha512(), nullptr);
    }
    return Base64(h.data(), h.size());
}

// ---- the document ---------------------------------------------------------

struct Storia {
    // Radice is w:body in the main part and the root element itself (w:hdr, w:ftr) in the others.
    // Only a story whose RelsCambiate is set has its relationships part rewritten by Salva.
    std::string Parte;          // "word/document.xml"
    pugi::xml_document Xml;
    pugi::xml_node Radice;      // w:body, w:hdr or w:ftr
    pugi::xml_document Rels;    // the part's relationships
    bool RelsCambiate = false;
};

// Parti holds every part as read and receives the rewritten ones in Salva. Storie owns the parsed
// stories; Corpo and Qui point into them and stay valid because the map holds unique_ptr. When
// Tabella is null the cursor is Paragrafo; otherwise Riga and Colonna index the table's direct
// rows and that row's cells.
struct Docx::Stato {
    fs::path Modello;  // the template, for a failure's message
    std::vector<Parte> Parti;
    std::map<std::string, std::unique_ptr<Storia>> Storie;  // by part name
    pugi::xml_document Tipi;                                // [Content_Types].xml
    pugi::xml_document Impostazioni;                        // word/settings.xml
    std::string ParteImpostazioni;
    Storia* Corpo = nullptr;
    // The cursor.
    Storia* Qui = nullptr;
    pugi::xml_node Tabella;  // null: in a paragraph
    int Riga = 0, Colonna = 0;
    pugi::xml_node Paragrafo;
    // Character style set by the walk: -1 not set (the template's), 0 off, 1 on.
    int B = -1, I = -1, U = -1;
    // Counts the pictures placed; it seeds the media names and the drawing ids.
    int Figure = 0;

    // Linear search by exact name. The returned pointer is valid only until Parti grows: Metti's
    // push_back can reallocate the vector.
    std::string* Dati(const std::string& nome) {
        for (auto& p : Parti)
            if (p.Nome == nome) return &p.Dati;
        return nullptr;
    }
    void Metti(const std::string& nome, std::string dati) {
        if (auto* d = Dati(nome))
            *d = std::move(dati);
        else
            Parti.push_back({nome, std::move(dati)});
    }

    // A template the walk cannot follow (a part, a table, a page it lacks).
    [[noreturn]] void Fallisci(const std::string& tecnico) const {
        throw Errore(Messaggi::ModelloNonLetto, Modello, Messaggi::ModelloInatteso, tecnico);
    }

    // Each part is parsed once and cached. A missing part or one that is not XML fails through
    // Fallisci. parse_full also keeps comments and processing instructions. A part without a
    // relationships part gets an empty Relationships root so that NuovaRelazione can add to it;
    // that root is written only if something is added.
    Storia& CaricaStoria(const std::string& parte) {
        auto it = Storie.find(parte);
        if (it != Storie.end()) return *it->second;
        auto st = std::make_unique<Storia>();
        st->Parte = parte;
        std::string* d = Dati(parte);
        if (!d || !st->Xml.load_buffer(d->data(), d->size(), pugi::parse_full))
            Fallisci("the document has no readable part " + parte);
        auto radice = st->Xml.document_element();
        st->Radice = E(radice, "w:document") ? radice.child("w:body") : radice;
        if (!st->Radice) Fallisci("the part " + parte + " has no body");
        std::string rels = ParteRels(parte);
        if (std::string* r = Dati(rels)) {
            if (!st->Rels.load_buffer(r->data(), r->size())) Fallisci("cannot read " + rels);
        } else {
            auto root = st->Rels.append_child("Relationships");
            root.append_attribute("xmlns") = "http://schemas.openxmlformats.org/package/2006/relationships";
        }
        auto& ref = *st;
        Storie[parte] = std::move(st);
        return ref;
    }

    // The part a relationship of a story points to.
    std::string Bersaglio(Storia& s, const std::string& id) {
        for (auto r : s.Rels.document_element().children("Relationship"))
            if (id == r.attribute("Id").value()) return Risolvi(s.Parte, r.attribute("Target").value());
        return {};
    }

    // ---- the cursor's moves
    void Inizio(Storia& s) {
        Qui = &s;
        Tabella = {};
        Riga = Colonna = 0;
        Paragrafo = {};
        for (auto c : s.Radice.children()) {
            if (E(c, "w:tbl")) {
                Tabella = c;
                return;
            }
            if (E(c, "w:p")) {
                Paragrafo = c;
                return;
            }
        }
        Paragrafo = s.Radice.append_child("w:p");
    }
    // The top-level element the cursor is in.
    pugi::xml_node Elemento() const { return Tabella ? Tabella : Paragrafo; }
    // Looks only at the top-level siblings after the current element, so tables nested in cells
    // are never reached; `mossa` names the move in the failure's detail.
    void ProssimaTabella(const char* mossa) {
        for (auto n = Elemento().next_sibling(); n; n = n.next_sibling()) {
            if (E(n, "w:tbl")) {
                Tabella = n;
                Riga = Colonna = 0;
                Paragrafo = {};
                return;
            }
        }
        Fallisci(std::string("the template has no further table for a ") + mossa);
    }
    std::vector<pugi::xml_node> Righe() const { return Figli(Tabella, "w:tr"); }
    // Null when the row or the column lies beyond the table's cells.
    pugi::xml_node CellaQui() const {
        auto righe = Righe();
        if (Riga >= static_cast<int>(righe.size())) return {};
        auto celle = Figli(righe[Riga], "w:tc");
        if (Colonna >= static_cast<int>(celle.size())) return {};
        return celle[Colonna];
    }
    // The paragraph typing goes to.
    pugi::xml_node Destinazione() {
        // In a table, text goes to the last paragraph of the current cell, created if the cell has
        // none; outside a table, to the current paragraph.
        if (!Tabella) return Paragrafo;
        auto cella = CellaQui();
        if (!cella) Fallisci("the cursor is outside the table's cells");
        auto ultimo = pugi::xml_node();
        for (auto p : cella.children("w:p")) ultimo = p;
        if (!ultimo) ultimo = cella.append_child("w:p");
        return ultimo;
    }
    // Example, in a table of two rows with three cells each: from row 0, column 2 the move goes to
    // row 1, column 0; from row 1, column 2 it appends a row and goes to row 2, column 0. The cell
    // count is taken from the current row, so rows of different widths are each walked fully.
    void UnaCella() {
        if (!Tabella) {
            ProssimaTabella("cell move");
            return;
        }
        auto righe = Righe();
        if (Colonna + 1 < static_cast<int>(Figli(righe[Riga], "w:tc").size())) {
            ++Colonna;
            return;
        }
        Colonna = 0;
        if (Riga + 1 < static_cast<int>(righe.size())) {
            ++Riga;
            return;
        }
        // Past the last cell: a new row like the last one, emptied.
        auto nuova = Tabella.insert_copy_after(righe.back(), righe.back());
        // In each cell of the copied row only tcPr and the first paragraph are kept, and of that
        // paragraph only pPr. Widths, shading and paragraph style carry over, the text does not. A
        // cell that had no paragraph gets an empty one.
        for (auto tc : nuova.children("w:tc")) {
            auto paragrafi = Figli(tc, "w:p");
            for (auto n = tc.first_child(); n;) {
                auto dopo = n.next_sibling();
                if (!E(n, "w:tcPr") && !(E(n, "w:p") && n == paragrafi.front())) tc.remove_child(n);
                n = dopo;
            }
            if (paragrafi.empty()) {
                tc.append_child("w:p");
            } else {
                auto p = paragrafi.front();
                for (auto n = p.first_child(); n;) {
                    auto dopo = n.next_sibling();
                    if (!E(n, "w:pPr")) p.remove_child(n);
                    n = dopo;
                }
            }
        }
        // The new row is the last one, and Colonna is already 0.
        ++Riga;
    }
    // The column is clamped to the next row's last cell: column 4 going into a row of 3 cells
    // becomes column 2. From the last row, or from outside a table, the move goes to the first
    // cell of the next table.
    void UnaRiga() {
        if (Tabella) {
            auto righe = Righe();
            if (Riga + 1 < static_cast<int>(righe.size())) {
                ++Riga;
                int n = static_cast<int>(Figli(righe[Riga], "w:tc").size());
                Colonna = std::min(Colonna, std::max(0, n - 1));
                return;
            }
        }
        ProssimaTabella("line down");
    }

    // A new run at the end of the paragraph, styled.
    pugi::xml_node NuovoRun(pugi::xml_node p) {
        // The run properties start from the paragraph mark's (pPr/rPr), leaving out revision marks
        // and the properties the walk sets, then add the walk's flags. The props are copied into
        // `tmp` because a node needs a document to live in. Example: base rStyle, b, sz with B=1,
        // I=-1, U=0 sorts to rStyle, b=1, bCs=1, sz, u=none.
        auto r = p.append_child("w:r");
        auto base = p.child("w:pPr").child("w:rPr");
        std::vector<pugi::xml_node> props;
        pugi::xml_document tmp;
        for (auto c : base.children()) {
            std::string n = c.name();
            if (n == "w:ins" || n == "w:del" || n == "w:moveFrom" || n == "w:moveTo" || n == "w:rPrChange") continue;
            if ((B >= 0 && (n == "w:b" || n == "w:bCs")) || (I >= 0 && (n == "w:i" || n == "w:iCs")) ||
                (U >= 0 && n == "w:u"))
                continue;
            props.push_back(tmp.append_copy(c));
        }
        auto flag = [&](int v, const char* nome) {
            if (v < 0) return;
            auto c = tmp.append_child(nome);
            // Underline is switched with "single" and "none", the other flags with "1" and "0".
            c.append_attribute("w:val") = v ? (std::strcmp(nome, "w:u") == 0 ? "single" : "1") : (std::strcmp(nome, "w:u") == 0 ? "none" : "0");
            props.push_back(c);
        };
        flag(B, "w:b");
        flag(B, "w:bCs");
        flag(I, "w:i");
        flag(I, "w:iCs");
        flag(U, "w:u");
        // With nothing to set, the run carries no rPr and inherits all its style.
        if (props.empty()) return r;
        std::stable_sort(props.begin(), props.end(),
                         [](pugi::xml_node a, pugi::xml_node b) { return Rango(a.name()) < Rango(b.name()); });
        auto rpr = r.append_child("w:rPr");
        for (auto c : props) rpr.append_copy(c);
        return r;
    }

    // The width, in twips, a picture may take at the cursor.
    long LarghezzaUtile() {
        // In a table, the cell's width when it is given in twips ("dxa"), less 2 × 115, used only
        // when it is above 300: a tcW of 4000 gives 3770. Otherwise the page width less the left
        // and right margins, from the body's last section properties, with defaults for missing
        // values; 9638 when that comes to 300 or less.
        if (Tabella) {
            auto w = CellaQui().child("w:tcPr").child("w:tcW");
            if (w && std::string(w.attribute("w:type").value()) == "dxa") {
                long tw = w.attribute("w:w").as_int() - 2 * 115;
                if (tw > 300) return tw;
            }
        }
        auto sect = Corpo->Radice.child("w:sectPr");
        long larg = sect.child("w:pgSz").attribute("w:w").as_int(11906);
        auto mar = sect.child("w:pgMar");
        long tw = larg - mar.attribute("w:left").as_int(1134) - mar.attribute("w:right").as_int(1134);
        return tw > 300 ? tw : 9638;
    }

    // A Default entry is added, at the front, only when none has exactly this extension; the
    // comparison is case-sensitive.
    void TipoContenuto(const std::string& estensione, const std::string& tipo) {
        auto radice = Tipi.document_element();
        for (auto d : radice.children("Default"))
            if (estensione == d.attribute("Extension").value()) return;
        auto d = radice.prepend_child("Default");
        d.append_attribute("Extension") = estensione.c_str();
        d.append_attribute("ContentType") = tipo.c_str();
    }

    // Takes the first free id of the series "rIdVx1", "rIdVx2", ..., so the template's own ids are
    // never reused, and marks the relationships for Salva.
    std::string NuovaRelazione(Storia& s, const char* tipo, const std::string& target) {
        auto radice = s.Rels.document_element();
        int n = 1;
        std::string id;
        auto usato = [&radice](const std::string& x) {
            for (auto r : radice.children("Relationship"))
                if (x == r.attribute("Id").value()) return true;
            return false;
        };
        do id = "rIdVx" + std::to_string(n++);
        while (usato(id));
        auto r = radice.append_child("Relationship");
        r.append_attribute("Id") = id.c_str();
        r.append_attribute("Type") = tipo;
        r.append_attribute("Target") = target.c_str();
        s.RelsCambiate = true;
        return id;
    }

    // The prefix is declared on the story's root only when that attribute is absent; an existing
    // declaration is left as it is.
    void Dichiara(pugi::xml_node radice, const char* prefisso, const char* ns) {
        if (!radice.attribute(prefisso)) radice.append_attribute(prefisso) = ns;
    }

    // Removes w:titlePg from every section in the main part, so the first page also shows the
    // default header and footer; that keeps the header and footer the walk fills on every page.
    void SezioneUnica() {
        for (auto s : Corpo->Xml.select_nodes("//w:sectPr")) {
            auto n = s.node();
            while (auto t = n.child("w:titlePg")) n.remove_child(t);
        }
    }
    // Uses the first header or footer reference of the body's final section that is untyped or
    // "default". A reference whose id has no relationship stops the search and fails, as does a
    // section with no such reference.
    void InStoria(const char* tipoRiferimento, const char* nome) {
        SezioneUnica();
        auto sect = Corpo->Radice.child("w:sectPr");
        for (auto ref : sect.children(tipoRiferimento)) {
            std::string tipo = ref.attribute("w:type").value();
            if (!tipo.empty() && tipo != "default") continue;
            std::string parte = Bersaglio(*Corpo, ref.attribute("r:id").value());
            if (parte.empty()) break;
            Inizio(CaricaStoria(parte));
            return;
        }
        Fallisci(std::string("the template has no ") + nome);
    }
};

// Every template failure is a read failure numbered 5941, with what the layer found as its detail.
Errore::Errore(int cosa, const fs::path& file, int parole, std::string tecnico)
    : Causa::Fallimento(cosa, file, Causa::Operazione::Lettura, parole) {
    ConNumero(5941).ConDettaglio(std::move(tecnico));
}

// A cleared cause means the file was read but is no zip or an entry was not whole, said as damage;
// otherwise the system's error is said.
NonLetto::NonLetto(const fs::path& file, const std::error_code& causa, int cosa)
    : Errore(causa ? Errore(cosa, file, Causa::Operazione::Lettura, causa)
                   : Errore(cosa, file, Causa::Operazione::Lettura, Messaggi::Danneggiato)) {}

// The same failure with ENOENT as its cause and the number 53.
NonLetto NonLetto::Mancante(const fs::path& file, int cosa) {
    NonLetto mancante(file, std::make_error_code(std::errc::no_such_file_or_directory), cosa);
    mancante.ConNumero(53);
    return mancante;
}

// True only for a regular file. A file that is not there gives false without raising; any other
// status error raises. A folder or another file type gives false.
bool ModelloPresente(const fs::path& modello) {
    std::error_code ec;
    const fs::file_type tipo = fs::status(modello, ec).type();
    if (ec && tipo != fs::file_type::not_found) throw NonLetto(modello, ec);
    return tipo == fs::file_type::regular;
}

// The order matters. First the existence check, then every entry read into memory, then
// [Content_Types].xml, which must be present and XML. The main part comes from the package
// relationships (the last officeDocument one wins; "word/document.xml" otherwise), then the
// settings part, then the cursor's start. A settings part that does not parse leaves Impostazioni
// empty, and Proteggi then fails.
Docx::Docx(const fs::path& modello) : s_(std::make_unique<Stato>()) {
    auto& s = *s_;
    s.Modello = modello;
    std::error_code ec;
    if (!fs::exists(modello, ec))
        throw NonLetto(modello, ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory));
    s.Parti = LeggiZip(modello);
    std::string* tipi = s.Dati("[Content_Types].xml");
    if (!tipi || !s.Tipi.load_buffer(tipi->data(), tipi->size()))
        throw Errore(Messaggi::ModelloNonLetto, modello, Messaggi::NonUnDocumento,
                     modello.string() + " is not a word-processor document");
    // The main part, from the package's relationships.
    std::string principale = "word/document.xml";
    if (std::string* r = s.Dati("_rels/.rels")) {
        pugi::xml_document rels;
        if (rels.load_buffer(r->data(), r->size()))
            for (auto x : rels.document_element().children("Relationship"))
                if (std::string(x.attribute("Type").value()).ends_with("/officeDocument"))
                    principale = Risolvi("", x.attribute("Target").value());
    }
    s.Corpo = &s.CaricaStoria(principale);
    for (auto r : s.Corpo->Rels.document_element().children("Relationship"))
        if (std::string(r.attribute("Type").value()) == TipoSettings)
            s.ParteImpostazioni = Risolvi(principale, r.attribute("Target").value());
    if (!s.ParteImpostazioni.empty())
        if (std::string* d = s.Dati(s.ParteImpostazioni)) s.Impostazioni.load_buffer(d->data(), d->size());
    s.Inizio(*s.Corpo);
}

Docx::~Docx() = default;

// Empty cleaned text adds no run. Example: "a\tb\nc" becomes one run with text "a", a tab, text
// "b", a break and text "c". xml:space="preserve" keeps leading and trailing spaces.
void Docx::Scrivi(const std::string& testo) {
    auto p = s_->Destinazione();
    std::string t = Pulisci(testo);
    if (t.empty()) return;
    auto r = s_->NuovoRun(p);
    std::string pezzo;
    auto chiudi = [&]() {
        if (pezzo.empty()) return;
        auto x = r.append_child("w:t");
        x.append_attribute("xml:space") = "preserve";
        x.text().set(pezzo.c_str());
        pezzo.clear();
    };
    for (char c : t) {
        if (c == '\n') {
            chiudi();
            r.append_child("w:br");
        } else if (c == '\t') {
            chiudi();
            r.append_child("w:tab");
        } else {
            pezzo += c;
        }
    }
    chiudi();
}

// The flag becomes 0 or 1 and so replaces -1: from then on the template's own bold no longer
// reaches the runs typed.
void Docx::Grassetto(bool a) { s_->B = a; }
void Docx::Corsivo(bool a) { s_->I = a; }
void Docx::Sottolineato(bool a) { s_->U = a; }

// A count of zero or less does nothing. Each step may raise, leaving the cursor where the last
// step that succeeded put it.
void Docx::Cella(int n) {
    for (int i = 0; i < n; ++i) s_->UnaCella();
}

void Docx::RigaSotto(int n) {
    for (int i = 0; i < n; ++i) s_->UnaRiga();
}

// Scans the top-level siblings after the cursor's element. A paragraph with pageBreakBefore is
// itself the new page. A paragraph that ends a section, or holds a page-type break, is a break,
// and the cursor goes to the first paragraph or table after it. Only the first break found counts:
// when nothing follows it, the move fails.
void Docx::PaginaSuccessiva() {
    auto& s = *s_;
    auto interruzione = [](pugi::xml_node p) {
        if (!E(p, "w:p")) return false;
        if (p.child("w:pPr").child("w:sectPr")) return true;
        for (auto r : p.children("w:r"))
            for (auto b : r.children("w:br"))
                if (std::string(b.attribute("w:type").value()) == "page") return true;
        return false;
    };
    for (auto n = s.Elemento().next_sibling(); n; n = n.next_sibling()) {
        if (E(n, "w:p") && n.child("w:pPr").child("w:pageBreakBefore")) {
            s.Tabella = {};
            s.Paragrafo = n;
            return;
        }
        if (!interruzione(n)) continue;
        for (auto d = n.next_sibling(); d; d = d.next_sibling()) {
            if (E(d, "w:p")) {
                s.Tabella = {};
                s.Paragrafo = d;
                return;
            }
            if (E(d, "w:tbl")) {
                s.Tabella = d;
                s.Riga = s.Colonna = 0;
                s.Paragrafo = {};
                return;
            }
        }
        break;
    }
    s.Fallisci("the template has no further page");
}

// Always the start of the body, even from a header or footer.
void Docx::PrimaPagina() { s_->Inizio(*s_->Corpo); }

// The cursor moves to the next paragraph or table after the table, passing over other elements.
// When there is none, an empty paragraph is inserted where the table was, so the cursor always has
// a place.
void Docx::EliminaTabella() {
    auto& s = *s_;
    if (!s.Tabella) s.Fallisci("the cursor is not in a table to delete");
    auto t = s.Tabella;
    auto dopo = t.next_sibling();
    while (dopo && !E(dopo, "w:p") && !E(dopo, "w:tbl")) dopo = dopo.next_sibling();
    if (!dopo || E(dopo, "w:sectPr")) dopo = s.Qui->Radice.insert_child_after("w:p", t);
    s.Qui->Radice.remove_child(t);
    s.Tabella = {};
    s.Paragrafo = {};
    if (E(dopo, "w:tbl")) {
        s.Tabella = dopo;
        s.Riga = s.Colonna = 0;
    } else {
        s.Paragrafo = dopo;
    }
}

// Sizes are in EMU: 9525 for each pixel at 96 dpi and 635 for each twip. Example: 800 × 600 pixels
// gives 7,620,000 × 5,715,000 EMU. With 9638 usable twips the limit is 6,119,130 EMU, so the
// height is scaled to 5,715,000 × 6,119,130 / 7,620,000 = 4,589,347 (truncated).
void Docx::Figura(const Immagine& img) {
    auto& s = *s_;
    int w = 0, h = 0;
    std::string ext;
    if (!Dimensioni(img.Dati, w, h, ext))
        throw Errore(Messaggi::FileNonLetto, img.File.empty() ? fs::path(img.Nome) : img.File,
                     Messaggi::NonUnImmagine, "the picture " + img.Nome + " is neither PNG nor JPEG");
    long cx = static_cast<long>(w) * 9525, cy = static_cast<long>(h) * 9525;
    long massimo = s.LarghezzaUtile() * 635;
    if (cx > massimo) {
        cy = static_cast<long>(static_cast<double>(cy) * massimo / cx);
        cx = massimo;
    }
    // The media number starts at the picture count and skips any name already in the package, so a
    // template's own media are never overwritten.
    ++s.Figure;
    std::string media;
    int n = s.Figure;
    do media = "word/media/vantix" + std::to_string(n++) + "." + ext;
    while (s.Dati(media));
    s.Metti(media, img.Dati);
    s.TipoContenuto(ext, ext == "png" ? "image/png" : "image/jpeg");
    // The target is relative to the story's folder when the media lie under it: "media/<name>"
    // from word/document.xml. Otherwise it is package-absolute with a leading '/', which Risolvi
    // reads back.
    Storia& st = *s.Qui;
    std::string target = media.substr(CartellaParte(st.Parte).size());
    if (media.rfind(CartellaParte(st.Parte), 0) != 0) target = "/" + media;
    std::string id = s.NuovaRelazione(st, TipoImmagine, target);

    // The drawing's prefixes are declared on the story's root so that the part stays well-formed
    // XML with namespaces.
    auto radice = st.Xml.document_element();
    s.Dichiara(radice, "xmlns:r", NsR);
    s.Dichiara(radice, "xmlns:wp", "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing");
    s.Dichiara(radice, "xmlns:a", "http://schemas.openxmlformats.org/drawingml/2006/main");
    s.Dichiara(radice, "xmlns:pic", "http://schemas.openxmlformats.org/drawingml/2006/picture");

    // The picture goes inline, in a new styled run at the end of where typing goes. Its docPr id
    // is 1000 plus the count, its aspect is locked, and the same extent is written in wp:extent
    // and a:ext.
    auto r = s.NuovoRun(s.Destinazione());
    auto inl = r.append_child("w:drawing").append_child("wp:inline");
    for (const char* a : {"distT", "distB", "distL", "distR"}) inl.append_attribute(a) = 0;
    auto ext1 = inl.append_child("wp:extent");
    ext1.append_attribute("cx") = cx;
    ext1.append_attribute("cy") = cy;
    auto doc = inl.append_child("wp:docPr");
    doc.append_attribute("id") = 1000 + s.Figure;
    doc.append_attribute("name") = ("Picture " + std::to_string(s.Figure)).c_str();
    inl.append_child("wp:cNvGraphicFramePr").append_child("a:graphicFrameLocks").append_attribute("noChangeAspect") =
        1;
    auto gd = inl.append_child("a:graphic").append_child("a:graphicData");
    gd.append_attribute("uri") = "http://schemas.openxmlformats.org/drawingml/2006/picture";
    auto pic = gd.append_child("pic:pic");
    auto nv = pic.append_child("pic:nvPicPr");
    auto cnv = nv.append_child("pic:cNvPr");
    cnv.append_attribute("id") = 0;
    cnv.append_attribute("name") = Pulisci(img.Nome).c_str();
    nv.append_child("pic:cNvPicPr");
    auto fill = pic.append_child("pic:blipFill");
    fill.append_child("a:blip").append_attribute("r:embed") = id.c_str();
    fill.append_child("a:stretch").append_child("a:fillRect");
    auto sp = pic.append_child("pic:spPr");
    auto xf = sp.append_child("a:xfrm");
    auto off = xf.append_child("a:off");
    off.append_attribute("x") = 0;
    off.append_attribute("y") = 0;
    auto ext2 = xf.append_child("a:ext");
    ext2.append_attribute("cx") = cx;
    ext2.append_attribute("cy") = cy;
    auto geom = sp.append_child("a:prstGeom");
    geom.append_attribute("prst") = "rect";
    geom.append_child("a:avLst");
}

// A new pPr goes first in the paragraph. A new jc goes before the first element present that comes
// after it in the schema's order, otherwise at the end; an existing jc just has its value
// replaced.
void Docx::Centra() {
    auto p = s_->Destinazione();
    auto ppr = p.child("w:pPr");
    if (!ppr) ppr = p.prepend_child("w:pPr");
    auto jc = ppr.child("w:jc");
    if (!jc) {
        pugi::xml_node dopo;
        for (const char* n : {"w:textDirection", "w:textAlignment", "w:textboxTightWrap", "w:outlineLvl", "w:divId",
                              "w:cnfStyle", "w:rPr", "w:sectPr", "w:pPrChange"})
            if (!dopo) dopo = ppr.child(n);
        jc = dopo ? ppr.insert_child_before("w:jc", dopo) : ppr.append_child("w:jc");
    }
    if (jc.attribute("w:val"))
        jc.attribute("w:val") = "center";
    else
        jc.append_attribute("w:val") = "center";
}

void Docx::Intestazione() { s_->InStoria("w:headerReference", "header"); }
void Docx::PiePagina() { s_->InStoria("w:footerReference", "footer"); }

// Any earlier protection is removed, so repeated calls leave one element. With a password, each
// call draws a new 16-byte salt and runs 100000 rounds; an empty password gives protection with no
// hash.
void Docx::Proteggi(const std::string& password) {
    auto& s = *s_;
    auto radice = s.Impostazioni.document_element();
    if (!radice) s.Fallisci("the template has no settings part to protect");
    while (auto p = radice.child("w:documentProtection")) radice.remove_child(p);
    pugi::xml_node dopo;
    for (auto c : radice.children())
        if (c.type() == pugi::node_element && !PrimaDellaProtezione(c.name())) {
            dopo = c;
            break;
        }
    auto p = dopo ? radice.insert_child_before("w:documentProtection", dopo)
                  : radice.append_child("w:documentProtection");
    p.append_attribute("w:edit") = "comments";
    p.append_attribute("w:enforcement") = "1";
    if (!password.empty()) {
        std::random_device rd;
        std::string sale(16, '\0');
        for (auto& c : sale) c = static_cast<char>(rd() & 0xFF);
        const int giri = 100000;
        p.append_attribute("w:algorithmName") = "SHA-512";
        p.append_attribute("w:hashValue") = HashProtezione(password, sale, giri).c_str();
        p.append_attribute("w:saltValue") =
            Base64(reinterpret_cast<const unsigned char*>(sale.data()), sale.size()).c_str();
        p.append_attribute("w:spinCount") = giri;
    }
}

// Passed on only when a handler is set; otherwise ignored.
void Docx::Progresso(int percento) {
    if (AlProgresso) AlProgresso(percento);
}

// [Content_Types].xml is written first. Every story loaded is serialised again, changed or not;
// relationships only when a picture added one; settings when they were loaded. The other parts
// follow in their read order. The zip goes to a temporary path and is put in place by
// Posa::Documento; on any failure the temporary file is removed and the error raised again.
fs::path Docx::Salva(const fs::path& file) {
    auto& s = *s_;
    std::vector<Parte> parti;
    parti.push_back({"[Content_Types].xml", Serializza(s.Tipi)});
    for (auto& [nome, st] : s.Storie) {
        s.Metti(nome, Serializza(st->Xml));
        if (st->RelsCambiate) s.Metti(ParteRels(nome), Serializza(st->Rels));
    }
    if (s.Impostazioni.document_element()) s.Metti(s.ParteImpostazioni, Serializza(s.Impostazioni));
    for (const auto& p : s.Parti)
        if (p.Nome != "[Content_Types].xml") parti.push_back(p);
    const fs::path tmp = Posa::Provvisorio(file);
    try {
        ScriviZip(tmp, parti);
        return Posa::Documento(tmp, file);
    } catch (...) {
        std::error_code ec;
        fs::remove(tmp, ec);
        throw;
    }
}

}  // namespace Documento
