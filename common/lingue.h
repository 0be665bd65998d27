#pragma once
// The program's languages, in the order of the language list: the table the
// build makes from resources/lingue.cmake, the one list of languages that
// every part of the program reads.
#include <string>

#include "lingue_elenco.h"

namespace Lingue {

struct Lingua {
    const char* colonna;   // column of the string table Lingue; sheet and template name
    const char* testo;     // text of the language list
    const char* bandiera;  // resource name of its flag picture
    int charset;           // character set of the captions
};

inline constexpr Lingua Elenco[] = {VANTIX_LINGUE_ELENCO};
inline constexpr int Numero = static_cast<int>(sizeof(Elenco) / sizeof(Elenco[0]));

// The language of a column of the string table; nullptr for any other text.
inline const Lingua* DellaColonna(const std::string& colonna) {
    for (const Lingua& l : Elenco)
        if (colonna == l.colonna) return &l;
    return nullptr;
}

}  // namespace Lingue
