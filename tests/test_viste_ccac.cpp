// The viewers of the detail window for close-control families, on the model
// of the windows: the remote-condenser window and the sound-spectrum window
// as designed (grids, column widths, the directivity list, the chart), each
// hidden, not unloaded, by its close button; the chart's series on the model.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/DatiAzienda.h"
#include "common/controlli.h"
#include "tests/support.h"

namespace {

// Runs a step while a window is shown modally, as the detail window shows
// its viewers.
struct Modale : Ui::GestoreFinestre {
    std::function<void(Ui::Modulo&)> passo;
    void EseguiModale(Ui::Modulo& m) override {
        if (!passo) return;
        auto p = std::move(passo);
        passo = nullptr;
        p(m);
    }
};

class VisteCCAC : public ::testing::Test {
  protected:
    VisteCCAC() {
        Ui::AzzeraModuli();
        Ui::ImpostaGestore(&modale_);
    }
    ~VisteCCAC() override {
        Ui::ImpostaGestore(nullptr);
        Ui::AzzeraModuli();
    }
    // Shows a viewer modally and presses its close button there; true when
    // the window was shown, then hidden and still loaded.
    bool ChiusoDalSuoPulsante(const char* nome) {
        bool mostrata = false;
        modale_.passo = [&](Ui::Modulo& m) {
            mostrata = m.Visible();
            m("cmdFine").Premi();
        };
        auto& f = Ui::Carica(nome);
        f.MostraModale();
        return mostrata && !f.Visible() && f.Caricato() && Ui::ProfonditaModale() == 0;
    }
    Prova::CartellaTemporanea cartella_;
    Modale modale_;
};

}  // namespace

TEST_F(VisteCCAC, TheRemoteCondenserWindowHoldsTwoGridsOfCaptionUnitAndValue) {
    auto& f = Ui::Carica("frmcondensatore");
    for (const char* nome : {"Grid_std", "Grid_ln"}) {
        SCOPED_TRACE(nome);
        auto& g = f(nome);
        EXPECT_EQ(g.Cols(), 3);
        EXPECT_EQ(g.FixedCols(), 2);
        EXPECT_EQ(g.ColWidth(0), 3600);
        EXPECT_EQ(g.ColWidth(1), 1000);
        EXPECT_EQ(g.ColWidth(2), 1300);
    }
    EXPECT_TRUE(f("Label2").Font().Grassetto);
    EXPECT_EQ(f("Image1").Picture(), ":/CONDENSATORE");
    EXPECT_TRUE(ChiusoDalSuoPulsante("frmcondensatore"));
}

TEST_F(VisteCCAC, TheSoundWindowHasItsOwnDistanceAndDirectivityAGridOfNineBandsAndAChart) {
    DatiAzienda.IconaAzienda = "IcoQuarneti";
    auto& f = Ui::Carica("frmsonoro1");
    EXPECT_EQ(f("txtDistanza").Text(), "2");
    auto& d = f("cboDirezione1");
    EXPECT_EQ(d.Voci(), (std::vector<std::string>{"1", "2", "4", "8"}));
    EXPECT_EQ(d.Text(), "2");
    auto& g = f("Grid_sonoro");
    EXPECT_EQ(g.Cols(), 9);
    EXPECT_EQ(g.FixedRows(), 0);
    EXPECT_EQ(g.FixedCols(), 0);
    EXPECT_EQ(f("MSChart1").Tipo(), Ui::TipoControllo::Grafico);
    EXPECT_TRUE(f("MSChart1").DatiGrafico().empty());
    Ui::Attiva(f);
    EXPECT_EQ(f.Icon(), ":/ICOQUARNETI");
    EXPECT_TRUE(ChiusoDalSuoPulsante("frmsonoro1"));
}

TEST_F(VisteCCAC, AChartKeepsOneSeriesThatANewOneReplacesAndAnUnloadClears) {
    auto& grafico = Ui::Carica("frmsonoro1")("MSChart1");
    std::vector<Ui::Proprieta> notifiche;
    grafico.Osservatore = [&](Ui::Controllo&, Ui::Proprieta p) { notifiche.push_back(p); };
    grafico.SetDatiGrafico({{"63", 61.5}, {"125", 58}});
    grafico.SetDatiGrafico({{"250", 55.25}});
    ASSERT_EQ(grafico.DatiGrafico().size(), 1u);
    EXPECT_EQ(grafico.DatiGrafico()[0].Etichetta, "250");
    EXPECT_EQ(grafico.DatiGrafico()[0].Valore, 55.25);
    EXPECT_EQ(notifiche, (std::vector<Ui::Proprieta>{Ui::Proprieta::Grafico, Ui::Proprieta::Grafico}));
    Ui::Forms("frmsonoro1").Unload();
    EXPECT_TRUE(Ui::Carica("frmsonoro1")("MSChart1").DatiGrafico().empty());
}
