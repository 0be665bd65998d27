#pragma once
// A small disk of a test's own: a process enters a user and mount namespace
// of its own (as its root, so that it may mount whatever user runs the
// tests), mounts a tmpfs of a few kilobytes over a folder, and fills it up
// so that as many bytes as the test wants stay free: a disk nearly full, or
// full, for the writes that follow. The mounts go with the namespace, which
// goes with the process: a test's child, or a window test's whole process.
// Header only, for the engine and the window tests.
#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/figlio.h"

namespace Prova {

// Enters a user and mount namespace of its own, its user mapped to root
// there, with every mount made private to it: false where the system does
// not permit it. Only a process with one thread can enter one: a child the
// test has just forked, or a test's main before any thread.
inline bool EntraInSpazioProprio() {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    const auto scrivi = [](const char* file, const std::string& testo) {
        std::ofstream f(file);
        f << testo;
        f.flush();
        return bool(f);
    };
    return scrivi("/proc/self/setgroups", "deny") &&
           scrivi("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") &&
           scrivi("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n") &&
           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// What InSpazioProprio answers where the system permits no namespace.
inline constexpr const char* SenzaSpazio = "no user and mount namespace";

// Runs `corpo` in a child process (RispostaDelFiglio) that has entered a
// user and mount namespace of its own, and returns what it answered;
// SenzaSpazio where it cannot enter one.
inline std::string InSpazioProprio(const std::function<std::string()>& corpo) {
    return RispostaDelFiglio([&](int) { return EntraInSpazioProprio() ? corpo() : std::string(SenzaSpazio); });
}

// The bytes a process may still write on the file system of `cartella`.
inline uintmax_t ByteLiberi(const std::filesystem::path& cartella) {
    struct statvfs s {};
    if (statvfs(cartella.c_str(), &s) != 0) return 0;
    return uintmax_t(s.f_bavail) * s.f_frsize;
}

// A tmpfs of `byte` bytes (and of at most `nomi` files and folders, its
// own folder among them; 0: as many as the system gives it) mounted over the
// folder `cartella` (inside the namespace of EntraInSpazioProprio) for the
// life of the object.
class DiscoPiccolo {
  public:
    DiscoPiccolo(const std::filesystem::path& cartella, uintmax_t byte, uintmax_t nomi = 0) : cartella_(cartella) {
        std::string opzioni = "size=" + std::to_string(byte);
        if (nomi > 0) opzioni += ",nr_inodes=" + std::to_string(nomi);
        ok_ = mount("tmpfs", cartella.c_str(), "tmpfs", 0, opzioni.c_str()) == 0;
    }
    ~DiscoPiccolo() {
        if (ok_) umount2(cartella_.c_str(), MNT_DETACH);
    }
    DiscoPiccolo(const DiscoPiccolo&) = delete;
    DiscoPiccolo& operator=(const DiscoPiccolo&) = delete;
    bool Ok() const { return ok_; }

    // Fills the disk with the file "riempimento" until `liberi` bytes (a
    // whole number of its blocks) stay free, whatever the files made on it
    // before took: false when it cannot.
    bool LasciaLiberi(uintmax_t liberi) const {
        const int fd = open((cartella_ / "riempimento").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const std::string blocco(4096, 'x');
        for (uintmax_t ora; (ora = ByteLiberi(cartella_)) > liberi;) {
            const size_t n = static_cast<size_t>(std::min<uintmax_t>(ora - liberi, blocco.size()));
            if (write(fd, blocco.data(), n) <= 0) break;
        }
        close(fd);
        return ByteLiberi(cartella_) == liberi;
    }

    // Makes empty files ("nome-<n>") until the disk takes no other file or
    // folder, whatever room it has left: true when it said so (ENOSPC).
    bool SenzaNomiLiberi() const {
        for (int n = 0;; ++n) {
            const int fd = open((cartella_ / ("nome-" + std::to_string(n))).c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0) return errno == ENOSPC;
            close(fd);
        }
    }

  private:
    std::filesystem::path cartella_;
    bool ok_ = false;
};

}  // namespace Prova
