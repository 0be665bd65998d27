/*
 * Holds the window layer the engine calls. Finestre returns the implementation set with
 * ImpostaFinestre, or a recording one when none is set. The recording one passes calls to a real
 * control when TrovaControllo finds it; otherwise it keeps lists, visibility and texts in maps
 * keyed by control name. It logs messages and list additions as events and answers message boxes
 * from a queue. Counters track suspended and new user input, and a stack of actions runs before
 * each message box.
 */
#include "common/windows_interface.h"

#include "common/controlli.h"

namespace Ui {

namespace {
IFinestre* g_current = nullptr;
int g_inputSospeso = 0;

// Start values of the controls the engine reads.
const std::map<std::string, std::string>& TestiIniziali() {
    static const std::map<std::string, std::string> m = {{"frmDettaglio1.txtaria", "0"}};
    return m;
}
}  // namespace

// Scopes may nest: input counts as suspended while any instance is alive.
InputSospeso::InputSospeso() { ++g_inputSospeso; }
InputSospeso::~InputSospeso() { --g_inputSospeso; }
bool InputUtenteSospeso() { return g_inputSospeso > 0; }

namespace {
long g_inputUtente = 0;
}  // namespace

long InputUtente() {
    return g_inputUtente;
}
void NuovoInputUtente() {
    ++g_inputUtente;
}

namespace {
PrimaDiUnMessaggio* g_primaDiUnMessaggio = nullptr;
}  // namespace

// Pushes itself onto a stack linked through precedente_, so MessaggioInArrivo runs the newest
// action first.
PrimaDiUnMessaggio::PrimaDiUnMessaggio(std::function<void()> azione)
    : azione_(std::move(azione)), precedente_(g_primaDiUnMessaggio) {
    g_primaDiUnMessaggio = this;
}

PrimaDiUnMessaggio::~PrimaDiUnMessaggio() {
    // Instances end in the reverse order of their start (they live in scopes).
    g_primaDiUnMessaggio = precedente_;
}

void MessaggioInArrivo() {
    for (PrimaDiUnMessaggio* p = g_primaDiUnMessaggio; p; p = p->precedente_)
        if (p->azione_) p->azione_();
}

FinestreRegistrate& FinestreDiProva() {
    static FinestreRegistrate f;
    return f;
}

IFinestre& Finestre() { return g_current ? *g_current : FinestreDiProva(); }
void ImpostaFinestre(IFinestre* impl) { g_current = impl; }

int FinestreRegistrate::MsgBox(const std::string& text, int style, const std::string& title) {
    MessaggioInArrivo();
    Evento e;
    e.Msg = {text, style, title};
    events_.push_back(e);
    // Queued answers are used in order. With none left, a yes/no box answers vbYes and any other
    // style vbOK; the low three bits of style choose the buttons.
    if (!Risposte.empty()) {
        int r = Risposte.front();
        Risposte.pop_front();
        return r;
    }
    return (style & 7) == vbYesNo ? vbYes : vbOK;
}

void FinestreRegistrate::ListAddItem(const std::string& control, const std::string& item) {
    if (Controllo* c = TrovaControllo(control))
        c->AddItem(item);
    else
        lists_[control].push_back(item);
    // The addition is logged even when a real control received it; clearing a list is not logged.
    Evento e;
    e.IsMessage = false;
    e.Control = control;
    e.Item = item;
    events_.push_back(e);
}

void FinestreRegistrate::ListClear(const std::string& control) {
    if (Controllo* c = TrovaControllo(control))
        c->Clear();
    else
        lists_[control].clear();
}

std::vector<std::string> FinestreRegistrate::ListItems(const std::string& control) const {
    if (Controllo* c = TrovaControllo(control)) return c->Voci();
    auto it = lists_.find(control);
    return it == lists_.end() ? std::vector<std::string>{} : it->second;
}

bool FinestreRegistrate::Visible(const std::string& control) const {
    // A name without a dot that is a registered module stands for a whole form.
    if (control.find('.') == std::string::npos && ModuloRegistrato(control)) return Forms(control).Visible();
    if (Controllo* c = TrovaControllo(control)) return c->Visible();
    auto it = visible_.find(control);
    return it != visible_.end() && it->second;
}

void FinestreRegistrate::SetVisible(const std::string& control, bool visible) {
    if (control.find('.') == std::string::npos && ModuloRegistrato(control)) {
        if (visible)
            Forms(control).Show();
        else
            Forms(control).Hide();
    } else if (Controllo* c = TrovaControllo(control)) {
        c->SetVisible(visible);
    } else {
        visible_[control] = visible;
    }
}

std::string FinestreRegistrate::Text(const std::string& control) const {
    if (Controllo* c = TrovaControllo(control)) return c->Text();
    auto it = text_.find(control);
    if (it != text_.end()) return it->second;
    // With no control and no stored text, the start value is used, or else an empty string.
    auto d = TestiIniziali().find(control);
    return d == TestiIniziali().end() ? std::string() : d->second;
}

void FinestreRegistrate::SetText(const std::string& control, const std::string& text) {
    if (Controllo* c = TrovaControllo(control))
        c->SetText(text);
    else
        text_[control] = text;
}

// Only stored entries and start values count; a control that TrovaControllo alone can find does
// not.
bool FinestreRegistrate::Registrato(const std::string& control) const {
    return lists_.count(control) || visible_.count(control) || text_.count(control) ||
           TestiIniziali().count(control);
}

void FinestreRegistrate::Reset() {
    AzzeraModuli();
    pointer_ = vbDefault;
    lists_.clear();
    visible_.clear();
    text_.clear();
    events_.clear();
    Risposte.clear();
    EventiProcessati = 0;
}

// Swapping returns the log and leaves it empty, so each event is taken only once.
std::vector<FinestreRegistrate::Evento> FinestreRegistrate::TakeEvents() {
    std::vector<Evento> out;
    out.swap(events_);
    return out;
}

}  // namespace Ui
