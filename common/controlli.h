#pragma once
// The windows of the program as a model without widgets.
//
// Every window (Modulo) holds its controls under their own names, found
// without regard to letter case; members of a control array share a name
// and carry an index. A control keeps its text, its own visibility (not the
// effective one: a box inside a hidden frame still reads as visible when its
// own flag is set), its enabled state, its value, its list entries, its
// picture, its colour, its font and its position in twips. The logic of the
// program works on this model only, so it runs without windows; the desktop
// program binds a Qt widget to each control by object name and keeps the two
// in step (see Osservatore).
//
// Behaviours of the windows that the logic relies on:
//  - selecting an option, a list line or a combo entry from code runs its
//    Click handler at once when the selection changes, and not at all when
//    it was already selected; option groups (the options of one container)
//    can start with none selected;
//  - a window shown modally is shown through one helper that keeps a depth
//    counter; a window under a modal one counts as disabled;
//  - Activate fires when activation moves from one window of the program to
//    another, or on first display;
//  - LostFocus fires when the focus moves to another control of the same
//    window, and not again while its own handler (and its message box) runs;
//  - loading a window gives it what the run has set (PreparaAlCaricamento),
//    then runs its Load handler once; unloading runs its Unload handler and
//    puts the window back to its design state.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Ui {

// Twips: 15 twips are one pixel at 96 dpi.
inline int Pixel(int twips) {
    return (twips >= 0 ? twips + 7 : twips - 7) / 15;
}

enum class TipoControllo {
    Etichetta,       // label
    Testo,           // text box
    Opzione,         // option button
    Casella,         // check box
    Comando,         // command button
    Lista,           // list box
    Combo,           // drop-down list
    Cornice,         // frame (a container)
    Immagine,        // image
    Figura,          // picture box (a container)
    Griglia,         // flexible grid
    Progresso,       // progress bar
    ElencoImmagini,  // image list (holds picture keys; never shown)
    Grafico,         // chart
};

// What changed, for the window binding.
enum class Proprieta {
    Testo,
    Visibile,
    Abilitato,
    Valore,
    Elementi,
    Indice,
    Immagine,
    Geometria,
    Colore,
    Carattere,
    Fuoco,
    Griglia,          // a grid as a whole: rows, columns, widths, alignments, cells
    Righe,            // a grid's rows RigheCambiate() are new or changed; the rest stand
    RigaTolta,        // a grid's row RigaTolta() was taken away, the rows below it moved up
    CellaCorrente,    // a grid's current cell (Row, Col) moved
    ElementoAggiunto,  // an entry added at the end of a list or combo
    Progresso,
    Stile,
    Grafico,
    Selezione,
    RigaInAlto,       // the row a grid shows at its top, TopRow()
};

struct Geometria {
    int Left = 0, Top = 0, Width = 0, Height = 0;  // twips
};

struct Carattere {
    std::string Nome;       // empty: the window's default
    double Dimensione = 0;  // points; 0: the default
    bool Grassetto = false;
    int Charset = 0;  // 0 Western, 204 Cyrillic
};

// One point of a chart's series: its caption on the category axis and its
// value.
struct PuntoGrafico {
    std::string Etichetta;
    double Valore = 0;
};

// Alignment of a text.
enum class Allineamento { Sinistra, Centro, Destra };

class Modulo;

class Controllo {
  public:
    Controllo(Modulo& finestra, TipoControllo tipo, std::string nome, int indice, Controllo* contenitore);
    Controllo(const Controllo&) = delete;
    Controllo& operator=(const Controllo&) = delete;

    const std::string& Nome() const { return nome_; }
    int Indice() const { return indice_; }  // -1 outside a control array
    // The object name of the bound widget: the name, and "(i)" for a member
    // of a control array ("optModo(0)").
    std::string NomeOggetto() const;
    TipoControllo Tipo() const { return tipo_; }
    Modulo& Finestra() const { return *finestra_; }
    Controllo* Contenitore() const { return contenitore_; }

    // Caption of a label, button, frame, option or check box; text of a box;
    // text of the selected entry of a list or combo.
    const std::string& Text() const { return testo_; }
    void SetText(const std::string& t);  // a box's Change handler runs when the text changes
    const std::string& Caption() const { return testo_; }
    void SetCaption(const std::string& t) { SetText(t); }

    bool Visible() const { return visibile_; }  // the control's own flag
    void SetVisible(bool v);
    // Whether the control is actually on screen: its own flag, those of its
    // containers and the window's.
    bool Mostrato() const;
    bool Enabled() const { return abilitato_; }
    void SetEnabled(bool v);

    // Option or check box: selected. Command button: true while its Click
    // handler runs.
    bool Value() const { return valore_; }
    // Selecting an option from code: the other options of its container are
    // cleared and its Click handler runs, unless it was already selected.
    void SetValue(bool v);

    // Entries of a list, combo or image list.
    void AddItem(const std::string& voce);
    void RemoveItem(int i);
    void Clear();
    int ListCount() const { return static_cast<int>(voci_.size()); }
    const std::string& List(int i) const;
    const std::vector<std::string>& Voci() const { return voci_; }
    int ListIndex() const { return indice_scelto_; }
    // Selecting an entry from code: Click runs when the selection changes.
    void SetListIndex(int i);
    // The user picks entry i: a list runs Click when the selection changes,
    // a combo at every pick, also of the entry already selected.
    void SceltaUtente(int i);

    // Picture: "" none, ":name" a resource of the program, else a file.
    const std::string& Picture() const { return immagine_; }
    void SetPicture(const std::string& p);
    bool Stretch = false;

    int Left() const { return geo_.Left; }
    int Top() const { return geo_.Top; }
    int Width() const { return geo_.Width; }
    int Height() const { return geo_.Height; }
    void SetLeft(int v);
    void SetTop(int v);
    void SetWidth(int v);
    void SetHeight(int v);
    void Move(int left, int top, int width, int height);
    const Geometria& Posizione() const { return geo_; }

    // Back colour as a BGR value (top bit set: a system colour); -1 = the
    // widget's own.
    long BackColor() const { return colore_; }
    void SetBackColor(long c);
    long ForeColor() const { return colore_testo_; }
    void SetForeColor(long c);

    const Carattere& Font() const { return carattere_; }
    void SetFont(const Carattere& c);
    void SetFontName(const std::string& nome);
    void SetFontCharset(int charset);

    // Style of the design, fixed before the window is shown.
    bool MultiLine = false;
    bool Trasparente = false;  // a label without background
    bool Bordo = false;        // a border around a label, image or frame
    bool SolaLettura = false;  // a box the user cannot type into
    bool RigheAGrandezza = false;  // a grid whose rows grow to show a text wider than its column
    char PasswordChar = 0;
    Allineamento Allinea = Allineamento::Sinistra;
    // A command pressed by Enter in a one-line box of its window, as a
    // dialog's default button is.
    bool Predefinito = false;

    // Moves the input focus here (the focus-losing control of the same window
    // runs its LostFocus handler, then this one its GotFocus handler).
    void SetFocus();

    // The selected part of a box's text, in characters from 0: setting the
    // start empties the selection; a new text keeps it within the text.
    int SelStart() const { return sel_inizio_; }
    int SelLength() const { return sel_lunghezza_; }
    void SetSelStart(int v);
    void SetSelLength(int v);

    // Grid.
    int Rows() const { return righe_; }
    int Cols() const { return colonne_; }
    void SetRows(int n);
    void SetCols(int n);
    int FixedRows() const { return righe_fisse_; }
    int FixedCols() const { return colonne_fisse_; }
    void SetFixedRows(int n);
    void SetFixedCols(int n);
    const std::string& TextMatrix(int r, int c) const;
    void SetTextMatrix(int r, int c, const std::string& t);
    int Row() const { return riga_; }
    int Col() const { return colonna_; }
    void SetRow(int r);
    void SetCol(int c);
    int ColWidth(int c) const;
    void SetColWidth(int c, int twips);
    long BackColorBkg = -1, BackColorFixed = -1, BackColorSel = -1;
    void SetColoriGriglia(long celle, long fondo, long fisse, long selezione);
    // On a grid, AddItem(text) appends a row whose fields, from column 0, are
    // separated by tabs (fields beyond the last column are dropped), and
    // RemoveItem(r) removes row r.
    // Back colour of the current cell (Row, Col); -1 the grid's own.
    long CellBackColor() const;
    void SetCellBackColor(long c);
    long ColoreCella(int r, int c) const;
    // Alignment of a column (4: centred); -1 the grid's own.
    int ColAlignment(int c) const;
    void SetColAlignment(int c, int a);
    // The row a grid shows at its top (0 unless scrolled, by the user too);
    // setting it scrolls the grid there, also to where the model had it.
    int TopRow() const { return riga_in_alto_; }
    void SetTopRow(int r);
    // Height of a row in twips (240 unless set).
    int RowHeight(int r) const;
    void SetRowHeight(int r, int twips);
    // For the window binding, what the last change of the grid touched: the
    // rows from `first` up to `second` (excluded) of a Righe notification,
    // the row of a RigaTolta one.
    std::pair<int, int> RigheCambiate() const { return righe_cambiate_; }
    int RigaTolta() const { return riga_tolta_; }

    // Progress bar.
    int Min() const { return minimo_; }
    int Max() const { return massimo_; }
    int ValoreBarra() const { return barra_; }
    void SetMin(int v);
    void SetMax(int v);
    void SetValoreBarra(int v);

    // Chart: its one series, in category order (captions with their
    // values); setting it replaces the series.
    const std::vector<PuntoGrafico>& DatiGrafico() const { return punti_; }
    void SetDatiGrafico(std::vector<PuntoGrafico> punti);

    // Event handlers. Click also stands for a command button's press and
    // for a selection; the binding calls Premi() for the user's click.
    std::function<void()> Click, DblClick, GotFocus, LostFocus, Change, MouseMove;
    // The user's click: an option becomes selected (its Click running when
    // it changes), a check box toggles, a button runs Click with Value true,
    // any other control runs Click.
    void Premi();
    // Runs LostFocus, unless it is already running for this control.
    void PerdeFuoco();
    // Runs GotFocus.
    void PrendeFuoco();

    // The window binding: told of every change, with the bound widget.
    std::function<void(Controllo&, Proprieta)> Osservatore;
    void* Legame = nullptr;

  private:
    friend class Modulo;
    void Notifica(Proprieta p);
    void Esegui(const std::function<void()>& h);
    Modulo* finestra_;
    TipoControllo tipo_;
    std::string nome_;
    int indice_;
    Controllo* contenitore_;
    std::string testo_;
    bool visibile_ = true, abilitato_ = true, valore_ = false;
    std::vector<std::string> voci_;
    int indice_scelto_ = -1;
    std::string immagine_;
    Geometria geo_;
    long colore_ = -1, colore_testo_ = -1;
    Carattere carattere_;
    int righe_ = 2, colonne_ = 2, righe_fisse_ = 1, colonne_fisse_ = 1, riga_ = 0, colonna_ = 0,
        riga_in_alto_ = 0;
    std::vector<std::string> celle_;
    std::vector<long> colori_celle_;
    std::vector<int> larghezze_, allineamenti_, altezze_;
    void Rimodella(int righe, int colonne, int rigaTolta = -1);
    // Tells the binding that the rows [da, a) are new or changed.
    void NotificaRighe(int da, int a);
    std::pair<int, int> righe_cambiate_{0, 0};
    int riga_tolta_ = -1;
    int minimo_ = 0, massimo_ = 100, barra_ = 0;
    std::vector<PuntoGrafico> punti_;
    bool in_perdita_fuoco_ = false;
    int sel_inizio_ = 0, sel_lunghezza_ = 0;
    int Caratteri() const;
};

// A window: its controls in creation order (the order of its control
// collection) and its own state.
class Modulo {
  public:
    using Definizione = std::function<void(Modulo&)>;
    Modulo(std::string nome, Definizione def);
    Modulo(const Modulo&) = delete;
    Modulo& operator=(const Modulo&) = delete;

    const std::string& Nome() const { return nome_; }

    // Declares a control (design time); `contenitore` is the frame or picture
    // box that holds it, nullptr for the window itself.
    Controllo& Aggiungi(TipoControllo tipo, const std::string& nome, Geometria g = {},
                        const std::string& testo = {}, Controllo* contenitore = nullptr, int indice = -1);

    // The control of that name (and index), letter case ignored; raises the
    // run-time error 730 "Control not found" when there is none.
    Controllo& operator()(const std::string& nome, int indice = -1);
    Controllo* Trova(const std::string& nome, int indice = -1) const;
    // Number of members of a control array (0 when there is no such array).
    int Conta(const std::string& nome) const;
    const std::vector<std::unique_ptr<Controllo>>& Controlli() const { return controlli_; }

    const std::string& Caption() const { return titolo_; }
    void SetCaption(const std::string& t);
    const std::string& Icon() const { return icona_; }  // resource name, "" none
    void SetIcon(const std::string& risorsa);
    long BackColor() const { return colore_; }
    void SetBackColor(long c);

    // Outer size and place in twips: the client area plus the borders and,
    // for a window with a title bar, the bar (what code reads and sets at
    // run time).
    int Width() const { return geo_.Width; }
    int Height() const { return geo_.Height; }
    int Left() const { return geo_.Left; }
    int Top() const { return geo_.Top; }
    void SetSize(int width, int height);
    // The client area in twips, where the controls are placed. A window's
    // design gives its client size (set it after BarraTitolo).
    int ClientWidth() const { return geo_.Width - BordoOrizzontale(); }
    int ClientHeight() const { return geo_.Height - BordoVerticale(); }
    void SetClientSize(int width, int height);
    // What the frame adds to the client area: 4 pixels of border each side,
    // and a title bar of 23 pixels.
    int BordoOrizzontale() const { return BarraTitolo ? 120 : 0; }
    int BordoVerticale() const { return BarraTitolo ? 465 : 0; }
    // Design style of the window.
    bool BordoFisso = true;  // the user cannot resize it
    bool PulsanteMassimizza = false;
    bool PulsanteMinimizza = true;
    // A close box; without it the window's own commands are the only way
    // out (the system's close command, Alt+F4, does nothing).
    bool PulsanteChiudi = true;
    bool BarraTitolo = true;
    // A window without a title bar: a single line round it.
    bool BordoSingolo = false;
    bool CentraSchermo = true;  // centred on the screen at every showing

    bool Caricato() const { return caricato_; }
    // Loads the window when it is not loaded: PreparaAlCaricamento, then its
    // Load handler, run once.
    void Carica();
    bool Visible() const { return visibile_; }
    void Show();  // shown modeless; becomes the active window
    void Hide();
    // Shows the window modally: returns when it has been hidden or unloaded.
    void MostraModale();
    // Unloads the window: its Unload handler runs, it disappears, and the
    // next load starts again from its design state.
    void Unload();
    // The window's own enabled state, and not covered by a modal window.
    bool Enabled() const;
    void SetEnabled(bool v);
    int LivelloModale() const { return livello_modale_; }

    Controllo* ControlloAttivo() const { return attivo_; }

    // QueryUnload, when set, runs in place of the unload when the user closes
    // the window with its close box: a window that is only ever hidden.
    std::function<void()> Load, Activate, QueryUnload, Scarica;

    // The window binding: told of the window's own changes.
    std::function<void(Modulo&, Proprieta)> Osservatore;
    void* Legame = nullptr;

  private:
    friend class Controllo;
    friend void ImpostaFuoco(Controllo* c);
    void Definisci();
    void Notifica(Proprieta p);
    std::string nome_;
    Definizione definizione_;
    std::vector<std::unique_ptr<Controllo>> controlli_;
    // Controls of earlier loads, kept alive: a handler may unload the window
    // that holds it and still be running.
    std::vector<std::unique_ptr<Controllo>> scartati_;
    std::string titolo_, icona_;
    long colore_ = -1;
    Geometria geo_;
    bool caricato_ = false, visibile_ = false, abilitato_ = true, in_caricamento_ = false;
    int livello_modale_ = 0;
    Controllo* attivo_ = nullptr;
};

// What the window system does for the model (the desktop program installs its
// own; without one, windows exist only as the model and a modal window
// returns at once, as if the user had closed it).
class GestoreFinestre {
  public:
    virtual ~GestoreFinestre() = default;
    virtual void Caricato(Modulo&) {}
    virtual void Mostra(Modulo&) {}
    virtual void Nascondi(Modulo&) {}
    // Waits while the window is shown modally; returns once it is hidden or
    // unloaded.
    virtual void EseguiModale(Modulo&) {}
    virtual void Scaricato(Modulo&) {}
    // Ends the program at once with that exit code.
    virtual void Termina(int) {}
};
void ImpostaGestore(GestoreFinestre* g);
GestoreFinestre& Gestore();

// Windows are declared once by name with the function that adds their
// controls; each subsystem registers its windows.
void RegistraModulo(const std::string& nome, Modulo::Definizione def);
struct RegistrazioneModulo {
    RegistrazioneModulo(const char* nome, Modulo::Definizione def) { RegistraModulo(nome, std::move(def)); }
};
bool ModuloRegistrato(const std::string& nome);
// The names of the registered windows, sorted, in lower case.
std::vector<std::string> ModuliRegistrati();
// Registers the windows of the program; the registry calls it once, before
// its first look-up (defined with the windows, in shell/finestre.cpp).
void RegistraFinestreProgramma();
// What a window of the program is given each time it loads, before its Load
// handler: what the run has set that its design does not hold (the captions
// and fonts of the language, the technical mode's label). An unload puts the
// window back to its design, so a window loaded again shows as at its first
// showing (defined with the windows, in shell/finestre.cpp).
void PreparaAlCaricamento(Modulo& f);
// The window of that name, its controls declared, not loaded. Raises the
// run-time error 730 for a name that no window has.
Modulo& Forms(const std::string& nome);
// The window, loaded first when it is not.
Modulo& Carica(const std::string& nome);
// The window if it has been created, else nullptr.
Modulo* FormSeEsiste(const std::string& nome);
// Every window created so far, in creation order.
std::vector<Modulo*> Moduli();

// Modal depth: the number of windows shown modally at this moment.
int ProfonditaModale();
// Activation moves to a window: its Activate handler runs unless it was the
// active window already.
void Attiva(Modulo& f);
Modulo* ModuloAttivo();
// The focus moves to a control (nullptr: to nothing): the control of the same
// window that had the focus runs its LostFocus handler.
void ImpostaFuoco(Controllo* c);

// Ends the program (through the window system).
void TerminaProgramma(int codice = 0);

// Forgets every window and the modal and activation state (tests only).
void AzzeraModuli();

// A "form.control" name (with "(i)" for an array member) as a control of the
// model, when such a window is registered and has it.
Controllo* TrovaControllo(const std::string& nomeCompleto);

}  // namespace Ui
