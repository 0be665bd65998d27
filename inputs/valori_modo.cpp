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
    const auto& m = Codici::FattiDelModo(Modo);
    return m.slot ? m.slot() : Codici::SlotModo{};
}

double* SlotGlicole(const std::string& Modo, bool sorgente) {
    const auto& m = Codici::FattiDelModo(Modo);
    const Codici::SlotGlicole& g = sorgente ? m.glicoleSorgente : m.glicoleUtente;
    // The unit counts as 4-pipe only when the flag is exactly -1.
    const bool quattro = double(SelezioneCorrente.FlagQuattroTubi) == -1.0;
    auto slot = quattro ? g.quattroTubi : g.normale;
    return slot ? &(ValoriModo.*slot) : nullptr;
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
