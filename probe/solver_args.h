#pragma once
// Arguments of the unit solvers as the probe passes them: the curve matrices
// by name as quoted text, "Compressore1.PtFr" ... "Compressore2.PolInt"
// (Sonda::MatriceCompressore); the other arguments as numbers or members.
#include <string>
#include <vector>

#include "data/compressore.h"
#include "probe/procedures.h"

namespace Sonda::ArgomentiSolutore {

template <class T>
using Par = Sonda::detail::Parametro<T>;

inline const Mod_main::MatriceCompressore& Matrice(const Argomento& a) {
    return Sonda::MatriceCompressore(a);
}

inline void Conta(const std::vector<Argomento>& a, size_t n) {
    Sonda::ContaArgomenti(a, n);
}

// The solvers of one compressor model: 1 (not read), TC_Min, TC_Max, TE_Min,
// TE_Max, TcNominale, SottorafNominale, PtFr, PtAs, CrAs, PolInt, a plate
// count.
template <auto Solutore>
std::string UnModello(std::vector<Argomento>& a) {
    Conta(a, 12);
    Par<const Variant&> arg1(a[0]);
    Par<const Single&> tcMin(a[1]), tcMax(a[2]), teMin(a[3]), teMax(a[4]), tcNom(a[5]), sott(a[6]);
    Par<Single&> piastre(a[11]);
    Solutore(arg1.get(), tcMin.get(), tcMax.get(), teMin.get(), teMax.get(), tcNom.get(), sott.get(),
             Matrice(a[7]), Matrice(a[8]), Matrice(a[9]), Matrice(a[10]), piastre.get());
    return "ok";
}

// The solvers of two compressor models: 1, the four limits, TcNominale,
// SottorafNominale, PtFr, PtAs, PolInt of each model, CrAs of each model, a
// plate count.
template <auto Solutore>
std::string DueModelli(std::vector<Argomento>& a) {
    Conta(a, 18);
    Par<const Variant&> arg1(a[0]);
    Par<const Single&> tcMin(a[1]), tcMax(a[2]), teMin(a[3]), teMax(a[4]), tcNom1(a[5]), sott1(a[6]),
        tcNom2(a[10]), sott2(a[11]);
    Par<Single&> piastre(a[17]);
    Solutore(arg1.get(), tcMin.get(), tcMax.get(), teMin.get(), teMax.get(), tcNom1.get(), sott1.get(),
             Matrice(a[7]), Matrice(a[8]), Matrice(a[9]), tcNom2.get(), sott2.get(), Matrice(a[12]),
             Matrice(a[13]), Matrice(a[14]), Matrice(a[15]), Matrice(a[16]), piastre.get());
    return "ok";
}

}  // namespace Sonda::ArgomentiSolutore
