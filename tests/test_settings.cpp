// Settings: defaults, the INI file and the environment.
#include <gtest/gtest.h>
#include <sys/syscall.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/settings.h"
#include "tests/figlio.h"
#include "tests/filtro_support.h"
#include "tests/support.h"

namespace fs = std::filesystem;

TEST(Settings, DefaultFileAndEnvironmentInThatOrder) {
    fs::path dir = fs::temp_directory_path() / "vantix-settings-test";
    fs::remove_all(dir);
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    unsetenv("VANTIX_DATABASE_KEY");
    EXPECT_EQ(Settings::Get(Settings::ChiaveDatabase), "qem5831");
    EXPECT_EQ(Settings::FilePath(), (dir / "vantix" / "vantix.ini").string());

    ASSERT_TRUE(Settings::Set("database_key", "dal-file"));
    ASSERT_TRUE(Settings::Set("altro", "1"));
    ASSERT_TRUE(Settings::Set("database_key", "dal-file-2"));  // replaced, not added
    EXPECT_EQ(Settings::Get(Settings::ChiaveDatabase), "dal-file-2");
    EXPECT_EQ(Settings::Get("altro", ""), "1");
    std::ifstream f(Settings::FilePath());
    std::string text((std::istreambuf_iterator<char>(f)), {});
    EXPECT_EQ(text, "[vantix]\ndatabase_key = dal-file-2\naltro = 1\n");

    setenv("VANTIX_DATABASE_KEY", "da-ambiente", 1);
    EXPECT_EQ(Settings::Get(Settings::ChiaveDatabase), "da-ambiente");
    unsetenv("VANTIX_DATABASE_KEY");
    EXPECT_EQ(Settings::Get("sconosciuta", "x"), "x");
    fs::remove_all(dir);
}

// A settings file that cannot be read to its end, or written, stays as it
// was, whole, and nothing is left beside it: the read of the file or the
// write of the new one that the system fails (a listener of a child
// process's own calls answers for them) refuses the change.
TEST(Settings, AFileThatCannotBeReadOrWrittenStaysAsItWas) {
    Prova::CartellaTemporanea cartella(false);
    const fs::path ini = cartella.Path() / "prova.ini";
    const std::string prima = "[Common]\nMulti= 1\n[Altro]\nchiave=valore\n";
    for (const auto& [chiamata, errore] : {std::pair{__NR_read, EIO}, std::pair{__NR_write, ENOSPC}}) {
        std::ofstream(ini) << prima;
        const std::string esito = Prova::RispostaDelFiglio([&](int) -> std::string {
            std::string scritto = "no filter";
            const auto rifiuto = [&](const seccomp_notif& c) {
                return Prova::PercorsoDi(c).rfind(ini.string(), 0) == 0 ? errore : 0;
            };
            Prova::ConRifiuti(chiamata, rifiuto, [&] {
                scritto =
                    Settings::ScriviIni(ini.string(), "Common", "Multi", " 2", "=") ? "written" : "refused";
            });
            return scritto;
        });
        if (esito == "no filter")
            GTEST_SKIP() << "this machine lets no process listen to its own system calls";
        EXPECT_EQ(esito, "refused") << chiamata;
        std::ifstream f(ini);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(f)), {}), prima);
        EXPECT_FALSE(fs::exists(ini.string() + ".tmp"));
    }
    ASSERT_TRUE(Settings::ScriviIni(ini.string(), "Common", "Multi", " 2", "="));
    std::ifstream f(ini);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(f)), {}),
              "[Common]\nMulti= 2\n[Altro]\nchiave=valore\n");
}
