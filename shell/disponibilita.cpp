// Which machine types, versions and modes the brand and the family offer.
#include "data/ConnessioniDati.h"
#include "common/DatiAzienda.h"
#include "common/ElencoFamiglie.h"
#include "common/codici.h"
#include "data/connessioni.h"
#include "shell/shell.h"

namespace mic1 {

namespace {

// Version flags a family must have to fit a version: PDC, FRC, DueTubi, QuattroTubi.
constexpr int FlagVersione[Codici::NumVersioni][4] = {
    {0, 0, 0, 0},     {0, -1, 0, 0}, {-1, 0, 0, 0}, {-1, -1, -1, -1},
    {-1, -1, -1, -1}, {0, 0, -1, 0}, {0, 0, 0, -1},
};

bool Vero(const Variant& v) {
    return !v.IsNull() && v.AsDouble() != 0;
}

// Selects option i of a group (its Click runs when it was not selected), or
// runs the handler directly when it already was.
void ScegliOEsegui(Ui::Modulo& f, const char* gruppo, int i, void (*gestore)(int)) {
    Ui::Controllo& o = f(gruppo, i);
    if (o.Value())
        gestore(i);
    else
        o.SetValue(true);
}

int Selezionata(Ui::Modulo& f, const char* gruppo) {
    int n = f.Conta(gruppo);
    for (int i = 0; i < n; ++i)
        if (f(gruppo, i).Value()) return i;
    return n;
}

}  // namespace

int EsisteFamiglia(int TipoMacchina, int TipoVersione, const std::string& Azienda) {
    // The brand column comes from the brand table only; values are bound.
    if (!Aziende::ColonnaAzienda(Azienda)) return 0;
    if (TipoMacchina < 0 || TipoMacchina >= Codici::NumTipi || TipoVersione < 0 ||
        TipoVersione >= Codici::NumVersioni)
        return 0;
    const int* fl = FlagVersione[TipoVersione];
    auto rs = Connessioni::Dati().OpenRecordset(
        "SELECT 1 FROM \"Famiglie\" WHERE \"Tipo\" = ? AND \"PDC\" = ? AND \"FRC\" = ? AND \"DueTubi\" = ? "
        "AND "
        "\"QuattroTubi\" = ? AND " +
            Db::QuoteIdentifier(Azienda) + " = -1 AND \"Visualizza\" = -1 LIMIT 1",
        {std::string(Codici::TipiMacchina[TipoMacchina]), fl[0], fl[1], fl[2], fl[3]});
    return rs.Fine() ? 0 : -1;
}

void AggiornaTipoVersione() {
    // A table of the connection's own (Connessioni::ApriDatabaseDati): the
    // file is not written.
    auto& db = Connessioni::Dati();
    Db::Transaction t(db, Db::Transaction::Inizio::Differito);
    for (int tipo = 0; tipo < Codici::NumTipi; ++tipo) {
        bool disponibile = false;
        for (int v = 0; v < Codici::NumVersioni; ++v) {
            int e = EsisteFamiglia(tipo, v, DatiAzienda.Azienda);
            db.Execute("UPDATE \"Tipo_Versione\" SET " +
                           Db::QuoteIdentifier("optTipoVer" + std::to_string(v)) +
                           " = ? WHERE \"indiceTipoMac\" = ?",
                       {e ? -1 : 0, tipo});
            disponibile = disponibile || e != 0;
        }
        db.Execute("UPDATE \"Tipo_Versione\" SET " +
                       Db::QuoteIdentifier("optTipoMac" + std::to_string(tipo)) + " = ?",
                   {disponibile ? -1 : 0});
        ElencoFamiglie.TipiAbilitati(tipo) = disponibile ? -1 : 0;
    }
    t.Commit();
}

void AbilitaTipiMacchina() {
    auto& f = Ui::Forms("frminput");
    int primo = -1;
    for (int t = 0; t < Codici::NumTipi; ++t) {
        bool on = ElencoFamiglie.TipiAbilitati(t) == -1;
        f("optTipoMac", t).SetEnabled(on);
        f("lbloptTipoMac", t).SetEnabled(on);
        f("lbloptTipoMac", t).SetVisible(on);
        if (on && primo < 0) primo = t;
    }
    // A brand without any available type leaves the selection as it is.
    if (primo < 0) return;
    ScegliOEsegui(f, "optTipoMac", primo, frminput::optTipoMac_Click);
}

void AbilitaVersioni(int TipoMacchina) {
    auto& f = Ui::Forms("frminput");
    auto rs = Connessioni::Dati().OpenRecordset(
        "SELECT * FROM \"Tipo_Versione\" WHERE \"indice\" = ? ORDER BY rowid LIMIT 1",
        {std::to_string(TipoMacchina) + "0"});
    for (int v = 0; v < Codici::NumVersioni; ++v) {
        // A type without its row offers no version.
        bool on = !rs.Fine() && Vero(rs.Field("optTipoVer" + std::to_string(v)));
        ElencoFamiglie.VersioniAbilitate(v) = on ? -1 : 0;
        f("optTipoVer", v).SetEnabled(on);
        f("lbloptTipoVer", v).SetEnabled(on);
        f("lbloptTipoVer", v).SetVisible(on);
    }
    int primo = -1;
    for (int v = 0; v < Codici::NumVersioni && primo < 0; ++v)
        if (ElencoFamiglie.VersioniAbilitate(v) == -1) primo = v;
    if (primo < 0) return;
    ScegliOEsegui(f, "optTipoVer", primo, frminput::optTipoVer_Click);
}

void AbilitaModi(const std::string& IdFamiglia) {
    auto& f = Ui::Forms("frminput");
    auto t = Connessioni::Dati().OpenTable("Famiglia_Modo");
    t.SetIndex("ID_Famiglia");
    t.Seek(IdFamiglia);
    if (!t.NoMatch()) {
        // A family without its row keeps the modes of the previous family.
        for (int m = 0; m < Codici::NumModi; ++m) {
            bool on = Vero(t.Field("optModo(" + std::to_string(m) + ")"));
            f("optModo", m).SetEnabled(on);
            f("lbloptModo", m).SetEnabled(on);
            f("lbloptModo", m).SetVisible(on);
            ElencoFamiglie.ModiAbilitati(m) = on ? -1 : 0;
        }
    }
    int primo = -1;
    for (int m = 0; m < Codici::NumModi && primo < 0; ++m)
        if (ElencoFamiglie.ModiAbilitati(m) == -1) primo = m;
    int attuale = Selezionata(f, "optModo");
    if (attuale < Codici::NumModi && f("optModo", attuale).Enabled()) {
        frminput::optModo_Click(attuale);  // the current mode stays and its handler runs again
    } else if (primo >= 0) {
        f("optModo", primo).SetValue(true);
    }
    // A family that allows no mode at all leaves the mode as it is.
}

}  // namespace mic1
