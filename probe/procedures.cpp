#include "probe/procedures.h"

#include <cmath>

namespace Sonda {

std::map<std::string, Procedura>& Procedure() {
    static std::map<std::string, Procedura> m;
    return m;
}

namespace detail {

double NumeroDi(const Argomento& a) {
    switch (a.tipo) {
        case Argomento::Tipo::Numero: return a.numero;
        case Argomento::Tipo::Membro:
            if (a.rif.tipo != Stato::Tipo::String && a.rif.tipo != Stato::Tipo::DoubleArray)
                return std::strtod(Stato::Leggi(a.rif).c_str(), nullptr);
            break;
        default: break;
    }
    throw ErroreArgomento("a number is expected");
}

std::string TestoDi(const Argomento& a) {
    switch (a.tipo) {
        case Argomento::Tipo::Testo: return a.testo;
        case Argomento::Tipo::Membro:
            if (a.rif.tipo != Stato::Tipo::DoubleArray) return Stato::Leggi(a.rif);
            break;
        default: break;
    }
    throw ErroreArgomento("a text is expected");
}

Variant VariantDi(const Argomento& a) {
    switch (a.tipo) {
        case Argomento::Tipo::Null: return Variant();
        case Argomento::Tipo::Numero: return Variant(a.numero);
        case Argomento::Tipo::Testo: return Variant(a.testo);
        case Argomento::Tipo::Membro:
            if (a.rif.tipo == Stato::Tipo::String) return Variant(Stato::Leggi(a.rif));
            return Variant(NumeroDi(a));
        default: throw ErroreArgomento("a value is expected");
    }
}

std::string Risultato(double v) { return Stato::FormatDouble(v); }
std::string Risultato(const Single& v) { return Stato::FormatSingle(v.Value()); }
std::string Risultato(int v) { return std::to_string(v); }
std::string Risultato(bool v) { return v ? "True" : "False"; }
std::string Risultato(const std::string& v) { return v; }
std::string Risultato(const Variant& v) { return v.IsNull() ? "Null" : v.AsText(); }

}  // namespace detail
}  // namespace Sonda
