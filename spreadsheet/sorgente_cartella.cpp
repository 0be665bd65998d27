/*
 * Reads a workbook's text source into a Sorgente and builds the workbook from it. Leggi runs a
 * Lettore over the top file. The Lettore reads included files recursively, each with its own copy
 * of the KEY=VALUE substitutions, keeps the current sheet in foglio_, and appends every cell with
 * its file and line. Costruisci then makes the sheets in the order they were first named, types
 * the cells in source order, recalculates, saves under the name from @cartella, and closes. A cell
 * line must come after a @foglio or @lingue line, or Aggiungi throws.
 */
#include "spreadsheet/sorgente_cartella.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "common/lingue.h"
#include "common/segnali.h"

namespace SorgenteCartella {

namespace fs = std::filesystem;

namespace {

// Strips spaces, tabs and carriage returns at both ends; a line made only of these gives an empty
// string.
std::string Rifila(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Keys are applied in map order, so a later key can replace a mark that an earlier value brought
// in. For example, "A{r}" with r=5 becomes "A5".
std::string Sostituisci(std::string s, const std::map<std::string, std::string>& valori) {
    for (const auto& [k, v] : valori) {
        const std::string segno = "{" + k + "}";
        // The search resumes after the inserted value, so a value that contains its own mark is
        // not expanded again and the loop ends.
        for (size_t p = s.find(segno); p != std::string::npos; p = s.find(segno, p + v.size()))
            s.replace(p, segno.size(), v);
    }
    return s;
}

// Column letters, one or more separated by commas ("A" or "A,C,E"); empty
// when the text is not such a list.
std::vector<std::string> Colonne(const std::string& testo) {
    std::vector<std::string> out;
    std::istringstream in(testo);
    std::string c;
    // An empty piece such as the middle one in "A,,C", or any character outside A..Z, rejects the
    // whole list.
    while (std::getline(in, c, ',')) {
        if (c.empty() || !std::all_of(c.begin(), c.end(), [](char x) { return x >= 'A' && x <= 'Z'; }))
            return {};
        out.push_back(c);
    }
    return out;
}

class Lettore {
  public:
    explicit Lettore(Sorgente& s) : s_(s) {}

    void File(const fs::path& file, const fs::path& base, std::map<std::string, std::string> valori,
              int profondita) {
        // The top file is depth 0, so at most eight nested includes are read below it.
        if (profondita > 8) throw std::runtime_error(file.string() + ": includes nest too deep");
        std::ifstream in(file);
        if (!in) throw std::runtime_error(file.string() + ": cannot be read");
        std::string riga;
        int n = 0;
        auto errore = [&](const std::string& cosa) {
            return std::runtime_error(file.string() + ":" + std::to_string(n) + ": " + cosa);
        };
        std::vector<std::string> colDescr, colUnita;
        int rigaElenco = 0;
        while (std::getline(in, riga)) {
            ++n;
            // Substitution runs before trimming and parsing, so values reach directives, cell
            // lines and caption lines alike.
            std::string t = Rifila(Sostituisci(riga, valori));
            // A positive rigaElenco means a @righe block is open and holds the row for the next
            // caption line. For example, with "@righe A,C B,D 2", the line "Total | kW" writes A2
            // and C2 as "Total" and B2 and D2 as "kW"; the next line goes to row 3.
            if (rigaElenco > 0) {
                if (t.empty()) {
                    rigaElenco = 0;
                    continue;
                }
                auto bar = t.find('|');
                if (bar == std::string::npos) throw errore("a caption line needs \"caption | unit\"");
                for (const auto& c : colDescr)
                    Aggiungi(c + std::to_string(rigaElenco), Rifila(t.substr(0, bar)), true, n, file);
                for (const auto& c : colUnita)
                    Aggiungi(c + std::to_string(rigaElenco), Rifila(t.substr(bar + 1)), true, n, file);
                ++rigaElenco;
                continue;
            }
            // Comments are skipped only outside a caption block; inside one, a '#' line still
            // needs a bar.
            if (t.empty() || t[0] == '#') continue;
            std::istringstream parole(t);
            std::string primo;
            parole >> primo;
            std::string resto;
            std::getline(parole, resto);
            resto = Rifila(resto);
            if (primo == "@cartella") {
                s_.cartella = resto;
            } else if (primo == "@foglio") {
                if (resto.empty()) throw errore("@foglio needs a sheet name");
                Foglio(resto);
            } else if (primo == "@includi" || primo == "@lingue") {
                std::istringstream a(resto);
                std::string nome, kv;
                a >> nome;
                // A copy, so the KEY=VALUE pairs affect only the included file.
                auto v = valori;
                while (a >> kv) {
                    auto eq = kv.find('=');
                    if (eq == std::string::npos) throw errore(primo + " takes KEY=VALUE after the file");
                    v[kv.substr(0, eq)] = kv.substr(eq + 1);
                }
                if (primo == "@includi") {
                    File(base / nome, base, v, profondita + 1);
                    continue;
                }
                // Each language's sheet is made or selected before its file is read, so that
                // file's cells land there. Afterwards foglio_ stays on the last language's sheet.
                for (const auto& l : Lingue::Elenco) {
                    Foglio(l.colonna);
                    v["LINGUA"] = l.colonna;
                    File(base / Sostituisci(nome, v), base, v, profondita + 1);
                }
            } else if (primo == "@ripeti") {
                std::istringstream a(resto);
                int da = 0, a_ = 0;
                std::string cella;
                // For example, "@ripeti 2 4 A{r} =$P{r}" types =$P2, =$P3 and =$P4 into A2, A3 and
                // A4.
                if (!(a >> da >> a_ >> cella) || da < 1 || a_ < da)
                    throw errore("@ripeti FIRST LAST CELL CONTENT");
                std::string contenuto;
                std::getline(a, contenuto);
                contenuto = Rifila(contenuto);
                for (int r = da; r <= a_; ++r) {
                    std::map<std::string, std::string> rr{{"r", std::to_string(r)}};
                    Contenuto(Sostituisci(cella, rr), Sostituisci(contenuto, rr), n, file);
                }
            } else if (primo == "@righe") {
                std::istringstream a(resto);
                std::string d, u;
                if (!(a >> d >> u >> rigaElenco) || rigaElenco < 1)
                    throw errore("@righe CAPTIONS UNITS FIRSTROW");
                colDescr = Colonne(d);
                colUnita = Colonne(u);
                if (colDescr.empty() || colUnita.empty())
                    throw errore("@righe takes columns such as A or A,C,E");
            } else if (primo[0] == '@') {
                throw errore("unknown directive " + primo);
            } else {
                Contenuto(primo, resto, n, file);
            }
        }
    }

  private:
    void Foglio(const std::string& nome) {
        foglio_ = nome;
        // Sheets stay unique, in the order they were first named; Costruisci creates them in this
        // order.
        if (std::find(s_.fogli.begin(), s_.fogli.end(), foglio_) == s_.fogli.end()) s_.fogli.push_back(foglio_);
    }
    void Contenuto(const std::string& cella, const std::string& contenuto, int n, const fs::path& file) {
        // A leading apostrophe marks text and is dropped; any other content goes to the engine as
        // a formula or number.
        if (!contenuto.empty() && contenuto[0] == '\'')
            Aggiungi(cella, contenuto.substr(1), true, n, file);
        else
            Aggiungi(cella, contenuto, false, n, file);
    }
    void Aggiungi(const std::string& cella, const std::string& contenuto, bool testo, int n,
                  const fs::path& file) {
        if (foglio_.empty())
            throw std::runtime_error(file.string() + ":" + std::to_string(n) + ": a cell before any @foglio");
        // The file and line are kept so that Costruisci can report engine errors against the
        // source.
        s_.celle.push_back({foglio_, cella, contenuto, testo, n, file.string()});
    }
    Sorgente& s_;
    std::string foglio_;
};

}  // namespace

// Includes at every depth resolve against the top file's folder.
Sorgente Leggi(const fs::path& file) {
    Sorgente s;
    Lettore(s).File(file, file.parent_path(), {}, 0);
    if (s.cartella.empty()) throw std::runtime_error(file.string() + ": no @cartella line");
    if (s.fogli.empty()) throw std::runtime_error(file.string() + ": no sheet");
    return s;
}

void Costruisci(const Sorgente& s, MotoreFoglio::Motore& motore, const fs::path& cartellaUscita,
                const std::string& password) {
    // Leggi guarantees at least one sheet, so front() exists; it names the sheet the workbook is
    // created with.
    auto c = motore.Nuova(s.fogli.front());
    for (size_t i = 1; i < s.fogli.size(); ++i) c->AggiungiFoglio(s.fogli[i]);
    for (const auto& cella : s.celle) {
        // An end asked for meanwhile does not wait for the workbook.
        Segnali::FermaSeChiesta();
        try {
            if (cella.testo)
                c->ScriviTesto(cella.foglio, cella.cella, cella.contenuto);
            else
                c->ScriviFormula(cella.foglio, cella.cella, cella.contenuto);
        } catch (const MotoreFoglio::Errore& e) {
            // Engine errors are rethrown naming the source file and line of the cell.
            throw std::runtime_error(cella.file + ":" + std::to_string(cella.riga) + ": " + e.what());
        }
    }
    // Recalculation comes after every cell is typed and before the save.
    c->Ricalcola();
    c->SalvaCome(cartellaUscita / s.cartella, password);
    c->Chiudi();
}

}  // namespace SorgenteCartella
