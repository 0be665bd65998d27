// The LibreOffice helper every document test uses: a conversion on the
// private profile read back with pdftotext and pdftoppm, and the listening
// instance that it starts and ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/avanzi.h"
#include "tests/libreoffice.h"
#include "tests/proc_support.h"

namespace fs = std::filesystem;

TEST(LibreOffice, ConvertsOnAPrivateProfileAndPopplerReadsTheResult) {
    ASSERT_TRUE(Prova::LibreOffice::Installato());
    Prova::LibreOffice lo;
    fs::path dir = lo.Cartella() / "doc";
    fs::create_directories(dir);
    {
        std::ofstream f(dir / "prova.txt");
        f << "Refrigeratore d'acqua \xc3\xa8 pronto\n";
    }
    fs::path pdf = lo.Converti(dir / "prova.txt", "pdf", dir);
    EXPECT_EQ(pdf.extension(), ".pdf");
    EXPECT_NE(Prova::TestoPdf(pdf).find("Refrigeratore d'acqua \xc3\xa8 pronto"), std::string::npos);
    auto pagine = Prova::PaginePng(pdf, dir / "pagina");
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_GT(fs::file_size(pagine[0]), 0u);
    // The profile was used as seeded, never replaced by a first run.
    std::ifstream reg(lo.Cartella() / "conversioni" / "user" / "registrymodifications.xcu");
    std::string testo((std::istreambuf_iterator<char>(reg)), {});
    EXPECT_NE(testo.find("LastCompatibilityCheckID"), std::string::npos);
}

TEST(LibreOffice, AMissingDocumentIsAFailureWithLibreOfficesOwnWords) {
    Prova::LibreOffice lo;
    EXPECT_THROW(lo.Converti(lo.Cartella() / "assente.docx", "pdf", lo.Cartella() / "out"), std::runtime_error);
}

// A document in a folder whose path has a space and an accent converts,
// with the profile in such a folder too, under a locale this machine does
// not have: LibreOffice takes the paths in UTF-8 all the same.
TEST(LibreOffice, ConvertsInAFolderWithAnAccentWhateverTheLocale) {
    ASSERT_TRUE(Prova::LibreOffice::Installato());
    const char* prima = std::getenv("LC_ALL");
    const std::string tutto = prima ? prima : "";
    setenv("LC_ALL", "xx_XX.UTF-8", 1);
    {
        Prova::LibreOffice lo;
        const fs::path dir = lo.Cartella() / "Progetti di Mario" / "unit\u00e0";
        fs::create_directories(dir);
        std::ofstream(dir / "prova.txt") << "Pompa di calore\n";
        std::string testo;
        try {
            testo = Prova::TestoPdf(lo.Converti(dir / "prova.txt", "pdf", dir));
        } catch (const std::runtime_error& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_NE(testo.find("Pompa di calore"), std::string::npos) << testo;
    }
    if (prima)
        setenv("LC_ALL", tutto.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

// A test that is killed while its listening instance runs (its bound
// reached, a user's Ctrl-C) leaves no instance running: the instance ends
// with the test. Its folder and the pipes the killed instance left are
// removed here.
TEST(LibreOffice, TheListeningInstanceEndsWithATestThatIsKilled) {
    ASSERT_TRUE(Prova::LibreOffice::Installato());
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    const pid_t prova = fork();
    ASSERT_GE(prova, 0);
    if (prova == 0) {
        close(p[0]);
        Prova::LibreOffice lo;
        const std::string c = lo.Avvia();
        const fs::path socket = Avanzi::Pipe(c.substr(10, c.find(';') - 10));
        for (const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(120);
             !fs::exists(socket) && std::chrono::steady_clock::now() < fine;)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::string testo = lo.Cartella().string() + "\n";
        for (const pid_t figlio : Prova::Figli()) {
            testo += std::to_string(figlio) + "\n";
            for (const fs::path& x : Avanzi::PipeDi(figlio)) testo += x.string() + "\n";
        }
        testo += ".\n";
        if (write(p[1], testo.data(), testo.size()) != static_cast<ssize_t>(testo.size())) _exit(2);
        for (;;) pause();
    }
    close(p[1]);
    std::vector<std::string> righe;
    std::string r;
    for (char c = 0; read(p[0], &c, 1) == 1;) {
        if (c != '\n') {
            r += c;
            continue;
        }
        if (r == ".") break;
        righe.push_back(std::exchange(r, ""));
    }
    close(p[0]);
    kill(prova, SIGKILL);
    waitpid(prova, nullptr, 0);
    ASSERT_GE(righe.size(), 2u);
    const pid_t istanza = static_cast<pid_t>(std::atol(righe[1].c_str()));
    ASSERT_GT(istanza, 0);
    for (const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         std::string("Z-").find(Prova::DiProc(istanza).stato) == std::string::npos &&
         std::chrono::steady_clock::now() < fine;)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool finita = std::string("Z-").find(Prova::DiProc(istanza).stato) != std::string::npos;
    if (!finita) Prova::lo_detail::TerminaGruppo(istanza);
    EXPECT_TRUE(finita) << "its instance runs on";
    std::error_code ec;
    for (size_t i = 2; i < righe.size(); ++i) fs::remove(righe[i], ec);
    fs::remove_all(righe[0], ec);
}

// Once the helper ends the listening instance, nothing of its processes is
// left in /tmp: neither the pipes they listened on (the one it accepts on,
// and LibreOffice's own of the profile, which a killed LibreOffice leaves
// behind) nor their temporary files, which they make in the helper's folder.
TEST(LibreOffice, TheListeningInstanceOpensItsPipeAndEndsWithTheHelper) {
    fs::path socket, cartella;
    int processi = 0;
    std::vector<fs::path> pipe;
    {
        Prova::LibreOffice lo;
        std::string c = lo.Avvia();
        EXPECT_EQ(c.rfind("pipe,name=vantix-", 0), 0u) << c;
        std::string nome = c.substr(10, c.find(';') - 10);
        socket = fs::path("/tmp") / ("OSL_PIPE_" + std::to_string(getuid()) + "_" + nome);
        auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!fs::exists(socket) && std::chrono::steady_clock::now() < fine)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_TRUE(fs::exists(socket)) << socket;
        // Its processes, by the profile on their command line.
        const std::string profilo = Prova::lo_detail::Url(lo.Cartella() / "uno");
        for (const pid_t pid : Prova::ProcessiInCorso()) {
            const std::string riga = Prova::RigaDiComando(pid);
            if (pid <= 0 || riga.find(profilo) == std::string::npos) continue;
            const auto ambiente = Prova::Voci(pid, "environ");
            if (!ambiente || ambiente->empty()) continue;  // ended meanwhile (a zombie shows none)
            for (const fs::path& p : Avanzi::PipeDi(pid)) pipe.push_back(p);
            std::string temporanea;
            for (const std::string& v : *ambiente)
                if (v.rfind("TMPDIR=", 0) == 0) temporanea = v.substr(7);
            EXPECT_EQ(fs::path(temporanea).parent_path(), lo.Cartella()) << riga;
            ++processi;
        }
        EXPECT_GT(processi, 0);
        cartella = lo.Cartella();
    }
    EXPECT_FALSE(fs::exists(cartella));
    EXPECT_FALSE(fs::exists(socket));
    EXPECT_NE(std::find(pipe.begin(), pipe.end(), socket), pipe.end());
    EXPECT_NE(std::find_if(pipe.begin(), pipe.end(),
                           [](const fs::path& p) {
                               return p.filename().string().find("_SingleOfficeIPC_") != std::string::npos;
                           }),
              pipe.end())
        << "LibreOffice made no pipe of its profile";
    for (const fs::path& p : pipe) EXPECT_FALSE(fs::exists(fs::symlink_status(p))) << p << " was left";
}
