// The cases of the selection run, as tables: the result layout code of a
// machine type, version and mode; the branch of each code (conditions read
// from the main window, glycol check, dispatcher, steps) with the grid
// columns it shows; the column layout of the grid by type and mode.
//
// A machine type or mode added to the selection run is a row here: a rule
// that gives it a code, and, for a new code, its branch and columns.
#include "common/CondizioniBatteriaAcqua.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiMacchina.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "common/codici.h"
#include "selection/selezione.h"

namespace Risultati {

using namespace Codici;
using namespace CasiCalcolo;

namespace {

// The other rules give each flag only 0 or -1; the water-to-water rule puts this value in both
// places.
constexpr double Qualsiasi = 1;  // a version flag the rule does not test

// The cells of a model row, from the calculation state.
std::string PotenzaFrigorifera() {
    // Each cell reads the shared results, so it holds the figures of whichever model was rated
    // last; CalcolaFamiglia rates a model before it builds that model's row.
    return Potenza(RisultatiUnita.Pot_frig);
}
std::string PotenzaTermica() {
    // Heating capacity, shown under caption 64 in every branch that has it.
    return Potenza(RisultatiUnita.Pot_term);
}
std::string PotenzaFreecooling() {
    // Water-coil capacity is a column only of branch 0, the one branch whose step after rating is
    // Passi::BatterieFreecooling.
    return Potenza(RisultatiUnita.Pot_batt_acqua);
}
// Compressor input plus the fans of the machine record.
std::string PotenzaAssorbita() {
    // The sum is taken as Single before Potenza formats it: for example, a compressor input of
    // 20.0 kW and fans of 1.5 kW give 21.5.
    Single p = RisultatiUnita.Pot_ass_input + DatiMacchina.Potenza_ventilatori;
    return Potenza(p);
}
std::string PortataEvaporatore() {
    // The same getter fills caption 231, 232 or 234 depending on the branch, so a caption code
    // alone does not tell which side's flow a column shows.
    return Portata(RisultatiIdraulici.Portata_acqua_ev);
}
std::string PortataCondensatore() {
    return Portata(RisultatiIdraulici.Portata_acqua_cn);
}
std::string PortataBatterie() {
    // The coil flow comes from the coil conditions, not the hydraulic results, and branch 0 shows
    // it under caption 231, the caption branch 1 uses for the evaporator flow.
    return Portata(CondizioniBatteriaAcqua.Portata_acqua_batt);
}

constexpr const char kW[] = "kW";
// Unit texts for the units row; the model column has an empty unit.
constexpr const char lh[] = "l/h";

// The columns every branch begins with and ends with.
const Colonna Modello{52, "", nullptr};
// Modello carries caption 52, the same text CalcolaFamiglia uses as the heading of its name-only
// list, and neither of these two end columns has a value function.
const Colonna Sonoro{ColonnaSonoro, "db(A)", nullptr};

// The conditions of the cooling branches of air-cooled chillers.
auto& c = CondizioniCalcolo;
// c is also read by every other branch; b is used only by branch 0, through DaConFRC.
auto& b = CondizioniBatteriaAcqua;

}  // namespace

// Each rule gives a machine type, two version flags, the modes it covers and then the layout code.
// For example, an AW unit with flags 0 and -1 gets code 1 in cooling and 0 in free cooling, and a
// PA unit gets 4 in both combined modes. Codes 1, 2, 3 and 4 each come from more than one rule.
const std::vector<RegolaCodice>& RegoleCodice() {
    // The function-local static is built once, on the first call, and the returned reference stays
    // valid for the rest of the program.
    static const std::vector<RegolaCodice> r = {
        {Tipo::AW, 0, 0, {}, 1},
        {Tipo::AW, 0, -1, {Modo::Raffreddamento}, 1},
        {Tipo::AW, 0, -1, {Modo::Freecool}, 0},
        {Tipo::AW, -1, 0, {Modo::Raffreddamento}, 1},
        {Tipo::AW, -1, 0, {Modo::Riscaldamento}, 2},
        {Tipo::WW, Qualsiasi, Qualsiasi, {}, 3},
        {Tipo::PA, 0, 0, {Modo::Raffreddamento}, 1},
        {Tipo::PA, 0, 0, {Modo::Riscaldamento}, 2},
        {Tipo::PA, 0, 0, {Modo::RaffreddamentoRiscaldamento, Modo::RaffreddamentoACS}, 4},
        {Tipo::PA, 0, 0, {Modo::ACS}, 5},
        {Tipo::PW, 0, 0, {Modo::Raffreddamento, Modo::Riscaldamento}, 3},
        {Tipo::PW, 0, 0, {Modo::RaffreddamentoRiscaldamento, Modo::RaffreddamentoACS}, 4},
        {Tipo::PW, 0, 0, {Modo::ACS}, 6},
    };
    return r;
}

// Codes 3 and 4 have two branches each, told apart by .modi, so a branch is found by code and mode
// together; RamoDelCaso takes both for this reason.
const std::vector<Ramo>& Rami() {
    // Branches 0 and 1 share this pair of dispatchers; every other branch names a single one.
    static const SceltaDispatcher chiller{Dispatcher::Chiller, Dispatcher::ChillerVite};
    // In the water-to-water branches the user boxes (txtUt...) feed the evaporator in cooling and
    // the condenser in heating, the source boxes (txtDs...) feed the other side, and the glycol
    // boxes swap in the same way. Codes 2, 5 and 6 run PreparaPompaDiCalore before rating, and
    // only code 0 has a step after it. Only codes 0 and 1 fix Ur_cn at 40, the value
    // cmdCalcola_Click also sets.
    static const std::vector<Ramo> r = {
        {0,
         {.condizioni = {Da(c.Tsa_cn, "txtDSTsaC"), Fisso(c.Ur_cn, 40), Fisso(c.Ur_ev, 50),
                         Da(c.Tw_in_ev, "txtUtTw1C"), Da(c.Tw_out_ev, "txtUtTw2C"),
                         DaConFRC(b.Tw_in_batt, "txtTwifc"), DaConFRC(b.Tsa_batt, "txtTaiFc")},
          .controlloGlicole = true,
          .glicoli = {{&c.Glic_ev, "txtUtGlic"}},
          .dispatcher = chiller,
          .dopo = Passi::BatterieFreecooling()},
         {Modello, {40, kW, PotenzaFreecooling}, {36, kW, PotenzaFrigorifera}, {37, kW, PotenzaAssorbita},
          {231, lh, PortataBatterie}, Sonoro}},
        {1,
         {.condizioni = {Da(c.Tsa_cn, "txtDSTsaC"), Fisso(c.Ur_cn, 40), Da(c.Tw_in_ev, "txtUtTw1C"),
                         Da(c.Tw_out_ev, "txtUtTw2C")},
          .controlloGlicole = true,
          .glicoli = {{&c.Glic_ev, "txtUtGlic"}},
          .dispatcher = chiller},
         {Modello, {36, kW, PotenzaFrigorifera}, {37, kW, PotenzaAssorbita}, {231, lh, PortataEvaporatore},
          Sonoro}},
        {2,
         {.condizioni = {Da(c.Tsa_ev, "txtDSTsaH"), Da(c.Tw_in_cn, "txtUtTw1H"), Da(c.Tw_out_cn, "txtUtTw2H"),
                         Da(c.Ur_ev, "Text_RH_S_Ev")},
          .controlloGlicole = true,
          .glicoli = {{&c.Glic_cn, "txtUtGlic"}},
          .dispatcher = {Dispatcher::PompaDiCalore},
          .prima = Passi::PreparaPompaDiCalore()},
         {Modello, {64, kW, PotenzaTermica}, {37, kW, PotenzaAssorbita}, {231, lh, PortataCondensatore},
          Sonoro}},
        {3,
         {.modi = {Modo::Raffreddamento},
          .condizioni = {Da(c.Tw_in_ev, "txtUtTw1C"), Da(c.Tw_out_ev, "txtUtTw2C"), Da(c.Tw_in_cn, "txtDsTw1C"),
                         Da(c.Tw_out_cn, "txtDsTw2C")},
          .controlloGlicole = true,
          .glicoli = {{&c.Glic_ev, "txtUtGlic"}, {&c.Glic_cn, "txtdsGlic"}},
          .dispatcher = {Dispatcher::AcquaAcqua}},
         {Modello, {36, kW, PotenzaFrigorifera}, {37, kW, PotenzaAssorbita}, {231, lh, PortataEvaporatore},
          {232, lh, PortataCondensatore}, Sonoro}},
        {3,
         {.modi = {Modo::Riscaldamento},
          .condizioni = {Da(c.Tw_in_cn, "txtUtTw1H"), Da(c.Tw_out_cn, "txtUtTw2H"), Da(c.Tw_in_ev, "txtDsTw1H"),
                         Da(c.Tw_out_ev, "txtDsTw2H")},
          .controlloGlicole = true,
          .glicoli = {{&c.Glic_cn, "txtUtGlic"}, {&c.Glic_ev, "txtdsGlic"}},
          .dispatcher = {Dispatcher::AcquaAcqua}},
         {Modello, {64, kW, PotenzaTermica}, {37, kW, PotenzaAssorbita}, {231, lh, PortataCondensatore},
          {232, lh, PortataEvaporatore}, Sonoro}},
        {4,
         {.modi = {Modo::RaffreddamentoRiscaldamento},
          .condizioni = {Da(c.Tw_in_ev, "txtUtTw1C"), Da(c.Tw_out_ev, "txtUtTw2C"), Da(c.Tw_in_cn, "txtDsTw1C"),
                         Da(c.Tw_out_cn, "txtDsTw2C")},
          .controlloGlicole = true,
          .glicoli = {{&c.Glic_ev, "txtUtGlic"}, {&c.Glic_cn, "txtdsGlic"}},
          .dispatcher = {Dispatcher::ModoCombinato}},
         {Modello, {36, kW, PotenzaFrigorifera}, {64, kW, PotenzaTermica}, {37, kW, PotenzaAssorbita},
          {234, lh, PortataEvaporatore}, {233, lh, PortataCondensatore}, Sonoro}},
        {4,
         {.modi = {Modo::RaffreddamentoACS},
          .condizioni = {Da(c.Tw_in_ev, "txtUtTw1C"), Da(c.Tw_out_ev, "txtUtTw2C"), Da(c.Tw_in_cn, "txtDsTw1C"),
                         Da(c.Tw_out_cn, "txtDsTw2C")},
          .controlloGlicole = true,
          .glicoli = {{&c.Glic_ev, "txtUtGlic"}, {&c.Glic_cn, "txtdsGlic"}},
          .dispatcher = {Dispatcher::ModoCombinato}},
         {Modello, {36, kW, PotenzaFrigorifera}, {64, kW, PotenzaTermica}, {37, kW, PotenzaAssorbita},
          {231, lh, PortataEvaporatore}, {235, lh, PortataCondensatore}, Sonoro}},
        {5,
         {.condizioni = {Da(c.Tw_in_cn, "txtUtTw1H"), Da(c.Tw_out_cn, "txtUtTw2H"), Da(c.Ur_ev, "Text_RH_S_Ev"),
                         Da(c.Tsa_ev, "txtDSTsaH")},
          .controlloGlicole = true,
          .glicoli = {{&c.Glic_cn, "txtUtGlic"}},
          .dispatcher = {Dispatcher::AriaAcquaACS},
          .prima = Passi::PreparaPompaDiCalore()},
         {Modello, {64, kW, PotenzaTermica}, {37, kW, PotenzaAssorbita}, {235, lh, PortataCondensatore},
          Sonoro}},
        {6,
         {.condizioni = {Da(c.Tw_in_cn, "txtUtTw1H"), Da(c.Tw_out_cn, "txtUtTw2H"), Da(c.Tw_in_ev, "txtDsTw1H"),
                         Da(c.Tw_out_ev, "txtDsTw2H")},
          .controlloGlicole = true,
          .glicoli = {{&c.Glic_cn, "txtUtGlic"}, {&c.Glic_ev, "txtdsGlic"}},
          .dispatcher = {Dispatcher::AcquaAcquaACS},
          .prima = Passi::PreparaPompaDiCalore()},
         {Modello, {64, kW, PotenzaTermica}, {37, kW, PotenzaAssorbita}, {235, lh, PortataCondensatore},
          Sonoro}},
    };
    return r;
}

// The width counts match the column lists of Rami: six for free cooling and water-to-water, seven
// for the combined modes, six for PW cooling or heating, five otherwise. A column added to a
// branch needs a width added here too.
const std::vector<DisposizioneColonne>& Disposizioni() {
    static const std::vector<DisposizioneColonne> d = {
        {{}, {Modo::Freecool}, {240, {1400, 2000, 2230, 2300, 2650, 1870}}},
        {{Tipo::WW}, {}, {240, {1400, 2000, 2230, 2300, 2650, 1870}}},
        {{Tipo::PA},
         {Modo::RaffreddamentoRiscaldamento, Modo::RaffreddamentoACS},
         {340, {1400, 1900, 1800, 2200, 2550, 2500, 1800}}},
        {{Tipo::PW},
         {Modo::RaffreddamentoRiscaldamento, Modo::RaffreddamentoACS},
         {340, {1400, 2000, 1800, 2300, 2600, 2600, 1800}}},
        // The water-to-water rows of a multi-purpose water unit carry both
        // water flows and the sound power: six columns, the last as wide as
        // the water-to-water layout's.
        {{Tipo::PW}, {Modo::Raffreddamento, Modo::Riscaldamento}, {990, {1500, 2000, 2300, 2300, 2600, 1870}}},
        {{Tipo::PW}, {}, {990, {1500, 2000, 2300, 2300, 2600}}},
        {{}, {}, {990, {1500, 2000, 2200, 2500, 1700}}},
    };
    return d;
}

}  // namespace Risultati
