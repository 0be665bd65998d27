#pragma once
// Another program on a print database, a child process of the test: for the
// tests of what the program finds in a program folder that other programs
// use or left behind.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "data/db.h"

namespace Prova {

// Another program, a child process: it runs `passo` on the print database
// `percorso`, then, if `resta`, holds what it did (its connection open) until
// the object goes; otherwise it ends at once without closing anything, as a
// program killed.
class AltroProgramma {
  public:
    AltroProgramma(const std::string& percorso, const std::function<void(Db::Database&)>& passo, bool resta) {
        int segnale[2], fine[2];
        if (pipe(segnale) != 0 || pipe(fine) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(segnale[0]);
            close(fine[1]);
            auto db = Db::Database::Open(percorso, Db::Database::Mode::Plain);
            passo(db);
            if (write(segnale[1], "1", 1) != 1) _exit(1);
            char c;
            if (resta) (void)!read(fine[0], &c, 1);  // until the test ends it
            _exit(0);
        }
        close(segnale[1]);
        close(fine[0]);
        fine_ = fine[1];
        char c;
        pronto_ = read(segnale[0], &c, 1) == 1;
        close(segnale[0]);
    }
    ~AltroProgramma() {
        if (fine_ >= 0) close(fine_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    AltroProgramma(const AltroProgramma&) = delete;
    AltroProgramma& operator=(const AltroProgramma&) = delete;
    bool Pronto() const { return pronto_; }

  private:
    pid_t pid_ = -1;
    int fine_ = -1;
    bool pronto_ = false;
};

// A row committed by another program into the write-ahead log of the print
// database `percorso` (`scrivi` writes it), which was killed before it took
// the log into the file: the file, its log and the log's index stay as it
// left them. False when the other program did not get so far.
inline bool RigaSoloNelLog(const std::string& percorso, const std::function<void(Db::Database&)>& scrivi) {
    AltroProgramma altro(
        percorso,
        [&scrivi](Db::Database& db) {
            db.Execute("PRAGMA wal_autocheckpoint = 0");
            scrivi(db);
        },
        false);
    return altro.Pronto();
}

}  // namespace Prova
