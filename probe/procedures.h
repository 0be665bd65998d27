#pragma once
// The procedures the probe can call, by "Module.Procedure" name. Each module
// registers its procedures in a file of this folder with a static
// Sonda::Registrazione; Sonda::Adatta turns a C++ function into a call that
// takes the probe's arguments: numbers, "quoted text", Null, {1,2,3} (an
// array of Doubles from index 0) or the name of a state member, which is
// passed by reference when the parameter is a reference of its type.
#include <cstdlib>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/registry.h"
#include "common/types.h"
#include "common/DatiCompressore.h"
#include "common/variant.h"
#include "common/varray.h"

namespace Sonda {

struct Argomento {
    enum class Tipo { Numero, Testo, Null, Lista, Membro } tipo = Tipo::Numero;
    double numero = 0;
    std::string testo;  // text, or the member's name
    std::vector<double> lista;
    Stato::Riferimento rif;
};

class ErroreArgomento : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using Procedura = std::function<std::string(std::vector<Argomento>&)>;

std::map<std::string, Procedura>& Procedure();

struct Registrazione {
    Registrazione(std::initializer_list<std::pair<const char*, Procedura>> voci) {
        for (auto& [n, p] : voci) Procedure()[n] = p;
    }
};

namespace detail {

double NumeroDi(const Argomento& a);
// A whole number for an Integer or Long parameter: rounded, and the run-time
// error Overflow for a value out of range, infinite or not a number.
int IntDi(const Argomento& a);
std::string TestoDi(const Argomento& a);
Variant VariantDi(const Argomento& a);

template <class P>
struct Parametro;

// Scalars passed by reference: a member of the same type is bound, anything
// else goes through a value of the parameter's own (so a copy of the
// parameter never points into the one it was copied from).
template <class T, Stato::Tipo K>
struct PerRiferimento {
    T temp{};
    T* membro = nullptr;
    explicit PerRiferimento(Argomento& a) {
        if (a.tipo == Argomento::Tipo::Membro && a.rif.tipo == K)
            membro = static_cast<T*>(a.rif.ptr);
        else if constexpr (std::is_same_v<T, std::string>)
            temp = TestoDi(a);
        else if constexpr (std::is_same_v<T, int>)
            temp = IntDi(a);
        else
            temp = NumeroDi(a);
    }
    T& get() { return membro ? *membro : temp; }
};

template <> struct Parametro<Single&> : PerRiferimento<Single, Stato::Tipo::Single> { using PerRiferimento::PerRiferimento; };
template <> struct Parametro<double&> : PerRiferimento<double, Stato::Tipo::Double> { using PerRiferimento::PerRiferimento; };
template <> struct Parametro<int&> : PerRiferimento<int, Stato::Tipo::Int> { using PerRiferimento::PerRiferimento; };
template <> struct Parametro<std::string&> : PerRiferimento<std::string, Stato::Tipo::String> { using PerRiferimento::PerRiferimento; };

template <class T>
struct PerValore {
    T v;
    explicit PerValore(Argomento& a) {
        if constexpr (std::is_same_v<T, std::string>)
            v = TestoDi(a);
        else if constexpr (std::is_same_v<T, Variant>)
            v = VariantDi(a);
        else if constexpr (std::is_same_v<T, int>)
            v = IntDi(a);
        else
            v = T(NumeroDi(a));
    }
    const T& get() { return v; }
};

template <> struct Parametro<Single> : PerValore<Single> { using PerValore::PerValore; };
template <> struct Parametro<const Single&> : PerValore<Single> { using PerValore::PerValore; };
template <> struct Parametro<double> : PerValore<double> { using PerValore::PerValore; };
template <> struct Parametro<const double&> : PerValore<double> { using PerValore::PerValore; };
template <> struct Parametro<int> : PerValore<int> { using PerValore::PerValore; };
template <> struct Parametro<const int&> : PerValore<int> { using PerValore::PerValore; };
template <> struct Parametro<std::string> : PerValore<std::string> { using PerValore::PerValore; };
template <> struct Parametro<const std::string&> : PerValore<std::string> { using PerValore::PerValore; };
template <> struct Parametro<Variant> : PerValore<Variant> { using PerValore::PerValore; };
template <> struct Parametro<const Variant&> : PerValore<Variant> { using PerValore::PerValore; };

template <>
struct Parametro<const DoubleArrayRef&> {
    DoubleArrayRef r;
    explicit Parametro(Argomento& a) {
        if (a.tipo == Argomento::Tipo::Lista)
            r = DoubleArrayRef(a.lista.data(), 0, static_cast<int>(a.lista.size()) - 1);
        else if (a.tipo == Argomento::Tipo::Membro && a.rif.tipo == Stato::Tipo::DoubleArray)
            r = DoubleArrayRef(static_cast<double*>(a.rif.ptr), a.rif.lo, a.rif.hi);
        else
            throw ErroreArgomento("an array of Doubles is expected");
    }
    const DoubleArrayRef& get() { return r; }
};
template <> struct Parametro<DoubleArrayRef> : Parametro<const DoubleArrayRef&> { using Parametro<const DoubleArrayRef&>::Parametro; };

std::string Risultato(double v);
std::string Risultato(const Single& v);
std::string Risultato(int v);
std::string Risultato(bool v);
std::string Risultato(const std::string& v);
std::string Risultato(const Variant& v);

template <class R, class... A, size_t... I>
std::string Chiama(R (*fn)(A...), std::vector<Argomento>& args, std::index_sequence<I...>) {
    // Each parameter is built in its place in the tuple.
    std::tuple<Parametro<A>...> par(args[I]...);
    if constexpr (std::is_void_v<R>) {
        fn(std::get<I>(par).get()...);
        return "ok";
    } else {
        return Risultato(fn(std::get<I>(par).get()...));
    }
}

}  // namespace detail

// For procedures whose arguments Adatta cannot map.
// Checks the number of arguments.
void ContaArgomenti(const std::vector<Argomento>& a, size_t n);
// A compressor curve matrix passed by name as quoted text,
// "Compressore1.PtFr" ... "Compressore2.PolInt" (the probe passes whole
// arrays of one dimension only).
VArray2<double, 0, 4, 0, 4>& MatriceCompressore(const Argomento& a);

template <class R, class... A>
Procedura Adatta(R (*fn)(A...)) {
    return [fn](std::vector<Argomento>& args) -> std::string {
        if (args.size() != sizeof...(A))
            throw ErroreArgomento("expected " + std::to_string(sizeof...(A)) + " arguments, got " +
                                  std::to_string(args.size()));
        return detail::Chiama(fn, args, std::index_sequence_for<A...>{});
    };
}

}  // namespace Sonda
