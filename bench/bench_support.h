// Set-up shared by the benchmarks: private copies of the built program
// folder's sample databases, and the selection of a sample family.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Banco {

// Benchmarks work on copies of the built program folder's databases, in a
// folder of their own process in the temporary directory (removed at the
// end), so the built folder is never written and two runs never meet.

// That folder, made at the first call.
const std::filesystem::path& RadicePrivata();

// Makes the folder `nome` the program folder with the engineering database
// open: the three sample databases are copied into it on the first call with
// that name and kept for the process; a later call points the program
// folder back at it (and reopens the database) if another benchmark has
// pointed it elsewhere in between.
void CartellaPrivata(const std::string& nome);

// A fresh copy of the engineering and print databases in a folder named
// after `prefisso`, opened as the program opens them, for the life of one
// benchmark; closed and removed after.
class CopiaDatabase {
  public:
    explicit CopiaDatabase(const std::string& prefisso);
    ~CopiaDatabase();
    CopiaDatabase(const CopiaDatabase&) = delete;
    CopiaDatabase& operator=(const CopiaDatabase&) = delete;

  private:
    std::filesystem::path dir_;
};

// The machine type, family and refrigerant of the current selection.
void Selezione(const std::string& tipo, const std::string& famiglia, const std::string& refrigerante = "R410A");

// Evaporator water at 12/7 degC, without glycol.
void AcquaEvaporatore12_7();

// In the temporary folder `cartella` (as CartellaPrivata), the air-cooled
// family `famiglia` in cooling, the main window's boxes at 12/7 degC water
// and 35 degC air, and `modelli` as the family's list of models.
void FamigliaAriaAcquaInRaffreddamento(const std::string& cartella, const std::string& famiglia,
                                       const std::vector<std::string>& modelli);

// "Calcola" of the selected family into the results grid, once per
// iteration of `state`; the benchmark fails when the grid does not end with a
// heading and `modelli` rated rows.
void CalcolaFamigliaNellaGriglia(benchmark::State& state, int modelli);

}  // namespace Banco
