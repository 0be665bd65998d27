#include "common/runtime.h"

#include <cfloat>

#include "common/windows_interface.h"

namespace Rt {

std::string ErrorText(int number) {
    switch (number) {
        case ErrInvalidCall: return "Invalid procedure call or argument";
        case ErrOverflow: return "Overflow";
        case ErrSubscript: return "Subscript out of range";
        case ErrDivisionByZero: return "Division by zero";
        case ErrTypeMismatch: return "Type mismatch";
        default: return "Application-defined or object-defined error";
    }
}

void Raise(int number) { throw Error(number, ErrorText(number)); }

double Pow(double base, double exponent) {
    Finite(base);
    Finite(exponent);
    if (base < 0.0 && exponent != std::trunc(exponent)) Raise(ErrInvalidCall);
    if (base == 0.0 && exponent < 0.0) Raise(ErrInvalidCall);
    return Finite(std::pow(base, exponent));
}

std::string ApplicationErrorText(const std::string& context, const std::string& procedure, int number,
                                 const std::string& text) {
    return "APPLICATION: " + context + " --- Function: " + procedure + " --- Error: (" + std::to_string(number) +
           "--" + text + ")";
}

void ShowApplicationError(const std::string& context, const std::string& procedure, const Error& e) {
    auto& ui = Ui::Finestre();
    ui.MsgBox(ApplicationErrorText(context, procedure, e.Number, e.Description), Ui::vbExclamation,
              ApplicationErrorTitle);
    ui.SetMousePointer(Ui::vbDefault);
}

}  // namespace Rt
