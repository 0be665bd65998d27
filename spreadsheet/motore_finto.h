#pragma once
// The spreadsheet engine of the tests: workbooks held in memory under their
// file names, each with its password and its sheets of cells. It computes
// nothing by itself: a test puts the results in the cells (or gives a
// workbook a `Calcolo` to run on Ricalcola) and reads back what was written,
// in order, from `Scritture`.
#include <functional>
#include <map>
#include <vector>

#include "spreadsheet/motore_foglio.h"

namespace MotoreFoglio {

class Finto final : public Motore {
  public:
    struct Foglio {
        std::map<std::string, Valore> celle;  // by upper-case address
        std::map<std::string, std::string> formule;
    };
    struct File {
        std::string password;
        std::vector<std::pair<std::string, Foglio>> fogli;  // in workbook order
        std::function<void(File&)> Calcolo;                 // run by Ricalcola
        Foglio* Trova(const std::string& nome);
        Valore Cella(const std::string& foglio, const std::string& cella);
        void Imposta(const std::string& foglio, const std::string& cella, Valore v);
    };
    // One operation on an open workbook, as recorded.
    struct Scrittura {
        std::string file, foglio, cella;
        Valore valore;
        bool operator==(const Scrittura&) const = default;
    };

    std::string Nome() const override { return "fake"; }
    std::unique_ptr<CartellaLavoro> Apri(const std::filesystem::path& file,
                                         const std::string& password) override;
    std::unique_ptr<CartellaLavoro> Nuova(const std::string& primoFoglio) override;
    bool Esiste(const std::filesystem::path& file) override;
    // Changes with the content and password of the workbook "on disk".
    std::string Impronta(const std::filesystem::path& file) override;
    void Copia(const std::filesystem::path& da, const std::filesystem::path& a) override;

    // The workbooks "on disk", by path.
    std::map<std::string, File> File_;
    // Every write, in order; the opens, saves and closes as "apri <file>",
    // "salva <file>", "chiudi <file>", "ricalcola <file>".
    std::vector<Scrittura> Scritture;
    std::vector<std::string> Eventi;
    // Workbooks open now.
    int Aperte = 0;

    // A workbook of the fake's disk: sheets added as named.
    File& Crea(const std::filesystem::path& file, const std::string& password,
               const std::vector<std::string>& fogli);

  private:
    class Aperta;
};

}  // namespace MotoreFoglio
