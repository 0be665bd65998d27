// The report result tables of sample models, compared with the expected tables
// in tests/data/report (one file per case and decimal separator): an
// air-cooled chiller in cooling, a free-cooling chiller in cooling and free
// cooling, a heat pump in heating, a water-to-water unit in cooling and
// heating, multi-purpose units in the combined modes and hot water; commercial
// and technical cases. VANTIX_AGGIORNA_ATTESI=1 rewrites the expected files
// after a deliberate change of the sample figures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/AccessoTecnico.h"
#include "common/codici.h"
#include "print/stampa.h"
#include "tests/tabelle_support.h"

namespace {

namespace fs = std::filesystem;

struct Caso {
    const char* nome;
    ProvaTabelle::Famiglia famiglia;
    const char* modello;
    int tecnico;
};

const Caso Casi[] = {
    {"chiller_QXA50", {"AW", "QXA", 0, 0, 0, {0}}, "QXA 50", 0},
    {"freecooling_QXAF150", {"AW", "QXAF", 0, -1, 0, {0, 2}}, "QXAF 150", 1},
    {"pompa_di_calore_QXA50H", {"AW", "QXA", -1, 0, 0, {0, 1}}, "QXA 50 H", 0},
    {"acqua_acqua_QWA55H", {"WW", "QWA", -1, 0, 0, {0, 1}}, "QWA 55 H", 1},
    {"polivalente_QYA50", {"PA", "QYA", 0, 0, -1, {0, 1, 3, 4, 5}}, "QYA 50", 0},
    {"polivalente_QWP55", {"PW", "QWP", 0, 0, -1, {0, 1, 3, 4, 5}}, "QWP 55", 1},
};

std::string Attesi(const std::string& nome, char separatore) {
    return std::string(VANTIX_TEST_DATA) + "/report/" + nome + (separatore == ',' ? "_virgola" : "_punto") + ".txt";
}

class TabelleReport : public ::testing::TestWithParam<char> {
  protected:
    TabelleReport() { FormatoNumeri::ImpostaSeparatoreDecimale(GetParam()); }
    ~TabelleReport() override { FormatoNumeri::ImpostaSeparatoreDecimale('.'); }
    Prova::CartellaTemporanea cartella_;
};

TEST_P(TabelleReport, SampleModelsGiveTheExpectedTables) {
    Sonda::CaricaTestiItaliani();
    for (const auto& c : Casi) {
        SCOPED_TRACE(c.nome);
        ProvaTabelle::Scegli(c.famiglia);
        AccessoTecnico.ModoTecnico = c.tecnico;
        std::ostringstream testo;
        {
            Stampa::InCorso inCorso;
            for (int m : c.famiglia.modi) {
                SelezioneCorrente.ModoFunzionamento = Codici::Modi[m];
                Mod_main::RicalcolaStampa(c.modello, Codici::Modi[m]);
                testo << "[" << Stampa::TabellaDelModo(m) << " " << Codici::Modi[m] << "]\n";
                for (const auto& r : ProvaTabelle::Righe(Stampa::TabellaDelModo(m))) testo << r << "\n";
            }
        }
        ProvaTabelle::ConfrontaConAttesi(testo.str(), Attesi(c.nome, GetParam()));
    }
}

INSTANTIATE_TEST_SUITE_P(Separatori, TabelleReport, ::testing::Values('.', ','),
                         [](const auto& i) { return std::string(i.param == ',' ? "Virgola" : "Punto"); });

}  // namespace
