#include "common/segnali.h"

#include <fcntl.h>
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
std::atomic<int> g_terminanti{0};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "read and written inside a signal handler");

// Only calls that are safe inside a signal handler: errno is kept for the
// code it interrupted.
extern "C" void AllArrivo(int segnale) {
    const int errnoPrima = errno;
    const unsigned char b = static_cast<unsigned char>(segnale);
    g_terminanti.fetch_add(1);
    g_chiesta.store(true);
    for (const auto& f : g_figli)
        if (const pid_t figlio = f.load(); figlio > 0) ::kill(figlio, SIGKILL);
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

Partenza::Partenza(pid_t figlio) {
    for (;; std::this_thread::yield())
        for (auto& f : g_figli)
            if (pid_t libero = 0; f.compare_exchange_strong(libero, figlio)) {
                posto_ = &f;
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
