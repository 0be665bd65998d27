// Every window that can be unloaded comes back as it was first shown, offscreen:
// in Italian and in English, in commercial and in technical mode, each window
// is opened by clicks, looked at (its title, every shown label and button
// with its caption), unloaded as the user or the program unloads it (its
// close box, its own button, a run the locked print database interrupted),
// opened again and compared with its first showing.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>

#include "common/AccessoTecnico.h"
#include "data/connessioni.h"
#include "shell/ui/programma.h"
#include "tests/ui/ui_support.h"

namespace {

using ProvaUi::Clic;
using ProvaUi::Finestra;
using ProvaUi::Mostrata;
using ProvaUi::Quando;

// A click on a control of a shown window.
struct Passo {
    const char* finestra;
    const char* controllo;
};

// The button that closes a window opened on the way to another.
const char* Chiusura(const std::string& finestra) {
    return finestra == "frmDettaglio" ? "cmdPreced" : "cmdFine";
}

// What a window shows as text: its title and "control: caption" for every
// label and button shown in it.
QStringList Aspetto(FinestraQt* f) {
    QStringList a{"title: " + f->windowTitle()};
    for (QWidget* w : f->findChildren<QWidget*>()) {
        if (!FinestraQt::ControlloDi(w) || !w->isVisibleTo(f)) continue;
        if (auto* l = qobject_cast<QLabel*>(w); l && l->pixmap().isNull())
            a << w->objectName() + ": " + l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            a << w->objectName() + ": " + b->text();
    }
    a.sort();
    return a;
}

// Clicks `passi` in turn, each once its window shows and no message waits
// over it (each click shows the next window modally); once `finestra` shows,
// runs `azione` on it, which closes it; then closes the windows opened on
// the way with their own buttons. Whether `azione` ran.
bool Mostra(std::vector<Passo> passi, const char* finestra, std::function<void(FinestraQt*)> azione) {
    auto fatto = std::make_shared<bool>(false);
    std::function<void(size_t)> da = [&](size_t i) {
        const char* prossima = i + 1 < passi.size() ? passi[i + 1].finestra : finestra;
        Quando(
            [prossima] {
                return Mostrata(prossima) && !qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            },
            [&da, &passi, azione, fatto, finestra, prossima, i] {
                QTest::qWait(50);
                if (i + 1 < passi.size()) {
                    da(i + 1);
                    Clic(Finestra(prossima), Chiusura(prossima));
                } else {
                    azione(Finestra(finestra));
                    *fatto = true;
                }
            });
        Clic(Finestra(passi[i].finestra), passi[i].controllo);
    };
    da(0);
    return *fatto;
}

// Failing models fill the log: the water of the QXA family at 60 / 55 degC
// in cooling (beyond the boxes' limits: set in the window's model, not typed).
bool ModelliFalliti() {
    if (!ProvaUi::Scegli(0, 0, "QXA")) return false;
    Ui::Forms("frminput")("txtUtTw1C").SetText("60");
    Ui::Forms("frminput")("txtUtTw2C").SetText("55");
    return true;
}

// The family KQV, whose models have a seasonal-efficiency table, in cooling.
bool FamigliaConESEER() {
    auto& f = Ui::Forms("frminput");
    for (int v = 0; v < f.Conta("optTipoVer"); ++v)
        if (f("optTipoVer", v).Enabled() && ProvaUi::Scegli(0, v, "KQV")) {
            f("optModo", 0).Premi();
            return true;
        }
    return false;
}

struct Caso {
    const char* nome;
    const char* finestra;
    std::vector<Passo> apertura;
    // Run on the window shown: closes it, unloading it unless `dopo` unloads it.
    std::function<void(FinestraQt*)> chiudi;
    std::function<void()> dopo;      // after the windows on the way are closed
    std::function<bool()> prepara;   // the selection before the first showing
    bool soloTecnico = false;        // shown only in technical mode
};

// Another run with the print database held by another connection: the run
// stops at the log, "Calcolo interrotto", and the results window is unloaded.
void CalcoloInterrotto() {
    Db::Database altro = Connessioni::ApriStampa();
    altro.Execute("BEGIN IMMEDIATE");
    Clic(Finestra("frminput"), "cmdCalcola");
    altro.Execute("ROLLBACK");
}

void ChiudiConRiquadro(FinestraQt* f) {
    f->close();
}

const Passo Calcola{"frminput", "cmdCalcola"};
const Passo ApriModello{"frmDettaglio", "cmdCalcola"};

const std::vector<Caso>& Casi() {
    static const std::vector<Caso> casi = {
        {"results closed with the close box", "frmDettaglio", {Calcola}, ChiudiConRiquadro, nullptr, nullptr},
        {"results dropped by an interrupted run", "frmDettaglio", {Calcola},
         [](FinestraQt* f) { Clic(f, "cmdPreced"); }, CalcoloInterrotto, ModelliFalliti},
        {"warnings list closed with its button", "frmErrori", {Calcola, {"frmDettaglio", "cmdVisErrori"}},
         [](FinestraQt* f) { Clic(f, "CmdEsci"); }, nullptr, ModelliFalliti, true},
        {"seasonal efficiency closed with the close box", "frmESEER",
         {Calcola, ApriModello, {"frmDettaglio1", "CmdESEER"}}, ChiudiConRiquadro, nullptr, FamigliaConESEER},
        {"print data closed with its button", "frmDatiStampa", {Calcola, ApriModello, {"frmDettaglio1", "cmdStampa"}},
         [](FinestraQt* f) { Clic(f, "CmdEsci"); }, nullptr, nullptr},
        {"about box closed with its button", "Info", {{"frminput", "Informazioni"}},
         [](FinestraQt* f) { Clic(f, "OK"); }, nullptr, nullptr},
        {"access dialog closed with the close box", "PSWD", {{"frminput", "lblTecnico2"}}, ChiudiConRiquadro,
         nullptr, nullptr},
    };
    return casi;
}

// The technical mode switched on by its code, as the user does.
void ModoTecnico() {
    Quando([] { return Mostrata("PSWD"); },
           [] {
               auto* p = Finestra("PSWD");
               QTest::keyClicks(p->findChild<QLineEdit*>("pass"), "BRAVENT");
               Clic(p, "OK");
           });
    Clic(Finestra("frminput"), "lblTecnico2");
}

}  // namespace

class RicaricaQt : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { Programma::Risorse(); }
    void init() { ambiente_.emplace(); }
    void cleanup() { ambiente_.reset(); }

    void everyWindowLoadedAgainIsAsFirstShown_data() {
        QTest::addColumn<int>("caso");
        QTest::addColumn<int>("lingua");
        QTest::addColumn<bool>("tecnico");
        for (int i = 0; i < static_cast<int>(Casi().size()); ++i)
            for (auto [lingua, sigla] : {std::pair{0, "Italian"}, std::pair{1, "English"}})
                for (bool tecnico : {false, true}) {
                    if (Casi()[static_cast<size_t>(i)].soloTecnico && !tecnico) continue;
                    QTest::addRow("%s, %s, %s", Casi()[static_cast<size_t>(i)].nome, sigla,
                                  tecnico ? "technical" : "commercial")
                        << i << lingua << tecnico;
                }
    }

    void everyWindowLoadedAgainIsAsFirstShown() {
        QFETCH(int, caso);
        QFETCH(int, lingua);
        QFETCH(bool, tecnico);
        const Caso& c = Casi()[static_cast<size_t>(caso)];
        QVERIFY(ProvaUi::Avvia());
        QVERIFY(QTest::qWaitForWindowActive(Finestra("frminput")));
        QVERIFY(ProvaUi::ScegliLingua(lingua));
        if (tecnico) {
            ModoTecnico();
            QTRY_COMPARE(AccessoTecnico.ModoTecnico, 1);
        }
        if (c.prepara) QVERIFY(c.prepara());
        // The window shown twice by the same click on the window below it,
        // closed in between.
        QStringList aspetto[2];
        QPointer<FinestraQt> primaFinestra;
        int viste = 0;
        const Passo& ultimo = c.apertura.back();
        const auto dueVolte = [&](FinestraQt* sotto) {
            for (int volta = 0; volta < 2; ++volta) {
                Quando(
                    [&c] {
                        return Mostrata(c.finestra) &&
                               !qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    },
                    [&, volta] {
                        auto* f = Finestra(c.finestra);
                        QTest::qWait(50);
                        aspetto[volta] = Aspetto(f);
                        if (volta == 0) primaFinestra = f;
                        ++viste;
                        c.chiudi(f);
                    });
                Clic(sotto, ultimo.controllo);
                if (volta == 0 && c.dopo) c.dopo();
            }
        };
        const std::vector<Passo> via(c.apertura.begin(), c.apertura.end() - 1);
        if (via.empty())
            dueVolte(Finestra(ultimo.finestra));
        else
            QVERIFY(Mostra(via, ultimo.finestra, [&](FinestraQt* sotto) {
                dueVolte(sotto);
                Clic(sotto, Chiusura(ultimo.finestra));
            }));
        QCOMPARE(viste, 2);
        // The window of the first showing went with its unload.
        QTRY_VERIFY(!primaFinestra);
        QCOMPARE(aspetto[1], aspetto[0]);
    }

  private:
    std::optional<ProvaUi::Ambiente> ambiente_;
};

QTEST_MAIN(RicaricaQt)
#include "test_ui_ricarica.moc"
