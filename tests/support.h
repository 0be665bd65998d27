#pragma once
// Test support: a private copy of the program folder in a temporary
// directory, with the engineering database open, and program-wide state
// and the recorded windows reset.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace Sonda {
class Sonda;
}

namespace Prova {

class CartellaTemporanea {
public:
    // Copies the built program folder's databases (and folders) into a new
    // temporary directory and makes it the program folder.
    explicit CartellaTemporanea(bool apriDati = true);
    ~CartellaTemporanea();
    const std::filesystem::path& Path() const { return dir_; }

private:
    std::filesystem::path dir_;
};

// Runs the probe executable on a script and returns its output.
std::string EseguiSonda(const std::filesystem::path& folder, const std::string& script);

// The texts of the message boxes shown since the last call (the recording
// windows' events taken), one a line.
std::string Mostrati();

// The same texts, one an element.
std::vector<std::string> TestiMostrati();

// Every occurrence of `da` in `testo` written as `a`.
std::string Sostituisci(std::string testo, const std::string& da, const std::string& a);

// One row of the error log: procedure, code and description.
struct RigaLog {
    std::string funzione, codice, descrizione;
};

// The rows of the error log (tbl_ERRORI of the print database).
std::vector<RigaLog> Log();

// One probe command and the answer expected of it.
struct RigaSonda {
    const char* comando;
    const char* risposta;
};

// Runs each command through the probe in turn and expects its answer; a
// failure names the command.
void Esegui(Sonda::Sonda& s, std::initializer_list<RigaSonda> righe);

}  // namespace Prova
