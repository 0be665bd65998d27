#include "common/segnali.h"

#include <fcntl.h>
#include <poll.h>
#include <semaphore.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>
#include <thread>

namespace Segnali {

namespace {

int g_pipe[2] = {-1, -1};
sem_t g_guardia;
std::atomic<bool> g_chiesta{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set inside a signal handler");
std::atomic<void (*)()> g_interruzione{nullptr};

// The children of the Partenza objects (0 in a free place), and the
// handlers that may be ending them. The handler sets the request, then reads
// the children; the starter names its child, then reads the request: of the
// two, the second to come sees what the first did (both in one total order),
// so a request the starter misses is one whose handler ends the child.
std::atomic<pid_t> g_figli[PartenzeInsieme] = {};
// For each place, the pipe that tells whether its child's program is loaded
// (-1: nothing tells); written before the child is named, read after.
std::atomic<int> g_caricati[PartenzeInsieme] = {};
std::atomic<int> g_terminanti{0};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "read and written inside a signal handler");

// Whether the pipe's only writer has gone without a word: the child's
// program, loaded, closed it. A child that wrote (its program could not be
// loaded) is ending anyway. poll() is safe inside a signal handler.
bool Caricato(int caricato) {
    if (caricato < 0) return false;
    pollfd p{caricato, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLHUP) && !(p.revents & POLLIN);
}

// Only calls that are safe inside a signal handler: errno is kept for the
// code it interrupted.
extern "C" void AllArrivo(int segnale) {
    const int errnoPrima = errno;
    const unsigned char b = static_cast<unsigned char>(segnale);
    g_terminanti.fetch_add(1);
    g_chiesta.store(true);
    for (int i = 0; i < PartenzeInsieme; ++i)
        if (const pid_t figlio = g_figli[i].load(); figlio > 0 && !Caricato(g_caricati[i].load()))
            ::kill(figlio, SIGKILL);
    g_terminanti.fetch_sub(1);
    // A full pipe already holds a signal to act on.
    [[maybe_unused]] ssize_t scritti = ::write(g_pipe[1], &b, 1);
    ::sem_post(&g_guardia);
    errno = errnoPrima;
}

}  // namespace

int Installa(std::chrono::milliseconds attesa, void (*ultima)()) {
    static const int lettura = [&] {
        if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
        if (::sem_init(&g_guardia, 0, 0) != 0) return -1;
        try {
            std::thread([attesa, ultima] {
                while (::sem_wait(&g_guardia) != 0 && errno == EINTR) {
                }
                std::this_thread::sleep_for(attesa);
                if (ultima) ultima();
                ::_exit(1);
            }).detach();
        } catch (const std::system_error&) {
            // No guard: the event loop alone ends the program.
        }
        struct sigaction sa {};
        sa.sa_handler = AllArrivo;
        sigemptyset(&sa.sa_mask);
        // Calls the signal interrupts go on: the program does not expect
        // them to fail for it.
        sa.sa_flags = SA_RESTART;
        for (int s : Catturati) ::sigaction(s, &sa, nullptr);
        return g_pipe[0];
    }();
    return lettura;
}

int Leggi() {
    unsigned char b = 0;
    return g_pipe[0] >= 0 && ::read(g_pipe[0], &b, 1) == 1 ? b : 0;
}

bool Chiesta() {
    return g_chiesta.load();
}

void ImpostaInterruzione(void (*fine)()) {
    g_interruzione.store(fine);
}

void Interrompi() {
    if (void (*fine)() = g_interruzione.load(); fine && Chiesta()) fine();
}

Interrotto::Interrotto() : std::runtime_error("the program is ending") {}

void FermaSeChiesta() {
    if (!Chiesta()) return;
    Interrompi();
    throw Interrotto();
}

Partenza::Partenza(pid_t figlio, int caricato) {
    for (;; std::this_thread::yield())
        for (int i = 0; i < PartenzeInsieme; ++i)
            if (pid_t libero = 0; g_figli[i].compare_exchange_strong(libero, -1)) {
                // The place is taken (-1, no child yet) before its pipe is
                // set, and the pipe set before the child is named: a handler
                // that reads the child reads its own pipe.
                g_caricati[i].store(caricato);
                g_figli[i].store(figlio);
                posto_ = &g_figli[i];
                return;
            }
}

Partenza::~Partenza() {
    posto_->store(0);
    // A handler that read the child before it was forgotten may not have
    // ended it yet: it does at once (a handler waits for nothing).
    while (g_terminanti.load() > 0) std::this_thread::yield();
}

}  // namespace Segnali
