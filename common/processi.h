#pragma once

// Programs the program starts: the configurator, the desktop's document
// opener, the spreadsheet engine. Each starts without a shell and with an
// environment built before it starts: the program's own less its VANTIX_*
// settings, which hold the database key, the access codes and the passwords
// (a child's environment is readable by anyone who may read its /proc entry).

#include <chrono>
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

// What became of a child of AvviaEAttendi within its wait.
struct Esito {
    enum Stato {
        NonAvviato,  // it could not be started
        InCorso,     // still running when the wait ended: left to the collector
        Uscito,      // it ended with the exit status `codice`
        Terminato,   // a signal ended it, `codice` the signal
    };
    Stato stato = NonAvviato;
    int codice = 0;
};

// Starts the child as Avvia does, then waits at most `attesa` for its end:
// a program that answers by its exit status (the desktop's opener) tells
// whether it did its job, while one that goes on running past the wait
// (an application kept in the foreground until it is closed) never holds
// the caller longer; it is then collected when it ends, as Avvia's are.
// The wait also ends, as for a child still running, as soon as `smetti`
// (when given) answers true: the program asked to end (Segnali::Chiesta).
// Never throws.
Esito AvviaEAttendi(const std::string& programma, const std::vector<std::string>& argomenti,
                    std::chrono::milliseconds attesa,
                    const std::vector<std::string>& ambiente = AmbienteFigli(), bool (*smetti)() = nullptr);

}  // namespace Processi
