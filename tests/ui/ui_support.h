#pragma once
// What the window tests share: a private copy of the program folder (with the
// settings folder inside it and the workbooks) where no document is handed to
// the desktop, the answer to every message box (its text kept), putting the
// program's state back between tests, starting the program and waiting for a
// window.
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/DatiLingua.h"
#include "common/ElencoFamiglie.h"
#include "common/SelezioneCorrente.h"
#include "common/controlli.h"
#include "common/number_format.h"
#include "common/program_folder.h"
#include "common/registry.h"
#include "data/connessioni.h"
#include "shell/shell.h"
#include "shell/ui/programma.h"

namespace ProvaUi {

namespace fs = std::filesystem;

// The test's application object sets the C library's locale from the
// environment, as the program's does; the program's main then keeps numbers
// out of it, and so does every window test.
inline void LocaleC() {
    FormatoNumeri::FissaLocaleC();
}
Q_COREAPP_STARTUP_FUNCTION(LocaleC)

// Qt makes the user's runtime folder (/tmp/runtime-<user>) where the
// environment names none. A window test then names one of its own, made
// before the application object (so the programs it starts inherit it too)
// and removed when the test program ends: the tests leave nothing in the
// temporary folder. A child forked by a test leaves it to the test.
class CartellaRuntime {
  public:
    CartellaRuntime() {
        if (std::getenv("XDG_RUNTIME_DIR")) return;
        std::string nome = (fs::temp_directory_path() / "vantix-ui-runtime-XXXXXX").string();
        if (!mkdtemp(nome.data())) return;
        dir_ = nome;
        setenv("XDG_RUNTIME_DIR", nome.c_str(), 1);
    }
    ~CartellaRuntime() {
        if (dir_.empty() || getpid() != pid_) return;
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    CartellaRuntime(const CartellaRuntime&) = delete;
    CartellaRuntime& operator=(const CartellaRuntime&) = delete;

  private:
    fs::path dir_;
    pid_t pid_ = getpid();
};
inline CartellaRuntime cartellaRuntime;

class Cartella {
  public:
    Cartella() {
        std::random_device rd;
        dir_ = fs::temp_directory_path() /
               ("vantix-ui-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
        fs::create_directories(dir_);
        fs::path src = VANTIX_PROGRAM_DIR;
        for (const char* f : {"vantix_data.db", "vantix_stampa.db", "vantix_stampaXL.db"})
            fs::copy_file(src / f, dir_ / f, fs::copy_options::overwrite_existing);
        for (const char* d : {"Immagini", "Dimensionali", "Stampa", "Report"})
            if (fs::exists(src / d)) fs::copy(src / d, dir_ / d, fs::copy_options::recursive);
        for (const auto& e : fs::directory_iterator(src))  // the workbooks
            if (e.path().extension() == ".xls") fs::copy_file(e.path(), dir_ / e.path().filename());
        ::Cartella::ImpostaProgramma(dir_.string());
        setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        // No document is handed to the desktop's opener, which would open it
        // on the machine running the tests: the program's opener goes, and a
        // test that follows the openings installs one that records them.
        Programma::Desktop();
        Mod_main::ImpostaApritore(nullptr);
    }
    ~Cartella() {
        Programma::Legame().Chiudi();
        Ui::AzzeraModuli();
        Connessioni::ChiudiDatabaseDati();
        Stato::Azzera();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& Path() const { return dir_; }

  private:
    fs::path dir_;
};

// Answers every message box with its first button and keeps its text, as
// the program wrote it (without the word joiners the box puts into a path
// to keep it whole on its line), and, once asked, its picture as shown.
class Messaggi {
  public:
    Messaggi() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                if (fotografa_) immagini_.push_back(box->grab().toImage());
                testi_.push_back(box->text().remove(QChar(0x2060)).toStdString());
                titoli_.push_back(box->windowTitle().toStdString());
                if (!box->buttons().isEmpty()) box->buttons().first()->click();
            }
        });
        timer_.start(10);
    }
    std::vector<std::string> Prendi() {
        auto t = testi_;
        testi_.clear();
        titoli_.clear();
        return t;
    }
    const std::vector<std::string>& Titoli() const { return titoli_; }
    // The pictures of the boxes shown from now on, taken since the last call.
    void Fotografa() { fotografa_ = true; }
    std::vector<QImage> Immagini() { return std::exchange(immagini_, {}); }

  private:
    QTimer timer_;
    std::vector<std::string> testi_, titoli_;
    bool fotografa_ = false;
    std::vector<QImage> immagini_;
};

// One window test's surroundings: its own program folder, every message box
// answered, and the program's end not ending the test process.
struct Ambiente {
    Ambiente() { Programma::Legame().AllaFine = [](int) {}; }
    Cartella cartella;
    Messaggi messaggi;
};

// The Qt window of the loaded window `nome`, or null.
inline FinestraQt* Finestra(const char* nome) {
    auto* m = Ui::FormSeEsiste(nome);
    return m ? FinestraQt::Di(*m) : nullptr;
}

// Whether the window `nome` is loaded and its Qt window shown.
inline bool Mostrata(const char* nome) {
    auto* w = Finestra(nome);
    return w && w->isVisible();
}

// Starts the program as the user does, under the brand word `marchio` (the
// build's unless another is given), and waits for its main window.
inline bool Avvia(const std::string& marchio = VANTIX_BRAND) {
    int codice = -1;
    return Programma::Avvia(codice, marchio) && QTest::qWaitForWindowExposed(Finestra("frminput"));
}

// Ends the session as the end of a test does (the program folder stays) and
// starts the program again under `marchio`.
inline bool Riavvia(const std::string& marchio = VANTIX_BRAND) {
    Programma::Legame().Chiudi();
    Ui::AzzeraModuli();
    Connessioni::ChiudiDatabaseDati();
    Stato::Azzera();
    return Avvia(marchio);
}

// A click on the control `nome` of the Qt window `f`, as the user makes it:
// a control that is missing, hidden or disabled fails the test instead.
inline void Clic(QWidget* f, const char* nome) {
    auto* w = f ? f->findChild<QWidget*>(nome) : nullptr;
    if (!w || !w->isVisible() || !w->isEnabled()) {
        QTest::qFail(qPrintable(QString("no visible, enabled control ") + nome + " to click"), __FILE__, __LINE__);
        return;
    }
    QTest::mouseClick(w, Qt::LeftButton);
}

// Types `testo` into the box `box` of window `w` and moves the focus on to
// the box `poi`, so that the box is read and checked as it loses the focus.
inline void Digita(QWidget* w, const char* box, const char* testo, const char* poi) {
    auto* b = w->findChild<QLineEdit*>(box);
    b->setFocus();
    QTRY_VERIFY(b->hasFocus());
    b->selectAll();
    QTest::keyClicks(b, testo);
    w->findChild<QLineEdit*>(poi)->setFocus();
    QTRY_VERIFY(!b->hasFocus());
}

// The language of index `lingua` chosen as the user does: the mouse over the
// flag shows the list, a click opens it and a click on the entry picks it;
// whether the language is now the program's.
inline bool ScegliLingua(int lingua) {
    auto* f = Finestra("frminput");
    auto* bandiera = f ? f->findChild<QWidget*>("imgFlagLingue") : nullptr;
    auto* lista = f ? f->findChild<QComboBox*>("cboLingue") : nullptr;
    if (!bandiera || !lista) return false;
    // Each step waits for what the windows show, however long a busy
    // machine takes (a minute at most).
    constexpr int attesa = 60000;
    // (from outside the flag: the pointer may rest on it since an earlier test)
    QTest::mouseMove(f, QPoint(1, 1));
    QTest::mouseMove(bandiera, bandiera->rect().center());
    if (!QTest::qWaitFor([lista] { return lista->isVisible(); }, attesa)) return false;
    QTest::mouseClick(lista, Qt::LeftButton);
    auto* voci = lista->view();
    if (!QTest::qWaitFor([voci] { return voci->isVisible(); }, attesa)) return false;
    QElapsedTimer aperta;
    aperta.start();
    const QModelIndex voce = voci->model()->index(lingua, 0);
    voci->scrollTo(voce);
    // An open list takes no click within a double click's time of opening,
    // by a timer of its own that a busy machine may run late: the click is
    // given once that time has gone, and again, a double click's time
    // apart, while the list stays open.
    const std::string codice = std::to_string(lingua);
    const qint64 intervallo = QApplication::doubleClickInterval() + 50;
    qint64 cliccata = 0;
    return QTest::qWaitFor(
        [&] {
            if (DatiLingua.CodiceLingua == codice) return true;
            if (voci->isVisible() && aperta.elapsed() >= cliccata + intervallo) {
                QTest::mouseClick(voci->viewport(), Qt::LeftButton, {}, voci->visualRect(voce).center());
                cliccata = aperta.elapsed();
            }
            return false;
        },
        attesa);
}

// The family `famiglia` (its code) chosen by a click on its line of the main
// window's family list; whether it is now the selected family.
inline bool ScegliFamiglia(const std::string& famiglia) {
    auto* l = Finestra("frminput")->findChild<QListWidget*>("lstFam");
    if (!l || !l->isVisible()) return false;
    for (int i = 0; i < l->count(); ++i) {
        if (ElencoFamiglie.IdFamiglie(i + 1) != famiglia) continue;
        l->scrollToItem(l->item(i));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(i)).center());
    }
    return SelezioneCorrente.IdFamiglia == famiglia;
}

// Runs `passo` once the condition holds, polling from the event loop (also
// from inside the local loop of a modal window).
inline void Quando(std::function<bool()> condizione, std::function<void()> passo) {
    auto* t = new QTimer;
    QObject::connect(t, &QTimer::timeout, [t, condizione, passo] {
        if (!condizione()) return;
        t->stop();
        t->deleteLater();
        passo();
    });
    t->start(20);
}

// The selection on the main window as the user makes it: type, version and
// family (by code); whether that family is now the selected one.
inline bool Scegli(int tipo, int versione, const std::string& famiglia) {
    auto& f = Ui::Forms("frminput");
    // Only options the user sees: a type whose option is hidden is the offer
    // of a brand (Avvia with its word, then ScegliFamiglia).
    if (!f("optTipoMac", tipo).Mostrato() || !f("optTipoVer", versione).Mostrato()) return false;
    f("optTipoMac", tipo).Premi();
    f("optTipoVer", versione).Premi();
    auto& lista = f("lstFam");
    for (int i = 0; i < lista.ListCount(); ++i)
        if (ElencoFamiglie.IdFamiglie(i + 1) == famiglia) lista.SceltaUtente(i);
    return SelezioneCorrente.IdFamiglia == famiglia;
}

// "Calcola", the first model opened in the detail window once for each of
// `passi` ("Calcola il modello selezionato" again after each), the step run
// once the window is shown and the window then closed; then "Precedente".
// Whether every step ran.
inline bool Richiesta(const std::vector<std::function<void(FinestraQt*)>>& passi) {
    size_t fatti = 0;
    Quando([] { return Mostrata("frmDettaglio"); },
           [&] {
               auto* r = Finestra("frmDettaglio");
               for (const auto& passo : passi) {
                   Quando([] { return Mostrata("frmDettaglio1"); },
                          [&] {
                              auto* d = Finestra("frmDettaglio1");
                              QTest::qWait(50);
                              passo(d);
                              ++fatti;
                              Clic(d, "cmdFine");
                          });
                   Clic(r, "cmdCalcola");
               }
               Clic(r, "cmdPreced");
           });
    Clic(Finestra("frminput"), "cmdCalcola");
    return fatti == passi.size();
}

// The same with one step.
inline bool Richiesta(std::function<void(FinestraQt*)> passo) {
    return Richiesta(std::vector<std::function<void(FinestraQt*)>>{std::move(passo)});
}

// The text of a cell of the grid `griglia` of window `f`, empty when missing.
inline QString Cella(FinestraQt* f, const char* griglia, int r, int c) {
    auto* g = f ? f->findChild<QTableWidget*>(griglia) : nullptr;
    auto* item = g ? g->item(r, c) : nullptr;
    return item ? item->text() : QString();
}

}  // namespace ProvaUi
