// The detail window's close-control commands against the fake spreadsheet
// engine: "Anteprima" writes and opens the data sheet only after a workbook
// run that accepted the model code (not for a code of another family, not
// after a failed run), a data sheet that cannot be written is reported and
// the window stays usable; the remote-condenser button fills both grids and
// shows its window modally; the sound button and the viewer's "Ricalcola"
// run the spectrum workbook with the viewer's own distance and directivity;
// the family flags show the buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/CondizioniBatteriaAcqua.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiFamiglia.h"
#include "common/DatiLingua.h"
#include "common/DatiMacchina.h"
#include "common/RisultatiFoglioCCAC.h"
#include "common/RisultatiSpettro.h"
#include "common/RisultatiUnita.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoForm.h"
#include "common/controlli.h"
#include "common/program_folder.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "detail/dettaglio.h"
#include "probe/probe.h"
#include "selection/selezione.h"
#include "shell/shell.h"
#include "spreadsheet/foglio_ccac.h"
#include "spreadsheet/motore_finto.h"
#include "tests/docx_support.h"
#include "tests/foglio_finto_support.h"
#include "tests/support.h"

namespace fs = std::filesystem;
using MotoreFoglio::Valore;

namespace {

// Runs a step while a window is shown modally.
struct Modale : Ui::GestoreFinestre {
    std::function<void(Ui::Modulo&)> passo;
    std::vector<std::string> mostrate;
    void EseguiModale(Ui::Modulo& m) override {
        mostrate.push_back(m.Nome());
        if (!passo) return;
        auto p = std::move(passo);
        passo = nullptr;
        p(m);
    }
};

class ComandiCCAC : public ::testing::Test {
  protected:
    ComandiCCAC() {
        Ui::AzzeraModuli();
        Ui::ImpostaGestore(&modale_);
        Sonda::CaricaTestiItaliani();
        DatiLingua.LinguaColonna = "ITALIANO";
        Ui::Carica("frmDettaglio1");
        Motore();
        Mod_main::ImpostaApritore([this](const std::string& p) {
            aperti_.push_back(p);
            return 33;
        });
        Stato("KADC0040");
        StatoForm.DirezioneFlusso = "X";
        Ui::FinestreDiProva().TakeEvents();
    }
    ~ComandiCCAC() override {
        Mod_main::ImpostaApritore(nullptr);
        MotoreFoglio::Imposta(nullptr);
        Ui::ImpostaGestore(nullptr);
        Ui::AzzeraModuli();
    }
    // The fake engine with the first family's workbook (series KADC) and the
    // spectrum workbook; every value cell holds its row number.
    void Motore() {
        fs::remove_all(MotoreFoglio::CartellaSessione() / "cartelle");
        motore_ = &Prova::MotoreFintoKADC();
        auto& s = motore_->Crea(Cartella::File("Spectrum KDAN-PDAN.xls"), MotoreFoglio::PasswordCartelle(),
                                {"OUTPUT"});
        const char* bande[] = {"63", "125", "250", "500", "1000", "2000", "4000", "8000", "dB(A)"};
        for (int j = 0; j < 9; ++j) {
            const std::string c(1, static_cast<char>('C' + j));
            s.Imposta("OUTPUT", c + "36", Valore::Testo(bande[j]));
        }
        // Levels falling with the distance of E4.
        s.Calcolo = [](MotoreFoglio::Finto::File& x) {
            const double d = x.Cella("OUTPUT", "E4").numero;
            for (int j = 0; j < 9; ++j)
                x.Imposta("OUTPUT", std::string(1, static_cast<char>('C' + j)) + "37",
                          Valore::Numero(70 - j - d));
        };
    }
    static void Stato(const std::string& codice) {
        DatiMacchina.CodiceModello = codice;
        DatiMacchina.Fluido = "R410A";
        CondizioniCalcolo.Tsa_ev = 24;
        CondizioniCalcolo.Ur_ev = 50;
        RisultatiUnita.Pot_frig = 40120;
    }
    Ui::Modulo& D() { return Ui::Forms("frmDettaglio1"); }
    Prova::CartellaTemporanea cartella_;
    Modale modale_;
    MotoreFoglio::Finto* motore_ = nullptr;
    std::vector<std::string> aperti_;
};

}  // namespace

TEST_F(ComandiCCAC, AnteprimaWritesTheSheetOfTheCodeTheWorkbookAccepted) {
    D()("CmdAnteprima").Premi();
    EXPECT_EQ(StatoForm.FlagAnteprima, 0);
    ASSERT_EQ(aperti_.size(), 1u);
    auto t = ProvaDocx::Celle(ProvaDocx::Parte(aperti_[0], "word/document.xml"));
    // The code rebuilt with the flow direction, the first result row read.
    EXPECT_EQ(t[2][4], "KAXC0040");
    EXPECT_EQ(std::vector<std::string>(t[2].begin() + 5, t[2].begin() + 8),
              (std::vector<std::string>{"d2", "u2", "v3"}));
    EXPECT_EQ(t[1][7 * 3 + 2], Stringa(123));
    EXPECT_TRUE(Prova::TestiMostrati().empty());
}

TEST_F(ComandiCCAC, AnteprimaWritesNoSheetForACodeRefusedOrAFailedRun) {
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
    };
    const Caso casi[] = {
        {"another family", [] { Stato("QXA 20"); }},
        {"a first-family variant of no workbook", [] { Stato("KADX0040"); }},
        {"a wrong password",
         [this] {
             Stato("KADC0040");
             motore_->File_[Cartella::File("DATIKDAN.xls")].password = "x";
         }},
        {"no engine",
         [] {
             Stato("KADC0040");
             MotoreFoglio::Imposta(MotoreFoglio::Indisponibile(
                 MotoreFoglio::Errore(MotoreFoglio::Causa::MotoreAssente, "LibreOffice is not installed")));
         }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        c.prepara();
        D()("CmdAnteprima").Premi();
        EXPECT_EQ(StatoForm.FlagAnteprima, -1);
        EXPECT_EQ(Prova::TestiMostrati().size(), 1u);
        EXPECT_TRUE(aperti_.empty());
        EXPECT_TRUE(fs::is_empty(cartella_.Path() / "Report"));
    }
}

TEST_F(ComandiCCAC, ASheetThatCannotBeWrittenIsReportedAndTheWindowStaysUsable) {
    fs::remove(cartella_.Path() / "Stampa" / "MODELLO_ITALIANO.docx");
    D()("CmdAnteprima").Premi();
    auto m = Prova::TestiMostrati();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_NE(m[0].find("MODELLO_ITALIANO.docx"), std::string::npos) << m[0];
    EXPECT_TRUE(aperti_.empty());
    EXPECT_TRUE(D()("CmdAnteprima").Enabled());
}

TEST_F(ComandiCCAC, TheRemoteCondenserButtonFillsBothGridsAndShowsTheirWindow) {
    Mod_main::FoglioDatiCCAC();
    size_t righe = 0;
    std::string std_, ln;
    modale_.passo = [&](Ui::Modulo& f) {
        righe = static_cast<size_t>(f("Grid_std").Rows());
        std_ = f("Grid_std").TextMatrix(1, 2);
        ln = f("Grid_ln").TextMatrix(1, 2);
        f("cmdFine").Premi();
    };
    D()("cmdcondensatore").Premi();
    EXPECT_EQ(modale_.mostrate, (std::vector<std::string>{"frmcondensatore"}));
    EXPECT_EQ(righe, 47u);
    EXPECT_EQ(std_, "v47");
    EXPECT_EQ(ln, "v63");
    EXPECT_FALSE(Ui::Forms("frmcondensatore").Visible());
}

TEST_F(ComandiCCAC, TheSoundButtonAndRicalcolaRunTheSpectrumWithTheViewersOwnDistance) {
    D()("txtDistanza").SetText("10");
    std::vector<std::string> prima, dopo;
    modale_.passo = [&](Ui::Modulo& f) {
        auto& g = f("Grid_sonoro");
        prima = {g.TextMatrix(0, 0), g.TextMatrix(1, 0)};
        f("txtDistanza").SetText("5");
        f("cmdRicalcola").Premi();
        dopo = {g.TextMatrix(1, 0), g.TextMatrix(1, 8)};
        EXPECT_EQ(g.Rows(), 2);
        f("cmdFine").Premi();
    };
    D()("cmdsonoro").Premi();
    EXPECT_EQ(modale_.mostrate, (std::vector<std::string>{"frmsonoro1"}));
    // The viewer's design distance of 2 m, then 5 m; the detail's 10 m is not used.
    EXPECT_EQ(prima, (std::vector<std::string>{"63", "68"}));
    EXPECT_EQ(dopo, (std::vector<std::string>{"65", "57"}));
    EXPECT_EQ(D()("txtDistanza").Text(), "10");
}

TEST_F(ComandiCCAC, TheViewerButtonsFollowTheFamilyFlags) {
    // Remote condensers, spectrum: the condenser button; the sound frame or,
    // in its place, the detail window's own distance and directivity.
    struct Caso {
        int condensatori, spettro;
        bool pulsante, sonoro, distanza;
    };
    const Caso casi[] = {
        {-1, -1, true, true, false},
        {0, -1, false, true, false},
        {-1, 0, true, false, true},
        {0, 0, false, false, true},
    };
    SelezioneCorrente.TipoMacchina = "AA";
    for (const auto& c : casi) {
        SCOPED_TRACE(std::to_string(c.condensatori) + " " + std::to_string(c.spettro));
        DatiFamiglia.Condensatori = c.condensatori;
        DatiFamiglia.Spettro = c.spettro;
        frminput::Disponi();
        EXPECT_EQ(D()("cmdcondensatore").Visible(), c.pulsante);
        EXPECT_EQ(D()("frmsonoro").Visible(), c.sonoro);
        EXPECT_EQ(D()("Frame5").Visible(), c.distanza);
    }
    // The condenser button is a picture without a caption.
    EXPECT_EQ(D()("cmdcondensatore").Caption(), "");
    EXPECT_EQ(D()("cmdcondensatore").Picture(), ":/CONDENSATOREPULSANTE");
}
