// The build's workbook builder (vantix-calcbuild) ended by SIGTERM, SIGINT or
// SIGHUP (a build interrupted, its terminal gone) at any moment of its
// LibreOffice instance's life: while the instance starts, while it builds,
// and with the instance kept from answering (as on a loaded machine) so that
// the builder's own end cannot go through it. Each time the builder ends
// its instance with its process group and fails, and nothing of its session
// is left: neither its session folder nor the pipes the instance listened
// on in /tmp.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/avanzi.h"
#include "tests/avanzi_support.h"
#include "tests/libreoffice.h"

namespace {

namespace fs = std::filesystem;

// When the signal comes.
enum class Momento {
    Avvio,     // the instance has made its own pipe and is kept from going on
    AlLavoro,  // the first workbook is written; the builder is stopped as the signal comes
    Bloccato,  // the first workbook is written and the instance is kept from answering
};

struct Caso {
    const char* nome;
    int segnale;
    Momento momento;
};

// Whether `fatto` comes true within `secondi`.
bool Entro(int secondi, const std::function<bool()>& fatto) {
    for (const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(secondi);
         std::chrono::steady_clock::now() < fine;) {
        if (fatto()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return fatto();
}

// The lines of a file.
std::vector<std::string> Righe(const fs::path& file) {
    std::vector<std::string> righe;
    std::ifstream f(file);
    for (std::string r; std::getline(f, r);) righe.push_back(r);
    return righe;
}

// The builder run on sources of its own in a private folder: its temporary
// folder there, no runtime folder, its output there. Whatever is left of it
// goes with the object.
class Costruttore {
  public:
    Costruttore() {
        std::string nome = (fs::temp_directory_path() / "vantix-costruttore-XXXXXX").string();
        if (!mkdtemp(nome.data())) throw std::runtime_error("no folder for the test");
        base_ = nome;
        for (const fs::path& d : {Sorgenti(), Temporanea(), Uscita()}) fs::create_directories(d);
        // Workbooks enough that the builder is still at work once the first is written.
        for (int i = 0; i < 6; ++i)
            std::ofstream(Sorgenti() / ("prova" + std::to_string(i) + ".txt"))
                << "@cartella P" << i << ".xls\n@foglio A\n@ripeti 1 1500 A{r} =ROW()*" << i + 2 << "\n";
        pid_ = fork();
        if (pid_ == 0) {
            setpgid(0, 0);
            unsetenv("XDG_RUNTIME_DIR");
            setenv("TMPDIR", Temporanea().c_str(), 1);
            const std::string log = (base_ / "costruttore.log").string();
            if (!freopen(log.c_str(), "w", stdout) || !freopen(log.c_str(), "a", stderr)) _exit(126);
            execl(VANTIX_CALCBUILD_EXE, VANTIX_CALCBUILD_EXE, "--src", Sorgenti().c_str(), "--out",
                  Uscita().c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        if (pid_ > 0) setpgid(pid_, pid_);
    }
    ~Costruttore() {
        // The instance, while it is the builder's (its number cannot be
        // another's) or still runs LibreOffice on this session's profile.
        if (istanza_ > 0 &&
            (!finito_ || Prova::RigaDiComando(istanza_).find(sessione_.string()) != std::string::npos))
            kill(-istanza_, SIGKILL);
        if (pid_ > 0 && !finito_) {
            kill(-pid_, SIGCONT);
            kill(-pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        std::error_code ec;
        for (const fs::path& p : Pipe()) fs::remove(p, ec);
        fs::remove_all(base_, ec);
    }
    Costruttore(const Costruttore&) = delete;
    Costruttore& operator=(const Costruttore&) = delete;

    pid_t Pid() const { return pid_; }
    fs::path Sorgenti() const { return base_ / "sorgenti"; }
    fs::path Temporanea() const { return base_ / "tmp"; }
    fs::path Uscita() const { return base_ / "uscita"; }
    std::string Log() const {
        std::ifstream f(base_ / "costruttore.log");
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

    // Its session folder and the pipes its instance will listen on (listed
    // there before the instance starts), and its instance, once it runs
    // LibreOffice.
    bool Avviato() {
        for (const auto& e : fs::directory_iterator(Temporanea()))
            if (Avanzi::PidDiSessione(e.path().filename().string()) == pid_) sessione_ = e.path();
        if (sessione_.empty()) return false;
        const auto righe = Righe(sessione_ / "prese");
        if (righe.size() < 2) return false;
        elencate_ = righe;
        for (const pid_t figlio : Prova::Figli(pid_))
            if (Prova::RigaDiComando(figlio).find("soffice.bin") != std::string::npos) istanza_ = figlio;
        return istanza_ > 0;
    }
    pid_t Istanza() const { return istanza_; }
    const std::vector<std::string>& Elencate() const { return elencate_; }

    // Its exit status once it has ended (waited for at most `secondi`).
    std::optional<int> Fine(int secondi) {
        int stato = 0;
        if (!Entro(secondi, [&] { return waitpid(pid_, &stato, WNOHANG) == pid_; })) return std::nullopt;
        finito_ = true;
        return stato;
    }

    // The pipes of its session in /tmp: those the session listed, and any
    // other named after it.
    std::vector<fs::path> Pipe() const {
        std::vector<fs::path> pipe;
        for (const auto& r : elencate_)
            if (fs::exists(fs::symlink_status(r))) pipe.emplace_back(r);
        const std::string prefisso = Avanzi::Pipe("vantix-" + std::to_string(pid_) + "-").filename().string();
        for (const auto& e : fs::directory_iterator(Avanzi::CartellaPipe()))
            if (e.path().filename().string().rfind(prefisso, 0) == 0 &&
                std::find(pipe.begin(), pipe.end(), e.path()) == pipe.end())
                pipe.push_back(e.path());
        return pipe;
    }

  private:
    fs::path base_, sessione_;
    pid_t pid_ = -1, istanza_ = -1;
    bool finito_ = false;
    std::vector<std::string> elencate_;
};

}  // namespace

TEST(CostruzioneCartelle, ASignalEndsTheBuilderAndItsInstanceLeavingNothingOfItsSession) {
    if (!Prova::LibreOffice::Installato()) GTEST_SKIP() << "LibreOffice is not installed";
    const Caso casi[] = {
        {"SIGTERM while its instance starts", SIGTERM, Momento::Avvio},
        {"SIGINT while it builds", SIGINT, Momento::AlLavoro},
        {"SIGHUP while its instance does not answer", SIGHUP, Momento::Bloccato},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Costruttore c;
        ASSERT_GT(c.Pid(), 0);
        ASSERT_TRUE(Entro(120, [&] { return c.Avviato(); })) << "its instance did not start: " << c.Log();
        const pid_t istanza = c.Istanza();
        switch (caso.momento) {
            case Momento::Avvio:
                // Once the instance has made the pipe of its profile (listed
                // second), it goes no further.
                ASSERT_TRUE(Entro(120, [&] { return fs::exists(fs::symlink_status(c.Elencate()[1])); }))
                    << c.Log();
                kill(-istanza, SIGSTOP);
                kill(c.Pid(), caso.segnale);
                break;
            case Momento::AlLavoro:
                ASSERT_TRUE(Entro(300, [&] { return fs::exists(c.Uscita() / "P0.xls"); })) << c.Log();
                // The builder takes the signal before it goes on.
                kill(c.Pid(), SIGSTOP);
                kill(c.Pid(), caso.segnale);
                kill(c.Pid(), SIGCONT);
                break;
            case Momento::Bloccato:
                ASSERT_TRUE(Entro(300, [&] { return fs::exists(c.Uscita() / "P0.xls"); })) << c.Log();
                kill(-istanza, SIGSTOP);
                kill(c.Pid(), caso.segnale);
                break;
        }
        const std::optional<int> stato = c.Fine(60);
        ASSERT_TRUE(stato) << "the builder did not end";
        EXPECT_TRUE(WIFEXITED(*stato) && WEXITSTATUS(*stato) == 1)
            << (WIFSIGNALED(*stato) ? "ended by signal " + std::to_string(WTERMSIG(*stato))
                                    : "exit code " + std::to_string(WEXITSTATUS(*stato)))
            << "\n"
            << c.Log();
        // The instance ends with it (a zombie until whoever adopted it collects it).
        EXPECT_TRUE(Entro(60, [&] { return std::string("Z-").find(Prova::DiProc(istanza).stato) != std::string::npos; }))
            << "its instance still runs";
        std::vector<std::string> lasciati;
        for (const auto& e : fs::directory_iterator(c.Temporanea())) lasciati.push_back(e.path().string());
        EXPECT_TRUE(lasciati.empty()) << "left in its temporary folder: " << testing::PrintToString(lasciati);
        std::vector<std::string> pipe;
        for (const fs::path& p : c.Pipe()) pipe.push_back(p.string());
        EXPECT_TRUE(pipe.empty()) << "left in /tmp: " << testing::PrintToString(pipe);
    }
}
