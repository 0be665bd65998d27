#pragma once
// The windows interface on Qt: message boxes, pending events, the mouse
// pointer, and the controls the engine touches: those of the model of the
// windows (common/controlli.h), else found by object name ("form.control")
// among the program's top-level windows.
#include <QString>
#include <QWidget>

#include "common/windows_interface.h"

class FinestreQt : public Ui::IFinestre {
  public:
    int MsgBox(const std::string& text, int style, const std::string& title) override;
    void DoEvents() override;
    void SetMousePointer(int pointer) override;
    int MousePointer() const override { return pointer_; }
    void ListAddItem(const std::string& control, const std::string& item) override;
    void ListClear(const std::string& control) override;
    std::vector<std::string> ListItems(const std::string& control) const override;
    bool Visible(const std::string& control) const override;
    void SetVisible(const std::string& control, bool visible) override;
    std::string Text(const std::string& control) const override;
    void SetText(const std::string& control, const std::string& text) override;

    // The window or control named "form" or "form.control", or nullptr.
    static QWidget* Trova(const std::string& name);
    // Whether the window system's turn that runs now was given by DoEvents
    // (the program's code waits below it).
    static bool DuranteDoEvents() { return duranteDoEvents_ > 0; }

    // The shortest time between two turns of the window system that
    // DoEvents gives (milliseconds): the windows are brought up to date
    // several times within the tenth of a second.
    static constexpr int IntervalloEventi = 40;

  private:
    int pointer_ = Ui::vbDefault;
    static inline int duranteDoEvents_ = 0;
};
