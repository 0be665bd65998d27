// Makes the workbooks the program ships from their text sources:
//   vantix-calcbuild --src resources/cartelle --out <program folder>
// Every *.txt of the source folder (not of its subfolders, which hold the
// parts they include) is one workbook, saved protected by the password of
// the setting calc_workbook_password. LibreOffice does the work, through the
// program's own spreadsheet engine.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <vector>

#include "common/number_format.h"
#include "spreadsheet/motore_foglio.h"
#include "spreadsheet/sorgente_cartella.h"

int main(int argc, char** argv) {
    FormatoNumeri::FissaLocaleC();
    namespace fs = std::filesystem;
    fs::path src, out;
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--src"))
            src = argv[++i];
        else if (!std::strcmp(argv[i], "--out"))
            out = argv[++i];
    }
    if (src.empty() || out.empty()) {
        std::cerr << "usage: vantix-calcbuild --src DIR --out DIR\n";
        return 2;
    }
    int rc = 0;
    try {
        std::vector<fs::path> sorgenti;
        for (const auto& e : fs::directory_iterator(src))
            if (e.is_regular_file() && e.path().extension() == ".txt") sorgenti.push_back(e.path());
        std::sort(sorgenti.begin(), sorgenti.end());
        fs::create_directories(out);
        auto& motore = MotoreFoglio::Corrente();
        for (const auto& f : sorgenti) {
            auto s = SorgenteCartella::Leggi(f);
            SorgenteCartella::Costruisci(s, motore, out, MotoreFoglio::PasswordCartelle());
            std::cout << "vantix-calcbuild: " << (out / s.cartella).string() << "\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "vantix-calcbuild: " << e.what() << "\n";
        rc = 1;
    }
    MotoreFoglio::Termina();
    return rc;
}
