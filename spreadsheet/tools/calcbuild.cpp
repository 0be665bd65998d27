// Makes the workbooks the program ships from their text sources:
//   vantix-calcbuild --src resources/cartelle --out <program folder>
// Every *.txt of the source folder (not of its subfolders, which hold the
// parts they include) is one workbook, saved protected by the password of
// the setting calc_workbook_password. LibreOffice does the work, through the
// program's own spreadsheet engine.
//
// SIGTERM, SIGINT and SIGHUP (a build interrupted, its terminal gone) end it
// as they end the program below its event loop (common/segnali.h): its
// LibreOffice instance ended with its process group and the pipes it
// listened on in /tmp removed once it is gone, then what its session made,
// its folder last; the workbooks already written stay, and it fails. The
// request is read while the instance starts and between the cells it
// writes; should a call into the instance keep it from reading it (an
// instance that does not answer), the guard removes what the session made
// and ends it, the instance ending with it.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <vector>

#include "common/avanzi.h"
#include "common/number_format.h"
#include "common/segnali.h"
#include "spreadsheet/motore_foglio.h"
#include "spreadsheet/sorgente_cartella.h"

namespace {

namespace fs = std::filesystem;

// How long the end a signal asks for may take before the guard ends the
// tool: ending the instance and removing the session take well under a
// second.
constexpr std::chrono::seconds AttesaFine{3};

// The folder the workbooks go into: never destroyed, as the guard may read
// it while the tool ends.
fs::path& Uscita() {
    static auto* uscita = new fs::path;
    return *uscita;
}

// The end a signal asked for, where the tool reads the request: it does not
// come back.
[[noreturn]] void FineDaSegnale() {
    try {
        MotoreFoglio::Termina();
    } catch (...) {
        // the end goes on
    }
    Avanzi::RimuoviPropri(Uscita());
    std::cerr << "vantix-calcbuild: ended by a signal" << std::endl;
    std::fflush(nullptr);
    ::_exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    FormatoNumeri::FissaLocaleC();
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
    Uscita() = out;
    Segnali::Installa(AttesaFine, [] { Avanzi::RimuoviPropri(Uscita()); });
    Segnali::ImpostaInterruzione(FineDaSegnale);
    int rc = 0;
    try {
        std::vector<fs::path> sorgenti;
        for (const auto& e : fs::directory_iterator(src))
            if (e.is_regular_file() && e.path().extension() == ".txt") sorgenti.push_back(e.path());
        std::sort(sorgenti.begin(), sorgenti.end());
        fs::create_directories(out);
        auto& motore = MotoreFoglio::Corrente();
        // While the instance starts.
        motore.Attesa = Segnali::Interrompi;
        for (const auto& f : sorgenti) {
            Segnali::Interrompi();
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
