#pragma once
// What a session of the program makes outside its program folder's files,
// named so that it is told from anything else and from another session's:
//
//   - the session folder "vantix-<pid>-<n>" (common/sessione.h), in the
//     runtime folder when XDG_RUNTIME_DIR names one that the process can
//     write, else in the temporary folder, locked by its process for its
//     life;
//   - the pipes of the engine's LibreOffice instance in /tmp: the one it
//     listens on for the program, named after the session
//     ("OSL_PIPE_<uid>_vantix-<pid>-<n>-<k>"), and the others it makes,
//     listed in the session folder's file "prese" (LibreOffice's own pipe
//     of the instance's profile before the instance starts, the others once
//     it answers);
//   - a document being written into Report/, ".<name>.vantix-<pid>-<n>.tmp"
//     beside it, named after the session (the zip writer may add a suffix
//     of its own), put into place once whole (Posa::Documento, under its
//     name or the next free one); the session folder lists the folders it
//     writes such files into ("documenti").
//
// A program that ends normally removes its own. A process that was killed
// leaves them: the next start of the program removes those of this user's
// sessions that have ended, and nothing else. Whether a session has ended is
// decided by its folder's lock alone (never by its pid, which says nothing
// of a process in another PID namespace): its folder goes when the lock can
// be taken, its pipes and partial documents (in Report/ and in every folder
// it lists) when its folder is found so; what names a session whose folder
// is not found (it may run where its folder cannot be seen) stays. The
// hidden folder a session is made in (Sessione::Crea), left by a process
// killed while making it, goes when nothing in it changed for a minute and
// then its lock is not held (a folder being made is never locked by a
// clean-up, so its maker always takes its own lock). Never touched: another user's files, links,
// a running session's files, finished documents, any other name.
//
// Earlier builds named their leftovers after their pid (the folder without a
// lock file, the pipe "OSL_PIPE_<uid>_vantix-<pid>-<n>", the partial document
// ".<name>.<pid>.tmp"), or without one (".<name>.xlsx.tmp"): such a leftover
// goes only when its pid runs no process here and nothing in it changed for
// a day (no document takes that long to write; a session of an earlier
// build that runs in another PID namespace keeps its files while it works).
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Avanzi {

// A new name of this process: "vantix-<pid>-<n>", n random.
std::string NomeDiSessione();
// The pid of a name NomeDiSessione makes ("vantix-", digits, "-", digits,
// nothing else), else 0.
pid_t PidDiSessione(const std::string& nome);

// Where session folders are made (the first where one can be, the
// runtime folder before the temporary folder) and where a session started in
// another environment may have left its own (all of them).
std::vector<std::filesystem::path> CartelleDiSessione();

// The folder of LibreOffice's pipes, and the file of the pipe named `nome`.
std::filesystem::path CartellaPipe();
std::filesystem::path Pipe(const std::string& nome);
// The pipes that process `pid` listens on in CartellaPipe().
std::vector<std::filesystem::path> PipeDi(pid_t pid);
// Adds `pipe` to the list of the session folder `sessione`, for whoever
// removes the folder; the pipes already listed are not listed again. The
// system's error of the list's write (a full disk), with the list as it
// was; none when the pipes are listed.
[[nodiscard]] std::error_code RegistraPipe(const std::filesystem::path& sessione,
                                           const std::vector<std::filesystem::path>& pipe);
// Removes the pipes the session folder lists (only pipes of this user in
// CartellaPipe()) and the list.
void RimuoviPipe(const std::filesystem::path& sessione);
// Removes the pipes `pipe`, listed or not: only pipes of this user in
// CartellaPipe().
void RimuoviLePipe(const std::vector<std::filesystem::path>& pipe);
// Removes a session folder with the pipes and the partial documents it
// lists, its lock file last.
void RimuoviSessione(const std::filesystem::path& sessione);

// A new name for a pipe of the session `sessione`: "<sessione>-<k>".
std::string NomeDiPipe(const std::string& sessione);

// The partial file of `documento` while it is written: beside it,
// "." + its name + "." + the session's name (of the session folder
// `sessione`) + ".tmp". Its folder is listed in the session folder, for
// whoever removes the session; where that list cannot be written (a full
// disk), `errore` is the system's error, and the partial file must not be
// made: a session killed while it is there would leave it where no later
// start looks.
std::filesystem::path Provvisorio(const std::filesystem::path& documento,
                                  const std::filesystem::path& sessione, std::error_code& errore);

// Whose a leftover is, from its name: the session it is named after (what
// this build makes), or the pid of an earlier build's form (-1 for its form
// without a pid). Neither: not a name of ours.
struct Autore {
    std::string sessione;
    pid_t pid = 0;
    bool operator==(const Autore&) const = default;
};
// Of a partial document of Report/: ".<name>.docx." or ".<name>.xlsx.", the
// session (or an earlier build's pid), ".tmp", and maybe "." and the zip
// writer's suffix; an earlier build's ".<name>.xlsx.tmp".
Autore DiProvvisorio(const std::string& nome);
// Of a file of CartellaPipe(): "OSL_PIPE_<uid>_" and the session, "-" and
// digits; an earlier build's "OSL_PIPE_<uid>_" and a session's name.
Autore DiPipe(const std::string& nome);

// Whether process `pid` runs in this PID namespace (whoever's it is).
bool Vivo(pid_t pid);

// At start-up: what sessions that have ended left (their session folders
// with the pipes each lists, their engine's pipes, their partial documents
// in the folder `report` and in the folders they list), and earlier builds'
// leftovers as said above. Only this user's files. Each folder is listed
// once, however many sessions left files in it; the sessions are seen to one
// at a time, each one's lock held while its leftovers go, so that every
// ended session goes however few descriptors the process may open.
void RimuoviDiProcessiFiniti(const std::filesystem::path& report);
// At an end that does not go back to the code below it (a signal): what
// this process's session made, its folder last. Reads nothing that is
// destroyed at exit (the guard runs it while the process may be ending).
void RimuoviPropri(const std::filesystem::path& report);

}  // namespace Avanzi
