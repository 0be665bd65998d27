/*
 * Runs the close-control calculation workbooks and the sound-spectrum workbook for the displayed
 * model through MotoreFoglio, and fills the result lists, grids and chart from what they compute.
 * FamigliaScelta prepares the family's workbook and the spectrum workbook. EseguiFoglio rebuilds
 * the model code, writes the operating point into INPUT column D, recomputes, and reads values,
 * captions and units into RisultatiFoglioCCAC, emptying them again on failure. CaricaGridCCAC runs
 * it and fills Grid_CCAC; CaricaGridCondensatore runs nothing and shows what the last run or
 * SenzaFoglioCCAC left, so one of them must come first. Every failure is shown through
 * MostraErrore.
 */
#include "spreadsheet/foglio_ccac.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

#include "common/CondizioniBatteriaAcqua.h"
#include "common/CondizioniCalcolo.h"
#include "common/DatiLingua.h"
#include "common/DatiMacchina.h"
#include "common/RisultatiFoglioCCAC.h"
#include "common/RisultatiSpettro.h"
#include "common/RisultatiUnita.h"
#include "common/StatoForm.h"
#include "common/causa.h"
#include "common/codici.h"
#include "common/controlli.h"
#include "common/messaggi.h"
#include "common/number_format.h"
#include "common/program_folder.h"
#include "common/segnali.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "data/error_log.h"
#include "inputs/condizioni.h"
#include "shell/shell.h"
#include "spreadsheet/motore_foglio.h"

namespace FoglioCCAC {

namespace {

struct CartellaFamiglia {
    // A '\0' variant in the table matches any variant letter, including '\0' itself.
    char famiglia, variante;  // variant '\0': any
    const char* file;
};
// Searched in order and the first match wins: Cartella('K','R') gives "DATIKDANRAD.xls",
// Cartella('P','X') gives "DATIPDAN.xls", and Cartella('K','X') gives "", which EseguiFoglio
// answers with "Not yet available".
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

// Every sheet name has 'D' as its third character, the place TrovaSerie ignores, so each entry
// stands for the same series with any air-flow letter.
const std::vector<Serie>& TabellaSerie() {
    static const std::vector<Serie> t = {
        {"PADR", "A", "B"}, {"PWDR", "C", "D"}, {"PZDR", "E", "F"}, {"PFDR", "G", "H"}, {"PCDR", "I", "J"},
        {"PDDR", "K", "L"}, {"PQDR", "M", "N"}, {"KADC", "A", "B"}, {"KWDC", "C", "D"}, {"KZDC", "E", "F"},
        {"KCDC", "G", "H"}, {"KADR", "A", "B"}, {"KWDR", "C", "D"}, {"KZDR", "E", "F"}, {"KCDR", "I", "J"},
    };
    return t;
}

void FamigliaScelta(const std::string& tipoMacchina, const std::string& idFamiglia) {
    using namespace Codici;
    // Types that are not close-control prepare no workbook at all, not even the spectrum one.
    if (!FattiDelTipo(tipoMacchina).CloseControl()) return;
    // The workbook of the family's models, whose codes begin with the
    // family's letters.
    std::vector<std::string> cartelle;
    // The variant is the fourth character of the family id; with no matching workbook only the
    // spectrum workbook is prepared.
    const std::string cartella =
        Cartella(idFamiglia.empty() ? '\0' : idFamiglia[0], idFamiglia.size() > 3 ? idFamiglia[3] : '\0');
    if (!cartella.empty()) cartelle.push_back(cartella);
    cartelle.push_back(CartellaSpettro);
    MotoreFoglio::Prepara(cartelle);
}

const Serie* TrovaSerie(const std::string& codice) {
    // Any code other than exactly four characters, or whose third character is not U, D or X, is
    // no series; EseguiFoglio then raises FoglioAssente.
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
    // Watts to kilowatts, passed through Single: 12500 W becomes 12.5.
    return Numero(Single(double(w) / 1000.0));
}

// The input cells of sheet INPUT, column D, in the order they are written:
// the value of the unit kinds with a refrigerant coil, and of the
// chilled-water kind "C". Rows 24 and 27 are not written.
constexpr int PrimaRigaIngressi = 8, UltimaRigaIngressi = 28;
// A row of INPUT and the two producers of its value; EseguiFoglio calls one of them, by the unit
// kind, when the run writes, so the globals are read at that moment.
struct Ingresso {
    int riga;
    std::function<Valore()> espansione, acquaRefrigerata;
};

struct CodiciFoglio {
    std::string modello, serie, taglia;
};

// Nineteen entries, rows 8 to 28 without 24 and 27; the text producers copy their string, so the
// lambdas do not depend on `c` once built.
std::vector<Ingresso> Ingressi(const CodiciFoglio& c) {
    auto zero = [] { return Valore::Numero(0); };
    auto testo = [](const std::string& t) { return [t] { return Valore::Testo(t); }; };
    // A row whose value is the same for both unit kinds.
    auto ogni = [](int riga, std::function<Valore()> f) { return Ingresso{riga, f, f}; };
    return {
        {8, [] { return Numero(CondizioniCalcolo.Tsa_ev); },
         [] { return Numero(CondizioniBatteriaAcqua.Tsa_batt); }},
        {9, [] { return Numero(CondizioniCalcolo.Ur_ev); },
         [] { return Numero(CondizioniBatteriaAcqua.Ur_batt); }},
        ogni(10, zero),
        ogni(11, zero),
        ogni(12, [] { return Numero(CondizioniBatteriaAcqua.Tw_out_batt); }),
        ogni(13, [] { return Numero(CondizioniBatteriaAcqua.Tw_in_batt); }),
        ogni(14, [] { return Numero(CondizioniCalcolo.Tw_in_cn); }),
        ogni(15, [] { return Numero(CondizioniCalcolo.Tw_out_cn); }),
        ogni(16, [] { return Numero(CondizioniCalcolo.Glic_ev); }),
        {17, [] { return KW(RisultatiUnita.Pot_frig); }, [] { return KW(RisultatiUnita.Pot_batt_acqua); }},
        ogni(18, [] { return Numero(RisultatiUnita.SHR); }),
        {19, [] { return KW(RisultatiUnita.Pot_ass); }, zero},
        ogni(20, [] { return Numero(RisultatiUnita.Corrente_compr); }),
        {21, [] { return KW(RisultatiUnita.Pot_batt_acqua); }, zero},
        {22, [] { return Numero(DatiMacchina.Portata_aria_ev); },
         [] { return Numero(CondizioniBatteriaAcqua.Portata_aria_batt); }},
        ogni(23, testo(c.modello)),
        ogni(25, testo(c.serie)),
        ogni(26, testo(c.taglia)),
        ogni(28, testo(DatiLingua.LinguaColonna)),
    };
}

// A cell's value as the lists hold it: a number in the user's number format.
std::string Testo(const Valore& v) {
    // Any other cell type, such as an empty or error cell, reads as an empty string.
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
    // Member pointer to one of the seven lists of TRisultatiFoglioCCAC; a block fills entries
    // 1..ultimo, and entry 0 is only ever cleared.
    VArray<std::string, 0, 50> TRisultatiFoglioCCAC::*lista;
    Colonna colonna;
    int ultimo, rigaPrimo;
};

// Clears entries 0 to 50 of all seven lists, so neither a failed run nor SenzaFoglioCCAC leaves
// figures of an earlier run.
void Svuota() {
    auto& r = RisultatiFoglioCCAC;
    for (auto* l : {&r.ValoriCCAC, &r.ValoriCondStd, &r.ValoriCondLn, &r.DescrizioniCCAC, &r.DescrizioniCond,
                    &r.UnitaCCAC, &r.UnitaCond})
        for (int i = 0; i <= 50; ++i) (*l)(i).clear();
}

// The failure of the run of `procedura` on the workbook `file` being
// handled, in a box: "Error", its run-time error number and its sentence (a
// failure without a number, its sentence alone; one that names no file, as
// memory that ran out, said of the workbook). The engine's own account of
// one (LibreOffice's, of a start that failed) goes to the error log after
// the sentence, without a box of its own. The end of the program is no
// failure: it goes on. A failure already said in this input of the user
// (MotoreFoglio::GiaDetto: LibreOffice that did not answer) is not said
// again.
void MostraErrore(const std::string& procedura, const std::string& file) {
    // Rethrows the exception being handled to sort it, so this must be called only inside a catch
    // block; an interruption goes on to the caller, and GiaDetto is dropped with no box.
    try {
        throw;
    } catch (const Segnali::Interrotto&) {
        throw;
    } catch (const MotoreFoglio::GiaDetto&) {
    } catch (...) {
        Causa::Fallimento f = Causa::Corrente();
        // A failure with no Cosa and no Dove is restated as CartellaNonAperta of the workbook,
        // wrapping the original, and numbered 1004 if it still has no number.
        if (f.Cosa() == 0 && f.Dove().empty()) {
            Causa::Fallimento delFoglio(Messaggi::CartellaNonAperta, Cartella::File(file), f);
            if (delFoglio.Numero() == 0) delFoglio.ConNumero(1004);
            f = delFoglio;
        }
        // The detail is logged under the procedure's name before the box, so it is written even
        // while the box waits.
        if (!f.Dettaglio().empty())
            RegistraResoconto(procedura, std::string(f.what()) + ": " + f.Dettaglio());
        Ui::Finestre().MsgBox(
            f.Numero() != 0 ? "Error " + std::to_string(f.Numero()) + ": " + f.what() : f.what(),
            Ui::vbOKOnly | Ui::vbExclamation, TitoloApplicazione);
    }
}

// substr shortens a count that runs past the end; a start past the end gives "": Mid("KCDR0123",
// 4, 4) is "0123".
std::string Mid(const std::string& s, size_t da, size_t n) {
    return da < s.size() ? s.substr(da, n) : std::string();
}

// The run; false when it failed or the code was refused.
bool EseguiFoglio() {
    auto& r = RisultatiFoglioCCAC;
    Svuota();
    // Marked failed before anything runs; only a completed run clears it.
    r.FlagFoglioFallito = -1;
    std::string& codice = DatiMacchina.CodiceModello;
    const char famiglia = codice.size() > 0 ? codice[0] : '\0';
    const char tipo = codice.size() > 1 ? codice[1] : '\0';
    const char variante = codice.size() > 3 ? codice[3] : '\0';
    const std::string taglia = Mid(codice, 4, 4);
    const std::string file = FoglioCCAC::Cartella(famiglia, variante);
    // No workbook for this family and variant: the lists stay empty from Svuota and both flags
    // stay at -1.
    if (file.empty()) {
        Ui::Finestre().MsgBox("Not yet available", Ui::vbOKOnly, TitoloApplicazione);
        StatoForm.FlagAnteprima = -1;
        return false;
    }
    StatoForm.FlagAnteprima = 0;
    CodiciFoglio c;
    // Family, type, flow direction, variant and size, cut to 8 characters: "KCDR0123" with
    // direction "U" becomes "KCUR0123", series "KCUR".
    c.modello = std::string(1, famiglia) + tipo + StatoForm.DirezioneFlusso + variante + taglia;
    if (c.modello.size() > 8) c.modello.resize(8);
    // The rebuilt code replaces CodiceModello, so the grid headings and the spectrum's size read
    // it.
    codice = c.modello;
    c.serie = codice.substr(0, std::min<size_t>(4, codice.size()));
    c.taglia = taglia;
    // Type 'C' takes the chilled-water producer of every row, any other type the refrigerant-coil
    // one.
    const bool acquaRefrigerata = tipo == 'C';

    try {
        MotoreFoglio::SuCopiaDiSessione(
            file, MotoreFoglio::PasswordCartelle(), [&](MotoreFoglio::CartellaLavoro& cartella) {
                // One slot per row 8 to 28, at index riga - 8; rows 24 and 27 keep nullopt.
                std::vector<std::optional<Valore>> ingressi(UltimaRigaIngressi - PrimaRigaIngressi + 1);
                for (const auto& i : Ingressi(c))
                    ingressi[static_cast<size_t>(i.riga - PrimaRigaIngressi)] =
                        acquaRefrigerata ? i.acquaRefrigerata() : i.espansione();
                cartella.ScriviColonna("INPUT", "D", PrimaRigaIngressi, ingressi);
                cartella.Ricalcola();
                // Looked up inside the callback, so an unknown series fails through the same
                // handler as the workbook itself.
                const FoglioCCAC::Serie* serie = FoglioCCAC::TrovaSerie(c.serie);
                if (!serie)
                    throw MotoreFoglio::Errore(MotoreFoglio::Causa::FoglioAssente,
                                               "The series \"" + c.serie + "\" has no sheet in " + file + ".",
                                               file, c.serie);
                const std::string lingua = DatiLingua.LinguaColonna;
                using T = TRisultatiFoglioCCAC;
                // Values: column U rows 3-46 for the unit, 47-59 standard condenser, 63-75
                // low-noise condenser; captions and units: rows 2-44 for the unit, 46-58 for the
                // condenser.
                const Blocco blocchi[] = {
                    {&T::ValoriCCAC, Colonna::Valori, 44, 3},
                    {&T::ValoriCondStd, Colonna::Valori, 13, 47},
                    {&T::ValoriCondLn, Colonna::Valori, 13, 63},
                    {&T::DescrizioniCCAC, Colonna::Descrizioni, 43, 2},
                    {&T::DescrizioniCond, Colonna::Descrizioni, 13, 46},
                    {&T::UnitaCCAC, Colonna::Unita, 43, 2},
                    {&T::UnitaCond, Colonna::Unita, 13, 46},
                };
                // Each column read once, from the first row a block takes to the last.
                struct Lettura {
                    int da = 0, a = 0;
                    std::vector<Valore> valori;
                };
                // Blocks of one column share one read covering all their rows: Valori reads
                // U3:U75, so ValoriCondLn(1), row 63, is at index 60.
                std::map<Colonna, Lettura> letture;
                for (const auto& b : blocchi) {
                    auto [it, nuova] =
                        letture.try_emplace(b.colonna, Lettura{b.rigaPrimo, b.rigaPrimo + b.ultimo - 1, {}});
                    it->second.da = std::min(it->second.da, b.rigaPrimo);
                    it->second.a = std::max(it->second.a, b.rigaPrimo + b.ultimo - 1);
                }
                for (auto& [colonna, l] : letture) {
                    const bool valori = colonna == Colonna::Valori;
                    // Values come from the series sheet, captions and units from the sheet named
                    // by the language, at the series' own columns.
                    const std::string foglio = valori ? serie->foglio : lingua;
                    const std::string lettera = valori                            ? "U"
                                                : colonna == Colonna::Descrizioni ? serie->colonnaDescrizioni
                                                                                  : serie->colonnaUnita;
                    l.valori = cartella.LeggiColonna(foglio, lettera, l.da, l.a);
                }
                for (const auto& b : blocchi) {
                    const Lettura& l = letture[b.colonna];
                    for (int k = 1; k <= b.ultimo; ++k)
                        (r.*b.lista)(k) = Testo(l.valori[static_cast<size_t>(b.rigaPrimo + k - 1 - l.da)]);
                }
                // A workbook whose series sheet gives none of the unit's figures,
                // or whose language sheet none of their captions (damaged, and
                // opened as LibreOffice could repair it), has not run.
                auto vuota = [](const VArray<std::string, 0, 50>& lista, int ultimo) {
                    for (int k = 1; k <= ultimo; ++k)
                        if (!lista(k).empty()) return false;
                    return true;
                };
                // Only the unit's values and captions are checked; empty condenser blocks or units
                // do not fail the run.
                const std::pair<std::string, const char*> mancanti[] = {
                    {vuota(r.ValoriCCAC, 44) ? std::string(serie->foglio) : std::string(), "figures"},
                    {vuota(r.DescrizioniCCAC, 43) ? lingua : std::string(), "captions"},
                };
                for (const auto& [foglio, cosa] : mancanti)
                    if (!foglio.empty())
                        throw MotoreFoglio::Errore(MotoreFoglio::Causa::Danneggiata,
                                                   "The sheet \"" + foglio + "\" is missing from " + file +
                                                       " or gives no " + cosa + ": the workbook is damaged.",
                                                   file);
            });
        // Reached only once the callback returned without raising.
        r.FlagFoglioFallito = 0;
        return true;
    } catch (...) {
        // An interruption rethrown by MostraErrore leaves here, skipping the clearing below.
        MostraErrore("FoglioDatiCCAC", file);
    }
    // A failure halfway through the reads may have filled some lists; they are emptied again.
    Svuota();
    StatoForm.FlagAnteprima = -1;
    return false;
}

void Intestazione(Ui::Controllo& g) {
    // Clearing the rows first leaves the heading as the only row.
    g.SetRows(0);
    g.AddItem(Stringa(15) + "\t\t" + DatiMacchina.CodiceModello);
    g.SetColAlignment(2, 4);
}

}  // namespace

void FoglioDatiCCAC() {
    // The result is dropped; a failure was already shown and the flags record it.
    EseguiFoglio();
}

void SenzaFoglioCCAC() {
    Svuota();
    // Same state as after a failed run, which CaricaGridCondensatore then shows as headings only.
    RisultatiFoglioCCAC.FlagFoglioFallito = -1;
    StatoForm.FlagAnteprima = -1;
}

void CaricaGridCCAC() {
    // The grid is reset and given its heading even when the run failed.
    const bool riuscito = EseguiFoglio();
    auto& g = Ui::Forms("frmDettaglio1")("Grid_CCAC");
    g.SetFixedRows(0);
    Intestazione(g);
    if (!riuscito) return;
    const auto& r = RisultatiFoglioCCAC;
    // RigheGriglia rows, entries the run did not fill showing as empty strings.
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
    // Only the headings unless the last run (or SenzaFoglioCCAC) left the flag at 0.
    if (r.FlagFoglioFallito == -1) return;
    for (int k = 1; k <= FoglioCCAC::RigheGriglia; ++k) {
        std_.AddItem(r.DescrizioniCond(k) + "\t" + r.UnitaCond(k) + "\t" + r.ValoriCondStd(k));
        ln.AddItem(r.DescrizioniCond(k) + "\t" + r.UnitaCond(k) + "\t" + r.ValoriCondLn(k));
    }
}

void SpettroSonoro() {
    auto& f = Ui::Forms("frmsonoro1");
    // The distance: a number held to 1-50 m; an empty box or a text that is
    // not a number gives the design distance. The box shows the value used.
    // Either decimal mark is taken.
    auto& box = f("txtDistanza");
    std::string testo = box.Text();
    // Both marks become the regional separator, so "2.5" and "2,5" both read as 2.5; "75" is held
    // to 50 and "abc" gives 2.
    std::replace_if(
        testo.begin(), testo.end(), [](char c) { return c == ',' || c == '.'; },
        FormatoNumeri::SeparatoreDecimale());
    double distanza = FoglioCCAC::DistanzaProgetto;
    if (FormatoNumeri::LeggiRegionale(testo, distanza))
        distanza = std::clamp(distanza, FoglioCCAC::DistanzaMinima, FoglioCCAC::DistanzaMassima);
    else
        distanza = FoglioCCAC::DistanzaProgetto;
    box.SetText(FormatoNumeri::TestoSingle(distanza));
    auto& cbo = f("cboDirezione1");
    // With nothing selected, or a selected value of zero or less, the directivity is 2.
    double direttivita = cbo.ListIndex() >= 0 ? FormatoNumeri::Val(cbo.List(cbo.ListIndex())) : 2;
    if (direttivita <= 0) direttivita = 2;

    std::vector<std::string> bande(9);
    // Zeroed before the run, so a failure leaves no earlier spectrum.
    for (int j = 1; j <= 9; ++j) RisultatiSpettro.LivelliSpettro(j) = 0;
    auto& g = f("Grid_sonoro");
    g.SetFixedRows(0);
    g.SetFixedCols(0);
    g.SetRows(0);
    const std::string file = FoglioCCAC::CartellaSpettro;
    try {
        MotoreFoglio::SuCopiaDiSessione(
            file, MotoreFoglio::PasswordCartelle(), [&](MotoreFoglio::CartellaLavoro& cartella) {
                // E3 gets the size (characters 4-7 of the model code), E4 the distance, E5 the
                // directivity.
                cartella.ScriviColonna("OUTPUT", "E", 3,
                                       {Valore::Testo(Mid(DatiMacchina.CodiceModello, 4, 4)),
                                        Valore::Numero(distanza), Valore::Numero(direttivita)});
                cartella.Ricalcola();
                bool figure = false;
                for (int j = 1; j <= 9; ++j) {
                    // Bands run in columns C to K, row 36 the caption and row 37 the level; j = 9
                    // gives 'K'.
                    const std::string colonna(1, static_cast<char>('C' + j - 1));
                    const auto celle = cartella.LeggiColonna("OUTPUT", colonna, 36, 37);
                    bande[static_cast<size_t>(j - 1)] = Testo(celle[0]);
                    const Valore& v = celle[1];
                    // A text level is read with Val, but only numeric cells count as figures for
                    // the damage check.
                    double livello = v.tipo == Valore::Tipo::Numero  ? v.numero
                                     : v.tipo == Valore::Tipo::Testo ? FormatoNumeri::Val(v.testo)
                                                                     : 0;
                    figure = figure || v.tipo == Valore::Tipo::Numero;
                    RisultatiSpettro.LivelliSpettro(j) = Single(livello);
                }
                // A damaged workbook, opened as LibreOffice could repair it, has not run.
                if (!figure)
                    throw MotoreFoglio::Errore(MotoreFoglio::Causa::Danneggiata,
                                               "The sheet \"OUTPUT\" is missing from " + file +
                                                   " or gives no figures: the workbook is damaged.",
                                               file);
            });
    } catch (...) {
        MostraErrore("SpettroSonoro", file);
        // Levels read before the failure are zeroed again and the chart emptied; the grid keeps no
        // rows.
        for (int j = 1; j <= 9; ++j) RisultatiSpettro.LivelliSpettro(j) = 0;
        f("MSChart1").SetDatiGrafico({});
        return;
    }
    // Two tab-separated grid rows, band captions then levels, built alongside the chart points.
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
