// The compressor model reachable from the probe. The curve matrices are
// passed by name as quoted text, "Compressore1.PtFr" ... "Compressore2.PolInt",
// since the probe passes whole arrays of one dimension only.
#include <string>

#include "common/DatiCompressore.h"
#include "data/compressore.h"
#include "probe/procedures.h"

namespace {

using Mod_main::MatriceCompressore;
using Sonda::Argomento;

// Returns the global matrix itself, not a copy, so the compressor routines work on the live curve
// data.
MatriceCompressore& Matrice(const Argomento& a) { return Sonda::MatriceCompressore(a); }
void Conta(const std::vector<Argomento>& a, size_t n) { Sonda::ContaArgomenti(a, n); }

template <class T>
using Par = Sonda::detail::Parametro<T>;

// The argument order is the two matrix names, then tc and te. Conta rejects a wrong count before
// any argument is converted.
std::string InterpolaMappa(std::vector<Argomento>& a) {
    Conta(a, 4);
    Par<const double&> tc(a[2]), te(a[3]);
    return Sonda::detail::Risultato(
        Mod_main::InterpolaMappa(Matrice(a[0]), Matrice(a[1]), tc.get(), te.get()));
}

// Nine arguments. pot and ass are Single&, so a Single member named there receives the results. A
// plain number writes only into a temporary that is thrown away.
std::string PrestazioniCompressore(std::vector<Argomento>& a) {
    Conta(a, 9);
    Par<const double&> tc(a[0]), te(a[1]);
    Par<Single&> pot(a[2]), ass(a[3]);
    Par<const Single&> tcNom(a[4]), sottoraf(a[5]);
    Mod_main::PrestazioniCompressore(tc.get(), te.get(), pot.get(), ass.get(), tcNom.get(), sottoraf.get(),
                                     Matrice(a[6]), Matrice(a[7]), Matrice(a[8]));
    return "ok";
}

// Ten arguments. freq binds a Double member by reference, so its value can be read back with get
// after the call.
std::string CalcolaCompressoreInverter(std::vector<Argomento>& a) {
    Conta(a, 10);
    Par<const double&> tc(a[0]), te(a[1]);
    Par<double&> freq(a[2]);
    Par<Single&> pot(a[3]), ass(a[4]);
    Par<const Single&> tcNom(a[5]), sottoraf(a[6]);
    Mod_main::CalcolaCompressoreInverter(tc.get(), te.get(), freq.get(), pot.get(), ass.get(), tcNom.get(),
                                         sottoraf.get(), Matrice(a[7]), Matrice(a[8]), Matrice(a[9]));
    return "ok";
}

// corrente must name a Single member for the computed current to be kept.
std::string CalcolaCorrenteCompressore(std::vector<Argomento>& a) {
    Conta(a, 5);
    Par<const double&> tc(a[0]), te(a[1]);
    Par<Single&> corrente(a[2]);
    Mod_main::CalcolaCorrenteCompressore(tc.get(), te.get(), corrente.get(), Matrice(a[3]), Matrice(a[4]));
    return "ok";
}

// The first four take curve matrices, which are resolved by name through these wrappers.
// CONTROLLO_CP goes straight through Adatta.
Sonda::Registrazione r({
    {"Mod_main.InterpolaMappa", &InterpolaMappa},
    {"Mod_main.PrestazioniCompressore", &PrestazioniCompressore},
    {"Mod_main.CalcolaCompressoreInverter", &CalcolaCompressoreInverter},
    {"Mod_main.CalcolaCorrenteCompressore", &CalcolaCorrenteCompressore},
    {"Mod_main.CONTROLLO_CP", Sonda::Adatta(&Mod_main::CONTROLLO_CP)},
});

}  // namespace
