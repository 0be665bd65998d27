#pragma once
// A seccomp filter on a test's child process, which makes the system refuse
// a call with an error of the test's choosing, or hands each such call to a
// listener of the test's own: for the failures a test cannot bring about
// otherwise (a file system that refuses a flag, a disk that fails while a
// document is written, a lock held for a moment by another process, a file
// written while it is copied, starts crossed at chosen steps). Header only,
// for the engine tests.
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "tests/figlio.h"

namespace Prova {

// The seccomp architecture of this machine, 0 where no filter is written
// for it.
#if defined(__x86_64__)
inline constexpr unsigned ArchSeccomp = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
inline constexpr unsigned ArchSeccomp = AUDIT_ARCH_AARCH64;
#else
inline constexpr unsigned ArchSeccomp = 0;
#endif

// The error `errore` as a seccomp filter's answer.
constexpr unsigned RispostaErrore(int errore) {
    return SECCOMP_RET_ERRNO | (static_cast<unsigned>(errore) & SECCOMP_RET_DATA);
}

// Puts a seccomp filter on this process (a test's child), with the flags
// `flag` of the seccomp call: `regole` judge each system call of this
// machine's architecture with its number loaded; any other is allowed.
// Answers what the seccomp call answers (with SECCOMP_FILTER_FLAG_NEW_LISTENER
// the listener's descriptor), -1 where filters are not permitted or none is
// written for this machine.
inline int Filtra(const std::vector<sock_filter>& regole, unsigned flag = 0) {
    if (ArchSeccomp == 0) return -1;
    std::vector<sock_filter> filtro = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, ArchSeccomp, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    filtro.insert(filtro.end(), regole.begin(), regole.end());
    const sock_fprog programma{static_cast<unsigned short>(filtro.size()), filtro.data()};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return -1;
    return static_cast<int>(::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, flag, &programma));
}

// A filter that fails the system call `chiamata` with `errore`: every call,
// or where `descrittore` is not -1 only the calls on that descriptor (their
// first argument), or with `tranne` every call but those. Answers as Filtra.
inline int Guasta(int chiamata, int errore, int descrittore = -1, bool tranne = false) {
    if (descrittore < 0)
        return Filtra({
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(chiamata), 0, 1),
            BPF_STMT(BPF_RET | BPF_K, RispostaErrore(errore)),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        });
    const unsigned char fallisce = tranne ? 1 : 0;
    return Filtra({
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(chiamata), 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(descrittore), fallisce,
                 static_cast<unsigned char>(1 - fallisce)),
        BPF_STMT(BPF_RET | BPF_K, RispostaErrore(errore)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    });
}

// Whether a test's child may have a filter at all (a sandbox may refuse
// them): a test that needs one skips where it may not.
inline bool FiltriPermessi() {
    return RispostaDelFiglio([](int) { return Guasta(__NR_getpid, EIO) < 0 ? "no" : "yes"; }) == "yes";
}

// Hands each call of the system call `numero` of this process (a test's
// child) to a listener: its descriptor, -1 where filters are not permitted.
inline int AscoltaChiamata(int numero) {
    return Filtra(
        {
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(numero), 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        },
        SECCOMP_FILTER_FLAG_NEW_LISTENER);
}

// Hands each call of the system calls `numeri` of this process (a test's
// child) to a listener: its descriptor, -1 where filters are not permitted.
inline int AscoltaChiamate(const std::vector<int>& numeri) {
    std::vector<sock_filter> regole;
    for (size_t i = 0; i < numeri.size(); ++i)
        regole.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(numeri[i]),
                                  static_cast<unsigned char>(numeri.size() - i), 0));
    regole.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    regole.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF));
    return Filtra(regole, SECCOMP_FILTER_FLAG_NEW_LISTENER);
}

// Lets the call `id` that the listener `ascoltatore` was handed go on.
inline void Prosegui(int ascoltatore, decltype(seccomp_notif::id) id) {
    seccomp_notif_resp risposta{};
    risposta.id = id;
    risposta.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
    ::ioctl(ascoltatore, SECCOMP_IOCTL_NOTIF_SEND, &risposta);
}

// Answers the call `id` that the listener `ascoltatore` was handed with the
// error `errore`, as the system would, without making it.
inline void Rifiuta(int ascoltatore, decltype(seccomp_notif::id) id, int errore) {
    seccomp_notif_resp risposta{};
    risposta.id = id;
    risposta.error = -errore;
    ::ioctl(ascoltatore, SECCOMP_IOCTL_NOTIF_SEND, &risposta);
}

// The thread that ConRifiuti runs its body on, once it has started it.
inline std::atomic<pid_t>& FiloDellaProva() {
    static std::atomic<pid_t> filo{0};
    return filo;
}

// Runs `corpo` on a thread of its own (FiloDellaProva), each of whose system
// calls `numeri` (and those of the threads and processes it starts) a
// listener answers: with the error `rifiuto` gives for the call (0: the
// call goes on). False where this machine lets no process listen to its
// own system calls.
inline bool ConRifiuti(const std::vector<int>& numeri,
                       const std::function<int(const seccomp_notif&)>& rifiuto,
                       const std::function<void()>& corpo) {
    std::promise<int> ascoltatore;
    std::atomic<bool> fine{false};
    // Started before the filter, so that its own calls go through.
    std::thread ascolta([&] {
        const int a = ascoltatore.get_future().get();
        if (a < 0) return;
        for (pollfd p{a, POLLIN, 0}; !fine;) {
            seccomp_notif c{};
            if (::poll(&p, 1, 10) != 1 || ::ioctl(a, SECCOMP_IOCTL_NOTIF_RECV, &c) != 0) continue;
            if (const int errore = rifiuto(c))
                Rifiuta(a, c.id, errore);
            else
                Prosegui(a, c.id);
        }
        // A thread the try left filtered gets a failed call from now on.
        ::close(a);
    });
    bool filtrato = false;
    std::thread filo([&] {
        FiloDellaProva() = static_cast<pid_t>(::gettid());
        const int a = AscoltaChiamate(numeri);
        filtrato = a >= 0;
        ascoltatore.set_value(a);
        if (filtrato) corpo();
    });
    filo.join();
    fine = true;
    ascolta.join();
    return filtrato;
}

// The same for the calls of one system call `numero`.
inline bool ConRifiuti(int numero, const std::function<int(const seccomp_notif&)>& rifiuto,
                       const std::function<void()>& corpo) {
    return ConRifiuti(std::vector<int>{numero}, rifiuto, corpo);
}

// The path a call of this process names in its first argument (open's,
// mkdir's) or, for openat, in its second; the file a call on a descriptor
// works on (read's, write's): in this process's own memory and
// descriptors. Empty for a call of another process (a child that the try
// started, which inherits the filter).
inline std::string PercorsoDi(const seccomp_notif& c) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists("/proc/self/task/" + std::to_string(c.pid), ec)) return {};
    if (c.data.nr == __NR_openat) return reinterpret_cast<const char*>(c.data.args[1]);
    if (c.data.nr == __NR_read || c.data.nr == __NR_write)
        return fs::read_symlink("/proc/self/fd/" + std::to_string(c.data.args[0]), ec).string();
    return reinterpret_cast<const char*>(c.data.args[0]);
}

}  // namespace Prova
