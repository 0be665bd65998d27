#pragma once
// Calculation cases as tables.
//
// Every computation of one model (the selection run, the probe's rate, and
// the recomputations of one model) picks a case by machine type and mode, puts
// the conditions of the case into the calculation state, runs the glycol
// check, calls the dispatcher of the case and does the steps the case asks
// before and after it. Each caller holds its cases as one table of `Caso`
// rows; this interpreter applies a row. Where the conditions come from is a
// `Sorgente`: the condition boxes of a window, or the per-mode store.
//
// Every caller rates a model through `Valuta` (at the end of this file): it
// puts the model, the mode and the working frequency into the selection, so
// that every report made while the model is rated names it, finds and applies
// the case, and answers the one outcome of the rating.
//
// A row, in the order the interpreter applies it:
//   1. `condizioni`: each member gets the number of its slot in the source,
//      or a fixed value (`Fisso`); an entry `SoloConFRC` only when the
//      selection's FlagFRC is not 0;
//   2. with `controlloGlicole`, the source's glycol check;
//   3. `glicoli`: each member gets the glycol slot (its 4-pipe slot for a
//      4-pipe unit, when the row names one), read after the check;
//   4. for each model (`ValutaCaso`): machine record, refrigerant tables,
//      the check of the water pairs the conditions read (a pair without a
//      range fails the model with its cause), the `prima` steps, the
//      dispatcher (the screw one for a screw family when the row names one),
//      the `dopo` steps.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/codici.h"
#include "common/controlli.h"
#include "common/types.h"
#include "solvers/valuta_modello.h"

namespace CasiCalcolo {

// Where the conditions of a row come from.
class Sorgente {
  public:
    virtual ~Sorgente() = default;
    // A temperature or humidity slot.
    virtual double Numero(const std::string& slot) = 0;
    // A glycol percentage slot.
    virtual double Glicole(const std::string& slot) = 0;
    // The glycol check of the source, run between the temperatures and the
    // glycol percentages.
    virtual void ControlloGlicole() = 0;
    // The supply frequency asked for, which each model gets clamped to its
    // compressor's range.
    virtual double Frequenza() = 0;
};

// The condition boxes of a window ("txtUtTw1C"): temperatures and humidities
// as the number they show in the regional format, glycol percentages and the
// frequency (txtFreq) by their leading number (the point as decimal mark),
// and the glycol check of the window's own boxes.
class CaselleFinestra : public Sorgente {
  public:
    explicit CaselleFinestra(Ui::Modulo& finestra) : f_(finestra) {}
    double Numero(const std::string& slot) override;
    double Glicole(const std::string& slot) override;
    void ControlloGlicole() override;
    double Frequenza() override;

  protected:
    Ui::Modulo& f_;
};

// The per-mode store ValoriModo for one mode: a slot is the box of that name
// in the mode's record ("txtUtTw1C"), or in another mode's record when named
// with it ("Freecool.txtTwifc"); a glycol slot is one of the five glycol
// percentages ("GlicoleFreddo"); the check is ControlloGlicoleValori of the
// mode; the frequency is the mode's txtFreq. A slot the record does not hold
// reads 0.
class ValoriDelModo : public Sorgente {
  public:
    explicit ValoriDelModo(std::string modo) : modo_(std::move(modo)) {}
    double Numero(const std::string& slot) override;
    double Glicole(const std::string& slot) override;
    void ControlloGlicole() override;
    double Frequenza() override;

  private:
    std::string modo_;
};

// One condition: a member of the calculation state and its slot, or a fixed
// value.
struct Condizione {
    enum class Quando { Sempre, SoloConFRC };
    Single* membro;
    const char* slot;  // nullptr: the fixed value
    double valore = 0;
    Quando quando = Quando::Sempre;
    // The slot is one of another mode's record of the per-mode store.
    std::optional<Codici::Modo> modo{};
};
inline Condizione Da(Single& membro, const char* slot) {
    return {&membro, slot};
}
inline Condizione Fisso(Single& membro, double valore) {
    return {&membro, nullptr, valore};
}
inline Condizione DaConFRC(Single& membro, const char* slot) {
    return {&membro, slot, 0, Condizione::Quando::SoloConFRC};
}
// The slot of the record of `modo`, only when FlagFRC is not 0.
inline Condizione DaConFRC(Single& membro, Codici::Modo modo, const char* slot) {
    return {&membro, slot, 0, Condizione::Quando::SoloConFRC, modo};
}

// A glycol percentage: the member, its slot and, where a 4-pipe unit reads
// another, that slot.
struct Glicole {
    Single* membro;
    const char* slot;
    const char* slot4Tubi = nullptr;
};

// A step before or after the dispatcher: a copy between members, a fixed
// value, or a procedure. A procedure runs under its own name, which a
// run-time error inside it is reported under.
struct Passo {
    enum class Tipo { Copia, Valore, Procedura };
    Tipo tipo;
    Single* membro = nullptr;
    const Single* da = nullptr;
    double valore = 0;
    void (*procedura)() = nullptr;
    const char* nome = nullptr;
};
inline Passo Copia(Single& membro, const Single& da) {
    return {Passo::Tipo::Copia, &membro, &da};
}
inline Passo Azzera(Single& membro) {
    return {Passo::Tipo::Valore, &membro, nullptr, 0};
}
inline Passo Chiama(const char* nome, void (*procedura)()) {
    return {Passo::Tipo::Procedura, nullptr, nullptr, 0, procedura, nome};
}

// The steps of `primi` followed by those of `poi`.
std::vector<Passo> Insieme(std::vector<Passo> primi, const std::vector<Passo>& poi);

// The registered names of the dispatchers.
namespace Dispatcher {
inline constexpr const char Chiller[] = "Mod_main.CalcolaChiller";
inline constexpr const char ChillerVite[] = "Mod_main.CalcolaChillerVite";
inline constexpr const char PompaDiCalore[] = "Mod_main.CalcolaPompaDiCalore";
inline constexpr const char AcquaAcqua[] = "Mod_main.CalcolaAcquaAcqua";
inline constexpr const char ModoCombinato[] = "Mod_main.CalcolaModoCombinato";
inline constexpr const char AriaAcquaACS[] = "Mod_main.CalcolaAriaAcquaACS";
inline constexpr const char AcquaAcquaACS[] = "Mod_main.CalcolaAcquaAcquaACS";
inline constexpr const char AriaAria[] = "Mod_main.CalcolaAriaAria";
inline constexpr const char AcquaAria[] = "Mod_main.CalcolaAcquaAria";
inline constexpr const char AcquaRefrigerata[] = "Mod_main.CalcolaAcquaRefrigerata";
}  // namespace Dispatcher

// The dispatcher of a row, by its registered name; `vite`, when given, is the
// one of a screw-compressor family (DatiFamiglia.Cp_vite).
struct SceltaDispatcher {
    const char* nome = nullptr;
    const char* vite = nullptr;
    std::string Nome() const;
};

// One row of a table.
struct Caso {
    // What the row matches: machine types and modes (empty: any).
    std::vector<Codici::Tipo> tipi{};
    std::vector<Codici::Modo> modi{};
    std::vector<Condizione> condizioni{};
    bool controlloGlicole = false;
    std::vector<Glicole> glicoli{};
    SceltaDispatcher dispatcher{};
    std::vector<Passo> prima{};
    std::vector<Passo> dopo{};
};
using Tabella = std::vector<Caso>;

// Whether a row matches the machine type and the mode (exact,
// case-sensitive).
bool Corrisponde(const Caso& caso, const std::string& TipoMacchina, const std::string& Modo);
// The first row of the table that matches, nullptr when none does.
const Caso* Trova(const Tabella& tabella, const std::string& TipoMacchina, const std::string& Modo);

// Steps 1 to 3 of a row: the conditions, the glycol check, the glycol
// percentages.
void LeggiCondizioni(const Caso& caso, Sorgente& sorgente);

// Step 4 for one model: Mod_main::ValutaModello with the row's dispatcher and
// steps, after the check of the row's water pairs.
Mod_main::EsitoModello ValutaCaso(const Caso& caso, const std::string& Modello);

// The steps that more than one table takes.
namespace Passi {
// Before the heat-pump and hot-water dispatchers: the evaporator air flow is
// the condenser's and the working evaporator count the record's.
const std::vector<Passo>& PreparaPompaDiCalore();
// Before the chilled-water dispatcher: the coil's water enters at the lower
// of its two temperatures (exchanged through T_scambio when Tw_in_batt is the
// higher), whichever box the user typed it in.
const std::vector<Passo>& AcquaBatteriaDalBasso();
// After the chiller in free-cooling: the free-cooling coils (twice for four
// circuits, on the air flow of each pair), their capacity and water flow
// those of the unit.
const std::vector<Passo>& BatterieFreecooling();
// After the heating and hot-water dispatchers, for the detail grid and the
// report: the user's water is on the condenser side, shown as the unit's
// water flow and drop.
const std::vector<Passo>& AcquaUtenteAlCondensatore();
}  // namespace Passi

// The table of the probe's rate: the dispatcher of a machine type and mode and
// the steps around it that rate something (the preparations, the free-cooling
// coils), with the conditions already in place (no conditions read). Its
// last row takes every pair.
const Tabella& DispatchDelTipoEModo();

// Rating a model of the current selection: the one way every caller rates a
// model.
//
// In order: ModelloCorrente and ModoFunzionamento become the model and the
// mode (the machine reader and the dispatchers read the mode there, and every
// report made until the rating ends names the model); when the main window
// shows its frequency frame, FrequenzaLavoro becomes the source's frequency
// clamped to the model's range; the case is found (the given one, or the
// first row of the table for the machine type and the mode) and its
// conditions read from the source; the model is rated (ValutaCaso). A type
// and mode without a case rate nothing: the record and the refrigerant tables
// are read and the results of the last calculation stay (NessunCaso). Then
// `poi` runs with the outcome, the selection still as the rating set it (the
// result tables are written there, from the state the rating left), and the
// members named in `rimetti` are put back, also when a failure ends it.
//
// A failure while the frequency or the conditions are read (a box the
// source cannot read) goes to the caller; the rating itself reports its
// failures in the error log and answers them in its outcome.
struct Rimetti {
    bool modo = false;       // ModoFunzionamento: the user's mode
    bool modello = false;    // ModelloCorrente
    bool frequenza = false;  // FrequenzaLavoro
};
inline constexpr Rimetti RimettiTutto{true, true, true};

struct Richiesta {
    std::string modello;
    std::string modo;
    // The case: the first row of `casi` for the machine type and the mode, or
    // `caso` when the caller has found it (the selection run, by its layout
    // code).
    const Tabella* casi = nullptr;
    const Caso* caso = nullptr;
    // Where the conditions and the frequency come from; nullptr: both stay as
    // they are (the probe's rate, whose conditions are set member by member).
    Sorgente* sorgente = nullptr;
    // The caller has read the case's conditions once for its whole run (the
    // selection run, whose glycol check runs once, before its first model):
    // only the frequency is read for each model.
    bool condizioniLette = false;
    Rimetti rimetti{};
    std::function<void(Mod_main::EsitoModello)> poi{};
};

Mod_main::EsitoModello Valuta(const Richiesta& richiesta);

}  // namespace CasiCalcolo
