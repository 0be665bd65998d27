#pragma once
// A small disk of a test's own: a process enters a user and mount namespace
// of its own (as its root, so that it may mount whatever user runs the
// tests), mounts a tmpfs of a few kilobytes over a folder, and fills it up
// so that as many bytes as the test wants stay free: a disk nearly full, or
// full, for the writes that follow. The mounts go with the namespace, which
// goes with the process: a test's child, or a window test's whole process.
// Where the tests run as the system's root, a disk of 1 KB blocks too (a
// file system on a loop device, which no user namespace may mount).
// Header only, for the engine and the window tests.
#include <errno.h>
#include <fcntl.h>
#include <linux/loop.h>
#include <sched.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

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

// Fills the file system of the folder `cartella` with files in its folder
// "riempimento" until `liberi` bytes (a whole number of its blocks) stay
// free, whatever the files made on it before took: false when it cannot.
// One file takes the most of it, files of a few blocks the last 16 KB: a
// file of a few blocks takes none beside its own, where a large file on a
// disk of 1 KB blocks takes one more for each 256 of its blocks, which
// would overshoot the count.
inline bool LasciaLiberi(const std::filesystem::path& cartella, uintmax_t liberi) {
    const std::filesystem::path riempimento = cartella / "riempimento";
    std::error_code ec;
    std::filesystem::create_directory(riempimento, ec);
    const std::string blocco(4096, 'x');
    constexpr uintmax_t Margine = 16 * 1024;
    // Writes into a new file while more than `resto` bytes beyond `liberi`
    // are free, at most `massimo` bytes.
    int numero = 0;
    const auto riempi = [&](uintmax_t resto, uintmax_t massimo) {
        const std::string nome = (riempimento / std::to_string(numero++)).string();
        const int fd = open(nome.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        uintmax_t scritti = 0;
        bool ok = true;
        for (uintmax_t ora; ok && scritti < massimo && (ora = ByteLiberi(cartella)) > liberi + resto;) {
            const size_t n = static_cast<size_t>(
                std::min<uintmax_t>({ora - liberi - resto, blocco.size(), massimo - scritti}));
            const ssize_t fatti = write(fd, blocco.data(), n);
            ok = fatti > 0;
            scritti += ok ? uintmax_t(fatti) : 0;
        }
        close(fd);
        return ok;
    };
    if (ByteLiberi(cartella) > liberi + Margine && !riempi(Margine, UINTMAX_MAX)) return false;
    while (ByteLiberi(cartella) > liberi)
        if (!riempi(0, 8 * 1024)) return false;
    return ByteLiberi(cartella) == liberi;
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

    bool LasciaLiberi(uintmax_t liberi) const { return Prova::LasciaLiberi(cartella_, liberi); }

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

// Enters a mount namespace of its own, with every mount private to it:
// false where the process may not (only the system's root may, and only
// there may a loop device be mounted). Only a process with one thread: a
// child the test has just forked.
inline bool EntraInMontaggiPropri() {
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// A disk of 1 KB blocks (an ext2 file system as mke2fs makes it for a volume
// below 512 MB) of `byte` bytes, mounted over the folder `cartella` (inside
// the namespace of EntraInMontaggiPropri) for the life of the object: its
// image, the file `immagine`, made anew by mke2fs, on a loop device that
// goes with its last user, the mount. The object unmounts it and removes the
// image; a process that ends without its destructor (a signal) leaves its
// namespace, and the mount, then the loop device, go with it. Where the disk
// cannot be made, Perche() says why.
class DiscoABlocchiPiccoli {
  public:
    DiscoABlocchiPiccoli(const std::filesystem::path& cartella, const std::filesystem::path& immagine,
                         uintmax_t byte)
        : cartella_(cartella), immagine_(immagine) {
        if (!Mke2fs(byte / 1024)) {
            perche_ = "mke2fs cannot make a file system of 1 KB blocks";
            return;
        }
        const int controllo = open("/dev/loop-control", O_RDWR | O_CLOEXEC);
        if (controllo < 0) {
            perche_ = std::string("no loop device: /dev/loop-control: ") + std::strerror(errno);
            return;
        }
        const int file = open(immagine.c_str(), O_RDWR | O_CLOEXEC);
        // A free device, bound to the image: another process may bind the
        // same free device first, the next free one is then asked for.
        std::string dispositivo;
        int fd = -1;
        bool legato = false;
        for (int volta = 0; file >= 0 && !legato && volta < 100; ++volta) {
            if (fd >= 0) close(fd);
            const int numero = ioctl(controllo, LOOP_CTL_GET_FREE);
            dispositivo = "/dev/loop" + std::to_string(numero);
            fd = numero < 0 ? -1 : open(dispositivo.c_str(), O_RDWR | O_CLOEXEC);
            legato = fd >= 0 && ioctl(fd, LOOP_SET_FD, file) == 0;
            if (!legato && errno != EBUSY) break;
        }
        loop_info64 info{};
        info.lo_flags = LO_FLAGS_AUTOCLEAR;
        if (!legato || ioctl(fd, LOOP_SET_STATUS64, &info) != 0)
            perche_ = "no loop device: " + dispositivo + ": " + std::strerror(errno);
        close(controllo);
        if (file >= 0) close(file);
        if (legato && perche_.empty()) {
            montato_ = mount(dispositivo.c_str(), cartella.c_str(), "ext2", 0, nullptr) == 0 ||
                       mount(dispositivo.c_str(), cartella.c_str(), "ext4", 0, nullptr) == 0;
            if (!montato_)
                perche_ = "the file system of 1 KB blocks cannot be mounted: " + std::string(std::strerror(errno));
        }
        // Detached now where it was bound and is not mounted, else when the
        // mount goes.
        if (legato && !montato_) ioctl(fd, LOOP_CLR_FD, 0);
        if (fd >= 0) close(fd);
    }
    ~DiscoABlocchiPiccoli() {
        if (montato_ && umount2(cartella_.c_str(), 0) != 0) umount2(cartella_.c_str(), MNT_DETACH);
        std::error_code ec;
        std::filesystem::remove(immagine_, ec);
    }
    DiscoABlocchiPiccoli(const DiscoABlocchiPiccoli&) = delete;
    DiscoABlocchiPiccoli& operator=(const DiscoABlocchiPiccoli&) = delete;
    bool Ok() const { return perche_.empty(); }
    const std::string& Perche() const { return perche_; }
    bool LasciaLiberi(uintmax_t liberi) const { return Prova::LasciaLiberi(cartella_, liberi); }

  private:
    // The image made anew: an ext2 file system of `blocchi` blocks of 1 KB,
    // none of them kept for the system's root (the tests run as root).
    bool Mke2fs(uintmax_t blocchi) const {
        std::error_code ec;
        std::filesystem::remove(immagine_, ec);
        const std::string numero = std::to_string(blocchi);
        const char* argomenti[] = {"mke2fs", "-q", "-F", "-t", "ext2", "-b", "1024", "-m", "0",
                                   immagine_.c_str(), numero.c_str(), nullptr};
        posix_spawn_file_actions_t azioni;
        posix_spawn_file_actions_init(&azioni);
        posix_spawn_file_actions_addopen(&azioni, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&azioni, 2, "/dev/null", O_WRONLY, 0);
        bool fatto = false;
        // Where the PATH of the tests does not name the system's folders.
        for (const char* programma : {"mke2fs", "/usr/sbin/mke2fs", "/sbin/mke2fs"}) {
            pid_t pid = 0;
            if (posix_spawnp(&pid, programma, &azioni, nullptr, const_cast<char* const*>(argomenti), environ) != 0)
                continue;
            int stato = 0;
            fatto = waitpid(pid, &stato, 0) == pid && WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
            break;
        }
        posix_spawn_file_actions_destroy(&azioni);
        return fatto;
    }
    std::filesystem::path cartella_, immagine_;
    std::string perche_;
    bool montato_ = false;
};

// The loop devices whose file is `immagine` (removed or not): what a
// DiscoABlocchiPiccoli left behind.
inline std::vector<std::string> DispositiviDi(const std::filesystem::path& immagine) {
    std::vector<std::string> trovati;
    std::error_code ec;
    for (const auto& d : std::filesystem::directory_iterator("/sys/block", ec)) {
        std::ifstream f(d.path() / "loop" / "backing_file");
        std::string file;
        // a device detached meanwhile has no file to read
        if (std::getline(f, file) && (file == immagine.string() || file == immagine.string() + " (deleted)"))
            trovati.push_back(d.path().filename().string());
    }
    return trovati;
}

// What SulDiscoABlocchiPiccoli answers, and why, where the disk cannot be made.
inline constexpr const char* SenzaDisco = "no disk of 1 KB blocks: ";

// Runs `corpo` in a child process (RispostaDelFiglio) in a mount namespace
// of its own, a disk of 1 KB blocks of `byte` bytes mounted over `cartella`
// (its image the file `immagine`), and returns what it answered; SenzaDisco
// and why where the disk cannot be made there.
inline std::string SulDiscoABlocchiPiccoli(const std::filesystem::path& cartella,
                                           const std::filesystem::path& immagine, uintmax_t byte,
                                           const std::function<std::string(DiscoABlocchiPiccoli&)>& corpo) {
    return RispostaDelFiglio([&](int) -> std::string {
        if (!EntraInMontaggiPropri()) return std::string(SenzaDisco) + "no mount namespace";
        DiscoABlocchiPiccoli disco(cartella, immagine, byte);
        if (!disco.Ok()) return SenzaDisco + disco.Perche();
        return corpo(disco);
    });
}

// Whether the loop devices of `immagine` are gone, waiting for them up to
// half a minute: they go with the children's mounts, as the system gets to
// it.
inline bool DispositiviAndati(const std::filesystem::path& immagine) {
    for (int volta = 0; volta < 600 && !DispositiviDi(immagine).empty(); ++volta)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return DispositiviDi(immagine).empty();
}

}  // namespace Prova
