/*
 * Checks how the game decides whether OpenAL should pass over JACK: whether a configuration text
 * names drivers, whether a folder shows a running JACK server, and what then happens to
 * ALSOFT_DRIVERS. The first two are tried on plain texts and a temporary folder. The last changes
 * the environment of the whole test process, so it redirects the configuration folders, runs its
 * cases, and puts the saved variables back at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backends/sdl/AlDrivers.h"
#include "tests/engine/TempFolder.h"

using engine::AlDrivers;

TEST(AlDrivers, AConfigurationChoosesDriversOnlyWithAValueInItsGeneralSection) {
    // Lines before any section header count as general, and a later [general] header returns to
    // that section. A comment, a key with no value and a longer key that merely begins with
    // "drivers" choose nothing.
    const struct {
        const char* text;
        bool chooses;
    } cases[] = {
        {"", false},
        {"#drivers = jack\n", false},
        {"drivers =\n", false},
        {"drivers = jack\n", true},
        {"  drivers=pulse,alsa  # the studio's\n", true},
        {"[general]\nperiod_size = 512\ndrivers = oss,\n", true},
        {"[decoder]\ndrivers = jack\n", false},
        {"[pulse]\nallow-moves = true\n[general]\ndrivers = jack\n", true},
        {"drivers-extra = jack\n", false},
    };
    for (const auto& c : cases) EXPECT_EQ(AlDrivers::ConfigChoosesDrivers(c.text), c.chooses) << c.text;
}

TEST(AlDrivers, AJackServerIsSeenByItsEntriesButNotByAClientsDatabase) {
    TempFolder shm;
    EXPECT_FALSE(AlDrivers::JackServerIn(shm.Path()));
    // Neither the database folder nor another program's shared memory counts as a server, though
    // the first also starts with "jack_".
    std::filesystem::create_directory(shm / "jack_db-1000");
    std::ofstream(shm / "pulse-shm-123");
    EXPECT_FALSE(AlDrivers::JackServerIn(shm.Path()));
    std::ofstream(shm / "jack_default_1000_0");
    EXPECT_TRUE(AlDrivers::JackServerIn(shm.Path()));
    // A folder that does not exist gives a plain no.
    EXPECT_FALSE(AlDrivers::JackServerIn(shm / "missing"));
}

// The game's own choice is made only where the player made none, and taken back once used.
TEST(AlDrivers, JackIsLeftOutOnlyWhenThePlayerChoseNoDrivers) {
    if (AlDrivers::JackServerIn("/dev/shm")) GTEST_SKIP() << "a JACK server runs here";
    // If there is no such file the text stays empty, which names no drivers, so the test goes on.
    // Both skips come before the environment is touched and so leave nothing to restore.
    std::ifstream system("/etc/openal/alsoft.conf");
    const std::string systemText{std::istreambuf_iterator<char>(system), {}};
    if (AlDrivers::ConfigChoosesDrivers(systemText))
        GTEST_SKIP() << "this machine's alsoft.conf names drivers";
    TempFolder folder;
    // Only the file the case writes is read: the player's own configuration folders are elsewhere.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
    // The values are copied because setenv may invalidate what getenv returned. The optional keeps
    // an unset variable apart from an empty one.
    for (const char* name : {"ALSOFT_DRIVERS", "HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"}) {
        const char* value = std::getenv(name);
        saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
        setenv(name, folder.Path().c_str(), 1);
    const struct {
        const char* environment;  // ALSOFT_DRIVERS as given; null for none
        const char* config;       // the file ALSOFT_CONF names
        const char* during;       // ALSOFT_DRIVERS while OpenAL opens
    } cases[] = {
        {nullptr, "", "-jack,"},
        {nullptr, "drivers = jack\n", nullptr},
        {"pulse", "", "pulse"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is read. Opening it again empties out the previous case's text.
        std::ofstream(folder / "alsoft.conf") << c.config;
        setenv("ALSOFT_CONF", (folder / "alsoft.conf").c_str(), 1);
        if (c.environment)
            setenv("ALSOFT_DRIVERS", c.environment, 1);
        else
            unsetenv("ALSOFT_DRIVERS");
        // In "-jack," the minus excludes JACK and the closing comma lets OpenAL Soft still try its
        // other drivers.
        AlDrivers::SkipJackUnlessChosen();
        const char* during = std::getenv("ALSOFT_DRIVERS");
        // A dash stands for an unset variable on both sides, since a null pointer cannot be
        // compared as text.
        EXPECT_EQ(during ? std::string(during) : "-", c.during ? c.during : "-");
        AlDrivers::Forget();
        const char* after = std::getenv("ALSOFT_DRIVERS");
        EXPECT_EQ(after ? std::string(after) : "-", c.environment ? c.environment : "-");
    }
    unsetenv("ALSOFT_CONF");
    // The checks above are EXPECTs, which do not return on failure, so this restoring is reached
    // even when a case fails.
    for (const auto& [name, value] : saved) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
}
