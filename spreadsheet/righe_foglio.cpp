// The rows of a workbook table, as data: for each row, in the order the filler
// tests them, its group, the condition under which it is written, its caption,
// unit and value rule; the shared interpreter (Report::Valuta) walks them and
// numbers the written rows of each group.
//
// Value rules:
//  - number: the shortest text of the value (fifteen significant digits for a
//    Double, seven for a Single, whole for an Integer), regional separator;
//  - a mask ("##.##", "####" ...) applied to the value as a Single, halves
//    away from zero; "rounded" rows round half to even first;
//  - threshold drop: "<5" below 5 kPa, else the drop's text through "####".
// Captions are the string table's texts as stored, except the input rows and
// the free-cooling pump rows, which are converted for printing.
#include <optional>

#include "common/CondizioniStampa.h"
#include "common/DatiMacchina.h"
#include "common/RisultatiIdraulici.h"
#include "common/RisultatiUnita.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoCiclo.h"
#include "common/codici.h"
#include "common/controlli.h"
#include "common/number_format.h"
#include "common/stringhe.h"
#include "components/sonoro_corrente.h"
#include "data/connessioni.h"
#include "data/machine_records.h"
#include "spreadsheet/esportazione.h"

namespace Esportazione {

namespace {

using Report::Contesto;
using Report::Riga;
using namespace Report::Regole;
using namespace FormatoNumeri;
using Valore = std::function<std::optional<std::string>(const Contesto&)>;
using Testo = std::function<std::string(const Contesto&)>;

// Conditions on the field-visibility record: every named column holds true.
Quando Vis(std::initializer_list<const char*> colonne) {
    std::vector<std::string> c(colonne.begin(), colonne.end());
    return [c](const Contesto& x) {
        for (const auto& n : c)
            if (!x.Visibili.count(n)) return false;
        return true;
    };
}
Quando NonModo(Modi modi) {
    Quando m = Modo(modi);
    return [m](const Contesto& c) { return !m(c); };
}
Quando Famiglia(Testi famiglie) {
    std::vector<std::string> f(famiglie.begin(), famiglie.end());
    return [f](const Contesto& c) {
        for (const auto& x : f)
            if (c.Famiglia == x) return true;
        return false;
    };
}

// Captions: string n as stored, converted, or a control's caption.
Testo Cap(int n) {
    return [n](const Contesto&) { return Stringa(n); };
}
Testo Conv(int n) {
    return [n](const Contesto&) { return Report::Didascalia(n); };
}
// String n chosen by the context, converted.
Testo Conv(int (*n)(const Contesto&)) {
    return [n](const Contesto& c) { return Report::Didascalia(n(c)); };
}
Testo Etichetta(const char* finestra, const char* etichetta) {
    return [=](const Contesto&) { return Ui::Forms(finestra)(etichetta).Caption(); };
}

// Values.
Valore Casella(const char* finestra, const char* casella) {
    return [=](const Contesto&) { return Campo(finestra, casella); };
}
Valore NumeroStampa(Double TCondizioniStampa::*v) {
    return [v](const Contesto&) { return TestoDouble(CondizioniStampa.*v); };
}
Valore CoppiaStampa(Double TCondizioniStampa::*a, Double TCondizioniStampa::*b) {
    return [a, b](const Contesto&) {
        return TestoDouble(CondizioniStampa.*a) + " / " + TestoDouble(CondizioniStampa.*b);
    };
}
// W as kW, taken as a Single, through a mask.
Valore Kilowatt(double (*watt)(), const char* maschera) {
    return [watt, maschera](const Contesto&) {
        Single kw = watt() / 1000;
        return Maschera(kw, maschera);
    };
}
Valore Portata(Single TRisultatiIdraulici::*f) {
    return [f](const Contesto&) {
        Single lh = double(RisultatiIdraulici.*f) * 3600;
        return Maschera(lh, "####");
    };
}
Valore Perdita(Single TRisultatiIdraulici::*d) {
    return [d](const Contesto&) { return Maschera(RisultatiIdraulici.*d, "####"); };
}
Valore PerditaSoglia(Single TRisultatiIdraulici::*d) {
    return [d](const Contesto&) -> std::optional<std::string> {
        const double v = RisultatiIdraulici.*d;
        return MascheraTesto(v < 5 ? std::string("<5") : TestoSingle(v), "####");
    };
}
// Efficiency over the unit's power input; empty over no power.
Valore Efficienza(double (*resa)()) {
    return [resa](const Contesto&) -> std::optional<std::string> {
        const double p = PotenzaUnita();
        if (p == 0) return "";
        Single e = resa() / p;
        return Maschera(e, "##0.##");
    };
}
std::string Arrotondato(double v, const char* maschera) { return Maschera(ArrotondaDecimali(v, 0), maschera); }

Riga Di(Quando quando, int gruppo, Testo descrizione, std::optional<std::string> unita, Valore valore) {
    Riga r;
    r.gruppo = gruppo;
    r.quando = std::move(quando);
    r.descrizione = std::move(descrizione);
    r.unita = std::move(unita);
    r.valore = std::move(valore);
    return r;
}
Riga Passo(Quando quando, std::function<void(const Contesto&)> azione) {
    Riga r;
    r.quando = std::move(quando);
    r.passo = std::move(azione);
    return r;
}

// Pump rows.
enum class Lato { Utente, Sorgente, ACS };
using M = TDatiMacchina;
using P = TPrevalenzePompe;
struct Pompa {
    String M::*campo;
    Single P::*slot;
    int stringa;
    bool doppia;
};
const Pompa BpOR{&M::Pompa_Bp_OR, &P::Prev_Bp_OR, 90, false};
const Pompa HpOR{&M::Pompa_Hp_OR, &P::Prev_Hp_OR, 91, false};
const Pompa BpAND{&M::Pompa_Bp_AND, &P::Prev_Bp_AND, 164, true};
const Pompa HpAND{&M::Pompa_Hp_AND, &P::Prev_Hp_AND, 165, true};
const Pompa BpRecupero{&M::Pompa_Bp_OR_Recupero, &P::Prev_Bp_OR_Recupero, 90, false};
const Pompa BpACS{&M::Pompa_Bp_ACS_AND, &P::Prev_Bp_ACS_AND, 164, true};
const Pompa BpSorgente{&M::Pompa_Bp_OR_Sorgente, &P::Prev_Bp_OR_Sorgente, 90, false};
const Pompa HpSorgente{&M::Pompa_Hp_OR_Sorgente, &P::Prev_Hp_OR_Sorgente, 91, false};

// A set of pump rows: the modes, the pumps in order, the water side and the
// side name; `convertita` converts the pump's caption for printing.
void Pompe(std::vector<Riga>& v, Modi modi, std::initializer_list<Pompa> pompe, Circuito circ, Lato lato,
           bool convertita = false) {
    for (const Pompa& p : pompe) {
        Quando c = E(Modo(modi), [p](const Contesto&) { return DatiMacchina.*p.campo != "n"; });
        Testo d = [p, lato, convertita](const Contesto& x) {
            const std::string& nome = lato == Lato::Utente ? x.PompeUtente : lato == Lato::Sorgente ? x.PompeSorgente
                                                                                                    : x.PompeACS;
            return (convertita ? Report::Didascalia(p.stringa) : Stringa(p.stringa)) + " " + nome;
        };
        Valore w = [p, circ](const Contesto&) -> std::optional<std::string> {
            return Arrotondato(Prevalenza(p.campo, p.slot, p.doppia, circ), "###0");
        };
        v.push_back(Di(c, 4, d, "kPa", w));
    }
}

// Sound pressure: caption with the distance and directivity as typed; the
// value empty where they are not usable.
Testo CapSonoro(int n) {
    return [n](const Contesto&) {
        return Stringa(n) + " @" + Campo("frmDettaglio1", "txtDistanza") + " m Q=" + Scelta("frmDettaglio1", "cboDirezione");
    };
}
Valore Sonora(Integer TDatiMacchina::*potenza) {
    return [potenza](const Contesto&) -> std::optional<std::string> {
        auto p = PressioneSonora(DatiMacchina.*potenza);
        return p ? std::to_string(*p) : std::string();
    };
}

std::vector<Riga> Costruisci() {
    using S = TCondizioniStampa;
    using H = TRisultatiIdraulici;
    std::vector<Riga> v;
    auto add = [&](Riga r) { v.push_back(std::move(r)); };
    const Quando sempre;
    const char* gradi = "\u00b0C";

    // Group 0: user-side inputs. The user-side air rows show the main
    // window's boxes: the store keeps no such temperature. The cooling water
    // pair is captioned as the main window's boxes, by the machine type.
    add(Di(Vis({"frmutenza", "txtUTTsaC"}), 0, Conv(30), gradi, Casella("frminput", "txtUtTsaC")));
    add(Di(Vis({"frmutenza", "txtUTUrC"}), 0, Conv(33), "%", Casella("frminput", "txtUtUrC")));
    add(Di(Vis({"frmutenza", "txtUtTw1C"}), 0, Conv(AcquaUtenza), gradi, CoppiaStampa(&S::UtTw1C, &S::UtTw2C)));
    add(Di(Vis({"frmUtRisc", "txtUtTsaH"}), 0, Conv(30), gradi, Casella("frminput", "txtUtTsaH")));
    add(Di(Vis({"frmUtRisc", "txtUtTw1H"}), 0, Conv(28), gradi, CoppiaStampa(&S::UtTw1H, &S::UtTw2H)));
    add(Di(Vis({"txtUtGlic"}), 0, Conv(14), "%", NumeroStampa(&S::UtGlic)));

    // Group 1: source-side inputs.
    add(Di(Vis({"frmSorgente", "txtDSTsaC"}), 1, Conv(30), gradi, NumeroStampa(&S::DSTsaC)));
    add(Di(Vis({"frmSorgente", "txtDSUrC"}), 1, Conv(33), "%", Casella("frminput", "txtDSUrC")));
    add(Di(Vis({"frmSorgente", "txtDSTcond"}), 1, Conv(27), gradi, Casella("frminput", "txtDSTcond")));
    add(Di(Vis({"frmSorgente", "txtDsTw1C"}), 1, Conv(28), gradi, CoppiaStampa(&S::DsTw1C, &S::DsTw2C)));
    add(Di(Vis({"frmSorRisc", "txtDSTsaH"}), 1, Conv(30), gradi, NumeroStampa(&S::DSTsaH)));
    add(Di(Vis({"frmSorRisc", "Text_RH_S_Ev"}), 1, Etichetta("frminput", "lbl_S_RH_Ev"), "%",
           Casella("frminput", "Text_RH_S_Ev")));
    add(Di(Vis({"frmSorRisc", "txtDsTw1H"}), 1, Conv(28), gradi, CoppiaStampa(&S::DsTw1H, &S::DsTw2H)));
    add(Di(Vis({"txtdsGlic"}), 1, Conv(14), "%", NumeroStampa(&S::dsGlic)));

    // Group 2: the distance and directivity of the sound rows, no unit.
    add(Di(sempre, 2, Etichetta("frmDettaglio1", "lblDistanza"), std::nullopt, Casella("frmDettaglio1", "txtDistanza")));
    add(Di(sempre, 2, Etichetta("frmDettaglio1", "lblDirezione"), std::nullopt,
           [](const Contesto&) { return Scelta("frmDettaglio1", "cboDirezione"); }));

    // Group 3: free-cooling inputs.
    add(Di(E(Modo({F}), Vis({"txtTwifc"})), 3, Conv(29), gradi, NumeroStampa(&S::Twifc)));
    add(Di(E(Modo({F}), Vis({"txtUtGlic"})), 3, Conv(14), "%", NumeroStampa(&S::UtGlic)));
    add(Di(E(Modo({F}), Vis({"txtTaiFc"})), 3, Conv(30), gradi, NumeroStampa(&S::TaiFc)));

    // Group 4: performance.
    auto frig = [] { return double(RisultatiUnita.Pot_frig); };
    auto term = [] { return double(RisultatiUnita.Pot_term); };
    auto batt = [] { return double(RisultatiUnita.Pot_batt_acqua); };
    auto input = [] { return double(RisultatiUnita.Pot_ass_input); };
    auto totale = [] { return PotenzaUnita(); };
    add(Di(Modo({R, RR, RA}), 4, Cap(36), "kW", Kilowatt(frig, "##.##")));
    add(Di(Modo({Ri, RR, RA, A}), 4, Cap(64), "kW", Kilowatt(term, "##.##")));
    add(Di(Modo({F}), 4, Cap(40), "kW", Kilowatt(batt, "##.##")));
    add(Di(Famiglia({"QXDCL", "QXDCS"}), 4, Cap(104), "kW", Kilowatt(term, "##.##")));
    add(Di(NonModo({F}), 4, Cap(38), "kW", Kilowatt(input, "##0.##")));
    add(Di(NonModo({F}), 4, Cap(53), "A", [](const Contesto&) -> std::optional<std::string> {
        auto i = Mod_main::CorrenteCompressori();
        return i ? Maschera(*i, "##0.##") : std::string();
    }));
    add(Di(NonModo({F, RR, RA}), 4, Cap(37), "kW", Kilowatt(totale, "##0.##")));
    add(Di(NonModo({F, RR, RA}), 4, Cap(97), "A", [](const Contesto&) -> std::optional<std::string> {
        auto i = Mod_main::CorrenteCompressori();
        if (!i) return "";
        Single tot = double(DatiMacchina.Corrente_ventilatori) + double(*i);
        return Maschera(tot, "##0.##");
    }));
    add(Di(Modo({R}), 4, Cap(247), "", Efficienza(frig)));
    add(Di(Modo({Ri, A}), 4, Cap(254), "", Efficienza(term)));
    add(Di(Modo({RR, RA}), 4, Cap(228), "", Efficienza([] { return double(RisultatiUnita.Pot_term) + double(RisultatiUnita.Pot_frig); })));
    add(Di(E(Modo({R}), [](const Contesto&) { return DatiMacchina.ESEER != 0.0; }), 4, Cap(126), " ",
           [](const Contesto&) { return Maschera(DatiMacchina.ESEER, "##.##"); }));
    // A model whose compressor runs at a fixed speed in a variable-speed
    // family (-1) has no frequency.
    add(Di([](const Contesto&) { return CondizioniStampa.FlagInverter != 0 && SelezioneCorrente.FrequenzaLavoro != -1.0; },
           4, Etichetta("frminput", "lblfrmFrequenza"), "Hz",
           [](const Contesto&) { return TestoDouble(SelezioneCorrente.FrequenzaLavoro); }));

    // Group 4: water flows and drops of cooling and heating.
    struct Acqua {
        Codici::Modo modo;
        Codici::Genere genere;
        int stringa;
        const char* unita;
        Valore valore;
    };
    auto acqua = [&](std::initializer_list<Acqua> righe) {
        for (const auto& a : righe)
            add(Di(ModoEGenere({a.modo}, a.genere), 4, Cap(a.stringa), a.unita, a.valore));
    };
    auto Q = [](Single H::*f) { return Portata(f); };
    acqua({{R, AriaAcqua, 231, "l/h", Q(&H::Portata_acqua_ev)},
           {R, AriaAcqua, 236, "kPa", PerditaSoglia(&H::DP_acqua_ev)},
           {R, AcquaAcqua, 231, "l/h", Q(&H::Portata_acqua_ev)},
           {R, AcquaAcqua, 236, "kPa", Perdita(&H::DP_acqua_ev)},
           {R, AcquaAcqua, 232, "l/h", Q(&H::Portata_acqua_cn)},
           {R, AcquaAcqua, 237, "kPa", Perdita(&H::DP_acqua_cn)},
           {Ri, AriaAcqua, 231, "l/h", Q(&H::Portata_acqua_cn)},
           {Ri, AriaAcqua, 236, "kPa", PerditaSoglia(&H::DP_acqua_cn)},
           {Ri, AcquaAcqua, 231, "l/h", Q(&H::Portata_acqua_cn)},
           {Ri, AcquaAcqua, 236, "kPa", Perdita(&H::DP_acqua_cn)},
           {Ri, AcquaAcqua, 232, "l/h", Q(&H::Portata_acqua_ev)},
           {Ri, AcquaAcqua, 237, "kPa", Perdita(&H::DP_acqua_ev)}});

    // Group 4: water flows and drops of the other modes. In free cooling the
    // coil's drop joins the evaporator's first.
    add(Passo(ModoEGenere({F}, AriaAcqua), [](const Contesto&) {
        RisultatiIdraulici.DP_acqua_ev = double(RisultatiIdraulici.DP_acqua_ev) + PerditaBatteriaFC();
    }));
    acqua({{F, AriaAcqua, 231, "l/h", Q(&H::Portata_acqua_ev)},
           {F, AriaAcqua, 242, "kPa", Perdita(&H::DP_acqua_ev)},
           {RR, AriaAcqua, 234, "l/h", Q(&H::Portata_acqua_ev)},
           {RR, AriaAcqua, 233, "l/h", Q(&H::Portata_acqua_cn)},
           {RR, AcquaAcqua, 234, "l/h", Q(&H::Portata_acqua_ev)},
           {RR, AcquaAcqua, 233, "l/h", Q(&H::Portata_acqua_cn)},
           {RA, AriaAcqua, 231, "l/h", Q(&H::Portata_acqua_ev)},
           {RA, AriaAcqua, 225, "l/h", Q(&H::Portata_acqua_cn)},
           {RA, AriaAcqua, 236, "kPa", PerditaSoglia(&H::DP_acqua_ev)},
           {RA, AriaAcqua, 240, "kPa", PerditaSoglia(&H::DP_acqua_cn)},
           {RA, AcquaAcqua, 231, "l/h", Q(&H::Portata_acqua_ev)},
           {RA, AcquaAcqua, 236, "kPa", Perdita(&H::DP_acqua_ev)},
           {RA, AcquaAcqua, 235, "l/h", Q(&H::Portata_acqua_cn)},
           {RA, AcquaAcqua, 240, "kPa", Perdita(&H::DP_acqua_cn)},
           {A, AriaAcqua, 235, "l/h", Q(&H::Portata_acqua_cn)},
           {A, AriaAcqua, 240, "kPa", PerditaSoglia(&H::DP_acqua_cn)},
           {A, AcquaAcqua, 235, "l/h", Q(&H::Portata_acqua_cn)},
           {A, AcquaAcqua, 240, "kPa", Perdita(&H::DP_acqua_cn)},
           {A, AcquaAcqua, 232, "l/h", Q(&H::Portata_acqua_ev)},
           {A, AcquaAcqua, 237, "kPa", Perdita(&H::DP_acqua_ev)}});

    // Group 4: available heads of the pumps on the circuits the mode feeds.
    const auto ev = Circuito::Evaporatore;
    const auto cn = Circuito::Condensatore;
    Pompe(v, {R, RR, RA}, {BpOR, HpOR, BpAND, HpAND}, ev, Lato::Utente);
    Pompe(v, {Ri}, {BpOR, HpOR, BpAND, HpAND}, cn, Lato::Utente);
    // In free cooling the user pumps also overcome the coil's drop.
    add(Passo(Modo({F}), [](const Contesto&) {
        RisultatiIdraulici.DP_reale_ev = double(RisultatiIdraulici.DP_reale_ev) + PerditaBatteriaFC();
    }));
    Pompe(v, {F}, {BpOR, HpOR, BpAND, HpAND}, ev, Lato::Utente, true);
    Pompe(v, {A, RA}, {BpRecupero, BpACS}, cn, Lato::ACS);
    Pompe(v, {R, RR}, {BpSorgente, HpSorgente}, cn, Lato::Sorgente);
    Pompe(v, {Ri, A}, {BpSorgente, HpSorgente}, ev, Lato::Sorgente);

    // Group 4: the cycle's temperatures, in every mode.
    add(Di(sempre, 4, Cap(41), gradi, [](const Contesto&) { return TemperaturaCiclo(StatoCiclo.Te_calc); }));
    add(Di(sempre, 4, Cap(42), gradi, [](const Contesto&) { return TemperaturaCiclo(StatoCiclo.Tc_calc); }));

    // Group 5: unit data.
    add(Di(sempre, 5, Cap(55), "A", [](const Contesto&) { return Maschera(DatiMacchina.FLA, "####"); }));
    add(Di(sempre, 5, Cap(56), "A", [](const Contesto&) { return Maschera(DatiMacchina.LRA, "####"); }));
    const Quando avviamento = [](const Contesto& c) { return !EccezioneAvviamento(c.Famiglia); };
    add(Passo(avviamento, [](const Contesto&) { AvviamentoMorbido(); }));
    add(Di(E(avviamento, [](const Contesto&) { return DatiMacchina.LRAs != 0.0; }), 5, Cap(57), "A",
           [](const Contesto&) { return Arrotondato(DatiMacchina.LRAs, "###0"); }));
    const Quando sonora = [](const Contesto&) { return DatiMacchina.Potenza_sonora != 0; };
    const Quando esterna = [](const Contesto&) { return DatiMacchina.Potenza_sonora_esterna != 0; };
    add(Di(sonora, 5, Cap(257), "db(A)", [](const Contesto&) { return std::to_string(DatiMacchina.Potenza_sonora); }));
    add(Di(sonora, 5, CapSonoro(258), "db(A)", Sonora(&M::Potenza_sonora)));
    add(Di(esterna, 5, Cap(259), "db(A)",
           [](const Contesto&) { return std::to_string(DatiMacchina.Potenza_sonora_esterna); }));
    add(Di(esterna, 5, CapSonoro(260), "db(A)", Sonora(&M::Potenza_sonora_esterna)));
    add(Di(Famiglia({"QXBCL", "QXBCS", "QXBHS", "QXBHL", "QXBFS", "QXBFL"}), 5, Cap(71), "Pa",
           [](const Contesto&) { return TestoSingle(DatiMacchina.Kvs_AESP); }));
    const Quando ventilatori = [](const Contesto& c) {
        return GenereDi(c) == AriaAcqua && DatiMacchina.NumVent != 0.0;
    };
    const Quando ventilatoriPotenza = E(ventilatori, NonModo({RA}));
    add(Di(ventilatori, 5, Cap(47), "m3/h", [](const Contesto&) {
        return Maschera(Mod_main::PortataAriaUnita(DatiMacchina.CodiceModello), "####");
    }));
    add(Di(ventilatori, 5, Cap(103), " ", [](const Contesto&) { return TestoSingle(DatiMacchina.NumVent); }));
    add(Di(ventilatoriPotenza, 5, Cap(39), "kW",
           Kilowatt([] { return double(DatiMacchina.Potenza_ventilatori); }, "#0.##")));
    add(Di(ventilatoriPotenza, 5, Cap(54), "A",
           [](const Contesto&) { return Maschera(DatiMacchina.Corrente_ventilatori, "##0.##"); }));
    add(Di([](const Contesto&) { return DatiMacchina.Compressori_Circuiti_Reali != "n"; }, 5, Cap(267), "",
           [](const Contesto&) { return DatiMacchina.Compressori_Circuiti_Reali; }));
    add(Di(sempre, 5, Cap(48), "l", [](const Contesto&) { return std::to_string(DatiMacchina.Taglia_serbatoio); }));
    add(Di([](const Contesto&) { return DatiMacchina.Alimentazione != "n"; }, 5, Cap(102), " ",
           [](const Contesto&) { return DatiMacchina.Alimentazione; }));
    add(Di(sempre, 5, Cap(21), " ", [](const Contesto&) { return DatiMacchina.Fluido; }));
    add(Di(
        sempre, 5,
        [](const Contesto& c) {
            std::string t = Stringa(128);
            if (c.Famiglia == "KQV" || c.Famiglia == "DYQ") t += " (" + Stringa(279) + ")";
            return t;
        },
        "mm",
        [](const Contesto&) {
            const auto& m = DatiMacchina;
            return TestoSingle(m.Lunghezza) + " x " + TestoSingle(m.Profondita) + " x " + TestoSingle(m.Altezza);
        }));
    add(Di([](const Contesto&) { return DatiMacchina.Peso != 0.0; }, 5, Cap(106), "kg",
           [](const Contesto&) { return TestoSingle(DatiMacchina.Peso); }));
    return v;
}

}  // namespace

const std::vector<Report::Riga>& Righe() {
    static const std::vector<Report::Riga> righe = Costruisci();
    return righe;
}

std::string ChiaveVisibilita(const std::string& Modo) {
    auto& f = Ui::Forms("frminput");
    std::string chiave;
    for (const char* gruppo : {"optTipoMac", "optTipoVer"}) {
        const int n = f.Conta(gruppo);
        for (int i = 0; i < n; ++i)
            if (f(gruppo, i).Value()) chiave += std::to_string(i);
    }
    if (int m = Codici::IndiceModo(Modo); m >= 0) chiave += std::to_string(m);
    return chiave;
}

Report::Contesto ContestoDi(const std::string& Modo) {
    Report::Contesto c;
    c.Modo = Modo;
    c.Tipo = SelezioneCorrente.TipoMacchina;
    c.Famiglia = SelezioneCorrente.IdFamiglia;
    // The side names of the pump rows; a text that is no mode has those of
    // cooling.
    const Codici::FattiModo& m = Codici::Fatti(Codici::ModoDi(Modo).value_or(Report::Regole::R));
    c.PompeUtente = Stringa(m.pompeUtenza);
    c.PompeSorgente = Stringa(m.pompeSorgente);
    if (m.pompeAcs) c.PompeACS = Stringa(m.pompeAcs);
    // A key without a record shows no input row.
    auto rs = Connessioni::Dati().OpenRecordset(
        "SELECT * FROM \"Vis_Campi\" WHERE \"Chiave\" = ? ORDER BY rowid LIMIT 1", {ChiaveVisibilita(Modo)});
    if (!rs.Fine()) {
        const auto& colonne = rs.Columns();
        for (size_t j = 1; j < colonne.size(); ++j) {
            const Variant& v = rs.Field(colonne[j]);
            if (!v.IsNull() && v.AsDouble() != 0) c.Visibili.insert(colonne[j]);
        }
    }
    return c;
}

}  // namespace Esportazione
