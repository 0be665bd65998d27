// Settings: defaults, the INI file and the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/settings.h"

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
