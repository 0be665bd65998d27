// The print conditions at the head of every result table: which input rows the
// machine type and mode show, and the conditions of the mode as the rating
// read them (the stored ones, or a close-control unit's boxes).
#include <optional>
#include <vector>

#include "common/CondizioniStampa.h"
#include "common/codici.h"
#include "inputs/valori_modo.h"
#include "print/stampa.h"
#include "solvers/casi_calcolo.h"

namespace Stampa {

namespace {

using Flag = Integer TCondizioniStampa::*;
using Valore = Double TCondizioniStampa::*;
using T = TCondizioniStampa;

// The sixteen flags a call clears (FlagInverter belongs to the family choice).
const Flag Flags[] = {&T::StampaUtTsaC, &T::StampaUtTw1C, &T::StampaUtTw2C, &T::StampaDSTsaC,
                      &T::StampaDsTw1C, &T::StampaDsTw2C, &T::StampaUtTsaH, &T::StampaUtTw1H,
                      &T::StampaUtTw2H, &T::StampaDSTsaH, &T::StampaDsTw1H, &T::StampaDsTw2H,
                      &T::StampaUtGlic, &T::StampadsGlic, &T::StampaTwifc,  &T::StampaTaiFc};

// The input rows a machine type shows in a mode: the user's water pair and
// glycol with the source's air (an air-source unit) or water pair and glycol
// (a water-source unit, or the recovery circuit of a combined mode), of the
// cooling boxes or, in a mode that heats, of the heating boxes; in free
// cooling, of the type with the free-cooling version, the cooling rows with
// the free-cooling water and air. The other pairs show none.
const std::vector<Flag> AcquaAriaC = {&T::StampaUtTw1C, &T::StampaUtTw2C, &T::StampaDSTsaC, &T::StampaUtGlic};
const std::vector<Flag> AcquaAcquaC = {&T::StampaUtTw1C, &T::StampaUtTw2C, &T::StampaDsTw1C,
                                       &T::StampaDsTw2C, &T::StampaUtGlic, &T::StampadsGlic};
const std::vector<Flag> AcquaAriaH = {&T::StampaUtTw1H, &T::StampaUtTw2H, &T::StampaDSTsaH, &T::StampaUtGlic};
const std::vector<Flag> AcquaAcquaH = {&T::StampaUtTw1H, &T::StampaUtTw2H, &T::StampaDsTw1H,
                                       &T::StampaDsTw2H, &T::StampaUtGlic, &T::StampadsGlic};
const std::vector<Flag> Freecooling = {&T::StampaUtTw1C, &T::StampaUtTw2C, &T::StampaDSTsaC,
                                       &T::StampaUtGlic, &T::StampaTwifc,  &T::StampaTaiFc};

const std::vector<Flag> Nessuna;

const std::vector<Flag>& RigheDelTipo(const Codici::FattiTipo& t, const Codici::FattiModo& m) {
    using Codici::Genere;
    if (m.freecooling) return t.freecooling ? Freecooling : Nessuna;
    if (m.polivalente && !t.polivalente) return Nessuna;
    if (m.combinato) return AcquaAcquaC;
    if (t.genere == Genere::AriaAcqua) return m.riscaldamento ? AcquaAriaH : AcquaAriaC;
    if (t.genere == Genere::AcquaAcqua) return m.riscaldamento ? AcquaAcquaH : AcquaAcquaC;
    return Nessuna;
}

// The member that receives each slot of a mode record; the slots not listed
// (the source-side humidity, the frequency) are not copied here.
struct Copia {
    const char* slot;
    Valore membro;
};
const Copia Copie[] = {
    {"txtUtTw1C", &T::UtTw1C}, {"txtUtTw2C", &T::UtTw2C}, {"txtDSTsaC", &T::DSTsaC}, {"txtDsTw1C", &T::DsTw1C},
    {"txtDsTw2C", &T::DsTw2C}, {"txtUtTw1H", &T::UtTw1H}, {"txtUtTw2H", &T::UtTw2H}, {"txtDSTsaH", &T::DSTsaH},
    {"txtDsTw1H", &T::DsTw1H}, {"txtDsTw2H", &T::DsTw2H}, {"txtTwifc", &T::Twifc},   {"txtTaiFc", &T::TaiFc},
};

}  // namespace

void ImpostaCondizioniStampa(const std::string& TipoMacchina, const std::string& Modo, Ui::Modulo* caselle) {
    auto& c = CondizioniStampa;
    for (Flag f : Flags) c.*f = 0;
    if (Codici::IndiceModo(Modo) < 0) return;
    for (Flag f : RigheDelTipo(Codici::FattiDelTipo(TipoMacchina), Codici::FattiDelModo(Modo))) c.*f = -1;
    // Each slot the mode stores: its stored value, or the box that stands for
    // it, read as the rating reads it.
    std::optional<CasiCalcolo::CaselleFinestra> finestra;
    if (caselle) finestra.emplace(*caselle);
    double* freq = nullptr;
    for (auto [slot, valore] : MemoriaModi::Slot(Modo)) {
        std::string nome = slot;
        if (nome == "txtFreq") freq = valore;
        for (const auto& k : Copie)
            if (nome == k.slot) c.*k.membro = finestra ? finestra->Numero(nome) : *valore;
    }
    // The glycols by the mode and the 4-pipe flag; "Freecool" has no
    // source-side glycol, which keeps its value.
    if (double* g = MemoriaModi::SlotGlicole(Modo, false)) c.UtGlic = finestra ? finestra->Glicole("txtUtGlic") : *g;
    if (double* g = MemoriaModi::SlotGlicole(Modo, true)) c.dsGlic = finestra ? finestra->Glicole("txtdsGlic") : *g;
    if (c.FlagInverter != 0 && freq) c.Freq = *freq;
}

}  // namespace Stampa

namespace Mod_main {

void ImpostaDatiStampa(const std::string& TipoMacchina, const std::string& Modo) {
    Stampa::ImpostaCondizioniStampa(TipoMacchina, Modo, nullptr);
}

void ImpostaDatiStampaXL(const std::string& TipoMacchina, const std::string& Modo) {
    ImpostaDatiStampa(TipoMacchina, Modo);
}

}  // namespace Mod_main
