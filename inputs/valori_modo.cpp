// The per-mode store of the condition boxes, and the family defaults written
// into the main window.
#include "inputs/valori_modo.h"

#include "common/SelezioneCorrente.h"
#include "common/ValoriModo.h"
#include "common/codici.h"
#include "common/number_format.h"
#include "inputs/condizioni.h"

namespace MemoriaModi {

std::vector<std::pair<const char*, double*>> Slot(const std::string& Modo) {
    auto& v = ValoriModo;
    if (Modo == Codici::Modo::Raffreddamento) {
        auto& m = v.Raffreddamento;
        return {{"txtUtTw1C", &m.txtUtTw1C}, {"txtUtTw2C", &m.txtUtTw2C}, {"txtDSTsaC", &m.txtDSTsaC},
                {"txtDsTw1C", &m.txtDsTw1C}, {"txtDsTw2C", &m.txtDsTw2C}, {"txtFreq", &m.txtFreq}};
    }
    if (Modo == Codici::Modo::Riscaldamento) {
        auto& m = v.Riscaldamento;
        return {{"txtUtTw1H", &m.txtUtTw1H}, {"txtUtTw2H", &m.txtUtTw2H},
                {"txtDSTsaH", &m.txtDSTsaH}, {"Text_RH_S_Ev", &m.Text_RH_S_Ev},
                {"txtDsTw1H", &m.txtDsTw1H}, {"txtDsTw2H", &m.txtDsTw2H},
                {"txtFreq", &m.txtFreq}};
    }
    if (Modo == Codici::Modo::Freecool) {
        auto& m = v.Freecool;
        return {{"txtUtTw1C", &m.txtUtTw1C}, {"txtUtTw2C", &m.txtUtTw2C}, {"txtDSTsaC", &m.txtDSTsaC},
                {"txtTwifc", &m.txtTwifc},   {"txtTaiFc", &m.txtTaiFc},   {"txtFreq", &m.txtFreq}};
    }
    if (Modo == Codici::Modo::RaffreddamentoRiscaldamento) {
        auto& m = v.Raffreddamento_Riscaldamento;
        return {{"txtUtTw1C", &m.txtUtTw1C},
                {"txtUtTw2C", &m.txtUtTw2C},
                {"txtDsTw1C", &m.txtDsTw1C},
                {"txtDsTw2C", &m.txtDsTw2C},
                {"txtFreq", &m.txtFreq}};
    }
    if (Modo == Codici::Modo::RaffreddamentoACS) {
        auto& m = v.Raffreddamento_ACS;
        return {{"txtUtTw1C", &m.txtUtTw1C},
                {"txtUtTw2C", &m.txtUtTw2C},
                {"txtDsTw1C", &m.txtDsTw1C},
                {"txtDsTw2C", &m.txtDsTw2C},
                {"txtFreq", &m.txtFreq}};
    }
    if (Modo == Codici::Modo::ACS) {
        auto& m = v.ACS;
        return {{"txtUtTw1H", &m.txtUtTw1H}, {"txtUtTw2H", &m.txtUtTw2H},
                {"txtDSTsaH", &m.txtDSTsaH}, {"Text_RH_S_Ev", &m.Text_RH_S_Ev},
                {"txtDsTw1H", &m.txtDsTw1H}, {"txtDsTw2H", &m.txtDsTw2H},
                {"txtFreq", &m.txtFreq}};
    }
    return {};
}

double* SlotGlicole(const std::string& Modo, bool sorgente) {
    auto& v = ValoriModo;
    // The unit counts as 4-pipe only when the flag is exactly -1.
    bool quattro = double(SelezioneCorrente.FlagQuattroTubi) == -1.0;
    if (!sorgente) {
        if (Modo == Codici::Modo::Riscaldamento) return quattro ? &v.GlicoleCaldo : &v.GlicoleFreddo;
        if (Modo == Codici::Modo::ACS) return &v.GlicoleACS;
        if (Modo == Codici::Modo::Raffreddamento || Modo == Codici::Modo::Freecool || Modo == Codici::Modo::RaffreddamentoRiscaldamento ||
            Modo == Codici::Modo::RaffreddamentoACS)
            return quattro ? &v.GlicoleFreddo4Tubi : &v.GlicoleFreddo;
        return nullptr;
    }
    if (Modo == Codici::Modo::Raffreddamento || Modo == Codici::Modo::Riscaldamento || Modo == Codici::Modo::ACS) return &v.GlicoleSorgente;
    if (Modo == Codici::Modo::RaffreddamentoRiscaldamento) return quattro ? &v.GlicoleCaldo : &v.GlicoleSorgente;
    if (Modo == Codici::Modo::RaffreddamentoACS) return &v.GlicoleACS;
    return nullptr;  // "Freecool" has no source-side glycol
}

}  // namespace MemoriaModi

namespace Mod_main {

namespace {

// A box's text as the store keeps it: read in the regional format; a text
// that is not a number leaves the slot as it was.
void Leggi(const Ui::Controllo& c, double& slot) {
    double v;
    if (FormatoNumeri::LeggiRegionale(c.Text(), v)) slot = v;
}

}  // namespace

void SalvaValoriModo(Ui::Modulo& Modulo, const std::string& Modo) {
    for (auto& [nome, slot] : MemoriaModi::Slot(Modo)) Leggi(Modulo(nome), *slot);
    if (double* g = MemoriaModi::SlotGlicole(Modo, false)) Leggi(Modulo("txtUtGlic"), *g);
    if (double* g = MemoriaModi::SlotGlicole(Modo, true)) Leggi(Modulo("txtdsGlic"), *g);
}

void RipristinaValoriModo(Ui::Modulo& Modulo, const std::string& Modo) {
    if (Codici::IndiceModo(Modo) < 0) return;
    for (auto& [nome, slot] : MemoriaModi::Slot(Modo))
        Modulo(nome).SetText(FormatoNumeri::TestoDouble(*slot));
    if (double* g = MemoriaModi::SlotGlicole(Modo, false))
        Modulo("txtUtGlic").SetText(FormatoNumeri::TestoDouble(*g));
    if (double* g = MemoriaModi::SlotGlicole(Modo, true))
        Modulo("txtdsGlic").SetText(FormatoNumeri::TestoDouble(*g));
}

void CaricaDefaultModi(const std::string& IdFamiglia) {
    // A family without a limit record (or a database without the technical
    // one) leaves the store as it was.
    auto r = IdFamiglia.empty() ? Condizioni::LimitiTecnici() : Condizioni::LimitiFamiglia(IdFamiglia);
    if (!r) return;
    for (const char* modo : Codici::Modi) {
        for (auto& [nome, slot] : MemoriaModi::Slot(modo)) {
            const Variant& d = (*r)[std::string(nome) + "_def"];
            if (!d.IsNull()) *slot = d.AsDouble();  // an empty default keeps the slot
        }
    }
    ValoriModo.GlicoleFreddo = 0;
    ValoriModo.GlicoleSorgente = 0;
    ValoriModo.GlicoleACS = 0;
}

}  // namespace Mod_main

namespace frminput {

void ImpostaDefaultCampi(const std::string& inFamiglia) {
    static const char* const caselle[] = {"txtUTTsaC", "txtUTUrC",     "txtUtTw1C", "txtUtTw2C", "txtDSTsaC",
                                          "txtDSUrC",  "txtDsTw1C",    "txtDsTw2C", "txtUtTw1H", "txtUtTw2H",
                                          "txtDSTsaH", "Text_RH_S_Ev", "txtDsTw1H", "txtDsTw2H", "txtUtGlic",
                                          "txtdsGlic", "txtTwifc",     "txtTaiFc",  "txtFreq"};
    auto r = Condizioni::LimitiFamiglia(inFamiglia);
    if (!r) return;
    auto& f = Ui::Forms("frminput");
    for (const char* nome : caselle) {
        const Variant& d = (*r)[std::string(nome) + "_def"];
        if (!d.IsNull())
            f(nome).SetText(FormatoNumeri::TestoDouble(d.AsDouble()));  // an empty default keeps the box
    }
}

}  // namespace frminput
