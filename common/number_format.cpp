#include "common/number_format.h"

namespace FormatoNumeri {

namespace {
char g_sep = '.';
}

char SeparatoreDecimale() { return g_sep; }
void ImpostaSeparatoreDecimale(char c) { g_sep = c; }

std::string ConSeparatore(std::string text) {
    for (char& c : text)
        if (c == '.') c = g_sep;
    return text;
}

}  // namespace FormatoNumeri
