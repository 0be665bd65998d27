#pragma once
#include "common/group.h"

// Edition letter and program and database versions, set at start-up; shown in
// the window title and the about box, printed in the report footer.
#define VANTIX_FIELDS_DatiVersione(F, V, A, B) \
    F(String, LetteraVersione)   /* edition letter */ \
    F(String, VersioneProgramma) /* program version followed by the edition letter */ \
    F(String, VersioneDatabase)  /* field Database of the first record of Info */
VANTIX_GROUP(DatiVersione)
