/*
 * An in-memory fake spreadsheet engine. Finto keeps workbooks as File values keyed by path string.
 * Apri and Nuova hand out an Aperta that works on its own File copy, so writes touch nothing in
 * File_ until Salva or SalvaCome stores the copy back. Cell writes are recorded in Scritture,
 * while open, recalc, save and close are logged as text in Eventi. Aperte counts live handles.
 * Sheet names match case-insensitively, and cell addresses are stored upper-cased.
 */
#include "spreadsheet/motore_finto.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>

namespace MotoreFoglio {

namespace fs = std::filesystem;

namespace {

std::string Maiuscolo(std::string s) {
    // The unsigned char cast keeps bytes above 127 from reaching toupper as negative values.
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// "A1" .. "XFD1048576".
bool IndirizzoValido(const std::string& a) {
    size_t i = 0;
    while (i < a.size() && std::isalpha(static_cast<unsigned char>(a[i]))) ++i;
    // Only the shape is checked: one to three letters, then at least one digit. "A" and "ABCD1"
    // fail, lower case passes.
    if (i == 0 || i > 3 || i == a.size()) return false;
    // A leading zero fails, so "A0" and "A01" are rejected.
    if (a[i] == '0') return false;
    return std::all_of(a.begin() + static_cast<long>(i), a.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

// Linear scan returning the first sheet whose upper-cased name matches, e.g. "foglio1" finds
// "Foglio1".
Finto::Foglio* Finto::File::Trova(const std::string& nome) {
    for (auto& [n, f] : fogli)
        if (Maiuscolo(n) == Maiuscolo(nome)) return &f;
    return nullptr;
}

// A missing sheet or cell gives a default Valore, and the address is not validated here.
Valore Finto::File::Cella(const std::string& foglio, const std::string& cella) {
    auto* f = Trova(foglio);
    if (!f) return {};
    auto it = f->celle.find(Maiuscolo(cella));
    return it == f->celle.end() ? Valore{} : it->second;
}

void Finto::File::Imposta(const std::string& foglio, const std::string& cella, Valore v) {
    // A missing sheet is added under the caller's spelling, then looked up again to write the
    // cell.
    if (!Trova(foglio)) fogli.push_back({foglio, {}});
    Trova(foglio)->celle[Maiuscolo(cella)] = std::move(v);
}

class Finto::Aperta final : public CartellaLavoro {
  public:
    Aperta(Finto& m, std::string file, File f) : m_(m), file_(std::move(file)), f_(std::move(f)) {
        ++m_.Aperte;
    }
    ~Aperta() override { Chiudi(); }

    bool HaFoglio(const std::string& foglio) override { return f_.Trova(foglio) != nullptr; }
    void ScriviNumero(const std::string& foglio, const std::string& cella, double v) override {
        Scrivi(foglio, cella, Valore::Numero(v));
    }
    void ScriviTesto(const std::string& foglio, const std::string& cella, const std::string& t) override {
        Scrivi(foglio, cella, Valore::Testo(t));
    }
    void ScriviFormula(const std::string& foglio, const std::string& cella, const std::string& f) override {
        // Cerca validates before anything is stored. The cell then shows the formula text until a
        // Calcolo callback, if one is set, replaces it during Ricalcola.
        Cerca(foglio, cella).formule[Maiuscolo(cella)] = f;
        Scrivi(foglio, cella, Valore::Testo(f));
    }
    void Ricalcola() override {
        m_.Eventi.push_back("ricalcola " + file_);
        if (f_.Calcolo) f_.Calcolo(f_);
    }
    Valore Leggi(const std::string& foglio, const std::string& cella) override {
        auto& f = Cerca(foglio, cella);
        auto it = f.celle.find(Maiuscolo(cella));
        return it == f.celle.end() ? Valore{} : it->second;
    }
    void AggiungiFoglio(const std::string& foglio) override {
        if (!f_.Trova(foglio)) f_.fogli.push_back({foglio, {}});
    }
    // Writes back under the name the handle was opened with, which is "(new)" for Nuova handles.
    void Salva() override {
        Aperto();
        m_.Eventi.push_back("salva " + file_);
        m_.File_[file_] = f_;
    }
    // Stores a copy with the new password under the new path. file_ is unchanged, so a later Salva
    // still targets the old name.
    void SalvaCome(const fs::path& file, const std::string& password) override {
        Aperto();
        m_.Eventi.push_back("salva " + file.string());
        File f = f_;
        f.password = password;
        m_.File_[file.string()] = f;
    }
    // The chiusa_ flag makes repeat calls no-ops, so the destructor's call cannot decrement Aperte
    // twice.
    void Chiudi() override {
        if (chiusa_) return;
        chiusa_ = true;
        --m_.Aperte;
        m_.Eventi.push_back("chiudi " + file_);
    }

  private:
    void Aperto() const {
        if (chiusa_) throw Errore(Causa::CellaNonValida, "The workbook " + file_ + " is closed.", file_);
    }
    // The checks run in order: closed, sheet, then address, so a closed handle reports closure
    // even for a bad address.
    Foglio& Cerca(const std::string& foglio, const std::string& cella) {
        Aperto();
        auto* f = f_.Trova(foglio);
        if (!f)
            throw Errore(Causa::FoglioAssente, "The sheet \"" + foglio + "\" is missing from " + file_ + ".",
                         file_, foglio);
        if (!IndirizzoValido(cella))
            throw Errore(Causa::CellaNonValida, "\"" + cella + "\" is not a cell.", file_);
        return *f;
    }
    void Scrivi(const std::string& foglio, const std::string& cella, Valore v) {
        Cerca(foglio, cella).celle[Maiuscolo(cella)] = v;
        // Logged only after the cell write succeeds, so a throwing Cerca records nothing.
        m_.Scritture.push_back({file_, foglio, Maiuscolo(cella), std::move(v)});
    }
    Finto& m_;
    std::string file_;
    File f_;
    bool chiusa_ = false;
};

// The path string and password must match exactly, and "apri" is logged only on success.
std::unique_ptr<CartellaLavoro> Finto::Apri(const fs::path& file, const std::string& password) {
    auto it = File_.find(file.string());
    if (it == File_.end())
        throw Errore(Causa::CartellaAssente, "The workbook " + file.string() + " is missing.", file);
    if (it->second.password != password)
        throw Errore(Causa::Password, "The workbook " + file.string() + " refused the password.", file);
    Eventi.push_back("apri " + file.string());
    return std::make_unique<Aperta>(*this, file.string(), it->second);
}

// Neither logged nor added to File_. It exists only inside the handle until SalvaCome.
std::unique_ptr<CartellaLavoro> Finto::Nuova(const std::string& primoFoglio) {
    File f;
    f.fogli.push_back({primoFoglio, {}});
    return std::make_unique<Aperta>(*this, "(new)", std::move(f));
}

bool Finto::Esiste(const fs::path& file) {
    return File_.count(file.string()) > 0;
}

// Returns an empty string for an unknown path. Hashes password, sheet names and cells; formule are
// left out, and to_string's six decimals make numbers that differ further along hash alike.
std::string Finto::Impronta(const fs::path& file) {
    auto it = File_.find(file.string());
    if (it == File_.end()) return {};
    std::string testo = it->second.password;
    for (const auto& [nome, foglio] : it->second.fogli) {
        testo += "\n#" + nome;
        for (const auto& [cella, v] : foglio.celle)
            testo += "\n" + cella + "=" + std::to_string(int(v.tipo)) + std::to_string(v.numero) + v.testo;
    }
    return std::to_string(std::hash<std::string>()(testo));
}

// Replaces any workbook already at the target, without logging an event.
void Finto::Copia(const fs::path& da, const fs::path& a) {
    auto it = File_.find(da.string());
    if (it == File_.end())
        throw Errore(Causa::CartellaAssente, "The workbook " + da.string() + " is missing.", da);
    File copia = it->second;
    File_[a.string()] = std::move(copia);
}

// Replaces any existing entry and returns it so callers can fill cells or set Calcolo.
Finto::File& Finto::Crea(const fs::path& file, const std::string& password,
                         const std::vector<std::string>& fogli) {
    File f;
    f.password = password;
    for (const auto& n : fogli) f.fogli.push_back({n, {}});
    return File_[file.string()] = std::move(f);
}

}  // namespace MotoreFoglio
