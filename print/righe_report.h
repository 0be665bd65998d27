#pragma once
// The rows of a report result table, as data: for each row in the order the
// writer tests them, its group, the condition under which it is written, its
// caption, unit and value rule. A few entries are steps instead of rows: a
// change to the calculation state that the rows after them show (the
// free-cooling coil drop, the soft-start current).
#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/DatiMacchina.h"
#include "common/PrevalenzePompe.h"
#include "common/codici.h"
#include "common/types.h"

namespace Report {

// What the rows of one table share: the mode and the selection, and the side
// names chosen once per table.
struct Contesto {
    std::string Modo, Tipo, Famiglia;
    int LatoUtente = 0, LatoSorgente = 0;  // string numbers of the input rows' sides
    // Side names of the pump rows ("" where none): converted for printing in
    // the report, as stored in the workbook.
    std::string PompeUtente, PompeSorgente, PompeACS;
    // The field-visibility columns that hold true for the machine type,
    // version and mode (the workbook's input rows).
    std::set<std::string> Visibili;
};
Contesto ContestoDi(const std::string& Modo);

struct Riga {
    int numero = 0;  // reference number of the row, not stored
    int gruppo = 0;
    std::function<bool(const Contesto&)> quando;  // empty: always
    // A step: runs (when its condition holds) and writes no record.
    std::function<void(const Contesto&)> passo;
    std::function<std::string(const Contesto&)> descrizione;
    std::optional<std::string> unita;  // nullopt stores Null
    // The value text; nullopt stores Null.
    std::function<std::optional<std::string>(const Contesto&)> valore;
};

// Rows 1 to 109 and the steps among them, in the writer's order.
const std::vector<Riga>& Righe();

// One written row: its group, its position in the group (from 1, without
// gaps), caption, unit and value.
struct RigaScritta {
    int gruppo = 0, indice = 0;
    std::string descrizione;
    std::optional<std::string> unita, valore;
};
// The interpreter of a row table: runs the steps and evaluates the rows whose
// condition holds, in order, numbering the written rows of each group. A value
// a row cannot compute (a run-time error) is written as an empty text.
std::vector<RigaScritta> Valuta(const std::vector<Riga>& righe, const Contesto& c);

// A caption from the string table, converted for printing.
std::string Didascalia(int stringa);

// What the row tables of the report and of the workbook share.
namespace Regole {

using Quando = std::function<bool(const Contesto&)>;
using Modi = std::initializer_list<Codici::Modo>;
// The modes and the kinds of unit by the short names of the row tables.
inline constexpr Codici::Modo R = Codici::Modo::Raffreddamento;
inline constexpr Codici::Modo Ri = Codici::Modo::Riscaldamento;
inline constexpr Codici::Modo F = Codici::Modo::Freecool;
inline constexpr Codici::Modo RR = Codici::Modo::RaffreddamentoRiscaldamento;
inline constexpr Codici::Modo RA = Codici::Modo::RaffreddamentoACS;
inline constexpr Codici::Modo A = Codici::Modo::ACS;
inline constexpr Codici::Genere AriaAcqua = Codici::Genere::AriaAcqua;
inline constexpr Codici::Genere AcquaAcqua = Codici::Genere::AcquaAcqua;
using Testi = std::initializer_list<const char*>;

bool Tra(const std::string& s, Testi lista);
// Conditions: the mode is one of `modi`; and the machine type of the kind
// `genere`.
Quando Modo(Modi modi);
Quando ModoEGenere(Modi modi, Codici::Genere genere);
Quando E(Quando a, Quando b);
// The kind of the context's machine type.
Codici::Genere GenereDi(const Contesto& c);
// The string of the user-side cooling water pair of the context's machine
// type, as the windows caption its boxes (Codici::FattiTipo::StringaAcquaUtenza).
int AcquaUtenza(const Contesto& c);

// The text of a window's box; the selected item of a list (its text when
// none is selected).
std::string Campo(const char* finestra, const char* casella);
std::string Scelta(const char* finestra, const char* lista);

// The drop of the free-cooling coil in kPa, from its stored form by fin type.
double PerditaBatteriaFC();
// The unit's power input: fans and compressors, W.
double PotenzaUnita();
// An evaporating or condensing temperature of the cycle, "##.##"; empty for
// a unit without compressors, which has no cycle.
std::string TemperaturaCiclo(double t);

// The available head of a pump on the water circuit of one exchanger, kept
// in the pump's slot, kPa.
enum class Circuito { Evaporatore, Condensatore };
double Prevalenza(String TDatiMacchina::*pompa, Single TPrevalenzePompe::*slot, bool doppia, Circuito circ);

// The sound pressure of a sound power at the distance and directivity of the
// detail window; nullopt when either is not a number above 0.
std::optional<int> PressioneSonora(int potenza);

// The families that keep the catalogue's soft-start current.
bool EccezioneAvviamento(const std::string& famiglia);
// The soft-start current, 0.65 LRA, for a family with soft start.
void AvviamentoMorbido();

}  // namespace Regole

}  // namespace Report
