#include "shell/ui/programma.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QFont>
#include <QKeyEvent>
#include <QLocale>
#include <iostream>

#include "common/number_format.h"
#include "common/processi.h"
#include "common/runtime.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "print/frmDatiStampa.h"
#include "print/stampa_word.h"
#include "print/ui/stampa_qt.h"
#include "shell/shell.h"
#include "spreadsheet/motore_foglio.h"
#include "shell/ui/finestre_qt.h"

// The pictures of the program are resources of the window library; the
// flags of the languages are made by the build from the list of languages.
static void InizializzaRisorse() {
    Q_INIT_RESOURCE(resources);
    Q_INIT_RESOURCE(bandiere);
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

// A start-up that cannot go on: the reason goes to standard error too, so
// that a run without a display says why it stopped.
void Fallito(const std::string& testo) {
    std::cerr << "vantix: " << testo << std::endl;
    Ui::Finestre().MsgBox(testo, Ui::vbOKOnly | Ui::vbCritical, "Vantix");
    Legame().Chiudi();
    Ui::AzzeraModuli();
    Connessioni::ChiudiDatabaseDati();
}

// F1 anywhere in the program opens the help file of the language.
class TastoGuida : public QObject {
  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1 &&
            static_cast<QKeyEvent*>(e)->modifiers() == Qt::NoModifier) {
            Protetto("frminput", "Guida", [] { Mod_main::ApriGuida(); });
            return true;
        }
        return QObject::eventFilter(o, e);
    }
};

// The desktop opens a document with the program associated with its type,
// through its opener (xdg-open), started without the program's settings in
// its environment.
int ApriConDesktop(const std::string& percorso) { return Processi::Avvia("xdg-open", {percorso}) ? 42 : 31; }

}  // namespace

void Desktop() {
    static bool fatto = false;
    if (fatto) return;
    fatto = true;
    // The windows ask for "Arial" in every language; the fonts installed with
    // the program cover the Latin and the Cyrillic alphabets.
    for (const char* nome : {"Arial", "MS Sans Serif"})
        QFont::insertSubstitutions(nome, {"Liberation Sans", "DejaVu Sans"});
    Mod_main::ImpostaApritore(ApriConDesktop);
    // The report's brand pictures are the program's resources, stored under
    // the upper-case form of their names; its date is the regional short form.
    StampaReport::ImpostaFornitore([](const std::string& nome) -> std::optional<std::string> {
        QFile f(":/" + QString::fromStdString(nome).toUpper());
        if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
        QByteArray b = f.readAll();
        return std::string(b.constData(), static_cast<size_t>(b.size()));
    });
    frmDatiStampa::ImpostaData(
        [] { return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString(); });
    static TastoGuida guida;
    qApp->installEventFilter(&guida);
}

LegameQt& Legame() {
    static LegameQt legame;
    return legame;
}

bool Avvia(int& codice, const std::string& marchio) {
    Risorse();
    Desktop();
    static FinestreQt finestre;
    Ui::ImpostaFinestre(&finestre);
    Ui::ImpostaGestore(&Legame());
    StampaQt::Installa();
    // The decimal separator the user sees is the program's own setting, taken
    // from the system locale; the C library's conversions stay in "C".
    FormatoNumeri::FissaLocaleC();
    QString sep = QLocale::system().decimalPoint();
    FormatoNumeri::ImpostaSeparatoreDecimale(sep.isEmpty() ? '.' : sep.at(0).toLatin1());
    frminput::MarchioAvvio(marchio);
    // A brand whose start-up chooses a close-control family has LibreOffice
    // started in the background at once, for the family's calculation
    // workbook.
    MotoreFoglio::AvvioAnticipato(true);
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
    // The spreadsheet engine's own LibreOffice instance ends with the
    // program, asked while its runtime is still whole.
    MotoreFoglio::Termina();
    return codice;
}

}  // namespace Programma
