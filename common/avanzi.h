#pragma once
// What a session of the program makes outside its program folder's files,
// named so that it is told from anything else and from another session's:
//
//   - the session folder "vantix-<pid>-<n>" (the spreadsheet engine's profile
//     and the working copies of the workbooks), in the runtime folder when
//     XDG_RUNTIME_DIR names one, else in the temporary folder;
//   - the pipes of the engine's LibreOffice instance in /tmp: the one it
//     listens on for the program, named as a session folder
//     ("OSL_PIPE_<uid>_vantix-<pid>-<n>"), and the others it makes, listed in
//     the session folder's file "prese" once the instance answers;
//   - a document being written into Report/, ".<name>.<pid>.tmp" beside it
//     (the zip writer may add a suffix of its own), renamed into place once
//     whole.
//
// A program that ends normally removes its own. A process that was killed
// leaves them: the next start of the program removes those of this user's
// processes that no longer run, and nothing else (never another user's
// files, a running process's, or a finished document).
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Avanzi {

// A new name of this process: "vantix-<pid>-<n>", n random.
std::string NomeDiSessione();
// The pid of a name NomeDiSessione makes ("vantix-", digits, "-", digits,
// nothing else), else 0.
pid_t PidDiSessione(const std::string& nome);

// Where session folders are made (the first) and where a session started in
// another environment may have left its own (the others).
std::vector<std::filesystem::path> CartelleDiSessione();

// The folder of LibreOffice's pipes, and the file of the pipe named `nome`.
std::filesystem::path CartellaPipe();
std::filesystem::path Pipe(const std::string& nome);
// The pipes that process `pid` listens on in CartellaPipe().
std::vector<std::filesystem::path> PipeDi(pid_t pid);
// Adds `pipe` to the list of the session folder `sessione`, for whoever
// removes the folder.
void RegistraPipe(const std::filesystem::path& sessione, const std::vector<std::filesystem::path>& pipe);
// Removes the pipes the session folder lists (only pipes of this user in
// CartellaPipe()) and the list.
void RimuoviPipe(const std::filesystem::path& sessione);
// Removes a session folder with the pipes it lists.
void RimuoviSessione(const std::filesystem::path& sessione);

// The partial file of `documento` while it is written: beside it,
// "." + its name + "." + this process's pid + ".tmp".
std::filesystem::path Provvisorio(const std::filesystem::path& documento);
// The pid in the name of a partial document of Report/ (".<name>.docx." or
// ".<name>.xlsx.", pid, ".tmp", and maybe "." and a suffix); -1 for the form
// earlier builds wrote without a pid (".<name>.xlsx.tmp"); 0 for any other
// name.
pid_t PidDiProvvisorio(const std::string& nome);

// Whether process `pid` runs (whoever's it is).
bool Vivo(pid_t pid);

// Removes what processes `di(pid)` left: their session folders (with the
// pipes each lists) in CartelleDiSessione(), their engine's pipes, and their
// partial documents in the folder `report` (-1 stands for the partial
// documents without a pid). Only this user's files.
void Rimuovi(const std::function<bool(pid_t)>& di, const std::filesystem::path& report);
// At start-up: what processes that no longer run left.
void RimuoviDiProcessiFiniti(const std::filesystem::path& report);
// At an end that does not go back to the code below it (a signal): what
// this process made.
void RimuoviPropri(const std::filesystem::path& report);

}  // namespace Avanzi
