/*
 * Keeps the table of callable procedures and the conversions between probe arguments and C++
 * values. Each Registrazione fills the table from Procedure() while static objects are
 * initialized. The adapters in procedures.h build each parameter with NumeroDi, IntDi, TestoDi or
 * VariantDi, and turn the return value into the answer with Risultato. An argument that cannot be
 * converted throws ErroreArgomento.
 */
#include "probe/procedures.h"

#include <cmath>

#include "common/number_format.h"
#include "common/runtime.h"

namespace Sonda {

// A function-local static, so the Registrazione objects of other files can fill it whatever order
// their files are initialized in.
std::map<std::string, Procedura>& Procedure() {
    static std::map<std::string, Procedura> m;
    return m;
}

void ContaArgomenti(const std::vector<Argomento>& a, size_t n) {
    if (a.size() != n)
        throw ErroreArgomento("expected " + std::to_string(n) + " arguments, got " + std::to_string(a.size()));
}

// The name is split at its first '.', and the prefix must match "Compressore1" or "Compressore2"
// exactly. For example, "Compressore2.CrAs" gives punto 12 and returns Compressore2.CrAs. A name
// with no dot, or with an unknown member such as "Compressore1.Foo", falls through to the error.
VArray2<double, 0, 4, 0, 4>& MatriceCompressore(const Argomento& a) {
    const std::string nome = detail::TestoDi(a);
    const size_t punto = nome.find('.');
    TDatiCompressore* c = nullptr;
    if (nome.compare(0, punto, "Compressore1") == 0) c = &Compressore1;
    if (nome.compare(0, punto, "Compressore2") == 0) c = &Compressore2;
    if (c && punto != std::string::npos) {
        const std::string membro = nome.substr(punto + 1);
        if (membro == "PtFr") return c->PtFr;
        if (membro == "PtAs") return c->PtAs;
        if (membro == "CrAs") return c->CrAs;
        if (membro == "PolInt") return c->PolInt;
    }
    throw ErroreArgomento("a compressor matrix is expected, as \"Compressore1.PtFr\"");
}

namespace detail {

// A member is read as its text and parsed back, unless it is a String or a DoubleArray. Those,
// together with text, Null and lists, all throw.
double NumeroDi(const Argomento& a) {
    switch (a.tipo) {
        case Argomento::Tipo::Numero: return a.numero;
        case Argomento::Tipo::Membro:
            if (a.rif.tipo != Stato::Tipo::String && a.rif.tipo != Stato::Tipo::DoubleArray) {
                double v = 0;
                FormatoNumeri::LeggiC(Stato::Leggi(a.rif), v);
                return v;
            }
            break;
        default: break;
    }
    throw ErroreArgomento("a number is expected");
}

int IntDi(const Argomento& a) { return Rt::CLng(NumeroDi(a)); }

// Any member that is not an array is read as its text, so a numeric member gives its formatted
// value.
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

// A String member becomes text. Any other member goes through NumeroDi, so an array member throws
// there. A list reaches the default and throws.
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

// Each return type gets its own answer text. Booleans become "True" or "False", a Null Variant
// becomes "Null", and a Single uses the Single formatter rather than being widened to double.
std::string Risultato(double v) { return Stato::FormatDouble(v); }
std::string Risultato(const Single& v) { return Stato::FormatSingle(v.Value()); }
std::string Risultato(int v) { return std::to_string(v); }
std::string Risultato(bool v) { return v ? "True" : "False"; }
std::string Risultato(const std::string& v) { return v; }
std::string Risultato(const Variant& v) { return v.IsNull() ? "Null" : v.AsText(); }

}  // namespace detail
}  // namespace Sonda
