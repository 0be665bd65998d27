/*
 * Turns fields of the engineering database into the types of the members they fill, and reports
 * records that are not there. Every converter passes the value through NonNull first, so a Null
 * raises run-time error 94 before any conversion is tried. ApriTabella empties the shared
 * recordset before opening the table and setting its index. RecordMancante shows its box and then
 * logs "006"; DatiMancanti only logs.
 */
#include "data/letture.h"


#include <cctype>
#include <cmath>
#include <cstdlib>

#include "data/ConnessioniDati.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "data/error_log.h"

namespace Letture {

namespace {

const Variant& NonNull(const Variant& v) {
    if (v.IsNull()) throw Rt::Error(ErrUsoNull, "Invalid use of Null");
    return v;
}

}  // namespace

Db::Table ApriTabella(const std::string& tabella, const std::string& indice) {
    ConnessioniDati.RecordsetComune = Db::Recordset();
    Db::Table t = Connessioni::Dati().OpenTable(tabella);
    t.SetIndex(indice);
    return t;
}

Single ASingle(const Variant& v) {
    return Single(NonNull(v).AsDouble());
}

double ADouble(const Variant& v) {
    return Rt::Finite(NonNull(v).AsDouble());
}

int AIntero(const Variant& v) {
    auto n = NonNull(v).AsLong();
    // The range check comes after the conversion: 40000 raises Overflow, while -32768 and 32767
    // pass.
    if (n < -32768 || n > 32767) Rt::Raise(Rt::ErrOverflow);
    return static_cast<int>(n);
}

Boolean ABooleano(const Variant& v) {
    return NonNull(v).AsDouble() != 0.0 ? True : False;
}

std::string ATesto(const Variant& v) {
    return NonNull(v).AsText();
}

void RecordMancante(const std::string& procedura, const std::string& messaggio) {
    Ui::Finestre().MsgBox(messaggio, Ui::vbOKOnly, "");
    Mod_main::ErroreCalcolo(procedura, messaggio);
}

void DatiMancanti(const std::string& procedura, const std::string& dettaglio) {
    Mod_main::ErroreCalcolo(procedura, dettaglio);
}


}  // namespace Letture
