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
#include <sys/prctl.h>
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
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "common/avanzi.h"
#include "common/processi.h"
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

// This process's environment with the entries `ambiente` ("NAME=value")
// in place of those of the same names, its characters in UTF-8 as the
// program gives its own instance (Processi::InUtf8): LibreOffice cannot
// open a profile or a file whose path has an accent where the locale of its
// characters is missing or not UTF-8.
inline std::vector<std::string> Ambiente(const std::vector<std::string>& ambiente) {
    std::vector<std::string> voci;
    auto nome = [](const std::string& v) { return v.substr(0, v.find('=')); };
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (std::none_of(ambiente.begin(), ambiente.end(), [&](const std::string& a) { return nome(a) == nome(v); }))
            voci.push_back(v);
    }
    voci.insert(voci.end(), ambiente.begin(), ambiente.end());
    return Processi::InUtf8(std::move(voci));
}

// Runs a program (looked up in PATH where it holds no '/') in a process
// group of its own, with the environment Ambiente(ambiente), its output to
// `log`, ended by the system should the thread that calls this end first;
// waits at most `secondi` and then ends the whole group (TerminaGruppo).
// Returns the exit code, or -1 when it was ended or could not start.
inline int Esegui(const std::vector<std::string>& argomenti, const fs::path& log, int secondi,
                  const std::vector<std::string>& ambiente = {}) {
    std::vector<std::string> voci = Ambiente(ambiente);
    std::vector<char*> argv, envp;
    for (const auto& a : argomenti) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (auto& v : voci) envp.push_back(v.data());
    envp.push_back(nullptr);
    const pid_t genitore = getpid();
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != genitore) _exit(127);
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        int nul = open("/dev/null", O_RDONLY);
        if (nul >= 0) dup2(nul, 0);
        execvpe(argv[0], argv.data(), envp.data());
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

// LibreOffice's program folder, where the build found it (VANTIX_LO_PROGRAM,
// the folder the program runs its instance from); empty where it is not
// installed there.
inline fs::path CartellaProgramma() {
    const fs::path c = VANTIX_LO_PROGRAM;
    std::error_code ec;
    return fs::exists(c / "versionrc", ec) ? c : fs::path();
}

// LibreOffice itself, run without the start script's helper process, so that
// a test's LibreOffice is one process the test ends (and the system ends
// with the thread that started it).
inline std::string Soffice() {
    return (CartellaProgramma() / "soffice.bin").string();
}

// The file URL of a path, as LibreOffice takes it: every byte but the
// unreserved ones and the slashes written as %XX (a space, an accent).
inline std::string Url(const fs::path& p) {
    constexpr const char* Cifre = "0123456789ABCDEF";
    const std::string_view tali = "/-_.!~*'():@&=+$,";
    std::string url = "file://";
    for (const unsigned char c : p.string()) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            tali.find(static_cast<char>(c)) != std::string_view::npos) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += Cifre[c >> 4];
            url += Cifre[c & 15];
        }
    }
    return url;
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
        int rc = lo_detail::Esegui({lo_detail::Soffice(), "--headless", "--norestore", "--nologo", "--nodefault",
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
        std::vector<std::string> voci = lo_detail::Ambiente({"SAL_USE_VCLPLUGIN=svp", Temporanea()});
        std::vector<std::string> argomenti = {lo_detail::Soffice(), "--headless", "--invisible", "--norestore",
                                              "--nologo", "--nodefault", "--nolockcheck", Profilo(dir_ / "uno"),
                                              "--accept=pipe,name=" + pipe_ + ";urp;StarOffice.ComponentContext"};
        std::vector<char*> argv, envp;
        for (auto& a : argomenti) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& v : voci) envp.push_back(v.data());
        envp.push_back(nullptr);
        const fs::path log = dir_ / "uno.log";
        const pid_t genitore = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            setpgid(0, 0);
            // It ends with the thread that started it, however the test ends.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != genitore) _exit(127);
            int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
                close(fd);
            }
            execve(argv[0], argv.data(), envp.data());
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
    static std::string Profilo(const std::filesystem::path& p) {
        return "-env:UserInstallation=" + lo_detail::Url(p);
    }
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
