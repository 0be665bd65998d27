#pragma once
// What the engine and the data readers may do to windows: message boxes,
// letting pending window events run, the mouse pointer, and the few controls
// they touch, named "form.control" (or "form" for a window's visibility).
// A control that the model of the windows (common/controlli.h) has is read
// and written there, so both implementations agree with the windows.
// The desktop program installs its Qt implementation; tests and the probe use
// the recording one.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Ui {

// Message box styles and answers: the numbers the windows' code passes and
// compares.
inline constexpr int vbOKOnly = 0;
inline constexpr int vbOKCancel = 1;
inline constexpr int vbYesNo = 4;
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;
inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

// Mouse pointers.
inline constexpr int vbDefault = 0;
inline constexpr int vbHourglass = 11;

class IFinestre {
public:
    virtual ~IFinestre() = default;
    virtual int MsgBox(const std::string& text, int style, const std::string& title) = 0;
    virtual void DoEvents() = 0;
    virtual void SetMousePointer(int pointer) = 0;
    virtual int MousePointer() const = 0;
    virtual void ListAddItem(const std::string& control, const std::string& item) = 0;
    virtual void ListClear(const std::string& control) = 0;
    virtual std::vector<std::string> ListItems(const std::string& control) const = 0;
    virtual bool Visible(const std::string& control) const = 0;
    virtual void SetVisible(const std::string& control, bool visible) = 0;
    virtual std::string Text(const std::string& control) const = 0;
    virtual void SetText(const std::string& control, const std::string& text) = 0;
};

// While an instance lives, the pending events that DoEvents lets run leave
// out the user's input (painting goes on): a computation that lets windows
// repaint is never entered again from a click or a key.
class InputSospeso {
public:
    InputSospeso();
    ~InputSospeso();
    InputSospeso(const InputSospeso&) = delete;
    InputSospeso& operator=(const InputSospeso&) = delete;
};
bool InputUtenteSospeso();

// The inputs of the user so far, counted: each click or choice of the user
// on a control of the windows (Controllo::Premi, SceltaUtente, which the
// window binding calls for the user's own), each request of the probe.
// What one input sets off (a click, the boxes it shows, the windows it
// opens and the recomputes their activation runs) shares its number.
long InputUtente();
void NuovoInputUtente();

// While an instance lives, its action runs before every message box waits for
// the user (the newest first): a run that holds a write transaction commits
// it there, so that no other process waits on the database for as long as
// the box stays open.
class PrimaDiUnMessaggio {
public:
    explicit PrimaDiUnMessaggio(std::function<void()> azione);
    ~PrimaDiUnMessaggio();
    PrimaDiUnMessaggio(const PrimaDiUnMessaggio&) = delete;
    PrimaDiUnMessaggio& operator=(const PrimaDiUnMessaggio&) = delete;

private:
    std::function<void()> azione_;
    PrimaDiUnMessaggio* precedente_;
    friend void MessaggioInArrivo();
};
// Runs the actions above; every implementation's MsgBox calls it first.
void MessaggioInArrivo();

// The implementation in use (the recording one until the program installs
// its own).
IFinestre& Finestre();
void ImpostaFinestre(IFinestre* impl);

// The hourglass pointer for a scope; the pointer that was there before comes
// back at its end (the default outside a run, the hourglass inside one).
class Clessidra {
  public:
    Clessidra() : prima_(Finestre().MousePointer()) { Finestre().SetMousePointer(vbHourglass); }
    ~Clessidra() { Finestre().SetMousePointer(prima_); }
    Clessidra(const Clessidra&) = delete;
    Clessidra& operator=(const Clessidra&) = delete;

  private:
    int prima_;
};

// Records everything; answers message boxes from a queue of prepared
// answers, else with OK (or Yes for a question).
class FinestreRegistrate : public IFinestre {
public:
    struct Messaggio {
        std::string Testo;
        int Stile = 0;
        std::string Titolo;
    };
    struct Evento {  // a message box or an item added to a list, in order
        bool IsMessage = true;
        Messaggio Msg;
        std::string Control, Item;
    };

    int MsgBox(const std::string& text, int style, const std::string& title) override;
    void DoEvents() override { ++EventiProcessati; }
    void SetMousePointer(int pointer) override { pointer_ = pointer; }
    int MousePointer() const override { return pointer_; }
    void ListAddItem(const std::string& control, const std::string& item) override;
    void ListClear(const std::string& control) override;
    std::vector<std::string> ListItems(const std::string& control) const override;
    bool Visible(const std::string& control) const override;
    void SetVisible(const std::string& control, bool visible) override;
    std::string Text(const std::string& control) const override;
    void SetText(const std::string& control, const std::string& text) override;

    void Reset();
    // True when a control outside the model of the windows has been written
    // (list, visibility or text) or has a start value here.
    bool Registrato(const std::string& control) const;
    std::vector<Evento> TakeEvents();  // returns and forgets the events since the last call
    std::deque<int> Risposte;          // answers for the next message boxes
    long EventiProcessati = 0;

private:
    int pointer_ = vbDefault;
    std::map<std::string, std::vector<std::string>> lists_;
    std::map<std::string, bool> visible_;
    std::map<std::string, std::string> text_;
    std::vector<Evento> events_;
};

FinestreRegistrate& FinestreDiProva();  // the recording instance

}  // namespace Ui
