// The limits table LimitiTemp and the check of one entered value.
#include <cctype>

#include "common/AccessoTecnico.h"
#include "data/ConnessioniDati.h"
#include "common/DatiLingua.h"
#include "common/number_format.h"
#include "common/stringhe.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "inputs/condizioni.h"

namespace Condizioni {

const char* const Campi[NumCampi] = {"Text_RH_S_Ev", "txtUTTsaC",  "txtUTUrC",  "txtUtTw1C", "txtUtTw2C",
                                     "txtUtTw1H",    "txtUtTw2H",  "txtUtGlic", "txtDSTsaC", "txtDSTsaH",
                                     "txtDSUrC",     "txtDsTw1C",  "txtDsTw2C", "txtDsTw1H", "txtDsTw2H",
                                     "txtdsGlic",    "txtDSTcond", "txtTaiFc",  "txtTwifc",  "txtFreq"};

namespace {

std::string Chiave(const std::string& s) {
    std::string k = s;
    for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return k;
}

}  // namespace

const Variant& RigaLimiti::operator[](const std::string& colonna) const {
    static const Variant nullo;
    auto it = valori_.find(Chiave(colonna));
    return it == valori_.end() ? nullo : it->second;
}

std::optional<RigaLimiti> LimitiFamiglia(const std::string& IdFamiglia) {
    auto rs = Connessioni::Dati().OpenRecordset(
        "SELECT \"LimitiTipo\".* FROM \"Limiti\", \"LimitiTipo\" WHERE \"Limiti\".\"ID_Famiglia\" = ? "
        "AND \"Limiti\".\"IDTipoLimite\" = \"LimitiTipo\".\"IDTipoLimite\" ORDER BY \"Limiti\".rowid LIMIT 1",
        {IdFamiglia});
    if (rs.Fine()) return std::nullopt;
    RigaLimiti r;
    for (auto& c : rs.Columns()) r.valori_[Chiave(c)] = rs.Field(c);
    return r;
}

std::optional<RigaLimiti> LimitiTecnici() {
    auto& db = Connessioni::Dati();
    auto t = db.OpenTable("LimitiTipo");
    t.SetIndex("IDTipoLimite");
    t.Seek("TEC");
    if (t.NoMatch()) return std::nullopt;
    RigaLimiti r;
    for (auto& c : db.TableColumns("LimitiTipo")) r.valori_[Chiave(c)] = t.Field(c);
    return r;
}

}  // namespace Condizioni

namespace Mod_main {

void CreaLimitiTemp(const std::string& IdFamiglia) {
    // The record is read before the table is emptied, so a family without a
    // record of its own falls back to the technical one and a database without
    // either keeps the table as it was.
    std::optional<Condizioni::RigaLimiti> r;
    if (IdFamiglia.empty() || AccessoTecnico.ModoTecnico != 0) {
        r = Condizioni::LimitiTecnici();
    } else {
        r = Condizioni::LimitiFamiglia(IdFamiglia);
        if (!r) r = Condizioni::LimitiTecnici();
    }
    if (!r) return;
    // A table of the connection's own (Connessioni::ApriDatabaseDati): the
    // file is not written.
    auto& db = Connessioni::Dati();
    Db::Transaction t(db, Db::Transaction::Inizio::Differito);
    db.Execute("DELETE FROM \"LimitiTemp\"");
    for (const char* campo : Condizioni::Campi) {
        std::string c = campo;
        db.AddNew("LimitiTemp", {{"campo", c},
                                 {"minimo", (*r)[c + "_min"]},
                                 {"massimo", (*r)[c + "_max"]},
                                 {"default", (*r)[c + "_def"]},
                                 {"descrizione", (*r)[c + "_des"]}});
    }
    t.Commit();
}

namespace {

// A limit or default of LimitiTemp as the box shows it.
std::string TestoLimite(const Variant& v) {
    return v.IsNull() ? std::string() : FormatoNumeri::TestoSingle(v.AsDouble());
}

}  // namespace

std::string ControlloLimitiCampo(const std::string& NomeCampo, const std::string& Valore) {
    auto t = Connessioni::Dati().OpenTable("LimitiTemp");
    t.SetIndex("Campo");
    t.Seek(NomeCampo);
    std::string risultato = Valore;
    if (Valore.empty()) return risultato;
    double letto = 0;
    if (FormatoNumeri::LeggiRegionale(Valore, letto)) {
        if (t.NoMatch()) return Valore;
        // Compared as Singles, as the box's value and the limits are kept.
        float v = FormatoNumeri::SingleLimitato(letto);
        const Variant& minimo = t.Field("minimo");
        const Variant& massimo = t.Field("massimo");
        bool sotto = !minimo.IsNull() && v < FormatoNumeri::SingleLimitato(minimo.AsDouble());
        bool sopra = !massimo.IsNull() && v > FormatoNumeri::SingleLimitato(massimo.AsDouble());
        if (sotto || sopra) {
            Ui::Finestre().MsgBox(Stringa(72) + TestoLimite(minimo) + " --> " + TestoLimite(massimo),
                                  Ui::vbOKOnly | Ui::vbExclamation, Stringa(218));
            risultato = TestoLimite(t.Field("default"));
        }
        return risultato;
    }
    // Not a number: a key without a row keeps the text.
    if (t.NoMatch()) return Valore;
    const Variant& des = t.Field("descrizione");
    int n = des.IsNull() ? 0 : static_cast<int>(des.AsLong());
    Ui::Finestre().MsgBox(Stringa(219) + " " + Stringa(n), Ui::vbOKOnly | Ui::vbExclamation, Stringa(220));
    return TestoLimite(t.Field("default"));
}

}  // namespace Mod_main
