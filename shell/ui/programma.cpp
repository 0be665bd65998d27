#include "shell/ui/programma.h"

#include <unistd.h>

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QFont>
#include <QKeyEvent>
#include <QLocale>
#include <QSocketNotifier>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <utility>

#include "common/avanzi.h"
#include "common/causa.h"
#include "common/messaggi.h"
#include "common/number_format.h"
#include "common/processi.h"
#include "common/program_folder.h"
#include "common/runtime.h"
#include "common/segnali.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "print/frmDatiStampa.h"
#include "print/stampa_word.h"
#include "print/ui/stampa_qt.h"
#include "shell/shell.h"
#include "shell/ui/finestre_qt.h"
#include "spreadsheet/motore_foglio.h"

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

// The exit code of a start-up that cannot go on.
constexpr int AvvioFallito = 1;

// The exit code of an end that a signal asks for below the main window's
// event loop: "Fine"'s, or the failed start-up's once it is being reported.
int g_codiceFineSubito = 0;

// Whether the main window's event loop runs (QApplication::exec): before it,
// a message box's loop is the first level, not the main window's.
bool g_ciclo = false;

// A start-up that cannot go on: "Il programma non può partire." and the
// reason, in the language (in Italian where its texts are not read yet),
// which goes to standard error too, so that a run without a display says
// why it stopped.
void Fallito(const std::string& motivo) {
    const std::string testo = Messaggi::Testo(Messaggi::ProgrammaNonParte) + ".\n\n" + motivo;
    g_codiceFineSubito = AvvioFallito;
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

// How long the desktop's opener may take to say that it could not open a
// document. A desktop hands the document to its launcher and the opener
// returns at once; without one, the opener may run the application in the
// foreground until it is closed, and the window must not wait for that: an
// opener still running then has found a program for the document.
constexpr std::chrono::milliseconds AttesaApritore{1000};
std::chrono::milliseconds g_attesaApritore = AttesaApritore;

// The opener's exit statuses that say the document was not opened, and the
// reason each gives (MotivoApertura). Its own statuses: 2 the file does not
// exist, 3 no program found for it, 4 the program found failed, 5 no
// permission to read the file. Any other failure, and an opener that a
// signal ended, leave the document without a program too.
struct MotivoApritore {
    int uscita, motivo;
};
constexpr MotivoApritore MotiviApritore[] = {{2, 2}, {3, 31}, {4, 31}, {5, 5}};

// The desktop opens a document with the program associated with its type,
// through its opener (xdg-open), started without the program's settings in
// its environment. An end asked before the opener runs never lets it run,
// and the wait for its answer ends once the program is asked to end.
int ApriConDesktop(const std::string& percorso) {
    const Processi::Esito e = Processi::AvviaEAttendi("xdg-open", {percorso}, g_attesaApritore,
                                                      Processi::AmbienteFigli(), Processi::AllaFine::Cede);
    switch (e.stato) {
        case Processi::Esito::InCorso:
            return 42;
        case Processi::Esito::Uscito:
            if (e.codice == 0) return 42;
            for (const auto& m : MotiviApritore)
                if (m.uscita == e.codice) return m.motivo;
            return 31;
        case Processi::Esito::NonAvviato:
        case Processi::Esito::Rinunciato:
        case Processi::Esito::Terminato:
            break;
    }
    return 31;
}

// The folder of the documents the program writes.
std::filesystem::path Report() {
    return std::filesystem::path(Cartella::Programma()) / "Report";
}

// How long the end a signal asks for may take before the guard ends the
// process (Segnali): ending the spreadsheet engine and closing the
// databases take well under a second.
constexpr std::chrono::seconds AttesaFine{3};

// The end a signal asks for where the program's own code waits below the
// event loop (a modal window, a message box, a run letting the windows
// repaint), which must not go on: the exit's database steps, the run's
// databases given up, the spreadsheet engine ended, this process's files
// removed, and the process ends here, none of the code below coming back,
// with the code of the end under way.
[[noreturn]] void FineSubito() {
    for (void (*passo)() : {Connessioni::InterrompiCorsa, frminput::SegnaUscita, MotoreFoglio::Termina}) {
        try {
            passo();
        } catch (...) {
            // the end goes on
        }
    }
    Avanzi::RimuoviPropri(Report());
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    ::_exit(g_codiceFineSubito);
}

// The end a signal asked for is under way.
bool& FineIniziata() {
    static bool iniziata = false;
    return iniziata;
}

// SIGTERM, SIGINT or SIGHUP: the program ends as "Fine" ends it. From the
// event loop of the main window with nothing of the program's below it,
// "Fine" itself (the main window unloaded, the event loop ends, then the
// spreadsheet engine); else at once.
void FineDaSegnale() {
    if (std::exchange(FineIniziata(), true)) return;
    const bool primoLivello = g_ciclo && QThread::currentThread()->loopLevel() <= 1 &&
                              !FinestreQt::DuranteDoEvents() && Ui::ProfonditaModale() == 0;
    Ui::Modulo* principale = Ui::FormSeEsiste("frminput");
    if (!primoLivello || !principale) FineSubito();
    try {
        principale->Unload();
    } catch (...) {
        FineSubito();
    }
}

// A wait for a lock that another process holds, given up because a signal
// asked for the end (Segnali::Interrompi): the code below the wait must not
// go on, so the program ends at once. During the end itself, a wait it
// gives up is only a step that fails, and the end goes on.
void FineDaAttesa() {
    if (std::exchange(FineIniziata(), true)) return;
    FineSubito();
}

}  // namespace

void AttesaDellApritore(std::chrono::milliseconds attesa) {
    g_attesaApritore = attesa;
}

void Desktop() {
    static bool fatto = false;
    if (fatto) return;
    fatto = true;
    // The windows ask for "Arial" in every language; the fonts installed with
    // the program cover the Latin and the Cyrillic alphabets.
    for (const char* nome : {"Arial", "MS Sans Serif"})
        QFont::insertSubstitutions(nome, {"Liberation Sans", "DejaVu Sans"});
    Mod_main::ImpostaApritore(ApriConDesktop);
    // Each running copy of the program works on print databases of its own.
    Avvio::UsaCopieDiStampa(true);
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
    // What killed sessions of the program left: their session folders and
    // pipes, their partial documents.
    Avanzi::RimuoviDiProcessiFiniti(Report());
    // A brand whose start-up chooses a close-control family has LibreOffice
    // started in the background at once, for the family's calculation
    // workbook.
    MotoreFoglio::AvvioAnticipato(true);
    try {
        // The main window's loading makes the session folder, locked for the
        // life of the process, with the copies of the print databases, once
        // the language's texts are read: a folder that cannot be made is told
        // in words, as a copy that cannot be made.
        Ui::Forms("frminput").Show();
    } catch (const Rt::Error& e) {
        Fallito(Rt::ApplicationErrorText("frminput", "Load", e.Number, e.Description));
        codice = AvvioFallito;
        return false;
    } catch (...) {
        Fallito(Causa::Corrente().what());
        codice = AvvioFallito;
        return false;
    }
    codice = 0;
    return !Legame().Terminato();
}

int Esegui(const std::string& marchio) {
    // A signal that asks the program to end is read from the event loop. The
    // guard's last step may run while the process ends: what it reads is
    // never destroyed.
    static const auto* report = new std::filesystem::path(Report());
    const int segnali = Segnali::Installa(AttesaFine, [] { Avanzi::RimuoviPropri(*report); });
    Segnali::ImpostaInterruzione(FineDaAttesa);
    if (segnali >= 0) {
        auto* notifica = new QSocketNotifier(segnali, QSocketNotifier::Read, qApp);
        QObject::connect(notifica, &QSocketNotifier::activated, [] {
            while (Segnali::Leggi() != 0) {
            }
            FineDaSegnale();
        });
    }
    int codice = 0;
    if (!Avvia(codice, marchio)) return Legame().Terminato() ? Legame().Codice() : codice;
    g_ciclo = true;
    codice = QApplication::exec();
    Legame().Chiudi();
    // The spreadsheet engine's own LibreOffice instance ends with the
    // program, asked while its runtime is still whole.
    MotoreFoglio::Termina();
    return codice;
}

}  // namespace Programma
