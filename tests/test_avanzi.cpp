// What a session leaves outside the program folder's files, and which of it a
// start of the program may remove: the names the program gives (session
// folders and the engine's pipes, partial documents) told from every other
// name, the pipes a process listens on, and the list of pipes in a session
// folder removing only this user's pipes in /tmp.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "common/avanzi.h"

namespace {

namespace fs = std::filesystem;

struct Nome {
    const char* nome;
    pid_t pid;
};

// A socket bound at `p` (listening while the object lives); its file stays
// when it goes, as a killed process leaves it.
class Presa {
  public:
    explicit Presa(const fs::path& p) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::snprintf(a.sun_path, sizeof a.sun_path, "%s", p.c_str());
        EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << p;
        EXPECT_EQ(listen(fd_, 1), 0);
    }
    ~Presa() { close(fd_); }

  private:
    int fd_;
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

TEST(Avanzi, ThePartialDocumentsAreToldFromFinishedDocumentsAndOtherFiles) {
    const Nome nomi[] = {
        {".QXA 20-01-02-2024-10-00-00.docx.123.tmp", 123},
        {".QXA 20-01-02-2024-10-00-00.docx.123.tmp.Ab12Cd", 123},  // the zip writer's own
        {".QXA-01-02-2024-10-00-00.xlsx.123.tmp", 123},
        {".QXA-01-02-2024-10-00-00.xlsx.tmp", -1},  // earlier builds, without a pid
        {".a.docx.b.docx.7.tmp", 7},
        {"QXA 20-01-02-2024-10-00-00.docx", 0},
        {"QXA-01-02-2024-10-00-00.xlsx", 0},
        {"QXA.docx.123.tmp", 0},
        {".QXA.docx.tmp", 0},
        {".QXA.pdf.123.tmp", 0},
        {".QXA.docx.123.tmpx", 0},
        {".QXA.docx.12x.tmp", 0},
        {".QXA.docx.123.tmp.", 0},
        {".QXA.docx.123.tmp.a-b", 0},
        {".~lock.QXA.xlsx#", 0},
        {".docx.123.tmp", 0},
    };
    for (const Nome& n : nomi) EXPECT_EQ(Avanzi::PidDiProvvisorio(n.nome), n.pid) << n.nome;
    for (const char* documento : {"/x/Report/QXA 20-01-02-2024-10-00-00.docx", "/x/Report/QXA-01.xlsx"}) {
        const fs::path p = Avanzi::Provvisorio(documento);
        EXPECT_EQ(p.parent_path(), fs::path("/x/Report"));
        EXPECT_EQ(Avanzi::PidDiProvvisorio(p.filename().string()), getpid()) << p;
    }
}

TEST(Avanzi, TheListedPipesGoOnlyWhenTheyAreThisUsersPipesInTmp) {
    const fs::path sessione = fs::temp_directory_path() / Avanzi::NomeDiSessione();
    fs::create_directories(sessione);
    const std::string io = std::to_string(getpid());
    const fs::path pipe = Avanzi::Pipe("vantix-avanzi-" + io);
    // Named as a pipe, but not in /tmp itself.
    const fs::path cartella = fs::path("/tmp") / ("vantix-avanzi-" + io);
    fs::create_directories(cartella);
    const fs::path altrove = cartella / Avanzi::Pipe("x").filename();
    const fs::path file = Avanzi::Pipe("vantix-avanzi-file-" + io);
    std::ofstream(file) << "x";
    {
        Presa a(pipe), b(altrove);
        // What this process listens on in /tmp, and nothing elsewhere.
        const auto mie = Avanzi::PipeDi(getpid());
        EXPECT_NE(std::find(mie.begin(), mie.end(), pipe), mie.end());
        EXPECT_EQ(std::find(mie.begin(), mie.end(), altrove), mie.end());
        Avanzi::RegistraPipe(sessione, mie);
        Avanzi::RegistraPipe(sessione, {altrove, file, "/tmp/../etc/hostname"});
        Avanzi::RegistraPipe(sessione, mie);  // once each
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
