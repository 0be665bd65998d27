#pragma once
// The session folder of this process: "vantix-<pid>-<n>" (Avanzi::NomeDiSessione)
// in the first of Avanzi::CartelleDiSessione() where it can be made (a
// runtime folder this process cannot write gives way to the temporary
// folder), readable by the user alone.
// It holds what the process keeps outside its program folder for its own
// use only (the spreadsheet engine's profile and working copies, the print
// databases' session copies, the workbook library's temporary files where
// it keeps parts in files of its own) and the file FileBlocco, whose lock
// (flock, on its own open file description, never handed to a child) the
// process holds for its life. The file is opened for writing wherever it is
// locked: where flock is emulated with POSIX locks (NFS), an exclusive lock
// needs that. Whether a session runs is decided by that lock
// alone: it is taken by no other process while the session's process runs,
// whatever PID namespace either runs in, and it goes with the process
// however it ends. A start of the program removes a session folder only
// when it can take the lock (Avanzi::RimuoviDiProcessiFiniti).
//
// The folder is made under a hidden name that no clean-up takes while it is
// new, locked, and only then renamed to its name: no other copy ever finds
// it unlocked while its process runs. It goes when the process ends: at exit, or where the end does
// not go back to the code below it (a signal) through Rimuovi.
#include <filesystem>
#include <functional>
#include <string>

#include "common/avanzi.h"

namespace Sessione {

// The file of a session folder whose lock its process holds.
inline constexpr const char* FileBlocco = "blocco";

// The session folder of this process, made at the first call (the desktop
// program makes it at start-up; a forked child that asks makes its own);
// throws std::filesystem::filesystem_error, naming the folder it was to be
// made in, when it cannot be made (Causa::CartellaDiSessione says it in
// words).
std::filesystem::path Cartella();

// The session folder when this process has made it, else an empty path. Reads
// nothing that is destroyed at exit and takes no lock: safe on any thread,
// also while the process ends.
std::filesystem::path Fatta();

// Removes this process's session folder with the pipes and the partial
// documents it lists (where the process ends without going back: a signal's
// end, the guard). Safe as Fatta.
void Rimuovi();

// A new session folder of this process in `base`, made and locked as
// Cartella makes its own: the folder, and the descriptor whose open file
// holds the lock (close-on-exec). Cartella makes one the first time; tests
// make others, as a copy of the program running elsewhere would. The maker
// waits a few seconds for its own lock, which a clean-up looking at the
// folder may hold for a moment; its name is the first of `nomi` that can be
// had, of at most 100 (a name taken, or one that fails in any other way,
// gives way to the next). Throws std::filesystem::filesystem_error naming
// `base`, nothing left behind, when the folder cannot be made.
struct Nuova {
    std::filesystem::path cartella;
    int blocco = -1;
};
Nuova Crea(const std::filesystem::path& base,
           const std::function<std::string()>& nomi = Avanzi::NomeDiSessione);

// The lock of a session folder `cartella`, taken when no process holds it:
// the session has ended. Preso() false when the folder has no lock file of
// this user (FileBlocco, a regular file) or a running process holds it, or
// its lock file cannot be opened for a reason that says nothing of the
// session (no descriptor left, say: then HaFile() is true, as for a session
// that runs). The lock is held for the life of the object.
class Blocco {
  public:
    explicit Blocco(const std::filesystem::path& cartella);
    ~Blocco();
    Blocco(Blocco&& altro) noexcept;
    Blocco& operator=(Blocco&&) = delete;
    Blocco(const Blocco&) = delete;
    Blocco& operator=(const Blocco&) = delete;

    // Whether the folder has a lock file at all (sessions of earlier builds
    // have none).
    bool HaFile() const { return haFile_; }
    // Whether this object holds the lock: no process runs the session.
    bool Preso() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
    bool haFile_ = false;
};

}  // namespace Sessione
