// The workbook written with the session folder on a nearly full disk (a
// small disk of a child's own), and Report/ on another disk or on the same
// one, at every free space from none to past the largest part of the
// workbook: with Report/ on another disk the workbook is whole (every part
// as on a disk with room), the session folder's disk takes none of it; with
// Report/ on the small disk it is whole, or there is none and the failure
// names Report/ and the cause in words.
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/avanzi.h"
#include "common/causa.h"
#include "common/posa.h"
#include "common/sessione.h"
#include "common/stringhe.h"
#include "probe/probe.h"
#include "spreadsheet/esportazione.h"
#include "tests/disco_piccolo.h"
#include "tests/esportazione_support.h"
#include "tests/figlio.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;

// The parts of a workbook with their lengths, each whole XML; a part that is
// not is listed with -1.
std::map<std::string, long long> Parti(const fs::path& file) {
    std::map<std::string, long long> parti;
    int codice = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_RDONLY, &codice);
    if (!z) return {{"(not a zip)", -1}};
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        const std::string nome = zip_get_name(z, static_cast<zip_uint64_t>(i), 0);
        const std::string dati = ProvaEsportazione::LeggiZip(z, nome);
        pugi::xml_document d;
        parti[nome] = d.load_string(dati.c_str()) ? static_cast<long long>(dati.size()) : -1;
    }
    zip_discard(z);
    return parti;
}

// A workbook of one sheet of some tens of kilobytes.
std::vector<Esportazione::Foglio> Fogli() {
    Esportazione::Foglio f;
    f.nome = "Raffreddamento";
    for (int m = 1; m <= 40; ++m) {
        f.modelli.push_back("QXA " + std::to_string(m * 5));
        f.falliti.push_back(false);
    }
    for (int r = 1; r <= 40; ++r) {
        Esportazione::RigaFoglio riga{1 + r / 10, "Riga " + std::to_string(r), "kW", {}};
        for (int m = 1; m <= 40; ++m) riga.valori.push_back(std::to_string(r * 100 + m) + ".5");
        f.righe.push_back(std::move(riga));
    }
    return {f};
}

// One export in a child whose session folder is on a small disk with
// `liberi` bytes free (Report/ on it too when `stessoDisco`), the disk
// filled after the session folder and the list of its documents' folders
// are made. The answer: "intero" (the workbook whole in Report/), "rotto …"
// (a workbook there with a part not as it should be), "cartella: " and the
// failure that names a folder, "altro: " and any other failure; then
// "lasciato …" for each file left in Report/ but the workbook.
std::string Esporta(const fs::path& cartella, bool stessoDisco, uintmax_t liberi,
                    const std::map<std::string, long long>& attese) {
    return Prova::InSpazioProprio([&]() -> std::string {
        const fs::path disco = cartella / "disco";
        Prova::DiscoPiccolo piccolo(disco, 1024 * 1024);
        if (!piccolo.Ok()) return Prova::SenzaSpazio;
        setenv("XDG_RUNTIME_DIR", disco.c_str(), 1);
        const fs::path report = stessoDisco ? disco / "Report" : cartella / "Report";
        fs::create_directories(report);
        const fs::path file = report / "QXA-05-03-2013-14-07-09.xlsx";
        Sessione::Cartella();
        Avanzi::Provvisorio(file);
        if (!piccolo.LasciaLiberi(liberi)) return "cannot leave " + std::to_string(liberi) + " bytes free";
        std::string testo;
        fs::path scritto;
        try {
            scritto = Esportazione::ScriviCartella(Fogli(), file.string());
            const auto parti = Parti(scritto);
            if (parti == attese) {
                testo = "intero";
            } else {
                testo = "rotto";
                for (const auto& [nome, byte] : parti) testo += " " + nome + ":" + std::to_string(byte);
            }
        } catch (const Posa::NonScritto& e) {
            testo = std::string("cartella: ") + e.what();
        } catch (const std::exception& e) {
            testo = std::string("altro: ") + e.what();
        }
        for (const auto& e : fs::directory_iterator(report))
            if (e.path() != scritto) testo += "\nlasciato " + e.path().filename().string();
        fs::remove(scritto);
        Sessione::Rimuovi();
        return testo;
    });
}

TEST(CartellaDiscoPieno, TheWorkbookIsWholeOrNotThereAndTheFolderAndTheCauseAreSaid) {
    Prova::CartellaTemporanea cartella;
    Sonda::CaricaTestiItaliani();
    fs::create_directories(cartella.Path() / "disco");
    fs::create_directories(cartella.Path() / "Report");
    // The workbook as a disk with room holds it.
    const fs::path libero = cartella.Path() / "libero.xlsx";
    const std::map<std::string, long long> attese = Parti(Esportazione::ScriviCartella(Fogli(), libero.string()));
    fs::remove(libero);
    long long massima = 0;
    for (const auto& [nome, byte] : attese) {
        ASSERT_GE(byte, 0) << nome;
        massima = std::max(massima, byte);
    }
    ASSERT_GT(massima, 16 * 1024) << "the sheet should span some blocks";
    const std::string pieno = Stringa(Causa::StringaDiscoPieno);
    ASSERT_FALSE(pieno.empty());
    const std::string reportPieno =
        "cartella: " + Stringa(333) + " " + (cartella.Path() / "disco" / "Report").string() + ":\n" + pieno + ".";
    for (bool stessoDisco : {false, true}) {
        std::string ultimo;
        for (uintmax_t liberi = 0; liberi <= uintmax_t(massima) + 16 * 1024; liberi += 4096) {
            SCOPED_TRACE(std::string(stessoDisco ? "Report/ on the small disk, " : "Report/ on another disk, ") +
                         std::to_string(liberi / 1024) + " KB free");
            ultimo = Esporta(cartella.Path(), stessoDisco, liberi, attese);
            if (ultimo == Prova::SenzaSpazio) GTEST_SKIP() << "user and mount namespaces are not permitted here: no small disk";
            if (ultimo == "intero") continue;
            if (stessoDisco)
                EXPECT_EQ(ultimo, reportPieno);
            else
                ADD_FAILURE() << ultimo;
        }
        // With room for the largest part it is written.
        EXPECT_EQ(ultimo, "intero");
    }
    EXPECT_TRUE(fs::is_empty(cartella.Path() / "Report"));
}

}  // namespace
