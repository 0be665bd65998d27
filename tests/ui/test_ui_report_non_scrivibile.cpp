// A document that Report/ cannot take, on Qt, offscreen: "&Excel" on the
// results window, "Stampa" on the print-data dialog and "Anteprima" on a
// close-control unit's detail window, pressed while the program folder's
// Report/ is mounted read-only or is full (in a user and mount namespace of
// the test's own, so that it fails for root too). Each shows one message in
// the run's language naming the folder and the cause, leaves nothing in the
// folder, and the window stays usable: its button pressed again once the
// folder can take the document writes and opens it. The messages are left
// as pictures in the build folder (report_non_scrivibile/).
#include <sys/mount.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <optional>

#include "common/AccessoTecnico.h"
#include "common/causa.h"
#include "common/messaggi.h"
#include "common/stringhe.h"
#include "shell/shell.h"
#include "shell/ui/programma.h"
#include "spreadsheet/motore_foglio.h"
#include "tests/disco_piccolo.h"
#include "tests/libreoffice.h"
#include "tests/ui/ui_support.h"

namespace {

namespace fs = std::filesystem;

using ProvaUi::Clic;
using ProvaUi::Finestra;
using ProvaUi::Mostrata;
using ProvaUi::Quando;

// Whether the test runs in a user and mount namespace of its own, where it
// may mount over its program folder's Report/ (entered in main, before any
// thread).
bool& SpazioProprio() {
    static bool si = false;
    return si;
}

// Report/ made unable to take a document for the life of the object: bound
// read-only over itself, or replaced by a small disk filled up.
class ReportBloccato {
  public:
    ReportBloccato(const fs::path& report, bool pieno) : report_(report) {
        if (pieno) {
            disco_.emplace(report, 64 * 1024);
            ok_ = disco_->Ok() && disco_->LasciaLiberi(0);
        } else {
            ok_ = mount(report.c_str(), report.c_str(), nullptr, MS_BIND, nullptr) == 0;
            legato_ = ok_;
            ok_ = ok_ && mount(nullptr, report.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        }
    }
    ~ReportBloccato() {
        if (legato_) umount2(report_.c_str(), MNT_DETACH);
    }
    ReportBloccato(const ReportBloccato&) = delete;
    ReportBloccato& operator=(const ReportBloccato&) = delete;
    bool Ok() const { return ok_; }

  private:
    fs::path report_;
    std::optional<Prova::DiscoPiccolo> disco_;
    bool legato_ = false;
    bool ok_ = false;
};

// The names in a folder.
std::vector<std::string> Nomi(const fs::path& cartella) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(cartella)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

class ReportNonScrivibileQt : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { Programma::Risorse(); }
    void init() { ambiente_.emplace(); }
    void cleanup() {
        // The spreadsheet engine (and the instance it started) ends with the session.
        MotoreFoglio::Imposta(nullptr);
        ambiente_.reset();
    }

    void aDocumentReportCannotTakeIsNamedWithItsCauseAndTheWindowStaysUsable_data() {
        QTest::addColumn<QString>("pulsante");
        QTest::addColumn<bool>("pieno");
        QTest::newRow("&Excel, read-only") << "Excel" << false;
        QTest::newRow("&Excel, full") << "Excel" << true;
        QTest::newRow("Stampa, read-only") << "Stampa" << false;
        QTest::newRow("Stampa, full") << "Stampa" << true;
        QTest::newRow("Anteprima, read-only") << "Anteprima" << false;
        QTest::newRow("Anteprima, full") << "Anteprima" << true;
    }

    void aDocumentReportCannotTakeIsNamedWithItsCauseAndTheWindowStaysUsable() {
        QFETCH(QString, pulsante);
        QFETCH(bool, pieno);
        if (!SpazioProprio()) QSKIP("user and mount namespaces are not permitted here: Report/ cannot be blocked");
        if (pulsante == "Anteprima" && !Prova::LibreOffice::Installato())
            QSKIP("LibreOffice is not installed: no data sheet");
        const fs::path report = ambiente_->cartella.Path() / "Report";
        fs::create_directories(report);
        const auto prima = Nomi(report);
        std::vector<std::string> visti, aperti;
        std::vector<QImage> immagini;
        std::optional<bool> bloccato, abilitato;
        std::vector<std::string> lasciati;
        // The button pressed with Report/ blocked, then again once it is not.
        const auto premi = [&](QWidget* w, const char* nome) {
            {
                ReportBloccato blocco(report, pieno);
                bloccato = blocco.Ok();
                if (!blocco.Ok()) return;
                ambiente_->messaggi.Prendi();
                ambiente_->messaggi.Fotografa();
                Clic(w, nome);
                visti = ambiente_->messaggi.Prendi();
                immagini = ambiente_->messaggi.Immagini();
                abilitato = w->findChild<QWidget*>(nome)->isEnabled();
                for (const auto& n : Nomi(report))
                    if (n != "riempimento") lasciati.push_back(n);
            }
            Clic(w, nome);
        };
        Mod_main::ImpostaApritore([&aperti](const std::string& p) {
            aperti.push_back(p);
            return 42;
        });
        if (pulsante == "Excel") {
            QVERIFY(ProvaUi::Avvia());
            auto* principale = Finestra("frminput");
            QVERIFY(QTest::qWaitForWindowActive(principale));
            QVERIFY(ProvaUi::Scegli(0, 0, "QXA"));
            // The export unlocked by its code.
            Quando([] { return Mostrata("PSWD"); },
                   [] {
                       auto* p = Finestra("PSWD");
                       QTest::keyClicks(p->findChild<QLineEdit*>("pass"), "QUOND");
                       Clic(p, "OK");
                   });
            QTest::mouseClick(principale->findChild<QLabel*>("lblTecnico2"), Qt::LeftButton);
            QTRY_COMPARE(AccessoTecnico.StampaExcelAbilitata, -1);
            Quando([] { return Mostrata("frmDettaglio"); },
                   [&] {
                       auto* r = Finestra("frmDettaglio");
                       QTest::qWait(20);
                       premi(r, "cmdExcel");
                       Clic(r, "cmdPreced");
                   });
            Clic(principale, "cmdCalcola");
        } else if (pulsante == "Stampa") {
            QVERIFY(ProvaUi::Avvia());
            QVERIFY(ProvaUi::Scegli(0, 0, "QXA"));
            QVERIFY(ProvaUi::Richiesta([&](FinestraQt* d) {
                Quando([] { return Mostrata("frmDatiStampa"); },
                       [&] {
                           auto* w = Finestra("frmDatiStampa");
                           QTest::qWait(20);
                           premi(w, "cmdStampa");
                           Clic(w, "CmdEsci");
                       });
                Clic(d, "cmdStampa");
            }));
        } else {
            QVERIFY(ProvaUi::Avvia("Palvin"));
            QVERIFY(ProvaUi::ScegliFamiglia("KADC"));
            QVERIFY(ProvaUi::Richiesta([&](FinestraQt* d) { premi(d, "CmdAnteprima"); }));
        }
        Mod_main::ImpostaApritore(nullptr);
        QCOMPARE(bloccato, std::optional<bool>(true));
        // One message: the folder and the cause, in the run's language.
        const std::string atteso = Stringa(Messaggi::DocumentoNonScritto) + " " + report.string() + ":\n" +
                                   Stringa(pieno ? Messaggi::DiscoPieno : Messaggi::NonScrivibile) + ".";
        QCOMPARE(visti, std::vector<std::string>{atteso});
        QCOMPARE(immagini.size(), size_t(1));
        const fs::path png = fs::path(VANTIX_BUILD_DIR) / "report_non_scrivibile" /
                             (pulsante.toStdString() + (pieno ? "_pieno" : "_sola_lettura") + ".png");
        fs::create_directories(png.parent_path());
        QVERIFY(immagini[0].save(QString::fromStdString(png.string())));
        // Nothing left in the folder, the button usable again: the document
        // written and opened once the folder takes it.
        QCOMPARE(lasciati, pieno ? std::vector<std::string>{} : prima);
        QCOMPARE(abilitato, std::optional<bool>(true));
        QCOMPARE(aperti.size(), size_t(1));
        QCOMPARE(fs::path(aperti[0]).parent_path(), report);
        QVERIFY(fs::file_size(aperti[0]) > 0);
        QCOMPARE(ambiente_->messaggi.Prendi(), std::vector<std::string>{});
    }

  private:
    std::optional<ProvaUi::Ambiente> ambiente_;
};

int main(int argc, char** argv) {
    SpazioProprio() = Prova::EntraInSpazioProprio();
    QApplication app(argc, argv);
    ReportNonScrivibileQt prova;
    return QTest::qExec(&prova, argc, argv);
}

#include "test_ui_report_non_scrivibile.moc"
