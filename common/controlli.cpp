/*
 * Keeps a window-and-control model in memory: each Controllo holds its own state, and each setter
 * that changes it tells the control's Osservatore which property changed. Event handlers (Click,
 * Change, LostFocus, Load, …) run from copies, because a handler may unload the window that owns
 * it. A Modulo owns its controls and is built by its registered definition; it is then loaded,
 * shown normally or modally, hidden and unloaded. A process-wide registry maps lower-case window
 * names to definitions and to the windows already created, and counts open modal windows so that
 * lower windows read as disabled. Life-cycle events go to the GestoreFinestre set with
 * ImpostaGestore, or to a default one when none is set.
 */
#include "common/controlli.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "common/runtime.h"
#include "common/windows_interface.h"

namespace Ui {

namespace {

// Lower-cases byte by byte, casting through unsigned char so that bytes above 127 are valid
// arguments to tolower; the registry keys its maps with it.
std::string Minuscolo(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Sizes are compared first, so strings of different length never reach the per-byte comparison.
bool UgualeSenzaMaiuscole(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Run-time error 380, raised by the setters when a value falls outside what the property takes.
[[noreturn]] void ErroreProprieta() {
    throw Rt::Error(380, "Invalid property value");
}

// definizioni and moduli are keyed by lower-case name; ordine lists created windows in creation
// order; profondita counts modal windows now open; attivo is the active window; a null gestore
// means the default manager.
struct Registro {
    std::map<std::string, Modulo::Definizione> definizioni;  // by lower-case name
    std::map<std::string, std::unique_ptr<Modulo>> moduli;
    std::vector<Modulo*> ordine;
    int profondita = 0;
    Modulo* attivo = nullptr;
    GestoreFinestre* gestore = nullptr;
};

Registro& R() {
    // Function-local static: built on first use, so any call may reach it regardless of static
    // initialisation order.
    static Registro r;
    return r;
}

// The registry with the program's windows registered.
Registro& Registrato() {
    // The flag is set before registering, so a registration that reaches this function again gets
    // the registry without a second pass.
    static bool fatto = false;
    if (!fatto) {
        fatto = true;
        RegistraFinestreProgramma();
    }
    return R();
}

GestoreFinestre& GestoreNullo() {
    // The manager used while none is set; Gestore() falls back to it.
    static GestoreFinestre g;
    return g;
}

bool Contenitore(TipoControllo t) {
    // Only frames and figures may hold other controls; Modulo::Aggiungi rejects any other
    // container.
    return t == TipoControllo::Cornice || t == TipoControllo::Figura;
}

}  // namespace

// ------------------------------------------------------------------ Controllo

Controllo::Controllo(Modulo& finestra, TipoControllo tipo, std::string nome, int indice,
                     Controllo* contenitore)
    : finestra_(&finestra), tipo_(tipo), nome_(std::move(nome)), indice_(indice), contenitore_(contenitore) {
    // A grid starts with cells for its default rows and columns: empty text, colours and column
    // widths and alignments at -1, rows 240 high.
    if (tipo_ == TipoControllo::Griglia) {
        celle_.assign(static_cast<size_t>(righe_ * colonne_), std::string());
        colori_celle_.assign(static_cast<size_t>(righe_ * colonne_), -1);
        larghezze_.assign(static_cast<size_t>(colonne_), -1);
        allineamenti_.assign(static_cast<size_t>(colonne_), -1);
        altezze_.assign(static_cast<size_t>(righe_), 240);
    }
}

std::string Controllo::NomeOggetto() const {
    // Members of a control array read as "name(index)"; a negative index marks a lone control,
    // shown by its name alone.
    return indice_ < 0 ? nome_ : nome_ + "(" + std::to_string(indice_) + ")";
}

void Controllo::Notifica(Proprieta p) {
    if (Osservatore) Osservatore(*this, p);
}

void Controllo::Esegui(const std::function<void()>& h) {
    if (h) {
        auto copia = h;  // the handler may unload the window that holds it
        copia();
    }
}

void Controllo::SetText(const std::string& t) {
    // For a list or combo, text equal to an item selects that item through SetListIndex, which
    // also sets the text and fires Click; other text is taken as it stands.
    if ((tipo_ == TipoControllo::Combo || tipo_ == TipoControllo::Lista)) {
        auto it = std::find(voci_.begin(), voci_.end(), t);
        if (it != voci_.end()) {
            SetListIndex(static_cast<int>(it - voci_.begin()));
            return;
        }
    }
    if (t == testo_) return;
    testo_ = t;
    // The selection is clamped to the new length in characters: with start 5 on new text "abc",
    // the start becomes 3 and the length 0.
    const int n = Caratteri();
    sel_inizio_ = std::min(sel_inizio_, n);
    sel_lunghezza_ = std::min(sel_lunghezza_, n - sel_inizio_);
    Notifica(Proprieta::Testo);
    // Change fires only for text boxes, and only after the observer has seen the new text.
    if (tipo_ == TipoControllo::Testo) Esegui(Change);
}

void Controllo::SetVisible(bool v) {
    if (v == visibile_) return;
    visibile_ = v;
    Notifica(Proprieta::Visibile);
}

bool Controllo::Mostrato() const {
    // Shown only if the control and every container up its chain are visible, and its window is
    // too.
    for (const Controllo* c = this; c; c = c->contenitore_)
        if (!c->visibile_) return false;
    return finestra_->Visible();
}

void Controllo::SetEnabled(bool v) {
    if (v == abilitato_) return;
    abilitato_ = v;
    Notifica(Proprieta::Abilitato);
}

void Controllo::SetValue(bool v) {
    // Option buttons: turning one off fires no Click; turning one on clears every other option
    // with the same container in this window, then fires Click once.
    if (tipo_ == TipoControllo::Opzione) {
        if (!v) {
            if (valore_) {
                valore_ = false;
                Notifica(Proprieta::Valore);
            }
            return;
        }
        if (valore_) return;
        for (auto& c : finestra_->controlli_) {
            if (c.get() != this && c->tipo_ == TipoControllo::Opzione && c->contenitore_ == contenitore_ &&
                c->valore_) {
                c->valore_ = false;
                c->Notifica(Proprieta::Valore);
            }
        }
        valore_ = true;
        Notifica(Proprieta::Valore);
        Esegui(Click);
        return;
    }
    if (v == valore_) return;
    valore_ = v;
    Notifica(Proprieta::Valore);
    // A check box fires Click on any change of value; other types only notify.
    if (tipo_ == TipoControllo::Casella) Esegui(Click);
}

void Controllo::AddItem(const std::string& voce) {
    if (tipo_ == TipoControllo::Griglia) {
        // A grid row from tab-separated fields, filled left to right: in 3 columns, "a\tb" gives
        // "a", "b", "", and fields past the last column are dropped.
        Rimodella(righe_ + 1, colonne_);
        size_t inizio = 0;
        for (int c = 0; c < colonne_; ++c) {
            size_t tab = voce.find('\t', inizio);
            celle_[static_cast<size_t>((righe_ - 1) * colonne_ + c)] = voce.substr(inizio, tab - inizio);
            if (tab == std::string::npos) break;
            inizio = tab + 1;
        }
        NotificaRighe(righe_ - 1, righe_);
        return;
    }
    voci_.push_back(voce);
    Notifica(Proprieta::ElementoAggiunto);
}

void Controllo::RemoveItem(int i) {
    if (tipo_ == TipoControllo::Griglia) {
        // Refused when the index is out of range or when removing a row would leave fewer rows
        // than the fixed rows.
        if (i < 0 || i >= righe_ || righe_ - 1 < righe_fisse_)
            throw Rt::Error(Rt::ErrInvalidCall, Rt::ErrorText(Rt::ErrInvalidCall));
        Rimodella(righe_ - 1, colonne_, i);
        riga_tolta_ = i;
        Notifica(Proprieta::RigaTolta);
        return;
    }
    if (i < 0 || i >= ListCount()) throw Rt::Error(Rt::ErrInvalidCall, Rt::ErrorText(Rt::ErrInvalidCall));
    voci_.erase(voci_.begin() + i);
    // The selection follows the removal: removing the chosen item clears selection and text;
    // removing an earlier one shifts it down (chosen 3, remove 1: chosen 2).
    if (indice_scelto_ == i) {
        indice_scelto_ = -1;
        testo_.clear();
    } else if (indice_scelto_ > i) {
        --indice_scelto_;
    }
    Notifica(Proprieta::Elementi);
}

void Controllo::SetDatiGrafico(std::vector<PuntoGrafico> punti) {
    punti_ = std::move(punti);
    Notifica(Proprieta::Grafico);
}

void Controllo::Clear() {
    voci_.clear();
    indice_scelto_ = -1;
    testo_.clear();
    Notifica(Proprieta::Elementi);
}

const std::string& Controllo::List(int i) const {
    static const std::string vuoto;
    // Out of range gives a shared empty string rather than an error.
    if (i < 0 || i >= ListCount()) return vuoto;
    return voci_[static_cast<size_t>(i)];
}

void Controllo::SetListIndex(int i) {
    // -1 is accepted and means no item chosen, with empty text.
    if (i < -1 || i >= ListCount()) ErroreProprieta();
    if (i == indice_scelto_) return;
    indice_scelto_ = i;
    testo_ = i >= 0 ? voci_[static_cast<size_t>(i)] : std::string();
    Notifica(Proprieta::Indice);
    Esegui(Click);
}

void Controllo::SceltaUtente(int i) {
    NuovoInputUtente();
    // Combos fire Click even when the user picks the item already chosen; other lists go through
    // SetListIndex, which skips Click when nothing changes.
    if (tipo_ != TipoControllo::Combo) {
        SetListIndex(i);
        return;
    }
    if (i < -1 || i >= ListCount()) ErroreProprieta();
    if (i != indice_scelto_) {
        indice_scelto_ = i;
        testo_ = i >= 0 ? voci_[static_cast<size_t>(i)] : std::string();
        Notifica(Proprieta::Indice);
    }
    Esegui(Click);
}

void Controllo::SetPicture(const std::string& p) {
    if (p == immagine_) return;
    immagine_ = p;
    Notifica(Proprieta::Immagine);
}

void Controllo::SetLeft(int v) {
    Move(v, geo_.Top, geo_.Width, geo_.Height);
}
void Controllo::SetTop(int v) {
    Move(geo_.Left, v, geo_.Width, geo_.Height);
}
void Controllo::SetWidth(int v) {
    Move(geo_.Left, geo_.Top, v, geo_.Height);
}
void Controllo::SetHeight(int v) {
    Move(geo_.Left, geo_.Top, geo_.Width, v);
}

void Controllo::Move(int left, int top, int width, int height) {
    // Negative sizes are rejected; negative positions are allowed.
    if (width < 0 || height < 0) ErroreProprieta();
    geo_ = {left, top, width, height};
    Notifica(Proprieta::Geometria);
}

void Controllo::SetBackColor(long c) {
    colore_ = c;
    Notifica(Proprieta::Colore);
}

void Controllo::SetForeColor(long c) {
    colore_testo_ = c;
    Notifica(Proprieta::Colore);
}

void Controllo::SetFont(const Carattere& c) {
    carattere_ = c;
    Notifica(Proprieta::Carattere);
}

void Controllo::SetFontName(const std::string& nome) {
    carattere_.Nome = nome;
    Notifica(Proprieta::Carattere);
}

void Controllo::SetFontCharset(int charset) {
    carattere_.Charset = charset;
    Notifica(Proprieta::Carattere);
}

void Controllo::SetFocus() {
    ImpostaFuoco(this);
    Notifica(Proprieta::Fuoco);
}

int Controllo::Caratteri() const {
    int n = 0;
    // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "é", two bytes, counts as
    // one.
    for (unsigned char c : testo_)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

void Controllo::SetSelStart(int v) {
    // A new start always empties the selection length.
    sel_inizio_ = std::clamp(v, 0, Caratteri());
    sel_lunghezza_ = 0;
    Notifica(Proprieta::Selezione);
}

void Controllo::SetSelLength(int v) {
    // The length is capped at the characters left after the start.
    sel_lunghezza_ = std::clamp(v, 0, Caratteri() - sel_inizio_);
    Notifica(Proprieta::Selezione);
}

// Grid.

void Controllo::NotificaRighe(int da, int a) {
    // Stores the changed rows as the half-open range [da, a), for the observer to read on
    // Proprieta::Righe.
    righe_cambiate_ = {da, a};
    Notifica(Proprieta::Righe);
}

void Controllo::Rimodella(int n, int k, int tolta) {
    // Same column count: rows are added or cut at the end, or one row is erased in place. A new
    // column count rebuilds the whole cell store.
    if (k == colonne_) {
        // The same columns: rows added or taken at the end, or one row taken
        // out, without moving the others.
        const auto cella = [k](int r) { return static_cast<long>(r) * k; };
        // A single row is erased only when exactly one row goes and `tolta` is a real row; any
        // other call resizes at the end.
        if (tolta >= 0 && tolta < righe_ && n == righe_ - 1) {
            celle_.erase(celle_.begin() + cella(tolta), celle_.begin() + cella(tolta + 1));
            colori_celle_.erase(colori_celle_.begin() + cella(tolta), colori_celle_.begin() + cella(tolta + 1));
            altezze_.erase(altezze_.begin() + tolta);
        } else {
            celle_.resize(static_cast<size_t>(n * k));
            colori_celle_.resize(static_cast<size_t>(n * k), -1);
            altezze_.resize(static_cast<size_t>(n), 240);
        }
        righe_ = n;
        if (righe_fisse_ > n) righe_fisse_ = n;
        // The current row and top row are pulled back inside the new row count, to 0 when the grid
        // is empty.
        if (riga_ >= n) riga_ = n > 0 ? n - 1 : 0;
        if (riga_in_alto_ >= n) riga_in_alto_ = n > 0 ? n - 1 : 0;
        return;
    }
    // Rebuild row by row, copying the first min(k, colonne_) columns: 3×2 to 3×3 keeps each row's
    // two cells and adds an empty third cell with colour -1.
    std::vector<std::string> nuove(static_cast<size_t>(n * k));
    std::vector<long> colori(static_cast<size_t>(n * k), -1);
    std::vector<int> altezze(static_cast<size_t>(n), 240);
    for (int r = 0, da = 0; r < n && da < righe_; ++r, ++da) {
        // The removed row is skipped once, so later rows move up one place.
        if (da == tolta) ++da;
        if (da >= righe_) break;
        altezze[static_cast<size_t>(r)] = altezze_[static_cast<size_t>(da)];
        for (int c = 0; c < std::min(k, colonne_); ++c) {
            nuove[static_cast<size_t>(r * k + c)] = std::move(celle_[static_cast<size_t>(da * colonne_ + c)]);
            colori[static_cast<size_t>(r * k + c)] = colori_celle_[static_cast<size_t>(da * colonne_ + c)];
        }
    }
    celle_ = std::move(nuove);
    colori_celle_ = std::move(colori);
    altezze_ = std::move(altezze);
    larghezze_.resize(static_cast<size_t>(k), -1);
    allineamenti_.resize(static_cast<size_t>(k), -1);
    righe_ = n;
    colonne_ = k;
    if (righe_fisse_ > n) righe_fisse_ = n;
    if (riga_ >= n) riga_ = n > 0 ? n - 1 : 0;
    if (riga_in_alto_ >= n) riga_in_alto_ = n > 0 ? n - 1 : 0;
    if (colonne_fisse_ > k) colonne_fisse_ = k;
    if (colonna_ >= k) colonna_ = k > 0 ? k - 1 : 0;
}

void Controllo::SetRows(int n) {
    if (n < 0) ErroreProprieta();
    const int prima = righe_;
    Rimodella(n, colonne_);
    // Growing 2 to 5 reports rows [2,5); shrinking 5 to 2 reports the empty range [2,2).
    NotificaRighe(std::min(prima, n), n);
}

void Controllo::SetCols(int n) {
    if (n < 0) ErroreProprieta();
    Rimodella(righe_, n);
    Notifica(Proprieta::Griglia);
}

void Controllo::SetFixedRows(int n) {
    // Fixed rows cannot exceed the rows present.
    if (n < 0 || n > righe_) ErroreProprieta();
    const int prima = righe_fisse_;
    righe_fisse_ = n;
    // Reports the rows between the old and the new count, which change appearance either way.
    NotificaRighe(std::min(prima, n), std::max(prima, n));
}

void Controllo::SetFixedCols(int n) {
    if (n < 0 || n > colonne_) ErroreProprieta();
    colonne_fisse_ = n;
    Notifica(Proprieta::Griglia);
}

const std::string& Controllo::TextMatrix(int r, int c) const {
    if (r < 0 || r >= righe_ || c < 0 || c >= colonne_) throw Rt::Error(381, "Subscript out of range");
    return celle_[static_cast<size_t>(r * colonne_ + c)];
}

void Controllo::SetTextMatrix(int r, int c, const std::string& t) {
    if (r < 0 || r >= righe_ || c < 0 || c >= colonne_) throw Rt::Error(381, "Subscript out of range");
    celle_[static_cast<size_t>(r * colonne_ + c)] = t;
    NotificaRighe(r, r + 1);
}

void Controllo::SetRow(int r) {
    if (r < 0 || r >= righe_) throw Rt::Error(381, "Subscript out of range");
    riga_ = r;
    Notifica(Proprieta::CellaCorrente);
}

void Controllo::SetCol(int c) {
    if (c < 0 || c >= colonne_) throw Rt::Error(381, "Subscript out of range");
    colonna_ = c;
    Notifica(Proprieta::CellaCorrente);
}

int Controllo::ColWidth(int c) const {
    if (c < 0 || c >= colonne_) throw Rt::Error(381, "Subscript out of range");
    return larghezze_[static_cast<size_t>(c)];
}

void Controllo::SetColWidth(int c, int twips) {
    if (c < 0 || c >= colonne_) throw Rt::Error(381, "Subscript out of range");
    larghezze_[static_cast<size_t>(c)] = twips;
    Notifica(Proprieta::Griglia);
}

long Controllo::CellBackColor() const {
    // Reads the current cell chosen by SetRow and SetCol.
    return ColoreCella(riga_, colonna_);
}

void Controllo::SetCellBackColor(long c) {
    if (riga_ >= righe_ || colonna_ >= colonne_) throw Rt::Error(381, "Subscript out of range");
    colori_celle_[static_cast<size_t>(riga_ * colonne_ + colonna_)] = c;
    NotificaRighe(riga_, riga_ + 1);
}

long Controllo::ColoreCella(int r, int c) const {
    if (r < 0 || r >= righe_ || c < 0 || c >= colonne_) throw Rt::Error(381, "Subscript out of range");
    return colori_celle_[static_cast<size_t>(r * colonne_ + c)];
}

int Controllo::ColAlignment(int c) const {
    if (c < 0 || c >= colonne_) throw Rt::Error(381, "Subscript out of range");
    return allineamenti_[static_cast<size_t>(c)];
}

void Controllo::SetColAlignment(int c, int a) {
    if (c < 0 || c >= colonne_) throw Rt::Error(381, "Subscript out of range");
    allineamenti_[static_cast<size_t>(c)] = a;
    Notifica(Proprieta::Griglia);
}

int Controllo::RowHeight(int r) const {
    if (r < 0 || r >= righe_) throw Rt::Error(381, "Subscript out of range");
    return altezze_[static_cast<size_t>(r)];
}

void Controllo::SetTopRow(int r) {
    // Row 0 is accepted even in a grid with no rows.
    if (r < 0 || r >= std::max(righe_, 1)) throw Rt::Error(381, "Subscript out of range");
    riga_in_alto_ = r;
    Notifica(Proprieta::RigaInAlto);
}

void Controllo::SetRowHeight(int r, int twips) {
    if (r < 0 || r >= righe_) throw Rt::Error(381, "Subscript out of range");
    altezze_[static_cast<size_t>(r)] = twips;
    NotificaRighe(r, r + 1);
}

void Controllo::SetColoriGriglia(long celle, long fondo, long fisse, long selezione) {
    // Nothing is notified when all four colours are unchanged.
    if (celle == colore_ && fondo == BackColorBkg && fisse == BackColorFixed && selezione == BackColorSel) return;
    colore_ = celle;
    BackColorBkg = fondo;
    BackColorFixed = fisse;
    BackColorSel = selezione;
    Notifica(Proprieta::Colore);
}

void Controllo::SetMin(int v) {
    minimo_ = v;
    Notifica(Proprieta::Progresso);
}

void Controllo::SetMax(int v) {
    massimo_ = v;
    Notifica(Proprieta::Progresso);
}

void Controllo::SetValoreBarra(int v) {
    // The value must lie within the current Min and Max.
    if (v < minimo_ || v > massimo_) ErroreProprieta();
    barra_ = v;
    Notifica(Proprieta::Progresso);
}

void Controllo::Premi() {
    // A simulated user press: ignored when the control, any container, or the window (including a
    // window under an open modal) is disabled.
    NuovoInputUtente();
    for (const Controllo* c = this; c; c = c->contenitore_)
        if (!c->abilitato_) return;
    if (!finestra_->Enabled()) return;
    switch (tipo_) {
        case TipoControllo::Opzione:
            SetValue(true);
            break;
        case TipoControllo::Casella:
            SetValue(!valore_);
            break;
        case TipoControllo::Comando: {
            // A command button reads as pressed while its Click runs; the guard clears it even
            // when the handler throws.
            struct Premuto {
                Controllo* c;
                ~Premuto() { c->valore_ = false; }
            } guard{this};
            valore_ = true;
            Esegui(Click);
            break;
        }
        default:
            Esegui(Click);
            break;
    }
}

void Controllo::PerdeFuoco() {
    // Re-entry guard: a LostFocus handler that moves focus again does not run itself a second
    // time; the guard clears the flag on exit or exception.
    if (in_perdita_fuoco_ || !LostFocus) return;
    struct InCorso {
        bool& f;
        ~InCorso() { f = false; }
    } guard{in_perdita_fuoco_};
    in_perdita_fuoco_ = true;
    Esegui(LostFocus);
}

void Controllo::PrendeFuoco() {
    if (GotFocus) Esegui(GotFocus);
}

// --------------------------------------------------------------------- Modulo

Modulo::Modulo(std::string nome, Definizione def) : nome_(std::move(nome)), definizione_(std::move(def)) {
    // The definition builds the controls and handlers at construction, so a window has its
    // controls before it is loaded.
    Definisci();
}

void Modulo::Definisci() {
    // Old controls are detached from observer and binding and kept in scartati_ rather than
    // destroyed, so pointers to them held by a running handler stay valid.
    for (auto& c : controlli_) {
        c->Osservatore = nullptr;
        c->Legame = nullptr;
        scartati_.push_back(std::move(c));
    }
    controlli_.clear();
    titolo_ = nome_;
    icona_.clear();
    colore_ = -1;
    geo_ = {};
    abilitato_ = true;
    attivo_ = nullptr;
    Load = Activate = QueryUnload = Scarica = nullptr;
    // Design-time state is restored first, then the definition rebuilds controls and handlers from
    // scratch.
    if (definizione_) definizione_(*this);
}

Controllo& Modulo::Aggiungi(TipoControllo tipo, const std::string& nome, Geometria g,
                            const std::string& testo, Controllo* contenitore, int indice) {
    // A container that is neither a frame nor a figure raises error 380.
    if (contenitore && !Contenitore(contenitore->Tipo())) ErroreProprieta();
    controlli_.push_back(std::make_unique<Controllo>(*this, tipo, nome, indice, contenitore));
    Controllo& c = *controlli_.back();
    c.geo_ = g;
    c.testo_ = testo;
    return c;
}

Controllo* Modulo::Trova(const std::string& nome, int indice) const {
    // Name matches ignore case; the index must match exactly (-1 for a lone control).
    for (auto& c : controlli_)
        if (c->indice_ == indice && UgualeSenzaMaiuscole(c->nome_, nome)) return c.get();
    return nullptr;
}

Controllo& Modulo::operator()(const std::string& nome, int indice) {
    if (Controllo* c = Trova(nome, indice)) return *c;
    std::string n = indice < 0 ? nome : nome + "(" + std::to_string(indice) + ")";
    // Error 730 names the control, with its index, and the window.
    throw Rt::Error(730, "Control '" + n + "' not found in " + nome_);
}

int Modulo::Conta(const std::string& nome) const {
    // Counts only control-array members (index 0 or more) with that name.
    int n = 0;
    for (auto& c : controlli_)
        if (c->indice_ >= 0 && UgualeSenzaMaiuscole(c->nome_, nome)) ++n;
    return n;
}

void Modulo::Notifica(Proprieta p) {
    if (Osservatore) Osservatore(*this, p);
}

void Modulo::SetCaption(const std::string& t) {
    if (t == titolo_) return;
    titolo_ = t;
    Notifica(Proprieta::Testo);
}

void Modulo::SetIcon(const std::string& risorsa) {
    icona_ = risorsa;
    Notifica(Proprieta::Immagine);
}

void Modulo::SetBackColor(long c) {
    colore_ = c;
    Notifica(Proprieta::Colore);
}

void Modulo::SetSize(int width, int height) {
    geo_.Width = width;
    geo_.Height = height;
    Notifica(Proprieta::Geometria);
}

void Modulo::SetClientSize(int width, int height) {
    // The outer size is the client size plus the window's borders.
    SetSize(width + BordoOrizzontale(), height + BordoVerticale());
}

void Modulo::Carica() {
    // Loading happens once. caricato_ is set before Load runs, so a Load that calls Show does not
    // load the window again; the guard also stops re-entry while loading.
    if (caricato_ || in_caricamento_) return;
    in_caricamento_ = true;
    struct Fine {
        bool& f;
        ~Fine() { f = false; }
    } guard{in_caricamento_};
    caricato_ = true;
    Gestore().Caricato(*this);
    PreparaAlCaricamento(*this);
    if (Load) {
        // A copy, because Load may unload the window, whose Definisci clears Load.
        auto h = Load;
        h();
    }
}

void Modulo::Show() {
    Carica();
    if (!visibile_) {
        visibile_ = true;
        // A normal window takes the modal depth it is shown at, so it stays enabled only until a
        // modal window opens above it.
        livello_modale_ = R().profondita;
        Notifica(Proprieta::Visibile);
        Gestore().Mostra(*this);
    }
    Attiva(*this);
}

void Modulo::Hide() {
    if (!visibile_) return;
    visibile_ = false;
    if (R().attivo == this) R().attivo = nullptr;
    Notifica(Proprieta::Visibile);
    Gestore().Nascondi(*this);
}

void Modulo::MostraModale() {
    Carica();
    // The window active before the modal is remembered, so activation can return to it afterwards.
    Modulo* precedente = R().attivo;
    {
        // The guard lowers the modal depth and resets the level even when the modal run throws.
        struct Livello {
            Modulo& f;
            ~Livello() {
                --R().profondita;
                f.livello_modale_ = 0;
            }
        } guard{*this};
        ++R().profondita;
        livello_modale_ = R().profondita;
        if (!visibile_) {
            visibile_ = true;
            Notifica(Proprieta::Visibile);
            Gestore().Mostra(*this);
        }
        Attiva(*this);
        if (visibile_ && caricato_) Gestore().EseguiModale(*this);
        if (visibile_) Hide();  // without a window system the user closes it at once
    }
    if (R().attivo == this) R().attivo = nullptr;
    // Activation goes back to the window below, enabled again.
    if (precedente && precedente != this && precedente->visibile_ && precedente->caricato_)
        Attiva(*precedente);
}

void Modulo::Unload() {
    if (!caricato_) return;
    if (Scarica) {
        auto h = Scarica;
        // Scarica runs first and may unload the window itself, hence the check that follows.
        h();
    }
    if (!caricato_) return;  // the handler unloaded it already
    bool eraVisibile = visibile_;
    visibile_ = false;
    if (R().attivo == this) R().attivo = nullptr;
    caricato_ = false;
    if (eraVisibile) Notifica(Proprieta::Visibile);
    Gestore().Scaricato(*this);
    // Observers are dropped and the design is rebuilt, so the same object serves as a fresh window
    // when it is next loaded.
    Osservatore = nullptr;
    Legame = nullptr;
    Definisci();
}

bool Modulo::Enabled() const {
    // Main window at level 0: with no modal open the depth is 0 and it is enabled; a modal at
    // level 1 raises the depth to 1, so the main window is disabled and only the modal is enabled.
    return abilitato_ && R().profondita <= livello_modale_;
}

void Modulo::SetEnabled(bool v) {
    abilitato_ = v;
    Notifica(Proprieta::Abilitato);
}

// ------------------------------------------------------------------ functions

void ImpostaGestore(GestoreFinestre* g) {
    R().gestore = g;
}
GestoreFinestre& Gestore() {
    // With no manager set, events go to the default manager.
    return R().gestore ? *R().gestore : GestoreNullo();
}

void RegistraModulo(const std::string& nome, Modulo::Definizione def) {
    // Registering a name again replaces its definition.
    R().definizioni[Minuscolo(nome)] = def;
}

bool ModuloRegistrato(const std::string& nome) {
    return Registrato().definizioni.count(Minuscolo(nome)) > 0;
}

std::vector<std::string> ModuliRegistrati() {
    std::vector<std::string> nomi;
    // Names come out lower-cased and in the map's sorted order.
    for (auto& [nome, def] : Registrato().definizioni) nomi.push_back(nome);
    return nomi;
}

Modulo& Forms(const std::string& nome) {
    // An existing window is returned as it is. Otherwise one is built from its definition, without
    // loading it, and added to the creation order; an unknown name raises error 730.
    std::string k = Minuscolo(nome);
    auto it = R().moduli.find(k);
    if (it != R().moduli.end()) return *it->second;
    auto d = Registrato().definizioni.find(k);
    if (d == R().definizioni.end()) throw Rt::Error(730, "Window '" + nome + "' not found");
    auto m = std::make_unique<Modulo>(nome, d->second);
    Modulo& ref = *m;
    R().moduli[k] = std::move(m);
    R().ordine.push_back(&ref);
    return ref;
}

Modulo& Carica(const std::string& nome) {
    Modulo& f = Forms(nome);
    f.Carica();
    return f;
}

Modulo* FormSeEsiste(const std::string& nome) {
    auto it = R().moduli.find(Minuscolo(nome));
    return it == R().moduli.end() ? nullptr : it->second.get();
}

std::vector<Modulo*> Moduli() {
    return R().ordine;
}

int ProfonditaModale() {
    return R().profondita;
}

void Attiva(Modulo& f) {
    // Activate runs only when the active window actually changes.
    if (R().attivo == &f) return;
    R().attivo = &f;
    if (f.Activate) {
        auto h = f.Activate;
        h();
    }
}

Modulo* ModuloAttivo() {
    return R().attivo;
}

void ImpostaFuoco(Controllo* c) {
    if (!c) return;
    Modulo& f = c->Finestra();
    // The new control takes focus before the old one's LostFocus runs. If that handler moves focus
    // elsewhere, this control's GotFocus is skipped.
    Controllo* vecchio = f.attivo_;
    if (vecchio == c) return;
    f.attivo_ = c;
    if (vecchio) vecchio->PerdeFuoco();
    if (f.attivo_ == c) c->PrendeFuoco();
}

void TerminaProgramma(int codice) {
    Gestore().Termina(codice);
}

void AzzeraModuli() {
    // Destroys every created window and resets modal depth and activation; definitions and the
    // manager stay.
    R().moduli.clear();
    R().ordine.clear();
    R().profondita = 0;
    R().attivo = nullptr;
}

Controllo* TrovaControllo(const std::string& nomeCompleto) {
    // Parses "Window.Control(index)": "frmA.txt(3)" gives window frmA, control txt, index 3.
    // Without a dot, or with an unregistered window, the result is null; a registered window not
    // yet created is created, but not loaded.
    size_t punto = nomeCompleto.find('.');
    if (punto == std::string::npos) return nullptr;
    std::string form = nomeCompleto.substr(0, punto);
    std::string ctl = nomeCompleto.substr(punto + 1);
    int indice = -1;
    size_t par = ctl.find('(');
    if (par != std::string::npos && !ctl.empty() && ctl.back() == ')') {
        indice = std::atoi(ctl.substr(par + 1, ctl.size() - par - 2).c_str());
        ctl = ctl.substr(0, par);
    }
    if (!ModuloRegistrato(form)) return nullptr;
    return Forms(form).Trova(ctl, indice);
}

}  // namespace Ui
