// The unit solvers and dispatchers reachable from the probe. The curve
// matrices of the solvers are passed by name as quoted text,
// "Compressore1.PtFr" ... "Compressore2.PolInt"; the other arguments as
// numbers or members.
#include <string>

#include "common/DatiCompressore.h"
#include "probe/procedures.h"
#include "solvers/calcola_chiller.h"
#include "solvers/chiller.h"

namespace {

using Mod_main::MatriceCompressore;
using Sonda::Argomento;
template <class T>
using Par = Sonda::detail::Parametro<T>;

const MatriceCompressore& Matrice(const Argomento& a) { return Sonda::MatriceCompressore(a); }
void Conta(const std::vector<Argomento>& a, size_t n) { Sonda::ContaArgomenti(a, n); }

// CHILLER and VITE: 1 (not read), TC_Min, TC_Max, TE_Min, TE_Max,
// TcNominale, SottorafNominale, PtFr, PtAs, CrAs, PolInt, NumPiastre.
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

// CHILLER_A and CHILLER_A2: 1, the four limits, TcNominale, SottorafNominale,
// PtFr, PtAs, PolInt of each model, CrAs of each model, NumPiastre.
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

Sonda::Registrazione r({
    {"Mod_main.CHILLER", &UnModello<&Mod_main::CHILLER>},
    {"Mod_main.VITE", &UnModello<&Mod_main::VITE>},
    {"Mod_main.CHILLER_A", &DueModelli<&Mod_main::CHILLER_A>},
    {"Mod_main.CHILLER_A2", &DueModelli<&Mod_main::CHILLER_A2>},
    {"Mod_main.CalcolaChiller", Sonda::Adatta(&Mod_main::CalcolaChiller)},
    {"Mod_main.CalcolaChillerVite", Sonda::Adatta(&Mod_main::CalcolaChillerVite)},
});

}  // namespace
