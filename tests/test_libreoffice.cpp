// The LibreOffice helper every document test uses: a conversion on the
// private profile read back with pdftotext and pdftoppm, and the listening
// instance that it starts and ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "tests/libreoffice.h"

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
        const std::string profilo = (lo.Cartella() / "uno").string();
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
