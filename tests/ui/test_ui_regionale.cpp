// The program under the user's regional settings. One session as a user
// makes it (start-up, a condition typed with a decimal point and one with a
// decimal comma, "Calcola", the first model in the detail window, its report
// written as .docx, the workbook export), run by ctest under C, it_IT.UTF-8
// and de_DE.UTF-8 (generated into the build folder, see tests/CMakeLists.txt):
// "sessione" writes every figure the windows show and the documents hold, and
// the main window at start-up, into build/.../regionale/; "confronto" then
// finds the same figures under the three, only the decimal separator the
// program takes from the regional settings changed in what it shows and
// writes as text (the workbook's numbers exactly the same), and the same
// pixels.
#include <clocale>
#include <locale.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <fstream>
#include <map>

#include "shell/shell.h"
#include "shell/ui/programma.h"
#include "tests/docx_support.h"
#include "tests/ui/ui_support.h"

namespace {

namespace fs = std::filesystem;

using ProvaUi::Digita;
using ProvaUi::Finestra;
using ProvaUi::Mostrata;
using ProvaUi::Quando;

const char* const kRegionali[] = {"it_IT", "de_DE"};

fs::path Uscite() {
    return fs::path(VANTIX_BUILD_DIR) / "regionale";
}

// What a session saw, one "where<TAB>text" line each.
class Figure {
  public:
    void Aggiungi(const std::string& dove, const std::string& testo) {
        std::string t = testo;
        for (char& c : t)
            if (c == '\n' || c == '\t') c = ' ';
        righe_.push_back(dove + "\t" + t);
    }
    // The boxes, captions, lists and grid cells shown in a window.
    void Finestra(const std::string& nome, QWidget* w) {
        for (auto* e : w->findChildren<QLineEdit*>())
            if (e->isVisible()) Aggiungi(nome + "." + e->objectName().toStdString(), e->text().toStdString());
        for (auto* l : w->findChildren<QLabel*>())
            if (l->isVisible() && !l->text().isEmpty())
                Aggiungi(nome + "." + l->objectName().toStdString(), l->text().toStdString());
        for (auto* c : w->findChildren<QComboBox*>())
            if (c->isVisible()) Aggiungi(nome + "." + c->objectName().toStdString(), c->currentText().toStdString());
        for (auto* g : w->findChildren<QTableWidget*>()) {
            if (!g->isVisible()) continue;
            for (int r = 0; r < g->rowCount(); ++r)
                for (int k = 0; k < g->columnCount(); ++k)
                    if (auto* it = g->item(r, k))
                        Aggiungi(nome + "." + g->objectName().toStdString() + "(" + std::to_string(r) + "," +
                                     std::to_string(k) + ")",
                                 it->text().toStdString());
        }
    }
    // The cells of every table of the document's body.
    void Docx(const fs::path& file) {
        const auto tabelle = ProvaDocx::Celle(ProvaDocx::Parte(file, "word/document.xml"));
        for (size_t t = 0; t < tabelle.size(); ++t)
            for (size_t c = 0; c < tabelle[t].size(); ++c)
                Aggiungi("docx.T" + std::to_string(t) + "." + std::to_string(c), tabelle[t][c]);
    }
    // Every cell of every sheet as written: its reference, type and value
    // (shared strings resolved).
    void Xlsx(const fs::path& file) {
        std::vector<std::string> condivise;
        {
            pugi::xml_document d;
            d.load_string(ProvaDocx::Parte(file, "xl/sharedStrings.xml").c_str());
            for (auto si : d.document_element().children("si")) {
                std::string s;
                for (auto t : si.select_nodes(".//t")) s += t.node().text().get();
                condivise.push_back(s);
            }
        }
        for (int n = 1;; ++n) {
            const std::string parte = "xl/worksheets/sheet" + std::to_string(n) + ".xml";
            const std::string xml = ProvaDocx::Parte(file, parte);
            if (xml.empty()) break;
            pugi::xml_document d;
            d.load_string(xml.c_str());
            for (auto row : d.document_element().child("sheetData").children("row"))
                for (auto c : row.children("c")) {
                    std::string tipo = c.attribute("t").value();
                    std::string v = c.child("v").text().get();
                    if (tipo == "s") v = condivise.at(static_cast<size_t>(std::stoi(v)));
                    Aggiungi("xlsx" + std::to_string(n) + "." + c.attribute("r").value() + "." + tipo, v);
                }
        }
    }
    bool Scrivi(const fs::path& file) const {
        std::ofstream out(file);
        for (auto& r : righe_) out << r << "\n";
        return static_cast<bool>(out);
    }
    static std::vector<std::string> Leggi(const fs::path& file) {
        std::ifstream in(file);
        std::vector<std::string> out;
        for (std::string r; std::getline(in, r);) out.push_back(r);
        return out;
    }

  private:
    std::vector<std::string> righe_;
};

// Whether the text of a line follows the regional decimal separator: what
// the windows show, the report's cells and the workbook's text cells do; a
// workbook's number (a cell of type "" or "n") is stored the same whatever the
// settings, so a comma in it is a fault.
bool TestoRegionale(const std::string& dove) {
    if (dove.rfind("xlsx", 0) != 0) return true;
    const std::string tipo = dove.substr(dove.rfind('.') + 1);
    return tipo == "s" || tipo == "str" || tipo == "inlineStr";
}

// Whether the line `regionale` is the line `c`: the same place and the same
// text, except that a text that follows the regional separator may have
// points written as the decimal comma (counted in `virgole`).
bool ComeC(const std::string& c, const std::string& regionale, int& virgole) {
    const size_t tab = c.find('\t');
    if (c.size() != regionale.size() || c.compare(0, tab, regionale, 0, tab) != 0) return false;
    if (!TestoRegionale(c.substr(0, tab))) return c == regionale;
    int n = 0;
    for (size_t i = tab; i < c.size(); ++i) {
        if (c[i] == regionale[i]) continue;
        if (c[i] != '.' || regionale[i] != ',') return false;
        ++n;
    }
    virgole += n;
    return true;
}

}  // namespace

class RegionaleQt : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { Programma::Risorse(); }

    void sessione() {
        const std::string nome = qEnvironmentVariable("VANTIX_REGIONALE", "C").toStdString();
        if (nome != "C") {
            // The process runs under the named locale, generated for the test.
            const std::string locale = nome + ".UTF-8";
            locale_t l = newlocale(LC_ALL_MASK, locale.c_str(), nullptr);
            QVERIFY2(l, ("no locale " + locale + " (LOCPATH " + qEnvironmentVariable("LOCPATH").toStdString() + ")").c_str());
            freelocale(l);
            QCOMPARE(std::string(std::setlocale(LC_CTYPE, nullptr)), locale);
            QCOMPARE(QLocale::system().decimalPoint(), QString(","));
        }
        fs::create_directories(Uscite());
        Figure figure;
        ProvaUi::Ambiente ambiente;
        QVERIFY(ProvaUi::Avvia());
        std::vector<std::string> aperti;
        Mod_main::ImpostaApritore([&](const std::string& p) {
            aperti.push_back(p);
            return 42;
        });
        auto* principale = Finestra("frminput");
        QVERIFY(QTest::qWaitForWindowActive(principale));
        QTest::qWait(50);
        QVERIFY(principale->grab().toImage().save(QString::fromStdString((Uscite() / ("avvio-" + nome + ".png")).string())));
        figure.Finestra("avvio", principale);

        // A condition with a decimal point, one with a decimal comma.
        Digita(principale, "txtUtTw1C", "12.5", "txtDSTsaC");
        Digita(principale, "txtUtTw2C", "7,5", "txtDSTsaC");
        figure.Aggiungi("digitato.txtUtTw1C", principale->findChild<QLineEdit*>("txtUtTw1C")->text().toStdString());
        figure.Aggiungi("digitato.txtUtTw2C", principale->findChild<QLineEdit*>("txtUtTw2C")->text().toStdString());

        bool risultati = false, dettaglio = false, stampa = false, esportato = false;
        Quando([] { return Mostrata("frmDettaglio"); }, [&] {
            auto* r = Finestra("frmDettaglio");
            QTest::qWait(50);
            figure.Finestra("risultati", r);
            risultati = true;
            Quando([] { return Mostrata("frmDettaglio1"); }, [&] {
                auto* d = Finestra("frmDettaglio1");
                QTest::qWait(50);
                figure.Finestra("dettaglio", d);
                dettaglio = true;
                // The report of the model: the print-data dialog's "Stampa",
                // with a date typed so that the runs compare.
                Quando([] { return Mostrata("frmDatiStampa"); }, [&] {
                    auto* p = Finestra("frmDatiStampa");
                    auto* data = p->findChild<QLineEdit*>("txtData");
                    data->setText("14/12/2026");
                    Ui::Forms("frmDatiStampa")("txtData").SetText("14/12/2026");
                    QTest::mouseClick(p->findChild<QPushButton*>("cmdStampa"), Qt::LeftButton);
                    stampa = !aperti.empty();
                    QTest::mouseClick(p->findChild<QPushButton*>("CmdEsci"), Qt::LeftButton);
                });
                QTest::mouseClick(d->findChild<QPushButton*>("cmdStampa"), Qt::LeftButton);
                QTest::mouseClick(d->findChild<QPushButton*>("cmdFine"), Qt::LeftButton);
            });
            QTest::mouseClick(r->findChild<QPushButton*>("cmdCalcola"), Qt::LeftButton);
            // The workbook export, its button shown as the access code shows it.
            Ui::Forms("frmDettaglio")("cmdExcel").SetVisible(true);
            QTest::qWait(20);
            const size_t prima = aperti.size();
            QTest::mouseClick(r->findChild<QPushButton*>("cmdExcel"), Qt::LeftButton);
            esportato = aperti.size() == prima + 1;
            QTest::mouseClick(r->findChild<QPushButton*>("cmdPreced"), Qt::LeftButton);
        });
        QTest::mouseClick(principale->findChild<QPushButton*>("cmdCalcola"), Qt::LeftButton);
        QVERIFY(risultati);
        QVERIFY(dettaglio);
        QVERIFY(stampa);
        QVERIFY(esportato);
        QCOMPARE(aperti.size(), size_t(2));
        QCOMPARE(fs::path(aperti[0]).extension().string(), std::string(".docx"));
        QCOMPARE(fs::path(aperti[1]).extension().string(), std::string(".xlsx"));
        figure.Docx(aperti[0]);
        figure.Xlsx(aperti[1]);
        for (auto& m : ambiente.messaggi.Prendi()) figure.Aggiungi("messaggio", m);
        QVERIFY(figure.Scrivi(Uscite() / ("figure-" + nome + ".txt")));
        // Nothing the session ran has handed the C library's numbers back to
        // the environment.
        QCOMPARE(std::string(std::setlocale(LC_NUMERIC, nullptr)), std::string("C"));
    }

    void confronto() {
        const auto c = Figure::Leggi(Uscite() / "figure-C.txt");
        QVERIFY(c.size() > 200);
        const QImage avvioC(QString::fromStdString((Uscite() / "avvio-C.png").string()));
        QVERIFY(!avvioC.isNull());
        for (const char* nome : kRegionali) {
            const auto r = Figure::Leggi(Uscite() / ("figure-" + std::string(nome) + ".txt"));
            QCOMPARE(r.size(), c.size());
            int virgole = 0;
            QStringList diversi;
            for (size_t i = 0; i < c.size(); ++i)
                if (!ComeC(c[i], r[i], virgole))
                    diversi << QString::fromStdString("C: " + c[i] + "\n" + nome + ": " + r[i]);
            QVERIFY2(diversi.isEmpty(), qPrintable(diversi.mid(0, 20).join("\n")));
            // The program writes its decimals with the regional comma.
            QVERIFY(virgole > 20);
            // The main window at start-up, whole numbers only: the same pixels.
            const QImage avvio(QString::fromStdString((Uscite() / ("avvio-" + std::string(nome) + ".png")).string()));
            QCOMPARE(avvio.size(), avvioC.size());
            QVERIFY2(avvio == avvioC, nome);
        }
    }
};

QTEST_MAIN(RegionaleQt)
#include "test_ui_regionale.moc"
