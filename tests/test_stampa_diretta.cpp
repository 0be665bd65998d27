// The direct printout of the detail window, read as the stream of drawing
// calls it leaves with the recording printing service.
#include <gtest/gtest.h>

#include <regex>

#include "common/controlli.h"
#include "common/windows_interface.h"
#include "print/stampa_diretta.h"
#include "print/stampante.h"
#include "tests/stampa_support.h"

namespace {

using Stampa::Documento;

struct TestoStampato {
    int pagina;
    double x, y;
    std::string testo;
    Stampa::Carattere font;
};

std::vector<TestoStampato> Testi(const Documento& d) {
    std::vector<TestoStampato> out;
    for (size_t p = 0; p < d.Pagine.size(); ++p)
        for (auto& e : d.Pagine[p].Elementi)
            if (auto* t = std::get_if<Stampa::Testo>(&e))
                out.push_back({int(p), t->X, t->Y, t->Testo, t->Font});
    return out;
}

std::vector<Stampa::Linea> Linee(const Documento& d, size_t pagina = 0) {
    std::vector<Stampa::Linea> out;
    for (auto& e : d.Pagine[pagina].Elementi)
        if (auto* l = std::get_if<Stampa::Linea>(&e)) out.push_back(*l);
    return out;
}

const TestoStampato& Trova(const std::vector<TestoStampato>& t, const std::string& testo) {
    for (auto& x : t)
        if (x.testo == testo) return x;
    throw std::runtime_error("not printed: " + testo);
}

bool Stampato(const std::vector<TestoStampato>& t, const std::string& testo) {
    for (auto& x : t)
        if (x.testo == testo) return true;
    return false;
}

// Line height of the body (size 10) and the margins of the printable area.
const double H = Stampa::ServizioDiProva().AltezzaRiga({"Times New Roman", 10, false, false});
constexpr double M = Stampa::Printer::Margine;

class StampaDiretta : public ::testing::Test {
  protected:
    StampaDiretta() {
        Ui::AzzeraModuli();
        Ui::FinestreDiProva().Reset();
        Stampa::ImpostaServizio(nullptr);
        Stampa::ServizioDiProva().Stampati.clear();
    }
    const Documento& Stampa() {
        frmDettaglio1::cmdStampaOld_Click();
        EXPECT_EQ(Stampa::ServizioDiProva().Stampati.size(), 1u);
        return Stampa::ServizioDiProva().Stampati.back();
    }
};

TEST_F(StampaDiretta, HeadingLineAndModelLine) {
    ProvaStampa::RiempiDettaglio();
    auto t = Testi(Stampa());
    ASSERT_GE(t.size(), 4u);
    // Date, title and release share the first line, each at its own place and size.
    EXPECT_TRUE(std::regex_match(t[0].testo, std::regex(R"(\d\d/\d\d/\d{4})"))) << t[0].testo;
    EXPECT_DOUBLE_EQ(t[0].x, M);
    EXPECT_DOUBLE_EQ(t[0].y, M);
    EXPECT_EQ(t[0].font.Nome, "Times New Roman");
    EXPECT_FALSE(t[0].font.Grassetto);
    EXPECT_EQ(t[1].testo, "Vantix Selection Program");
    EXPECT_DOUBLE_EQ(t[1].x, M + 60);
    EXPECT_DOUBLE_EQ(t[1].y, M);
    EXPECT_EQ(t[1].font.Punti, 14);
    EXPECT_TRUE(t[1].font.Grassetto);
    EXPECT_EQ(t[2].testo, "Vantix  - Rel. 0.8.8");
    EXPECT_DOUBLE_EQ(t[2].x, M + 150);
    EXPECT_DOUBLE_EQ(t[2].y, M);
    EXPECT_EQ(t[2].font.Punti, 8);
    EXPECT_TRUE(t[2].font.Grassetto);
    // The model line: bold, size 14, at Y 30.
    EXPECT_EQ(t[3].testo, "Modello selezionato  :  NRA 045");
    EXPECT_DOUBLE_EQ(t[3].x, M);
    EXPECT_DOUBLE_EQ(t[3].y, M + 30);
    EXPECT_EQ(t[3].font.Punti, 14);
    EXPECT_TRUE(t[3].font.Grassetto);
    // Every line after it is size 10, not bold.
    for (size_t i = 4; i < t.size(); ++i) {
        EXPECT_EQ(t[i].font.Punti, 10) << t[i].testo;
        EXPECT_FALSE(t[i].font.Grassetto) << t[i].testo;
    }
}

TEST_F(StampaDiretta, FamilyPictureAtItsPlaceInItsOwnSize) {
    ProvaStampa::RiempiDettaglio();
    Ui::Forms("frmDettaglio1")("imgChiller").SetPicture("Immagini/NRA.png");
    auto& d = Stampa();
    int figure = 0;
    for (auto& e : d.Pagine[0].Elementi)
        if (auto* i = std::get_if<Stampa::Immagine>(&e)) {
            ++figure;
            EXPECT_EQ(i->Figura, "Immagini/NRA.png");
            EXPECT_DOUBLE_EQ(i->X, M + 150);
            EXPECT_DOUBLE_EQ(i->Y, M + 10);
            EXPECT_EQ(i->Larghezza, 0);
            // No larger than the room right of X 150 and above the first section.
            EXPECT_EQ(i->LimiteLarghezza, 40);
            EXPECT_EQ(i->LimiteAltezza, 35);
        }
    EXPECT_EQ(figure, 1);
}

TEST_F(StampaDiretta, SectionsInOrderWithRuleAndRowsAtTheirColumns) {
    ProvaStampa::RiempiDettaglio(true);
    auto& d = Stampa();
    auto t = Testi(d);
    const char* titoli[] = {"User Input data", "Source Input data", "Free cooling Input data",
                            "Sound pressure Input data", "Output data"};
    double y = 0;
    auto linee = Linee(d);
    for (const char* s : titoli) {
        auto& h = Trova(t, s);
        EXPECT_GT(h.y, y) << s;
        EXPECT_DOUBLE_EQ(h.x, M) << s;
        y = h.y;
        // The rule just below the heading, to X 190.
        bool regola = false;
        for (auto& l : linee)
            regola =
                regola || (std::abs(l.Y1 - (h.y + H)) < 1e-9 && l.X1 == M && l.X2 == M + 190 && l.Y2 == l.Y1);
        EXPECT_TRUE(regola) << s;
    }
    // The first row of a section is one empty line below its rule.
    EXPECT_NEAR(Trova(t, "Temp. acqua ingresso / uscita").y, Trova(t, "User Input data").y + 2 * H, 1e-9);

    // Rows: label at 50, unit at 120, value at 140; water pairs joined.
    struct Riga {
        const char *etichetta, *unita, *valore;
    };
    const Riga righe[] = {
        {"Temp. acqua ingresso / uscita", "\u00b0C", "12 / 7"},
        {"Glicole utenza", "%", "0"},
        {"Temperatura aria esterna", "\u00b0C", "35"},
        {"Temperatura acqua ingresso free cooling", "\u00b0C", "15"},
        {"Temperatura aria free cooling", "\u00b0C", "2"},
        {"Potenza frigorifera", "kW", "44.6"},
        {"EER", "", "2.93"},
    };
    for (auto& r : righe) {
        size_t i = 0;
        while (i < t.size() && t[i].testo != r.etichetta) ++i;
        ASSERT_LT(i, t.size()) << r.etichetta;
        EXPECT_DOUBLE_EQ(t[i].x, M + 50);
        size_t v = i + 1;
        if (*r.unita) {
            EXPECT_EQ(t[v].testo, r.unita);
            EXPECT_DOUBLE_EQ(t[v].x, M + 120);
            EXPECT_DOUBLE_EQ(t[v].y, t[i].y);
            ++v;
        }
        EXPECT_EQ(t[v].testo, r.valore);
        EXPECT_DOUBLE_EQ(t[v].x, M + 140);
        EXPECT_DOUBLE_EQ(t[v].y, t[i].y);
    }
    // Sound rows without unit.
    auto& dist = Trova(t, "Distanza (m)");
    EXPECT_DOUBLE_EQ(dist.x, M + 50);
    EXPECT_EQ(Trova(t, "10").y, dist.y);
    EXPECT_DOUBLE_EQ(Trova(t, "10").x, M + 140);
    auto dir = std::find_if(t.begin(), t.end(), [](auto& x) { return x.testo == "Direttivit\u00e0"; });
    ASSERT_NE(dir + 1, t.end());
    EXPECT_EQ((dir + 1)->testo, "2");
    EXPECT_DOUBLE_EQ((dir + 1)->y, dir->y);
    EXPECT_DOUBLE_EQ((dir + 1)->x, M + 140);
    // Hidden boxes print no row; the grid heading row is not printed.
    for (const char* nascosto : {"Temperatura aria ambiente", "Umidit\u00e0 relativa esterna",
                                 "Temperatura di condensazione", "Modello"})
        EXPECT_FALSE(Stampato(t, nascosto)) << nascosto;
    // The closing rule: an empty line below the last grid row.
    auto ultima = Trova(t, "Pressione sonora");
    EXPECT_NEAR(linee.back().Y1, ultima.y + 2 * H, 1e-9);
    EXPECT_EQ(d.Titolo, "NRA 045");
}

TEST_F(StampaDiretta, HiddenFreeCoolingBoxLeavesTheSectionOutButNotItsEmptyLine) {
    ProvaStampa::RiempiDettaglio(false);
    auto t = Testi(Stampa());
    EXPECT_FALSE(Stampato(t, "Free cooling Input data"));
    EXPECT_FALSE(Stampato(t, "Temperatura aria free cooling"));
    // Last source row, the empty line where the section would begin, the
    // empty line before the sound section.
    EXPECT_NEAR(Trova(t, "Sound pressure Input data").y, Trova(t, "Temperatura aria esterna").y + 3 * H,
                1e-9);
    // The free-cooling air box alone does not bring the section back.
    Ui::Forms("frmDettaglio1")("txtTaiFc").SetVisible(true);
    Stampa::ServizioDiProva().Stampati.clear();
    EXPECT_FALSE(Stampato(Testi(Stampa()), "Free cooling Input data"));
}

TEST_F(StampaDiretta, EmptyGridPrintsOutputHeadingAndRulesOnly) {
    ProvaStampa::RiempiDettaglio(false, 0);
    auto& d = Stampa();
    auto t = Testi(d);
    EXPECT_EQ(t.back().testo, "Output data");
    auto linee = Linee(d);
    ASSERT_GE(linee.size(), 2u);
    double yh = t.back().y;
    EXPECT_NEAR(linee[linee.size() - 2].Y1, yh + H, 1e-9);
    EXPECT_NEAR(linee.back().Y1, yh + 3 * H, 1e-9);
    EXPECT_EQ(d.Pagine.size(), 1u);
}

TEST_F(StampaDiretta, LongGridContinuesOnNextPagesWithNoLineLost) {
    ProvaStampa::RiempiDettaglio(false, 120);
    auto& d = Stampa();
    auto t = Testi(d);
    ASSERT_GE(d.Pagine.size(), 2u);
    Stampa::Printer p;
    for (int i = 1; i <= 120; ++i) EXPECT_TRUE(Stampato(t, "Riga " + std::to_string(i))) << i;
    for (auto& x : t) EXPECT_LE(x.y + H, M + p.AltezzaArea() + 1e-9) << x.testo;
    // The next page starts at the top of the printable area, with the row's
    // unit and value beside its label.
    auto it = std::find_if(t.begin(), t.end(), [](auto& x) { return x.pagina == 1; });
    ASSERT_NE(it, t.end());
    EXPECT_DOUBLE_EQ(it->y, M);
    EXPECT_EQ((it + 1)->y, it->y);
    EXPECT_EQ((it + 2)->y, it->y);
    EXPECT_EQ((it + 1)->pagina, 1);
    // The closing rule follows on the last page.
    EXPECT_FALSE(Linee(d, d.Pagine.size() - 1).empty());
}

TEST_F(StampaDiretta, LeavesTheGridOnTheLastValueAndThePointerDefault) {
    ProvaStampa::RiempiDettaglio();
    Stampa();
    auto& g = Ui::Forms("frmDettaglio1")("grdDett");
    EXPECT_EQ(g.Row(), g.Rows() - 1);
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(Ui::FinestreDiProva().MousePointer(), Ui::vbDefault);
    EXPECT_TRUE(Ui::FinestreDiProva().TakeEvents().empty());
}

TEST_F(StampaDiretta, PrinterFaultAbandonsTheJobAndSaysSo) {
    ProvaStampa::RiempiDettaglio();
    Stampa::ServizioDiProva().Guasto = Stampa::ErrStampante;
    Ui::FinestreDiProva().SetMousePointer(Ui::vbHourglass);
    frmDettaglio1::cmdStampaOld_Click();
    EXPECT_TRUE(Stampa::ServizioDiProva().Stampati.empty());
    auto ev = Ui::FinestreDiProva().TakeEvents();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].Msg.Testo, "Printer error : 482\nPrinter error");
    EXPECT_EQ(ev[0].Msg.Stile, Ui::vbExclamation);
    EXPECT_EQ(Ui::FinestreDiProva().MousePointer(), Ui::vbDefault);
    // The next printout goes through whole.
    EXPECT_EQ(Testi(Stampa())[0].y, M);
}

TEST_F(StampaDiretta, ButtonIsHiddenAndRunsThePrintout) {
    ProvaStampa::RiempiDettaglio();
    auto& b = Ui::Forms("frmDettaglio1")("cmdStampaOld");
    EXPECT_FALSE(b.Visible());
    EXPECT_EQ(b.Caption(), "Stampa_old");
    EXPECT_EQ(b.Left(), 13200);
    EXPECT_EQ(b.Top(), 2160);
    EXPECT_EQ(b.BackColor(), 0xC7B993);  // red 147, green 185, blue 199
    b.Premi();
    EXPECT_EQ(Stampa::ServizioDiProva().Stampati.size(), 1u);
}

}  // namespace
