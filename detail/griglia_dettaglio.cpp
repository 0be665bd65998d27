// The detail grid: one quantity a row (caption, unit, value), from the
// calculation state the recompute left. The rows are tables read in order:
// each row names when it shows, its caption, its unit and how its value is
// made.
#include <cmath>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "common/AccessoTecnico.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiBatteria.h"
#include "common/DatiCompressoreComuni.h"
#include "common/DatiFamiglia.h"
#include "common/DatiMacchina.h"
#include "common/PrevalenzePompe.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoCiclo.h"
#include "common/codici.h"
#include "common/number_format.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "components/pompe.h"
#include "components/sonoro_corrente.h"
#include "data/Mod_Math.h"
#include "data/machine_records.h"
#include "detail/dettaglio.h"

namespace Dettaglio {

namespace {

using FormatoNumeri::Maschera;

using Codici::Genere;
using Codici::Modo;

// Compares with == in list order and stops at the first match; an empty list gives false.
template <class Elenco>
bool Uno(const std::string& v, const Elenco& valori) {
    for (const auto& x : valori)
        if (v == x) return true;
    return false;
}
bool InModo(std::initializer_list<Modo> modi) {
    return Uno(SelezioneCorrente.ModoFunzionamento, modi);
}
// Looked up again on each call, so the table rows follow the current machine type.
const Codici::FattiTipo& Tipo() {
    return Codici::FattiDelTipo(SelezioneCorrente.TipoMacchina);
}
// Exact, whole-string comparison with the current family.
bool Famiglia(std::initializer_list<const char*> famiglie) {
    return Uno(SelezioneCorrente.IdFamiglia, famiglie);
}

// How a value cell is made.
enum class Regola {
    kW,        // W shown as kW by FormattaValore
    Portata,   // l/s as whole l/h
    Intero,    // rounded to a whole number, "###0"
    Soglia5,   // "<5" below 5, else "###0"
    Ampere,    // rounded to 2 decimals, "##0.00"
    Rapporto,  // an efficiency: rounded to 2 decimals, "##0.00"
    Testo,     // the general text of the number
};

// Example for Portata: 0.5 l/s × 3600 gives 1800, shown as "1800". Soglia5 shows "<5" for any
// value under 5, such as 3.2, and applies the mask to other values without rounding them first.
std::string Cella(Regola r, double x) {
    switch (r) {
        case Regola::kW:
            return Mod_Math::FormattaValore(Variant(double(Single(x / 1000))));
        case Regola::Portata:
            return Maschera(FormatoNumeri::ArrotondaDecimali(Single(x * 3600), 0), "###0");
        case Regola::Intero:
            return Maschera(FormatoNumeri::ArrotondaDecimali(x, 0), "###0");
        case Regola::Soglia5:
            return x < 5 ? "<5" : Maschera(x, "###0");
        case Regola::Ampere:
        case Regola::Rapporto:
            return Maschera(FormatoNumeri::ArrotondaDecimali(x, 2), "##0.00");
        case Regola::Testo:
            return FormatoNumeri::TestoSingle(x);
    }
    return {};
}

// A value that may not be computable: nothing shows an empty cell.
using Numero = std::function<std::optional<double>()>;
// Captures a reference, not a value, so the member is read when the row is filled; this lets
// static tables show each recompute's results and any change CaricaGrdDett makes before a row.
template <class T>
Numero Di(const T& membro) {
    return [&membro]() -> std::optional<double> { return double(membro); };
}

// A row whose quando gives false adds nothing. The caption is a function so that it is read in the
// current language at fill time.
struct Riga {
    std::function<bool()> quando;
    std::function<std::string()> didascalia;
    const char* unita;
    Regola regola;
    Numero valore;
};

// Defers the string-table lookup until the row is filled.
std::function<std::string()> S(int n) {
    return [n] { return Stringa(n); };
}
std::function<bool()> Sempre() {
    return [] { return true; };
}

// The absorbed current of the compressors: nothing for a unit without
// compressors or when the supply text or the power factor gives no value.
std::optional<double> Corrente() {
    auto i = Mod_main::CorrenteCompressori();
    if (!i) return std::nullopt;
    return double(*i);
}

// The total input power, divisor of the efficiencies.
double PotenzaTotale() {
    // The watts of the fans plus the compressor input.
    return double(DatiMacchina.Potenza_ventilatori) + double(RisultatiUnita.Pot_ass_input);
}
// Example: a capacity of 50000 W over a total of 20000 W gives 2.5. A total of zero gives an empty
// cell and no division.
Numero Efficienza(std::function<double()> resa) {
    return [resa]() -> std::optional<double> {
        double p = PotenzaTotale();
        if (p == 0) return std::nullopt;
        return double(Single(resa() / p));
    };
}

// References to the shared calculation state, used by the tables below.
const auto& R = RisultatiUnita;
const auto& I = RisultatiIdraulici;
const auto& M = DatiMacchina;

// Capacities (every type): the rows of the mode, then the heat to reject of
// the remote-condenser families.
const Riga Capacita[] = {
    {[] { return InModo({Modo::Riscaldamento}); }, S(64), "kW", Regola::kW, Di(R.Pot_term)},
    {[] { return InModo({Modo::Raffreddamento}); }, S(36), "kW", Regola::kW, Di(R.Pot_frig)},
    {[] { return InModo({Modo::Freecool}); }, S(40), "kW", Regola::kW, Di(R.Pot_batt_acqua)},
    {[] { return InModo({Modo::RaffreddamentoRiscaldamento}); }, S(64), "kW", Regola::kW, Di(R.Pot_term)},
    {[] { return InModo({Modo::RaffreddamentoRiscaldamento}); }, S(36), "kW", Regola::kW, Di(R.Pot_frig)},
    {[] { return InModo({Modo::RaffreddamentoACS}); }, S(64), "kW", Regola::kW, Di(R.Pot_term)},
    {[] { return InModo({Modo::RaffreddamentoACS}); }, S(36), "kW", Regola::kW, Di(R.Pot_frig)},
    {[] { return InModo({Modo::ACS}); }, S(64), "kW", Regola::kW, Di(R.Pot_term)},
    {[] {
         // Shown in every mode for these two families.
         return Famiglia({"QXDCL", "QXDCS"});
     },
     S(104), "kW", Regola::kW, Di(R.Pot_term)},
};

// The free-cooling coil drop (kPa) from its stored scaled value.
double CadutaBatteriaFreecooling() {
    double scala = double(BatteriaFreecooling.TipoAletta) == 1.0 ? 1000000.0 : 0.1 * 1000;
    return double(I.DP_acqua_FC) * scala;
}

// Water flows and drops of the air-source units making water.
bool AriaAcqua() {
    return Tipo().genere == Genere::AriaAcqua;
}
// The fifth entry, index 4, is the free-cooling flow row that CaricaGrdDett finds by address, so
// moving rows in this table changes where the coil drop is added.
const Riga AcquaAriaAcqua[] = {
    {[] { return InModo({Modo::Raffreddamento}); }, S(231), "l/h", Regola::Portata, Di(I.Portata_acqua_ev)},
    {[] { return InModo({Modo::Raffreddamento}); }, S(236), "kPa", Regola::Soglia5, Di(I.DP_acqua_ev)},
    {[] { return InModo({Modo::Riscaldamento}); }, S(231), "l/h", Regola::Portata, Di(I.Portata_acqua_cn)},
    {[] { return InModo({Modo::Riscaldamento}); }, S(236), "kPa", Regola::Soglia5, Di(I.DP_acqua_cn)},
    {[] { return InModo({Modo::Freecool}); }, S(231), "l/h", Regola::Portata, Di(I.Portata_acqua_ev)},
    {[] { return InModo({Modo::Freecool}); }, S(242), "kPa", Regola::Intero, Di(I.DP_acqua_ev)},
    {[] { return InModo({Modo::RaffreddamentoRiscaldamento}); }, S(234), "l/h", Regola::Portata,
     Di(I.Portata_acqua_ev)},
    {[] { return InModo({Modo::RaffreddamentoRiscaldamento}); }, S(233), "l/h", Regola::Portata,
     Di(I.Portata_acqua_cn)},
    {[] { return InModo({Modo::RaffreddamentoACS}); }, S(231), "l/h", Regola::Portata,
     Di(I.Portata_acqua_ev)},
    {[] { return InModo({Modo::RaffreddamentoACS}); }, S(235), "l/h", Regola::Portata,
     Di(I.Portata_acqua_cn)},
    {[] { return InModo({Modo::RaffreddamentoACS}); }, S(236), "kPa", Regola::Soglia5, Di(I.DP_acqua_ev)},
    {[] { return InModo({Modo::RaffreddamentoACS}); }, S(240), "kPa", Regola::Soglia5, Di(I.DP_acqua_cn)},
    {[] { return InModo({Modo::ACS}); }, S(235), "l/h", Regola::Portata, Di(I.Portata_acqua_cn)},
    {[] { return InModo({Modo::ACS}); }, S(240), "kPa", Regola::Soglia5, Di(I.DP_acqua_cn)},
};

// Water flows and drops of the water-source units: whole drops.
bool AcquaAcqua() {
    return Tipo().genere == Genere::AcquaAcqua;
}
const Riga AcquaAcquaAcqua[] = {
    {[] { return InModo({Modo::Raffreddamento}); }, S(231), "l/h", Regola::Portata, Di(I.Portata_acqua_ev)},
    {[] { return InModo({Modo::Raffreddamento}); }, S(236), "kPa", Regola::Intero, Di(I.DP_acqua_ev)},
    {[] { return InModo({Modo::Raffreddamento}); }, S(232), "l/h", Regola::Portata, Di(I.Portata_acqua_cn)},
    {[] { return InModo({Modo::Raffreddamento}); }, S(237), "kPa", Regola::Intero, Di(I.DP_acqua_cn)},
    {[] { return InModo({Modo::Riscaldamento}); }, S(231), "l/h", Regola::Portata, Di(I.Portata_acqua_cn)},
    {[] { return InModo({Modo::Riscaldamento}); }, S(236), "kPa", Regola::Intero, Di(I.DP_acqua_cn)},
    {[] { return InModo({Modo::Riscaldamento}); }, S(232), "l/h", Regola::Portata, Di(I.Portata_acqua_ev)},
    {[] { return InModo({Modo::Riscaldamento}); }, S(237), "kPa", Regola::Intero, Di(I.DP_acqua_ev)},
    {[] { return InModo({Modo::RaffreddamentoRiscaldamento}); }, S(234), "l/h", Regola::Portata,
     Di(I.Portata_acqua_ev)},
    {[] { return InModo({Modo::RaffreddamentoRiscaldamento}); }, S(239), "kPa", Regola::Intero,
     Di(I.DP_acqua_ev)},
    {[] { return InModo({Modo::RaffreddamentoRiscaldamento}); }, S(233), "l/h", Regola::Portata,
     Di(I.Portata_acqua_cn)},
    {[] { return InModo({Modo::RaffreddamentoRiscaldamento}); }, S(238), "kPa", Regola::Intero,
     Di(I.DP_acqua_cn)},
    {[] { return InModo({Modo::RaffreddamentoACS}); }, S(231), "l/h", Regola::Portata,
     Di(I.Portata_acqua_ev)},
    {[] { return InModo({Modo::RaffreddamentoACS}); }, S(236), "kPa", Regola::Intero, Di(I.DP_acqua_ev)},
    {[] { return InModo({Modo::RaffreddamentoACS}); }, S(235), "l/h", Regola::Portata,
     Di(I.Portata_acqua_cn)},
    {[] { return InModo({Modo::RaffreddamentoACS}); }, S(240), "kPa", Regola::Intero, Di(I.DP_acqua_cn)},
    {[] { return InModo({Modo::ACS}); }, S(235), "l/h", Regola::Portata, Di(I.Portata_acqua_cn)},
    {[] { return InModo({Modo::ACS}); }, S(240), "kPa", Regola::Intero, Di(I.DP_acqua_cn)},
    {[] { return InModo({Modo::ACS}); }, S(232), "l/h", Regola::Portata, Di(I.Portata_acqua_ev)},
    {[] { return InModo({Modo::ACS}); }, S(237), "kPa", Regola::Intero, Di(I.DP_acqua_ev)},
};

// Powers, currents and efficiencies; the powers and currents are left out in
// "Freecool".
bool SoloCompressori() {
    // True only for units that are not water-to-water and for modes that are not combined; it
    // gates the compressor power and compressor current rows.
    return Tipo().genere != Genere::AcquaAcqua &&
           !Codici::FattiDelModo(SelezioneCorrente.ModoFunzionamento).combinato;
}
const Riga Potenze[] = {
    {SoloCompressori, S(38), "kW", Regola::kW, Di(R.Pot_ass_input)},
    {SoloCompressori, S(53), "A", Regola::Ampere, Corrente},
    {Sempre(), S(37), "kW", Regola::kW, [] { return std::optional<double>(PotenzaTotale()); }},
    {Sempre(), S(97), "A", Regola::Ampere,
     []() -> std::optional<double> {
         auto i = Corrente();
         if (!i) return std::nullopt;
         // No compressor current leaves the total empty instead of showing the fan current alone.
         return *i + double(M.Corrente_ventilatori);
     }},
};
// The combined modes divide the sum of cooling and heating capacity by the total input.
const Riga Efficienze[] = {
    {[] { return InModo({Modo::Raffreddamento}); }, S(247), "", Regola::Rapporto,
     Efficienza([] { return double(R.Pot_frig); })},
    {[] {
         return InModo({Modo::ACS, Modo::Riscaldamento});
     },
     S(254), "", Regola::Rapporto, Efficienza([] { return double(R.Pot_term); })},
    {[] {
         return InModo({Modo::RaffreddamentoACS, Modo::RaffreddamentoRiscaldamento});
     },
     S(228), "", Regola::Rapporto, Efficienza([] { return double(R.Pot_frig) + double(R.Pot_term); })},
};

// The pumps: one place per pump field, in blocks by mode; the place computes
// the available head on its circuit and keeps it in its slot.
enum class Circuito { Evaporatore, Condensatore };
enum class Lato { Utenza, Sorgente, Acs };
// id selects the pump code field in DatiMacchina, doppia selects the double-pump routine, slot is
// where the computed head is kept, and stringa is the caption's string number.
struct Pompa {
    std::string TDatiMacchina::*id;
    bool doppia;
    Circuito circuito;
    Single TPrevalenzePompe::*slot;
    int stringa;
    Lato lato;
};
struct BloccoPompe {
    std::vector<Modo> modi;
    std::vector<Pompa> pompe;
};

using DM = TDatiMacchina;
using PP = TPrevalenzePompe;

// A mode can match several blocks, whose pumps are then listed in block order. For example,
// Raffreddamento matches the first and fifth blocks, user pumps then source pumps, and
// RaffreddamentoACS matches the first and fourth.
const BloccoPompe BlocchiPompe[] = {
    {{Modo::Raffreddamento, Modo::RaffreddamentoRiscaldamento, Modo::RaffreddamentoACS},
     {{&DM::Pompa_Bp_OR, false, Circuito::Evaporatore, &PP::Prev_Bp_OR, 90, Lato::Utenza},
      {&DM::Pompa_Hp_OR, false, Circuito::Evaporatore, &PP::Prev_Hp_OR, 91, Lato::Utenza},
      {&DM::Pompa_Bp_AND, true, Circuito::Evaporatore, &PP::Prev_Bp_AND, 164, Lato::Utenza},
      {&DM::Pompa_Hp_AND, true, Circuito::Evaporatore, &PP::Prev_Hp_AND, 165, Lato::Utenza}}},
    {{Modo::Riscaldamento},
     {{&DM::Pompa_Bp_OR, false, Circuito::Condensatore, &PP::Prev_Bp_OR, 90, Lato::Utenza},
      {&DM::Pompa_Hp_OR, false, Circuito::Condensatore, &PP::Prev_Hp_OR, 91, Lato::Utenza},
      {&DM::Pompa_Bp_AND, true, Circuito::Condensatore, &PP::Prev_Bp_AND, 164, Lato::Utenza},
      {&DM::Pompa_Hp_AND, true, Circuito::Condensatore, &PP::Prev_Hp_AND, 165, Lato::Utenza}}},
    {{Modo::Freecool},
     {{&DM::Pompa_Bp_OR, false, Circuito::Evaporatore, &PP::Prev_Bp_OR, 90, Lato::Utenza},
      {&DM::Pompa_Hp_OR, false, Circuito::Evaporatore, &PP::Prev_Hp_OR, 91, Lato::Utenza},
      {&DM::Pompa_Bp_AND, true, Circuito::Evaporatore, &PP::Prev_Bp_AND, 164, Lato::Utenza},
      {&DM::Pompa_Hp_AND, true, Circuito::Evaporatore, &PP::Prev_Hp_AND, 165, Lato::Utenza}}},
    {{Modo::ACS, Modo::RaffreddamentoACS},
     {{&DM::Pompa_Bp_OR_Recupero, false, Circuito::Condensatore, &PP::Prev_Bp_OR_Recupero, 90, Lato::Acs},
      {&DM::Pompa_Bp_ACS_AND, true, Circuito::Condensatore, &PP::Prev_Bp_ACS_AND, 164, Lato::Acs}}},
    {{Modo::Raffreddamento, Modo::RaffreddamentoRiscaldamento},
     {{&DM::Pompa_Bp_OR_Sorgente, false, Circuito::Condensatore, &PP::Prev_Bp_OR_Sorgente, 90,
       Lato::Sorgente},
      {&DM::Pompa_Hp_OR_Sorgente, false, Circuito::Condensatore, &PP::Prev_Hp_OR_Sorgente, 91,
       Lato::Sorgente}}},
    {{Modo::ACS, Modo::Riscaldamento},
     {{&DM::Pompa_Bp_OR_Sorgente, false, Circuito::Evaporatore, &PP::Prev_Bp_OR_Sorgente, 90, Lato::Sorgente},
      {&DM::Pompa_Hp_OR_Sorgente, false, Circuito::Evaporatore, &PP::Prev_Hp_OR_Sorgente, 91,
       Lato::Sorgente}}},
};

// The side names that end the pump captions, by mode.
std::string NomeLato(Lato l) {
    const auto& m = Codici::FattiDelModo(SelezioneCorrente.ModoFunzionamento);
    switch (l) {
        case Lato::Utenza:
            return Stringa(m.pompeUtenza);
        case Lato::Sorgente:
            return Stringa(m.pompeSorgente);
        case Lato::Acs:
            // A mode whose pompeAcs is 0 gives no side name.
            return m.pompeAcs ? Stringa(m.pompeAcs) : std::string();
    }
    return {};
}

// The soft-start rule: the families it leaves alone.
bool EsclusaAvviamentoDolce() {
    const std::string& f = SelezioneCorrente.IdFamiglia;
    // substr returns the whole text for a family shorter than four characters; "QYACX" and "QYAH"
    // are both excluded.
    const std::string quattro = f.substr(0, 4);
    return quattro == "QYAC" || quattro == "QYAF" || quattro == "QYAH" ||
           Famiglia({"OBRU-DC", "WOJ", "KQV", "DYQ"});
}

const char* const FamiglieStatica[] = {"QXBCL", "QXBCS", "QXBHS", "QXBHL", "QXBFS", "QXBFL"};
bool FamigliaStatica() {
    for (const char* f : FamiglieStatica)
        if (SelezioneCorrente.IdFamiglia == f) return true;
    return false;
}

// Length x depth x height, each in the general text form.
std::string Misure() {
    return FormatoNumeri::TestoSingle(M.Lunghezza) + " x " + FormatoNumeri::TestoSingle(M.Profondita) +
           " x " + FormatoNumeri::TestoSingle(M.Altezza);
}

class Filler {
  public:
    explicit Filler(Ui::Controllo& g) : g_(g) {}
    void Aggiungi(const std::string& didascalia, const std::string& unita, const std::string& valore) {
        g_.AddItem(didascalia + "\t" + unita + "\t" + valore);
    }
    void Aggiungi(const Riga& r) {
        // A row that is not due adds nothing, while a due row without a value keeps its caption
        // and unit and has an empty value cell.
        if (!r.quando()) return;
        auto v = r.valore();
        Aggiungi(r.didascalia(), r.unita, v ? Cella(r.regola, *v) : std::string());
    }
    template <size_t N>
    void Aggiungi(const Riga (&righe)[N]) {
        for (const auto& r : righe) Aggiungi(r);
    }

  private:
    Ui::Controllo& g_;
};

Ui::Controllo& Griglia() {
    return Ui::Forms("frmDettaglio1")("grdDett");
}

}  // namespace

// The first row of every fill: the model, as the fixed header.
void IniziaGriglia(Ui::Controllo& g) {
    // Fixed rows are cleared before the rows, so emptying the grid starts from no fixed rows.
    g.SetFixedRows(0);
    g.SetRows(0);
    g.AddItem(Stringa(15) + "\t\t" + DatiMacchina.CodiceModello);
    g.SetColAlignment(2, 4);
}

// Adds row heights until the sum passes the design height, plus 100. With rows of 300 and progetto
// 1000, the loop stops at 1200 after four rows and returns 1300; a shorter grid gets its full sum.
int AltezzaAdattata(const Ui::Controllo& g, int progetto) {
    int somma = 0;
    for (int r = 0; r < g.Rows(); ++r) {
        somma += g.RowHeight(r);
        if (somma > progetto) break;
    }
    return somma + 100;
}

// A box's text as a 16-bit whole number (a half to the even neighbour); nothing
// below 1 or beyond the range.
std::optional<int> InteroPositivo(double v) {
    // A NaN fails the first test. Example: 2.5 becomes 2, and 0.5 passes the test but becomes 0,
    // so n < 1 rejects it.
    if (!(v >= 0.5) || v >= 32767.5) return std::nullopt;
    const int n = FormatoNumeri::Intero16(v);
    if (n < 1) return std::nullopt;
    return n;
}

std::optional<int> Distanza() {
    double v = 0;
    const std::string& t = Ui::Forms("frmDettaglio1")("txtDistanza").Text();
    // The regional form is tried first and Val is the fallback.
    if (!FormatoNumeri::LeggiRegionale(t, v)) v = FormatoNumeri::Val(t);
    return InteroPositivo(v);
}

std::optional<int> Direttivita() {
    return InteroPositivo(FormatoNumeri::Val(Ui::Forms("frmDettaglio1")("cboDirezione").Text()));
}

std::optional<int> PressioneSonora(int potenza) {
    auto d = Distanza();
    auto q = Direttivita();
    // Either value missing or out of range leaves the pressure empty.
    if (!d || !q) return std::nullopt;
    return Mod_main::CalcolaPressioneSonora(potenza, *d, *q);
}

}  // namespace Dettaglio

namespace Mod_main {

using namespace Dettaglio;

// The grid is filled in this order: capacities, water side, powers, efficiencies, ESEER, pumps,
// electrical, sound, unit data, then the technical rows.
void CaricaGrdDett() {
    auto& g = Griglia();
    Filler fill(g);
    IniziaGriglia(g);
    auto& idr = RisultatiIdraulici;
    auto& m = DatiMacchina;

    fill.Aggiungi(Capacita);
    if (AriaAcqua()) {
        for (const auto& r : AcquaAriaAcqua) {
            // The free-cooling coil drop joins the evaporator drop before the
            // free-cooling flow row.
            if (&r == &AcquaAriaAcqua[4] && InModo({Modo::Freecool}))
                idr.DP_acqua_ev = double(idr.DP_acqua_ev) + CadutaBatteriaFreecooling();
            fill.Aggiungi(r);
        }
    }
    if (AcquaAcqua()) fill.Aggiungi(AcquaAcquaAcqua);
    if (!InModo({Modo::Freecool})) fill.Aggiungi(Potenze);
    fill.Aggiungi(Efficienze);
    // The stored ESEER shows only in cooling and only when it is not 0.
    if (InModo({Modo::Raffreddamento}) && double(m.ESEER) != 0)
        fill.Aggiungi(Stringa(126), " ", Maschera(FormatoNumeri::ArrotondaDecimali(m.ESEER, 2), "##.00"));

    // Pumps.
    if (InModo({Modo::Freecool})) idr.DP_reale_ev = double(idr.DP_reale_ev) + CadutaBatteriaFreecooling();
    for (const auto& b : BlocchiPompe) {
        if (!Uno(SelezioneCorrente.ModoFunzionamento, b.modi)) continue;
        for (const auto& p : b.pompe) {
            const std::string& id = m.*p.id;
            // "n" marks an empty pump field, which gets no row and no computation.
            if (id == "n") continue;
            const auto& c = CondizioniCalcolo;
            // The circuit picks the flow, drop, water temperatures and glycol of either the
            // evaporator or the condenser.
            const bool ev = p.circuito == Circuito::Evaporatore;
            Single portata = ev ? idr.Portata_reale_ev : idr.Portata_reale_cn;
            Single caduta = ev ? idr.DP_reale_ev : idr.DP_reale_cn;
            Single tin = ev ? c.Tw_in_ev : c.Tw_in_cn;
            Single tout = ev ? c.Tw_out_ev : c.Tw_out_cn;
            Single glic = ev ? c.Glic_ev : c.Glic_cn;
            if (p.doppia)
                PrevalenzaUtilePompaDoppia(id, portata, caduta, tin, tout, glic);
            else
                PrevalenzaUtilePompa(id, portata, caduta, tin, tout, glic);
            // The routine leaves its result in Prevalenza, which is copied to the pump's own slot
            // before the next pump overwrites it.
            PrevalenzePompe.*p.slot = PrevalenzePompe.Prevalenza;
            fill.Aggiungi(Stringa(p.stringa) + " " + NomeLato(p.lato), "kPa",
                          Cella(Regola::Intero, PrevalenzePompe.*p.slot));
        }
    }

    // Electrical data.
    fill.Aggiungi(Stringa(55), "A", Cella(Regola::Intero, m.FLA));
    fill.Aggiungi(Stringa(56), "A", Cella(Regola::Intero, m.LRA));
    if (!EsclusaAvviamentoDolce()) {
        // Example: an LRA of 100 gives an LRAs of 65. Without compressors, or with LRAss at 0, the
        // stored LRAs stays and shows only if it is not 0.
        if (double(m.N_compressori) != 0 && DatiFamiglia.LRAss != 0) m.LRAs = double(m.LRA) * 0.65;
        if (double(m.LRAs) != 0) fill.Aggiungi(Stringa(57), "A", Cella(Regola::Intero, m.LRAs));
    }

    // Sound.
    const std::string distanza = Ui::Forms("frmDettaglio1")("txtDistanza").Text();
    // An invalid distance or directivity leaves the pressure cell empty.
    auto pressione = [](int lw) {
        auto p = PressioneSonora(lw);
        return p ? Maschera(*p, "##0") : std::string();
    };
    if (m.Potenza_sonora != 0) {
        fill.Aggiungi(Stringa(257), "db(A)", Maschera(m.Potenza_sonora, "##0"));
        // The caption repeats the distance box's text as typed.
        fill.Aggiungi(Stringa(258) + " @ " + distanza + " m", "db(A)", pressione(m.Potenza_sonora));
    }
    if (m.Potenza_sonora_esterna != 0) {
        fill.Aggiungi(Stringa(259), "db(A)", Maschera(m.Potenza_sonora_esterna, "##0"));
        fill.Aggiungi(Stringa(260), "db(A)", pressione(m.Potenza_sonora_esterna));
    }

    // Unit data.
    if (FamigliaStatica()) fill.Aggiungi(Stringa(71), "Pa", FormatoNumeri::TestoSingle(m.Kvs_AESP));
    // The fan rows appear only for air-to-water units with fans.
    if (AriaAcqua() && double(m.NumVent) != 0) {
        fill.Aggiungi(Stringa(47), "m3/h", Cella(Regola::Intero, Mod_main::PortataAriaUnita(m.CodiceModello)));
        fill.Aggiungi(Stringa(103), " ", FormatoNumeri::TestoSingle(m.NumVent));
        if (!InModo({Modo::RaffreddamentoACS, Modo::RaffreddamentoRiscaldamento})) {
            // Example: 2350 W becomes 2.35 kW, rounded to one decimal.
            fill.Aggiungi(
                Stringa(39), "kW",
                Maschera(FormatoNumeri::ArrotondaDecimali(Single(double(m.Potenza_ventilatori) / 1000), 1),
                         "#0.0"));
            fill.Aggiungi(Stringa(54), "A",
                          Maschera(FormatoNumeri::ArrotondaDecimali(m.Corrente_ventilatori, 1), "##0.0"));
        }
    }
    // "n" means no compressor and circuit text is stored.
    if (m.Compressori_Circuiti_Reali != "n") fill.Aggiungi(Stringa(267), "", m.Compressori_Circuiti_Reali);
    if (m.Taglia_serbatoio != 0)
        fill.Aggiungi(Stringa(48), "l", FormatoNumeri::TestoSingle(m.Taglia_serbatoio));
    if (m.Alimentazione != "n") fill.Aggiungi(Stringa(102), " ", m.Alimentazione);
    fill.Aggiungi(Stringa(21), " ", m.Fluido);
    {
        std::string didascalia = Stringa(128);
        // Only these two families add the extra note to the dimensions caption.
        if (Famiglia({"DYQ", "KQV"})) didascalia += " (" + Stringa(279) + ")";
        fill.Aggiungi(didascalia, "mm", Misure());
    }
    if (double(m.Peso) != 0) fill.Aggiungi(Stringa(106), "kg", Maschera(m.Peso, "0"));

    // Row 0, the model row, stays fixed; the technical rows added after it are ordinary rows.
    g.SetFixedRows(1);
    if (AccessoTecnico.ModoTecnico == 1) {
        // A unit without compressors has no cycle.
        const bool ciclo = Mod_main::ConCompressori();
        // Without compressors the rows stay, with empty values.
        fill.Aggiungi(Stringa(41), "\u00b0C", ciclo ? Maschera(StatoCiclo.Te_calc, "##.##") : "");
        fill.Aggiungi(Stringa(42), "\u00b0C", ciclo ? Maschera(StatoCiclo.Tc_calc, "##.##") : "");
    }
    // Sized after the last row so that AltezzaAdattata counts every row.
    g.SetHeight(AltezzaAdattata(g, AltezzaGriglia));
    Ui::Finestre().SetMousePointer(Ui::vbDefault);
}

// A flat list without the row tables: each value uses its own mask, and the watts are divided by
// 1000 in the kW lambda.
void CaricaGrdDettAA() {
    auto& g = Griglia();
    Filler fill(g);
    IniziaGriglia(g);
    const auto& r = RisultatiUnita;
    auto& m = DatiMacchina;
    auto kW = [](double w, const char* maschera) { return Maschera(Single(w / 1000), maschera); };
    if (InModo({Modo::Riscaldamento})) fill.Aggiungi(Stringa(64), "kW", kW(r.Pot_term, "##.##"));
    fill.Aggiungi(Stringa(36), "kW", kW(r.Pot_frig, "##0.##"));
    if (InModo({Modo::Freecool})) fill.Aggiungi(Stringa(40), "kW", kW(r.Pot_batt_acqua, "##.##"));
    fill.Aggiungi("SHR ", " -- ", Maschera(r.SHR, "##0.##"));
    fill.Aggiungi(Stringa(37), "kW", kW(double(m.Potenza_ventilatori) + double(r.Pot_ass), "##0.##"));
    fill.Aggiungi(Stringa(38), "kW", kW(r.Pot_ass, "##0.##"));
    fill.Aggiungi(Stringa(39), "kW", kW(m.Potenza_ventilatori, "#0.##"));
    // The compressor current is scaled by Coeff_Pot_ass before it is shown.
    fill.Aggiungi(Stringa(53), "A",
                  Maschera(Single(double(m.Coeff_Pot_ass) * double(r.Corrente_compr)), "##0.##"));
    fill.Aggiungi(Stringa(54), "A", Maschera(m.Corrente_ventilatori, "##0.##"));
    fill.Aggiungi(Stringa(55), "A", Maschera(m.FLA, "##0.##"));
    fill.Aggiungi(Stringa(56), "A", Maschera(m.LRA, "##0.##"));
    fill.Aggiungi(Stringa(43), "db(A)", FormatoNumeri::TestoSingle(m.Potenza_sonora));
    {
        auto p = PressioneSonora(m.Potenza_sonora);
        // Empty when the distance or directivity is not a valid whole number.
        fill.Aggiungi(Stringa(44), "db(A)", p ? FormatoNumeri::TestoSingle(*p) : std::string());
    }
    // For air-to-air units the evaporator air flow is written into the condenser field, and that
    // value is what shows.
    if (Tipo().genere == Genere::AriaAria) m.Portata_aria_cn = m.Portata_aria_ev;
    fill.Aggiungi(Stringa(47), "m3/h", Maschera(m.Portata_aria_cn, "####"));
    fill.Aggiungi(Stringa(49), "mm", FormatoNumeri::TestoSingle(m.Altezza));
    fill.Aggiungi(Stringa(50), "mm", FormatoNumeri::TestoSingle(m.Lunghezza));
    fill.Aggiungi(Stringa(51), "mm", FormatoNumeri::TestoSingle(m.Profondita));
    g.SetFixedRows(1);
    Ui::Finestre().SetMousePointer(Ui::vbDefault);
}

}  // namespace Mod_main
