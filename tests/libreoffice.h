#pragma once
// LibreOffice headless for one test process, and the poppler tools that read
// what it writes.
//
// Every test that converts or evaluates a document goes through one
// `Prova::LibreOffice`: it owns a private profile folder (so tests run in
// parallel, each process on its own profile), seeded with the installed
// version as the last one run, so start-up skips the first-run checks
// (extension compatibility, "what's new"), and a temporary folder of its own
// (LibreOffice's TMPDIR); it runs the conversions and, for the tests that
// talk to LibreOffice through UNO, an instance listening on a private pipe;
// and it ends whatever it started, with the pipes it left in /tmp, and
// removes its folder when it goes. Header only: the engine tests and the
// window tests both use it.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/avanzi.h"
#include "spreadsheet/motore_foglio.h"
#include "tests/avanzi_support.h"

namespace Prova {

namespace lo_detail {

namespace fs = std::filesystem;

// Ends the process group `gruppo` with the pipes its processes listen on in
// /tmp, which LibreOffice leaves behind when it is killed (the pipe of its
// profile, "OSL_PIPE_<uid>_SingleOfficeIPC_<digest>", and the one it
// accepts on): the processes are stopped first, so that none makes a pipe
// once they are listed, then killed. The group's leader, when it is a child
// of this process, is left for the caller to collect.
inline void TerminaGruppo(pid_t gruppo) {
    if (kill(-gruppo, SIGSTOP) != 0) return;
    std::vector<pid_t> processi;
    for (const pid_t pid : ProcessiInCorso())
        if (pid > 0 && DiProc(pid).gruppo == gruppo) processi.push_back(pid);
    std::vector<fs::path> pipe;
    for (const pid_t pid : processi) {
        for (const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(5);
             std::string("-TtZX").find(DiProc(pid).stato) == std::string::npos &&
             std::chrono::steady_clock::now() < fine;)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        for (const fs::path& p : Avanzi::PipeDi(pid)) pipe.push_back(p);
    }
    kill(-gruppo, SIGKILL);
    for (const fs::path& p : pipe) {
        std::error_code ec;
        fs::remove(p, ec);
    }
}

// Runs a program (looked up in PATH) in a process group of its own, its
// output to `log`; waits at most `secondi` and then ends the whole group
// (TerminaGruppo). Returns the exit code, or -1 when it was ended or could
// not start.
inline int Esegui(const std::vector<std::string>& argomenti, const fs::path& log, int secondi,
                  const std::vector<std::string>& ambiente = {}) {
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        setpgid(0, 0);
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        int nul = open("/dev/null", O_RDONLY);
        if (nul >= 0) dup2(nul, 0);
        for (const auto& a : ambiente) putenv(const_cast<char*>(a.c_str()));
        std::vector<char*> argv;
        for (const auto& a : argomenti) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    setpgid(pid, pid);
    auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(secondi);
    int stato = 0;
    while (true) {
        pid_t r = waitpid(pid, &stato, WNOHANG);
        if (r == pid) break;
        if (r < 0) return -1;
        if (std::chrono::steady_clock::now() > fine) {
            TerminaGruppo(pid);
            waitpid(pid, &stato, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Helpers the program left behind in its group end with it.
    TerminaGruppo(pid);
    return WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
}

inline std::string Leggi(const fs::path& file) {
    std::ifstream f(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The installed LibreOffice's program folder (where soffice lives).
inline fs::path CartellaProgramma() {
    for (const char* c : {"/usr/lib/libreoffice/program", "/opt/libreoffice/program"})
        if (fs::exists(fs::path(c) / "versionrc")) return c;
    return {};
}

}  // namespace lo_detail

// The text of a PDF, as `pdftotext -layout` reads it ("" when it cannot).
inline std::string TestoPdf(const std::filesystem::path& pdf) {
    namespace fs = std::filesystem;
    fs::path txt = pdf;
    txt.replace_extension(".txt");
    fs::path log = pdf;
    log.replace_extension(".pdftotext.log");
    if (lo_detail::Esegui({"pdftotext", "-layout", "-enc", "UTF-8", pdf.string(), txt.string()}, log, 60) != 0)
        return {};
    return lo_detail::Leggi(txt);
}

// Page images of a PDF: `<prefisso>-<n>.png`, one per page, at `dpi`.
// Returns the files in page order.
inline std::vector<std::filesystem::path> PaginePng(const std::filesystem::path& pdf,
                                                    const std::filesystem::path& prefisso, int dpi = 60) {
    namespace fs = std::filesystem;
    fs::create_directories(prefisso.parent_path());
    for (const auto& e : fs::directory_iterator(prefisso.parent_path()))
        if (e.path().filename().string().rfind(prefisso.filename().string() + "-", 0) == 0) fs::remove(e.path());
    fs::path log = prefisso.string() + ".pdftoppm.log";
    std::vector<fs::path> pagine;
    if (lo_detail::Esegui({"pdftoppm", "-png", "-r", std::to_string(dpi), pdf.string(), prefisso.string()}, log,
                          120) != 0)
        return pagine;
    for (const auto& e : fs::directory_iterator(prefisso.parent_path())) {
        auto nome = e.path().filename().string();
        if (nome.rfind(prefisso.filename().string() + "-", 0) == 0 && e.path().extension() == ".png")
            pagine.push_back(e.path());
    }
    std::sort(pagine.begin(), pagine.end());
    return pagine;
}

class LibreOffice {
  public:
    LibreOffice() {
        namespace fs = std::filesystem;
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("vantix-lo-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
        fs::create_directories(dir_ / "tmp");
        Semina(dir_ / "conversioni");
    }
    ~LibreOffice() {
        Termina();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    LibreOffice(const LibreOffice&) = delete;
    LibreOffice& operator=(const LibreOffice&) = delete;

    // Whether LibreOffice is installed at all.
    static bool Installato() { return !lo_detail::CartellaProgramma().empty(); }

    // Converts `file` into `formato` ("pdf", "docx", "xlsx", ...) in `cartella`
    // with one headless run on the private profile, through the export
    // filter `filtro` with its options when given ("Text - txt - csv
    // (StarCalc):44,34,76" for UTF-8 CSV). Returns the path of the result;
    // throws std::runtime_error with LibreOffice's output when it failed or
    // wrote nothing.
    std::filesystem::path Converti(const std::filesystem::path& file, const std::string& formato,
                                   const std::filesystem::path& cartella, const std::string& filtro = "") {
        namespace fs = std::filesystem;
        fs::create_directories(cartella);
        fs::path out = cartella / file.filename();
        out.replace_extension("." + formato);
        std::error_code ec;
        fs::remove(out, ec);
        fs::path log = dir_ / "conversione.log";
        int rc = lo_detail::Esegui({"soffice", "--headless", "--norestore", "--nologo", "--nodefault",
                                    "--nolockcheck", Profilo(dir_ / "conversioni"), "--convert-to",
                                    filtro.empty() ? formato : formato + ":" + filtro,
                                    "--outdir", cartella.string(), file.string()},
                                   log, 300, {"SAL_USE_VCLPLUGIN=svp", Temporanea()});
        if (rc != 0 || !fs::exists(out) || fs::file_size(out) == 0)
            throw std::runtime_error("LibreOffice did not convert " + file.string() + " (exit " + std::to_string(rc) +
                                     "): " + lo_detail::Leggi(log));
        return out;
    }

    // The first sheet of a workbook as LibreOffice reads it: converted to
    // UTF-8 CSV in `cartella`, one vector of cell texts (as the sheet shows
    // them) per line.
    std::vector<std::vector<std::string>> PrimoFoglio(const std::filesystem::path& file,
                                                      const std::filesystem::path& cartella) {
        std::ifstream in(Converti(file, "csv", cartella, "Text - txt - csv (StarCalc):44,34,76"));
        std::vector<std::vector<std::string>> righe;
        for (std::string r; std::getline(in, r);) {
            if (!r.empty() && r.back() == '\r') r.pop_back();
            std::vector<std::string> celle;
            std::string cella;
            bool virgolette = false;
            for (char ch : r) {
                if (ch == '"')
                    virgolette = !virgolette;
                else if (ch == ',' && !virgolette)
                    celle.push_back(std::exchange(cella, ""));
                else
                    cella += ch;
            }
            celle.push_back(cella);
            righe.push_back(celle);
        }
        return righe;
    }

    // Starts an instance that listens for UNO connections on a private pipe
    // (its own profile folder) and returns the connection text for a UNO
    // client ("pipe,name=...;urp;StarOffice.ComponentContext"). The instance
    // runs until Termina() or the end of this object.
    std::string Avvia() {
        if (pid_ > 0) return Connessione();
        namespace fs = std::filesystem;
        Semina(dir_ / "uno");
        pipe_ = "vantix-" + std::to_string(getpid()) + "-" + dir_.filename().string();
        std::string temporanea = Temporanea();
        pid_ = fork();
        if (pid_ == 0) {
            setpgid(0, 0);
            int fd = open((dir_ / "uno.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
                close(fd);
            }
            putenv(const_cast<char*>("SAL_USE_VCLPLUGIN=svp"));
            putenv(temporanea.data());
            std::string profilo = Profilo(dir_ / "uno");
            std::string accetta = "--accept=pipe,name=" + pipe_ + ";urp;StarOffice.ComponentContext";
            execlp("soffice", "soffice", "--headless", "--invisible", "--norestore", "--nologo", "--nodefault",
                   "--nolockcheck", profilo.c_str(), accetta.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        if (pid_ > 0) setpgid(pid_, pid_);
        return Connessione();
    }
    std::string Connessione() const { return "pipe,name=" + pipe_ + ";urp;StarOffice.ComponentContext"; }

    // Ends the listening instance and everything it started, with the pipes
    // they listen on.
    void Termina() {
        if (pid_ <= 0) return;
        lo_detail::TerminaGruppo(pid_);
        int stato = 0;
        waitpid(pid_, &stato, 0);
        pid_ = -1;
    }

    const std::filesystem::path& Cartella() const { return dir_; }

  private:
    static std::string Profilo(const std::filesystem::path& p) { return "-env:UserInstallation=file://" + p.string(); }
    // LibreOffice's temporary folder, in the private folder: what it leaves
    // there goes with it.
    std::string Temporanea() const { return "TMPDIR=" + (dir_ / "tmp").string(); }

    // A profile whose last run was the installed version: no first-run
    // checks at start-up.
    static void Semina(const std::filesystem::path& profilo) {
        MotoreFoglio::SeminaProfiloLibreOffice(profilo, lo_detail::CartellaProgramma());
    }

    std::filesystem::path dir_;
    std::string pipe_;
    pid_t pid_ = -1;
};

}  // namespace Prova
