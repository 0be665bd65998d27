#include "print/scheda_ccac.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "common/CondizioniBatteriaAcqua.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiLingua.h"
#include "common/DatiMacchina.h"
#include "common/RisultatiFoglioCCAC.h"
#include "common/RisultatiUnita.h"
#include "common/StatoForm.h"
#include "common/number_format.h"
#include "common/program_folder.h"
#include "common/runtime.h"
#include "common/stringhe.h"
#include "print/documento_docx.h"
#include "print/frmDatiStampa.h"
#include "print/stampa_word.h"
#include "shell/shell.h"

namespace fs = std::filesystem;

namespace SchedaCCAC {

namespace {

// What the sheet does with its two condenser tables.
enum class Condensatori {
    Riempi,   // titles and both lists typed
    Elimina,  // both tables deleted
    Lascia,   // left as the template has them
};

// The unit kinds and what the walk types for each.
struct Tipo {
    char Lettera;
    bool AcquaRefrigerata;   // the chilled-water template, water-coil air and capacity, 36 result rows
    bool Riscaldamento;      // the electric-heating cell gets "0"
    bool AcquaCondensatore;  // condenser water in - out
    bool BatteriaAcqua;      // water-coil water in - out
    bool Glicole;            // the glycol, else "-"
    bool Remoto;             // the mark of the air-cooled remote condenser
    bool Acqua;              // the mark of the water-cooled condenser
    int Titolo1, Titolo2;    // strings of the condenser tables' titles; 0 an empty title
    Condensatori Tabelle;
};

using C = Condensatori;
//                      chilled heat  cond.  coil   glycol remote water titles   condenser tables
constexpr Tipo Tipi[] = {
    {'A', false, true,  false, false, false, true,  false, 78, 80, C::Riempi},
    {'D', false, true,  false, false, true,  true,  false, 78, 80, C::Riempi},
    {'W', false, true,  true,  false, true,  false, true,  79, 81, C::Riempi},
    {'F', false, false, true,  true,  true,  false, true,  79, 81, C::Riempi},
    {'Q', false, false, true,  true,  true,  false, true,  79, 81, C::Riempi},
    {'Z', false, false, true,  false, true,  false, false, 0,  0,  C::Elimina},
    {'C', true,  false, false, true,  true,  false, false, 0,  0,  C::Lascia},
};
// A kind the table does not name: the direct-expansion sheet with nothing
// typed for the cells of particular kinds.
constexpr Tipo AltroTipo = {'\0', false, false, false, false, true, false, false, 0, 0, C::Riempi};

const Tipo& TipoDi(const std::string& codice) {
    const char lettera = codice.size() > 1 ? codice[1] : '\0';
    for (const auto& t : Tipi)
        if (t.Lettera == lettera) return t;
    return AltroTipo;
}

std::string N(double v) {
    return FormatoNumeri::TestoSingle(v);
}

// The air-flow direction in the language of the sheet, as the calculation
// workbook's row of it reads.
std::string Direzione(const std::string& d) {
    if (d == "D") return Stringa(121);
    if (d == "U") return Stringa(122);
    if (d == "X") return Stringa(123);
    return {};
}

// One result row: caption, unit and value, each followed by a cell.
void Riga(Documento::Cursore& doc, const std::string& descrizione, const std::string& unita,
          const std::string& valore) {
    doc.Scrivi(descrizione);
    doc.Cella(1);
    doc.Scrivi(unita);
    doc.Cella(1);
    doc.Scrivi(valore);
    doc.Cella(1);
}

// Cell n of a list of the workbook run ("" beyond its bounds).
template <typename Lista>
std::string Voce(const Lista& l, int n) {
    return n >= l.LBound && n <= l.UBound ? std::string(l(n)) : std::string();
}

}  // namespace

std::string Modello(const std::string& codice, const std::string& lingua) {
    return std::string(TipoDi(codice).AcquaRefrigerata ? "MODELLO_CW_" : "MODELLO_") + lingua + ".docx";
}

void Scrivi(Documento::Cursore& doc, const std::string& data) {
    const std::string codice = DatiMacchina.CodiceModello;
    const Tipo& t = TipoDi(codice);
    const auto& cc = CondizioniCalcolo;
    const auto& ba = CondizioniBatteriaAcqua;
    const auto& r = RisultatiFoglioCCAC;
    const double aria = t.AcquaRefrigerata ? ba.Tsa_batt.Value() : cc.Tsa_ev.Value();
    const double umidita = t.AcquaRefrigerata ? ba.Ur_batt.Value() : cc.Ur_ev.Value();
    // The unit's capacity in kW, in single precision.
    const Single potenza =
        (t.AcquaRefrigerata ? RisultatiUnita.Pot_batt_acqua.Value() : RisultatiUnita.Pot_frig.Value()) / 1000.0;
    const std::string refrigerante = t.AcquaRefrigerata ? Stringa(77) : std::string(DatiMacchina.Fluido);

    // Customer, reference and date.
    doc.Cella(1);
    doc.Scrivi("");
    doc.Cella(2);
    doc.Scrivi("");
    doc.Cella(2);
    doc.Scrivi(data);
    // Configuration, capacity, design conditions, condensation.
    doc.RigaSotto(7);
    doc.Cella(5);
    doc.Scrivi(Direzione(StatoForm.DirezioneFlusso));
    doc.Cella(6);
    doc.Scrivi(refrigerante);
    doc.Cella(18);
    // In kW to two decimals, as the workbook's own figures of the sheet.
    doc.Scrivi(N(FormatoNumeri::ArrotondaDecimali(potenza, 2)));
    doc.Cella(6);
    doc.Scrivi(N(aria));
    doc.Cella(3);
    doc.Scrivi(N(umidita));
    doc.Cella(3);
    if (t.Riscaldamento) doc.Scrivi(N(0));
    doc.Cella(3);
    if (t.AcquaCondensatore) doc.Scrivi(N(cc.Tw_in_cn) + " - " + N(cc.Tw_out_cn));
    doc.Cella(3);
    if (t.BatteriaAcqua) doc.Scrivi(N(ba.Tw_in_batt) + " - " + N(ba.Tw_out_batt));
    doc.Cella(3);
    doc.Scrivi(t.Glicole ? N(cc.Glic_ev) : std::string("-"));
    doc.Cella(6);
    if (t.Remoto) doc.Scrivi("Y");
    doc.Cella(3);
    if (t.Acqua) doc.Scrivi("Y");
    // The model and the unit's results.
    doc.Cella(36);
    doc.RigaSotto(2);
    doc.Cella(3);
    doc.Scrivi(codice);
    doc.Cella(1);
    const int righe = t.AcquaRefrigerata ? 36 : 42;
    for (int k = 1; k <= righe; ++k)
        Riga(doc, Voce(r.DescrizioniCCAC, k), Voce(r.UnitaCCAC, k), Voce(r.ValoriCCAC, k));
    // The remote condensers or dry coolers, standard and low noise.
    doc.RigaSotto(3);
    if (t.Tabelle == C::Elimina) {
        doc.EliminaTabella();
        doc.RigaSotto(4);
        doc.EliminaTabella();
        return;
    }
    doc.Scrivi(t.Titolo1 ? Stringa(t.Titolo1) : std::string());
    if (t.Tabelle == C::Lascia) return;
    doc.Cella(6);
    for (int k = 1; k <= 13; ++k)
        Riga(doc, Voce(r.DescrizioniCond, k), Voce(r.UnitaCond, k), Voce(r.ValoriCondStd, k));
    doc.RigaSotto(4);
    doc.Scrivi(t.Titolo2 ? Stringa(t.Titolo2) : std::string());
    doc.Cella(6);
    for (int k = 1; k <= 13; ++k)
        Riga(doc, Voce(r.DescrizioniCond, k), Voce(r.UnitaCond, k), Voce(r.ValoriCondLn, k));
}

}  // namespace SchedaCCAC

namespace Mod_main {

void DocumentoWordCCAC() {
    const std::string& lingua = DatiLingua.LinguaColonna;
    // The language column names the template: only a plain word does.
    const bool parola = !lingua.empty() && std::all_of(lingua.begin(), lingua.end(),
                                                       [](unsigned char c) { return std::isalpha(c) != 0; });
    const fs::path modello = fs::path(Cartella::Programma()) / "Stampa" /
                             SchedaCCAC::Modello(DatiMacchina.CodiceModello, parola ? lingua : "?");
    if (!parola || !Documento::ModelloPresente(modello)) throw Documento::NonLetto::Mancante(modello);
    Documento::Docx doc(modello);
    SchedaCCAC::Scrivi(doc, frmDatiStampa::DataOggi());
    StampaReport::SalvaEApri(doc, DatiMacchina.CodiceModello);
}

}  // namespace Mod_main
