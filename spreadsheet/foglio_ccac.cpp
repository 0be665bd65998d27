#include "spreadsheet/foglio_ccac.h"

#include <functional>

#include "common/CondizioniBatteriaAcqua.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiLingua.h"
#include "common/DatiMacchina.h"
#include "common/RisultatiFoglioCCAC.h"
#include "common/RisultatiSpettro.h"
#include "common/RisultatiUnita.h"
#include "common/StatoForm.h"
#include "common/controlli.h"
#include "common/number_format.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "inputs/condizioni.h"
#include "shell/shell.h"
#include "spreadsheet/motore_foglio.h"

namespace FoglioCCAC {

namespace {

struct CartellaFamiglia {
    char famiglia, variante;  // variant '\0': any
    const char* file;
};
const CartellaFamiglia kCartelle[] = {
    {'K', 'C', "DATIKDAN.xls"},
    {'K', 'R', "DATIKDANRAD.xls"},
    {'P', '\0', "DATIPDAN.xls"},
};

}  // namespace

std::string Cartella(char famiglia, char variante) {
    for (const auto& c : kCartelle)
        if (c.famiglia == famiglia && (c.variante == '\0' || c.variante == variante)) return c.file;
    return {};
}

const std::vector<Serie>& TabellaSerie() {
    static const std::vector<Serie> t = {
        {"PADR", "A", "B"}, {"PWDR", "C", "D"}, {"PZDR", "E", "F"}, {"PFDR", "G", "H"}, {"PCDR", "I", "J"},
        {"PDDR", "K", "L"}, {"PQDR", "M", "N"}, {"KADC", "A", "B"}, {"KWDC", "C", "D"}, {"KZDC", "E", "F"},
        {"KCDC", "G", "H"}, {"KADR", "A", "B"}, {"KWDR", "C", "D"}, {"KZDR", "E", "F"}, {"KCDR", "I", "J"},
    };
    return t;
}

const Serie* TrovaSerie(const std::string& codice) {
    if (codice.size() != 4) return nullptr;
    const char flusso = codice[2];
    if (flusso != 'U' && flusso != 'D' && flusso != 'X') return nullptr;
    for (const auto& s : TabellaSerie()) {
        std::string f = s.foglio;
        if (f[0] == codice[0] && f[1] == codice[1] && f[3] == codice[3]) return &s;
    }
    return nullptr;
}

}  // namespace FoglioCCAC

namespace Mod_main {

namespace {

using MotoreFoglio::Valore;

Valore Numero(Single v) {
    return Valore::Numero(double(v));
}
Valore KW(Single w) {
    return Numero(Single(double(w) / 1000.0));
}

// The input cells of sheet INPUT in the order they are written: the value of
// the unit kinds with a refrigerant coil, and of the chilled-water kind "C".
struct Ingresso {
    const char* cella;
    std::function<Valore()> espansione, acquaRefrigerata;
};

struct Codici {
    std::string modello, serie, taglia;
};

std::vector<Ingresso> Ingressi(const Codici& c) {
    auto zero = [] { return Valore::Numero(0); };
    auto testo = [](const std::string& t) { return [t] { return Valore::Testo(t); }; };
    auto ogni = [](const char* cella, std::function<Valore()> f) { return Ingresso{cella, f, f}; };
    return {
        {"D8", [] { return Numero(CondizioniCalcolo.Tsa_ev); },
         [] { return Numero(CondizioniBatteriaAcqua.Tsa_batt); }},
        {"D9", [] { return Numero(CondizioniCalcolo.Ur_ev); },
         [] { return Numero(CondizioniBatteriaAcqua.Ur_batt); }},
        ogni("D10", zero),
        ogni("D11", zero),
        ogni("D12", [] { return Numero(CondizioniBatteriaAcqua.Tw_out_batt); }),
        ogni("D13", [] { return Numero(CondizioniBatteriaAcqua.Tw_in_batt); }),
        ogni("D14", [] { return Numero(CondizioniCalcolo.Tw_in_cn); }),
        ogni("D15", [] { return Numero(CondizioniCalcolo.Tw_out_cn); }),
        ogni("D16", [] { return Numero(CondizioniCalcolo.Glic_ev); }),
        {"D17", [] { return KW(RisultatiUnita.Pot_frig); }, [] { return KW(RisultatiUnita.Pot_batt_acqua); }},
        ogni("D18", [] { return Numero(RisultatiUnita.SHR); }),
        {"D19", [] { return KW(RisultatiUnita.Pot_ass); }, zero},
        ogni("D20", [] { return Numero(RisultatiUnita.Corrente_compr); }),
        {"D21", [] { return KW(RisultatiUnita.Pot_batt_acqua); }, zero},
        {"D22", [] { return Numero(DatiMacchina.Portata_aria_ev); },
         [] { return Numero(CondizioniBatteriaAcqua.Portata_aria_batt); }},
        ogni("D23", testo(c.modello)),
        ogni("D25", testo(c.serie)),
        ogni("D26", testo(c.taglia)),
        ogni("D28", testo(DatiLingua.LinguaColonna)),
    };
}

// A cell's value as the lists hold it: a number in the user's number format.
std::string Testo(const Valore& v) {
    switch (v.tipo) {
        case Valore::Tipo::Numero:
            return FormatoNumeri::TestoDouble(v.numero);
        case Valore::Tipo::Testo:
            return v.testo;
        default:
            return {};
    }
}

// One block of a list: entries 1..ultimo from rows rigaPrimo.. of column U
// of the series sheet, or of the series' caption or unit column of the
// language sheet.
enum class Colonna { Valori, Descrizioni, Unita };
struct Blocco {
    VArray<std::string, 0, 50> TRisultatiFoglioCCAC::*lista;
    Colonna colonna;
    int ultimo, rigaPrimo;
};

void Svuota() {
    auto& r = RisultatiFoglioCCAC;
    for (auto* l : {&r.ValoriCCAC, &r.ValoriCondStd, &r.ValoriCondLn, &r.DescrizioniCCAC, &r.DescrizioniCond,
                    &r.UnitaCCAC, &r.UnitaCond})
        for (int i = 0; i <= 50; ++i) (*l)(i).clear();
}

void MostraErrore(const MotoreFoglio::Errore& e) {
    Ui::Finestre().MsgBox("Error " + std::to_string(e.Numero()) + ": " + e.what(),
                          Ui::vbOKOnly | Ui::vbExclamation, TitoloApplicazione);
}

std::string Mid(const std::string& s, size_t da, size_t n) {
    return da < s.size() ? s.substr(da, n) : std::string();
}

// The run; false when it failed or the code was refused.
bool EseguiFoglio() {
    auto& r = RisultatiFoglioCCAC;
    Svuota();
    r.FlagFoglioFallito = -1;
    std::string& codice = DatiMacchina.CodiceModello;
    const char famiglia = codice.size() > 0 ? codice[0] : '\0';
    const char tipo = codice.size() > 1 ? codice[1] : '\0';
    const char variante = codice.size() > 3 ? codice[3] : '\0';
    const std::string taglia = Mid(codice, 4, 4);
    const std::string file = FoglioCCAC::Cartella(famiglia, variante);
    if (file.empty()) {
        Ui::Finestre().MsgBox("Not yet available", Ui::vbOKOnly, TitoloApplicazione);
        StatoForm.FlagAnteprima = -1;
        return false;
    }
    StatoForm.FlagAnteprima = 0;
    Codici c;
    c.modello = std::string(1, famiglia) + tipo + StatoForm.DirezioneFlusso + variante + taglia;
    if (c.modello.size() > 8) c.modello.resize(8);
    codice = c.modello;
    c.serie = codice.substr(0, std::min<size_t>(4, codice.size()));
    c.taglia = taglia;
    const bool acquaRefrigerata = tipo == 'C';

    std::unique_ptr<MotoreFoglio::CartellaLavoro> cartella;
    try {
        cartella = MotoreFoglio::ApriCopiaDiSessione(file, MotoreFoglio::PasswordCartelle());
        for (const auto& i : Ingressi(c)) {
            Valore v = acquaRefrigerata ? i.acquaRefrigerata() : i.espansione();
            if (v.tipo == Valore::Tipo::Testo)
                cartella->ScriviTesto("INPUT", i.cella, v.testo);
            else
                cartella->ScriviNumero("INPUT", i.cella, v.numero);
        }
        cartella->Ricalcola();
        const FoglioCCAC::Serie* serie = FoglioCCAC::TrovaSerie(c.serie);
        if (!serie)
            throw MotoreFoglio::Errore(MotoreFoglio::Causa::FoglioAssente,
                                       "The series \"" + c.serie + "\" has no sheet in " + file + ".");
        const std::string lingua = DatiLingua.LinguaColonna;
        using T = TRisultatiFoglioCCAC;
        const Blocco blocchi[] = {
            {&T::ValoriCCAC, Colonna::Valori, 44, 3},
            {&T::ValoriCondStd, Colonna::Valori, 13, 47},
            {&T::ValoriCondLn, Colonna::Valori, 13, 63},
            {&T::DescrizioniCCAC, Colonna::Descrizioni, 43, 2},
            {&T::DescrizioniCond, Colonna::Descrizioni, 13, 46},
            {&T::UnitaCCAC, Colonna::Unita, 43, 2},
            {&T::UnitaCond, Colonna::Unita, 13, 46},
        };
        for (const auto& b : blocchi) {
            const std::string foglio = b.colonna == Colonna::Valori ? serie->foglio : lingua;
            const std::string colonna = b.colonna == Colonna::Valori        ? "U"
                                        : b.colonna == Colonna::Descrizioni ? serie->colonnaDescrizioni
                                                                            : serie->colonnaUnita;
            auto valori = cartella->LeggiColonna(foglio, colonna, b.rigaPrimo, b.rigaPrimo + b.ultimo - 1);
            for (int k = 1; k <= b.ultimo; ++k) (r.*b.lista)(k) = Testo(valori[static_cast<size_t>(k - 1)]);
        }
        cartella->Salva();
        cartella->Chiudi();
        r.FlagFoglioFallito = 0;
        return true;
    } catch (const MotoreFoglio::Errore& e) {
        MostraErrore(e);
        if (cartella) {
            // What was written stays in the session copy; close what was opened.
            try {
                cartella->Salva();
            } catch (const MotoreFoglio::Errore&) {
            }
            cartella->Chiudi();
        }
    }
    Svuota();
    StatoForm.FlagAnteprima = -1;
    return false;
}

void Intestazione(Ui::Controllo& g) {
    g.SetRows(0);
    g.AddItem(Stringa(15) + "\t\t" + DatiMacchina.CodiceModello);
    g.SetColAlignment(2, 4);
}

}  // namespace

void FoglioDatiCCAC() {
    EseguiFoglio();
}

void CaricaGridCCAC() {
    const bool riuscito = EseguiFoglio();
    auto& g = Ui::Forms("frmDettaglio1")("Grid_CCAC");
    g.SetFixedRows(0);
    Intestazione(g);
    if (!riuscito) return;
    const auto& r = RisultatiFoglioCCAC;
    for (int k = 1; k <= FoglioCCAC::RigheGriglia; ++k)
        g.AddItem(r.DescrizioniCCAC(k) + "\t" + r.UnitaCCAC(k) + "\t" + r.ValoriCCAC(k));
}

void CaricaGridCondensatore() {
    auto& f = Ui::Forms("frmcondensatore");
    auto& std_ = f("Grid_std");
    auto& ln = f("Grid_ln");
    for (auto* g : {&std_, &ln}) {
        g->SetFixedRows(0);
        Intestazione(*g);
        g->SetColAlignment(0, 1);
    }
    const auto& r = RisultatiFoglioCCAC;
    if (r.FlagFoglioFallito == -1) return;
    for (int k = 1; k <= FoglioCCAC::RigheGriglia; ++k) {
        std_.AddItem(r.DescrizioniCond(k) + "\t" + r.UnitaCond(k) + "\t" + r.ValoriCondStd(k));
        ln.AddItem(r.DescrizioniCond(k) + "\t" + r.UnitaCond(k) + "\t" + r.ValoriCondLn(k));
    }
}

void SpettroSonoro() {
    auto& f = Ui::Forms("frmsonoro1");
    // The distance as a number held to 1-50, the directivity from its list.
    auto& box = f("txtDistanza");
    double distanza = mic1::ValNumero(box.Text());
    if (distanza < 1) distanza = 1;
    if (distanza > 50) distanza = 50;
    box.SetText(FormatoNumeri::TestoSingle(distanza));
    auto& cbo = f("cboDirezione1");
    double direttivita = cbo.ListIndex() >= 0 ? FormatoNumeri::Val(cbo.List(cbo.ListIndex())) : 2;
    if (direttivita <= 0) direttivita = 2;

    std::vector<std::string> bande(9);
    for (int j = 1; j <= 9; ++j) RisultatiSpettro.LivelliSpettro(j) = 0;
    auto& g = f("Grid_sonoro");
    g.SetFixedRows(0);
    g.SetFixedCols(0);
    g.SetRows(0);
    try {
        auto cartella =
            MotoreFoglio::ApriCopiaDiSessione(FoglioCCAC::CartellaSpettro, MotoreFoglio::PasswordCartelle());
        cartella->ScriviTesto("OUTPUT", "E3", Mid(DatiMacchina.CodiceModello, 4, 4));
        cartella->ScriviNumero("OUTPUT", "E4", distanza);
        cartella->ScriviNumero("OUTPUT", "E5", direttivita);
        cartella->Ricalcola();
        for (int j = 1; j <= 9; ++j) {
            const std::string colonna(1, static_cast<char>('C' + j - 1));
            bande[static_cast<size_t>(j - 1)] = Testo(cartella->Leggi("OUTPUT", colonna + "36"));
            Valore v = cartella->Leggi("OUTPUT", colonna + "37");
            double livello = v.tipo == Valore::Tipo::Numero  ? v.numero
                             : v.tipo == Valore::Tipo::Testo ? FormatoNumeri::Val(v.testo)
                                                             : 0;
            RisultatiSpettro.LivelliSpettro(j) = Single(livello);
        }
        cartella->Salva();
        cartella->Chiudi();
    } catch (const MotoreFoglio::Errore& e) {
        MostraErrore(e);
        for (int j = 1; j <= 9; ++j) RisultatiSpettro.LivelliSpettro(j) = 0;
        f("MSChart1").SetDatiGrafico({});
        return;
    }
    std::string righe[2];
    std::vector<Ui::PuntoGrafico> punti;
    for (int j = 1; j <= 9; ++j) {
        const char* sep = j > 1 ? "\t" : "";
        const std::string& banda = bande[static_cast<size_t>(j - 1)];
        const Single livello = RisultatiSpettro.LivelliSpettro(j);
        righe[0] += sep + banda;
        righe[1] += sep + FormatoNumeri::TestoSingle(livello);
        punti.push_back({banda, double(livello)});
    }
    g.AddItem(righe[0]);
    g.AddItem(righe[1]);
    f("MSChart1").SetDatiGrafico(std::move(punti));
}

}  // namespace Mod_main
