// Set-up shared by the benchmarks: private copies of the built program
// folder's sample databases, and the selection of a sample family.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Banco {

// Copies the three sample databases into the temporary folder `nome`, makes
// it the program folder and opens the engineering database, the first time
// it is called with that name; the error log of the built program folder is
// never written.
void CartellaPrivata(const std::string& nome);

// A private copy of the engineering and print databases in a temporary folder
// named after `prefisso`, the process and a random number, opened as the
// program opens them, for the life of one benchmark; closed and removed after.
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
