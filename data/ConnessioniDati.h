#pragma once
// The open engineering database and the recordset variable that the data
// readers and the shell share. The engineering database is opened once at
// start-up and stays open until the program ends; everything that reads it
// uses this connection.
#include "data/db.h"

struct TConnessioniDati {
    Db::Database DatabaseDati;        // the engineering database, kept open
    Db::Recordset RecordsetComune;    // the recordset the readers share
    Db::Database DatabaseSecondario;  // a second database handle (workbook export)
};
extern TConnessioniDati ConnessioniDati;
