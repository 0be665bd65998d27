/*
 * Private copies of the built program folder's databases for the benchmarks, plus helpers that set
 * up a selection and rate a family in the results grid. All copies sit under one per-process root
 * in the temporary directory, which is made on first use and removed at exit. CartellaPrivata
 * keeps one copy per name for the whole process and points the program folder back at it whenever
 * another benchmark has moved it. CopiaDatabase makes a numbered copy that lives and dies with one
 * object.
 */
#include "bench/bench_support.h"

#include <unistd.h>

#include <initializer_list>
#include <random>
#include <set>

#include "common/CondizioniCalcolo.h"
#include "common/ElencoModelli.h"
#include "common/SelezioneCorrente.h"
#include "common/controlli.h"
#include "common/program_folder.h"
#include "data/ConnessioniDati.h"
#include "data/connessioni.h"
#include "data/error_log.h"
#include "data/machine_records.h"
#include "selection/selezione.h"

namespace fs = std::filesystem;

namespace Banco {

namespace {

// The process's own folder in the temporary directory (named after the
// process and a random number, so that two runs never share one), removed
// when the benchmarks end.
class Radice {
  public:
    // The pid and a random_device value together name the root, so concurrent runs get different
    // folders.
    Radice()
        : dir_(fs::temp_directory_path() /
               ("vantix-bench-" + std::to_string(getpid()) + "-" + std::to_string(std::random_device{}()))) {
        fs::create_directories(dir_);
    }
    // The error_code overload keeps a failed removal from throwing out of a destructor at program
    // exit.
    ~Radice() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& Path() const { return dir_; }

  private:
    fs::path dir_;
};

// Copies the databases of the built program folder into `dir`.
void CopiaFile(const fs::path& dir, std::initializer_list<const char*> file) {
    fs::create_directories(dir);
    for (const char* f : file) fs::copy_file(fs::path(VANTIX_PROGRAM_DIR) / f, dir / f);
}

}  // namespace

// A function-local static, so the root is made on the first call and removed when static objects
// are destroyed at exit.
const fs::path& RadicePrivata() {
    static const Radice r;
    return r.Path();
}

void CartellaPrivata(const std::string& nome) {
    // insert(...).second is true only the first time a name is seen, so the files are copied once
    // per name. A second copy_file into the same folder would fail, because copy_file with default
    // options refuses an existing target.
    static std::set<std::string> fatte;
    const fs::path dir = RadicePrivata() / nome;
    if (fatte.insert(nome).second)
        CopiaFile(dir, {Cartella::NomeDatabaseDati, Cartella::NomeDatabaseStampa, Cartella::NomeDatabaseStampaXL});
    // Another benchmark may have pointed the program folder elsewhere since
    // the last call (benchmarks run interleaved): point it back here.
    const auto& dati = ConnessioniDati.DatabaseDati;
    // The database is reopened in three cases: the folder was changed, the database is closed, or
    // the open file is not the current folder's data database.
    if (Cartella::Programma() != dir.string() || !dati.IsOpen() || dati.Path() != Connessioni::PercorsoDati()) {
        Cartella::ImpostaProgramma(dir.string());
        Connessioni::ApriDatabaseDati();
    }
}

// The counter gives every copy its own folder, for example prefix "q" gives "q1", then "q2". Only
// the data and print databases are copied here; the XL print database is not.
CopiaDatabase::CopiaDatabase(const std::string& prefisso) {
    static int n = 0;
    dir_ = RadicePrivata() / (prefisso + std::to_string(++n));
    CopiaFile(dir_, {Cartella::NomeDatabaseDati, Cartella::NomeDatabaseStampa});
    Cartella::ImpostaProgramma(dir_.string());
    Connessioni::ApriDatabaseDati();
}

// The database is closed before its folder is removed. The program folder still names the removed
// path afterwards.
CopiaDatabase::~CopiaDatabase() {
    Connessioni::ChiudiDatabaseDati();
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

void Selezione(const std::string& tipo, const std::string& famiglia, const std::string& refrigerante) {
    auto& s = SelezioneCorrente;
    s.TipoMacchina = tipo;
    s.IdFamiglia = famiglia;
    s.Refrigerante = refrigerante;
}

void AcquaEvaporatore12_7() {
    auto& c = CondizioniCalcolo;
    c.Tw_in_ev = 12;
    c.Tw_out_ev = 7;
    c.Glic_ev = 0;
}

void FamigliaAriaAcquaInRaffreddamento(const std::string& cartella, const std::string& famiglia,
                                       const std::vector<std::string>& modelli) {
    CartellaPrivata(cartella);
    Selezione("AW", famiglia);
    auto& s = SelezioneCorrente;
    s.ModoFunzionamento = "Raffreddamento";
    s.FlagPDC = 0;
    s.FlagFRC = 0;
    auto& f = Ui::Forms("frminput");
    for (auto [nome, testo] : {std::pair{"txtUtTw1C", "12"}, {"txtUtTw2C", "7"}, {"txtUtGlic", "0"},
                               {"txtDSTsaC", "35"}})
        f(nome).SetText(testo);
    f("frmFrequenza").SetVisible(false);
    // The list is filled 1-based, so 20 names land in Modelli(1) to Modelli(20). NumModelli must
    // match that count for the family run.
    ElencoModelli.Modelli.ReDimPreserve(static_cast<int>(modelli.size()));
    for (size_t i = 0; i < modelli.size(); ++i) ElencoModelli.Modelli(static_cast<int>(i) + 1) = modelli[i];
    ElencoModelli.NumModelli = static_cast<int>(modelli.size());
}

// Each iteration resets the grid to one row with no fixed rows and empties the error log, so no
// run sees an earlier run's rows or errors.
void CalcolaFamigliaNellaGriglia(benchmark::State& state, int modelli) {
    auto& g = Ui::Forms("frmDettaglio")("grdResult");
    for (auto _ : state) {
        g.SetFixedRows(0);
        g.SetRows(1);
        Mod_main::SvuotaErrori();
        Mod_main::LeggiFamiglia();
        Mod_main::CalcolaFamiglia();
        benchmark::DoNotOptimize(g.Rows());
    }
    // For 20 models the grid must have 22 rows, and column 1 of the last row (index 21) must hold
    // text.
    if (g.Rows() != modelli + 2 || g.TextMatrix(modelli + 1, 1).empty())
        state.SkipWithError("the run did not rate the family");
}

}  // namespace Banco
