// The supply-frequency range of variable-frequency compressors.
#include "common/DatiLingua.h"
#include "common/SelezioneCorrente.h"
#include "common/StatoStampa.h"
#include "common/number_format.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "inputs/condizioni.h"

namespace Condizioni {

namespace {

// A flag field counts as set when it is present and not zero, so a stored -1 and a stored 1 both
// count.
bool Vero(const Variant& v) {
    return !v.IsNull() && v.AsDouble() != 0;
}

}  // namespace

// Two queries over the family's models joined to their first compressors: the first only asks
// whether any has a frequency flag, and the second, only then, takes the lowest Freq_Min and the
// highest Freq_Max among those whose flag is exactly -1.
RangeFrequenza RangeFamiglia(const std::string& IdFamiglia) {
    auto& db = Connessioni::Dati();
    const std::string join =
        "FROM \"Famiglie\", \"Macchine\", \"Compressori\" WHERE \"Famiglie\".\"ID_Famiglia\" = ? "
        "AND \"Famiglie\".\"ID_Famiglia\" = \"Macchine\".\"ID_Famiglia\" "
        "AND \"Macchine\".\"ID_Compr1\" = \"Compressori\".\"ID_Compr\"";
    RangeFrequenza r;
    auto tutti = db.OpenRecordset("SELECT \"Compressori\".\"Frequenza\" " + join, {IdFamiglia});
    for (; !tutti.Fine(); tutti.MoveNext()) r.Variabile = r.Variabile || Vero(tutti.Field("Frequenza"));
    // A fixed-speed family returns Variabile false with both bounds at 0, which callers take as
    // nothing to write.
    if (!r.Variabile) return r;
    auto var = db.OpenRecordset("SELECT \"Compressori\".\"Freq_Min\", \"Compressori\".\"Freq_Max\" " + join +
                                    " AND \"Compressori\".\"Frequenza\" = -1 ORDER BY \"Macchine\".rowid",
                                {IdFamiglia});
    // The bounds start from the first value found, so that an empty limit of
    // the first compressor does not pin them to 0.
    bool haMin = false, haMax = false;
    for (; !var.Fine(); var.MoveNext()) {
        const Variant& mn = var.Field("Freq_Min");
        const Variant& mx = var.Field("Freq_Max");
        // Example: minima of null, 30 and 25 Hz give 30 and then 25, so Minimo is 25; the null is
        // skipped rather than read as 0.
        if (!mn.IsNull() && (!haMin || mn.AsDouble() < r.Minimo)) {
            r.Minimo = mn.AsDouble();
            haMin = true;
        }
        if (!mx.IsNull() && (!haMax || mx.AsDouble() > r.Massimo)) {
            r.Massimo = mx.AsDouble();
            haMax = true;
        }
    }
    return r;
}

void ScriviLimitiFrequenza(double Massimo, double Minimo) {
    auto& db = Connessioni::Dati();
    // The row's default becomes the maximum, so a reset box goes to the top of the range.
    Db::Transaction t(db, Db::Transaction::Inizio::Differito);
    db.Execute(
        "UPDATE \"LimitiTemp\" SET \"massimo\" = ?, \"minimo\" = ?, \"default\" = ? WHERE \"campo\" = ?",
        {Massimo, Minimo, Massimo, std::string("txtFreq")});
    t.Commit();
}

}  // namespace Condizioni

namespace Mod_main {

// The first row's frequency flag alone decides fixed speed (-1). Otherwise each row of the model
// is checked in turn and overwrites the result, so the last row decides. Example: 70 Hz against
// Freq_Max 60 gives 60.
double ControlloFrequenza(const std::string& Modello, double Frequenza) {
    auto rs = Connessioni::Dati().OpenRecordset(
        "SELECT \"Macchine\".\"Macchina\", \"Compressori\".\"Frequenza\", \"Compressori\".\"Freq_Min\", "
        "\"Compressori\".\"Freq_Max\" FROM \"Macchine\", \"Compressori\" WHERE \"Macchine\".\"Macchina\" = ? "
        "AND \"Macchine\".\"ID_Compr1\" = \"Compressori\".\"ID_Compr\" ORDER BY \"Macchine\".rowid",
        {Modello});
    // A model missing from the tables is computed at the requested frequency.
    if (rs.Fine()) return Frequenza;
    // Every row sets the result by one of the three cases below, so -1 survives only through the
    // early return.
    double risultato = -1;
    const Variant& f = rs.Field("Frequenza");
    if (f.IsNull() || f.AsDouble() == 0) return -1;
    for (; !rs.Fine(); rs.MoveNext()) {
        const Variant& mx = rs.Field("Freq_Max");
        const Variant& mn = rs.Field("Freq_Min");
        std::string macchina = rs.Field("Macchina").AsText();
        if (!mx.IsNull() && Frequenza > mx.AsDouble()) {
            // The above-maximum notice is withheld while the detail window is shown or an export
            // runs; the below-minimum notice further down is always shown.
            bool dettaglio = Ui::Forms("frmDettaglio1").Visible();
            bool esportazione = StatoStampa.EsportazioneInCorso != 0;
            if (!dettaglio && !esportazione)
                Ui::Finestre().MsgBox(Stringa(223) + " " + macchina + " " + Stringa(243) + " " +
                                          FormatoNumeri::TestoSingle(mx.AsDouble()) + " Hz",
                                      Ui::vbOKOnly | Ui::vbInformation, macchina);
            risultato = mx.AsDouble();
        }
        if (!mn.IsNull() && Frequenza < mn.AsDouble()) {
            Ui::Finestre().MsgBox(Stringa(223) + " " + macchina + " " + Stringa(244) + " " +
                                      FormatoNumeri::TestoSingle(mn.AsDouble()) + " Hz",
                                  Ui::vbOKOnly | Ui::vbExclamation, macchina);
            risultato = mn.AsDouble();
        }
        // An empty bound limits nothing on its side.
        if ((mn.IsNull() || Frequenza >= mn.AsDouble()) && (mx.IsNull() || Frequenza <= mx.AsDouble()))
            risultato = Frequenza;
    }
    return risultato;
}

// For a fixed-speed family the txtFreq row of LimitiTemp keeps the limits it already had.
void AggiornaLimitiFrequenza() {
    auto r = Condizioni::RangeFamiglia(SelezioneCorrente.IdFamiglia);
    if (!r.Variabile) return;
    Condizioni::ScriviLimitiFrequenza(r.Massimo, r.Minimo);
}

}  // namespace Mod_main
