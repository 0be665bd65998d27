// The printouts drawn by Qt: the direct printout of the detail window and
// the three report layouts written as PDF, read back with pdftotext, and
// their pages rendered with pdftoppm into the build folder; the print
// preview with the button the pump layout adds.
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include "common/DatiAzienda.h"
#include "common/ElencoModelli.h"
#include "data/connessioni.h"
#include "print/report_designer.h"
#include "print/stampa_diretta.h"
#include "print/ui/stampa_qt.h"
#include "tests/stampa_support.h"
#include "tests/ui/ui_support.h"

namespace {

namespace fs = std::filesystem;

// Screenshots and page images go to the parent of the program folder, so they outlast the
// temporary folder that each test removes.
fs::path CartellaBuild() {
    return fs::path(VANTIX_PROGRAM_DIR).parent_path();
}

// Waits up to 60 s for the program to finish. A timeout or a nonzero exit gives an empty string,
// so a test then fails on its page count instead of hanging.
QString Esegui(const QString& programma, const QStringList& argomenti) {
    QProcess p;
    p.start(programma, argomenti);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of a PDF, page by page, in reading order.
QStringList Pagine(const fs::path& pdf) {
    // With "-" as the output file, pdftotext writes the text to standard output. It separates
    // pages with form feeds, and the final form feed leaves an empty last piece, which the loop
    // below drops.
    QString testo = Esegui("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"});
    QStringList pagine = testo.split('\f');
    while (!pagine.isEmpty() && pagine.last().trimmed().isEmpty()) pagine.removeLast();
    return pagine;
}

// Page images of a PDF into the build folder (name-1.png, name-2.png, ...).
bool Immagini(const fs::path& pdf, const std::string& nome) {
    // pdftoppm takes this path as the prefix of its output files. Its own result is ignored, and
    // success is judged only by whether the first page image exists.
    QString radice = QString::fromStdString((CartellaBuild() / nome).string());
    Esegui("pdftoppm", {"-png", "-r", "80", QString::fromStdString(pdf.string()), radice});
    return fs::exists(CartellaBuild() / (nome + "-1.png"));
}

// Positions of the texts in a page, in order; -1 where one is missing.
std::vector<qsizetype> Ordine(const QString& pagina, const QStringList& testi) {
    // Each entry is the first occurrence of its text, so a repeated label counts at its earliest
    // place.
    std::vector<qsizetype> out;
    for (auto& t : testi) out.push_back(pagina.indexOf(t));
    return out;
}

// The positions must all be found and strictly increase. For example, {5, 12, 30} passes, {5, -1,
// 30} fails because a text is missing, and {5, 5} fails because two texts start at the same place.
bool Crescenti(const std::vector<qsizetype>& v) {
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] < 0 || (i > 0 && v[i] <= v[i - 1])) return false;
    return true;
}

}  // namespace

class StampaProva : public QObject {
    Q_OBJECT
  private slots:
    // The print service is installed once for the whole run. The pointer is kept so that each test
    // can set or clear its output callback.
    void initTestCase() {
        Programma::Risorse();
        servizio_ = &StampaQt::Installa();
    }

    // Each test gets a new temporary folder and writes to one PDF path inside it. The counter is
    // reset so that every test can require exactly one document.
    void init() {
        cartella_ = std::make_unique<ProvaUi::Cartella>();
        ReportDesigner::AzzeraDataEnvironment1();
        DatiAzienda.Azienda = "Quarneti";
        DatiAzienda.TestataAzienda = "HeadQuarneti";
        pdf_ = cartella_->Path() / "uscita.pdf";
        // Every document printed in the test overwrites uscita.pdf and bumps the counter. A second
        // print would be caught by the QCOMPARE on documenti_.
        servizio_->Uscita = [this](const Stampa::Documento& d) {
            ++documenti_;
            QVERIFY(StampaQt::ScriviPdf(d, QString::fromStdString(pdf_.string())));
        };
        documenti_ = 0;
    }
    void cleanup() {
        // The callback captures this and a path inside the folder about to be removed, so it is
        // cleared first.
        servizio_->Uscita = nullptr;
        cartella_.reset();
    }

    void directPrintoutOfASampleModel() {
        ProvaStampa::RiempiDettaglio(true);
        auto& d = Ui::Forms("frmDettaglio1");
        // A family picture of the sample data (400 pixels square: larger than its place).
        std::string figura = ::Cartella::File("Immagini/QXA.png");
        // Falls back to the built-in logo resource when the sample picture is not present on disk.
        d("imgChiller").SetPicture(fs::exists(figura) ? figura : ":/LogoQuarneti");
        frmDettaglio1::cmdStampaOld_Click();
        QCOMPARE(documenti_, 1);
        QStringList p = Pagine(pdf_);
        QCOMPARE(p.size(), 1);
        QVERIFY(p[0].contains("Vantix Selection Program"));
        // Both spacings are accepted because pdftotext -layout may insert extra blanks between
        // text runs.
        QVERIFY(p[0].contains("Vantix - Rel. 0.8.8") || p[0].contains("Vantix  - Rel. 0.8.8"));
        QVERIFY(p[0].contains("Modello selezionato : NRA 045") ||
                p[0].contains("Modello selezionato  :  NRA 045"));
        QVERIFY(Crescenti(
            Ordine(p[0], {"User Input data", "Temp. acqua ingresso / uscita", "12 / 7", "Source Input data",
                          "Temperatura aria esterna", "Free cooling Input data",
                          "Temperatura aria free cooling", "Sound pressure Input data", "Distanza (m)",
                          "Output data", "Potenza frigorifera", "44.6", "Pressione sonora"})));
        // Label, unit and value on one line, the value to the right.
        for (auto& riga : p[0].split('\n'))
            if (riga.contains("Potenza frigorifera")) {
                // On that line the unit must come after the label, and the value after the unit.
                QVERIFY(riga.indexOf("kW") > riga.indexOf("Potenza frigorifera"));
                QVERIFY(riga.indexOf("44.6") > riga.indexOf("kW"));
            }
        QVERIFY(Immagini(pdf_, "stampa_diretta"));
    }

    void directPrintoutOfALongGridRunsOntoASecondPage() {
        // 90 rows are more than one page holds, so the printout must continue onto a second page.
        ProvaStampa::RiempiDettaglio(false, 90);
        frmDettaglio1::cmdStampaOld_Click();
        QStringList p = Pagine(pdf_);
        QVERIFY(p.size() >= 2);
        QVERIFY(!p[0].contains("Free cooling Input data"));
        QString tutto = p.join("\n");
        // The \b keeps "Riga 7" from being satisfied by a line ending "kW 70". The row number and
        // the value must match exactly.
        for (int i = 1; i <= 90; ++i)
            QVERIFY2(tutto.contains(QRegularExpression(QString("Riga %1\\s+kW\\s+%1\\b").arg(i))),
                     qPrintable(QString::number(i)));
        QVERIFY(Immagini(pdf_, "stampa_diretta_lunga"));
    }

    // The program started, a family rated, its first model opened in the
    // detail window: the printout of what the window shows (its button stays
    // hidden, so the test presses it for the user).
    void directPrintoutOfAComputedSampleModel() {
        // The same output as init, so this test prints to uscita.pdf and counts documents like the
        // others.
        servizio_->Uscita = [this](const Stampa::Documento& d) {
            ++documenti_;
            QVERIFY(StampaQt::ScriviPdf(d, QString::fromStdString(pdf_.string())));
        };
        // The program's end callback is replaced by one that ignores its argument and does
        // nothing.
        Programma::Legame().AllaFine = [](int) {};
        ProvaUi::Messaggi messaggi;
        int codice = -1;
        QVERIFY(Programma::Avvia(codice));
        auto* principale = FinestraQt::Di(Ui::Forms("frminput"));
        QVERIFY(QTest::qWaitForWindowExposed(principale));
        auto* famiglie = principale->findChild<QListWidget*>("lstFam");
        QVERIFY(famiglie->count() > 0);
        // A click at the centre of the first family's rectangle, on the list's viewport, selects
        // it as a user would.
        QTest::mouseClick(famiglie->viewport(), Qt::LeftButton, {},
                          famiglie->visualItemRect(famiglie->item(0)).center());
        bool stampato = false, pulsanteNascosto = false;
        std::string modello;
        std::vector<std::string> righe;
        // The handlers are registered before the click that opens the windows. The checks after
        // the click at the end rely on both nested handlers having already run when that click
        // returns.
        ProvaUi::Quando([] { return ProvaUi::Mostrata("frmDettaglio"); },
                        [&] {
                            auto* r = FinestraQt::Di(Ui::Forms("frmDettaglio"));
                            ProvaUi::Quando([] { return ProvaUi::Mostrata("frmDettaglio1"); },
                                            [&] {
                                                auto& f = Ui::Forms("frmDettaglio1");
                                                auto* w = FinestraQt::Di(f);
                                                auto* b = w->findChild<QWidget*>("cmdStampaOld");
                                                // Hidden means hidden both in the form's own state
                                                // and in the Qt widget, where that widget exists.
                                                pulsanteNascosto =
                                                    !f("cmdStampaOld").Visible() && (!b || !b->isVisible());
                                                modello = f("lblModello").Caption();
                                                auto& g = f("grdDett");
                                                // Row 0 is skipped, and the caption of each later
                                                // row is kept so it can be looked for in the
                                                // printout.
                                                for (int i = 1; i < g.Rows(); ++i)
                                                    righe.push_back(g.TextMatrix(i, 0));
                                                frmDettaglio1::cmdStampaOld_Click();
                                                stampato = true;
                                                w->close();
                                            });
                            // Calcola opens frmDettaglio1, whose handler prints and closes it.
                            // Then cmdPreced is pressed on frmDettaglio.
                            QTest::mouseClick(r->findChild<QPushButton*>("cmdCalcola"), Qt::LeftButton);
                            QTest::mouseClick(r->findChild<QPushButton*>("cmdPreced"), Qt::LeftButton);
                        });
        QTest::mouseClick(principale->findChild<QPushButton*>("cmdCalcola"), Qt::LeftButton);
        QVERIFY(stampato);
        QVERIFY(pulsanteNascosto);
        auto testi = messaggi.Prendi();
        // The first message shown during the run becomes the failure text.
        QVERIFY2(testi.empty(), testi.empty() ? "" : testi[0].c_str());
        QCOMPARE(documenti_, 1);
        QString testo = Pagine(pdf_).join("\n");
        QVERIFY(testo.contains(QString::fromStdString(modello)));
        QVERIFY(Crescenti(Ordine(
            testo, {"User Input data", "Source Input data", "Sound pressure Input data", "Output data"})));
        // Each grid caption is searched for only after "Output data", so a caption that also
        // appears among the inputs cannot satisfy the check.
        qsizetype dopo = testo.indexOf("Output data");
        // A caption longer than its column runs under the unit column, which
        // the text extraction interleaves: the beginning of each is checked.
        for (auto& r : righe)
            if (!r.empty())
                QVERIFY2(testo.indexOf(QString::fromStdString(r).left(30), dopo) > dopo, r.c_str());
        QVERIFY(Immagini(pdf_, "stampa_diretta_modello"));
    }

    // Each row runs reportLayoutsAsPdf once with one layout name.
    void reportLayoutsAsPdf_data() {
        QTest::addColumn<QString>("layout");
        QTest::newRow("echo") << "QuarnetiEchoRpt";
        QTest::newRow("pump") << "QuarnetiEchoPmpRpt";
        QTest::newRow("first") << "QuarnetiRpt";
    }
    void reportLayoutsAsPdf() {
        QFETCH(QString, layout);
        {
            auto db = Connessioni::ApriStampa();
            ProvaStampa::ScriviReport(db);
        }
        ProvaStampa::RiempiDettaglio();
        auto& d = Ui::Forms("frmDettaglio1");
        d("imgChiller").SetPicture(":/LogoQuarneti");
        d("lbloptModo", 0).SetCaption("Raffreddamento");
        d("lbloptModo", 1).SetCaption("Riscaldamento");
        ProvaStampa::RiempiDatiStampa("13/12/2026", "Ospedale civile", "OFF-2026-117", "Centrale frigorifera",
                                      "Unita con kit idronico e serbatoio");
        // The report is created, then shown (which sends one document to the output), then ended,
        // in that order.
        auto r = ReportDesigner::Crea(layout.toStdString());
        ReportDesigner::Mostra(r);
        ReportDesigner::Termina(r);
        QCOMPARE(documenti_, 1);
        QStringList p = Pagine(pdf_);
        QCOMPARE(p.size(), 1);
        QVERIFY(Crescenti(Ordine(
            p[0], {"Dati di ingresso utenza", "Temperatura acqua ingresso", "Temperatura acqua uscita",
                   "Dati di ingresso sorgente", "Prestazioni", "Potenza frigorifera", "Potenza assorbita"})));
        // The offer number given to RiempiDatiStampa must not appear on the page.
        QVERIFY(!p[0].contains("OFF-2026-117"));
        QVERIFY(!p[0].contains("Riga senza gruppo"));
        // The two Echo layouts carry the heading block with customer, plant and model. QuarnetiRpt
        // is checked for its dimensions section instead.
        if (layout != "QuarnetiRpt") {
            QVERIFY(Crescenti(Ordine(
                p[0], {"Vantix Selection program", "Ospedale civile", "Centrale frigorifera", "NRA 045"})));
            QVERIFY(p[0].contains("Unita con kit idronico e serbatoio"));
            QVERIFY(p[0].contains("www.quarneti.example"));
        } else {
            QVERIFY(p[0].contains("Dimensioni"));
        }
        if (layout == "QuarnetiEchoPmpRpt") {
            QVERIFY(Crescenti(
                Ordine(p[0], {"Raffreddamento", "Riscaldamento", "Potenza frigorifera recuperata"})));
        }
        QVERIFY(Immagini(pdf_, "report_" + layout.toStdString()));
    }

    void previewShowsTheDocumentWithThePdfButton() {
        // With no output callback, nothing is written to the PDF. The test instead expects a print
        // preview dialog to become the active modal widget.
        servizio_->Uscita = nullptr;
        {
            auto db = Connessioni::ApriStampa();
            ProvaStampa::ScriviReport(db);
        }
        ProvaStampa::RiempiDettaglio();
        bool visto = false, pulsante = false;
        QString titolo;
        ProvaUi::Quando(
            [] { return qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget()) != nullptr; },
            [&] {
                auto* dlg = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
                visto = true;
                titolo = dlg->windowTitle();
                for (auto* b : dlg->findChildren<QToolButton*>()) pulsante = pulsante || b->text() == "Pdf";
                // Rejecting the dialog closes it, so AnteprimaReportPompe can return and the
                // checks below can run.
                dlg->reject();
            });
        frminput::AnteprimaReportPompe();
        QVERIFY(visto);
        QVERIFY(pulsante);
        QCOMPARE(titolo, QString("QuarnetiEchoPmpRpt"));
        // After the preview, the grouping data of the Echo report must be closed again.
        QVERIFY(!ReportDesigner::DataEnvironment1().QuarnetiEcho_Raggruppam.Aperto);
    }

  private:
    // Replaced in each init and reset in cleanup.
    std::unique_ptr<ProvaUi::Cartella> cartella_;
    // Set once in initTestCase and kept for the whole run.
    StampaQt::Servizio* servizio_ = nullptr;
    fs::path pdf_;
    // Counts the documents sent to the output in the current test.
    int documenti_ = 0;
};

QTEST_MAIN(StampaProva)
#include "test_ui_stampa.moc"
