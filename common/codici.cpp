/*
 * Looks up a machine type or mode by its exact code, scanning the fact tables whose row index is
 * the enum's value. Unknown text gives nothing, -1, or one shared default row.
 */
#include "common/codici.h"

namespace Codici {

std::optional<Tipo> TipoDi(const std::string& codice) {
    for (int i = 0; i < NumTipi; ++i)
        if (codice == FattiTipi[i].codice) return static_cast<Tipo>(i);
    return std::nullopt;
}

std::optional<Modo> ModoDi(const std::string& codice) {
    for (int i = 0; i < NumModi; ++i)
        if (codice == FattiModi[i].codice) return static_cast<Modo>(i);
    return std::nullopt;
}

int IndiceModo(const std::string& codice) {
    auto m = ModoDi(codice);
    return m ? Indice(*m) : -1;
}

const FattiTipo& FattiDelTipo(const std::string& codice) {
    // A single default row answers every unknown code: every flag false, every number 0.
    static const FattiTipo nessuno{};
    auto t = TipoDi(codice);
    return t ? Fatti(*t) : nessuno;
}

const FattiModo& FattiDelModo(const std::string& codice) {
    static const FattiModo nessuno{};
    auto m = ModoDi(codice);
    return m ? Fatti(*m) : nessuno;
}

// Each name is matched through operator== against its code, so the match is exact and
// case-sensitive; an empty list gives false.
bool Tra(const std::string& codice, std::initializer_list<Tipo> tipi) {
    for (Tipo t : tipi)
        if (codice == t) return true;
    return false;
}

bool Tra(const std::string& codice, std::initializer_list<Modo> modi) {
    for (Modo m : modi)
        if (codice == m) return true;
    return false;
}

}  // namespace Codici
