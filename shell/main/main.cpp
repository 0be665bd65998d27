// The desktop program. vantix [--folder DIR]: the program folder is the
// executable's own unless --folder names another.
#include <QApplication>
#include <QMessageBox>
#include <iostream>

#include "common/program_folder.h"
#include "shell/ui/programma.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::string err;
    if (!Cartella::LeggiOpzioneCartella(argc, argv, err)) {
        std::cerr << "vantix: " << err << std::endl;
        QMessageBox::critical(nullptr, "Vantix", QString::fromStdString(err));
        return 2;
    }
    return Programma::Esegui();
}
