#pragma once
// The end that the desktop session or a terminal asks of the program:
// SIGTERM (a logout, `kill`), SIGINT (Ctrl+C) and SIGHUP (the terminal gone).
//
// A signal may arrive anywhere, on any thread; its handler only writes the
// signal's number into a pipe and wakes a guard thread (both safe inside a
// handler). The program watches the pipe's reading end from its event loop
// and ends there as its exit button ends it. Should the process still run a
// while after the first signal (its event loop kept from running), the
// guard removes what the process would have left behind and ends it.
#include <signal.h>

#include <chrono>

namespace Segnali {

// The signals caught.
inline constexpr int Catturati[] = {SIGHUP, SIGINT, SIGTERM};

// Installs the handlers (once; later calls change nothing) and starts the
// guard: `attesa` after the first signal it runs `ultima` and ends the
// process with exit code 1. Returns the reading end of the pipe
// (non-blocking), -1 when it could not be made.
int Installa(std::chrono::milliseconds attesa, void (*ultima)());

// The next signal waiting in the pipe, 0 when none is.
int Leggi();

// Whether a caught signal has asked the program to end (from any thread).
bool Chiesta();

// A wait for something another process holds (a lock on a database) gives
// up as soon as the end is asked (Chiesta), so that the end does not wait
// for it; once out of the calls it waited in, the waiting code calls
// Interrompi. That runs the program's end at once (`fine`, given here,
// which does not come back) unless the program has none or is ending
// already; then Interrompi returns and the code fails as it would have
// after its wait.
void ImpostaInterruzione(void (*fine)());
void Interrompi();

}  // namespace Segnali
