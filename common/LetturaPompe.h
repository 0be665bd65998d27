#pragma once
#include "common/group.h"

// Query state of the pump-head routines; the recordset and the second database
// handle of the last call are kept with the database connections.
#define VANTIX_FIELDS_LetturaPompe(F, V, A, B) \
    F(String, TabellaPompe) /* pump table name, set to "Pompe_Chiller" at every call */ \
    F(String, SqlPompe)     /* query text of the last call */
VANTIX_GROUP(LetturaPompe)
