#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// OpenAL Soft tries the outputs it was built with in turn, and its JACK client loads libjack
// and the database library under it (nearly 2 MiB mapped) even where no JACK server runs.
// Unless the player chose OpenAL's drivers (ALSOFT_DRIVERS, or a "drivers" line in one of
// OpenAL Soft's configuration files) or a JACK server seems to run, the game asks OpenAL for
// every output but JACK while it opens its device.
class AlDrivers {
public:
    // Before any thread starts: sets ALSOFT_DRIVERS when the choice is the game's to make.
    static void SkipJackUnlessChosen();
    // Once OpenAL has read its configuration: takes the variable set above back out, so
    // the programs the game starts see the environment it was given.
    static void Forget();

    // The configuration files OpenAL Soft reads, in its order, from the environment.
    static std::vector<std::filesystem::path> ConfigFiles();
    // True when TEXT, an alsoft.conf, names drivers in its general section.
    static bool ConfigChoosesDrivers(const std::string& text);
    // True when FOLDER (the shared-memory folder) holds a JACK server's entries.
    static bool JackServerIn(const std::filesystem::path& folder);
};

}  // namespace engine
