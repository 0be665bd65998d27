// The desktop program. vantix [--folder DIR]: the program folder is the
// executable's own unless --folder names another.
#include <QApplication>
#include <QLocale>
#include <QMessageBox>

#include "common/number_format.h"
#include "common/program_folder.h"
#include "data/connessioni.h"
#include "shell/ui/finestre_qt.h"
#include "shell/ui/frminput.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::string err;
    if (!Cartella::LeggiOpzioneCartella(argc, argv, err)) {
        QMessageBox::critical(nullptr, "Vantix", QString::fromStdString(err));
        return 2;
    }
    QString sep = QLocale::system().decimalPoint();
    FormatoNumeri::ImpostaSeparatoreDecimale(sep.isEmpty() ? '.' : sep.at(0).toLatin1());
    static FinestreQt finestre;
    Ui::ImpostaFinestre(&finestre);
    try {
        Connessioni::ApriDatabaseDati();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, "Vantix", QString::fromStdString(e.what()));
        return 1;
    }
    frminput w;
    w.show();
    int rc = app.exec();
    Connessioni::ChiudiDatabaseDati();
    return rc;
}
