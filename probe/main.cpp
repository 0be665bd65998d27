// vantix-probe [--folder DIR]: reads commands from standard input, one a
// line, and answers each on standard output.
#include <iostream>
#include <string>

#include "common/number_format.h"
#include "common/program_folder.h"
#include "data/connessioni.h"
#include "probe/probe.h"
#include "spreadsheet/motore_foglio.h"

int main(int argc, char** argv) {
    FormatoNumeri::FissaLocaleC();
    std::string err;
    if (!Cartella::LeggiOpzioneCartella(argc, argv, err)) {
        std::cerr << "vantix-probe: " << err << "\n";
        return 2;
    }
    if (argc > 1) {
        std::cerr << "usage: vantix-probe [--folder DIR]\n";
        return 2;
    }
    try {
        Connessioni::ApriDatabaseDati();
    } catch (const std::exception& e) {
        // Commands that need the engineering database will report it again.
        std::cerr << "vantix-probe: " << e.what() << "\n";
    }
    Sonda::CaricaTestiItaliani();
    Sonda::Sonda probe;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::cout << probe.Esegui(line) << std::endl;
    }
    // The spreadsheet engine's LibreOffice instance ends with the probe.
    MotoreFoglio::Termina();
    return 0;
}
