// The folders of the program include one another in the layer order of
// docs/architecture.md: a folder includes only its own and those below it;
// the windows' Qt side (a ui/ subfolder, the program's main) may include any
// engine folder, and no engine file includes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The layers, lowest first.
const std::map<std::string, int> Livello = {
    {"common", 0},    {"data", 1},  {"components", 2},  {"inputs", 2}, {"solvers", 3}, {"shell", 4},
    {"selection", 5}, {"print", 6}, {"spreadsheet", 7}, {"detail", 8}, {"probe", 9},
};

// The Qt side of the windows and the program's main: above every layer.
bool Finestre(const std::string& relativo) {
    return relativo.find("/ui/") != std::string::npos || relativo.rfind("shell/main/", 0) == 0;
}

TEST(Livelli, EveryIncludeGoesDownTheLayers) {
    const fs::path radice = VANTIX_SOURCE_DIR;
    std::vector<std::string> errori;
    for (const auto& [cartella, livello] : Livello) {
        for (const auto& e : fs::recursive_directory_iterator(radice / cartella)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            const std::string relativo = fs::relative(e.path(), radice).generic_string();
            // Build tools are programs of their own, above the layers.
            if (relativo.find("/tools/") != std::string::npos) continue;
            std::ifstream in(e.path());
            std::string riga;
            for (int n = 1; std::getline(in, riga); ++n) {
                if (riga.rfind("#include \"", 0) != 0) continue;
                const std::string incluso = riga.substr(10, riga.find('"', 10) - 10);
                const auto barra = incluso.find('/');
                if (barra == std::string::npos) continue;  // a generated header
                auto l = Livello.find(incluso.substr(0, barra));
                if (l == Livello.end()) continue;
                const bool daFinestre = Finestre(relativo);
                std::string perche;
                if (Finestre(incluso) && !daFinestre)
                    perche = "engine code includes the windows' Qt side";
                else if (!daFinestre && l->second > livello)
                    perche = "includes a layer above its own";
                if (!perche.empty())
                    errori.push_back(relativo + ":" + std::to_string(n) + ": " + incluso + " (" + perche +
                                     ")");
            }
        }
    }
    std::string elenco;
    for (const auto& e : errori) elenco += "\n  " + e;
    EXPECT_TRUE(errori.empty()) << "includes against the layer order of docs/architecture.md:" << elenco;
}

}  // namespace
