// What a session leaves outside the program folder's files, and which of it a
// start of the program may remove: the names the program gives (session
// folders and the engine's pipes, partial documents, named after their
// session) told from every other name, the pipes a process listens on, the
// list of pipes in a session folder removing only this user's pipes in /tmp;
// and a start that removes what ended sessions (and, unchanged for a day,
// earlier builds' processes) left, listing each folder once, whatever the
// number of ended sessions and however few descriptors it may open, keeping a
// running session's files (also one running in another PID namespace, whose
// pid says nothing here), links, another user's files and any other name,
// and never asking for the lock of a folder being made while it is new.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "common/avanzi.h"
#include "common/posa.h"
#include "common/sessione.h"
#include "tests/avanzi_support.h"

namespace {

namespace fs = std::filesystem;
using Prova::Invecchia;
using Prova::PidFinito;
using Prova::SessioneFinita;

struct Nome {
    const char* nome;
    pid_t pid;
};

bool C_e(const fs::path& p) {
    return fs::exists(fs::symlink_status(p));
}

}  // namespace

TEST(Avanzi, TheNamesOfSessionFoldersAndPipesAreToldFromAnyOther) {
    const Nome nomi[] = {
        {"vantix-123-456", 123},     {"vantix-1-0", 1},
        {"vantix-123-", 0},          {"vantix-123", 0},
        {"vantix--456", 0},          {"vantix-0-456", 0},
        {"vantix-12a-4", 0},         {"vantix-12-4a", 0},
        {"vantix-ui-123-456", 0},    {"vantix-lo-123-456", 0},
        {"vantix-123-456-7", 0},     {"xvantix-123-456", 0},
        {"vantix-99999999999-1", 0}, {"vantix-123-vantix-lo-123-456", 0},
    };
    for (const Nome& n : nomi) EXPECT_EQ(Avanzi::PidDiSessione(n.nome), n.pid) << n.nome;
    EXPECT_EQ(Avanzi::PidDiSessione(Avanzi::NomeDiSessione()), getpid());
    EXPECT_EQ(Avanzi::Pipe("vantix-1-2"),
              fs::path("/tmp") / ("OSL_PIPE_" + std::to_string(getuid()) + "_vantix-1-2"));
}

// Whose each name is: the session it is named after, an earlier build's pid
// (-1: its form without one), or nobody's.
struct Di {
    std::string nome;
    Avanzi::Autore autore;
};

TEST(Avanzi, ThePartialDocumentsAndPipesAreToldBySessionFromEveryOtherName) {
    const Avanzi::Autore nessuno{};
    const Di provvisori[] = {
        {".QXA 20-01-02-2024-10-00-00.docx.vantix-123-456.tmp", {"vantix-123-456", 0}},
        {".QXA 20-01-02-2024-10-00-00.docx.vantix-123-456.tmp.Ab12Cd", {"vantix-123-456", 0}},  // the zip writer's
        {".QXA-01-02-2024-10-00-00.xlsx.vantix-1-0.tmp", {"vantix-1-0", 0}},
        {".a.docx.vantix-1-2.docx.vantix-3-4.tmp", {"vantix-3-4", 0}},
        // earlier builds: a pid, or none
        {".QXA 20-01-02-2024-10-00-00.docx.123.tmp", {"", 123}},
        {".QXA 20-01-02-2024-10-00-00.docx.123.tmp.Ab12Cd", {"", 123}},
        {".QXA-01-02-2024-10-00-00.xlsx.123.tmp", {"", 123}},
        {".QXA-01-02-2024-10-00-00.xlsx.tmp", {"", -1}},
        {".a.docx.b.docx.7.tmp", {"", 7}},
        // nobody's
        {".QXA.docx.vantix-123.tmp", nessuno},
        {".QXA.docx.vantix-0-2.tmp", nessuno},
        {".QXA.docx.vantix-ui-1-2.tmp", nessuno},
        {".QXA.docx.vantix-1-2-3.tmp", nessuno},
        {".QXA.pdf.vantix-1-2.tmp", nessuno},
        {".appunti.txt.vantix-1-2.tmp", nessuno},
        {"QXA 20-01-02-2024-10-00-00.docx", nessuno},
        {"QXA-01-02-2024-10-00-00.xlsx", nessuno},
        {"QXA.docx.123.tmp", nessuno},
        {".QXA.docx.tmp", nessuno},
        {".QXA.pdf.123.tmp", nessuno},
        {".QXA.docx.123.tmpx", nessuno},
        {".QXA.docx.12x.tmp", nessuno},
        {".QXA.docx.123.tmp.", nessuno},
        {".QXA.docx.123.tmp.a-b", nessuno},
        {".~lock.QXA.xlsx#", nessuno},
        {".docx.123.tmp", nessuno},
    };
    for (const Di& d : provvisori) EXPECT_EQ(Avanzi::DiProvvisorio(d.nome), d.autore) << d.nome;
    const std::string mio = "OSL_PIPE_" + std::to_string(getuid()) + "_";
    const std::string altrui = "OSL_PIPE_" + std::to_string(getuid() + 1) + "_";
    const Di pipe[] = {
        {mio + "vantix-123-456-7", {"vantix-123-456", 0}},
        {mio + "vantix-123-456-0", {"vantix-123-456", 0}},
        {mio + "vantix-123-456", {"", 123}},  // earlier builds
        {mio + "vantix-123-456-", nessuno},
        {mio + "vantix-123-456-x", nessuno},
        {mio + "vantix-ui-123-456-7", nessuno},
        {mio + "vantix-123-vantix-lo-123-456", nessuno},
        {mio + "SingleOfficeIPC_0123abcd", nessuno},
        {altrui + "vantix-123-456-7", nessuno},
        {"vantix-123-456-7", nessuno},
    };
    for (const Di& d : pipe) EXPECT_EQ(Avanzi::DiPipe(d.nome), d.autore) << d.nome;

    // What this process names: after its session.
    const std::string io = Sessione::Cartella().filename().string();
    for (const char* documento : {"/x/Report/QXA 20-01-02-2024-10-00-00.docx", "/x/Report/QXA-01.xlsx"}) {
        const fs::path p = Posa::Provvisorio(documento);
        EXPECT_EQ(p.parent_path(), fs::path("/x/Report"));
        EXPECT_EQ(Avanzi::DiProvvisorio(p.filename().string()), (Avanzi::Autore{io, 0})) << p;
    }
    const std::string nomePipe = Avanzi::NomeDiPipe(io);
    EXPECT_EQ(Avanzi::DiPipe(Avanzi::Pipe(nomePipe).filename().string()), (Avanzi::Autore{io, 0})) << nomePipe;
}

TEST(Avanzi, TheListedPipesGoOnlyWhenTheyAreThisUsersPipesInTmp) {
    const fs::path sessione = fs::temp_directory_path() / Avanzi::NomeDiSessione();
    fs::create_directories(sessione);
    // Named after the session, as the suite's check of /tmp knows the tests' pipes.
    const std::string io = sessione.filename().string();
    const fs::path pipe = Avanzi::Pipe("vantix-avanzi-" + io);
    // Named as a pipe, but not in /tmp itself.
    const fs::path cartella = fs::temp_directory_path() / ("vantix-avanzi-" + io);
    fs::create_directories(cartella);
    const fs::path altrove = cartella / Avanzi::Pipe("x").filename();
    const fs::path file = Avanzi::Pipe("vantix-avanzi-file-" + io);
    std::ofstream(file) << "x";
    {
        Prova::Presa a(pipe), b(altrove);
        // What this process listens on in /tmp, and nothing elsewhere.
        const auto mie = Avanzi::PipeDi(getpid());
        EXPECT_NE(std::find(mie.begin(), mie.end(), pipe), mie.end());
        EXPECT_EQ(std::find(mie.begin(), mie.end(), altrove), mie.end());
        EXPECT_FALSE(Avanzi::RegistraPipe(sessione, mie));
        EXPECT_FALSE(Avanzi::RegistraPipe(sessione, {altrove, file, "/tmp/../etc/hostname"}));
        EXPECT_FALSE(Avanzi::RegistraPipe(sessione, mie));  // once each
    }
    std::ifstream lista(sessione / "prese");
    std::vector<std::string> righe;
    for (std::string r; std::getline(lista, r);) righe.push_back(r);
    EXPECT_EQ(std::count(righe.begin(), righe.end(), pipe.string()), 1);

    Avanzi::RimuoviSessione(sessione);
    EXPECT_FALSE(C_e(sessione));
    EXPECT_FALSE(C_e(pipe));
    EXPECT_TRUE(C_e(altrove));
    EXPECT_TRUE(C_e(file));
    fs::remove_all(cartella);
    fs::remove(file);
}

// The tests' sockets are bound at their whole path however deep the build
// folder, and so the tests' temporary folder, lies: one whose path is longer
// than a socket's address holds through its folder. A name that cannot be
// bound throws, naming its path; no socket is ever made at a cut name.
TEST(Avanzi, TheTestsSocketsAreBoundAtTheirWholePathAtAnyDepth) {
    const fs::path base = fs::temp_directory_path() / ("vantix-prova-presa-" + std::to_string(getpid()));
    fs::path profonda = base;
    while (profonda.string().size() <= sizeof(sockaddr_un::sun_path) + 40) profonda /= "cartella-profonda";
    fs::create_directories(profonda);
    const fs::path presa = profonda / "presa";
    Prova::PresaLasciata(presa);
    EXPECT_TRUE(fs::is_socket(fs::symlink_status(presa))) << presa;
    // A name longer than a socket's address holds, whatever its folder.
    const fs::path lunga = base / std::string(sizeof(sockaddr_un::sun_path) + 10, 'x');
    std::string errore;
    try {
        Prova::PresaLasciata(lunga);
    } catch (const std::system_error& e) {
        errore = e.what();
    }
    EXPECT_NE(errore.find(lunga.string()), std::string::npos) << "no error named the path: " << errore;
    // Nothing else, at a cut name or anywhere.
    std::vector<fs::path> file;
    for (const auto& e : fs::recursive_directory_iterator(base))
        if (!e.is_directory()) file.push_back(e.path());
    EXPECT_EQ(file, std::vector<fs::path>{presa});
    fs::remove_all(base);
}

namespace {

// A copy of the program running in a PID namespace of its own, where its pid
// is one that runs no process here: its session folder made in `base`
// (Sessione::Crea) and locked for its life. Where the machine allows no such
// namespace, `cartella` is empty and `perche` says why.
class CopiaAltrove {
  public:
    explicit CopiaAltrove(const fs::path& base) {
        const pid_t libero = PidFinito();
        int p[2];
        if (pipe(p) != 0) return;
        const uid_t uid = getuid();
        const gid_t gid = getgid();
        pid_ = fork();
        if (pid_ == 0) {
            close(p[0]);
            auto di = [&](const std::string& r) {
                const std::string riga = r + "\n";
                if (write(p[1], riga.data(), riga.size()) < 0) _exit(2);
            };
            auto scrivi = [](const char* file, const std::string& testo) {
                std::ofstream f(file);
                f << testo;
                f.flush();
                return static_cast<bool>(f);
            };
            if (unshare(CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNS) != 0) {
                di(std::string("no namespaces of its own (") + std::strerror(errno) + ")");
                _exit(0);
            }
            if (!scrivi("/proc/self/setgroups", "deny") ||
                !scrivi("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
                !scrivi("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
                di("no user namespace of its own");
                _exit(0);
            }
            const pid_t primo = fork();  // pid 1 there
            if (primo == 0) {
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                    mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0 ||
                    !scrivi("/proc/sys/kernel/ns_last_pid", std::to_string(libero - 1))) {
                    di(std::string("no process folder of its own (") + std::strerror(errno) + ")");
                    _exit(0);
                }
                const pid_t copia = fork();
                if (copia == 0) {
                    try {
                        di(Sessione::Crea(base).cartella.string());
                    } catch (const std::exception& e) {
                        di(std::string("no session folder: ") + e.what());
                        _exit(0);
                    }
                    for (;;) pause();
                }
                waitpid(copia, nullptr, 0);
                _exit(0);
            }
            waitpid(primo, nullptr, 0);
            _exit(0);
        }
        close(p[1]);
        std::string riga;
        char c = 0;
        while (read(p[0], &c, 1) == 1 && c != '\n') riga += c;
        close(p[0]);
        if (riga.rfind(base.string() + "/", 0) == 0)
            cartella = riga;
        else
            perche = riga.empty() ? "the copy did not start" : riga;
    }
    ~CopiaAltrove() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    CopiaAltrove(const CopiaAltrove&) = delete;
    CopiaAltrove& operator=(const CopiaAltrove&) = delete;

    fs::path cartella;
    std::string perche;

  private:
    pid_t pid_ = -1;
};

// A start of the program in a runtime folder, a temporary folder and a
// Report/ of the test's own: each leftover made, with whether the start
// removes it.
class Pulizia : public ::testing::Test {
  protected:
    Pulizia() {
        for (const fs::path& d : {run, tmp, report}) fs::create_directories(d);
    }
    ~Pulizia() override {
        std::error_code ec;
        for (const auto& v : voci_)
            if (v.percorso.parent_path() == Avanzi::CartellaPipe()) fs::remove(v.percorso, ec);
        fs::remove_all(base, ec);
    }

    // `p` removed by the start (`va`) or kept, for the reason `perche`.
    void Atteso(const fs::path& p, bool va, const std::string& perche) { voci_.push_back({p, va, perche}); }
    // A pipe left in /tmp named `nome`.
    fs::path PipeLasciata(const std::string& nome) {
        const fs::path p = Avanzi::Pipe(nome);
        Prova::PresaLasciata(p);
        return p;
    }
    // The name of a session of the process `pid`, the `n`th of the test:
    // a number of this run's own after the pid, as the program draws one,
    // so that what the test plants in /tmp is never named as what another
    // run of the suite on this machine planted under the same dead pid.
    std::string NomeSessione(const std::string& pid, int n) const {
        return "vantix-" + pid + "-" + std::to_string(serie_ + n);
    }
    // A file `nome` of Report/.
    fs::path Documento(const std::string& nome) {
        std::ofstream(report / nome) << "x";
        return report / nome;
    }
    // The start, then each leftover where it is expected.
    void Verifica() {
        Avanzi::RimuoviDiProcessiFiniti(report);
        for (const auto& v : voci_)
            EXPECT_EQ(fs::exists(fs::symlink_status(v.percorso)), !v.va)
                << v.percorso << (v.va ? " should have gone: " : " should have stayed: ") << v.perche;
    }

    // The runtime and the temporary folder and Report/ made anew in
    // `cartella`, the start's from now on.
    void Altrove(const fs::path& cartella) {
        run = cartella / "run";
        tmp = cartella / "tmp";
        report = cartella / "Report";
        for (const fs::path& d : {run, tmp, report}) fs::create_directories(d);
        cartelle.emplace(run, tmp);
    }

    fs::path base = Nuova();
    fs::path run = base / "run", tmp = base / "tmp", report = base / "Report";
    std::optional<Prova::CartelleDiSessione> cartelle{std::in_place, run, tmp};

  private:
    // A new folder of the test's own.
    static fs::path Nuova() {
        std::string nome = (fs::temp_directory_path() / "vantix-prova-pulizia-XXXXXX").string();
        if (!mkdtemp(nome.data())) throw std::runtime_error("no temporary folder for the test");
        return nome;
    }
    struct Voce {
        fs::path percorso;
        bool va;
        std::string perche;
    };
    std::vector<Voce> voci_;
    const int serie_ = static_cast<int>(std::random_device{}() % 900000) + 100000;
};

}  // namespace

TEST_F(Pulizia, AStartRemovesWhatEndedSessionsLeftAndKeepsEveryOtherFile) {
    const pid_t morto = PidFinito();
    ASSERT_FALSE(Avanzi::Vivo(morto));
    const std::string m = std::to_string(morto);

    // An ended session, in each folder: its folder, its pipes (the one named
    // after it and one it listed) and its partial documents.
    const std::string finita = NomeSessione(m, 1);
    const fs::path cartellaFinita = SessioneFinita(run / finita);
    const fs::path elencata = PipeLasciata("SingleOfficeIPC_elencata-" + finita);
    std::ofstream(cartellaFinita / "prese") << elencata.string() << "\n";
    Atteso(cartellaFinita, true, "an ended session's folder");
    Atteso(elencata, true, "a pipe an ended session listed");
    Atteso(PipeLasciata(finita + "-5"), true, "an ended session's pipe");
    Atteso(Documento(".QXA 20-01.docx." + finita + ".tmp.Ab12Cd"), true, "an ended session's partial document");
    Atteso(Documento(".QXA-01.xlsx." + finita + ".tmp"), true, "an ended session's partial workbook");
    Atteso(SessioneFinita(tmp / NomeSessione(m, 2)), true, "an ended session's folder in the temporary folder");

    // Earlier builds' leftovers of a process that runs no more, unchanged for
    // two days: they go; changed within the day, or of a process that runs,
    // they stay.
    const fs::path vecchia = tmp / NomeSessione(m, 3);
    fs::create_directories(vecchia / "cartelle");
    const std::vector<fs::path> vecchie = {vecchia, PipeLasciata(NomeSessione(m, 3)),
                                           Documento(".QXA 20-01.docx." + m + ".tmp.Ab12Cd"),
                                           Documento(".QXA-02.xlsx.tmp")};
    for (const auto& p : vecchie) {
        Invecchia(p);
        Atteso(p, true, "an earlier build's leftover, unchanged for two days");
    }
    fs::create_directories(tmp / NomeSessione(m, 4) / "cartelle");
    for (const auto& p : {tmp / NomeSessione(m, 4), PipeLasciata(NomeSessione(m, 4)),
                          Documento(".QXA 20-02.docx." + m + ".tmp"), Documento(".QXA-03.xlsx.tmp")})
        Atteso(p, false, "an earlier build's leftover, changed within the day");
    const fs::path viva = tmp / ("vantix-" + std::to_string(getppid()) + "-5");
    fs::create_directories(viva);
    Invecchia(viva);
    Atteso(viva, false, "an earlier build's folder of a process that runs");

    // A running session: this process holds its lock.
    const Sessione::Nuova corrente = Sessione::Crea(run);
    const std::string io = corrente.cartella.filename().string();
    Atteso(corrente.cartella, false, "a running session's folder");
    Atteso(PipeLasciata(io + "-1"), false, "a running session's pipe");
    Atteso(Documento(".QXA 20-03.docx." + io + ".tmp"), false, "a running session's partial document");
    // A session whose folder is not where the start looks (one started with
    // another runtime folder): it may be running.
    fs::create_directories(base / "altrove" / NomeSessione(m, 77));
    Atteso(PipeLasciata(NomeSessione(m, 77) + "-1"), false, "the pipe of a session whose folder is not found");
    Atteso(Documento(".QXA 20-04.docx." + NomeSessione(m, 77) + ".tmp"), false,
           "the partial document of a session whose folder is not found");

    // The partial documents an ended session wrote into another program
    // folder's Report/, which its folder lists: they go, whatever folder
    // the start works on; another session's there stay.
    const fs::path altra = base / "altra" / "Report";
    fs::create_directories(altra);
    std::ofstream(cartellaFinita / "documenti") << altra.string() << "\n" << (base / "sparita").string() << "\n";
    std::ofstream(altra / (".QXS 17-01.docx." + finita + ".tmp.Ef34Gh")) << "x";
    std::ofstream(altra / (".QXS 17-02.docx." + io + ".tmp")) << "x";
    std::ofstream(altra / (".QXS 17-03.docx." + NomeSessione(m, 77) + ".tmp")) << "x";
    Atteso(altra / (".QXS 17-01.docx." + finita + ".tmp.Ef34Gh"), true,
           "an ended session's partial document in another folder it lists");
    Atteso(altra / (".QXS 17-02.docx." + io + ".tmp"), false,
           "a running session's partial document in a folder an ended session lists");
    Atteso(altra / (".QXS 17-03.docx." + NomeSessione(m, 77) + ".tmp"), false,
           "the partial document of a session whose folder is not found, in a listed folder");

    // The hidden folder a session is made in, left by a process killed
    // while making it: it goes, unlocked and unchanged for a minute; one
    // being made (locked, or changed within the minute) stays.
    auto nascente = [&](const std::string& coda, bool vecchia) {
        const fs::path p = tmp / (".vantix-" + m + "-" + coda);
        fs::create_directories(p);
        std::ofstream(p / Sessione::FileBlocco);
        if (vecchia) Invecchia(p);
        return p;
    };
    Atteso(nascente("Ab12Cd", true), true, "a session folder left while it was made");
    const fs::path bloccata = nascente("Gh56Ij", true);
    const int bloccoNascente = open((bloccata / Sessione::FileBlocco).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(bloccoNascente, LOCK_EX | LOCK_NB), 0);
    Atteso(bloccata, false, "a session folder being made, its lock held");
    Atteso(nascente("Kl78Mn", false), false, "a session folder being made, changed within the minute");
    Atteso(nascente("Op9", true), false, "another hidden name");

    // A link named as a session folder, to an ended session's folder.
    const fs::path bersaglio = SessioneFinita(base / "bersaglio");
    fs::create_directory_symlink(bersaglio, run / ("vantix-" + m + "-6"));
    Atteso(run / ("vantix-" + m + "-6"), false, "a link named as a session folder");
    Atteso(bersaglio / Sessione::FileBlocco, false, "what a link named as a session folder points to");
    // A folder named as an ended session's partial document.
    fs::create_directories(report / (".QXA 20-05.docx." + finita + ".tmp") / "dentro");
    Atteso(report / (".QXA 20-05.docx." + finita + ".tmp") / "dentro", false,
           "a folder named as a partial document");
    // Files of the kind expected under another name.
    fs::create_directories(run / ("vantix-ui-" + m + "-1"));
    fs::create_directories(tmp / ("vantix-lo-" + m + "-5"));
    for (const auto& p : {run / ("vantix-ui-" + m + "-1"), tmp / ("vantix-lo-" + m + "-5"),
                          Documento("QXA 20-01.docx"), Documento("QXA-01.xlsx"), Documento(".~lock.QXA-01.xlsx#"),
                          Documento(".appunti.txt." + finita + ".tmp")})
        Atteso(p, false, "another name");

    Verifica();
    close(corrente.blocco);
    close(bloccoNascente);
}

// However many ended sessions list a folder, under whatever path, each
// folder is listed once: the runtime and the temporary folder, Report/ and
// every folder a session lists. The folders are watched for being opened,
// which says nothing of who opened them: they lie deeper in the suite's
// temporary folder than its watcher looks (tests/scripts/
// cartella_temporanea.py lists every folder it finds there up to three
// levels down, as soon as it is made, or again at any moment once events
// were lost), so that only the start opens them.
TEST_F(Pulizia, EachFolderIsListedOnceHoweverManySessionsListIt) {
    const fs::path lontana = base / "non" / "osservata";
    Altrove(lontana);
    const fs::path altra = lontana / "altra" / "Report", collegamento = lontana / "collegamento";
    fs::create_directories(altra);
    fs::create_directory_symlink(report, collegamento);
    const std::string m = std::to_string(PidFinito());
    for (int i = 1; i <= 3; ++i) {
        const std::string s = "vantix-" + m + "-" + std::to_string(i), n = std::to_string(i);
        const fs::path cartella = SessioneFinita((i == 2 ? tmp : run) / s);
        std::ofstream(cartella / "documenti")
            << (i == 3 ? collegamento : report).string() << "\n" << altra.string() << "\n";
        std::ofstream(altra / (".QXS 17-0" + n + ".docx." + s + ".tmp")) << "x";
        Atteso(cartella, true, "an ended session's folder");
        Atteso(Documento(".QXA 20-0" + n + ".docx." + s + ".tmp"), true, "an ended session's partial document");
        Atteso(altra / (".QXS 17-0" + n + ".docx." + s + ".tmp"), true,
               "an ended session's partial document in a folder it lists");
        Atteso(Documento("QXA 20-0" + n + ".docx"), false, "a finished document");
    }
    const int avvisi = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(avvisi, 0);
    std::map<int, fs::path> cartelle;
    for (const fs::path& c : {run, tmp, report, altra}) cartelle[inotify_add_watch(avvisi, c.c_str(), IN_OPEN)] = c;
    Verifica();
    std::map<fs::path, int> elencate;
    while (Prova::Avvisi(avvisi, [&](const inotify_event& e, const std::string& nome) {
        if ((e.mask & IN_OPEN) && nome.empty()) ++elencate[cartelle[e.wd]];
    })) {
    }
    close(avvisi);
    for (const fs::path& c : {run, tmp, report, altra}) EXPECT_EQ(elencate[c], 1) << c << " should be listed once";
}

// However few descriptors the process may open, one start removes what every
// ended session left: it never holds a lock for each ended session at once
// (past the limit a lock that cannot be opened counts as held, and its
// session would stay). The start runs in a child whose descriptors are
// limited, soft and hard, to several times fewer than the ended sessions,
// also with most of them already in use; a running session's files and the
// finished documents stay.
TEST_F(Pulizia, OneStartRemovesEveryEndedSessionWhateverTheDescriptorLimit) {
    struct Caso {
        rlim_t limite;
        int liberi;  // the descriptors left free before the start; 0: as found
        int sessioni;
    };
    const Caso casi[] = {{64, 0, 500}, {64, 12, 200}, {1024, 0, 3000}};
    const fs::path altra = base / "altra" / "Report";
    fs::create_directories(altra);
    const std::string m = std::to_string(PidFinito());
    // A running session, with its pipe and partial documents.
    const Sessione::Nuova corrente = Sessione::Crea(run);
    const std::string io = corrente.cartella.filename().string();
    std::ofstream(corrente.cartella / "documenti") << report.string() << "\n" << altra.string() << "\n";
    const fs::path pipeCorrente = PipeLasciata(io + "-1");
    Atteso(pipeCorrente, false, "a running session's pipe");
    const std::set<fs::path> restano = {corrente.cartella, Documento(".QXA 20-01.docx." + io + ".tmp"),
                                        altra / (".QXS 17-01.docx." + io + ".tmp")};
    std::ofstream(altra / (".QXS 17-01.docx." + io + ".tmp")) << "x";
    std::set<fs::path> finiti;
    // The pipes made, removed at the end whatever the start did.
    std::vector<fs::path> pipe;
    struct Via {
        std::vector<fs::path>& pipe;
        ~Via() {
            std::error_code ec;
            for (const fs::path& p : pipe) fs::remove(p, ec);
        }
    } via{pipe};
    int numero = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE("a limit of " + std::to_string(c.limite) + " descriptors, " + std::to_string(c.liberi) +
                     " free, " + std::to_string(c.sessioni) + " ended sessions");
        // Each ended session, in the runtime or the temporary folder, lists
        // Report/ and another folder and left a partial document in each;
        // one in ten a pipe named after it and another it listed.
        for (int i = 0; i < c.sessioni; ++i) {
            const std::string s = NomeSessione(m, ++numero), n = std::to_string(numero);
            const fs::path cartella = SessioneFinita((i % 2 ? tmp : run) / s);
            std::ofstream(cartella / "documenti") << report.string() << "\n" << altra.string() << "\n";
            std::ofstream(report / (".QXA-" + n + ".xlsx." + s + ".tmp")) << "x";
            std::ofstream(altra / (".QXS " + n + ".docx." + s + ".tmp.Ab12Cd")) << "x";
            if (i % 10 == 0) {
                pipe.push_back(PipeLasciata(s + "-5"));
                pipe.push_back(PipeLasciata("SingleOfficeIPC_elencata-" + s));
                std::ofstream(cartella / "prese") << pipe.back().string() << "\n";
            }
            if (i % 100 == 0) finiti.insert(Documento("QXA-" + n + ".docx"));
        }
        const pid_t figlio = fork();
        ASSERT_GE(figlio, 0);
        if (figlio == 0) {
            const rlimit r{c.limite, c.limite};
            if (setrlimit(RLIMIT_NOFILE, &r) != 0) _exit(2);
            if (c.liberi > 0) {
                // Descriptors taken until only `liberi` are left.
                std::vector<int> presi;
                for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) presi.push_back(fd);
                if (errno != EMFILE || static_cast<int>(presi.size()) < c.liberi) _exit(2);
                for (int i = 0; i < c.liberi; ++i) close(presi[presi.size() - 1 - i]);
            }
            Avanzi::RimuoviDiProcessiFiniti(report);
            _exit(0);
        }
        int stato = 0;
        ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
        ASSERT_TRUE(WIFEXITED(stato));
        ASSERT_NE(WEXITSTATUS(stato), 2) << "the child's descriptors could not be limited";
        ASSERT_EQ(WEXITSTATUS(stato), 0) << "the start failed";
        // What stayed besides what must.
        std::map<fs::path, int> rimasti;
        for (const fs::path& d : {run, tmp, report, altra})
            for (const auto& e : fs::directory_iterator(d))
                if (!restano.count(e.path()) && !finiti.count(e.path())) ++rimasti[d];
        for (const fs::path& p : pipe)
            if (C_e(p)) ++rimasti[Avanzi::CartellaPipe()];
        for (const auto& [d, n] : rimasti) ADD_FAILURE() << n << " of the ended sessions' files stayed in " << d;
        for (const fs::path& p : restano) EXPECT_TRUE(C_e(p)) << p << " should have stayed";
        for (const fs::path& p : finiti) EXPECT_TRUE(C_e(p)) << p << " should have stayed: a finished document";
    }
    Verifica();
    close(corrente.blocco);
}

// The hidden folder a session is being made in: while it is new, its lock is
// not even asked for (a clean-up that took it would hold up its maker, which
// takes it an instant later); once unchanged for a minute, it is, and the
// folder goes. The lock file is watched for being opened.
TEST_F(Pulizia, TheLockOfAFolderBeingMadeIsNotAskedForWhileItIsNew) {
    struct Caso {
        const char* coda;
        bool vecchia;
    };
    const Caso casi[] = {{"Ab12Cd", false}, {"Ef34Gh", true}};
    const int avvisi = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(avvisi, 0);
    std::map<int, const Caso*> osservati;
    for (const Caso& c : casi) {
        const fs::path p = tmp / (".vantix-" + std::to_string(PidFinito()) + "-" + c.coda);
        fs::create_directories(p);
        std::ofstream(p / Sessione::FileBlocco);
        if (c.vecchia) Invecchia(p);
        osservati[inotify_add_watch(avvisi, (p / Sessione::FileBlocco).c_str(), IN_OPEN)] = &c;
        Atteso(p, c.vecchia, c.vecchia ? "unchanged for a minute, its lock free" : "a folder being made");
    }
    Verifica();
    std::set<const Caso*> aperti;
    while (Prova::Avvisi(avvisi, [&](const inotify_event& e, const std::string&) {
        if (e.mask & IN_OPEN) aperti.insert(osservati[e.wd]);
    })) {
    }
    close(avvisi);
    for (const Caso& c : casi)
        EXPECT_EQ(aperti.count(&c), c.vecchia ? 1u : 0u)
            << c.coda << (c.vecchia ? ": its lock was not asked for" : ": the lock of a new folder was asked for");
}

// A partial document's folder is listed in its session folder, once, for
// whoever removes the session.
TEST(Avanzi, APartialDocumentsFolderIsListedInItsSession) {
    const fs::path base = fs::temp_directory_path() / ("vantix-prova-elenco-" + std::to_string(getpid()));
    const fs::path uno = base / "uno" / "Report", due = base / "due" / "Report";
    EXPECT_EQ(Posa::Provvisorio(uno / "QXA 20-01.docx").parent_path(), uno);
    Posa::Provvisorio(due / "QXA-01.xlsx");
    Posa::Provvisorio(uno / "QXA 20-02.docx");
    std::ifstream f(Sessione::Cartella() / "documenti");
    std::vector<std::string> righe;
    for (std::string r; std::getline(f, r);)
        if (r.rfind(base.string(), 0) == 0) righe.push_back(r);
    EXPECT_EQ(righe, (std::vector<std::string>{uno.string(), due.string()}));
}

TEST_F(Pulizia, AnotherUsersSessionFolderStays) {
    if (getuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
    const fs::path altrui = SessioneFinita(run / ("vantix-" + std::to_string(PidFinito()) + "-8"));
    for (const auto& p : {altrui, altrui / Sessione::FileBlocco}) ASSERT_EQ(chown(p.c_str(), 65534, 65534), 0);
    Atteso(altrui, false, "another user's ended session");
    Atteso(Documento(".QXA 20-01.docx." + altrui.filename().string() + ".tmp"), false,
           "the partial document of another user's session");
    Verifica();
}

TEST_F(Pulizia, ACopyRunningInAnotherPidNamespaceKeepsItsFiles) {
    CopiaAltrove copia(run);
    if (copia.cartella.empty()) GTEST_SKIP() << "this machine runs no process in a PID namespace of its own: " << copia.perche;
    const std::string sessione = copia.cartella.filename().string();
    // Its pid says nothing here: no process runs under it.
    ASSERT_FALSE(Avanzi::Vivo(Avanzi::PidDiSessione(sessione)));
    Atteso(copia.cartella, false, "a running copy's folder");
    Atteso(PipeLasciata(sessione + "-1"), false, "a running copy's pipe");
    Atteso(Documento(".QXA 20-01.docx." + sessione + ".tmp.Ab12Cd"), false, "a running copy's partial document");
    Verifica();
}
