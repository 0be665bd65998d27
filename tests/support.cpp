/*
 * Builds each test's private program folder and reads back what the program left in it.
 * CartellaTemporanea copies the built program folder's three databases, its .xls workbooks and
 * four subfolders into a new temporary directory and points the program at it. It then clears the
 * error log, resets program-wide state and the recorded windows, and can open the data database.
 * Its destructor closes that database and deletes the directory. EseguiSonda runs the probe
 * executable in a shell against such a folder. Log, TestiMostrati and Mostrati read the error log
 * and the recorded message boxes, and Esegui checks a list of probe commands against their
 * expected answers.
 */
#include "tests/support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>

#include "common/program_folder.h"
#include "common/registry.h"
#include "common/windows_interface.h"
#include "data/connessioni.h"
#include "probe/probe.h"

namespace fs = std::filesystem;

namespace Prova {

CartellaTemporanea::CartellaTemporanea(bool apriDati) {
    std::random_device rd;
    // The process id plus a random_device value keeps the folders of parallel test processes, and
    // of successive tests in one process, apart.
    dir_ = fs::temp_directory_path() / ("vantix-test-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(dir_);
    fs::path src = VANTIX_PROGRAM_DIR;
    for (const char* f : {"vantix_data.db", "vantix_stampa.db", "vantix_stampaXL.db"})
        fs::copy_file(src / f, dir_ / f, fs::copy_options::overwrite_existing);
    // The workbooks the program ships.
    for (const auto& e : fs::directory_iterator(src))
        if (e.path().extension() == ".xls") fs::copy_file(e.path(), dir_ / e.path().filename(), fs::copy_options::overwrite_existing);
    for (const char* d : {"Immagini", "Dimensionali", "Stampa", "Report"}) {
        // A subfolder the build lacks is created empty, so all four exist in every copy.
        if (fs::exists(src / d))
            fs::copy(src / d, dir_ / d, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        else
            fs::create_directories(dir_ / d);
    }
    // This is set before the error log is cleared, so the DELETE below reaches the copied print
    // database and not the build's.
    Cartella::ImpostaProgramma(dir_.string());
    // Each test starts with an empty error log, whatever was run on the
    // build's program folder before.
    Connessioni::ApriStampa().Execute("DELETE FROM tbl_ERRORI");
    Stato::Azzera();
    Ui::ImpostaFinestre(nullptr);
    Ui::FinestreDiProva().Reset();
    if (apriDati) Connessioni::ApriDatabaseDati();
}

CartellaTemporanea::~CartellaTemporanea() {
    // The data database is closed before its directory is removed. remove_all takes an error_code,
    // so a failed removal leaves the directory behind and the destructor does not throw.
    Connessioni::ChiudiDatabaseDati();
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

std::string EseguiSonda(const fs::path& folder, const std::string& script) {
    fs::path in = folder / "script.txt";
    fs::path out = folder / "output.txt";
    {
        std::ofstream f(in);
        f << script;
    }
    // The script goes in on standard input and the output into a file, with standard error
    // discarded. Any nonzero status from std::system returns the text "probe failed" in place of
    // the output.
    std::string cmd = std::string("'") + VANTIX_PROBE_EXE + "' --folder '" + folder.string() + "' < '" + in.string() +
                      "' > '" + out.string() + "' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) return "probe failed";
    std::ifstream f(out);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

std::vector<RigaLog> Log() {
    std::vector<RigaLog> out;
    auto rs = Connessioni::ApriStampa().OpenRecordset("SELECT * FROM tbl_ERRORI");
    for (; !rs.Fine(); rs.MoveNext())
        out.push_back({rs.Field("NomeFunzione").AsText(), rs.Field("CodiceErrore").AsText(),
                       rs.Field("Descrizione").AsText()});
    return out;
}

std::vector<std::string> TestiMostrati() {
    std::vector<std::string> out;
    for (const auto& e : Ui::FinestreDiProva().TakeEvents())
        if (e.IsMessage) out.push_back(e.Msg.Testo);
    return out;
}

std::string Mostrati() {
    std::string out;
    // The texts are joined by "\n" with no trailing newline: {"a", "b"} gives "a\nb", and no boxes
    // give "".
    for (const std::string& t : TestiMostrati()) out += (out.empty() ? "" : "\n") + t;
    return out;
}

std::string Sostituisci(std::string testo, const std::string& da, const std::string& a) {
    // The search resumes after the inserted text, so a replacement that contains `da` is not
    // replaced again. For example, Sostituisci("aa", "a", "ba") finds 0 and gives "baa" with i =
    // 2, then finds 2 and gives "baba" with i = 4, then stops. An empty `da` returns the text
    // unchanged.
    for (size_t i = 0; !da.empty() && (i = testo.find(da, i)) != std::string::npos; i += a.size())
        testo.replace(i, da.size(), a);
    return testo;
}

void Esegui(Sonda::Sonda& s, std::initializer_list<RigaSonda> righe) {
    // EXPECT rather than ASSERT, so every row still runs after a mismatch.
    for (const RigaSonda& r : righe) EXPECT_EQ(s.Esegui(r.comando), r.risposta) << r.comando;
}

}  // namespace Prova
