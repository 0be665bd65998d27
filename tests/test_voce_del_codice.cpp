// Sources, docs and sample data speak of this program only: no comment or
// document describes code by another program it would stand in for. The
// check reads every text file of the source tree as words, so a phrase
// broken over two comment lines is found too.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A word that, before one of `Cose`, points at another program.
constexpr std::array<std::string_view, 8> Aggettivi = {
    "old", "shipped", "earlier", "original", "previous", "legacy", "former", "existing"};
constexpr std::array<std::string_view, 15> Cose = {
    "program",  "programs",  "runtime",  "run",   "forms",   "platform", "automation",
    "application", "implementation", "software", "chart", "shell", "integer", "arrays", "val"};

struct Parola {
    std::string testo;
    int riga;
};

// The words of a text, in lower case: runs of letters, an identifier split
// at its capitals too ("ReadsTheBox", "HTMLText": a capital after a small
// letter, or the last of a run of capitals before a small letter, starts a
// word; "read_the_box" is split at the underscores as at any other character
// that is not a letter).
std::vector<Parola> Parole(const std::string& testo) {
    std::vector<Parola> parole;
    int riga = 1;
    std::string corrente;
    int rigaCorrente = 1;
    auto lettera = [&](std::size_t i) { return i < testo.size() && std::isalpha(static_cast<unsigned char>(testo[i])); };
    auto maiuscola = [&](std::size_t i) { return i < testo.size() && std::isupper(static_cast<unsigned char>(testo[i])); };
    auto minuscola = [&](std::size_t i) { return i < testo.size() && std::islower(static_cast<unsigned char>(testo[i])); };
    for (std::size_t i = 0; i < testo.size(); ++i) {
        const char c = testo[i];
        if (lettera(i)) {
            const bool inizia = !corrente.empty() && maiuscola(i) &&
                                (minuscola(i - 1) || (maiuscola(i - 1) && minuscola(i + 1)));
            if (inizia) parole.push_back({std::move(corrente), rigaCorrente});
            if (inizia || corrente.empty()) {
                corrente.clear();
                rigaCorrente = riga;
            }
            corrente += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            continue;
        }
        if (!corrente.empty()) parole.push_back({std::move(corrente), rigaCorrente});
        corrente.clear();
        if (c == '\n') ++riga;
    }
    if (!corrente.empty()) parole.push_back({corrente, rigaCorrente});
    return parole;
}

template <std::size_t N>
bool Tra(const std::array<std::string_view, N>& elenco, const std::string& p) {
    return std::find(elenco.begin(), elenco.end(), p) != elenco.end();
}

// Each place where the words speak of another program, as "line: words".
std::vector<std::string> Allusioni(const std::string& testo) {
    const auto parole = Parole(testo);
    std::vector<std::string> trovate;
    for (std::size_t i = 0; i + 1 < parole.size(); ++i) {
        const auto& a = parole[i].testo;
        const auto& b = parole[i + 1].testo;
        const bool coppia = Tra(Aggettivi, a) && Tra(Cose, b) &&
                            (b != "run" || (i + 2 < parole.size() && parole[i + 2].testo == "time"));
        const bool rifatto = a == "program" && b == "they" && i + 2 < parole.size() &&
                             parole[i + 2].testo.rfind("rebuil", 0) == 0;
        if (coppia || rifatto)
            trovate.push_back(std::to_string(parole[i].riga) + ": " + a + " " + b);
    }
    return trovate;
}

bool Testo(const std::string& contenuto) {
    return contenuto.find('\0') == std::string::npos;
}

// Every text file of the source tree: build trees and hidden folders (the
// repository's own) are not sources; `.ci` is.
std::vector<fs::path> FileSorgenti(const fs::path& radice) {
    std::vector<fs::path> file;
    for (auto it = fs::recursive_directory_iterator(radice); it != fs::recursive_directory_iterator(); ++it) {
        const auto nome = it->path().filename().string();
        if (it->is_directory()) {
            const bool nascosta = !nome.empty() && nome[0] == '.' && nome != ".ci";
            if (nascosta || nome.rfind("build", 0) == 0) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && it->file_size() < 4 * 1024 * 1024) file.push_back(it->path());
    }
    return file;
}

TEST(VoceDelCodice, TheWordsFindEveryKindOfAllusion) {
    // Every pair, in any case, across a line break of a comment or a hyphen.
    for (auto a : Aggettivi)
        for (auto b : Cose)
            for (std::string_view tra : {" ", "\n//   ", "\n# ", "-"}) {
                std::string frase = "as the " + std::string(a) + std::string(tra) + std::string(b);
                if (b == "run") frase += " time";
                frase[7] = static_cast<char>(std::toupper(static_cast<unsigned char>(frase[7])));
                EXPECT_EQ(Allusioni(frase + " did").size(), 1u) << frase;
            }
    EXPECT_EQ(Allusioni("as in the " + std::string(Cose[0]) + " they rebuil" + "t").size(), 1u);
    // Every pair inside an identifier: CamelCase, capitals in a row, snake_case.
    auto maiuscole = [](std::string_view p, std::size_t quante) {
        std::string out(p);
        for (std::size_t i = 0; i < std::min(quante, out.size()); ++i)
            out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[i])));
        return out;
    };
    for (auto a : Aggettivi)
        for (auto b : Cose) {
            const bool run = b == "run";
            for (const std::string& nome :
                 {"RaisesThe" + maiuscole(a, 1) + maiuscole(b, 1) + (run ? "Time" : "") + "Errors",
                  "raises_the_" + std::string(a) + "_" + std::string(b) + (run ? "_time" : ""),
                  "k" + maiuscole(a, a.size()) + maiuscole(b, 1) + (run ? "Time" : ""),
                  maiuscole(a, a.size()) + "_" + maiuscole(b, b.size()) + (run ? "_TIME" : "")})
                EXPECT_EQ(Allusioni("TEST(Prova, " + nome + ")").size(), 1u) << nome;
        }
    // A file's earlier contents, an old run of the tests, the version chosen
    // before: not another program.
    EXPECT_TRUE(Allusioni("a failure leaves the old file; the old run ends").empty());
    EXPECT_TRUE(Allusioni("keeps the flags of the previous version").empty());
}

TEST(VoceDelCodice, NoSourceOrDocumentSpeaksOfAnotherProgram) {
    const fs::path radice = VANTIX_SOURCE_DIR;
    ASSERT_TRUE(fs::exists(radice / "README.md"));
    const auto file = FileSorgenti(radice);
    ASSERT_GT(file.size(), 100u);
    std::ostringstream errori;
    for (const auto& p : file) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string contenuto = ss.str();
        if (!Testo(contenuto)) continue;
        for (const auto& t : Allusioni(contenuto))
            errori << fs::relative(p, radice).string() << ":" << t << "\n";
    }
    EXPECT_EQ(errori.str(), "");
}

}  // namespace
