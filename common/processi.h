#pragma once

// Programs the program starts: the configurator, the desktop's document
// opener, the spreadsheet engine. Each starts without a shell and with an
// environment built before it starts: the program's own less its VANTIX_*
// settings, which hold the database key, the access codes and the passwords
// (a child's environment is readable by anyone who may read its /proc entry).

#include <string>
#include <vector>

namespace Processi {

// Whether an environment entry ("NAME=value") is one of the program's
// settings, which no child receives.
bool Riservata(const std::string& voce);

// The program's environment without its settings, in the order it holds them.
std::vector<std::string> AmbienteFigli();

// In a child made with fork, before it runs its program: every signal at its
// default action and none blocked, as Avvia starts its children. Only calls
// that are safe in the copy of a process with threads.
void SegnaliPredefiniti();

// Starts `programma` (a path, or a name looked up in PATH when it holds no
// '/') with `argomenti` and `ambiente`, in a session of its own, with every
// signal at its default action and none blocked; the child is collected when
// it ends (by a thread of its own, else by the next call), so no finished
// program stays behind. False when it could not be started; never throws.
bool Avvia(const std::string& programma, const std::vector<std::string>& argomenti,
           const std::vector<std::string>& ambiente = AmbienteFigli());

}  // namespace Processi
