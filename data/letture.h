#pragma once
// What the record readers of the engineering database share: the keyed read
// of a table through its named index, the conversion of a field to the type
// of the member it fills, and the report of a record that is not there.
//
// A keyed reader opens the table by name on the engineering database, sets
// the index, seeks "=" with the key and, when no row matches, shows a
// message naming the data followed directly by the key; the members keep
// their previous values. The missing record also ends the calculation in
// progress: it is logged with code "006" under the reader's name, so no
// model is shown with the data of another.
#include <string>

#include "common/types.h"
#include "common/variant.h"
#include "data/db.h"

namespace Letture {

// The table opened on the engineering database with its index set. The
// shared recordset of the readers is emptied: nothing of an earlier reader
// survives in it.
Db::Table ApriTabella(const std::string& tabella, const std::string& indice);

// The field converted as an assignment to a member of that type converts it.
// A Null raises the run-time error "Invalid use of Null" (94); a value out
// of the type's range raises "Overflow".
Single ASingle(const Variant& v);
double ADouble(const Variant& v);
int AIntero(const Variant& v);        // a 16-bit whole number, rounded half to even
Boolean ABooleano(const Variant& v);  // -1 for any non-zero number, else 0
std::string ATesto(const Variant& v);

inline constexpr int ErrUsoNull = 94;

// The missing-record report: the message box (OK only, the application's
// title) with the text, then the "006" row of the calculation in progress.
void RecordMancante(const std::string& procedura, const std::string& messaggio);

// A failure of a reader that has no message of its own (a compressor without
// map rows): the "006" row only.
void DatiMancanti(const std::string& procedura, const std::string& dettaglio);

}  // namespace Letture
