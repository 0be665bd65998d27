#pragma once
// The end of a calculation that a model has already reported.
#include <string>

#include "common/runtime.h"

namespace Mod_main {

// Thrown by a model that has reported a failure of its own (its message shown
// where the model shows one, a "006" row logged under the model's name): the
// calculation in progress ends. It is a run-time error, so a handler that does
// not know it still stops the calculation; a handler that logs run-time errors
// as "006" lets this one pass without a second row.
class CalcoloInterrotto : public Rt::Error {
public:
    using Rt::Error::Error;
    // A model whose solver could not go on (it has logged why).
    CalcoloInterrotto() : Rt::Error(0, "calcolo interrotto") {}
    explicit CalcoloInterrotto(const Rt::Error& e) : Rt::Error(e.Number, e.Description) {}
};

}  // namespace Mod_main
