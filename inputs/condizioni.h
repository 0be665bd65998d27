#pragma once
// Input conditions: the limits table of the current family, the check of each
// entered value, the water-temperature pairs, the glycol minimum, the per-mode
// store, the family defaults, the fields shown and the supply frequency.
//
// The windows passed in are the main window frminput or the detail window
// frmDettaglio1, whose condition boxes bear the same names.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/controlli.h"
#include "common/types.h"
#include "common/variant.h"

namespace mic1 {

// The leading number of a text (commas read as points), as a Single.
Single ValNumero(const std::string& Valore);
// Shows the condition fields of the selected machine type, version and mode
// on a window that carries the option groups optTipoMac, optTipoVer, optModo.
void VisualizzaCampi(Ui::Modulo& Modulo);

}  // namespace mic1

namespace Mod_main {

// Rebuilds LimitiTemp from the limit record of a family (the technical record
// "TEC" for an empty code, in technical mode, and for a family without one).
void CreaLimitiTemp(const std::string& IdFamiglia);
// Checks one value against its LimitiTemp row; returns the value, or the
// row's default after a message.
std::string ControlloLimitiCampo(const std::string& NomeCampo, const std::string& Valore);
// Checks the pairs of water temperatures (and the free-cooling pair) shown on a
// window; a wrong pair is reported and reset to the family's defaults.
// Returns false when a pair was refused.
bool ControlloTemperatureAcqua(Ui::Modulo& Modulo, const std::string& IdFamiglia);
// Raises the glycol of a window's boxes (the main window's for the selection
// run, the detail window's for its recompute) to the minimum that the
// decisive temperatures of the calculation conditions require.
void ControlloGlicole(Ui::Modulo& Modulo);
// The same on the glycol percentages of the per-mode store, for mode Modo.
void ControlloGlicoleValori(std::string& Modo);
// The per-mode store: a window's boxes into the record of a mode and back, and
// the defaults of a family (or the general ones) into every record.
void SalvaValoriModo(Ui::Modulo& Modulo, const std::string& Modo);
void RipristinaValoriModo(Ui::Modulo& Modulo, const std::string& Modo);
void CaricaDefaultModi(const std::string& IdFamiglia);
// The frequency at which a model is computed: the requested one, the nearer
// bound of its first compressor (with a message), or -1 for a fixed speed.
double ControlloFrequenza(const std::string& Modello, double Frequenza);
// Writes the frequency range of the current family into LimitiTemp.
void AggiornaLimitiFrequenza();

}  // namespace Mod_main

namespace frminput {

// Writes the family's default conditions into nineteen boxes of the main window.
void ImpostaDefaultCampi(const std::string& inFamiglia);

}  // namespace frminput

namespace Condizioni {

// The twenty box keys of LimitiTemp, in the order of its rows.
inline constexpr int NumCampi = 20;
extern const char* const Campi[NumCampi];

// One row of LimitiTipo, its columns by name (letter case ignored).
class RigaLimiti {
  public:
    const Variant& operator[](const std::string& colonna) const;

  private:
    friend std::optional<RigaLimiti> LimitiFamiglia(const std::string&);
    friend std::optional<RigaLimiti> LimitiTecnici();
    std::map<std::string, Variant> valori_;
};
// The family's limit record (the first of its join with LimitiTipo), if any.
std::optional<RigaLimiti> LimitiFamiglia(const std::string& IdFamiglia);
// The technical record "TEC", if any.
std::optional<RigaLimiti> LimitiTecnici();

// The pairs of condition boxes whose values belong together: the water inlet
// and outlet of each side in cooling and in heating, the free-cooling water
// and air. The window check tests them on the boxes shown; a rating tests the
// pairs its conditions read for a range (equal values give no water flow).
struct CoppiaCaselle {
    const char* prima;     // inlet (or water) box
    const char* seconda;   // outlet (or air) box
    int messaggio;         // the window's message for a wrong pair
    int causa;             // the cause of a rating whose pair has no range (0: not tested there)
    const char* default1;  // the limit record's columns the pair is reset to
    const char* default2;
    bool (*errata)(double primo, double secondo);
    bool acquaCaldaUtente = false;  // the user's hot water: reset to 45 / 50 in mode "ACS"
};
const std::vector<CoppiaCaselle>& CoppieCaselle();
// Causes of a water pair without a range, in cooling and in heating.
inline constexpr int StringaAcquaSenzaSaltoRaffreddamento = 910;
inline constexpr int StringaAcquaSenzaSaltoRiscaldamento = 911;

// The number that a condition box holds, read in the regional format (a text
// that is not such a number is read by its leading number).
double LeggiCasella(const std::string& testo);

// The steps of a condition box that loses the focus: normalise its number,
// check it against its LimitiTemp row; the main window's frequency box also
// sets the working frequency.
void PerditaFuoco(Ui::Controllo& casella, bool impostaFrequenzaLavoro);

// The supply-frequency range of a family's variable-frequency compressors.
struct RangeFrequenza {
    bool Variabile = false;  // some model's first compressor has a variable frequency
    Single Minimo = 0, Massimo = 0;
};
RangeFrequenza RangeFamiglia(const std::string& IdFamiglia);
// Rewrites the txtFreq row of LimitiTemp: limits and default (the maximum).
void ScriviLimitiFrequenza(double Massimo, double Minimo);

// Declares the condition frames and boxes (with their labels) on a window,
// from the given top-left corner of the middle column and of the right column.
struct PosizioneRiquadri {
    int Left = 0, Top = 0, Width = 4920;  // cooling, heating and free-cooling frames
    int LeftDestra = 0, TopGlicole = 0, TopFrequenza = 0, WidthDestra = 2940;
};
void DefinisciRiquadri(Ui::Modulo& f, const PosizioneRiquadri& p);
// Connects the lost-focus handlers of the boxes and the click handlers of
// their labels.
void CollegaGestori(Ui::Modulo& f, bool finestraPrincipale);

}  // namespace Condizioni
