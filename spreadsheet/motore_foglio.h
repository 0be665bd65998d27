#pragma once
// The spreadsheet engine: the program writes inputs into a workbook, lets the
// workbook's own formulas compute and reads the results back. One small
// interface, three engines:
//
//   - LibreOffice (spreadsheet/libreoffice/): a private headless instance per
//     program session, driven through UNO, loaded as a module at first need;
//   - the fake of the tests (`MotoreFoglio::Finto`, spreadsheet/motore_finto.h):
//     workbooks held in memory, every write recorded;
//   - "unavailable": LibreOffice is missing; every open fails with a message
//     that says so.
//
// A workbook is opened with its password (never on a command line), written
// and read by sheet name and A1 address (a cell, or a column of cells in one
// call), recalculated, saved whole with its password kept, and closed. Every
// failure is a `MotoreFoglio::Errore` naming its cause.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "common/causa.h"
#include "common/copia_intera.h"

namespace MotoreFoglio {

// Why an operation failed.
enum class Causa {
    MotoreAssente,    // LibreOffice is not installed on this machine
    ModuloAssente,    // the program's own LibreOffice module (Dove) is not there
    Avvio,            // the engine did not start or the connection dropped (a later try starts it again)
    NonRisponde,      // the engine started and did not answer within its time; it was ended
    Runtime,          // LibreOffice's runtime in this process did not start: no later try can start it
    Profilo,          // LibreOffice's profile could not be made in the session folder (Dove, Sistema)
    Sessione,         // the session folder (Dove) could not take what the engine lists there (Sistema)
    CartellaAssente,  // the workbook file (Dove) is missing
    Password,         // the workbook refused the password
    Apertura,         // the workbook did not open for another cause (what the engine said)
    NonUnFoglio,      // the file opened is not a workbook
    FileDiBlocco,     // the workbook did not open: the lock file the engine writes beside it was not written
    FoglioAssente,    // a sheet (Nome) is missing
    Danneggiata,      // the workbook gives nothing where it should: it is damaged
    CellaNonValida,   // an address that names no cell, a cell the engine refused
    File,             // the workbook's file (Dove) could not be read or written (Operazione, Sistema)
    Memoria,          // memory ran out in the engine's work
};

// A failure of the engine, as the engine knows it: its cause, the file or
// folder it is of (Dove), what the engine did with it where a call of the
// system failed (Operazione) and the system's error (Sistema), a sheet's
// name (Nome), and the engine's own account of it (what(), in English),
// which no message shows. The engine's module has no language of its own:
// the program says the failure through InParole, where the engine's
// failures reach it (CopiaDiSessione, SuCopiaDiSessione, Corrente).
class Errore : public std::runtime_error {
  public:
    Errore(Causa causa, const std::string& testo, std::filesystem::path dove = {}, std::string nome = {})
        : std::runtime_error(testo), causa_(causa), dove_(std::move(dove)), nome_(std::move(nome)) {}
    // A failure of the system `sistema` while the engine did `operazione`
    // on `dove`.
    Errore(Causa causa, const std::string& testo, std::filesystem::path dove, ::Causa::Operazione operazione,
           std::error_code sistema)
        : std::runtime_error(testo),
          causa_(causa),
          dove_(std::move(dove)),
          operazione_(operazione),
          sistema_(sistema) {}
    Causa CausaErrore() const { return causa_; }
    const std::filesystem::path& Dove() const { return dove_; }
    const std::string& Nome() const { return nome_; }
    const std::optional<::Causa::Operazione>& Operazione() const { return operazione_; }
    const std::error_code& Sistema() const { return sistema_; }

  private:
    Causa causa_;
    std::filesystem::path dove_;
    std::string nome_;
    std::optional<::Causa::Operazione> operazione_;
    std::error_code sistema_;
};

// One cell's value as read.
struct Valore {
    enum class Tipo { Vuoto, Numero, Testo };
    Tipo tipo = Tipo::Vuoto;
    double numero = 0;  // Numero
    std::string testo;  // Testo (an error cell reads as its error text, "#DIV/0!")

    static Valore Numero(double v) { return {Tipo::Numero, v, {}}; }
    static Valore Testo(std::string t) { return {Tipo::Testo, 0, std::move(t)}; }
    bool Vuoto() const { return tipo == Tipo::Vuoto; }
};

// An open workbook. Closed (without saving) when it goes.
class CartellaLavoro {
  public:
    virtual ~CartellaLavoro() = default;
    virtual bool HaFoglio(const std::string& foglio) = 0;
    // A number, as a number.
    virtual void ScriviNumero(const std::string& foglio, const std::string& cella, double v) = 0;
    // A text, as a text (never read as a number or a formula).
    virtual void ScriviTesto(const std::string& foglio, const std::string& cella, const std::string& t) = 0;
    // What a user would type: "=..." a formula (function names in English,
    // arguments separated by ";", other sheets as "Sheet.A1"), a number, a text.
    virtual void ScriviFormula(const std::string& foglio, const std::string& cella, const std::string& f) = 0;
    virtual void Ricalcola() = 0;
    virtual Valore Leggi(const std::string& foglio, const std::string& cella) = 0;
    // The cells of a column from row `da` to row `a`, in one read where the
    // engine can.
    virtual std::vector<Valore> LeggiColonna(const std::string& foglio, const std::string& colonna, int da,
                                             int a) {
        std::vector<Valore> out;
        for (int r = da; r <= a; ++r) out.push_back(Leggi(foglio, colonna + std::to_string(r)));
        return out;
    }
    // The cells of a column from row `da` down, one value a cell: numbers as
    // numbers, texts as texts; a cell without a value (nullopt) is left as it
    // is. Each run of cells written is one call where the engine can.
    virtual void ScriviColonna(const std::string& foglio, const std::string& colonna, int da,
                               const std::vector<std::optional<Valore>>& valori) {
        for (size_t i = 0; i < valori.size(); ++i) {
            if (!valori[i]) continue;
            const std::string cella = colonna + std::to_string(da + static_cast<int>(i));
            if (valori[i]->tipo == Valore::Tipo::Testo)
                ScriviTesto(foglio, cella, valori[i]->testo);
            else
                ScriviNumero(foglio, cella, valori[i]->numero);
        }
    }
    // Adds an empty sheet at the end (workbooks made by the build).
    virtual void AggiungiFoglio(const std::string& foglio) = 0;
    // Saves over the file it was opened from, whole, with its password.
    virtual void Salva() = 0;
    // Saves as an .xls file protected by `password`, whole.
    virtual void SalvaCome(const std::filesystem::path& file, const std::string& password) = 0;
    virtual void Chiudi() = 0;
};

class Motore {
  public:
    virtual ~Motore() = default;
    virtual std::string Nome() const = 0;
    virtual std::unique_ptr<CartellaLavoro> Apri(const std::filesystem::path& file,
                                                 const std::string& password) = 0;
    // A new workbook with one sheet named `primoFoglio`.
    virtual std::unique_ptr<CartellaLavoro> Nuova(const std::string& primoFoglio) = 0;
    // Files as the engine sees them (the fake keeps its workbooks in memory).
    virtual bool Esiste(const std::filesystem::path& file) {
        std::error_code ec;
        return std::filesystem::is_regular_file(file, ec);
    }
    // What tells one state of a file from another (size and time of the last
    // change); empty when the file is missing.
    virtual std::string Impronta(const std::filesystem::path& file) {
        std::error_code ec;
        const auto dimensione = std::filesystem::file_size(file, ec);
        if (ec) return {};
        const auto modifica = std::filesystem::last_write_time(file, ec);
        if (ec) return {};
        return std::to_string(dimensione) + ":" + std::to_string(modifica.time_since_epoch().count());
    }
    // Makes the engine ready without waiting for it: an engine that starts a
    // program starts it in the background and there opens the workbooks
    // `file` with `password`, for Precaricata to hand over. A failure is
    // reported by the first operation that needs the engine.
    virtual void Prepara(const std::vector<std::filesystem::path>& file, const std::string& password) {
        (void)file;
        (void)password;
    }
    // The workbook `file` that Prepara opened, when it was opened with
    // `password` (waiting for it if it is still being opened); nullptr when
    // there is none. Either way the engine keeps it no longer.
    virtual std::unique_ptr<CartellaLavoro> Precaricata(const std::filesystem::path& file,
                                                        const std::string& password) {
        (void)file;
        (void)password;
        return nullptr;
    }
    // What the engine runs while it waits for something of its own (the
    // program lets its windows repaint); called every few milliseconds.
    std::function<void()> Attesa;
    // How long the engine waits for a program it starts (LibreOffice) to
    // answer: one that has not by then is ended, and the wait fails with
    // NonRisponde. The tests shorten it.
    std::chrono::milliseconds Limite{std::chrono::seconds(90)};
    // A copy written whole, then renamed. A failure raises Errore (File),
    // having left nothing, with the system's error beneath and what failed:
    // a read of the original `da`, or a write of the copy `a`.
    virtual void Copia(const std::filesystem::path& da, const std::filesystem::path& a) {
        std::filesystem::path tmp = a;
        tmp += ".tmp";
        CopiaIntera::Esito esito = CopiaIntera::File(da, tmp);
        if (esito) {
            std::filesystem::rename(tmp, a, esito.errore);
            std::error_code rimossa;
            if (esito.errore) std::filesystem::remove(tmp, rimossa);
        }
        if (esito.errore) {
            const bool lettura = esito.operazione == ::Causa::Operazione::Lettura;
            throw Errore(Causa::File, "Cannot copy " + da.string() + " to " + a.string(), lettura ? da : a,
                         esito.operazione, esito.errore);
        }
    }
};

// The engine of the session: the one installed with Imposta, else at first
// need LibreOffice's (its module beside the program, or the build's), else
// the unavailable engine. LibreOffice's profile that the session folder
// cannot take raises Errore (Profilo), with no engine taken: the next call
// tries again.
Motore& Corrente();
// Installs an engine (tests: the fake); nullptr goes back to the default.
void Imposta(std::unique_ptr<Motore> motore);
// Ends the session's engine and removes what it made in the session folder
// (program exit).
void Termina();
// The engine where none can be had: every open raises `perche`
// (MotoreAssente, ModuloAssente).
std::unique_ptr<Motore> Indisponibile(Errore perche);

// Starts the session's engine in the background when the program asked for
// it (AvvioAnticipato), and has it open there the session copies of the
// installed workbooks `cartelle`, so that their first run does not wait for
// them; returns at once.
void Prepara(const std::vector<std::string>& cartelle);
// Whether Prepara starts the engine: the desktop program's choice (tests and
// tools start it when they need it).
void AvvioAnticipato(bool si);

// The session folder of this process (Sessione::Cartella), where the engine
// keeps its profile and the working copies of the workbooks; what the
// engine made there goes with Termina.
std::filesystem::path CartellaSessione();

// The session's working copy of an installed workbook `nome` of the program
// folder, open for the whole session: the installed file is copied into the
// session folder and opened at first need (or taken as Prepara opened it),
// and copied and opened afresh when the installed file changes, the
// password differs or the engine is another; the installed file is never
// written, the copy never saved. What a run writes stays in the open copy
// until the next run writes over it.
CartellaLavoro& CopiaDiSessione(const std::string& nome, const std::string& password);
// Closes the session copy `nome` (after a failed run: the next run opens it
// afresh).
void ChiudiCopiaDiSessione(const std::string& nome);
// The engine's failure `e` as the program says it (Causa::Fallimento), by
// its cause: what could not be done, the file or folder, the cause in words
// (the system's, where a call of the system failed), and the run-time error
// number of the close-control boxes (429: LibreOffice missing, not starting
// or not answering; 9: a sheet missing; 1004: any other failure of the
// workbook). Of LibreOffice that cannot be started or did not answer, the
// engine's own account is kept as the detail, for the error log.
::Causa::Fallimento InParole(const Errore& e);
// The same for a failure of the session copy of the installed workbook
// `nome`: what its copy (or the workbook's name) fails of, named as the
// installed workbook, the file the user knows.
::Causa::Fallimento InParole(const Errore& e, const std::string& nome);

// A run on a session copy within the same input of the user as a run whose
// LibreOffice did not answer in its time (NonRisponde), which that run
// said: the failure that run said, raised at once. The engine is neither
// started nor waited for again until the user's next input (Ui::InputUtente),
// so that what one click sets off (the detail window's recompute as it is
// activated after the box, say) waits the bound once at most and says it
// once: whoever shows failures shows none for this one.
class GiaDetto : public ::Causa::Fallimento {
  public:
    explicit GiaDetto(const ::Causa::Fallimento& detto) : ::Causa::Fallimento(detto) {}
};

// Runs `f` on the session copy `nome`, with the hourglass pointer while it
// runs (the wait for LibreOffice as it starts with it). When the engine's
// instance ended or its connection dropped since the copy was opened, the
// copy is opened afresh (the engine starting again) and `f` runs once more;
// an instance that did not answer in its time is not waited for again, in
// this run or in any other of the same input of the user (GiaDetto). A
// failure closes the copy, so that the next run opens it afresh, and goes
// on to the caller, the engine's as InParole says it.
void SuCopiaDiSessione(const std::string& nome, const std::string& password,
                       const std::function<void(CartellaLavoro&)>& f);

// Seeds a LibreOffice profile folder so that an instance started on it skips
// the first-run checks (extension compatibility, "what's new") and the
// restart that a new profile's extension cache asks for: the installed
// version of `programma` (LibreOffice's program folder) is recorded as the
// last one run and as the maker of the extension cache. Each file is written
// whole, then renamed; a folder or a file that cannot be made raises Errore
// (Profilo, the profile's folder and the system's error beneath), having
// left no file part written.
void SeminaProfiloLibreOffice(const std::filesystem::path& profilo, const std::filesystem::path& programma);

// The workbooks' password (setting `calc_workbook_password`).
std::string PasswordCartelle();

}  // namespace MotoreFoglio
