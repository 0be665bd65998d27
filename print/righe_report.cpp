// The rows of a report result table. Each row names its group, the condition
// under which it is written, its caption, its unit and its value rule; the
// writer (scrivi_output.cpp) walks them in order and numbers the written rows
// of each group.
//
// Value rules:
//  - number text: the shortest text of the value (seven significant digits
//    for a Single, fifteen for a Double), regional decimal separator;
//  - a mask, after a rounding half to even where the row rounds first;
//  - capacity: W / 1000 as a Single, one decimal, "##.0";
//  - flow: l/s x 3600 as a Single, whole, "###0"; drop: whole, "###0";
//    threshold drop: "<5" below 5 kPa, else "###0" of the drop to seven digits.
// A value a row cannot compute (a current without supply data or power factor,
// an efficiency over no power, a sound pressure without distance or
// directivity) is written as an empty text.
#include "print/righe_report.h"

#include <initializer_list>

#include "common/AccessoTecnico.h"
#include "common/DatiBatteria.h"
#include "common/CondizioniCalcolo.h"
#include "common/CondizioniStampa.h"
#include "common/DatiCompressoreComuni.h"
#include "common/DatiFamiglia.h"
#include "common/DatiLingua.h"
#include "common/DatiMacchina.h"
#include "common/PrevalenzePompe.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoCiclo.h"
#include "common/controlli.h"
#include "common/number_format.h"
#include "common/runtime.h"
#include "common/stringhe.h"
#include "components/pompe.h"
#include "components/sonoro_corrente.h"
#include "data/machine_records.h"
#include "shell/shell.h"

namespace Report {

namespace Regole {

// Linear scan that compares the text with each C string as a whole string; an empty list is never
// matched.
bool Tra(const std::string& s, Testi lista) {
    for (const char* x : lista)
        if (s == x) return true;
    return false;
}

Quando Modo(Modi modi) {
    // The modes are copied into a vector that the predicate captures by value, so the predicate
    // holds its own copy of the modes and does not depend on the argument after this call returns.
    std::vector<Codici::Modo> m(modi.begin(), modi.end());
    // True when the context's mode equals any listed mode; a predicate built from an empty list is
    // never true.
    return [m](const Contesto& c) {
        for (Codici::Modo x : m)
            if (c.Modo == x) return true;
        return false;
    };
}
Quando ModoEGenere(Modi modi, Codici::Genere genere) {
    Quando m = Modo(modi);
    // Both tests must pass: for example, a row for cooling and air-to-water types stays unwritten
    // for a water-to-water type in cooling.
    return [m, genere](const Contesto& c) { return m(c) && GenereDi(c) == genere; };
}
Codici::Genere GenereDi(const Contesto& c) {
    // The genre comes from the type's facts table, not from the family, so two families of one
    // type always share it.
    return Codici::FattiDelTipo(c.Tipo).genere;
}
int AcquaUtenza(const Contesto& c) {
    // The string number of the user-water caption depends on the type; CapLato turns it into row
    // 4's caption next to the user side.
    return Codici::FattiDelTipo(c.Tipo).StringaAcquaUtenza();
}
Quando E(Quando a, Quando b) {
    // The second test runs only when the first holds, so a second test that reads machine data or
    // boxes is not even evaluated in a mode the first test excludes.
    return [a, b](const Contesto& c) { return a(c) && b(c); };
}

std::string Campo(const char* finestra, const char* casella) { return Ui::Forms(finestra)(casella).Text(); }
std::string Scelta(const char* finestra, const char* lista) {
    // The selected item when the index lies in 0..count-1; with no selection (an index of -1, for
    // example) the list's own typed text is used instead.
    auto& l = Ui::Forms(finestra)(lista);
    return l.ListIndex() >= 0 && l.ListIndex() < l.ListCount() ? l.List(l.ListIndex()) : l.Text();
}

double PerditaBatteriaFC() {
    // The scale depends only on whether the fin type is 1: a drop of 0.02 gives 20000 with fin
    // type 1 and 2 with any other fin type.
    double k = double(BatteriaFreecooling.TipoAletta) == 1.0 ? 1000000.0 : 0.1 * 1000;
    return double(RisultatiIdraulici.DP_acqua_FC) * k;
}

// Fans plus compressor input; Efficienza divides by this sum and row 63 shows it divided by 1000.
double PotenzaUnita() { return double(DatiMacchina.Potenza_ventilatori) + double(RisultatiUnita.Pot_ass_input); }

std::string TemperaturaCiclo(double t) {
    // Without compressors the cycle temperatures are written as an empty text rather than a
    // number.
    return Mod_main::ConCompressori() ? FormatoNumeri::Maschera(t, "##.##") : std::string();
}

double Prevalenza(String TDatiMacchina::*id, Single TPrevalenzePompe::*slot, bool doppia, Circuito circ) {
    const auto& h = RisultatiIdraulici;
    const auto& k = CondizioniCalcolo;
    // One flag picks every input together: the flow, drop, temperatures and glycol of the
    // evaporator, or those of the condenser.
    bool ev = circ == Circuito::Evaporatore;
    auto routine = doppia ? &Mod_main::PrevalenzaUtilePompaDoppia : &Mod_main::PrevalenzaUtilePompa;
    routine(DatiMacchina.*id, ev ? h.Portata_reale_ev : h.Portata_reale_cn, ev ? h.DP_reale_ev : h.DP_reale_cn,
            ev ? k.Tw_in_ev : k.Tw_in_cn, ev ? k.Tw_out_ev : k.Tw_out_cn, ev ? k.Glic_ev : k.Glic_cn);
    // The routine leaves its result in the shared Prevalenza field; copying it into the row's own
    // slot keeps each pump's head once the next pump row overwrites that field.
    PrevalenzePompe.*slot = PrevalenzePompe.Prevalenza;
    return PrevalenzePompe.*slot;
}

std::optional<int> PressioneSonora(int potenza) {
    double d = 0, q = 0;
    // Both texts are read with the regional separator; if either cannot be parsed, there is no
    // sound pressure, and the row is written empty.
    if (!FormatoNumeri::LeggiRegionale(Campo("frmDettaglio1", "txtDistanza"), d) ||
        !FormatoNumeri::LeggiRegionale(Scelta("frmDettaglio1", "cboDirezione"), q))
        return std::nullopt;
    int distanza = FormatoNumeri::Intero16(d), direttivita = FormatoNumeri::Intero16(q);
    // After the conversion to a 16-bit integer, a zero or negative distance or directivity also
    // gives no value.
    if (distanza <= 0 || direttivita <= 0) return std::nullopt;
    return Mod_main::CalcolaPressioneSonora(potenza, distanza, direttivita);
}

bool EccezioneAvviamento(const std::string& f) {
    // substr takes at most four characters, so a shorter family such as "WOJ" is compared whole;
    // prefixes cover three families, the rest need an exact match.
    std::string q = f.substr(0, 4);
    return q == "QYAC" || q == "QYAF" || q == "QYAH" || Tra(f, {"OBRU-DC", "WOJ", "KQV", "DYQ"});
}

void AvviamentoMorbido() {
    auto& m = DatiMacchina;
    // Only with compressors and a family marked -1: an LRA of 100 gives an LRAs of 65; otherwise
    // the stored LRAs is left as it is.
    if (double(m.N_compressori) != 0 && DatiFamiglia.LRAss == -1) m.LRAs = double(m.LRA) * 0.65;
}

}  // namespace Regole

namespace {

using Valore = std::function<std::optional<std::string>(const Contesto&)>;
using Testo = std::function<std::string(const Contesto&)>;
using namespace FormatoNumeri;
using namespace Regole;

Quando Flag(Integer TCondizioniStampa::*f) {
    return [f](const Contesto&) { return CondizioniStampa.*f != 0; };
}
// The main window's box is shown (its own flag, as the field table sets it).
Quando Visibile(const char* casella) {
    // The visibility is read at each evaluation, so a row follows the window's current state, not
    // its state when the rows were built.
    return [casella](const Contesto&) { return Ui::Forms("frminput")(casella).Visible(); };
}

// The frequency row and piece: a family with variable-frequency compressors,
// unless the model's compressor runs at a fixed speed (-1).
bool Frequenza() {
    // Both must hold: an inverter family, and a working frequency different from -1.
    return CondizioniStampa.FlagInverter != 0 && SelezioneCorrente.FrequenzaLavoro != -1.0;
}

// Captions.
Testo Cap(int n) {
    // Converted at each evaluation, so the caption follows the column language current at that
    // moment.
    return [n](const Contesto&) { return Didascalia(n); };
}
// A string, a blank and a side, joined and converted as a whole; the string
// fixed or chosen by the context.
Testo CapLato(std::function<int(const Contesto&)> n, int Contesto::*lato) {
    return [n, lato](const Contesto& c) {
        // The side is appended before conversion, so the whole caption, side included, is
        // converted in a single call.
        return mic1::ConvertiPerStampa(Stringa(n(c)) + " " + Stringa(c.*lato), DatiLingua.LinguaColonna);
    };
}
Testo CapLato(int n, int Contesto::*lato) {
    return CapLato([n](const Contesto&) { return n; }, lato);
}

// Values.
Valore ValCampo(const char* finestra, const char* casella) {
    // The box text goes out as typed, with no parsing or mask.
    return [=](const Contesto&) { return Campo(finestra, casella); };
}
Valore Numero(Double TCondizioniStampa::*v) {
    return [v](const Contesto&) { return TestoDouble(CondizioniStampa.*v); };
}
Valore Coppia(Double TCondizioniStampa::*a, Double TCondizioniStampa::*b) {
    // Inlet and outlet joined as "a / b", each written as the shortest text of its double.
    return [a, b](const Contesto&) {
        return TestoDouble(CondizioniStampa.*a) + " / " + TestoDouble(CondizioniStampa.*b);
    };
}
std::string Arrotondato(double v, int decimali, const char* maschera) {
    // Rounds to the given decimals first and then applies the mask, so the mask only lays the
    // digits out.
    return Maschera(ArrotondaDecimali(v, decimali), maschera);
}
Valore Capacita(Single TRisultatiUnita::*p) {
    return [p](const Contesto&) {
        // W to kW through a Single: 12345 W gives 12.345, rounded to 12.3, written "12.3".
        Single kw = double(RisultatiUnita.*p) / 1000;
        return Arrotondato(kw, 1, "##.0");
    };
}
Valore Portata(Single TRisultatiIdraulici::*f) {
    return [f](const Contesto&) {
        // l/s to l/h: 0.5 l/s gives 1800, written "1800".
        Single lh = double(RisultatiIdraulici.*f) * 3600;
        return Arrotondato(lh, 0, "###0");
    };
}
Valore Perdita(Single TRisultatiIdraulici::*d) {
    return [d](const Contesto&) { return Arrotondato(RisultatiIdraulici.*d, 0, "###0"); };
}
Valore PerditaSoglia(Single TRisultatiIdraulici::*d) {
    return [d](const Contesto&) -> std::optional<std::string> {
        double v = RisultatiIdraulici.*d;
        // Below the threshold the text replaces the number: 4.9 kPa is written "<5"; above it, the
        // drop to seven significant digits goes through the mask.
        if (v < 5) return "<5";
        return Maschera(ArrotondaCifre(v, 7), "###0");
    };
}

// Efficiencies.
Valore Efficienza(double (*resa)()) {
    return [resa](const Contesto&) -> std::optional<std::string> {
        double p = PotenzaUnita();
        // With no unit power the efficiency is written as an empty text rather than divided by
        // zero.
        if (p == 0) return "";
        Single e = resa() / p;
        // For example, 30000 of output over 10000 of power gives 3, written "3.00".
        return Arrotondato(e, 2, "##0.00");
    };
}

// Pump rows: the head of the pump on its circuit, kept in its slot.
enum class Lato { Utente, Sorgente, ACS };
std::string NomeLato(const Contesto& c, Lato l) {
    // Utente, Sorgente and ACS map to the context's three pump-side names; the ACS name may be
    // empty when the mode has no ACS pumps.
    return l == Lato::Utente ? c.PompeUtente : l == Lato::Sorgente ? c.PompeSorgente : c.PompeACS;
}

Riga Pompa(int numero, Modi modi, int stringa, Lato lato, String TDatiMacchina::*id, Single TPrevalenzePompe::*slot,
           bool doppia, Circuito circ) {
    Riga r;
    r.numero = numero;
    r.gruppo = 4;
    // Written only in the listed modes and only when the machine has this pump, which it marks as
    // "n" when absent.
    r.quando = E(Modo(modi), [id](const Contesto&) { return DatiMacchina.*id != "n"; });
    r.descrizione = [stringa, lato](const Contesto& c) { return Didascalia(stringa) + " " + NomeLato(c, lato); };
    r.unita = "kPa";
    r.valore = [id, slot, doppia, circ](const Contesto&) -> std::optional<std::string> {
        // Computing the value also stores the head in the pump's slot of PrevalenzePompe, so
        // evaluating this row changes shared state.
        return Arrotondato(Prevalenza(id, slot, doppia, circ), 0, "###0");
    };
    return r;
}

// Sound pressure at the distance and directivity of the detail window.
std::string Sonora(int potenza) {
    auto p = PressioneSonora(potenza);
    // No distance or directivity gives an empty text, not zero.
    return p ? Maschera(*p, "##0") : "";
}
Testo CapSonoro(int n, const char* separatore) {
    return [n, separatore](const Contesto&) {
        // The caption repeats the distance and Q from the detail window; rows 95 and 97 differ
        // only in their separators.
        return Didascalia(n) + separatore + Campo("frmDettaglio1", "txtDistanza") + " m Q=" +
               Scelta("frmDettaglio1", "cboDirezione");
    };
}

// The one-line summary of the conditions of the mode.
std::string Sommario(const Contesto& c) {
    const auto& s = CondizioniStampa;
    // The line starts with "@" and appends each printed condition followed by ";", in a fixed
    // order.
    std::string t = "@";
    auto coppia = [&](double a, double b) { t += TestoDouble(a) + "/" + TestoDouble(b) + "\u00b0C;"; };
    auto uno = [&](double a) { t += TestoDouble(a) + "\u00b0C;"; };
    // In free cooling only the free-cooling water and air temperatures are listed; in every other
    // mode the user and source conditions are listed.
    if (c.Modo != Codici::Modo::Freecool) {
        if (s.StampaUtTw1C != 0) coppia(s.UtTw1C, s.UtTw2C);
        if (s.StampaUtTw1H != 0) coppia(s.UtTw1H, s.UtTw2H);
        if (Ui::Forms("frminput")("txtUtUrC").Visible()) t += "RH " + Campo("frminput", "txtUtUrC") + "%;";
        if (s.StampaDsTw1C != 0) coppia(s.DsTw1C, s.DsTw2C);
        if (s.StampaDSTsaC != 0) uno(s.DSTsaC);
        if (s.StampaDsTw1H != 0) coppia(s.DsTw1H, s.DsTw2H);
        if (s.StampaDSTsaH != 0) uno(s.DSTsaH);
        if (Ui::Forms("frminput")("txtDSUrC").Visible()) t += "RH " + Campo("frmDettaglio1", "txtDSUrC") + "%;";
    } else {
        if (s.StampaTwifc != 0) uno(s.Twifc);
        if (s.StampaTaiFc != 0) uno(s.TaiFc);
    }
    // The working frequency is appended in brackets under the same test as row 1.
    if (Frequenza()) t += "[" + TestoDouble(SelezioneCorrente.FrequenzaLavoro) + "Hz]";
    return t;
}

using S = TCondizioniStampa;
using H = TRisultatiIdraulici;
using U = TRisultatiUnita;
using M = TDatiMacchina;
using P = TPrevalenzePompe;

// A row written by a condition with a plain converted caption.
Riga Di(int numero, int gruppo, Quando quando, Testo descrizione, const char* unita, Valore valore) {
    // A plain row: caption and value are both computed when the row is written, not when it is
    // built.
    Riga r;
    r.numero = numero;
    r.gruppo = gruppo;
    r.quando = std::move(quando);
    r.descrizione = std::move(descrizione);
    r.unita = unita;
    r.valore = std::move(valore);
    return r;
}
Riga Passo(int prima, int gruppo, Quando quando, std::function<void(const Contesto&)> azione) {
    // A step row has no caption or value: Valuta runs its action when the condition holds and
    // gives it no index, so it can share the number of the row it prepares.
    Riga r;
    r.numero = prima;
    r.gruppo = gruppo;
    r.quando = std::move(quando);
    r.passo = std::move(azione);
    return r;
}

// The order of the rows matters: step rows change shared results that the rows after them read,
// and Valuta numbers rows by the runs of equal groups.
std::vector<Riga> Costruisci() {
    std::vector<Riga> v;
    auto add = [&](Riga r) { v.push_back(std::move(r)); };
    // An empty condition: Valuta writes a row whose condition is empty every time.
    const Quando sempre;

    // Group 0: user-side input conditions. Rows 2 and 5 (user-side air) are
    // never written: their flags are never set.
    add(Di(1, 0, [](const Contesto&) { return Frequenza(); }, Cap(216), "Hz",
           [](const Contesto&) { return TestoDouble(SelezioneCorrente.FrequenzaLavoro); }));
    // Shown while the user RH box is visible, but its value is taken from the detail window's box.
    add(Di(3, 0, Visibile("txtUtUrC"), Cap(33), "%", ValCampo("frmDettaglio1", "txtUtUrC")));
    add(Di(4, 0, Flag(&S::StampaUtTw1C), CapLato(AcquaUtenza, &Contesto::LatoUtente), "\u00b0C",
           Coppia(&S::UtTw1C, &S::UtTw2C)));
    add(Di(6, 0, Flag(&S::StampaUtTw1H), CapLato(28, &Contesto::LatoUtente), "\u00b0C", Coppia(&S::UtTw1H, &S::UtTw2H)));
    add(Di(7, 0, Flag(&S::StampaUtGlic), Cap(14), "%", Numero(&S::UtGlic)));

    // Group 1: source-side input conditions.
    add(Di(8, 1, Flag(&S::StampaDSTsaC), Cap(30), "\u00b0C", Numero(&S::DSTsaC)));
    // Here both the visibility and the value come from the main window's box.
    add(Di(9, 1, Visibile("txtDSUrC"), Cap(33), "%", ValCampo("frminput", "txtDSUrC")));
    add(Di(10, 1, Visibile("txtDSTcond"), Cap(27), "\u00b0C", ValCampo("frmDettaglio1", "txtDSTcond")));
    add(Di(11, 1, Flag(&S::StampaDsTw1C), CapLato(28, &Contesto::LatoSorgente), "\u00b0C",
           Coppia(&S::DsTw1C, &S::DsTw2C)));
    add(Di(12, 1, Flag(&S::StampaDSTsaH), Cap(30), "\u00b0C", Numero(&S::DSTsaH)));
    add(Di(13, 1, Flag(&S::StampaDsTw1H), CapLato(28, &Contesto::LatoSorgente), "\u00b0C",
           Coppia(&S::DsTw1H, &S::DsTw2H)));
    add(Di(14, 1, Flag(&S::StampadsGlic), Cap(14), "%", Numero(&S::dsGlic)));

    // Group 2: the parameters of the sound calculation.
    add(Di(15, 2, sempre, Cap(9), "m", ValCampo("frmDettaglio1", "txtDistanza")));
    // The directivity is a list choice, written as its item text with no unit.
    add(Di(16, 2, sempre, Cap(11), "", [](const Contesto&) { return Scelta("frmDettaglio1", "cboDirezione"); }));

    // Group 3: free-cooling conditions, in "Freecool" only.
    add(Di(17, 3, E(Modo({F}), Flag(&S::StampaTwifc)), Cap(29), "\u00b0C", ValCampo("frmDettaglio1", "txtTwifc")));
    add(Di(18, 3, E(Modo({F}), Flag(&S::StampaUtGlic)), Cap(14), "%", Numero(&S::UtGlic)));
    add(Di(19, 3, E(Modo({F}), Flag(&S::StampaTaiFc)), Cap(30), "\u00b0C", ValCampo("frmDettaglio1", "txtTaiFc")));

    // Group 4: capacities.
    add(Di(20, 4, Modo({R}), Cap(36), "kW", Capacita(&U::Pot_frig)));
    add(Di(21, 4, Modo({Ri}), Cap(64), "kW", Capacita(&U::Pot_term)));
    add(Di(22, 4, Modo({F}), Cap(40), "kW", Capacita(&U::Pot_batt_acqua)));
    add(Di(23, 4, Modo({RR}), Cap(64), "kW", Capacita(&U::Pot_term)));
    add(Di(24, 4, Modo({RR}), Cap(36), "kW", Capacita(&U::Pot_frig)));
    add(Di(25, 4, Modo({RA}), Cap(64), "kW", Capacita(&U::Pot_term)));
    add(Di(26, 4, Modo({RA}), Cap(36), "kW", Capacita(&U::Pot_frig)));
    add(Di(27, 4, Modo({A}), Cap(64), "kW", Capacita(&U::Pot_term)));
    // Chosen by the family, not by the mode, so in these families the row is written in every
    // mode.
    add(Di(28, 4, [](const Contesto& c) { return c.Famiglia == "QXDCL" || c.Famiglia == "QXDCS"; }, Cap(104), "kW",
           Capacita(&U::Pot_term)));

    // Group 4: water flows and pressure drops, by mode and type.
    struct Misura {
        const char* unita;
        Valore valore;
    };
    // Each helper pairs a unit with its value rule, so the flow and drop tables below cannot
    // mismatch them.
    auto Q = [](Single H::*f) { return Misura{"l/h", Portata(f)}; };
    auto DP = [](Single H::*d) { return Misura{"kPa", Perdita(d)}; };
    auto DP5 = [](Single H::*d) { return Misura{"kPa", PerditaSoglia(d)}; };
    struct Acqua {
        int numero;
        Codici::Modo modo;
        Codici::Genere genere;
        int stringa;
        Misura misura;
    };
    auto acqua = [&](std::initializer_list<Acqua> righe) {
        // Every row in these tables is gated by its single mode and by the genre of the type.
        for (const auto& a : righe)
            add(Di(a.numero, 4, ModoEGenere({a.modo}, a.genere), Cap(a.stringa), a.misura.unita,
                   a.misura.valore));
    };
    acqua({{29, R, AriaAcqua, 231, Q(&H::Portata_acqua_ev)},
           {30, R, AriaAcqua, 236, DP5(&H::DP_acqua_ev)},
           {31, R, AcquaAcqua, 231, Q(&H::Portata_acqua_ev)},
           {32, R, AcquaAcqua, 236, DP(&H::DP_acqua_ev)},
           {33, R, AcquaAcqua, 232, Q(&H::Portata_acqua_cn)},
           {34, R, AcquaAcqua, 237, DP(&H::DP_acqua_cn)},
           {35, Ri, AriaAcqua, 231, Q(&H::Portata_acqua_cn)},
           {36, Ri, AriaAcqua, 236, DP5(&H::DP_acqua_cn)},
           {37, Ri, AcquaAcqua, 231, Q(&H::Portata_acqua_cn)},
           {38, Ri, AcquaAcqua, 236, DP(&H::DP_acqua_cn)},
           {39, Ri, AcquaAcqua, 232, Q(&H::Portata_acqua_ev)},
           {40, Ri, AcquaAcqua, 237, DP(&H::DP_acqua_ev)}});
    // The free-cooling coil's drop joins the evaporator's before it is shown.
    add(Passo(41, 4, ModoEGenere({F}, AriaAcqua), [](const Contesto&) {
        // The coil's drop is added into the shared evaporator drop, so row 42 and later reads see
        // the sum; each Valuta adds it again, so it assumes results fresh from a recompute.
        RisultatiIdraulici.DP_acqua_ev = double(RisultatiIdraulici.DP_acqua_ev) + PerditaBatteriaFC();
    }));
    acqua({{41, F, AriaAcqua, 231, Q(&H::Portata_acqua_ev)},
           {42, F, AriaAcqua, 242, DP(&H::DP_acqua_ev)},
           {43, RR, AriaAcqua, 234, Q(&H::Portata_acqua_ev)},
           {44, RR, AriaAcqua, 233, Q(&H::Portata_acqua_cn)},
           {45, RR, AcquaAcqua, 234, Q(&H::Portata_acqua_ev)},
           {46, RR, AcquaAcqua, 239, DP5(&H::DP_acqua_ev)},
           {47, RR, AcquaAcqua, 233, Q(&H::Portata_acqua_cn)},
           {48, RR, AcquaAcqua, 238, DP5(&H::DP_acqua_cn)},
           {49, RA, AriaAcqua, 231, Q(&H::Portata_acqua_ev)},
           {50, RA, AriaAcqua, 235, Q(&H::Portata_acqua_cn)},
           {51, RA, AriaAcqua, 236, DP5(&H::DP_acqua_ev)},
           {52, RA, AriaAcqua, 240, DP5(&H::DP_acqua_cn)},
           {53, RA, AcquaAcqua, 231, Q(&H::Portata_acqua_ev)},
           {54, RA, AcquaAcqua, 236, DP(&H::DP_acqua_ev)},
           {55, RA, AcquaAcqua, 235, Q(&H::Portata_acqua_cn)},
           {56, RA, AcquaAcqua, 240, DP(&H::DP_acqua_cn)},
           {57, A, AriaAcqua, 235, Q(&H::Portata_acqua_cn)},
           {58, A, AriaAcqua, 240, DP5(&H::DP_acqua_cn)},
           {59, A, AcquaAcqua, 235, Q(&H::Portata_acqua_cn)},
           {60, A, AcquaAcqua, 240, DP(&H::DP_acqua_cn)},
           {61, A, AcquaAcqua, 232, Q(&H::Portata_acqua_ev)},
           {62, A, AcquaAcqua, 237, DP(&H::DP_acqua_ev)}});

    // Group 4: powers, currents and efficiencies.
    const Quando nonFreecool = [](const Contesto& c) { return c.Modo != F; };
    add(Di(63, 4, nonFreecool, Cap(37), "kW", [](const Contesto&) {
        // Fan power plus compressor input, for example 10450 W, written as "10.5".
        Single kw = PotenzaUnita() / 1000;
        return Arrotondato(kw, 1, "##0.0");
    }));
    add(Di(64, 4, nonFreecool, Cap(97), "A", [](const Contesto&) -> std::optional<std::string> {
        // With no compressor current the row is written empty.
        auto i = Mod_main::CorrenteCompressori();
        if (!i) return "";
        // The total current adds the fan current to the compressors' current.
        Single tot = double(*i) + double(DatiMacchina.Corrente_ventilatori);
        return Arrotondato(tot, 1, "##0.0");
    }));
    const Quando soloCompressori = [](const Contesto& c) {
        // Water-to-water types and the free-cooling and combined modes skip the compressor-only
        // power and current rows.
        return GenereDi(c) != AcquaAcqua && !Codici::Tra(c.Modo, {F, RA, RR});
    };
    add(Di(65, 4, soloCompressori, Cap(38), "kW", [](const Contesto&) {
        Single kw = double(RisultatiUnita.Pot_ass_input) / 1000;
        return Arrotondato(kw, 1, "##0.0");
    }));
    add(Di(66, 4, soloCompressori, Cap(53), "A", [](const Contesto&) -> std::optional<std::string> {
        auto i = Mod_main::CorrenteCompressori();
        if (!i) return "";
        return Arrotondato(*i, 1, "##0.0");
    }));
    // The cooling efficiency divides cooling capacity by unit power.
    add(Di(67, 4, Modo({R}), Cap(247), "", Efficienza([] { return double(RisultatiUnita.Pot_frig); })));
    add(Di(68, 4, Modo({A, Ri}), Cap(254), "", Efficienza([] { return double(RisultatiUnita.Pot_term); })));
    // In the combined modes the heating and cooling outputs are summed over the same power.
    add(Di(69, 4, Modo({RA, RR}), Cap(228), "",
           Efficienza([] { return double(RisultatiUnita.Pot_term) + double(RisultatiUnita.Pot_frig); })));
    // Written only in cooling and only when the machine has an ESEER value.
    add(Di(70, 4, E(Modo({R}), [](const Contesto&) { return DatiMacchina.ESEER != 0.0; }), Cap(126), " ",
           [](const Contesto&) { return Arrotondato(DatiMacchina.ESEER, 2, "##.00"); }));

    // Group 4: available heads of the pumps on the circuits the mode feeds.
    const auto ev = Circuito::Evaporatore;
    const auto cn = Circuito::Condensatore;
    // User pumps run on the evaporator in these modes, and on the condenser in heating.
    const Modi freddo = {RR, R, RA};
    add(Pompa(71, freddo, 90, Lato::Utente, &M::Pompa_Bp_OR, &P::Prev_Bp_OR, false, ev));
    add(Pompa(72, freddo, 91, Lato::Utente, &M::Pompa_Hp_OR, &P::Prev_Hp_OR, false, ev));
    add(Pompa(73, freddo, 164, Lato::Utente, &M::Pompa_Bp_AND, &P::Prev_Bp_AND, true, ev));
    add(Pompa(74, freddo, 165, Lato::Utente, &M::Pompa_Hp_AND, &P::Prev_Hp_AND, true, ev));
    add(Pompa(75, {Ri}, 90, Lato::Utente, &M::Pompa_Bp_OR, &P::Prev_Bp_OR, false, cn));
    add(Pompa(76, {Ri}, 91, Lato::Utente, &M::Pompa_Hp_OR, &P::Prev_Hp_OR, false, cn));
    add(Pompa(77, {Ri}, 164, Lato::Utente, &M::Pompa_Bp_AND, &P::Prev_Bp_AND, true, cn));
    add(Pompa(78, {Ri}, 165, Lato::Utente, &M::Pompa_Hp_AND, &P::Prev_Hp_AND, true, cn));
    // In free cooling the user pumps also overcome the coil's drop.
    add(Passo(79, 4, Modo({F}), [](const Contesto&) {
        // As at row 41, the coil's drop is added into the real evaporator drop before the
        // free-cooling pump heads read it.
        RisultatiIdraulici.DP_reale_ev = double(RisultatiIdraulici.DP_reale_ev) + PerditaBatteriaFC();
    }));
    add(Pompa(79, {F}, 90, Lato::Utente, &M::Pompa_Bp_OR, &P::Prev_Bp_OR, false, ev));
    add(Pompa(80, {F}, 91, Lato::Utente, &M::Pompa_Hp_OR, &P::Prev_Hp_OR, false, ev));
    add(Pompa(81, {F}, 164, Lato::Utente, &M::Pompa_Bp_AND, &P::Prev_Bp_AND, true, ev));
    add(Pompa(82, {F}, 165, Lato::Utente, &M::Pompa_Hp_AND, &P::Prev_Hp_AND, true, ev));
    // ACS pumps run on the condenser side in the ACS modes.
    add(Pompa(83, {A, RA}, 90, Lato::ACS, &M::Pompa_Bp_OR_Recupero, &P::Prev_Bp_OR_Recupero, false, cn));
    add(Pompa(84, {A, RA}, 164, Lato::ACS, &M::Pompa_Bp_ACS_AND, &P::Prev_Bp_ACS_AND, true, cn));
    // Source pumps take the circuit that is not the user's: the condenser in cooling, the
    // evaporator in heating.
    add(Pompa(85, {RR, R}, 90, Lato::Sorgente, &M::Pompa_Bp_OR_Sorgente, &P::Prev_Bp_OR_Sorgente, false, cn));
    add(Pompa(86, {RR, R}, 91, Lato::Sorgente, &M::Pompa_Hp_OR_Sorgente, &P::Prev_Hp_OR_Sorgente, false, cn));
    add(Pompa(87, {A, Ri}, 90, Lato::Sorgente, &M::Pompa_Bp_OR_Sorgente, &P::Prev_Bp_OR_Sorgente, false, ev));
    add(Pompa(88, {A, Ri}, 91, Lato::Sorgente, &M::Pompa_Hp_OR_Sorgente, &P::Prev_Hp_OR_Sorgente, false, ev));

    // Group 4: the solution's temperatures, in technical mode.
    const Quando tecnico = [](const Contesto&) { return AccessoTecnico.ModoTecnico == 1; };
    // The cycle's evaporating and condensing temperatures are shown only in technical mode, and
    // empty when there are no compressors.
    add(Di(89, 4, tecnico, Cap(41), "\u00b0C", [](const Contesto&) { return TemperaturaCiclo(StatoCiclo.Te_calc); }));
    add(Di(90, 4, tecnico, Cap(42), "\u00b0C", [](const Contesto&) { return TemperaturaCiclo(StatoCiclo.Tc_calc); }));

    // Group 5: unit data.
    add(Di(91, 5, sempre, Cap(55), "A", [](const Contesto&) { return Arrotondato(DatiMacchina.FLA, 0, "###0"); }));
    add(Di(92, 5, sempre, Cap(56), "A", [](const Contesto&) { return Arrotondato(DatiMacchina.LRA, 0, "###0"); }));
    // The soft-start current, where the family applies the rule.
    add(Passo(93, 5, [](const Contesto& c) { return !EccezioneAvviamento(c.Famiglia); },
              [](const Contesto&) { AvviamentoMorbido(); }));
    // Checked after the step has run, so an LRAs just set by AvviamentoMorbido is seen; a zero
    // LRAs writes no row.
    add(Di(93, 5, [](const Contesto& c) { return !EccezioneAvviamento(c.Famiglia) && DatiMacchina.LRAs != 0.0; },
           Cap(57), "A", [](const Contesto&) { return Arrotondato(DatiMacchina.LRAs, 0, "###0"); }));
    const Quando sonora = [](const Contesto&) { return DatiMacchina.Potenza_sonora != 0; };
    const Quando esterna = [](const Contesto&) { return DatiMacchina.Potenza_sonora_esterna != 0; };
    // Each sound row is written only when its power is not zero; the pressure rows that follow may
    // still be empty.
    add(Di(94, 5, sonora, Cap(257), "db(A)",
           [](const Contesto&) { return Maschera(DatiMacchina.Potenza_sonora, "##0"); }));
    add(Di(95, 5, sonora, CapSonoro(258, " @ "), "db(A)",
           [](const Contesto&) { return Sonora(DatiMacchina.Potenza_sonora); }));
    add(Di(96, 5, esterna, Cap(259), "db(A)",
           [](const Contesto&) { return Maschera(DatiMacchina.Potenza_sonora_esterna, "##0"); }));
    add(Di(97, 5, esterna, CapSonoro(260, " @"), "db(A)",
           [](const Contesto&) { return Sonora(DatiMacchina.Potenza_sonora_esterna); }));
    // Only these families show the available external static pressure.
    add(Di(98, 5,
           [](const Contesto& c) { return Tra(c.Famiglia, {"QXBCL", "QXBCS", "QXBHS", "QXBHL", "QXBFS", "QXBFL"}); },
           Cap(71), "Pa", [](const Contesto&) { return TestoSingle(DatiMacchina.Kvs_AESP); }));
    const Quando ventilatori = [](const Contesto& c) {
        // Fan rows need an air-to-water type with at least one fan.
        return GenereDi(c) == AriaAcqua && DatiMacchina.NumVent != 0.0;
    };
    const Quando ventilatoriPotenza = [ventilatori](const Contesto& c) {
        // In the combined modes the fan count and air flow still show, but not the fan power and
        // current.
        return ventilatori(c) && !Codici::Tra(c.Modo, {RA, RR});
    };
    add(Di(99, 5, ventilatori, Cap(47), "m3/h",
           [](const Contesto&) {
               return Arrotondato(Mod_main::PortataAriaUnita(DatiMacchina.CodiceModello), 0, "###0");
           }));
    add(Di(100, 5, ventilatori, Cap(103), " ", [](const Contesto&) { return TestoSingle(DatiMacchina.NumVent); }));
    add(Di(101, 5, ventilatoriPotenza, Cap(39), "kW", [](const Contesto&) {
        Single kw = double(DatiMacchina.Potenza_ventilatori) / 1000;
        return Arrotondato(kw, 1, "#0.0");
    }));
    add(Di(102, 5, ventilatoriPotenza, Cap(54), "A",
           [](const Contesto&) { return Arrotondato(DatiMacchina.Corrente_ventilatori, 1, "##0.0"); }));
    // An "n" marks missing data, so those rows are not written.
    add(Di(103, 5, [](const Contesto&) { return DatiMacchina.Compressori_Circuiti_Reali != "n"; }, Cap(267), "",
           [](const Contesto&) { return DatiMacchina.Compressori_Circuiti_Reali; }));
    add(Di(104, 5, [](const Contesto&) { return DatiMacchina.Taglia_serbatoio != 0; }, Cap(48), "l",
           [](const Contesto&) { return std::to_string(DatiMacchina.Taglia_serbatoio); }));
    add(Di(105, 5, [](const Contesto&) { return DatiMacchina.Alimentazione != "n"; }, Cap(102), " ",
           [](const Contesto&) { return DatiMacchina.Alimentazione; }));
    add(Di(106, 5, sempre, Cap(21), " ", [](const Contesto&) { return DatiMacchina.Fluido; }));
    add(Di(
        107, 5, sempre,
        [](const Contesto& c) {
            // Two families get an extra remark appended to the dimensions caption.
            std::string t = Didascalia(128);
            if (c.Famiglia == "KQV" || c.Famiglia == "DYQ") t += " (" + Didascalia(279) + ")";
            return t;
        },
        "mm",
        [](const Contesto&) {
            const auto& m = DatiMacchina;
            // Length, depth and height, joined as "L x P x H".
            return TestoSingle(m.Lunghezza) + " x " + TestoSingle(m.Profondita) + " x " + TestoSingle(m.Altezza);
        }));
    add(Di(108, 5, [](const Contesto&) { return DatiMacchina.Peso != 0.0; }, Cap(106), "kg",
           [](const Contesto&) { return Maschera(DatiMacchina.Peso, "0"); }));

    // Group 6: the summary line, always, with no value.
    add(Di(109, 6, sempre, Sommario, "", [](const Contesto&) { return std::optional<std::string>(); }));
    return v;
}

}  // namespace

// Every caption goes through the column language's conversion.
std::string Didascalia(int stringa) { return mic1::ConvertiPerStampa(Stringa(stringa), DatiLingua.LinguaColonna); }

Contesto ContestoDi(const std::string& modo) {
    Contesto c;
    c.Modo = modo;
    c.Tipo = SelezioneCorrente.TipoMacchina;
    c.Famiglia = SelezioneCorrente.IdFamiglia;
    // Sides of the input rows and of the pump rows; a text that is no mode
    // has those of cooling.
    const Codici::FattiModo& m = Codici::Fatti(Codici::ModoDi(modo).value_or(Regole::R));
    c.LatoUtente = m.titoloUtenza;
    c.LatoSorgente = m.titoloSorgente;
    c.PompeUtente = Didascalia(m.pompeUtenza);
    c.PompeSorgente = Didascalia(m.pompeSorgente);
    // The ACS pump name is set only when the mode defines one; otherwise it keeps the value
    // Contesto gives it.
    if (m.pompeAcs) c.PompeACS = Didascalia(m.pompeAcs);
    return c;
}

const std::vector<Riga>& Righe() {
    // Built on the first call and reused; the rows hold only rules, and every value is read when
    // they are evaluated.
    static const std::vector<Riga> righe = Costruisci();
    return righe;
}

std::vector<RigaScritta> Valuta(const std::vector<Riga>& righe, const Contesto& c) {
    std::vector<RigaScritta> out;
    // The index restarts whenever the group changes from the previous written row.
    int gruppo = -1, indice = 0;
    for (const auto& r : righe) {
        // A row whose condition fails takes no index, so the written rows have no gaps: with row 1
        // skipped, row 3 is written as 1.
        if (r.quando && !r.quando(c)) continue;
        if (r.passo) {
            // A step runs at its place in the order, before any later row reads what it changed.
            r.passo(c);
            continue;
        }
        // The written rows of each group are numbered from 1 without gaps.
        if (r.gruppo != gruppo) {
            gruppo = r.gruppo;
            indice = 0;
        }
        ++indice;
        RigaScritta w{r.gruppo, indice, r.descrizione(c), r.unita, std::nullopt};
        // Only the value is guarded; an error raised while building the caption is not caught
        // here.
        try {
            w.valore = r.valore(c);
        } catch (const Rt::Error&) {
            w.valore = "";  // a value the row cannot compute is left empty
        }
        out.push_back(std::move(w));
    }
    return out;
}

}  // namespace Report
