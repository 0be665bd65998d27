#pragma once
// The end that the desktop session or a terminal asks of the program:
// SIGTERM (a logout, `kill`), SIGINT (Ctrl+C) and SIGHUP (the terminal gone).
//
// A signal may arrive anywhere, on any thread; its handler only sets the
// request, ends a child being started that must not run once the end is
// asked (Partenza), writes the signal's number into a pipe and wakes a guard
// thread (all safe inside a handler). The program watches the pipe's reading
// end from its event loop and ends there as its exit button ends it. Should
// the process still run a while after the first signal (its event loop kept
// from running), the guard removes what the process would have left behind
// and ends it.
#include <signal.h>
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <stdexcept>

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

// A long piece of work that runs below the event loop (a document being
// made: the workbook export, the report, the data sheet) asks between its
// steps whether the end was asked, through FermaSeChiesta: once it was, the
// work does not go on. Interrompi runs the program's end there; where it
// comes back (no end given, or the end already under way), FermaSeChiesta
// throws Interrotto, and the work gives up as on a failure, leaving nothing
// half-made, handing nothing to the desktop and showing no message. While
// nothing is asked it costs one atomic load.
struct Interrotto : std::runtime_error {
    Interrotto();
};
void FermaSeChiesta();

// The start of a child that must not run once the end is asked (the
// desktop's opener). The child, forked, waits for its starter's go before it
// runs its program; the starter names it here, then reads Chiesta as the last
// step before the go, and gives it up when the end was asked. From the naming
// until the object goes (once the child runs its program, or has ended) the
// handler, wherever it runs, ends the child (SIGKILL) as it sets the request:
// an end asked before the child's program is loaded never lets it run,
// whichever thread the signal comes to. `caricato` is the reading end of a
// pipe whose only writer the child's program closes as it is loaded (-1:
// none): once it has hung up the child runs its program and the handler
// leaves it running, as it leaves any child already running, however late
// the starter sees it. PartenzeInsieme starts at a time; more wait.
inline constexpr int PartenzeInsieme = 8;
class Partenza {
  public:
    Partenza(pid_t figlio, int caricato);
    // Waits for a handler still ending the child, so that the child's number
    // is never used once the child may have been collected.
    ~Partenza();
    Partenza(const Partenza&) = delete;
    Partenza& operator=(const Partenza&) = delete;

  private:
    std::atomic<pid_t>* posto_;
};

}  // namespace Segnali
