// Definitions of every group of program-wide state, and the registry that
// reaches their members by name.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <functional>
#include <map>
#include <type_traits>

#include "common/number_format.h"
#include "common/registry.h"
#include "common/state_list.h"

// Each G(X) becomes a global object X of type TX and each I(R, N) an object N of type TR:
// G(DatiFamiglia) gives TDatiFamiglia DatiFamiglia; and I(DatiCompressore, Compressore1) gives
// TDatiCompressore Compressore1;.
#define VANTIX_DEFINE_GROUP(X) T##X X;
#define VANTIX_DEFINE_INSTANCE(R, N) T##R N;
VANTIX_STATE(VANTIX_DEFINE_GROUP, VANTIX_DEFINE_INSTANCE)

namespace Stato {

namespace {

// One dot-separated part of a path, such as b(2,3) in A.b(2,3).c: name b, indices 2 and 3, and
// conIndici set because parentheses were written.
struct Segmento {
    std::string nome;
    std::vector<int> indici;
    bool conIndici = false;
};

// Compile-time tests that choose, in the walks below, how a member is handled: fixed
// one-dimensional array, fixed two-dimensional array or dynamic array; any other type gives false.
template <class T>
struct IsVArray : std::false_type {};
template <class T, int Lo, int Hi>
struct IsVArray<VArray<T, Lo, Hi>> : std::true_type {};
template <class T>
struct IsVArray2 : std::false_type {};
template <class T, int A, int B, int C, int D>
struct IsVArray2<VArray2<T, A, B, C, D>> : std::true_type {};

template <class T>
struct IsVDyn : std::false_type {};
template <class T>
struct IsVDyn<VDynArray<T>> : std::true_type {};

// A record is any type whose Reflect accepts a callback taking a member name and a reference to
// that member; every walk below enters records only through Reflect.
template <class T>
concept Record = requires(T& t) { t.Reflect([](const char*, auto&) {}); };

bool Errore(std::string& err, const std::string& msg) {
    err = msg;
    return false;
}

// Tags a leaf with its type and address; any other type gives false, which InValore reports as
// unreachable and ValoriDi skips.
template <class T>
bool Foglia(T& m, Riferimento& out) {
    if constexpr (std::is_same_v<T, Single>) {
        out = {Tipo::Single, &m};
    } else if constexpr (std::is_same_v<T, double>) {
        out = {Tipo::Double, &m};
    } else if constexpr (std::is_same_v<T, int>) {
        out = {Tipo::Int, &m};
    } else if constexpr (std::is_same_v<T, Byte>) {
        out = {Tipo::Byte, &m};
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = {Tipo::String, &m};
    } else {
        return false;
    }
    return true;
}

template <class T>
bool InMembro(T& rec, const std::vector<Segmento>& s, size_t k, Riferimento& out, std::string& err);

// Resolves member m named by seg, with k the position of the next segment in s. Arrays use seg's
// indices and recurse on the chosen element, records go on to the next segment, and a leaf must be
// the last segment.
template <class T>
bool InValore(T& m, const Segmento& seg, const std::vector<Segmento>& s, size_t k, Riferimento& out,
              std::string& err) {
    if constexpr (IsVArray<T>::value) {
        if (!seg.conIndici) {
            // Only a fixed array of doubles named last without an index gives a reference to the
            // whole array, with its bounds so readers know its length.
            if constexpr (std::is_same_v<std::remove_reference_t<decltype(m.Data[0])>, double>) {
                if (k == s.size()) {
                    out = {Tipo::DoubleArray, m.Data.data(), T::LBound, T::UBound};
                    return true;
                }
            }
            return Errore(err, seg.nome + " is an array: give its index");
        }
        if (seg.indici.size() != 1) return Errore(err, seg.nome + " takes one index");
        int i = seg.indici[0];
        if (i < T::LBound || i > T::UBound) return Errore(err, seg.nome + ": index out of range");
        // The element is resolved again under a segment without indices, so a record element goes
        // on to its member and a leaf element must end the path.
        Segmento plain{seg.nome, {}, false};
        return InValore(m(i), plain, s, k, out, err);
    } else if constexpr (IsVDyn<T>::value) {
        if (!seg.conIndici || seg.indici.size() != 1) return Errore(err, seg.nome + " takes one index");
        int i = seg.indici[0];
        if (m.Data.empty() || i < m.LBound || i > m.UBound()) return Errore(err, seg.nome + ": index out of range");
        Segmento plain{seg.nome, {}, false};
        return InValore(m(i), plain, s, k, out, err);
    } else if constexpr (IsVArray2<T>::value) {
        if (!seg.conIndici || seg.indici.size() != 2) return Errore(err, seg.nome + " takes two indices");
        int i = seg.indici[0], j = seg.indici[1];
        if (i < T::LBound1 || i > T::UBound1 || j < T::LBound2 || j > T::UBound2)
            return Errore(err, seg.nome + ": index out of range");
        Segmento plain{seg.nome, {}, false};
        return InValore(m(i, j), plain, s, k, out, err);
    } else if constexpr (Record<T>) {
        if (seg.conIndici) return Errore(err, seg.nome + " is not an array");
        if (k == s.size()) return Errore(err, seg.nome + " is a record: name one of its members");
        return InMembro(m, s, k, out, err);
    } else {
        if (seg.conIndici) return Errore(err, seg.nome + " is not an array");
        if (k != s.size()) return Errore(err, seg.nome + " has no members");
        if (!Foglia(m, out)) return Errore(err, seg.nome + " cannot be reached");
        return true;
    }
}

// Visits every member through Reflect. Only the first member whose name matches s[k] is resolved,
// and its result, with any error text it set, is returned.
template <class T>
bool InMembro(T& rec, const std::vector<Segmento>& s, size_t k, Riferimento& out, std::string& err) {
    bool trovato = false, ok = false;
    rec.Reflect([&](const char* nome, auto& m) {
        if (!trovato && s[k].nome == nome) {
            trovato = true;
            ok = InValore(m, s[k], s, k + 1, out, err);
        }
    });
    if (!trovato) return Errore(err, "unknown member " + s[k].nome);
    return ok;
}

// Lists members with their bounds.
template <class T>
void ElencaValore(T& m, const std::string& path, std::vector<std::string>& out);

template <class T>
void ElencaMembri(T& rec, const std::string& prefix, std::vector<std::string>& out) {
    rec.Reflect([&](const char* nome, auto& m) { ElencaValore(m, prefix + "." + nome, out); });
}

// A fixed array of records expands into each element's members, as p(1).x, p(2).x. A fixed array
// of leaves gives its bounds, as p(1..5). A dynamic array gives p(dynamic), since its bounds are
// set only at run time.
template <class T>
void ElencaValore(T& m, const std::string& path, std::vector<std::string>& out) {
    if constexpr (IsVArray<T>::value) {
        using E = std::remove_reference_t<decltype(m.Data[0])>;
        if constexpr (Record<E>) {
            for (int i = T::LBound; i <= T::UBound; ++i) ElencaMembri(m(i), path + "(" + std::to_string(i) + ")", out);
        } else {
            out.push_back(path + "(" + std::to_string(T::LBound) + ".." + std::to_string(T::UBound) + ")");
        }
    } else if constexpr (IsVDyn<T>::value) {
        out.push_back(path + "(dynamic)");
    } else if constexpr (IsVArray2<T>::value) {
        out.push_back(path + "(" + std::to_string(T::LBound1) + ".." + std::to_string(T::UBound1) + "," +
                      std::to_string(T::LBound2) + ".." + std::to_string(T::UBound2) + ")");
    } else if constexpr (Record<T>) {
        ElencaMembri(m, path, out);
    } else {
        out.push_back(path);
    }
}

// Every leaf value with its full name.
using Valore = std::pair<std::string, Riferimento>;

template <class T>
void ValoriDi(T& m, const std::string& path, std::vector<Valore>& out);

template <class T>
void ValoriMembri(T& rec, const std::string& prefix, std::vector<Valore>& out) {
    rec.Reflect([&](const char* nome, auto& m) { ValoriDi(m, prefix + "." + nome, out); });
}

// Unlike the listing, every array is expanded into its current elements, so an empty dynamic array
// gives no entries. A leaf of a type Foglia rejects is left out.
template <class T>
void ValoriDi(T& m, const std::string& path, std::vector<Valore>& out) {
    auto indice = [&](int i) { return path + "(" + std::to_string(i) + ")"; };
    if constexpr (IsVArray<T>::value) {
        for (int i = T::LBound; i <= T::UBound; ++i) ValoriDi(m(i), indice(i), out);
    } else if constexpr (IsVDyn<T>::value) {
        for (int i = m.LBound; i <= m.UBound(); ++i) ValoriDi(m(i), indice(i), out);
    } else if constexpr (IsVArray2<T>::value) {
        for (int i = T::LBound1; i <= T::UBound1; ++i)
            for (int j = T::LBound2; j <= T::UBound2; ++j)
                ValoriDi(m(i, j), path + "(" + std::to_string(i) + "," + std::to_string(j) + ")", out);
    } else if constexpr (Record<T>) {
        ValoriMembri(m, path, out);
    } else {
        Riferimento r;
        if (Foglia(m, r)) out.emplace_back(path, r);
    }
}

using Risolutore = std::function<bool(const std::vector<Segmento>&, Riferimento&, std::string&)>;

// The three callbacks of one root name, each bound to the global object of that name.
struct Voce {
    Risolutore risolvi;
    std::function<void(std::vector<std::string>&)> elenca;
    std::function<void(std::vector<Valore>&)> valori;
};

// Built on first use and kept for the run. The keys are the root names from VANTIX_STATE, and the
// map keeps them sorted, so Elenco lists roots alphabetically.
const std::map<std::string, Voce>& Radici() {
    static const std::map<std::string, Voce> m = [] {
        std::map<std::string, Voce> r;
// Member resolution starts at segment 1 because segment 0 is the root name that Risolvi has
// already matched.
#define VANTIX_ROOT_G(X)                                                                                   \
    r[#X] = {[](const std::vector<Segmento>& s, Riferimento& o, std::string& e) { return InMembro(X, s, 1, o, e); }, \
             [](std::vector<std::string>& out) { ElencaMembri(X, #X, out); },                                   \
             [](std::vector<Valore>& out) { ValoriMembri(X, #X, out); }};
#define VANTIX_ROOT_I(R, N) VANTIX_ROOT_G(N)
        VANTIX_STATE(VANTIX_ROOT_G, VANTIX_ROOT_I)
#undef VANTIX_ROOT_G
#undef VANTIX_ROOT_I
        return r;
    }();
    return m;
}

// A.b(2,3).c gives A, b with indices 2 and 3, and c. These are errors: an empty name (a..b, .a), a
// missing closing parenthesis, an empty or non-numeric index, text other than a dot after a
// closing parenthesis, and a trailing dot.
bool Analizza(const std::string& path, std::vector<Segmento>& segs, std::string& err) {
    size_t i = 0;
    while (i < path.size()) {
        Segmento seg;
        while (i < path.size() && path[i] != '.' && path[i] != '(') seg.nome += path[i++];
        if (seg.nome.empty()) return Errore(err, "bad name " + path);
        if (i < path.size() && path[i] == '(') {
            size_t close = path.find(')', i);
            if (close == std::string::npos) return Errore(err, "bad name " + path);
            std::string inner = path.substr(i + 1, close - i - 1);
            seg.conIndici = true;
            size_t p = 0;
            // Each comma-separated part is read in turn. After a trailing comma the last part is
            // empty and is rejected, as in b(1,).
            while (p <= inner.size()) {
                size_t c = inner.find(',', p);
                std::string part = inner.substr(p, c == std::string::npos ? std::string::npos : c - p);
                char* end = nullptr;
                long long v = std::strtoll(part.c_str(), &end, 10);
                if (part.empty() || *end != '\0') return Errore(err, "bad index in " + path);
                // An index beyond the int range is out of the bounds of every
                // array: held at the end of the range, never wrapped.
                v = std::clamp<long long>(v, INT_MIN, INT_MAX);
                seg.indici.push_back(static_cast<int>(v));
                if (c == std::string::npos) break;
                p = c + 1;
            }
            i = close + 1;
        }
        segs.push_back(seg);
        if (i < path.size()) {
            if (path[i] != '.') return Errore(err, "bad name " + path);
            ++i;
            if (i == path.size()) return Errore(err, "bad name " + path);
        }
    }
    return true;
}

}  // namespace

// The first segment must be a root name without indices, and at least one member must follow it.
// The root's resolver checks the rest while walking the real objects.
bool Risolvi(const std::string& path, Riferimento& out, std::string& error) {
    std::vector<Segmento> segs;
    if (!Analizza(path, segs, error)) return false;
    auto it = Radici().find(segs[0].nome);
    if (it == Radici().end() || segs[0].conIndici) return Errore(error, "unknown name " + path);
    if (segs.size() < 2) return Errore(error, path + " is a group: name one of its members");
    return it->second.risolvi(segs, out, error);
}

// Nine significant digits for a Single and seventeen for a Double let the text read back as the
// same value.
std::string FormatSingle(float v) {
    return FormatoNumeri::TestoC(static_cast<double>(v), 'g', 9);
}

std::string FormatDouble(double v) {
    return FormatoNumeri::TestoC(v, 'g', 17);
}

// A Byte is shown as a number, not a character. A whole array becomes its hi - lo + 1 values
// separated by single spaces, so bounds 1 and 3 give three values.
std::string Leggi(const Riferimento& r) {
    switch (r.tipo) {
        case Tipo::Single: return FormatSingle(static_cast<Single*>(r.ptr)->Value());
        case Tipo::Double: return FormatDouble(*static_cast<double*>(r.ptr));
        case Tipo::Int: return std::to_string(*static_cast<int*>(r.ptr));
        case Tipo::Byte: return std::to_string(*static_cast<Byte*>(r.ptr));
        case Tipo::String: return *static_cast<std::string*>(r.ptr);
        case Tipo::DoubleArray: {
            std::string s;
            auto* p = static_cast<double*>(r.ptr);
            for (int i = 0; i <= r.hi - r.lo; ++i) s += (i ? " " : "") + FormatDouble(p[i]);
            return s;
        }
    }
    return {};
}

namespace {
// The whole text must be a number. Text with anything after the number raises type mismatch.
double Numero(const std::string& text) {
    double d = 0;
    if (text.empty() || FormatoNumeri::LeggiC(text, d) != text.size()) Rt::Raise(Rt::ErrTypeMismatch);
    return d;
}
}  // namespace

// A Single goes through its rounding assignment, a Double is kept finite, an Int goes through
// Rt::CLng, and a whole array cannot be written.
void Scrivi(const Riferimento& r, const std::string& text) {
    switch (r.tipo) {
        case Tipo::Single: *static_cast<Single*>(r.ptr) = Numero(text); break;
        case Tipo::Double: *static_cast<double*>(r.ptr) = Rt::Finite(Numero(text)); break;
        case Tipo::Int: *static_cast<int*>(r.ptr) = Rt::CLng(Numero(text)); break;
        case Tipo::Byte: {
            // The range is checked before rounding, so 254.6 becomes 255 but 255.4 and -0.2 raise
            // overflow. A NaN fails both comparisons and raises too.
            double d = Numero(text);
            if (!(d >= 0 && d <= 255)) Rt::Raise(Rt::ErrOverflow);
            *static_cast<Byte*>(r.ptr) = static_cast<Byte>(std::nearbyint(d));
            break;
        }
        case Tipo::String: *static_cast<std::string*>(r.ptr) = text; break;
        case Tipo::DoubleArray: Rt::Raise(Rt::ErrTypeMismatch);
    }
}

// Appends to out without clearing it, giving each leaf of the group with its full path.
bool Valori(const std::string& gruppo, std::vector<std::pair<std::string, Riferimento>>& out,
            std::string& error) {
    auto it = Radici().find(gruppo);
    if (it == Radici().end()) return Errore(error, "unknown group " + gruppo);
    it->second.valori(out);
    return true;
}

namespace {
// std::to_chars without a precision gives the shortest text that reads back exactly. The result is
// empty if the buffer is too small.
template <class T>
std::string Breve(T v) {
    char buf[64];
    auto [fine, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, fine) : std::string();
}
}  // namespace

// Same as Leggi, except that Singles and Doubles, alone or in an array, use the shortest exact
// form.
std::string LeggiEsatto(const Riferimento& r) {
    switch (r.tipo) {
        case Tipo::Single: return Breve(static_cast<Single*>(r.ptr)->Value());
        case Tipo::Double: return Breve(*static_cast<double*>(r.ptr));
        case Tipo::DoubleArray: {
            std::string s;
            auto* p = static_cast<double*>(r.ptr);
            for (int i = 0; i <= r.hi - r.lo; ++i) s += (i ? " " : "") + Breve(p[i]);
            return s;
        }
        default: return Leggi(r);
    }
}

std::vector<std::string> Elenco() {
    std::vector<std::string> out;
    for (auto& [nome, voce] : Radici()) voce.elenca(out);
    return out;
}

// Replaces each group and instance with a newly built object of its type, so every member goes
// back to its start value.
void Azzera() {
#define VANTIX_RESET_G(X) X = T##X{};
#define VANTIX_RESET_I(R, N) N = T##R{};
    VANTIX_STATE(VANTIX_RESET_G, VANTIX_RESET_I)
#undef VANTIX_RESET_G
#undef VANTIX_RESET_I
}

}  // namespace Stato
