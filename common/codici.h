#pragma once
// The machine types and the operating modes: their names in code, their codes
// (the texts the selection holds, the windows show and the database stores),
// and what the program asks of each, one row a type and one row a mode.
//
// Code names a type or a mode only through `Tipo` and `Modo`: a misspelt one
// does not compile. The state keeps the codes as text
// (`SelezioneCorrente.TipoMacchina`, `.ModoFunzionamento`); a code compares
// with a name directly (`sel.ModoFunzionamento == Modo::ACS`), and
// `FattiDelTipo` / `FattiDelModo` answer the facts of a code held as text (a
// text that is no code has no facts: every flag false, every number 0).
//
// A machine type or a mode added to the program is a row here; the case
// tables of the callers and the data it also takes are listed in
// docs/architecture.md ("How to add a machine type × mode").
#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/ValoriModo.h"

namespace Codici {

// The machine types, in the order of the option buttons that choose them.
enum class Tipo { AW, WW, AA, WA, WR, PA, PW };
// The operating modes, in the order of their option buttons; the index
// numbers the result tables (T_OUTPUT_<index>, `FattiModo::tabella`).
enum class Modo {
    Raffreddamento,
    Riscaldamento,
    Freecool,
    RaffreddamentoRiscaldamento,
    RaffreddamentoACS,
    ACS
};

inline constexpr int NumTipi = 7;
inline constexpr int NumModi = 6;
inline constexpr int NumVersioni = 7;

// What a machine type is: a unit making water (chiller, heat pump,
// multi-purpose) by the medium of its source side, or a close-control air
// conditioner by the way it rejects or takes its heat.
enum class Genere {
    Nessuno,           // a text that is no machine type
    AriaAcqua,         // water made against outdoor air ("AW", "PA")
    AcquaAcqua,        // water made against source water ("WW", "PW")
    AriaAria,          // close control, air-cooled condenser ("AA")
    AcquaAria,         // close control, water-cooled condenser ("WA")
    AcquaRefrigerata,  // close control, chilled-water coil, no compressor ("WR")
};

struct FattiTipo {
    const char* codice = "";
    Genere genere = Genere::Nessuno;
    // Multi-purpose: heats in its own right and runs the combined and
    // hot-water modes.
    bool polivalente = false;
    // Has the free-cooling version, whose coils take the free-cooling boxes
    // in the detail window whatever the mode.
    bool freecooling = false;
    int stringa = 0;              // string of its option's caption
    const char* didascalia = "";  // the option's caption before a language is loaded
    bool visibile = false;        // its option is shown on the main window
    bool abilitato = false;       // its option can be chosen

    // The string that captions the user-side cooling water pair, on the
    // windows and in the documents: a chilled-water unit rates the pair the
    // other way round from a unit making water (its first box holds the water
    // leaving its coil, the second the water entering it).
    constexpr int StringaAcquaUtenza() const { return genere == Genere::AcquaRefrigerata ? 540 : 28; }

    // A close-control air conditioner: rated by its own dispatchers and
    // workbooks, never by the selection run; its detail window offers the
    // data sheet and the configurator instead of the report.
    constexpr bool CloseControl() const {
        return genere == Genere::AriaAria || genere == Genere::AcquaAria ||
               genere == Genere::AcquaRefrigerata;
    }
};

// A glycol box of a mode: the slot of the per-mode store it stands for, and
// the one of a 4-pipe unit; nullptr where the box stands for none.
struct SlotGlicole {
    double TValoriModo::*normale = nullptr;
    double TValoriModo::*quattroTubi = nullptr;
};

// The slots of a mode record, named as the boxes they mirror, in record order.
using SlotModo = std::vector<std::pair<const char*, double*>>;

struct FattiModo {
    const char* codice = "";
    // The result table of the report and of the workbook export that holds
    // the mode's rows, in each print database (T_OUTPUT_<index>).
    const char* tabella = "";
    SlotModo (*slot)() = nullptr;   // the slots the mode stores
    SlotGlicole glicoleUtente{};    // the user-side glycol box txtUtGlic
    SlotGlicole glicoleSorgente{};  // the source-side glycol box txtdsGlic
    // The rated output is heat: the user's water is at the condenser (and the
    // source's, of a water-source unit, at the evaporator).
    bool riscaldamento = false;
    // The heat pump reverses its cycle: the user's exchanger condenses.
    bool cicloInvertito = false;
    // Cooling with heat recovered into a second water circuit, which the
    // source-side boxes hold.
    bool combinato = false;
    // Run by the multi-purpose types only.
    bool polivalente = false;
    // The free-cooling coils rate it; its glycol minimum is decided by the
    // coil's air.
    bool freecooling = false;
    int titoloUtenza = 0;         // string of the user-side frames' title
    int titoloSorgente = 0;       // string of the source-side frames' title
    int pompeUtenza = 0;          // string that ends the caption of a user-side pump
    int pompeSorgente = 0;        // ... of a source-side pump
    int pompeAcs = 0;             // ... of a hot-water pump (0: none)
    int stringa = 0;              // string of its option's caption
    const char* didascalia = "";  // the option's caption before a language is loaded
};

// The slots of the record `Record` of the per-mode store.
template <auto Record>
SlotModo SlotDelRecord() {
    SlotModo v;
    (ValoriModo.*Record).Reflect([&v](const char* nome, auto& membro) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(membro)>, double>)
            v.emplace_back(nome, &membro);
    });
    return v;
}

// clang-format off
// The machine types, row i the type of option i.
inline constexpr FattiTipo FattiTipi[NumTipi] = {
    // code  kind                 multi  free  str  caption                   shown  enabled
    {"AW", Genere::AriaAcqua, false, true, 2, "Acqua Aria", true, true},
    {"WW", Genere::AcquaAcqua, false, false, 1, "Acqua Acqua", true, true},
    {"AA", Genere::AriaAria, false, false, 5, "Aria Aria", false, false},
    {"WA", Genere::AcquaAria, false, false, 4, "Aria Acqua", false, true},
    {"WR", Genere::AcquaRefrigerata, false, false, 3, "Acqua Refrigerata CW", false, true},
    {"PA", Genere::AriaAcqua, true, false, 206, "Polivalente ad Aria", true, true},
    {"PW", Genere::AcquaAcqua, true, false, 207, "Polivalente ad Acqua", true, true},
};

// The modes, row i the mode of option i.
inline constexpr FattiModo FattiModi[NumModi] = {
    {.codice = "Raffreddamento", .tabella = "T_OUTPUT_0",
     .slot = &SlotDelRecord<&TValoriModo::Raffreddamento>,
     .glicoleUtente = {&TValoriModo::GlicoleFreddo, &TValoriModo::GlicoleFreddo4Tubi},
     .glicoleSorgente = {&TValoriModo::GlicoleSorgente, &TValoriModo::GlicoleSorgente},
     .titoloUtenza = 34, .titoloSorgente = 26, .pompeUtenza = 34, .pompeSorgente = 26,
     .stringa = 20, .didascalia = "Raffreddamento"},
    {.codice = "Riscaldamento", .tabella = "T_OUTPUT_1",
     .slot = &SlotDelRecord<&TValoriModo::Riscaldamento>,
     .glicoleUtente = {&TValoriModo::GlicoleFreddo, &TValoriModo::GlicoleCaldo},
     .glicoleSorgente = {&TValoriModo::GlicoleSorgente, &TValoriModo::GlicoleSorgente},
     .riscaldamento = true, .cicloInvertito = true,
     .titoloUtenza = 34, .titoloSorgente = 26, .pompeUtenza = 34, .pompeSorgente = 26,
     .stringa = 23, .didascalia = "Riscaldamento"},
    {.codice = "Freecool", .tabella = "T_OUTPUT_2",
     .slot = &SlotDelRecord<&TValoriModo::Freecool>,
     .glicoleUtente = {&TValoriModo::GlicoleFreddo, &TValoriModo::GlicoleFreddo4Tubi},
     .freecooling = true,
     .titoloUtenza = 34, .titoloSorgente = 26, .pompeUtenza = 34, .pompeSorgente = 26,
     .stringa = 13, .didascalia = "Free cooling"},
    {.codice = "Raffreddamento_Riscaldamento", .tabella = "T_OUTPUT_3",
     .slot = &SlotDelRecord<&TValoriModo::Raffreddamento_Riscaldamento>,
     .glicoleUtente = {&TValoriModo::GlicoleFreddo, &TValoriModo::GlicoleFreddo4Tubi},
     .glicoleSorgente = {&TValoriModo::GlicoleSorgente, &TValoriModo::GlicoleCaldo},
     .combinato = true, .polivalente = true,
     .titoloUtenza = 213, .titoloSorgente = 214, .pompeUtenza = 213, .pompeSorgente = 214,
     .stringa = 210, .didascalia = "Raffreddamento + Riscaldamento"},
    {.codice = "Raffreddamento_ACS", .tabella = "T_OUTPUT_4",
     .slot = &SlotDelRecord<&TValoriModo::Raffreddamento_ACS>,
     .glicoleUtente = {&TValoriModo::GlicoleFreddo, &TValoriModo::GlicoleFreddo4Tubi},
     .glicoleSorgente = {&TValoriModo::GlicoleACS, &TValoriModo::GlicoleACS},
     .combinato = true, .polivalente = true,
     .titoloUtenza = 34, .titoloSorgente = 215, .pompeUtenza = 34, .pompeSorgente = 26, .pompeAcs = 215,
     .stringa = 211, .didascalia = "Raffreddamento + ACS"},
    {.codice = "ACS", .tabella = "T_OUTPUT_5",
     .slot = &SlotDelRecord<&TValoriModo::ACS>,
     .glicoleUtente = {&TValoriModo::GlicoleACS, &TValoriModo::GlicoleACS},
     .glicoleSorgente = {&TValoriModo::GlicoleSorgente, &TValoriModo::GlicoleSorgente},
     .riscaldamento = true, .polivalente = true,
     .titoloUtenza = 215, .titoloSorgente = 26, .pompeUtenza = 34, .pompeSorgente = 26, .pompeAcs = 215,
     .stringa = 212, .didascalia = "Solo ACS"},
};
// clang-format on

constexpr const FattiTipo& Fatti(Tipo t) {
    return FattiTipi[static_cast<int>(t)];
}
constexpr const FattiModo& Fatti(Modo m) {
    return FattiModi[static_cast<int>(m)];
}
constexpr const char* Codice(Tipo t) {
    return Fatti(t).codice;
}
constexpr const char* Codice(Modo m) {
    return Fatti(m).codice;
}
constexpr int Indice(Tipo t) {
    return static_cast<int>(t);
}
constexpr int Indice(Modo m) {
    return static_cast<int>(m);
}

// The codes in option order.
inline constexpr std::array<const char*, NumTipi> TipiMacchina = [] {
    std::array<const char*, NumTipi> a{};
    for (int i = 0; i < NumTipi; ++i) a[i] = FattiTipi[i].codice;
    return a;
}();
inline constexpr std::array<const char*, NumModi> Modi = [] {
    std::array<const char*, NumModi> a{};
    for (int i = 0; i < NumModi; ++i) a[i] = FattiModi[i].codice;
    return a;
}();

// The type or mode of a code (exact comparison); nothing for any other text.
std::optional<Tipo> TipoDi(const std::string& codice);
std::optional<Modo> ModoDi(const std::string& codice);
// The index of a mode's code (exact comparison), -1 for any other text.
int IndiceModo(const std::string& codice);

// The facts of a code held as text; a text that is no code has none.
const FattiTipo& FattiDelTipo(const std::string& codice);
const FattiModo& FattiDelModo(const std::string& codice);

// A code held as text against a name.
inline bool operator==(const std::string& codice, Tipo t) {
    return codice == Codice(t);
}
inline bool operator==(const std::string& codice, Modo m) {
    return codice == Codice(m);
}
// Whether the code is one of the names.
bool Tra(const std::string& codice, std::initializer_list<Tipo> tipi);
bool Tra(const std::string& codice, std::initializer_list<Modo> modi);

}  // namespace Codici
