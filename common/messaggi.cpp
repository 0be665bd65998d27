/*
 * Builds the message catalogue once from the VANTIX_MESSAGGI list and looks up strings by number.
 */
#include "common/messaggi.h"

#include "common/stringhe.h"

namespace Messaggi {

const std::vector<Voce>& Catalogo() {
#define VANTIX_MESSAGGIO_VOCE(nome, numero, genere, italiano) Voce{#nome, numero, Genere::genere, italiano},
    static const std::vector<Voce> voci = {VANTIX_MESSAGGI(VANTIX_MESSAGGIO_VOCE)};
#undef VANTIX_MESSAGGIO_VOCE
    return voci;
}

const Voce* Di(int numero) {
    for (const Voce& v : Catalogo())
        if (v.numero == numero) return &v;
    return nullptr;
}

std::string Testo(int numero) {
    // Only an empty result from Stringa falls back to the catalogue's Italian text; an unknown
    // number then gives empty.
    std::string testo = Stringa(numero);
    if (!testo.empty()) return testo;
    const Voce* v = Di(numero);
    return v ? v->italiano : std::string();
}

}  // namespace Messaggi
