#pragma once

// Programs the program starts: the configurator, the desktop's document
// opener, the spreadsheet engine. Each starts without a shell and with an
// environment built before it starts: the program's own less its VANTIX_*
// settings, which hold the database key, the access codes and the passwords
// (a child's environment is readable by anyone who may read its /proc entry).

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace Processi {

// Whether an environment entry ("NAME=value") is one of the program's
// settings, which no child receives.
bool Riservata(const std::string& voce);

// The program's environment without its settings, in the order it holds them.
std::vector<std::string> AmbienteFigli();

// The environment `voci` (NAME=value entries) with its characters in UTF-8,
// for a child that reads the paths it is given in the encoding of its
// characters' locale (LC_CTYPE, or LC_ALL, or LANG), as LibreOffice does: a
// locale this machine does not have (the C library falls back to plain
// ASCII) or one that is not UTF-8 would leave it unable to open a folder
// whose path has an accent. Where that locale is such, LC_CTYPE is
// "C.UTF-8" (LC_ALL, which would override it, given to LANG, to which the
// other categories fall back); where it is UTF-8 here already, `voci` stands
// as it is.
std::vector<std::string> InUtf8(std::vector<std::string> voci);

// fork, with every signal blocked across it: no signal runs the program's
// handlers in the child, which would act for the program (write into its pipe
// of end requests, end the child it is starting). The parent's mask is put
// back; the child's stays blocked until it calls SegnaliPredefiniti.
pid_t Biforca();

// In a child made with Biforca, before it runs its program: every signal at
// its default action and none blocked, as Avvia starts its children. Only
// calls that are safe in the copy of a process with threads.
void SegnaliPredefiniti();

// Whether a start gives way to the program's end (Segnali): the desktop's
// opener does, so that nothing is handed to the desktop once the end is asked.
enum class AllaFine {
    Indifferente,  // started and waited for whatever is asked
    Cede,          // never started once the end is asked; the wait ends as soon as it is
};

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
        Rinunciato,  // not started: the program's end was asked (AllaFine::Cede)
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
// With AllaFine::Cede, an end asked (Segnali::Chiesta) before the child's
// program is loaded never lets it run, whichever thread the signal comes to:
// the request is read as the last step before the forked child is let go,
// and a signal that comes after that and before the child's program is
// loaded ends the child there (Segnali::Partenza). Once the child runs, the
// wait ends as soon as the end is asked, as for a child still running.
// Never throws.
Esito AvviaEAttendi(const std::string& programma, const std::vector<std::string>& argomenti,
                    std::chrono::milliseconds attesa,
                    const std::vector<std::string>& ambiente = AmbienteFigli(),
                    AllaFine allaFine = AllaFine::Indifferente);

}  // namespace Processi
