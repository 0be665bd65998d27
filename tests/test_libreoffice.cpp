// The LibreOffice helper every document test uses: a conversion on the
// private profile read back with pdftotext and pdftoppm, and the listening
// instance that it starts and ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <thread>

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

TEST(LibreOffice, TheListeningInstanceOpensItsPipeAndEndsWithTheHelper) {
    fs::path socket;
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
    }
    // Ended: the pipe is gone with the instance.
    EXPECT_FALSE(fs::exists(socket));
}
