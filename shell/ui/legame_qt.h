#pragma once
// The Qt windows of the model of controls (common/controlli.h).
//
// Each window of the model gets a top-level QWidget when it is loaded; each
// control is bound to the child widget whose object name is the control's
// ("optModo(0)" for an array member), compared without regard to case; a
// control without such a widget gets a widget of its kind, placed from its
// twips. The model is the master: its changes are copied to the widgets, and
// the user's actions on the widgets go to the model, which runs the handlers.
//
// The rules of the windows kept here:
//  - Activate runs when activation moves between the program's windows (not
//    when the user comes back from another application);
//  - LostFocus runs when the focus moves to another control of the same
//    window; not on a switch to another application, not for a popup or a
//    message box, and not again while its own handler runs;
//  - a window shown modally runs a local event loop until it is hidden or
//    unloaded;
//  - closing a window with its close box unloads it.
#include <QEventLoop>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>

#include "common/controlli.h"

class QProgressBar;

class FinestraQt : public QWidget {
    Q_OBJECT
  public:
    explicit FinestraQt(Ui::Modulo& modello);
    ~FinestraQt() override;

    Ui::Modulo& Modello() const { return *modello_; }
    // The widget bound to a control, or nullptr.
    QWidget* Widget(const Ui::Controllo& c) const;
    // The window bound to a model window, or nullptr when it is not loaded.
    static FinestraQt* Di(const Ui::Modulo& m);
    // The control bound to a widget (or to one of its parents), or nullptr.
    static Ui::Controllo* ControlloDi(QWidget* w);

    void Aggiorna(Ui::Controllo& c, Ui::Proprieta p);
    void AggiornaFinestra(Ui::Proprieta p);
    void Mostra();
    void EseguiModale();
    void FineModale();
    void Stacca();  // the model window was unloaded

  protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void MostraProgresso(Ui::Controllo& c, QProgressBar* b);
    void Costruisci();
    QWidget* Crea(Ui::Controllo& c, QWidget* genitore);
    void Collega(Ui::Controllo& c, QWidget* w);
    void AggiornaTutto(Ui::Controllo& c);
    Ui::Modulo* modello_;
    std::map<const Ui::Controllo*, QPointer<QWidget>> widget_;
    QEventLoop* ciclo_ = nullptr;
    bool aggiornando_ = false;
    bool staccata_ = false;
};

// The window system of the model on Qt.
class LegameQt : public Ui::GestoreFinestre {
  public:
    LegameQt();
    void Caricato(Ui::Modulo& m) override;
    void Mostra(Ui::Modulo& m) override;
    void Nascondi(Ui::Modulo& m) override;
    void EseguiModale(Ui::Modulo& m) override;
    void Scaricato(Ui::Modulo& m) override;
    void Termina(int codice) override;

    bool Terminato() const { return terminato_; }
    int Codice() const { return codice_; }
    // Deletes every window (the program or a test that starts again).
    void Chiudi();
    // What ending the program does (tests replace it); by default the event
    // loop of the application ends with the code.
    std::function<void(int)> AllaFine;

  private:
    bool terminato_ = false;
    int codice_ = 0;
};

// Runs a call that comes from the user's action on a widget; a failure is
// shown with the unexpected-failure message instead of ending the program;
// work given up because the program is ending (Segnali::Interrotto) shows
// nothing.
void Protetto(const std::string& contesto, const std::string& procedura, const std::function<void()>& f);

// Clears the upper halves of the vector registers (on a processor with AVX):
// Qt's code may leave them in use, and the program's arithmetic, compiled for
// the base instruction set, then pays at its floating-point instructions.
// Measured on AMD EPYC (Zen 4) processors: a rating with the upper halves
// left in use on purpose took 1.2 to 2.1 times as long as with them cleared
// (BM_ValutaUnModelloRegistriSporchi, bench/bench_velocita.cpp), while
// "Calcola" of 2000 models in the window (BM_CalcolaFinestra,
// bench/ui/bench_finestre.cpp) took the same time, within the measurement's
// spread, with and without this clearing. Called where control comes back
// from Qt to the program's code: the handlers of the user's actions, the end
// of a modal window, of the window system's turn and of a message box, and
// after the binding copies a change into the widgets.
void RegistriVettorialiPuliti();

// A font of the model as the Qt font that draws it: the forms' faces mapped to
// metric-compatible ones at the pixel size of the design.
QFont CarattereQt(const Ui::Carattere& k);

// A BGR colour value of the model as a Qt colour (a value with the top bit set
// names a system colour).
QColor ColoreQt(long bgr);
