// The report layouts, their data environment and the banded page layout.
#include "print/report_designer.h"

#include <cctype>
#include <memory>

#include "common/DatiAzienda.h"
#include "common/codici.h"
#include "common/runtime.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "data/db.h"

namespace ReportDesigner {

namespace {

// Error numbers for a closed connection and a missing collection item.
constexpr int ErrConnessioneChiusa = 3709;
// Raised by SezioneReport's lookups for a control that a section lacks, and by Progetto and
// CicloDi for a layout name that neither knows.
constexpr int ErrElementoMancante = 3265;
constexpr int ErrControlloMancante = 730;

// Holds the single data environment: DataEnvironment1 creates it on first use and
// AzzeraDataEnvironment1 drops it, so the next call builds a fresh one whose commands start
// closed.
std::unique_ptr<AmbienteDati>& Istanza() {
    static std::unique_ptr<AmbienteDati> de;
    return de;
}

// Compares byte by byte, ignoring ASCII case, as every name lookup in this file does:
// "command1_raggruppam" matches "Command1_Raggruppam", while strings of different length never
// match.
bool StessoNome(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Upper-cases each byte through std::toupper, used to build the ":/" resource names of the brand
// pictures in Marchio.
std::string Maiuscolo(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// --- data environment ---------------------------------------------------------

void Connessione::Open() {
    // The print database of the program folder, never a bare name resolved
    // against the current folder.
    ConnectionString = "Data Source=" + Connessioni::PercorsoStampa() + ";Mode=Read";
    // Opens and at once closes the print database only to prove that it opens; if that throws,
    // Aperta is never set and the connection stays closed. The rows themselves are read later by
    // LeggiGruppi through a connection of its own.
    auto db = Connessioni::ApriStampa();
    db.Close();
    Aperta = true;
}

// Only clears the flag: no database handle is kept between calls.
void Connessione::Close() {
    Aperta = false;
}

// Reads every output row joined to its group name and gathers the rows into groups. The ORDER BY
// (group number, then index, then insertion order) fixes both the order of the groups and the
// order of the rows inside each group.
std::vector<GruppoReport> LeggiGruppi() {
    auto db = Connessioni::ApriStampa();
    // The layouts only read: the connection refuses any write.
    db.Execute("PRAGMA query_only = 1");
    auto rs = db.OpenRecordset(
        "SELECT T_OUTPUT.Descrizione AS Descrizione, T_OUTPUT.UnitaMis AS UnitaMis, "
        "T_OUTPUT.ValoreMin AS ValoreMin, T_OUTPUT.ValoreMax AS ValoreMax, T_OUTPUT.Indice AS Indice, "
        "T_OUTPUT.Gruppo AS Gruppo, T_OUTPUT.Descrizione1 AS Descrizione1, T_OUTPUT.UnitaMis1 AS UnitaMis1, "
        "T_OUTPUT_GRUPPI.NomeGruppo AS NomeGruppo "
        "FROM T_OUTPUT INNER JOIN T_OUTPUT_GRUPPI ON T_OUTPUT.Gruppo = T_OUTPUT_GRUPPI.Indice "
        "ORDER BY T_OUTPUT.Gruppo, T_OUTPUT.Indice, T_OUTPUT.rowid");
    std::vector<GruppoReport> gruppi;
    for (; !rs.Fine(); rs.MoveNext()) {
        long long numero = rs.Field("Gruppo").AsLong();
        std::string nome = rs.Field("NomeGruppo").AsText();
        GruppoReport* g = nullptr;
        // A group is matched on its number and its name together, so one number under two names
        // gives two groups; each row scans all the groups found so far.
        for (auto& x : gruppi)
            if (x.Gruppo == numero && x.NomeGruppo == nome) g = &x;
        if (!g) {
            gruppi.push_back({numero, nome, {}});
            // The pointer is taken after push_back and is used only within this iteration, before
            // the next push_back can move the vector's storage.
            g = &gruppi.back();
        }
        RigaReport r;
        r.Descrizione = rs.Field("Descrizione").AsText();
        r.UnitaMis = rs.Field("UnitaMis").AsText();
        // The limits stay as text, so they print exactly as stored, without number formatting.
        r.ValoreMin = rs.Field("ValoreMin").AsText();
        r.ValoreMax = rs.Field("ValoreMax").AsText();
        r.Descrizione1 = rs.Field("Descrizione1").AsText();
        r.UnitaMis1 = rs.Field("UnitaMis1").AsText();
        // A null Indice becomes 0; the text columns are read with AsText whether or not they are
        // null.
        r.Indice = rs.Field("Indice").IsNull() ? 0 : rs.Field("Indice").AsLong();
        g->Righe.push_back(std::move(r));
    }
    return gruppi;
}

void Comando::Execute() {
    // Without a connection it raises the closed-connection error. A closed connection is opened
    // first, then the groups are read again in full, replacing any from an earlier run.
    if (!ActiveConnection)
        throw Rt::Error(ErrConnessioneChiusa, "The connection cannot be used to perform this operation");
    if (!ActiveConnection->Aperta) ActiveConnection->Open();
    Gruppi = LeggiGruppi();
    Aperto = true;
}

// Dropping the groups frees the rows. Mostra reads them again only while Aperto is false.
void Comando::Close() {
    Gruppi.clear();
    Aperto = false;
}

// Only the names and child names are set: both commands start closed with no connection, so
// ActiveConnection must be set before Execute.
AmbienteDati::AmbienteDati() {
    Command1_Raggruppam.Nome = "Command1_Raggruppam";
    Command1_Raggruppam.Figlio = "Command1";
    QuarnetiEcho_Raggruppam.Nome = "QuarnetiEcho_Raggruppam";
    QuarnetiEcho_Raggruppam.Figlio = "QuarnetiEcho";
}

// Looks a command up by name, ignoring case; any other name raises the missing-item error carrying
// that name.
Comando& AmbienteDati::Commands(const std::string& nome) {
    if (StessoNome(nome, Command1_Raggruppam.Nome)) return Command1_Raggruppam;
    if (StessoNome(nome, QuarnetiEcho_Raggruppam.Nome)) return QuarnetiEcho_Raggruppam;
    throw Rt::Error(ErrElementoMancante, "Item cannot be found in the collection: " + nome);
}

// Creates the environment on first call; later calls return the same object until
// AzzeraDataEnvironment1.
AmbienteDati& DataEnvironment1() {
    auto& de = Istanza();
    if (!de) de = std::make_unique<AmbienteDati>();
    return *de;
}

// Destroys the environment with its commands and groups; references obtained from DataEnvironment1
// before this call must not be used after it.
void AzzeraDataEnvironment1() {
    Istanza().reset();
}

// --- layouts ------------------------------------------------------------------

ControlloReport& SezioneReport::operator()(const std::string& nome) {
    // Returns the first control whose name matches, ignoring case. The reference holds only while
    // Controls is not resized.
    for (auto& c : Controls)
        if (StessoNome(c.Nome, nome)) return c;
    throw Rt::Error(ErrControlloMancante, "Control not found: " + nome);
}

// Positions count from 1: operator()(1) is Controls[0]. Zero, a negative value or a value past the
// size raises the missing-control error.
ControlloReport& SezioneReport::operator()(int indice) {
    if (indice < 1 || indice > static_cast<int>(Controls.size()))
        throw Rt::Error(ErrControlloMancante, "Control not found: " + std::to_string(indice));
    return Controls[static_cast<size_t>(indice - 1)];
}

namespace {

using T = TipoControlloReport;
using Ui::Allineamento;

// Styles of a text: bold, italic, centred, hidden at design.
enum Stile { N = 0, G = 1, I = 2, C = 4, Nascosto = 8 };

// Colours are 0xBBGGRR values, as the comments beside them show. -1 elsewhere in this file means
// "no fill".
constexpr long Grigio = 0xE0E0E0;       // 224, 224, 224
constexpr long Blu = 0xFF0000;          // 0, 0, 255
constexpr long Ciano = 0xFFFF80;        // 128, 255, 255
constexpr long VerdeChiaro = 0xC0FFC0;  // 192, 255, 192

// Sets only the name, the type and the position and size in twips; every other field keeps
// ControlloReport's own defaults.
ControlloReport Base(const char* nome, T tipo, int l, int t, int w, int h) {
    ControlloReport c;
    c.Nome = nome;
    c.Tipo = tipo;
    c.Left = l;
    c.Top = t;
    c.Width = w;
    c.Height = h;
    return c;
}

ControlloReport Linea(const char* nome, int l, int t, int w, int h) {
    return Base(nome, T::Linea, l, t, w, h);
}

// The fill, -1 by default, is copied unchanged into the printed rectangle's Riempimento.
ControlloReport Rettangolo(const char* nome, int l, int t, int w, int h, long riempimento = -1) {
    auto c = Base(nome, T::Rettangolo, l, t, w, h);
    c.Sfondo = riempimento;
    return c;
}

// A picture with an empty name is skipped when the page is laid out, so an unset header picture
// prints nothing.
ControlloReport Figura(const char* nome, int l, int t, int w, int h, std::string figura = {}) {
    auto c = Base(nome, T::Immagine, l, t, w, h);
    c.Picture = std::move(figura);
    return c;
}

// Decodes the Stile bits: G | I | C (7) gives bold, italic and centred text; adding Nascosto (8)
// hides the control until the layout's code sets Visible.
ControlloReport Testo(const char* nome, T tipo, int l, int t, int w, int h, double punti, int stile) {
    auto c = Base(nome, tipo, l, t, w, h);
    c.Punti = punti;
    c.Grassetto = stile & G;
    c.Corsivo = stile & I;
    c.Allinea = (stile & C) ? Allineamento::Centro : Allineamento::Sinistra;
    c.Visible = !(stile & Nascosto);
    return c;
}

// With sfondo -1, no background rectangle is drawn behind the text; any other value is drawn first
// as a borderless fill.
ControlloReport Etichetta(const char* nome, int l, int t, int w, int h, double punti, int stile,
                          std::string testo = {}, long sfondo = -1) {
    auto c = Testo(nome, T::Etichetta, l, t, w, h, punti, stile);
    c.Caption = std::move(testo);
    c.Sfondo = sfondo;
    return c;
}

// The text comes from the named column at layout time (ValoreCampo), not from Caption.
ControlloReport Campo(const char* nome, int l, int t, int w, int h, double punti, int stile,
                      const char* colonna) {
    auto c = Testo(nome, T::Campo, l, t, w, h, punti, stile);
    c.Campo = colonna;
    return c;
}

// An address line: a label set in its own font and drawn in blue.
ControlloReport Indirizzo(const char* nome, int l, int t, int w, int h, double punti, int stile,
                          std::string testo) {
    auto c = Etichetta(nome, l, t, w, h, punti, stile, std::move(testo));
    c.Font = "Times New Roman";
    c.Colore = Blu;
    return c;
}

// Names and sizes the seven bands in a fixed order. The page code relies on Sections(1) to (7)
// following that same order: report header, page header, group header, detail, group footer, page
// footer, report footer.
void Sezioni(Layout& r, std::array<int, 7> altezze) {
    const char* nomi[] = {"IntestazioneReport",
                          "IntestazionePagina",
                          "Command1_Raggruppam_Intestazione",
                          "Command1_Dettaglio",
                          "Command1_Raggruppam_Pi\u00e8DiPagina",
                          "Pi\u00e8DiPaginaPagina",
                          "Pi\u00e8DiPaginaReport"};
    for (int i = 0; i < 7; ++i) {
        r.Sezioni[static_cast<size_t>(i)].Nome = nomi[i];
        r.Sezioni[static_cast<size_t>(i)].Height = altezze[static_cast<size_t>(i)];
    }
}

// The page footer with the notes, the certification mark and the maker's
// address and web lines, as the echo layout has it; `sinistra` and
// `larghezza` place the notes and their rule.
std::vector<ControlloReport> PiedeConNote(const DatiMarchio& m, int sinistraNote, int sinistra,
                                          int larghezza) {
    // Label12 and Label13 (the caption and text of the notes) start hidden; IntestazioneEcho shows
    // them only when notes were typed. Line3 at 1134 rules off the notes above the brand picture
    // and address lines.
    return {
        Etichetta("Label12", sinistraNote, 0, 1020, 315, 8.25, G | Nascosto),
        Etichetta("Label13", sinistra, 340, larghezza + 1, 795, 8.25, G | Nascosto),
        Linea("Line3", sinistra, 1134, larghezza, 0),
        Linea("Line7", 4, 1140, 10440, 0),
        Figura("Image3", 0, 1248, 1245, 900, m.Marchio),
        Indirizzo("Label1", 1247, 1701, 9180, 225, 8.25, N, m.Indirizzo),
        Indirizzo("Label2", 1474, 1928, 7365, 225, 9, C, m.Web),
    };
}

// Heights {3621, 0, 390, 240, 9, 2160, 0}: the page header and the report footer take no space, so
// the first group header starts at TopMargin + 3621 = 3721 twips.
Layout ProgettoEcho() {
    auto m = Marchio();
    Layout r;
    r.Nome = "QuarnetiEchoRpt";
    r.DataMember = "QuarnetiEcho_Raggruppam";
    r.ReportWidth = 10553;
    r.LeftMargin = 600;
    r.RightMargin = 600;
    r.TopMargin = 100;
    r.BottomMargin = 150;
    Sezioni(r, {3621, 0, 390, 240, 9, 2160, 0});
    // The caption and value labels of date, customer and reference start hidden; IntestazioneEcho
    // shows each pair whose box in the dialog is filled.
    r.Sections(1).Controls = {
        Linea("Line6", 0, 1587, 10553, 0),
        Figura("Image1", 2721, 113, 4650, 1245, m.Testata),
        Rettangolo("Shape1", 908, 1701, 8850, 1920),
        Etichetta("Label3", 1020, 1814, 7249, 315, 12, G | C),
        Etichetta("Label6", 8278, 1814, 1365, 315, 8.25, G | C),
        Figura("Image5", 8051, 2154, 1695, 1365),
        Etichetta("Label5", 1020, 2268, 1020, 315, 8.25, G | Nascosto),
        Etichetta("Label9", 2267, 2268, 5670, 315, 8.25, G | Nascosto),
        Etichetta("Label7", 1020, 2608, 1021, 315, 8.25, G | Nascosto),
        Etichetta("Label10", 2267, 2608, 5670, 315, 8.25, G | Nascosto),
        Etichetta("Label8", 1020, 2944, 1021, 315, 8.25, G | Nascosto),
        Etichetta("Label11", 2267, 2944, 5670, 315, 8.25, G | Nascosto),
        Etichetta("Label4", 1021, 3288, 6915, 315, 12, G | C),
    };
    // Line4 and Line5 extend the grey box's sides by 45 twips to meet the side lines of the detail
    // band.
    r.Sections(3).Controls = {
        Rettangolo("Shape2", 908, 0, 8850, 345, Grigio),
        Campo("txtNomeGruppo", 1021, 50, 8610, 300, 9.75, G | I | C, "NomeGruppo"),
        Linea("Line4", 908, 340, 0, 45),
        Linea("Line5", 9758, 340, 0, 45),
    };
    // The two value boxes carry each other's names: ValoreMin stands left.
    r.Sections(4).Controls = {
        Campo("txtDescrizione", 1021, 0, 5100, 240, 8.25, G, "Descrizione"),
        Campo("txtUnitaMis", 6692, 0, 675, 240, 8.25, I, "UnitaMis"),
        Campo("txtValoreMax", 7712, 0, 900, 240, 8.25, G, "ValoreMin"),
        Campo("txtValoreMin", 8845, 0, 915, 240, 8.25, G, "ValoreMax"),
        Linea("Line1", 908, 0, 0, 240),
        Linea("Line2", 9758, 0, 0, 240),
    };
    // The group footer closes the side lines with a rule 4 twips below the last detail row.
    r.Sections(5).Controls = {Linea("Line8", 908, 4, 8850, 0)};
    r.Sections(6).Controls = PiedeConNote(m, 1019, 1020, 8730);
    return r;
}

// Starts from the echo layout, renames it and changes the band heights. The header controls are
// moved in place, so their order and their names stay the ones IntestazioneEcho looks up.
Layout ProgettoEchoPompe() {
    auto m = Marchio();
    Layout r = ProgettoEcho();
    r.Nome = "QuarnetiEchoPmpRpt";
    // The page footer keeps the notes of the echo layout.
    Sezioni(r, {3621, 0, 615, 271, 4, 2160, 0});
    auto& h = r.Sections(1);
    // A negative top keeps the old Top and a width of 0 keeps the old Width: sposta("Label6",
    // 8505, 1814, 0) changes only Left and Top.
    auto sposta = [&h](const char* nome, int left, int top, int width) {
        auto& c = h(nome);
        c.Left = left;
        if (top >= 0) c.Top = top;
        if (width > 0) c.Width = width;
    };
    sposta("Shape1", 340, 1701, 9645);
    sposta("Label3", 453, 1814, 8051);
    sposta("Label6", 8505, 1814, 0);
    sposta("Image5", 8278, 2154, 0);
    for (const char* n : {"Label5", "Label7", "Label8"}) sposta(n, 453, -1, 1020);
    for (const char* n : {"Label9", "Label10", "Label11"}) sposta(n, 1700, -1, 0);
    sposta("Label4", 454, 3288, 7823);
    // Label14 and Label15 head the cooling and heating columns with the codes' captions;
    // IntestazioneEcho replaces both with the detail window's captions in the current language.
    r.Sections(3).Controls = {
        Rettangolo("Shape2", 340, 0, 9645, 345, Grigio),
        Campo("txtNomeGruppo", 1134, 0, 8610, 300, 9.75, G | I | C, "NomeGruppo"),
        Linea("Line4", 343, 343, 0, 270),
        Linea("Line5", 9984, 343, 0, 270),
        Etichetta("Label14", 355, 345, 4762, 220, 9.75, G | C,
                  Codici::Fatti(Codici::Modo::Raffreddamento).didascalia, Grigio),
        Etichetta("Label15", 5110, 345, 4875, 225, 9.75, G | C,
                  Codici::Fatti(Codici::Modo::Riscaldamento).didascalia, Grigio),
        Linea("Line9", 340, 570, 9645, 0),
    };
    // Each row prints two halves, split by Line10: the first description with its limit, then the
    // second description and unit with the other limit.
    r.Sections(4).Controls = {
        Campo("txtDescrizione", 454, 0, 3180, 240, 8.25, G, "Descrizione"),
        Campo("txtUnitaMis", 3629, 0, 450, 240, 8.25, I, "UnitaMis"),
        Campo("txtValoreMax", 4082, 0, 900, 240, 8.25, G, "ValoreMin"),
        Linea("Line10", 5125, 0, 0, 271),
        Campo("TextBox2", 5216, 0, 3165, 240, 8.25, G, "Descrizione1"),
        Campo("TextBox1", 8391, 0, 450, 240, 8.25, I, "UnitaMis1"),
        Campo("txtValoreMin", 8844, 0, 915, 240, 8.25, G, "ValoreMax"),
        Linea("Line1", 340, 0, 0, 271),
        Linea("Line2", 9984, 0, 0, 271),
    };
    r.Sections(5).Controls = {Linea("Line8", 343, 4, 9641, 0)};
    r.Sections(6).Controls = PiedeConNote(m, 453, 453, 9531);
    return r;
}

// A single-column layout on the command Command1_Raggruppam, with wider margins and no notes
// footer.
Layout ProgettoSemplice() {
    auto m = Marchio();
    Layout r;
    r.Nome = "QuarnetiRpt";
    r.DataMember = "Command1_Raggruppam";
    r.ReportWidth = 8850;
    r.LeftMargin = 1440;
    r.RightMargin = 1440;
    r.TopMargin = 100;
    r.BottomMargin = 150;
    Sezioni(r, {3135, 0, 390, 240, 30, 795, 0});
    // The grid of the header: three rows of caption, grey value, caption,
    // value. Captions are the designer's placeholders.
    const int righe[] = {2268, 2494, 2721};
    // Builds one grid cell from its row and column; only column 1 gets the grey background and
    // centring. Example: cella("Label6", 0, 1) gives left 3288, top 2268, width 1125, grey, bold
    // and centred, captioned "Label6".
    auto cella = [&](const char* nome, int riga, int colonna) {
        const int sinistra[] = {114, 3288, 4876, 6690};
        const int larghezza[] = {3165, 1125, 1815, 2160};
        bool valore = colonna == 1;
        return Etichetta(nome, sinistra[colonna], righe[riga], larghezza[colonna], 225, 9.75,
                         valore ? G | C : G, nome, valore ? Grigio : -1);
    };
    // The order of this list matters: QuarnetiRpt::Initialize reaches its 17th control, Label14
    // (row 2, column 1), by position.
    auto& h = r.Sections(1).Controls;
    h = {
        Rettangolo("Shape1", 0, 1710, 8850, 450, Ciano),
        Etichetta("Label3", 10, 1814, 8607, 315, 12, G | C, "Label3", Ciano),
        cella("Label4", 1, 2),
        cella("Label5", 0, 0),
        cella("Label6", 0, 1),
        cella("Label7", 1, 3),
        cella("Label8", 1, 0),
        cella("Label9", 1, 1),
        cella("Label10", 0, 2),
        cella("Label11", 0, 3),
        Rettangolo("Shape3", 0, 2154, 8850, 899),
        Etichetta("Label12", 0, 0, 3288, 567, 12, G | C, m.RagioneSociale),
        Figura("Image4", 0, 0, 3288, 567, m.Testata),
        Figura("Image2", 0, 0, 3285, 570, m.Testata),
        Figura("Image1", 0, 0, 8617, 2721, m.Testata),
        cella("Label13", 2, 0),
        cella("Label14", 2, 1),
        cella("Label15", 2, 2),
        cella("Label16", 2, 3),
    };
    r.Sections(3).Controls = {
        Rettangolo("Shape2", 0, 0, 8844, 340, VerdeChiaro),
        Campo("txtNomeGruppo", 113, 50, 8610, 300, 9.75, G | I | C, "NomeGruppo"),
        Linea("Line4", 0, 340, 0, 50),
        Linea("Line5", 8844, 340, 0, 50),
    };
    r.Sections(4).Controls = {
        Campo("txtDescrizione", 113, 0, 5103, 240, 8.25, G, "Descrizione"),
        Campo("txtUnitaMis", 5330, 0, 675, 240, 8.25, I, "UnitaMis"),
        Campo("txtValoreMax", 6350, 0, 900, 240, 8.25, G, "ValoreMin"),
        Campo("txtValoreMin", 7483, 0, 915, 240, 8.25, G, "ValoreMax"),
        Linea("Line1", 0, 0, 0, 240),
        Linea("Line2", 8844, 0, 0, 240),
    };
    // With no notes, the page footer holds only the two blue, centred placeholder lines.
    r.Sections(5).Controls = {Linea("Line3", 0, 0, 8844, 0)};
    auto piede1 = Etichetta("Label1", 113, 0, 8490, 225, 8.25, C, "Label1");
    auto piede2 = Etichetta("Label2", 113, 227, 8490, 567, 8.25, C, "Label2");
    piede1.Colore = piede2.Colore = Blu;
    r.Sections(6).Controls = {piede1, piede2};
    return r;
}

// The maker's texts by brand word (the Famiglie column of the brand).
struct TestiMarchio {
    const char* azienda;
    const char* ragione;
    const char* indirizzo;
    const char* web;
};
// Row 0 is the fallback for a brand word that matches no row.
constexpr TestiMarchio Marchi[] = {
    {"", "Vantix", "", "www.vantix.example"},
    {"Quarneti", "Quarneti S.p.A.",
     "Quarneti S.p.A. - Via dell'Industria 12 - 35010 Vigonza (PD) - Italia - Tel. +39 049 000 0100 - "
     "Fax +39 049 000 0101",
     "www.quarneti.example"},
    {"Zirel", "Zirel S.r.l.", "Zirel S.r.l. - Via Roma 4 - 20090 Assago (MI) - Italia - Tel. +39 02 000 0200",
     "www.zirel.example"},
    {"ZirelEstero", "Zirel S.r.l.",
     "Zirel S.r.l. - Via Roma 4 - 20090 Assago (MI) - Italy - Tel. +39 02 000 0200", "www.zirel.example"},
    {"Palvin", "Palvin S.p.A.",
     "Palvin S.p.A. - Viale Europa 30 - 40011 Anzola (BO) - Italia - Tel. +39 051 000 0300",
     "www.palvin.example"},
    {"Orba", "Orba S.r.l.", "Orba S.r.l. - Via dei Mille 8 - 31100 Treviso - Italia - Tel. +39 0422 000 400",
     "www.orba.example"},
    {"Epra", "Epra S.p.A.",
     "Epra S.p.A. - Via Po 21 - 10024 Moncalieri (TO) - Italia - Tel. +39 011 000 0500", "www.epra.example"},
    {"Morvalinda", "Morvalinda S.r.l.",
     "Morvalinda S.r.l. - Via Garibaldi 15 - 37135 Verona - Italia - Tel. +39 045 000 0600",
     "www.morvalinda.example"},
    {"Bexara", "Bexara S.p.A.",
     "Bexara S.p.A. - Via Mazzini 2 - 25125 Brescia - Italia - Tel. +39 030 000 0700", "www.bexara.example"},
};

}  // namespace

// Keeps the last row whose word equals DatiAzienda.Azienda, otherwise row 0. The header picture is
// set only when a header name is configured; the mark always gets a name, e.g. brand word "abc"
// gives ":/MARCHIOABC".
DatiMarchio Marchio() {
    DatiMarchio m;
    const TestiMarchio* t = &Marchi[0];
    for (auto& x : Marchi)
        if (DatiAzienda.Azienda == x.azienda) t = &x;
    m.RagioneSociale = t->ragione;
    m.Indirizzo = t->indirizzo;
    m.Web = t->web;
    if (!DatiAzienda.TestataAzienda.empty()) m.Testata = ":/" + Maiuscolo(DatiAzienda.TestataAzienda);
    // The certification mark is a picture the brand may supply; none is drawn
    // when the program has no such picture.
    m.Marchio = ":/MARCHIO" + Maiuscolo(DatiAzienda.Azienda);
    return m;
}

// Builds a fresh layout by name, ignoring case; an unknown name raises the missing-control error.
Layout Progetto(const std::string& nome) {
    if (StessoNome(nome, "QuarnetiEchoRpt")) return ProgettoEcho();
    if (StessoNome(nome, "QuarnetiEchoPmpRpt")) return ProgettoEchoPompe();
    if (StessoNome(nome, "QuarnetiRpt")) return ProgettoSemplice();
    throw Rt::Error(ErrControlloMancante, "No report layout named " + nome);
}

// --- the life of a layout -------------------------------------------------------

namespace {

// A layout's creation and closing code; a null termina makes Termina close the layout's command
// itself.
struct Ciclo {
    const char* nome;
    void (*inizializza)(Layout&);
    void (*termina)(Layout&);
};
constexpr Ciclo Cicli[] = {
    {"QuarnetiRpt", QuarnetiRpt::Initialize, nullptr},
    {"QuarnetiEchoRpt", QuarnetiEchoRpt::Initialize, QuarnetiEchoRpt::Terminate},
    {"QuarnetiEchoPmpRpt", QuarnetiEchoPmpRpt::Initialize, QuarnetiEchoPmpRpt::Terminate},
};

// Finds the life cycle by layout name, ignoring case, so any layout that Progetto builds has one.
const Ciclo& CicloDi(const Layout& r) {
    for (auto& c : Cicli)
        if (StessoNome(r.Nome, c.nome)) return c;
    throw Rt::Error(ErrControlloMancante, "No report layout named " + r.Nome);
}

}  // namespace

// Builds the layout, then runs its Initialize, which may read the rows again and copy texts from
// the open windows into it.
Layout Crea(const std::string& nome) {
    Layout r = Progetto(nome);
    CicloDi(r).inizializza(r);
    return r;
}

// Executes the layout's command only when it is closed, so rows already read by Initialize are
// reused. It then lays the pages out and shows the preview.
void Mostra(Layout& r) {
    auto& cmd = DataEnvironment1().Commands(r.DataMember);
    if (!cmd.Aperto) {
        cmd.ActiveConnection = &DataEnvironment1().Connection1;
        cmd.Execute();
    }
    Stampa::Documento doc = Impagina(r, cmd.Gruppi);
    Stampa::Servizio().Anteprima(doc);
}

// A layout with its own Terminate does the closing itself; otherwise the command is closed here.
void Termina(Layout& r) {
    auto& c = CicloDi(r);
    if (c.termina) {
        c.termina(r);
        return;
    }
    // The rows a layout read are released when it closes.
    auto& cmd = DataEnvironment1().Commands(r.DataMember);
    if (cmd.Aperto) cmd.Close();
}

// --- pages ------------------------------------------------------------------

namespace {

// A4 is 210 × 297 mm; at 1440 twips per inch that gives 11906 × 16838 twips.
constexpr int LarghezzaA4 = 11906, AltezzaA4 = 16838;  // twips

// Returns a reference, either to the row's or group's own string or to a static empty one.
// NomeGruppo needs a group and the other columns need a row; an unknown column gives empty text,
// so its control prints nothing.
const std::string& ValoreCampo(const std::string& campo, const GruppoReport* g, const RigaReport* r) {
    static const std::string vuoto;
    if (g && StessoNome(campo, "NomeGruppo")) return g->NomeGruppo;
    if (!r) return vuoto;
    if (StessoNome(campo, "Descrizione")) return r->Descrizione;
    if (StessoNome(campo, "UnitaMis")) return r->UnitaMis;
    if (StessoNome(campo, "ValoreMin")) return r->ValoreMin;
    if (StessoNome(campo, "ValoreMax")) return r->ValoreMax;
    if (StessoNome(campo, "Descrizione1")) return r->Descrizione1;
    if (StessoNome(campo, "UnitaMis1")) return r->UnitaMis1;
    return vuoto;
}

// Keeps a reference to the layout, so the layout must outlive the Impaginatore; Impagina uses one
// only for a single call.
class Impaginatore {
  public:
    Impaginatore(const Layout& r) : r_(r) {
        doc_.Titolo = r.Nome;
        doc_.Pulsanti = r.Pulsanti;
        doc_.LarghezzaCarta = LarghezzaA4 * Stampa::MmPerTwip;
        doc_.AltezzaCarta = AltezzaA4 * Stampa::MmPerTwip;
    }

    // Lays the bands out in order: report header, then for each group its header, rows and footer,
    // then the report footer. doc_ is moved out, so Esegui runs once per object.
    Stampa::Documento Esegui(const std::vector<GruppoReport>& gruppi) {
        NuovaPagina();
        Sezione(1, nullptr, nullptr);
        for (auto& g : gruppi) {
            // A group header stays with its first row.
            int serve = Altezza(3) + (g.Righe.empty() ? 0 : Altezza(4));
            Spazio(serve);
            Sezione(3, &g, nullptr);
            for (auto& riga : g.Righe) {
                Spazio(Altezza(4));
                Sezione(4, &g, &riga);
            }
            Spazio(Altezza(5));
            Sezione(5, &g, nullptr);
        }
        Spazio(Altezza(7));
        Sezione(7, nullptr, nullptr);
        return std::move(doc_);
    }

  private:
    int Altezza(int n) const { return r_.Sections(n).Height; }
    // The lowest y a band may reach: in the echo layout 16838 − 150 − 2160 = 14528 twips, where
    // the page footer begins.
    int Fondo() const { return AltezzaA4 - r_.BottomMargin - Altezza(6); }

    // The page footer is placed first at Fondo, then y_ returns to the top margin for the page
    // header, so every page gets its footer even when it is not filled.
    void NuovaPagina() {
        doc_.Pagine.emplace_back();
        // The page footer at the bottom of every page.
        y_ = Fondo();
        Sezione(6, nullptr, nullptr);
        y_ = r_.TopMargin;
        Sezione(2, nullptr, nullptr);
    }

    void Spazio(int altezza) {
        // Breaks the page when the band would pass Fondo (y_ 14400 plus 240 exceeds 14528), but
        // never right after the page header, so a band taller than a whole page runs past the
        // footer instead of leaving empty pages.
        if (y_ + altezza > Fondo() && y_ > r_.TopMargin + Altezza(2)) NuovaPagina();
    }

    // Places each control at its twip position relative to the left margin and the band's top,
    // converted to millimetres. Controls are drawn in list order, so a filled rectangle listed
    // first lies under the texts after it.
    void Sezione(int n, const GruppoReport* g, const RigaReport* riga) {
        auto& s = r_.Sections(n);
        auto& pagina = doc_.Pagine.back().Elementi;
        auto mm = [](double twip) { return twip * Stampa::MmPerTwip; };
        double x0 = r_.LeftMargin, y0 = y_;
        for (auto& c : s.Controls) {
            // Hidden controls take no ink, but the band keeps its full height.
            if (!c.Visible) continue;
            double x = mm(x0 + c.Left), y = mm(y0 + c.Top), w = mm(c.Width), h = mm(c.Height);
            switch (c.Tipo) {
                // Width and height act as offsets from the start point: a vertical line has width
                // 0, a horizontal one height 0.
                case T::Linea: {
                    Stampa::Linea l;
                    l.X1 = x;
                    l.Y1 = y;
                    l.X2 = x + w;
                    l.Y2 = y + h;
                    pagina.emplace_back(l);
                    break;
                }
                case T::Rettangolo: {
                    Stampa::Rettangolo q;
                    q.X = x;
                    q.Y = y;
                    q.Larghezza = w;
                    q.Altezza = h;
                    q.Riempimento = c.Sfondo;
                    pagina.emplace_back(q);
                    break;
                }
                case T::Immagine: {
                    if (c.Picture.empty()) break;
                    Stampa::Immagine i;
                    i.X = x;
                    i.Y = y;
                    i.Larghezza = w;
                    i.Altezza = h;
                    i.Figura = c.Picture;
                    pagina.emplace_back(i);
                    break;
                }
                case T::Etichetta:
                case T::Campo: {
                    // The background is drawn even when the text turns out empty.
                    if (c.Sfondo != -1) {
                        Stampa::Rettangolo q;
                        q.X = x;
                        q.Y = y;
                        q.Larghezza = w;
                        q.Altezza = h;
                        q.Riempimento = c.Sfondo;
                        q.Bordo = false;
                        pagina.emplace_back(q);
                    }
                    const std::string& testo = c.Tipo == T::Campo ? ValoreCampo(c.Campo, g, riga) : c.Caption;
                    if (testo.empty()) break;
                    Stampa::Testo t;
                    t.X = x;
                    t.Y = y;
                    t.Larghezza = w;
                    t.Altezza = h;
                    t.Testo = testo;
                    t.Font.Nome = c.Font;
                    t.Font.Punti = c.Punti;
                    t.Font.Grassetto = c.Grassetto;
                    t.Font.Corsivo = c.Corsivo;
                    t.Allinea = c.Allinea;
                    t.Colore = c.Colore;
                    // Controls at least 500 twips tall wrap their text: the 795-twip notes label
                    // does, the 315-twip labels do not.
                    t.APiuRighe = c.Height >= 500;
                    pagina.emplace_back(std::move(t));
                    break;
                }
            }
        }
        // The band advances by its declared height whatever its controls span, so a band of height
        // 0 adds nothing.
        y_ += s.Height;
    }

    const Layout& r_;
    Stampa::Documento doc_;
    int y_ = 0;
};

}  // namespace

Stampa::Documento Impagina(const Layout& r, const std::vector<GruppoReport>& gruppi) {
    return Impaginatore(r).Esegui(gruppi);
}

}  // namespace ReportDesigner

// --- the layouts' own code ---------------------------------------------------------

namespace {

using ReportDesigner::Layout;

// What both echo layouts set when they are created: the rows read again, the
// title, the model line, the typed print data, the release and the family
// picture. The offer number is not shown.
void IntestazioneEcho(Layout& r, bool colonneModi) {
    // MyRequeryCommand always re-reads the echo command, whatever name it is passed.
    Mod_main::MyRequeryCommand(ReportDesigner::DataEnvironment1(), "QuarnetiEcho_Raggruppam");
    // The detail window is loaded from start-up; the dialog loads when referred to.
    auto& dettaglio = Ui::Forms("frmDettaglio1");
    auto& h = r.Sections(1);
    // The header title and the model line are set every time, whatever the dialog holds.
    h("Label3").Visible = true;
    h("Label3").Caption = "Vantix Selection program";
    h("Label4").Visible = true;
    // The model's caption and value from the detail window, joined by "  :  ".
    h("Label4").Caption = dettaglio("lblselmod").Caption() + "  :  " + dettaglio("lblModello").Caption();
    if (colonneModi) {
        // The two value columns: cooling and heating, in the current language.
        r.Sections(3)("Label14").Caption = dettaglio("lbloptModo", 0).Caption();
        r.Sections(3)("Label15").Caption = dettaglio("lbloptModo", 1).Caption();
    }
    // Each pair shows its caption and value only when the dialog's box is filled; with an empty
    // txtRifer, Label8 and Label11 stay hidden. The notes go to the page footer (band 6).
    auto& dati = Ui::Carica("frmDatiStampa");
    struct Coppia {
        int sezione;
        const char *didascalia, *valore, *etichetta, *casella;
    };
    const Coppia coppie[] = {{1, "Label5", "Label9", "lblData", "txtData"},
                             {1, "Label7", "Label10", "lblCliente", "txtCliente"},
                             {1, "Label8", "Label11", "lblRifer", "txtRifer"},
                             {6, "Label12", "Label13", "lblNote", "txtNote"}};
    for (auto& c : coppie) {
        const std::string& testo = dati(c.casella).Text();
        if (testo.empty()) continue;
        auto& s = r.Sections(c.sezione);
        s(c.didascalia).Visible = true;
        s(c.didascalia).Caption = dati(c.etichetta).Caption();
        s(c.valore).Visible = true;
        s(c.valore).Caption = testo;
    }
    h("Label6").Visible = true;
    h("Label6").Caption = "Vantix - Rel. 0.8";
    // The family picture is copied from the detail window each time the layout is created.
    h("Image5").Picture = dettaglio("imgChiller").Picture();
}

// Closing an echo layout releases the rows it read.
void ChiudiEcho(Layout& r) {
    // Only an open command is closed; the two DoEvents calls let the window system process pending
    // events after the rows are released.
    auto& cmd = ReportDesigner::DataEnvironment1().Commands(r.DataMember);
    if (cmd.Aperto) {
        cmd.Close();
        Ui::Finestre().DoEvents();
        Ui::Finestre().DoEvents();
    }
}

}  // namespace

namespace QuarnetiRpt {
// Position 17 of the header is Label14, the grey value cell in the third row. Like the echo
// layouts, it re-reads the echo command; Mostra opens Command1_Raggruppam itself if that command
// is closed.
void Initialize(Layout& r) {
    r.Sections(1)(17).Caption = "Dimensioni";
    Mod_main::MyRequeryCommand(ReportDesigner::DataEnvironment1(), "QuarnetiEcho_Raggruppam");
}
}  // namespace QuarnetiRpt

namespace QuarnetiEchoRpt {
void Initialize(Layout& r) {
    IntestazioneEcho(r, false);
}
void Terminate(Layout& r) {
    ChiudiEcho(r);
}
}  // namespace QuarnetiEchoRpt

namespace QuarnetiEchoPmpRpt {
void Initialize(Layout& r) {
    IntestazioneEcho(r, true);
    // Only the pump layout's preview gets the extra button.
    AggiungiPulsantePdf(r);
}
void Terminate(Layout& r) {
    ChiudiEcho(r);
}
// A "Pdf" button on the preview window; nothing handles its click.
void AggiungiPulsantePdf(Layout& r) {
    // Adds the button's caption to the layout; Impaginatore copies it into the document's
    // Pulsanti.
    r.Pulsanti.push_back("Pdf");
}
}  // namespace QuarnetiEchoPmpRpt

namespace Mod_main {

// The name argument is ignored. A database or runtime error is shown to the user and not thrown
// on, so Crea goes on with whatever groups the command already holds.
void MyRequeryCommand(ReportDesigner::AmbienteDati& de, const std::string&) {
    try {
        auto& cmd = de.Commands("QuarnetiEcho_Raggruppam");
        cmd.ActiveConnection = &de.Connection1;
        cmd.Execute();
    } catch (const Db::Error& e) {
        Rt::ShowApplicationError("FunzGen", "MyRequeryCommand", e);
    } catch (const Rt::Error& e) {
        Rt::ShowApplicationError("FunzGen", "MyRequeryCommand", e);
    }
}

}  // namespace Mod_main

namespace frminput {

// Opens the preview of the pump layout. Database and runtime errors end in a message; any other
// exception propagates to the caller.
void AnteprimaReportPompe() {
    auto& ui = Ui::Finestre();
    try {
        auto& de = ReportDesigner::DataEnvironment1();
        // Closing first makes Open check the print database again, even if the connection was
        // already open.
        if (de.Connection1.Aperta) de.Connection1.Close();
        de.Connection1.Open();
        ui.SetMousePointer(Ui::vbDefault);
        ui.DoEvents();
        ui.DoEvents();
        Layout r = ReportDesigner::Crea("QuarnetiEchoPmpRpt");
        try {
            ReportDesigner::Mostra(r);
        } catch (...) {
            ReportDesigner::Termina(r);
            throw;
        }
        ReportDesigner::Termina(r);
        ui.DoEvents();
        ui.DoEvents();
    } catch (const Db::Error& e) {
        Rt::ShowApplicationError("frminput", "AnteprimaReportPompe", e);
    } catch (const Rt::Error& e) {
        Rt::ShowApplicationError("frminput", "AnteprimaReportPompe", e);
    }
}

}  // namespace frminput
