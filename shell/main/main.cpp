// The desktop program. vantix [--folder DIR]: the program folder is the
// executable's own unless --folder names another.
#include <QApplication>
#include <QMessageBox>
#include <iostream>

#include "common/number_format.h"
#include "common/program_folder.h"
#include "shell/ui/programma.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The application object has set the C library's locale from the
    // environment: numbers are never written or read through it.
    FormatoNumeri::FissaLocaleC();
    std::string err;
    if (!Cartella::LeggiOpzioneCartella(argc, argv, err)) {
        std::cerr << "vantix: " << err << std::endl;
        QMessageBox::critical(nullptr, "Vantix", QString::fromStdString(err));
        return 2;
    }
    return Programma::Esegui();
}
