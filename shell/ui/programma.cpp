#include "shell/ui/programma.h"

#include <QApplication>
#include <QLocale>

#include "common/number_format.h"
#include "common/runtime.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "shell/shell.h"
#include "shell/ui/finestre_qt.h"

// The pictures of the program are resources of the window library.
static void InizializzaRisorse() {
    Q_INIT_RESOURCE(resources);
}

namespace Programma {

void Risorse() {
    static bool fatto = false;
    if (!fatto) {
        fatto = true;
        InizializzaRisorse();
    }
}

namespace {

void Fallito(const std::string& testo) {
    Ui::Finestre().MsgBox(testo, Ui::vbOKOnly | Ui::vbCritical, "Vantix");
    Legame().Chiudi();
    Ui::AzzeraModuli();
    Connessioni::ChiudiDatabaseDati();
}

}  // namespace

LegameQt& Legame() {
    static LegameQt legame;
    return legame;
}

bool Avvia(int& codice) {
    Risorse();
    static FinestreQt finestre;
    Ui::ImpostaFinestre(&finestre);
    Ui::ImpostaGestore(&Legame());
    QString sep = QLocale::system().decimalPoint();
    FormatoNumeri::ImpostaSeparatoreDecimale(sep.isEmpty() ? '.' : sep.at(0).toLatin1());
    try {
        Ui::Forms("frminput").Show();
    } catch (const Avvio::Errore& e) {
        Fallito(std::string("Il programma non pu\u00f2 partire.\n\n") + e.what());
        codice = 1;
        return false;
    } catch (const Rt::Error& e) {
        Fallito("Il programma non pu\u00f2 partire.\n\n" +
                Rt::ApplicationErrorText("frminput", "Load", e.Number, e.Description));
        codice = 1;
        return false;
    } catch (const std::exception& e) {
        Fallito(std::string("Il programma non pu\u00f2 partire.\n\n") + e.what());
        codice = 1;
        return false;
    }
    codice = 0;
    return !Legame().Terminato();
}

int Esegui() {
    int codice = 0;
    if (!Avvia(codice)) return Legame().Terminato() ? Legame().Codice() : codice;
    codice = QApplication::exec();
    Legame().Chiudi();
    return codice;
}

}  // namespace Programma
